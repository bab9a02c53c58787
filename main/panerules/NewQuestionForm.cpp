/*
 * Checks the New Question form and builds a question from it. The type is a position in the list
 * from NewQuestion_TypeNames, whose length also decides which types the current variant accepts.
 * NewQuestion_Check is meant to run first and returns the first refusal; NewQuestion_Build then
 * maps the position to a registered class name and fills in heading, body and choices or topics.
 * Nothing is added to the questionnaire, which serves only as the factory.
 */
#include "panerules/NewQuestionForm.h"

#include "answers/ChoiceList.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationBranding.h"
#include "host/CoreCollection.h"
#include "model/QuestionBase.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "richtext/QuickStyles.h"

#include <QVariant>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isChoiceType(int type)
{
    return type == NewChooseOne || type == NewChooseMany;
}

// The scanner's fill-in kinds: the question's ACQuestionType and its single topic's label.
struct ScannerKind {
    int32_t acType;
    const char* topic;
};

// An empty result means the type has no fixed topic. Plain fill-in has one only in the scanner
// variant; elsewhere its topics come from the typed lines.
std::optional<ScannerKind> scannerKind(int type, bool scannerVariant)
{
    switch (type) {
    case NewFillIn:
        if (scannerVariant)
            return ScannerKind { 0, "topic" };
        return std::nullopt;
    case NewBarCode:
        return ScannerKind { 1, "bar-code" };
    case NewSingleShopper:
        return ScannerKind { 2, "shopper" };
    case NewMultipleShopper:
        return ScannerKind { 3, "shopper" };
    default:
        return std::nullopt;
    }
}

// Several positions share the class "text"; ACQuestionType tells the scanner kinds apart later. A
// position outside the list, such as -1, gives an empty name.
QString typeName(int type)
{
    switch (type) {
    case NewChooseOne:
        return QStringLiteral("single");
    case NewChooseMany:
        return QStringLiteral("multiple");
    case NewFillIn:
    case NewBarCode:
    case NewSingleShopper:
    case NewMultipleShopper:
        return QStringLiteral("text");
    case NewEssay:
        return QStringLiteral("textarea");
    default:
        return QString();
    }
}

std::shared_ptr<TextResponse> topic(const QString& label, int16_t row)
{
    auto field = std::make_shared<TextResponse>();
    field->Label = label;
    field->Row = row;
    return field;
}

} // namespace

QStringList NewQuestion_TypeNames(bool scannerVariant)
{
    // The order must match NewQuestionType, because the position picked is used as that enum's
    // value. The size matters too: 4 entries, or 7 for the scanner, is the upper limit in
    // NewQuestion_Check and NewQuestion_Build.
    QStringList names { QStringLiteral("Choose One"), QStringLiteral("Choose Many"),
        QStringLiteral("Fill In The Blank"), QStringLiteral("Essay") };
    if (scannerVariant)
        names << QStringLiteral("Bar Code") << QStringLiteral("Single Shopper") << QStringLiteral("Multiple Shopper");
    return names;
}

NewQuestionChoicesArea NewQuestion_ChoicesArea(int type, bool scannerVariant)
{
    if (isChoiceType(type))
        return { QStringLiteral("Choices"), QStringLiteral("(Type each choice on a seperate line)"), true };
    if (type == NewFillIn && !scannerVariant)
        return { QStringLiteral("Topics"), QStringLiteral("(Type each topic on a seperate line)"), true };
    return { QString(), QString(), false };
}

