// The server-side survey markup (OstrunML) of the four single-question classes: the question's
// line (a code and the question text as it is), then one "A:" line per answer item. Answer items
// are single lines: a line break inside a choice or a label becomes a blank, so it cannot start
// a line of its own.
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "questions/WizLangText.h"

namespace {

void appendChoiceAnswers(CoreStringBuilder& Buffer, ::ChoiceList& List)
{
    for (const std::shared_ptr<ChoiceResponse>& choice : List.Choices()->items())
        Buffer.AppendLine(QLatin1String("A:") + WizLang_LineText(choice->DisplayText()));
}

} // namespace

void QChooseOne::GenerateOstrunML(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("QChooseOne.GenerateOstrunML"), [&] {
        // A drop-down box and buttons are told apart: the server shows the same kind.
        Buffer.Append(
            Properties()->Appearance == QLatin1String("combobox") ? QStringLiteral("MD:") : QStringLiteral("MS:"));
        Buffer.AppendLine(DisplayText());
        appendChoiceAnswers(Buffer, *ChoiceList());
    });
}

void QChooseMany::GenerateOstrunML(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("QChooseMany.GenerateOstrunML"), [&] {
        Buffer.AppendLine(QLatin1String("MM:") + DisplayText());
        appendChoiceAnswers(Buffer, *ChoiceList());
    });
}

void QEssay::GenerateOstrunML(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("QEssay.GenerateOstrunML"), [&] {
        Buffer.AppendLine(QLatin1String("OE:") + DisplayText());
        Buffer.AppendLine(QStringLiteral("A:"));
    });
}

void QFillIn::GenerateOstrunML(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("QFillIn.GenerateOstrunML"), [&] {
        const int count = FieldCount();
        // One numeric or e-mail field is asked as such; anything else as text.
        QString code = QStringLiteral("T:");
        if (count == 1) {
            const TextResponse& field = *Field(1);
            if (field.IsNumericField())
                code = QStringLiteral("N:");
            else if (field.XMLType() == QLatin1String("email"))
                code = QStringLiteral("E:");
        }
        Buffer.Append(code);
        Buffer.AppendLine(DisplayText());
        for (int n = 1; n <= count; ++n)
            Buffer.AppendLine(QLatin1String("A:") + WizLang_LineText(Field(n)->DisplayText()));
    });
}
