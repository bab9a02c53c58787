// The choice lines of the plain-text e-mail survey and of the profile report.
#include "answers/ChoiceList.h"

#include "answers/TextResponse.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"

// Writes one line per choice, with round brackets for the type "single" and square ones for any
// other type. A preselected single choice labelled Yes reads "(X )  Yes" in the profile report and
// "(  )  Yes" in the survey, which never shows preselections.
void ChoiceList::GenerateText(CoreStringBuilder& Buffer, const QString& XMLType, bool IsProfileReport)
{
    guarded(QStringLiteral("GenerateText"), [&] {
        const bool single = XMLType == QLatin1String("single");
        const auto& choices = Choices();
        for (int i = 1; i <= choices->Count(); ++i) {
            const std::shared_ptr<ChoiceResponse> choice = choices->Item(i);
            QString line = QStringLiteral("     ");
            line += single ? u'(' : u'[';
            line += IsProfileReport && choice->Preselected ? QStringLiteral("X ") : QStringLiteral("  ");
            line += single ? QStringLiteral(")  ") : QStringLiteral("]  ");
            line += choice->DisplayText();
            if (choice->HasTextField()) {
                // The dereference relies on HasTextField being true only while TextField is set.
                const TextResponse& field = *choice->TextField;
                line += QStringLiteral(" [");
                // Without a preselection to report, the field is drawn as Size blanks; a negative
                // Size counts as 0.
                if (IsProfileReport && !field.Preselection.isEmpty())
                    line += field.Preselection;
                else
                    line += QString(qMax<int>(field.Size, 0), u' ');
                line += u']';
            }
            Buffer.AppendLine(line);
        }
        Buffer.AppendLine();
    });
}
