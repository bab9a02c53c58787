// The handheld form lines of the choose-one and choose-many questions: one block for the
// question, then one block per choice with a specify field. A block's destination is written as
// the key of the block it leads to, or "%NQ%" for whatever block comes next; the form writer
// turns keys into positions once every block is written.
#include "answers/ChoiceAnchor.h"
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/Glossary.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/ChoiceCondition.h"
#include "model/HandheldFormIndex.h"
#include "model/HandheldHarvest.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "textlib/String_Numbers.h"
#include "textlib/String_Pieces.h"
#include "websettings/WebProperties.h"

namespace {

// Stays in the form text until openBlock of the next question shown swaps it for that question's
// key, so a block can point ahead before the question it leads to has been reached.
const QLatin1String kNextBlock("%NQ%");

// Returns a plain reference after its own shared pointer is gone, so the questionnaire must be
// kept alive elsewhere while the form is written. For a question without a parent it throws, which
// QChooseOne::GenerateDuduviDuzir logs and QChooseMany::GenerateDuduviDuzir passes on.
Questionnaire& owner(IQuestion& question)
{
    const std::shared_ptr<Questionnaire> questionnaire = question.Parent();
    if (!questionnaire)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The question belongs to no questionnaire."));
    return *questionnaire;
}

QString shownText(const QString& text)
{
    return QString(text).remove(QLatin1String("[image]"), Qt::CaseInsensitive);
}

// The writer's first steps for a question that is shown: its key, and the earlier blocks that
// go on to the next block now go on to this one.
void openBlock(CoreStringBuilder& Buffer, CoreCollection& Headings, const QString& key)
{
    HandheldFormIndex::AddKey(Headings, key);
    // The replacement must come before the question writes its own lines: its head may hold a
    // fresh %NQ% that means the block after it, and a later replacement would make the question
    // lead to itself. With an empty buffer there is nothing to redirect.
    if (Buffer.Length() > 0 && Buffer.Text().contains(kNextBlock))
        Buffer.SetText(QString(Buffer.Text()).replace(kNextBlock, key));
}

// The count rule of a choose-many question; empty for none.
QString countRule(const QuestionProperties& properties)
{
    // Required() counts only while there is no validation text. The code ">" means at least here,
    // as the table below shows, so a required question asks for at least one choice with QV:>1.
    const QString& validation = properties.Validation;
    if (validation.isEmpty())
        return properties.Required() ? QStringLiteral("QV:>1") : QString();
    static const struct {
        const char* prefix;
        const char* code;
    } kRules[] = { { "Choose At Least ", ">" }, { "Choose At Most ", "<" }, { "Choose Exactly ", "=" } };
    for (const auto& rule : kRules) {
        const QString prefix = QLatin1String(rule.prefix);
        if (!String_LeftMatch(validation, prefix))
            continue;
        // The number is read from the blank that ends the prefix.
        int16_t count = 0;
        QString message;
        // "Choose At Least " has 16 characters, so mid(15) of "Choose At Least 3" is " 3" and the
        // result is QV:>3. A text that gives an error message counts as 0, which makes QV:>0
        // rather than dropping the rule.
        String_ConvertToNumber(validation.mid(prefix.size() - 1).toLower(), count, message);
        if (!message.isEmpty())
            count = 0;
        return QLatin1String("QV:") + QLatin1String(rule.code) + QString::number(count);
    }
    return QString();
}

// The lines of the choices, then the glossary and picture lines and the specify blocks. `single`
// selects the choose-one form (stored values, specify blocks that go on to the next block) over
// the choose-many form (preselection marks).
class ChoiceLines {
public:
    // Keeps references, so the question, the list, the buffer and the headings must outlive the
    // object. Call writeChoices first, since it fills mSpecify, then writeGlossaryAndPictures,
    // then appendSpecifyBlocks: the QG: and QI: lines belong to the question and must precede the
    // first QH: line of a specify block.
    ChoiceLines(IQuestion& question, ChoiceList& list, CoreStringBuilder& Buffer, CoreCollection& Headings, bool single)
        : mQuestion(question)
        , mList(list)
        , mBuffer(Buffer)
        , mHeadings(Headings)
        , mSingle(single)
    {
    }

