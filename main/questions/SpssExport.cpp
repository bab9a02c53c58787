#include "questions/SpssExport.h"

#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/spss/SpssFile.h"
#include "model/FieldDictionary.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"

#include <memory>

namespace {

void exportBox(const QString& text, PromptIcon icon = PromptIcon::Critical)
{
    Prompt_Message(text, QStringLiteral("SPSS Export"), icon, PromptButtons::Ok);
}

// A column that is written: its position in the rows, its field and variable names and the
// question that writes it.
struct Column {
    int position;
    QString field;
    QString variable;
    std::shared_ptr<IQuestion> question;
};

} // namespace

bool SaveRecordsAsSPSS(Questionnaire& questionnaire, const QString& FileName, const QStringList& FieldNames,
    const SpssRecordSource& NextRecord)
{
    int32_t handle = 0;
    bool open = false;
    const bool written = guarded(QStringLiteral("SaveGridAsSPSS"), false, [&] {
        if (spssOpenWrite(FileName, handle) != SpssOk) {
            exportBox(QLatin1String("Error Opening ") + FileName + QLatin1String(" For Export"));
            return false;
        }
        open = true;
        FieldDictionary fieldList;
        int32_t fieldIndex = 0;
        const auto questions = questionnaire.Questions();
        for (int n = 1; n <= questions->Count(); ++n) {
            if (!questions->Item(n)->SPSSCreateHeading(handle, fieldList, fieldIndex))
                return false;
        }
        if (spssCommitHeader(handle) != SpssOk) {
            exportBox(QStringLiteral("Failed to Create Data Dictionary"));
            return false;
        }

        // Each column's question is found once, not once per record.
        std::vector<Column> columns;
        for (int c = 0; c < FieldNames.size(); ++c) {
            const QString& field = FieldNames.at(c);
            if (!fieldList.Exists(field))
                continue;
            auto question = questionnaire.GetQuestion(field);
            if (!question) {
                Debug_Log(91, QLatin1String("No question writes the field ") + field, QStringLiteral("SaveGridAsSPSS"));
                continue;
            }
            columns.push_back({ c, field, fieldList.Item(field), std::move(question) });
        }

        const QString none;
        QStringList row;
        for (;;) {
            const SpssRecordStep step = NextRecord(row);
            if (step == SpssRecordStep::Cancel)
                return false;
            if (step != SpssRecordStep::Record)
                break;
            for (const Column& column : columns) {
                const QString& value = column.position < row.size() ? row.at(column.position) : none;
                if (!column.question->SPSSSetValue(handle, column.field, column.variable, value))
                    return false;
            }
            if (spssCommitCaseRecord(handle) != SpssOk) {
                exportBox(QLatin1String("Unable to write ") + FileName);
                return false;
            }
        }

        const int32_t replaced = spssReplacedValues(handle);
        open = false;
        if (spssCloseWrite(handle) != SpssOk) {
            exportBox(QLatin1String("Unable to write ") + FileName);
            return false;
        }
        if (replaced > 0)
            exportBox(QString::number(replaced)
                    + QLatin1String(replaced == 1 ? " value that is not a number was exported as a missing value."
                                                  : " values that are not numbers were exported as missing values."),
                PromptIcon::Information);
        return true;
    });
    if (open)
        spssDiscardWrite(handle);
    return written;
}

bool SaveRecordsAsSPSS(Questionnaire& questionnaire, const QString& FileName, const QStringList& FieldNames,
    const std::vector<QStringList>& Rows)
{
    size_t next = 0;
    return SaveRecordsAsSPSS(questionnaire, FileName, FieldNames, [&](QStringList& row) {
        if (next == Rows.size())
            return SpssRecordStep::End;
        row = Rows[next++];
        return SpssRecordStep::Record;
    });
}
