// The plain-text e-mail survey of the four single-question classes: each writes its block of
// lines with answer boxes, and reads the boxes of its piece of a reply back into the record
// being imported.
#include "questions/PlainTextSurvey.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

#include "answers/TextResponse.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/TextDictionary.h"
#include "model/FieldDictionary.h"

namespace {

// Texts typed into a box that fills a text field of at most 255 characters.
constexpr int kTextFieldLength = 255;

// The walk over the boxes of a choice question's reply: one box per choice, and after a
// choice with a specify field one more box for its text. Ends when the boxes pass the last
// choice.
template <typename OnChoice>
void walkChoiceBoxes(const QList<PlainTextSurvey::Box>& boxes, bool skipRemarks, ChoiceCollection& choices,
    FieldDictionary& CurrentRecord, const QString& xmlHeading, OnChoice onMarkedChoice)
{
    int p = 1;
    bool specify = false;
    for (const PlainTextSurvey::Box& box : boxes) {
        if (skipRemarks && PlainTextSurvey::isRemark(box))
            continue;
        if (p > choices.Count())
            break;
        if (specify) {
            PlainTextSurvey::addFirst(CurrentRecord, xmlHeading + QStringLiteral("Specified_") + QString::number(p),
                PlainTextSurvey::storedText(box).left(kTextFieldLength));
        } else if (PlainTextSurvey::isMarked(box)) {
            onMarkedChoice(p);
        }
        if (choices.Item(p)->HasTextField() && !specify) {
            specify = true;
        } else {
            ++p;
            specify = false;
        }
    }
}

} // namespace

void QChooseOne::GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport)
{
    PlainTextSurvey::writeHead(
        Buffer, Heading(), DisplayText(), Instructions, QStringLiteral("ChooseOne"), IsProfileReport);
    ChoiceList()->GenerateText(Buffer, XMLType(), IsProfileReport);
}

void QChooseOne::ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord)
{
    guarded(QStringLiteral("QChooseOne.ParseTextEmail"), [&] {
        const auto choices = Choices();
        const QString field = XmlHeading();
        // The marked box stands for the choice at its place; the record keeps that choice's
        // answer code, as a web reply does, so that both land in the column with one meaning.
        walkChoiceBoxes(PlainTextSurvey::choiceBoxes(text), true, *choices, CurrentRecord, field, [&](int p) {
            PlainTextSurvey::addFirst(CurrentRecord, field, QString::number(choices->Item(p)->DbValue()));
        });
    });
}

void QChooseMany::GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport)
{
    const QString validation = Properties()->Validation;
    PlainTextSurvey::writeHead(Buffer, Heading(), DisplayText(), Instructions, QStringLiteral("ChooseMany"),
        IsProfileReport, [&](const QString& instruction) {
            QString adjusted = instruction;
            return adjusted.replace(QStringLiteral("%V"),
                validation.isEmpty() ? QStringLiteral("Choose All That Apply") : validation, Qt::CaseSensitive);
        });
    ChoiceList()->GenerateText(Buffer, XMLType(), IsProfileReport);
}

void QChooseMany::ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord)
{
    guarded(QStringLiteral("QChooseMany.ParseTextEmail"), [&] {
        const auto choices = Choices();
        const QString field = XmlHeading();
        walkChoiceBoxes(PlainTextSurvey::bracketBoxes(text), false, *choices, CurrentRecord, field, [&](int p) {
            PlainTextSurvey::addFirst(CurrentRecord, field + u'_' + QString::number(p), QStringLiteral("1"));
        });
    });
}

void QEssay::GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport)
{
    PlainTextSurvey::writeHead(
        Buffer, Heading(), DisplayText(), Instructions, QStringLiteral("Essay"), IsProfileReport);
    const QString shown = IsProfileReport ? Properties()->Preselection : QString();
    Buffer.AppendLine(PlainTextSurvey::indent() + PlainTextSurvey::textBox(shown, 48));
    Buffer.AppendLine();
}

void QEssay::ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord)
{
    guarded(QStringLiteral("QEssay.ParseTextEmail"), [&] {
        const QList<PlainTextSurvey::Box> boxes = PlainTextSurvey::bracketBoxes(text);
        if (!boxes.isEmpty())
            PlainTextSurvey::addFirst(CurrentRecord, XmlHeading(), PlainTextSurvey::storedText(boxes.first()));
    });
}

void QFillIn::GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport)
{
    PlainTextSurvey::writeHead(
        Buffer, Heading(), DisplayText(), Instructions, QStringLiteral("Fillin"), IsProfileReport);
    const int count = FieldCount();
    for (int j = 1; j <= count; ++j) {
        const std::shared_ptr<TextResponse> field = Field(j);
        Buffer.AppendLine(PlainTextSurvey::indent() + PlainTextSurvey::plainText(field->Label) + u':');
        const QString shown = IsProfileReport ? field->Preselection : QString();
        Buffer.AppendLine(PlainTextSurvey::indent() + PlainTextSurvey::textBox(shown, field->Size));
    }
    Buffer.AppendLine();
}

void QFillIn::ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord)
{
    guarded(QStringLiteral("QFillIn.ParseTextEmail"), [&] {
        const QList<PlainTextSurvey::Box> boxes = PlainTextSurvey::bracketBoxes(text);
        const int count = qMin(int(boxes.size()), FieldCount());
        for (int k = 1; k <= count; ++k) {
            const QString typed = PlainTextSurvey::storedText(boxes.at(k - 1));
            QString value;
            if (Field(k)->IsNumericField())
                value = Rt::isNumeric(typed) ? typed : QString();
            else
                value = typed.left(kTextFieldLength);
            PlainTextSurvey::addFirst(CurrentRecord, XmlHeading() + u'_' + QString::number(k), value);
        }
    });
}
