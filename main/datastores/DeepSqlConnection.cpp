/*
 * Stores survey responses in a SQL database as one row per answer, beside a companion table with
 * one row per respondent and another with the questionnaire's XML elements in sequence.
 * CreateDatabase publishes a survey by claiming its entry in the manager table, building the three
 * tables and filling the questionnaire, and takes its work back when a step fails. For an existing
 * survey, SetTableName or GetQuestionnaire sets the table name from which the companion names are
 * derived. An unanswered question has no row, so the respondent table decides which records exist.
 * Record writes run in transactions that are repeated whole after a lost connection.
 */
#include "datastores/DeepSqlConnection.h"

#include "appenv/ApplicationData.h"
#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "datastores/DbTransaction.h"
#include "datastores/DbValues.h"
#include "datastores/GridExports.h"
#include "datastores/RecordFingerprint.h"
#include "datastores/ResponseGrid.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlLogin.h"
#include "files/AppProperties.h"
#include "files/DelimitedText.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <map>
#include <set>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// DeleteDuplicateField spares rows with this text, however often it repeats.
const QString kNotAnswered = QStringLiteral("[Not Answered]");
// Readers take these columns by position (0 the key, 1 the name, 2 the number, 3 the text) and the
// inserts bind four values in the same order, so a change here must be made there too.
const QString kAnswerColumns = QStringLiteral("response_id, question_name, number_value, text_value");

// The value of an answer row: number_value as text when set, else text_value; "" for neither.
QString answerValue(const QVariant& number, const QVariant& text)
{
    // The number wins when both columns are set, which is why UpdateField writes both of them and
    // not just the one that changed.
    if (!number.isNull()) {
        bool ok = false;
        const double value = number.toDouble(&ok);
        // A number column whose value does not convert to a double still yields its text instead
        // of 0.
        return ok ? db_NumberText(value) : db_ValueText(number);
    }
    return db_ValueText(text);
}

// The number and text columns of an answer to the field: a numeric answer as a double, any other
// as text. A numeric answer beyond the range of a double is refused (AppError 6 naming it and the
// field), never stored as 0 or as text.
std::pair<QVariant, QVariant> answerColumns(const QString& field, const QString& value)
{
    // One of the two columns is always null: "12.5" gives 12.5 and a null text, while "blue" gives
    // a null number and "blue".
    if (Rt::isNumeric(value))
        return { QVariant(db_NumberToWrite(value, field)), QVariant() };
    return { QVariant(), QVariant(value) };
}

// Cuts the base to 26 characters so that a four-character suffix gives at most 30. A base of 28
// characters loses its last two, so two surveys whose names agree in the first 26 characters get
// the same companion names, and SurveyTablesExist refuses the second one.
QString withBase(const QString& base, const char* suffix)
{
    return base.left(26) + QLatin1String(suffix);
}

} // namespace

// Both SQL stores log under the name "SQLDataConnection.": whoever reads the diagnostics finds
// every SQL store's failures under one name.
DeepSqlConnection::DeepSqlConnection(Prompter& prompts, SqlAsk ask)
    : SqlResponseStore(prompts, std::move(ask), QStringLiteral("SQLDataConnection"))
{
}

DeepSqlConnection::~DeepSqlConnection() = default;

// Table names cannot be bound as parameters, so they enter a statement through here, quoted for
// the connected kind of server. A name that breaks the naming rules ends in an AppError, which
// CreateDatabase and SurveyPartsPresent use as their check.
QString DeepSqlConnection::quoted(const QString& table) const
{
    return QuoteTableName(DbmsKind(), table);
}

// The work may run more than once, so it must reset whatever it collects outside itself; the
// duplicate deletions clear their lists first for this reason. The connection is passed as a
// function so that a repeated attempt gets the reopened one and not a stale reference.
void DeepSqlConnection::inTransaction(const std::function<void()>& work)
{
    // Lives outside the attempts, so the reopen logic counts over the whole call and not afresh
    // for each attempt.
    int retries = 0;
    db_RetriedTransaction([this]() -> DbConnection& { return connection(); },
        [this, &retries](const QString&) { return ReopenAfterLostConnection(retries); }, work);
}

// Turns a record key into its number. Surrounding blanks are allowed, so " 42 " gives 42, while an
// empty key, "12a" or a number beyond 64 bits throws AppError 13. Zero and negative numbers pass;
// writeRespondent sorts those out itself.
int64_t DeepSqlConnection::responseId(const QString& Key) const
{
    bool ok = false;
    const qlonglong id = Key.trimmed().toLongLong(&ok);
    if (!ok)
        throw AppError(13, QLatin1String("\"") + Key + QLatin1String("\" is not a record key."));
    return id;
}

// ---- names, types and statements ---------------------------------------------------------------

QString DeepSqlConnection::RespondentTable(const QString& SurveyTableName) const
{
    // An empty argument means the survey currently set. Publishing passes the name explicitly,
    // because the new survey need not be the current one.
    return withBase(SurveyTableName.isEmpty() ? mTableName : SurveyTableName, "_RSP");
}

QString DeepSqlConnection::QuestionnaireTable(const QString& SurveyTableName) const
{
    return withBase(SurveyTableName.isEmpty() ? mTableName : SurveyTableName, "_XML");
}

// SQL Server and Sybase use TIMESTAMP for a row version, not for a date and time, so they need
// DATETIME.
QString DeepSqlConnection::DateTimeType(const QString& kind)
{
    if (kind == QLatin1String("SQL Server") || kind == QLatin1String("Sybase"))
        return QStringLiteral("DATETIME");
    return QStringLiteral("TIMESTAMP");
}

// The kind is not needed, since INT is accepted as a column type by the servers named in this
// class; the parameter keeps the call like those of its sibling type methods.
QString DeepSqlConnection::IntegerType(const QString&)
{
    return QStringLiteral("INT");
}

// The column has to hold what answerColumns binds, a double. The fallback is the standard SQL
// spelling, which PostgreSQL needs because it has no type called DOUBLE.
QString DeepSqlConnection::FloatType(const QString& kind)
{
    if (kind == QLatin1String("Oracle") || kind == QLatin1String("DB2") || kind == QLatin1String("SQL Server")
        || kind == QLatin1String("Sybase"))
        return QStringLiteral("FLOAT");
    if (kind == QLatin1String("MySQL"))
        return QStringLiteral("DOUBLE");
    return QStringLiteral("DOUBLE PRECISION");
}

// Used for names and other short values, so a question name longer than 255 characters does not
// fit its column.
QString DeepSqlConnection::ShortTextType(const QString& kind)
{
    return kind == QLatin1String("Oracle") ? QStringLiteral("VARCHAR2(255)") : QStringLiteral("VARCHAR(255)");
}