    void writeChoices(Questionnaire& questionnaire)
    {
        const QuestionProperties& properties = *mQuestion.Properties();
        const HandheldFormIndex index(mHeadings);
        const std::shared_ptr<ChoiceCollection>& choices = mList.Choices();
        mBuffer.AppendLine(QLatin1String("CC:") + QString::number(choices->Count()));
        for (const auto& entry : *choices) {
            ChoiceResponse& choice = *entry.item;
            mBuffer.AppendLine(QLatin1String("CL:") + choice.DisplayText());
            if (mSingle)
                mBuffer.AppendLine(QLatin1String("CB:") + QString::number(choice.DbValueWithoutStoring()));
            // A choice without a condition collection counts as having none, so Item(1) below is
            // reached only with a condition present. Visibility 0 writes no CV: line; 2 with a
            // condition gives CV:2 and a CH: line for the first condition; 2 without one gives
            // CV:0.
            const int conditions = choice.Conditions() ? choice.Conditions()->Count() : 0;
            if (choice.Visibility > 0) {
                // A choice shown on a condition it does not have is a shown choice, from now on.
                if (choice.Visibility == 2 && conditions == 0)
                    choice.Visibility = 0;
                mBuffer.AppendLine(QLatin1String("CV:") + QString::number(choice.Visibility));
            }
            if (conditions > 0 && choice.Visibility == 2)
                mBuffer.AppendLine(
                    QLatin1String("CH:") + choice.Conditions()->Item(1)->GenerateDuduviDuzir(questionnaire, index));
            if (!mSingle && choice.Preselected)
                mBuffer.AppendLine(QStringLiteral("CP:"));
            // Without a text field the choice leads straight to its own destination, or has no CD:
            // line when that is empty. With one, it leads to its specify block, and its
            // destination moves to that block's QD: line.
            if (!choice.HasTextField()) {
                if (!choice.Destination.isEmpty())
                    mBuffer.AppendLine(
                        QLatin1String("CD:") + questionnaire.GetDuduviDuzirDestination(choice.Destination));
                continue;
            }
            // For an XmlHeading of Q5 and Index 2 the key is Q5Specified_2. It is registered here
            // although the block's lines wait in mSpecify; both follow the order of the choices,
            // so keys and blocks stay in the same sequence.
            const QString key = mQuestion.XmlHeading() + QLatin1String("Specified_") + QString::number(choice.Index);
            HandheldFormIndex::AddKey(mHeadings, key);
            mBuffer.AppendLine(QLatin1String("CD:") + key);
            mSpecify.AppendLine(QLatin1String("QH:") + key);
            mSpecify.AppendLine(QStringLiteral("QX:textarea"));
            if (!choice.Destination.isEmpty())
                mSpecify.AppendLine(QLatin1String("QD:") + questionnaire.GetDuduviDuzirDestination(choice.Destination));
            else if (mSingle)
                mSpecify.AppendLine(QLatin1String("QD:") + kNextBlock);
            mSpecify.AppendLine(QLatin1String("QB:Please provide more information about:") + choice.DisplayText());
            if (properties.RequireSpecifies)
                mSpecify.AppendLine(QStringLiteral("QR:"));
        }
    }

    void writeGlossaryAndPictures(Questionnaire& questionnaire, const Glossary& glossary, CoreCollection& Images)
    {
        const std::shared_ptr<ChoiceCollection>& choices = mList.Choices();
        if (questionnaire.Properties()->UseGlossary) {
            QString text = shownText(mQuestion.DisplayText());
            for (const auto& entry : *choices)
                text += u' ' + entry.item->DisplayText();
            CoreCollection numbers;
            for (const auto& entry : glossary.MatchingItems(text))
                numbers.Add(entry.item->Index);
            if (numbers.Count() > 0)
                mBuffer.AppendLine(QLatin1String("QG:") + numbers.Join());
        }
        // Uses Body and Label instead of the display texts above, since shownText drops the
        // [image] markers from the question. Images comes from the caller and is handed through,
        // while names starts empty for each question, so QI: lists what this call found.
        QString tagged = mQuestion.Body();
        for (const auto& entry : *choices)
            tagged += u' ' + entry.item->Label;
        CoreCollection names;
        DuduviDuzirHarvestImages(tagged, Images, names);
        if (names.Count() > 0)
            mBuffer.AppendLine(QLatin1String("QI:") + names.Join());
    }

    void appendSpecifyBlocks() { mBuffer.Append(mSpecify.Text()); }

private:
    IQuestion& mQuestion;
    ChoiceList& mList;
    CoreStringBuilder& mBuffer;
    CoreCollection& mHeadings;
    bool mSingle;
    CoreStringBuilder mSpecify;
};

// The lines from "QH:" to "QM:", which both classes share.
void writeHead(IQuestion& question, Questionnaire& questionnaire, ChoiceList& list, CoreStringBuilder& Buffer,
    CoreCollection& Headings, const QString& type)
{
    const QuestionProperties& properties = *question.Properties();
    Buffer.AppendLine(QLatin1String("QH:") + question.XmlHeading());
    Buffer.AppendLine(QLatin1String("QX:") + type);
    // The question's own destination wins. Otherwise a question with specify blocks needs an
    // explicit %NQ%, because the block that directly follows it is a specify block and not the
    // next question.
    if (!properties.Destination.isEmpty())
        Buffer.AppendLine(QLatin1String("QD:") + questionnaire.GetDuduviDuzirDestination(properties.Destination));
    else if (list.ContainsSpecifies())
        Buffer.AppendLine(QLatin1String("QD:") + kNextBlock);
    const QString text = shownText(question.DisplayText());
    Buffer.AppendLine(QLatin1String("QB:") + text);
    const QString piped = DuduviDuzirHarvestPipedAnswers(text, Headings);
    if (!piped.isEmpty())
        Buffer.AppendLine(QLatin1String("QM:") + piped);
}

} // namespace

