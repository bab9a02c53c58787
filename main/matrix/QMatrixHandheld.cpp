// The handheld form lines of a matrix: each column group writes its own blocks, in column order.
// A text group and a single choice group shown on one screen write one block with a line per
// row; a single choice group shown a row at a time writes a block per row keyed by its row
// (Q7_B_1, Q7_B_2 ...), and a multiple choice group a block per row all under the group's own
// key. Only the matrix's very last block carries its destination; the others go on to the next
// block.
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"

#include "answers/ChoiceResponse.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/HandheldFormIndex.h"
#include "model/ITableElement.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "questions/HandheldLines.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Pieces.h"

namespace {

using HandheldLines::oneLine;
using HandheldLines::shownText;

// What every block of a column group shows and reads of its matrix.
struct GroupBlocks {
    GroupBlocks(TableElementCore& group, const std::shared_ptr<IQuestion>& matrixQuestion)
        : matrix(matrixQuestion)
        , questionnaire(HandheldLines::owner(*matrixQuestion))
        , properties(matrixQuestion->Properties())
        , key(group.XmlHeading())
        // The matrix's text and the group's heading, with nothing between them.
        , text(oneLine(shownText(matrixQuestion->DisplayText()) + String_TrimCR(AuthoredPlainText(group.Category()))))
        // The glossary terms are looked for in the texts each on its own, with a blank between
        // them, so that a term at the end of the text or at the start of a row is a word.
        , words(shownText(matrixQuestion->DisplayText()) + u' ' + String_TrimCR(AuthoredPlainText(group.Category())))
        // The pictures of the matrix's text and of the group's heading, which every block shows.
        , tagged(matrixQuestion->Body() + u' ' + group.Category())
    {
        const std::shared_ptr<CoreCollection> topics = matrixQuestion->Topics();
        for (const QVariant& topic : *topics)
            rows.append(topic.toString());
    }

    // The matrix's destination, on its last block only.
    void appendDestination(CoreStringBuilder& Buffer, bool lastBlock) const
    {
        if (lastBlock && !properties->Destination.isEmpty())
            Buffer.AppendLine(QLatin1String("QD:") + questionnaire.GetDuduviDuzirDestination(properties->Destination));
    }

    std::shared_ptr<IQuestion> matrix;
    Questionnaire& questionnaire;
    std::shared_ptr<QuestionProperties> properties;
    QString key;
    QString text;
    QString words;
    QString tagged;
    QStringList rows;
};

void reportUnlessOverflow(const AppError& e, const char* procedure)
{
    // More blocks than the form can number ends the whole form, not just this group.
    if (e.number() == Rt::ErrOverflow)
        throw e;
    Debug_Log(e.number(), e.text(), QLatin1String(procedure));
}

} // namespace

std::shared_ptr<ITableElement> QMatrix::LastTableElement()
{
    const std::shared_ptr<TableElementList>& groups = TableElements();
    return groups->isEmpty() ? nullptr : groups->Item(groups->Count());
}

std::vector<std::shared_ptr<ITableElement>> QMatrix::OrderedTableElements()
{
    const std::shared_ptr<TableElementList>& groups = TableElements();
    std::vector<std::shared_ptr<ITableElement>> result;
    result.reserve(size_t(groups->Count()));
    for (int i = 1; i <= groups->Count(); ++i)
        result.push_back(groups->Item(i));
    return result;
}

void QMatrix::GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
    CoreCollection& Headings, int& TextBlockCount)
{
    if (Properties()->HideQuestion)
        return;
    try {
        const std::vector<std::shared_ptr<ITableElement>> groups = OrderedTableElements();
        for (size_t i = 0; i < groups.size(); ++i) {
            if (!groups[i])
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The matrix has an empty column group."));
            groups[i]->GenerateDuduviDuzir(Buffer, mGlossary, Images, Headings, TextBlockCount, i + 1 == groups.size());
        }
    } catch (const AppError& e) {
        reportUnlessOverflow(e, "QMatrix.GenerateDuduviDuzir");
    }
}

void TextTable::GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
    CoreCollection& Headings, int&, bool LastTableElement)
{
    try {
        const GroupBlocks group(*this, parentOrThrow());
        HandheldLines::openBlock(Buffer, Headings, group.key);
        Buffer.AppendLine(QLatin1String("QH:") + group.key);
        Buffer.AppendLine(QStringLiteral("QX:text"));
        group.appendDestination(Buffer, LastTableElement);
        Buffer.AppendLine(QLatin1String("QB:") + group.text);
        HandheldLines::appendPipedLine(Buffer, group.text, Headings);
        Buffer.AppendLine(QLatin1String("QL:") + QString::number(Layout()));
        Buffer.AppendLine(QLatin1String("TC:") + QString::number(group.rows.size()));
        QString matched = group.words;
        QString tagged = group.tagged;
        for (const QString& row : group.rows) {
            const QString label = String_TrimCR(AuthoredPlainText(row));
            Buffer.AppendLine(QLatin1String("TL:") + oneLine(label));
            Buffer.AppendLine(QStringLiteral("TX:text"));
            if (group.properties->Required())
                Buffer.AppendLine(QStringLiteral("TR:"));
            matched += u' ' + label;
            tagged += u' ' + row;
        }
        HandheldLines::appendGlossaryLine(Buffer, group.questionnaire, mGlossary, matched);
        HandheldLines::appendPictureLine(Buffer, Images, tagged);
    } catch (const AppError& e) {
        reportUnlessOverflow(e, "TextTable.GenerateDuduviDuzir");
    }
}