// Oracle has no TEXT type, and 4000 is the classic limit of its VARCHAR2, so long answers and
// questionnaire elements have less room there than on servers that take the TEXT branch.
QString DeepSqlConnection::LongTextType(const QString& kind)
{
    if (kind == QLatin1String("Oracle"))
        return QStringLiteral("VARCHAR2(4000)");
    if (kind == QLatin1String("DB2"))
        return QStringLiteral("LONG VARCHAR");
    return QStringLiteral("TEXT");
}

namespace {

// Builds the statement from name and type pairs, in the order given. The table name is quoted, but
// the column names go in as they are, so they must be plain literals that need no quoting on any
// supported server. With the pairs a/INT and b/TEXT the part in brackets reads "a INT, b TEXT".
QString tableStatement(const QString& kind, const QString& table, const QList<std::pair<const char*, QString>>& columns)
{
    QStringList parts;
    for (const auto& [name, type] : columns)
        parts.append(QLatin1String(name) + QLatin1Char(' ') + type);
    return QLatin1String("CREATE TABLE ") + SqlResponseStore::QuoteTableName(kind, table) + QLatin1String(" (")
        + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace

// One row per answer, with no key or unique constraint. The server therefore accepts two answers
// to one question and even fully equal rows, which is why GetRecord tests for repeats and
// deleteRows counts its rows.
QString DeepSqlConnection::DataTableStatement(const QString& kind, const QString& TableName)
{
    return tableStatement(kind, TableName,
        { { "response_id", IntegerType(kind) }, { "question_name", ShortTextType(kind) },
            { "number_value", FloatType(kind) }, { "text_value", LongTextType(kind) },
            { "loop_iteration", IntegerType(kind) } });
}

// Takes the survey's name, not the companion's, and adds the suffix itself. The record inserts
// here fill response_id and time_submitted and leave browser_string null.
QString DeepSqlConnection::RespondentTableStatement(const QString& kind, const QString& TableName)
{
    return tableStatement(kind, withBase(TableName, "_RSP"),
        { { "response_id", IntegerType(kind) }, { "time_submitted", DateTimeType(kind) },
            { "browser_string", ShortTextType(kind) } });
}

// The sequence column carries the order of the elements, since a table has none of its own;
// XmlQuestionData sorts by it to rebuild the document.
QString DeepSqlConnection::QuestionnaireTableStatement(const QString& kind, const QString& TableName)
{
    return tableStatement(kind, withBase(TableName, "_XML"),
        { { "sequence", IntegerType(kind) }, { "page_number", IntegerType(kind) },
            { "xml_element", LongTextType(kind) } });
}

// One table for all surveys, so its name is used whole, without a suffix. AddSurveyEntry fills six
// of these columns by name and leaves the others null.
QString DeepSqlConnection::ManagerTableStatement(const QString& kind, const QString& ManagerName)
{
    const QString s = ShortTextType(kind), d = DateTimeType(kind), i = IntegerType(kind);
    return tableStatement(kind, ManagerName,
        { { "survey_name", s }, { "date_created", d }, { "num_fields", i }, { "next_sequence", i },
            { "VLMVLMAppVer", s }, { "VLMVLMAdminEmlAdr", s }, { "filename", s }, { "status", s },
            { "max_responses", i }, { "project_id", s }, { "last_updated", d }, { "tsv_file", s } });
}

// ---- creation ----------------------------------------------------------------------------------

void DeepSqlConnection::SetTablePermissions(const QString& TableName)
{
    // The default applies when the property is not set; a property set to an empty text switches
    // the grants off. A failing grant is reported, but it does not fail the creation of the table,
    // since nothing is returned.
    const QString grant = appProperties().GetValue(
        QStringLiteral("Enterprise"), QStringLiteral("Grant"), QStringLiteral("grant all on %table% to public"));
    if (grant.isEmpty())
        return;
    mReports.reported(mPrompts, QLatin1String("Error applying the following grant statement:") + kCrLf + grant,
        "SetTablePermissions", [&] {
            QString statement = grant;
            // The name goes in checked and quoted, never as typed.
            statement.replace(QLatin1String("%table%"), quoted(TableName));
            ExecuteCommand(statement);
        });
}

// Shared path of the three creation methods: build the statement, run it, then apply the grant.
// The table argument is used for the grant alone, so it must be the same name that the statement
// creates.
bool DeepSqlConnection::createTable(const std::function<QString(const QString& kind)>& statementOf,
    const QString& table, const QString& context, const char* name)
{
    QString statement;
    try {
        // Built inside its own try because asking for the server kind or quoting the name can
        // throw before there is a statement to show. Later failures are reported with the
        // statement text in the context.
        statement = statementOf(DbmsKind());
    } catch (const AppError& e) {
        db_ReportError(mPrompts, e.number(), e.text(), context, mReports.procedure(name));
        return false;
    }
    const bool made
        = mReports.reported(mPrompts, context + kCrLf + statement, name, [&] { ExecuteCommand(statement); });
    // The result says whether the table exists now, not whether the grant worked, so
    // CreateDatabase knows that it has a table to drop.
    if (made)
        SetTablePermissions(table);
    return made;
}

bool DeepSqlConnection::CreateDataTable(const QString& TableName)
{
    return createTable([&](const QString& kind) { return DataTableStatement(kind, TableName); }, TableName,
        QStringLiteral("Error building the response table."), "CreateDataTable");
}

bool DeepSqlConnection::CreateRespondentTable(const QString& DataTableName)
{
    // The statement derives the companion name from the data table's name, and RespondentTable
    // derives it again for the grant; both go through withBase and have to stay in step.
    return createTable([&](const QString& kind) { return RespondentTableStatement(kind, DataTableName); },
        RespondentTable(DataTableName), QStringLiteral("Error building the response table."), "CreateRespondentTable");
}

bool DeepSqlConnection::CreateQuestionnaireTable(const QString& DataTableName)
{
    return createTable([&](const QString& kind) { return QuestionnaireTableStatement(kind, DataTableName); },
        QuestionnaireTable(DataTableName), QStringLiteral("Error building the questionnaire table."),
        "CreateDataDictionary");
}

// True means that publishing must stop, and the user has been told why. The first obstacle found
// is the one reported, and the manager table is queried after the three tables turn out to be
// free. Database errors are not caught here; CreateDatabase catches them.
bool DeepSqlConnection::SurveyTablesExist(const QString& TableName)
{
    const QString second = QStringLiteral("Please delete the table before attempting to recreate it.");
    QString first;
    if (DoesTableExist(TableName))
        first = QLatin1String("A data table [") + TableName + QLatin1String("] for this survey already exists.");
    else if (DoesTableExist(RespondentTable(TableName)))
        first = QLatin1String("A respondent table [") + RespondentTable(TableName)
            + QLatin1String("] for this survey already exists.");
    else if (DoesTableExist(QuestionnaireTable(TableName)))
        first = QLatin1String("A questionnaire table [") + QuestionnaireTable(TableName)
            + QLatin1String("] for this survey already exists.");
    QString message;
    if (!first.isEmpty()) {
        message = first + kCrLf + second;
    } else {
        DbReader count = connection().read(QLatin1String("SELECT COUNT(*) FROM ") + quoted(SurveyTableManager())
                + QLatin1String(" WHERE survey_name = ?"),
            { TableName });
        if (count.next() && count.value(0).toLongLong() > 0)
            message = QStringLiteral("An entry for this survey already exists in the master survey table.") + kCrLf
                + QStringLiteral("Please delete this entry before attempting to publish.");
    }
    if (message.isEmpty())
        return false;
    mPrompts.message({ message, QStringLiteral("Survey Tables Already Created"), PromptIcon::Warning });
    return true;
}

// Without web properties the title and the administrator's address are written as empty texts. The
// title is stored in project_id, while survey_name holds the table name, by which the entry is
// later found, counted and deleted.
bool DeepSqlConnection::AddSurveyEntry(Questionnaire& questionnaire, const QString& TableName)
{
    const std::shared_ptr<WebProperties> properties = questionnaire.Properties();
    const QString title = properties ? properties->SurveyTitle : QString();
    return mReports.reported(mPrompts,
        QLatin1String("Error adding the entry: ") + title + QLatin1String(" into the Survey Table Manager.") + kCrLf
            + QLatin1String("Verify that you have permission to publish a survey and that a table with this name "
                            "does not already exist."),
        "AddSurveyEntry", [&] {
            ExecuteCommand(QLatin1String("INSERT INTO ") + quoted(SurveyTableManager())
                    + QLatin1String(" (survey_name, date_created, next_sequence, VLMVLMAppVer, VLMVLMAdminEmlAdr, "
                                    "project_id) VALUES (?, ?, ?, ?, ?, ?)"),
                { TableName, QDateTime::currentDateTime(), 1, appData().FormattedVersion(),
                    properties ? properties->AdminEmail : QString(), title });
        });
}

bool DeepSqlConnection::AddQuestionXml(Questionnaire& questionnaire, const QString& TableName)
{
    const QString target = QuestionnaireTable(TableName);
    const QString statement = QLatin1String("INSERT INTO ") + quoted(target)
        + QLatin1String(" (sequence, page_number, xml_element) VALUES (?, ?, ?)");
    return mReports.reported(
        mPrompts, QLatin1String("Error adding the questions to the table.") + kCrLf + statement, "AddQuestionXml", [&] {
            // Produced before the transaction begins, so a questionnaire that cannot be written
            // touches no row.
            const std::optional<XmlDocument> document = questionnaire.XmlSaveDocument();
            if (!document)
                throw AppError(5, QStringLiteral("The questionnaire cannot be written."));
            // All rows or none: the questionnaire is read back whole or not at all.
            inTransaction([&] {
                // Both counters start inside the work, because a repeat after a lost connection
                // has to number the rows from 1 again.
                int sequence = 1;
                int page = 0;
                for (const XmlNode& element : document->documentElement().childElements()) {
                    const QString name = element.name();
                    // Elements before the first question get page 0. Question, Question,
                    // PageBreak, Question gives the pages 1, 1, 2, 2: the break already carries
                    // the number of the page it opens. A break ahead of the first question moves
                    // to page 1, and that question then stays on page 1.
                    if (name == QLatin1String("Question") && page == 0)
                        page = 1;
                    else if (name == QLatin1String("PageBreak"))
                        ++page;
                    ExecuteCommand(statement, { sequence, page, element.xml() });
                    ++sequence;
                }
            });
        });
}

bool DeepSqlConnection::CreateDatabase(Questionnaire& Questionnaire, const QString&)
{
    const std::shared_ptr<WebProperties> properties = Questionnaire.Properties();
    const QString name = properties ? properties->TableName() : QString();
    try {
        if (name.isEmpty())
            throw AppError(5, QStringLiteral("The questionnaire names no table for its responses."));
        quoted(name); // a name that breaks the naming rules stops here
        // The user has already seen the reason, so nothing more is reported here.
        if (SurveyTablesExist(name))
            return false;
    } catch (const AppError& e) {
        db_ReportError(mPrompts, e.number(), e.text(), QStringLiteral("Error building the tables."),
            mReports.procedure("CreateDatabase"));
        return false;
    }
    // Each step reports its own failure; the first failure undoes what the run made, so a second
    // attempt starts clean instead of meeting "Survey Tables Already Created".
    std::vector<QString> made;
    // Kept apart from ok because the undo needs to know whether this run wrote the manager row. If
    // the insert failed, a row of that name may belong to another survey and must not be deleted.
    bool entry = AddSurveyEntry(Questionnaire, name);
    bool ok = entry;
    // Each step runs only while ok holds, and a table is noted only after it was really created.
    // If the respondent table fails, for example, the list holds just the data table, and that
    // alone is dropped.
    if (ok && (ok = CreateDataTable(name)))
        made.push_back(name);
    if (ok && (ok = CreateRespondentTable(name)))
        made.push_back(RespondentTable(name));
    if (ok && (ok = CreateQuestionnaireTable(name)))
        made.push_back(QuestionnaireTable(name));
    // Needs no undo of its own, since its rows disappear when the questionnaire table is dropped.
    if (ok)
        ok = AddQuestionXml(Questionnaire, name);
    if (ok)
        return true;
    // Undone in reverse order of creation, with the manager row last, so the name stays claimed
    // while the tables are being removed.
    for (auto table = made.rbegin(); table != made.rend(); ++table)
        DropTable(*table);
    if (entry)
        DeleteManagerRow(name);
    return false;
}

// Counts the four parts of a published survey: three tables and the manager entry. 0 means that
// none is there, 4 that the survey is complete, and 1 to 3 that it is partly there, such as 3 when
// just the entry is gone. No value means that the check itself failed, which must not be read as
// 0.
std::optional<int> DeepSqlConnection::SurveyPartsPresent(Questionnaire& Questionnaire)
{
    const std::shared_ptr<WebProperties> properties = Questionnaire.Properties();
    const QString name = properties ? properties->TableName() : QString();
    try {
        if (name.isEmpty())
            throw AppError(5, QStringLiteral("The questionnaire names no table for its responses."));
        quoted(name);
        int present = 0;
        for (const QString& table : { name, RespondentTable(name), QuestionnaireTable(name) })
            present += DoesTableExist(table) ? 1 : 0;
        DbReader count = connection().read(QLatin1String("SELECT COUNT(*) FROM ") + quoted(SurveyTableManager())
                + QLatin1String(" WHERE survey_name = ?"),
            { name });
        // Several entries of one name still count as one part, which keeps the result within 4.
        if (count.next() && count.value(0).toLongLong() > 0)
            ++present;
        return present;
    } catch (const AppError& e) {
        db_ReportError(mPrompts, e.number(), e.text(), QStringLiteral("Error checking the survey's tables."),
            mReports.procedure("SurveyPartsPresent"));
    }
    return std::nullopt;
}

// ---- the survey's table ------------------------------------------------------------------------

bool DeepSqlConnection::HasResponseIdColumn(const QString& TableName)
{
    // The condition matches no row, so the server checks the column name without reading data. An
    // AppError of any cause gives false, so SetTableName first makes sure that the table exists.
    try {
        connection().read(
            QLatin1String("SELECT response_id FROM ") + quoted(TableName) + QLatin1String(" WHERE 1 = 0"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// Returns no document when the read fails, so callers have to test the result before use.
std::optional<XmlDocument> DeepSqlConnection::XmlQuestionData(const QString& QuestionnaireTableName)
{
    return mReports.logged("XmlQuestionData", std::optional<XmlDocument>(), [&] {
        DbReader rows = connection().read(QLatin1String("SELECT xml_element FROM ") + quoted(QuestionnaireTableName)
            + QLatin1String(" ORDER BY sequence"));
        return std::optional<XmlDocument>(db_QuestionnaireFromRows(rows));
    });
}

// Lets the user pick the survey and loads its questionnaire. Picking nothing gives false without a
// message. The chosen name is set before the load and stays set when the load fails.
bool DeepSqlConnection::GetQuestionnaire(Questionnaire& LinkedQuestionnaire)
{
    const QString chosen = pickSurvey(mReports.procedure("PromptTableName"));
    if (chosen.isEmpty())
        return false;
    setTableName(chosen);
    const QString table = QuestionnaireTable(chosen);
    if (!DoesTableExist(table)) {
        mPrompts.message({ QLatin1String("The questionnaire table [") + table
                + QLatin1String("] is missing for this survey.") + kCrLf
                + QLatin1String("Verify that the survey was published correctly and check with the survey "
                                "administrator."),
            QStringLiteral("Table Missing"), PromptIcon::Warning });
        return false;
    }
    return mReports.logged("GetQuestionnaire", false, [&] {
        const std::optional<XmlDocument> document = XmlQuestionData(table);
        return document && LinkedQuestionnaire.XmlLoadDocument(mPrompts, *document, false);
    });
}

// Settles on the table to work with: the questionnaire's own name first, otherwise one picked by
// the user. Each way of returning false closes the connection first, so a caller must not go on
// using the one it had.
bool DeepSqlConnection::SetTableName(Questionnaire& questionnaire)
{
    const std::shared_ptr<WebProperties> properties = questionnaire.Properties();
    QString name = properties ? properties->TableName() : QString();
    if (name.isEmpty()) {
        name = pickSurvey(mReports.procedure("PromptTableName"));
        if (name.isEmpty()) {
            CloseConnection();
            return false;
        }
    }
    // Qualified before it is stored, so that the existence check, the column check and the later
    // statements share one form of the name.
    name = QualifiedTableName(name);
    setTableName(name);
    if (!DoesTableExist(name)) {
        mPrompts.message(
            { QLatin1String("The table named ''") + name + QLatin1String("'' does not exist in this database."),
                QStringLiteral("Table Missing"), PromptIcon::Warning });
        CloseConnection();
        return false;
    }
    // Tables without response_id do not have the one-row-per-answer layout that the statements of
    // this class rely on.
    if (HasResponseIdColumn(name))
        return true;
    mPrompts.message({ QLatin1String("This appears to be a Quorvex table from a previous version.") + kCrLf + kCrLf
            + QLatin1String("Please use that version of Quorvex to analyze and view the data ") + kCrLf
            + QLatin1String("or contact tech support for strategies on converting your data."),
        QStringLiteral("Previous Version"), PromptIcon::Warning });
    CloseConnection();
    return false;
}

// ---- records -----------------------------------------------------------------------------------

int64_t DeepSqlConnection::writeRespondent(const FieldDictionary* RecordTable, const QString& Key)
{
    // The answers' columns first: an answer a column cannot take refuses the record before any
    // statement runs.
    struct Answer {
        QString field;
        QVariant number;
        QVariant text;
    };
    std::vector<Answer> answers;
    // Without a dictionary the list stays empty, and the record is a respondent row alone;
    // AddNewRespondent uses this for a blank record.
    if (RecordTable) {
        for (int n = 0; n < RecordTable->Count(); ++n) {
            const QString& value = RecordTable->Items().at(n);
            // An empty answer is left out instead of stored, so the reading methods see a missing
            // row for it.
            if (value.isEmpty())
                continue;
            const QString& field = RecordTable->Keys().at(n);
            auto [number, text] = answerColumns(field, value);
            answers.push_back({ field, std::move(number), std::move(text) });
        }
    }
    // The record number, the respondent row and the answers belong to one transaction; an
    // exception before the commit leaves none of them committed.
    DbTransaction transaction(connection());
    int64_t id = 0;
    if (!Key.isEmpty()) {
        // A record given back its key (the undo of a deletion) keeps it while no respondent and
        // no answer holds it; the counter is not moved, so the next new record takes no number
        // twice. A key held already gets a new number.
        id = responseId(Key);
        const QVariantList key { QVariant(qlonglong(id)) };
        // The range test comes first and spares both queries for a key below 1. Both tables are
        // asked because answers can remain without a respondent row: if key "17" is free in the
        // respondent table but an answer still carries 17, reusing it would hand that old answer
        // to the new record.
        if (id < 1
            || connection()
                   .read(QLatin1String("SELECT response_id FROM ") + quoted(RespondentTable())
                           + QLatin1String(" WHERE response_id = ?"),
                       key)
                   .next()
            || connection()
                   .read(QLatin1String("SELECT response_id FROM ") + dataTable()
                           + QLatin1String(" WHERE response_id = ?"),
                       key)
                   .next())
            id = 0;
    }
    // Zero stands for both cases that need a new number: no key was given, or the one given could
    // not be kept.
    if (id == 0)
        id = DrawRecordNumber(); // inside this transaction: a lost connection undoes both
    ExecuteCommand(QLatin1String("INSERT INTO ") + quoted(RespondentTable())
            + QLatin1String(" (response_id, time_submitted) VALUES (?, ?)"),
        { QVariant(qlonglong(id)), QDateTime::currentDateTime() });
    for (const Answer& answer : answers)
        ExecuteCommand(QLatin1String("INSERT INTO ") + dataTable() + QLatin1String(" (") + kAnswerColumns
                + QLatin1String(") VALUES (?, ?, ?, ?)"),
            { QVariant(qlonglong(id)), answer.field, answer.number, answer.text });
    transaction.commit();
    return id;
}

// Returns the number of the new record, or 0 after a failure that has been reported.
// AddBlankRecord and AddRecord both rely on 0 meaning failure and leave mLastKey as it was in that
// case.
int64_t DeepSqlConnection::addRespondent(
    const FieldDictionary* RecordTable, const QString& Key, const QString& context, const char* name)
{
    // A connection lost on the way (during the number draw too) took the whole transaction with
    // it: the record is written again, whole, in a new transaction on a new connection.
    int retries = 0;
    // Has a loop of its own instead of inTransaction because writeRespondent opens its transaction
    // itself and returns the number it used, which may differ from one attempt to the next.
    for (;;) {
        try {
            return writeRespondent(RecordTable, Key);
        } catch (const AppError& error) {
            // Other AppErrors, such as a malformed key or a number out of range, would fail in the
            // same way again, so they are reported at once. The error number is tested first, so
            // they cause no reopening either.
            if (error.number() == kDbErrorNumber && ReopenAfterLostConnection(retries))
                continue;
            db_ReportError(mPrompts, error.number(), error.text(), context, mReports.procedure(name));
            return 0;
        } catch (const std::bad_alloc&) {
            db_ReportError(mPrompts, 7, Rt::errorText(7), context, mReports.procedure(name));
            return 0;
        }
    }
}

int32_t DeepSqlConnection::AddNewRespondent()
{
    const int64_t id = addRespondent(nullptr, QString(),
        QStringLiteral("Error adding a new respondent record to the database."), "AddNewRespondent");
    return int32_t(id);
}

QString DeepSqlConnection::AddBlankRecord()
{
    const int32_t id = AddNewRespondent();
    if (id == 0)
        return QString();
    // The key is remembered after the commit, so mLastKey names a record that was really written.
    mLastKey = QString::number(id);
    return mLastKey;
}

void DeepSqlConnection::addDataRow(int64_t id, const QString& field, const QString& value)
{
    // The single answer UpdateField adds to a respondent.
    if (value.isEmpty())
        return;
    const auto [number, text] = answerColumns(field, value);
    ExecuteCommand(QLatin1String("INSERT INTO ") + dataTable() + QLatin1String(" (") + kAnswerColumns
            + QLatin1String(") VALUES (?, ?, ?, ?)"),
        { QVariant(qlonglong(id)), field, number, text });
}

bool DeepSqlConnection::AddRecord(const FieldDictionary& RecordTable, const QString& Key, Questionnaire*)
{
    const int64_t id
        = addRespondent(&RecordTable, Key, QStringLiteral("Error adding data to the survey tables."), "AddRecord");
    if (id == 0)
        return false;
    mLastKey = QString::number(id);
    return true;
}

bool DeepSqlConnection::DeleteRecord(const QString& Key)
{
    return mReports.reported(mPrompts, QStringLiteral("Error deleting a record in the database."), "DeleteRecord", [&] {
        // The key is parsed before the transaction starts, so a malformed one runs no statement.
        const QVariant id(qlonglong(responseId(Key)));
        // Both tables change together; otherwise a failure between the two statements would leave
        // a respondent without the answers it had. The number of rows deleted is not looked at, so
        // a key that matches nothing does not count as an error.
        inTransaction([&] {
            ExecuteCommand(
                QLatin1String("DELETE FROM ") + dataTable() + QLatin1String(" WHERE response_id = ?"), { id });
            ExecuteCommand(
                QLatin1String("DELETE FROM ") + quoted(RespondentTable()) + QLatin1String(" WHERE response_id = ?"),
                { id });
        });
    });
}

// Keeps the rule that an empty answer has no row. Without a row, a value is inserted and an empty
// one does nothing; with a row, an empty value deletes it and any other overwrites it.
bool DeepSqlConnection::UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue)
{
    return mReports.reported(mPrompts,
        QLatin1String("Database update for field '") + QstHeading + QLatin1String("' has failed."), "UpdateField", [&] {
            const int64_t id = responseId(Key);
            const QString where = QStringLiteral(" WHERE response_id = ? AND question_name = ?");
            const QVariantList keys { QVariant(qlonglong(id)), QstHeading };
            inTransaction([&] {
                bool any = false;
                {
                    // The inner block ends the reader before the next statement runs on the same
                    // connection, as some servers do not allow a write while a result is still
                    // open.
                    DbReader rows
                        = connection().read(QLatin1String("SELECT response_id FROM ") + dataTable() + where, keys);
                    any = rows.next();
                }
                if (!any) {
                    addDataRow(id, QstHeading, NewValue);
                } else if (NewValue.isEmpty()) {
                    ExecuteCommand(QLatin1String("DELETE FROM ") + dataTable() + where, keys);
                } else {
                    // Both columns are set, the unused one to null. When "5" becomes "five",
                    // number_value has to be cleared, or answerValue would go on returning 5. If
                    // the question has several rows, they all receive the new value.
                    const auto [number, text] = answerColumns(QstHeading, NewValue);
                    ExecuteCommand(QLatin1String("UPDATE ") + dataTable()
                            + QLatin1String(" SET number_value = ?, text_value = ?") + where,
                        QVariantList { number, text } + keys);
                }
            });
        });
}

bool DeepSqlConnection::UpdateFields(const QString&, const FieldDictionary&)
{
    return false;
}

// ---- reads -------------------------------------------------------------------------------------

std::optional<FieldDictionary> DeepSqlConnection::GetRecord(const QString& Key)
{
    return mReports.logged("GetRecord", std::optional<FieldDictionary>(), [&] {
        DbReader rows = connection().read(QLatin1String("SELECT question_name, number_value, text_value FROM ")
                + dataTable() + QLatin1String(" WHERE response_id = ?"),
            { QVariant(qlonglong(responseId(Key))) });
        // Compares names exactly, so "Age" and "age" are two fields. A key without answers gives
        // an empty dictionary, which is different from the missing value of a failed read.
        FieldDictionary record(FieldDictionary::CompareMode::Binary);
        while (rows.next()) {
            const QString name = db_ValueText(rows.value(0));
            // Two answers to one question make the record ambiguous, so the read fails instead of
            // choosing one. GetFieldValue and the column reads are more lenient and take the first
            // row.
            if (record.Exists(name))
                throw AppError(457, QLatin1String("The record ") + Key + QLatin1String(" has two answers of ") + name);
            record.Add(name, answerValue(rows.value(1), rows.value(2)));
        }
        return std::optional<FieldDictionary>(std::move(record));
    });
}

// The values come without names and in whatever order the server returns them, since the query
// does not sort. After an error partway the collection keeps what was read up to then.
CoreCollection DeepSqlConnection::GetRecordData(const QString& Key)
{
    CoreCollection values;
    mReports.reported(mPrompts, QStringLiteral("Database read error."), "GetRecordData", [&] {
        DbReader rows = connection().read(QLatin1String("SELECT number_value, text_value FROM ") + dataTable()
                + QLatin1String(" WHERE response_id = ?"),
            { QVariant(qlonglong(responseId(Key))) });
        while (rows.next())
            values.Add(QVariant(answerValue(rows.value(0), rows.value(1))));
    });
    return values;
}

std::optional<CoreCollection> DeepSqlConnection::GetFieldData(const QString& QstHeading)
{
    return mReports.logged("GetFieldData", std::optional<CoreCollection>(), [&] {
        // One text per record, in record order: the value GetFieldValue gives (the record's first
        // answer row as the server reads them), the empty text where the record has none.
        QHash<qlonglong, size_t> positions;
        QStringList texts;
        {
            DbReader records = connection().read(QLatin1String("SELECT response_id FROM ") + quoted(RespondentTable())
                + QLatin1String(" ORDER BY response_id"));
            while (records.next()) {
                // Maps a key to its place in the result, because keys may have gaps: the
                // respondents 3, 7 and 9 get the places 0, 1 and 2.
                positions.insert(records.value(0).toLongLong(), size_t(texts.size()));
                texts.append(QString());
            }
        }
        std::vector<bool> answered(size_t(texts.size()), false);
        DbReader rows = connection().read(QLatin1String("SELECT response_id, number_value, text_value FROM ")
                + dataTable() + QLatin1String(" WHERE question_name = ?"),
            { FieldNameFromHeading(QstHeading) });
        while (rows.next()) {
            const auto found = positions.constFind(rows.value(0).toLongLong());
            // Skips answers without a respondent row and the later rows of a record already
            // filled. With respondents 3, 7 and 9 and the rows (7, "a"), (7, "b") and (12, "c"),
            // the result is "", "a", "".
            if (found == positions.cend() || answered[*found])
                continue;
            answered[*found] = true;
            texts[qsizetype(*found)] = answerValue(rows.value(1), rows.value(2));
        }
        return std::optional<CoreCollection>(CoreCollection::fromStringList(texts));
    });
}

// Gives the first row the server returns, or the empty text when there is none. A failed read also
// gives the empty text, after it has been reported.
QString DeepSqlConnection::GetFieldValue(const QString& Key, const QString& FieldHeading)
{
    QString value;
    mReports.reported(mPrompts, QStringLiteral("Database read error."), "GetFieldValue", [&] {
        DbReader rows = connection().read(QLatin1String("SELECT number_value, text_value FROM ") + dataTable()
                + QLatin1String(" WHERE response_id = ? AND question_name = ?"),
            { QVariant(qlonglong(responseId(Key))), FieldHeading });
        if (rows.next())
            value = answerValue(rows.value(0), rows.value(1));
    });
    return value;
}

// Has the same length and record order as GetFieldData, so index n means the same respondent in
// both, as long as the respondent table does not change between the calls.
std::vector<double> DeepSqlConnection::GetFieldDataAsDoubleArray(const QString& QstHeading)
{
    return mReports.logged("GetFieldDataAsDoubleArray", std::vector<double>(), [&] {
        QHash<qlonglong, size_t> positions;
        std::vector<double> values;
        {
            DbReader records = connection().read(QLatin1String("SELECT response_id FROM ") + quoted(RespondentTable())
                + QLatin1String(" ORDER BY response_id"));
            while (records.next()) {
                positions.insert(records.value(0).toLongLong(), values.size());
                // Each record starts as having no number, so those without an answer row need no
                // further step.
                values.push_back(kNoNumericValue);
            }
        }
        // The value of the row GetFieldValue and GetFieldData take: the record's first.
        std::vector<bool> answered(values.size(), false);
        DbReader rows = connection().read(QLatin1String("SELECT response_id, number_value, text_value FROM ")
                + dataTable() + QLatin1String(" WHERE question_name = ?"),
            { FieldNameFromHeading(QstHeading) });
        while (rows.next()) {
            const auto found = positions.constFind(rows.value(0).toLongLong());
            if (found == positions.cend() || answered[*found])
                continue;
            // Marked before the text is converted: if the first answer is not numeric, a later
            // numeric row of the same record must not take its place.
            answered[*found] = true;
            const std::optional<double> number = db_NumberFromText(answerValue(rows.value(1), rows.value(2)));
            // Only numbers above zero count. "3" gives 3, while "0", "-2" and "n/a" all give
            // kNoNumericValue.
            values[*found] = number && *number > 0 ? *number : kNoNumericValue;
        }
        return values;
    });
}

int64_t DeepSqlConnection::GetRecordCount()
{
    try {
        // Counts respondents, not answer rows, so a record without answers counts too. The leading
        // colons are needed because this method hides the free function of the same name.
        return ::GetRecordCount(mPrompts, connection(), RespondentTable());
    } catch (const AppError& e) {
        db_ReportError(mPrompts, e.number(), e.text(), QStringLiteral("Database read error."),
            mReports.procedure("GetRecordCount"));
        return 0;
    }
}

std::optional<FieldDictionary> DeepSqlConnection::GetRecordFromField(const QString&, const QString&)
{
    return std::nullopt;
}

bool DeepSqlConnection::FieldExists(const QString&)
{
    // Questions are values in question_name and not columns, so there is no table structure that
    // could rule a name out.
    return true;
}

// Gives the columns of the data table, such as question_name, not the names of the questions. The
// condition matches no row, as the column list alone is wanted.
std::optional<QStringList> DeepSqlConnection::FieldNames()
{
    return mReports.logged("FieldNames", std::optional<QStringList>(), [&] {
        DbReader rows
            = connection().read(QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" WHERE 1 = 0"));
        QStringList names;
        for (int f = 0; f < rows.fieldCount(); ++f)
            names.append(rows.fieldName(f));
        return std::optional<QStringList>(names);
    });
}

CoreCollection DeepSqlConnection::DuplicateRecords()
{
    return mReports.logged("DuplicateRecords", CoreCollection(), [&] {
        // A respondent's fingerprint: the answers with a value, by field name, each as the field's
        // name and its value; the times of sending are no part of the answers.
        FingerprintMap map;
        // The full sort puts the answers of two equal records in the same sequence, so their parts
        // line up. A respondent without any answer row does not appear in this query and so is not
        // compared.
        DbReader rows = connection().read(QLatin1String("SELECT ") + kAnswerColumns + QLatin1String(" FROM ")
            + dataTable() + QLatin1String(" ORDER BY response_id, question_name, number_value, text_value"));
        while (rows.next()) {
            const QString field = db_ValueText(rows.value(1));
            if (field.compare(QLatin1String("TIME_SUBMITTED"), Qt::CaseInsensitive) == 0
                || field.compare(QLatin1String("EMAIL_DATE_RECEIVED"), Qt::CaseInsensitive) == 0)
                continue;
            QVariant value;
            // The same precedence as in answerValue, but the number stays a double, so the number
            // 5 and the text "5" reach the fingerprint as different kinds of value. A row without
            // a number or text is skipped, which makes it equal to a missing row.
            if (!rows.value(2).isNull())
                value = QVariant(rows.value(2).toDouble());
            else if (const QString text = db_ValueText(rows.value(3)); !text.isEmpty())
                value = QVariant(text);
            else
                continue;
            map.addPart(db_ValueText(rows.value(0)), db_FingerprintChar(QVariant(field)) + db_FingerprintChar(value));
        }
        return DuplicateKeys(map).value_or(CoreCollection());
    });
}

// Must run inside a transaction, as both callers do: between the delete and the inserts, the rows
// to keep exist only in memory. The values of a row follow the order of the columns, and the
// column names go into the statements as given, so the caller supplies them ready for SQL.
void DeepSqlConnection::deleteRows(const QStringList& columns, const std::vector<QVariantList>& rows)
{
    // The answer rows have no key of their own: equal rows are deleted together and the ones to
    // keep written back.
    std::map<QString, std::pair<QVariantList, int>> doomed;
    for (const QVariantList& row : rows) {
        QString fingerprint;
        for (const QVariant& value : row)
            fingerprint += db_FingerprintChar(value);
        // The first use creates an entry with a count of 0, so the count ends as the number of
        // equal rows that are to go.
        auto& entry = doomed[fingerprint];
        entry.first = row;
        ++entry.second;
    }
    for (const auto& [fingerprint, entry] : doomed) {
        const auto& [row, times] = entry;
        QStringList tests;
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c) {
            // A comparison with null by "=" matches nothing in SQL, so null columns need their own
            // test and bind no value. Without it, such a row would not be found.
            if (row.at(c).isNull()) {
                tests.append(columns.at(c) + QLatin1String(" IS NULL"));
            } else {
                tests.append(columns.at(c) + QLatin1String(" = ?"));
                values.append(row.at(c));
            }
        }
        // The number of rows removed can be larger than the number asked for, because rows to keep
        // may be equal to the doomed ones.
        const int64_t deleted = ExecuteCommand(
            QLatin1String("DELETE FROM ") + dataTable() + QLatin1String(" WHERE ") + tests.join(QLatin1String(" AND ")),
            values);
        const QString insert = QLatin1String("INSERT INTO ") + dataTable() + QLatin1String(" (")
            + columns.join(QLatin1String(", ")) + QLatin1String(") VALUES (")
            + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", ")) + QLatin1Char(')');
        // If three equal rows exist and two are doomed, the delete removes 3 and the loop runs
        // from 2 to below 3, writing one back. If no more were deleted than asked for, nothing is
        // inserted.
        for (int64_t n = times; n < deleted; ++n)
            ExecuteCommand(insert, row);
    }
}

// Must follow deleteRows in the same transaction, since it looks at which answers are left. A
// respondent that still has one keeps its row.
void DeepSqlConnection::deleteRespondentsWithoutAnswers(const std::vector<QVariant>& ids)
{
    std::set<qlonglong> done;
    for (const QVariant& id : ids) {
        // One respondent can lose several answers and then appears several times in the list; it
        // is checked once.
        if (!done.insert(id.toLongLong()).second)
            continue;
        bool answered = false;
        {
            DbReader rows = connection().read(
                QLatin1String("SELECT response_id FROM ") + dataTable() + QLatin1String(" WHERE response_id = ?"),
                { id });
            answered = rows.next();
        }
        if (!answered)
            ExecuteCommand(
                QLatin1String("DELETE FROM ") + quoted(RespondentTable()) + QLatin1String(" WHERE response_id = ?"),
                { id });
    }
}

// Keeps the first row for each value of the chosen column and deletes the later ones, over the
// whole table and not per respondent. Returns the number of rows deleted. FieldName has to be one
// of the five columns, in any letter case; a question's name is refused with error 3265.
int32_t DeepSqlConnection::DeleteDuplicateField(const QString& FieldName)
{
    return mReports.logged("DeleteDuplicateField", int32_t(0), [&] {
        const QStringList columns { QStringLiteral("response_id"), QStringLiteral("question_name"),
            QStringLiteral("number_value"), QStringLiteral("text_value"), QStringLiteral("loop_iteration") };
        if (!columns.contains(FieldName, Qt::CaseInsensitive))
            throw AppError(3265, QLatin1String("The data table has no column ") + FieldName + QLatin1Char('.'));
        // The list is in lower case, so the lowered name finds its place; the test above
        // guarantees that it is there.
        const int field = int(columns.indexOf(FieldName.toLower()));
        std::vector<QVariantList> doomed;
        // Read and deleted in one transaction, run again whole after a lost connection.
        inTransaction([&] {
            doomed.clear();
            {
                DbReader rows = connection().read(QLatin1String("SELECT ") + columns.join(QLatin1String(", "))
                    + QLatin1String(" FROM ") + dataTable() + QLatin1String(" ORDER BY response_id"));
                QSet<QString> seen;
                while (rows.next()) {
                    const QVariant raw = rows.value(field);
                    // Index 2 is number_value, which goes through answerValue so that its values
                    // are compared in the text form used elsewhere.
                    const QString value = raw.isNull() ? QString()
                        : field == 2                   ? answerValue(raw, QVariant())
                                                       : db_ValueText(raw); // no value reads as empty
                    // With the values "a", "b", "a" in key order, the third row is doomed. The
                    // whole row is stored and not just its key, because deleteRows has to match
                    // all of its columns.
                    if (seen.contains(value) && value != kNotAnswered) {
                        QVariantList row;
                        for (int c = 0; c < columns.size(); ++c)
                            row.append(rows.value(c));
                        doomed.push_back(row);
                    }
                    seen.insert(value);
                }
            }
            // A respondent whose every answer row went is deleted with them: no respondent row is
            // left without its record.
            std::vector<QVariant> respondents;
            respondents.reserve(doomed.size());
            // Column 0 is response_id, as the list of columns above fixes it.
            for (const QVariantList& row : doomed)
                respondents.push_back(row.at(0));
            deleteRows(columns, doomed);
            deleteRespondentsWithoutAnswers(respondents);
        });
        return int32_t(doomed.size());
    });
}

// Deletes rows whose compared columns all match an earlier row and, when a file name is given,
// first lists them in that file. The user is told the number, even when it is 0.
void DeepSqlConnection::DeleteDuplicateRecords(const QString& FileName)
{
    mReports.logged("DeleteDuplicateRecords", false, [&] {
        std::vector<QVariantList> doomed;
        // Read and deleted in one transaction, run again whole after a lost connection.
        inTransaction([&] {
            doomed.clear();
            QStringList columns;
            // A line per deleted record, a tab before every value.
            DelimitedWriter lines(QStringLiteral("\t"), DelimitedWriter::Separators::BeforeEach);
            {
                DbReader rows = connection().read(
                    QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" ORDER BY response_id"));
                std::vector<bool> counted;
                for (int f = 0; f < rows.fieldCount(); ++f) {
                    columns.append(rows.fieldName(f));
                    const QString name = rows.fieldName(f).toUpper();
                    counted.push_back(name != QLatin1String("RECORDID") && name != QLatin1String("TIME_SUBMITTED"));
                }
                QSet<QString> seen;
                while (rows.next()) {
                    QStringList line;
                    QString fingerprint;
                    QVariantList row;
                    for (int f = 0; f < rows.fieldCount(); ++f) {
                        const QVariant value = rows.value(f);
                        row.append(value);
                        line.append(db_ValueText(value));
                        if (counted[size_t(f)])
                            fingerprint += db_FingerprintChar(value);
                    }
                    // response_id is among the compared columns, so the row that stays belongs to
                    // the same respondent. That respondent keeps an answer, and its own row needs
                    // no check here, unlike in DeleteDuplicateField.
                    if (seen.contains(fingerprint)) {
                        doomed.push_back(row);
                        lines.line(line);
                    } else {
                        seen.insert(fingerprint);
                    }
                }
            }
            // The names come from the result set and are quoted for this server before deleteRows
            // puts them into its statements.
            for (QString& name : columns)
                name = SQLDataConnection::QuoteColumn(DbmsKind(), name);
            if (!FileName.isEmpty()) {
                // Written before the deletion: if the file cannot be saved, the exception ends the
                // work while the rows are still in place. QSaveFile replaces an existing file only
                // on commit, so a failed write leaves the old one intact, and a repeated attempt
                // writes the list anew.
                QSaveFile file(FileName);
                if (!file.open(QIODevice::WriteOnly) || file.write(Win1252::encode(lines.text())) < 0
                    || !commitWhole(file))
                    throw AppError(75, QLatin1String("The file ") + FileName + QLatin1String(" cannot be written."));
            }
            deleteRows(columns, doomed);
        });
        // Shown after the transaction has ended, so no locks are held while the message waits for
        // the user, and a repeated attempt does not show it twice.
        mPrompts.message({ QLatin1String("Deleted duplicates: ") + QString::number(doomed.size()),
            appEnv().productNameLong(), PromptIcon::None });
        return true;
    });
}