// Tells whether the choose-one layout can be used as it is. Only layout 3 has conditions: at most
// nine choices, each shown as a single digit, and no positive stored value on a choice whose
// Visibility is not 0. Labels 1 to 5 pass, while a label 10 fails on its length. An error gives
// false, and GenerateDuduviDuzir then writes QL:0.
bool QChooseOne::ValidMFLayout()
{
    return guarded(QStringLiteral("QChooseOne.ValidMFLayout"), false, [&] {
        ::ChoiceList& list = *ChoiceList();
        if (list.Layout != 3)
            return true;
        const std::shared_ptr<ChoiceCollection>& choices = list.Choices();
        if (choices->Count() >= 10)
            return false;
        for (const auto& entry : *choices) {
            const ChoiceResponse& choice = *entry.item;
            const QString text = choice.DisplayText();
            if (text.size() != 1 || !(text.at(0) >= u'0' && text.at(0) <= u'9'))
                return false;
            if (choice.Visibility != 0 && choice.DbValueWithoutStoring() > 0)
                return false;
        }
        return true;
    });
}

void QChooseOne::GenerateDuduviDuzir(
    CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images, CoreCollection& Headings, int&)
{
    const std::shared_ptr<QuestionProperties> properties = Properties();
    // A hidden question returns before openBlock, so it gets no key and a pending %NQ% waits for
    // the next question that is shown.
    if (properties->HideQuestion)
        return;
    try {
        Questionnaire& questionnaire = owner(*this);
        ::ChoiceList& list = *ChoiceList();
        openBlock(Buffer, Headings, XmlHeading());
        writeHead(*this, questionnaire, list, Buffer, Headings, QStringLiteral("single"));
        Buffer.AppendLine(QLatin1String("QN:") + properties->ListCaption());
        Buffer.AppendLine(QLatin1String("QA:") + properties->Appearance);
        if (properties->Appearance == QLatin1String("radio") && ValidMFLayout()) {
            Buffer.AppendLine(QLatin1String("QL:") + QString::number(list.Layout));
            const std::shared_ptr<AnchorList>& anchors = list.Anchors();
            // The form takes just the two end labels: of five anchors, items 1 and 5. Fewer than
            // two anchors, or no anchor list, writes neither line.
            if ((list.Layout == 3 || list.Layout == 4) && anchors && anchors->Count() >= 2) {
                Buffer.AppendLine(QLatin1String("A1:") + anchors->Item(1)->Label);
                Buffer.AppendLine(QLatin1String("A2:") + anchors->Item(anchors->Count())->Label);
            }
        } else {
            Buffer.AppendLine(QStringLiteral("QL:0"));
        }
        const int preselected = list.GetPreselection();
        if (preselected > 0)
            Buffer.AppendLine(QLatin1String("QP:") + QString::number(preselected));
        if (properties->Required())
            Buffer.AppendLine(QStringLiteral("QR:"));
        ChoiceLines lines(*this, list, Buffer, Headings, true);
        lines.writeChoices(questionnaire);
        lines.writeGlossaryAndPictures(questionnaire, mGlossary, Images);
        lines.appendSpecifyBlocks();
    } catch (const AppError& e) {
        // More blocks than the form can number ends the whole form, not just this question.
        if (e.number() == Rt::ErrOverflow)
            throw;
        // Any other AppError is logged and goes no further; what Buffer and Headings hold by then
        // stays there.
        Debug_Log(e.number(), e.text(), QStringLiteral("QChooseOne.GenerateDuduviDuzir"));
    }
}

void QChooseMany::GenerateDuduviDuzir(
    CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images, CoreCollection& Headings, int&)
{
    const std::shared_ptr<QuestionProperties> properties = Properties();
    if (properties->HideQuestion)
        return;
    // A failure here ends the form: the caller that asked for the file reports it.
    Questionnaire& questionnaire = owner(*this);
    ::ChoiceList& list = *ChoiceList();
    openBlock(Buffer, Headings, XmlHeading());
    writeHead(*this, questionnaire, list, Buffer, Headings, QStringLiteral("multiple"));
    const QString rule = countRule(*properties);
    if (!rule.isEmpty())
        Buffer.AppendLine(rule);
    // Passing false leaves out the CB: lines, writes CP: marks for preselected choices, and gives
    // a specify block without a destination no QD: line.
    ChoiceLines lines(*this, list, Buffer, Headings, false);
    lines.writeChoices(questionnaire);
    lines.writeGlossaryAndPictures(questionnaire, mGlossary, Images);
    lines.appendSpecifyBlocks();
}
