// The wizard-language steps of a matrix: each column group writes its own, in column order. A
// group asks one step per cell (Q5_A_1 .. Q5_A_n, one per topic row), or on the handheld with
// Layout 0 one step for the whole group (Q5_A) that lists the topics as its fields. Cell steps
// carry no jump lines: after the last cell the next element's steps follow.
#include "answers/ChoiceResponse.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/xml/TextDictionary.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "questions/WizLangText.h"

namespace {

// What a group's steps hold beyond its naming: the matrix's text, the group's category and, for
// a choice group, its choices.
struct GroupSteps {
    IQuestion& matrix;
    QString heading; // the group's XmlHeading
    QString category; // the group's category, plain
    QStringList choices; // plain; empty for a text group
    bool ForDuduviDuzir = false;
    const TextDictionary& messages;
};

QStringList plainTopics(IQuestion& matrix)
{
    QStringList topics;
    const std::shared_ptr<CoreCollection> all = matrix.Topics();
    for (int c = 1; c <= all->Count(); ++c)
        topics.append(WizLang_PlainText(all->Item(c).toString()));
    return topics;
}

void appendChoiceLines(CoreStringBuilder& Buffer, const QStringList& choices)
{
    for (const QString& choice : choices)
        Buffer.AppendLine(QLatin1String("C:") + choice);
}

// One step per cell, named after the cell; the answer line by the group's kind.
void appendCellSteps(CoreStringBuilder& Buffer, const GroupSteps& group, const QString& answer)
{
    const QStringList topics = plainTopics(group.matrix);
    if (topics.isEmpty())
        return;
    WizLang_OpenSteps(Buffer, group.heading + QLatin1String("_1"));
    const bool required = group.ForDuduviDuzir && group.matrix.Properties()->Required();
    QString lead = QStringLiteral("E:");
    if (!group.category.isEmpty())
        lead += group.category + QLatin1String("^p");
    if (!group.matrix.Body().isEmpty())
        lead += WizLang_QuestionText(group.matrix.DisplayText()) + QLatin1String("^p^p");
    for (int c = 1; c <= topics.size(); ++c) {
        const QString cell = group.heading + QLatin1Char('_') + QString::number(c);
        Buffer.AppendLine(QLatin1String("Q:") + cell);
        if (required)
            Buffer.AppendLine(QLatin1String("R:") + WizLang_RequiredMessage(&group.messages, cell));
        Buffer.AppendLine(lead + topics.at(c - 1));
        appendChoiceLines(Buffer, group.choices);
        Buffer.AppendLine(answer);
    }
}

// The handheld's one step for the group: the category under the question text, the choices (of
// a choice group) and the topics as the step's fields.
void appendGroupStep(CoreStringBuilder& Buffer, const GroupSteps& group, const QString& answer)
{
    WizLang_OpenSteps(Buffer, group.heading);
    Buffer.AppendLine(QLatin1String("Q:") + group.heading);
    if (group.matrix.Properties()->Required())
        Buffer.AppendLine(QLatin1String("R:") + WizLang_RequiredMessage(&group.messages, group.heading));
    Buffer.AppendLine(QLatin1String("E:") + WizLang_QuestionText(group.matrix.DisplayText()) + QLatin1String("^p^p")
        + group.category);
    appendChoiceLines(Buffer, group.choices);
    for (const QString& topic : plainTopics(group.matrix))
        Buffer.AppendLine(QLatin1String("T:") + topic);
    Buffer.AppendLine(answer);
}

} // namespace

void QMatrix::GenerateWizLang(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices&, bool ForDuduviDuzir)
{
    guarded(QStringLiteral("QMatrix.GenerateWizLang"), [&] {
        const TextDictionary none;
        const std::shared_ptr<TextDictionary>& messages = questionnaire.ValidationMessages();
        for (const std::shared_ptr<ITableElement>& group : TableElements()->items())
            group->GenerateWizLang(Buffer, ForDuduviDuzir, messages ? *messages : none);
    });
}

bool TableElementCore::WizLangOneStep(bool ForDuduviDuzir) const
{
    return ForDuduviDuzir && mLayout == 0;
}

QString TableElementCore::WizLangFirstStep(bool ForDuduviDuzir)
{
    const QString heading = xmlHeadingOrThrow(QStringLiteral("WizLangFirstStep"));
    if (WizLangOneStep(ForDuduviDuzir))
        return heading;
    return topicCount() > 0 ? heading + QLatin1String("_1") : QStringLiteral("%NQ%");
}

void TextTable::GenerateWizLang(
    CoreStringBuilder& Buffer, bool ForDuduviDuzir, const TextDictionary& ValidationMessages)
{
    const QString name = QStringLiteral("TextTable.GenerateWizLang");
    guarded(name, [&] {
        const GroupSteps group { *parentOrThrow(), xmlHeadingOrThrow(name), WizLang_PlainText(mCategory), {},
            ForDuduviDuzir, ValidationMessages };
        if (WizLangOneStep(ForDuduviDuzir))
            appendGroupStep(Buffer, group, QStringLiteral("A:FILLINTHEBLANK"));
        else
            appendCellSteps(
                Buffer, group, ForDuduviDuzir ? QStringLiteral("A:ESSAYQUESTION") : QStringLiteral("A:FILLONEBLANK"));
    });
}

void ChoiceTable::GenerateWizLang(
    CoreStringBuilder& Buffer, bool ForDuduviDuzir, const TextDictionary& ValidationMessages)
{
    const QString name = QStringLiteral("ChoiceTable.GenerateWizLang");
    if (XmlType() == QLatin1String("multiple")) {
        // The wizard has no step that ticks several choices per row; "%NQ%" jumps written before
        // stay for the next element.
        Debug_Log(0, QStringLiteral("Multiple choice table sides not supported."), QStringLiteral("GenerateWizLang"));
        return;
    }
    guarded(name, [&] {
        QStringList choices;
        for (const std::shared_ptr<ChoiceResponse>& choice : Choices()->items())
            choices.append(WizLang_LineText(choice->DisplayText()));
        const GroupSteps group { *parentOrThrow(), xmlHeadingOrThrow(name), WizLang_PlainText(mCategory), choices,
            ForDuduviDuzir, ValidationMessages };
        if (WizLangOneStep(ForDuduviDuzir))
            appendGroupStep(Buffer, group, QStringLiteral("A:CHOOSEONEFOREACH"));
        else
            appendCellSteps(Buffer, group, QStringLiteral("A:CHOOSEONE"));
    });
}