void ChoiceTable::GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
    CoreCollection& Headings, int&, bool LastTableElement)
{
    try {
        const GroupBlocks group(*this, parentOrThrow());
        const ChoiceCollection& choices = *Choices();
        const bool single = XmlType() == QLatin1String("single");
        QString choiceTexts;
        QString choiceTags;
        for (const auto& entry : choices) {
            choiceTexts += u' ' + entry.item->DisplayText();
            choiceTags += u' ' + entry.item->Label;
        }
        const auto appendChoices = [&] {
            Buffer.AppendLine(QLatin1String("CC:") + QString::number(choices.Count()));
            for (const auto& entry : choices) {
                const ChoiceResponse& choice = *entry.item;
                Buffer.AppendLine(QLatin1String("CL:") + oneLine(choice.DisplayText()));
                if (single)
                    Buffer.AppendLine(QLatin1String("CB:") + QString::number(choice.DbValueWithoutStoring()));
                else if (choice.Preselected)
                    Buffer.AppendLine(QStringLiteral("CP:"));
            }
        };

        if (single && Layout() == 0) {
            // One screen: a line per row, the choices once.
            HandheldLines::openBlock(Buffer, Headings, group.key);
            Buffer.AppendLine(QLatin1String("QH:") + group.key);
            Buffer.AppendLine(QStringLiteral("QX:single"));
            group.appendDestination(Buffer, LastTableElement);
            Buffer.AppendLine(QLatin1String("QB:") + group.text);
            HandheldLines::appendPipedLine(Buffer, group.text, Headings);
            if (group.properties->Validation == QLatin1String("ranked"))
                Buffer.AppendLine(QStringLiteral("QV:ranked"));
            Buffer.AppendLine(QLatin1String("QN:") + oneLine(group.properties->ListCaption()));
            if (group.properties->Required())
                Buffer.AppendLine(QStringLiteral("QR:"));
            Buffer.AppendLine(QLatin1String("TC:") + QString::number(group.rows.size()));
            for (const QString& row : group.rows)
                Buffer.AppendLine(QLatin1String("TL:") + oneLine(AuthoredPlainText(row)));
            appendChoices();
            HandheldLines::appendGlossaryLine(Buffer, group.questionnaire, mGlossary, group.words + choiceTexts);
            HandheldLines::appendPictureLine(Buffer, Images, group.tagged + choiceTags);
            return;
        }

        // A screen per row. The earlier blocks that go on to the next block go on to the first
        // row; a group without rows writes nothing and leaves them to the block after it.
        const qsizetype rowCount = group.rows.size();
        for (qsizetype r = 1; r <= rowCount; ++r) {
            const QString& row = group.rows.at(r - 1);
            const QString key = single ? group.key + u'_' + QString::number(r) : group.key;
            if (r == 1)
                HandheldLines::openBlock(Buffer, Headings, key);
            else
                HandheldFormIndex::AddKey(Headings, key);
            const QString text = group.text + QLatin1String("\\n") + oneLine(AuthoredPlainText(row));
            Buffer.AppendLine(QLatin1String("QH:") + key);
            Buffer.AppendLine(QLatin1String("QX:") + XmlType());
            group.appendDestination(Buffer, LastTableElement && r == rowCount);
            Buffer.AppendLine(QLatin1String("QB:") + text);
            HandheldLines::appendPipedLine(Buffer, text, Headings);
            if (single) {
                Buffer.AppendLine(QLatin1String("QA:") + Appearance());
                Buffer.AppendLine(QLatin1String("QP:") + QString::number(GetPreselection()));
                if (group.properties->Required())
                    Buffer.AppendLine(QStringLiteral("QR:"));
            } else {
                Buffer.AppendLine(QLatin1String("QT:") + QString::number(r));
            }
            appendChoices();
            HandheldLines::appendGlossaryLine(
                Buffer, group.questionnaire, mGlossary, group.words + u' ' + AuthoredPlainText(row) + choiceTexts);
            HandheldLines::appendPictureLine(Buffer, Images, group.tagged + u' ' + row + choiceTags);
        }
    } catch (const AppError& e) {
        reportUnlessOverflow(e, "ChoiceTable.GenerateDuduviDuzir");
    }
}
