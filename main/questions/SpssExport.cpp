/*
 * Writes survey records to an SPSS file, one case per record, and turns the time of submission
 * into an SPSS date value. The export opens the file, lets the questions define their variables,
 * commits the header, matches columns to questions and then pulls, fills and commits one record
 * after another. All steps work on the handle from the opening call, and their order is fixed:
 * definitions before the header, values before each commit of a case. Any end other than a
 * completed export discards the open file. The overload for rows in memory feeds the same loop.
 */
#include "questions/SpssExport.h"

#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/spss/SpssFile.h"
#include "model/FieldDictionary.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"

#include <QDateTime>
#include <QLocale>
#include <memory>

namespace {

void exportBox(Prompter& prompts, const QString& text, PromptIcon icon = PromptIcon::Critical)
{
    prompts.message({ text, QStringLiteral("SPSS Export"), icon, PromptButtons::Ok });
}

// The heading defines the variable under this name and the value setter looks it up by it, so both
// use this one constant.
const QString kTimeVariable = QStringLiteral("time_sub");

void timeBox(Prompter& prompts, const QString& text)
{
    prompts.message({ text, QStringLiteral("Exporting to SPSS"), PromptIcon::Critical, PromptButtons::Ok });
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The date and time the text gives: ISO first (what the stores and the survey server write),
// then the user's own formats.
QDateTime readTime(const QString& text)
{
    // Tries the formats from strict to loose and returns the first that reads; an invalid result
    // tells the caller that none did.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    QDateTime read = QDateTime::fromString(t, Qt::ISODate);
    if (read.isValid())
        return read;
    // ISO wants two-digit months and days, so "2009-3-7 9:5" is read here. A date alone gets
    // midnight.
    for (const char* format : { "yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy-M-d" }) {
        read = QDateTime::fromString(t, QLatin1String(format));
        if (read.isValid())
            return read;
    }
    // A format with a two-digit year reads "09" as 1909; such years are taken as 1950 to 2049.
    const QLocale locale;
    // With a two-digit year format "09" arrives as 1909 and becomes 2009, "49" becomes 2049, and
    // "65" stays 1965. A format with "yyyy" keeps the year as typed.
    auto century = [](QDate date, const QString& format) {
        if (date.isValid() && !format.contains(QLatin1String("yyyy")) && date.year() < 1950)
            date = date.addYears(100);
        return date;
    };
    for (QLocale::FormatType type : { QLocale::ShortFormat, QLocale::LongFormat }) {
        read = locale.toDateTime(t, type);
        if (read.isValid())
            return QDateTime(century(read.date(), locale.dateTimeFormat(type)), read.time());
        // The text may hold a date without a time, which the combined format refuses; it then
        // counts as midnight.
        const QDate date = locale.toDate(t, type);
        if (date.isValid())
            return QDateTime(century(date, locale.dateFormat(type)), QTime(0, 0));
    }
    return QDateTime();
}

// A column that is written: its position in the rows, its field and variable names and the
// question that writes it.
struct Column {
    // Index into FieldNames and equally into every record's row.
    int position;
    QString field;
    QString variable;
    std::shared_ptr<IQuestion> question;
};

} // namespace

bool SaveRecordsAsSPSS(Prompter& prompts, Questionnaire& questionnaire, const QString& FileName,
    const QStringList& FieldNames, const SpssRecordSource& NextRecord, SpssTimeSubmitted TimeSubmitted)
{
    // Both live outside the guarded lambda so that the clean-up after it sees them however the
    // lambda ended.
    int32_t handle = 0;
    bool open = false;
    const bool written = guarded(QStringLiteral("SaveGridAsSPSS"), false, [&] {
        const int opened = spssOpenWrite(FileName, handle);
        if (opened != SpssOk) {
            QString text = QLatin1String("Error Opening ") + FileName + QLatin1String(" For Export");
            if (opened == SpssLibraryMissing)
                text += QLatin1String("\r\n\r\n") + spssLibraryError();
            exportBox(prompts, text);
            return false;
        }
        // Set only after a successful opening: a failed one leaves nothing to discard.
        open = true;
        if (TimeSubmitted == SpssTimeSubmitted::Variable && !SPSSTimeSubmittedCreateHeading(prompts, handle))
            return false;
        // Passed through every question in turn. Afterwards the dictionary gives the variable name
        // for each response field, and a field it lacks has no variable to write to.
        FieldDictionary fieldList;
        int32_t fieldIndex = 0;
        const auto questions = questionnaire.Questions();
        for (int n = 1; n <= questions->Count(); ++n) {
            if (!questions->Item(n)->SPSSCreateHeading(prompts, handle, fieldList, fieldIndex))
                return false;
        }
        // The header closes the definitions: no variable can be added after it, and no case can be
        // written before it.
        if (spssCommitHeader(handle) != SpssOk) {
            exportBox(prompts, QStringLiteral("Failed to Create Data Dictionary"));
            return false;
        }

        // Each column's question is found once, not once per record.
        std::vector<Column> columns;
        std::vector<int> timeColumns;
        for (int c = 0; c < FieldNames.size(); ++c) {
            const QString& field = FieldNames.at(c);
            if (field.compare(QLatin1String("TIME_SUBMITTED"), Qt::CaseInsensitive) == 0) {
                if (TimeSubmitted != SpssTimeSubmitted::Ignored)
                    timeColumns.push_back(c);
                // Skipped even when the time is ignored, so this column is never looked up among
                // the questions.
                continue;
            }
            if (!fieldList.Exists(field))
                continue;
            auto question = questionnaire.GetQuestion(field);
            if (!question) {
                // Only logged: the column is left out and the export goes on.
                Debug_Log(91, QLatin1String("No question writes the field ") + field, QStringLiteral("SaveGridAsSPSS"));
                continue;
            }
            columns.push_back({ c, field, fieldList.Item(field), std::move(question) });
        }

        // Stands in for columns beyond the end of a short row. It is a named object so that the
        // reference to the value below binds without a copy.
        const QString none;
        QStringList row;
        for (;;) {
            const SpssRecordStep step = NextRecord(row);
            if (step == SpssRecordStep::Cancel)
                return false;
            // End and Stop both leave the loop and go on to the regular closing, so a stopped
            // export keeps the records committed so far.
            if (step != SpssRecordStep::Record)
                break;
            for (int position : timeColumns) {
                if (!SPSSTimeSubmittedSetValue(prompts, handle, position < row.size() ? row.at(position) : none))
                    return false;
            }
            for (const Column& column : columns) {
                const QString& value = column.position < row.size() ? row.at(column.position) : none;
                if (!column.question->SPSSSetValue(prompts, handle, column.field, column.variable, value))
                    return false;
            }
            // Commits the case only after all its columns are set; the next record then starts a
            // new one.
            if (spssCommitCaseRecord(handle) != SpssOk) {
                exportBox(prompts, QLatin1String("Unable to write ") + FileName);
                return false;
            }
        }

        // Read before closing, since the handle is no longer usable afterwards.
        const int32_t replaced = spssReplacedValues(handle);
        // Cleared before the close is tried, so that a failed close is not followed by a discard
        // on the same handle.
        open = false;
        if (spssCloseWrite(handle) != SpssOk) {
            exportBox(prompts, QLatin1String("Unable to write ") + FileName);
            return false;
        }
        if (replaced > 0)
            exportBox(prompts,
                QString::number(replaced)
                    + QLatin1String(replaced == 1 ? " value that is not a number was exported as a missing value."
                                                  : " values that are not numbers were exported as missing values."),
                PromptIcon::Information);
        return true;
    });
    // Reached with the file still open after a refused variable or value, a cancel, or a failure
    // caught by guarded.
    if (open)
        spssDiscardWrite(handle);
    return written;
}

bool SaveRecordsAsSPSS(Prompter& prompts, Questionnaire& questionnaire, const QString& FileName,
    const QStringList& FieldNames, const std::vector<QStringList>& Rows)
{
    // Counts the rows handed out. The source captures it by reference, which holds because the
    // export finishes before this function returns. The time of submission stays at its default,
    // Ignored.
    size_t next = 0;
    return SaveRecordsAsSPSS(prompts, questionnaire, FileName, FieldNames, [&](QStringList& row) {
        if (next == Rows.size())
            return SpssRecordStep::End;
        row = Rows[next++];
        return SpssRecordStep::Record;
    });
}

bool SPSSTimeSubmittedCreateHeading(Prompter& prompts, int32_t handle)
{
    return guarded(QStringLiteral("SPSSTimeSubmittedCreateHeading"), false, [&] {
        // The name comes first because label and format address the variable by it. Length 0 makes
        // it numeric.
        if (spssSetVarName(handle, kTimeVariable, 0) != SpssOk) {
            timeBox(prompts,
                QLatin1String("Unable to set Variable Name ") + kTimeVariable + QLatin1String(" For time_submitted"));
            return false;
        }
        if (spssSetVarLabel(handle, kTimeVariable, QStringLiteral("Time Submitted")) != SpssOk) {
            timeBox(prompts,
                QLatin1String("Unable to set Variable Label for Variable ") + kTimeVariable
                    + QLatin1String(" For time_submitted"));
            return false;
        }
        // No decimals and a width of 20, which just fits "07-MAR-2009 09:05:03".
        if (spssSetVarPrintFormat(handle, kTimeVariable, SpssFormatDateTime, 0, 20) != SpssOk) {
            timeBox(prompts, QLatin1String("Unable to format Variable  ") + quoted(kTimeVariable));
            return false;
        }
        return true;
    });
}

double SPSSTimeSubmittedValue(const QString& text)
{
    const QDateTime time = readTime(text);
    if (!time.isValid())
        return 0;
    // Date and clock are converted apart and added, so a part that fails counts as 0 by itself.
    // For 09:05:03 the clock part is 9 * 3600 + 5 * 60 + 3 = 32703 seconds.
    double date = 0;
    double clock = 0;
    if (spssConvertDate(time.date().day(), time.date().month(), time.date().year(), date) != SpssOk)
        date = 0;
    const QTime t = time.time();
    // The day count is 0 because the date is already in the other part; milliseconds become a
    // fraction, 3 s and 250 ms giving 3.25.
    if (spssConvertTime(0, t.hour(), t.minute(), t.second() + t.msec() / 1000.0, clock) != SpssOk)
        clock = 0;
    return date + clock;
}

bool SPSSTimeSubmittedSetValue(Prompter& prompts, int32_t handle, const QString& text)
{
    return guarded(QStringLiteral("SPSSTimeSubmittedSetValue"), false, [&] {
        const double value = SPSSTimeSubmittedValue(text);
        // SPSS hands out variable handles as doubles; this one is looked up anew for each value.
        double variable = 0;
        if (spssGetVarHandle(handle, kTimeVariable, variable) != SpssOk) {
            timeBox(prompts, QLatin1String("Unable to find Variable ") + quoted(kTimeVariable));
            return false;
        }
        if (spssSetValueNumeric(handle, variable, value) != SpssOk) {
            timeBox(prompts, QLatin1String("Unable to set value for Variable ") + quoted(kTimeVariable));
            return false;
        }
        return true;
    });
}