std::optional<NewQuestionRefusal> NewQuestion_Check(const NewQuestionInput& input)
{
    const QString shortTitle = appBranding().ProductNameBase;
    if (input.heading.isEmpty())
        return NewQuestionRefusal { QStringLiteral("Please specify a question heading."), shortTitle,
            NewQuestionFocus::Heading };
    // A heading is accepted only when cleaning leaves it unchanged, so the cleaning in
    // NewQuestion_Build doesn't alter a heading that passed.
    if (input.heading != QStyleEx_CleanHeading(input.heading))
        return NewQuestionRefusal { QLatin1String("Invalid Question Heading: ") + input.heading + kCrLf
                + QLatin1String("Question headings may only contain characters A-Z and 0-9"),
            appBranding().ProductNameLong, NewQuestionFocus::Unchanged };
    const bool noChoices = input.choicesText.isEmpty();
    if (isChoiceType(input.type) && noChoices)
        return NewQuestionRefusal { QStringLiteral("Please enter at least one choice."), shortTitle,
            NewQuestionFocus::Choices };
    if (input.type == NewFillIn && noChoices && !input.scannerVariant)
        return NewQuestionRefusal { QStringLiteral("Please enter at least one topic."), shortTitle,
            NewQuestionFocus::Choices };
    // Without a type nothing could be built: the user is told instead of nothing happening.
    const int types = int(NewQuestion_TypeNames(input.scannerVariant).size());
    // A type of -1 gets this far because the choice and topic checks above match only particular
    // types. Type 4 is refused here without the scanner variant, where the list has 4 entries.
    if (input.type < 0 || input.type >= types)
        return NewQuestionRefusal { QStringLiteral("Please choose a question type."), shortTitle,
            NewQuestionFocus::Unchanged };
    return std::nullopt;
}

QStringList NewQuestion_Lines(const QString& text)
{
    QString lines = text;
    // Pairs are reduced before the split; otherwise each line typed with CR LF would keep a
    // trailing CR. An empty text still gives one empty line.
    lines.replace(kCrLf, QStringLiteral("\n"));
    return lines.split(u'\n');
}

std::shared_ptr<QuestionBase> NewQuestion_Build(const NewQuestionInput& input, Questionnaire& factory)
{
    const QString name = typeName(input.type);
    // typeName knows the scanner types in either variant, so the size test is what turns them away
    // outside it.
    if (name.isEmpty() || input.type >= int(NewQuestion_TypeNames(input.scannerVariant).size()))
        return nullptr;
    std::shared_ptr<QuestionBase> question = factory.QuestionFactory(name);
    if (!question)
        return nullptr;
    question->setHeading(QStyleEx_CleanHeading(input.heading));
    // Empty lines are kept here, unlike in the choices: "A", an empty line and "B" become "A<br
    // /><br />B".
    question->setBody(NewQuestion_Lines(input.questionText).join(QStringLiteral("<br />")));

    if (isChoiceType(input.type)) {
        auto list = std::make_shared<ChoiceList>();
        // The number is taken from the count before adding, so skipped lines leave no gap: "Red",
        // an empty line and "Blue" become choices 1 and 2.
        for (const QString& line : NewQuestion_Lines(input.choicesText))
            if (!line.isEmpty())
                list->AddChoice(line, int16_t(list->Choices()->Count() + 1));
        question->setChoiceList(list);
    } else if (const std::optional<ScannerKind> kind = scannerKind(input.type, input.scannerVariant)) {
        // This branch has to come before the plain fill-in one, since a scanner fill-in matches
        // both and must get its single fixed topic, not the typed lines.
        question->Properties()->ACQuestionType = kind->acType;
        auto topics = std::make_shared<CoreCollection>();
        topics->Add(QVariant::fromValue(topic(QString::fromLatin1(kind->topic), 1)));
        question->setTopics(topics);
    } else if (input.type == NewFillIn) {
        // Topics are numbered like the choices above, with the row following the count. An essay
        // reaches none of these branches and gets neither choices nor topics.
        auto topics = std::make_shared<CoreCollection>();
        for (const QString& line : NewQuestion_Lines(input.choicesText))
            if (!line.isEmpty())
                topics->Add(QVariant::fromValue(topic(line, int16_t(topics->Count() + 1))));
        question->setTopics(topics);
    }
    return question;
}