// ---- the grid and the exports ------------------------------------------------------------------

void DeepSqlConnection::FillGrid(GridStore& flexGrid, Questionnaire* Questionnaire)
{
    // The column keys set here decide which answers can be shown, as answers are matched to
    // columns by key. Without a questionnaire the grid keeps the columns it has.
    if (Questionnaire)
        Questionnaire->SetColumnHeadings(flexGrid);
    ResponseGrid grid(flexGrid);
    // Drops the rows of an earlier load and keeps the heading row; column 1 is then reserved for
    // the record key.
    grid.setRows(1);
    if (grid.Cols() < 2)
        grid.setCols(2);
    grid.setCell(0, 1, QStringLiteral("response_id"));
    grid.setColKey(1, QStringLiteral("response_id"));

    AppProgress progress(QStringLiteral("Database"), QStringLiteral("Loading Database"), true);
    try {
        QHash<qlonglong, int> rowOf;
        {
            DbReader records = connection().read(QLatin1String("SELECT response_id FROM ") + quoted(RespondentTable())
                + QLatin1String(" ORDER BY response_id"));
            while (records.next()) {
                const int row = grid.Rows();
                grid.setRows(row + 1);
                const qlonglong id = records.value(0).toLongLong();
                grid.setCell(row, 1, QString::number(id));
                // The key is also kept as row data, so a row can be led back to its record without
                // parsing the cell's text.
                grid.setRowData(row, id);
                rowOf.insert(id, row);
            }
        }
        // The total for the progress display, counted in cells while the steps count answers. With
        // 12 columns and 101 rows it is 1212; as unanswered cells have no row, loading may end
        // well before that.
        const int64_t cells = int64_t(grid.Cols()) * grid.Rows();
        QHash<QString, int> columnOf; // the first column of each key, as the grid's search finds it
        // Runs from right to left because a later insert replaces an earlier one: if columns 3 and
        // 5 share a key, 3 is inserted last and wins. Columns 0 and 1 are left out, so no answer
        // can overwrite the record key.
        for (int c = grid.Cols() - 1; c >= 2; --c)
            columnOf.insert(grid.ColKey(c), c);

        DbReader answers = connection().read(QLatin1String("SELECT ") + kAnswerColumns + QLatin1String(" FROM ")
            + dataTable() + QLatin1String(" ORDER BY response_id"));
        qlonglong last = 0;
        int current = -1;
        int64_t done = 0;
        while (answers.next()) {
            const qlonglong id = answers.value(0).toLongLong();
            // The rows arrive sorted by key, so the grid row is looked up when the key changes.
            // The second test covers the first answer, whose key could equal the starting value of
            // last.
            if (id != last || current < 0) {
                current = rowOf.value(id, -1);
                last = id;
            }
            // Answers of an unknown field, or of a respondent without a respondent row, are not shown.
            const int column = current < 0 ? -1 : columnOf.value(db_ValueText(answers.value(1)), -1);
            if (column >= 0) {
                const QString value = answerValue(answers.value(2), answers.value(3));
                if (!value.isEmpty()) {
                    // Several answers to one question share a cell: "red" and then "blue" gives
                    // "red, blue", where GetFieldValue would return one of them.
                    const QString before = grid.Cell(current, column);
                    grid.setCell(current, column, before.isEmpty() ? value : before + QLatin1String(", ") + value);
                }
            }
            // Stopping keeps what has been filled so far: the respondents are all listed, but the
            // later ones are without answers.
            if (progress.cancelled())
                break;
            progress.step(++done, cells);
        }
    } catch (const AppError& e) {
        // The rows loaded before the error stay in the grid, so after this message it may show
        // part of the data.
        db_ReportError(mPrompts, e.number(), e.text(),
            QLatin1String("Error loading the data table [") + mTableName + QLatin1Char(']'),
            mReports.procedure("AddTableToGrid"));
    }
    // Placed after the try block, so the display also goes away after a cancel or a reported
    // error.
    progress.hide();
}

// Writes the data table as it is stored, one line per answer row, not one line per respondent as
// in the grid.
void DeepSqlConnection::SaveAs(const QString& FileName, const QString& Delimiter)
{
    mReports.logged("SaveAsTSV", false, [&] {
        db_SaveQueryAsText(connection(),
            QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" ORDER BY response_id"), FileName,
            Delimiter);
        return true;
    });
}

void DeepSqlConnection::SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename)
{
    // The export is given the grid and no connection, so it works from what the grid holds; after
    // a cancelled or failed load that is less than the database has.
    SaveGridAsMDB(mPrompts, Questionnaire, flexGrid, MdbFilename);
}

void DeepSqlConnection::SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp)
{
    // Also works from the grid, so FillGrid has to have run first.
    mReports.logged(
        "SaveAsSPSS", false, [&] { return SaveGridAsSPSS(mPrompts, Questionnaire, flexGrid, NewFilename_zp, true); });
}
