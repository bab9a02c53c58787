// The server-side survey markup (OstrunML) of a matrix: each single-choice column group writes
// the matrix's text ("S:"), its topics ("A:" each, as stored) and its choices on one "CH:" line
// joined by ";". Text groups and multiple-choice groups write nothing. A line break inside a
// topic or a choice becomes a blank, so it cannot start a line of its own.
#include "answers/ChoiceResponse.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "questions/WizLangText.h"

void QMatrix::GenerateOstrunML(CoreStringBuilder& Buffer)
{
    // No handler of its own: a failure here ends the questionnaire's markup, which reports it.
    for (const std::shared_ptr<ITableElement>& group : TableElements()->items())
        group->GenerateOstrunML(Buffer);
}

void ChoiceTable::GenerateOstrunML(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("ChoiceTable.GenerateOstrunML"), [&] {
        if (XmlType() != QLatin1String("single"))
            return;
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        Buffer.AppendLine(QLatin1String("S:") + matrix->DisplayText());
        const std::shared_ptr<CoreCollection> topics = matrix->Topics();
        for (int c = 1; c <= topics->Count(); ++c)
            Buffer.AppendLine(QLatin1String("A:") + WizLang_LineText(topics->Item(c).toString()));
        QStringList choices;
        for (const std::shared_ptr<ChoiceResponse>& choice : Choices()->items())
            choices.append(WizLang_LineText(choice->DisplayText()));
        Buffer.AppendLine(QLatin1String("CH:") + choices.join(u';'));
    });
}
