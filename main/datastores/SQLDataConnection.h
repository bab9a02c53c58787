// The wide response store on a database server reached through an ODBC data source: one row per
// respondent in the survey's data table, a respondent table beside it, the data dictionary and
// the survey's row in the survey table manager, which hands out the record numbers.
//
// The opening and login, the survey's data table, the survey table manager and its record
// numbers are those both SQL stores share (SqlResponseStore.h). This class holds the statements
// and column types of the survey's tables per database kind (SQLDataConnection.cpp); and, as a
// response store, the choice and checks of the survey's table, the records with their respondent
// rows, the reads, the grid and the exports (SQLDataStore.cpp). Statements go through
// DbConnection: values bound, names checked and quoted per kind. Manager statements use
// SurveyTableManager(), table names QualifiedTableName().
#pragma once

#include "datastores/RecordsByPosition.h"
#include "datastores/SqlResponseStore.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DbTransaction;
class Prompter;
class Questionnaire;

class SQLDataConnection : public SqlResponseStore, public IRecordsByPosition {
public:
    // The store's messages and questions go to `prompts`; it asks for a login and picks the survey
    // through `ask` (SqlLogin.h; empty: nobody to ask, as after Cancel).
    explicit SQLDataConnection(Prompter& prompts, SqlAsk ask = {});
    ~SQLDataConnection() override;
    SQLDataConnection(const SQLDataConnection&) = delete;
    SQLDataConnection& operator=(const SQLDataConnection&) = delete;

    // The survey's tables. Each reports its own failure in the "Database Error" box with the
    // statement and gives false.
    bool CreateDataTable(const QString& TableName, Questionnaire& questionnaire);
    bool CreateRespondentTable(const QString& TableName);
    // False also when a question's row fails; the rows of this call are then taken back.
    bool CreateDataDictionary(const QString& TableName, Questionnaire& questionnaire);
    // True when the survey table manager of that name exists, or when the user, asked whether the
    // missing admin tables are to be created ("Database Admin"), let it be made and it was made;
    // false when the user declined, or after a refused creation was reported in the "Database
    // Error" box with the statement (a refused CREATE TABLE makes no table).
    bool OfferManagerTable(const QString& ManagerName);

    // The column types of a database kind ("SQL Use MultiByte" is read for "SQL Server" only).
    static QString DateTimeType(const QString& kind);
    static QString IntegerType(const QString& kind);
    // Double precision on every kind: MySQL's FLOAT is single precision.
    static QString FloatType(const QString& kind);
    static QString ShortTextType(const QString& kind);
    static QString LongTextType(const QString& kind);
    // The statements that create the three tables (the data table's columns from the
    // questionnaire's fields); names checked and quoted for the kind.
    static QString DataTableStatement(const QString& kind, const QString& TableName, Questionnaire& questionnaire);
    static QString RespondentTableStatement(const QString& kind, const QString& TableName);
    static QString DataDictionaryStatement(const QString& kind, const QString& TableName);
    // The survey table manager's table: survey_name, date_created, num_fields, next_sequence, the
    // program's version, the administrator's address, filename, status, max_responses,
    // project_id, last_updated, tsv_file (data/Settings/panel-tables.sql makes the same).
    static QString ManagerTableStatement(const QString& kind, const QString& ManagerName);

    // ---- The survey's table: choice and checks ------------------------------------------------
    // Sets the data table from the questionnaire's table name, or from the table picker when it
    // names none (Cancel: false, no message), qualified once with the schema; then checks that it
    // exists ("Table Missing") and has a RecordId column ("Previous Version") and reads whether
    // it is wide. A failed check closes the connection.
    bool SetTableName(Questionnaire& questionnaire);
    // Whether the table's columns are exactly RecordId, time_submitted, the questionnaire's
    // fields (any letter case) and the server's VlmProjectID/VlmAppVer; the columns too many are
    // told first ("Incorrect Questionnaire"), else the fields missing.
    bool DoesQuestionnaireMatchTable(Questionnaire& questionnaire, const QString& TableName);
    // Drops the table; a failure is reported ("Database Error") and gives false.
    bool DropDDTable(const QString& TableName);
    // Uses the table as it is named and reads whether it is wide.
    void ForceTableName(const QString& TableName);
    // The data table's columns in order; no value on a wide SQL Server table (told) or a failure.
    std::optional<QStringList> FieldNames();
    // Deletes every later record whose field repeats an earlier row's value ("[Not Answered]"
    // never counts as a repeat; no value reads as the empty text), in RecordId order, with its
    // respondent and panel status rows as DeleteRecord deletes them, in one transaction; the
    // records deleted.
    int32_t DeleteDuplicateField(const QString& FieldName);
    // Deletes every later record whose values (all but RecordId and time_submitted) repeat an
    // earlier row's exactly, in RecordId order, with its respondent and panel status rows, in one
    // transaction; each deleted row is written to FileName (when given) as a line with a tab
    // before every value; then tells the count.
    void DeleteDuplicateRecords(const QString& FileName);
    // Loads the grid one column query at a time (for tables too wide for one SELECT *), each
    // value placed in the row of its own RecordId; Cancel stops after a column.
    void FillGridByColumn(GridStore& flexGrid);
    // More than 250 response fields by the survey's manager row (or the row cannot be read).
    bool IsWideTable() const { return mWideTable; }
    // A wide table on SQL Server, where whole-row operations are refused.
    bool IsWideSqlServerTable() const;

    // ---- IDataConnection -------------------------------------------------------------------
    QString AddBlankRecord() override;
    // The record and its respondent row in one transaction. A lost connection (SQLSTATE class
    // 08) is opened again from the descriptor and the record written again, at most three times;
    // in a batch the batch's records are written again too, so none is lost or doubled.
    bool AddRecord(const FieldDictionary& RecordTable, const QString& Key = QString(),
        Questionnaire* Questionnaire = nullptr) override;
    bool CreateDatabase(Questionnaire& Questionnaire, const QString& MdbFilename = QString()) override;
    bool DeleteRecord(const QString& Key) override;
    CoreCollection DuplicateRecords() override;
    void FillGrid(GridStore& flexGrid, Questionnaire* Questionnaire = nullptr) override;
    std::vector<double> GetFieldDataAsDoubleArray(const QString& QstHeading) override;
    std::optional<CoreCollection> GetFieldData(const QString& QstHeading) override;
    // The field alone: the other columns come from the server only when asked for.
    std::optional<FieldAnswers> GetFieldAnswers(
        const QString& QstHeading, const FieldAnswersTaker& along = FieldAnswersTaker()) override;
    QString GetFieldValue(const QString& Key, const QString& FieldHeading) override;
    std::optional<FieldDictionary> GetRecord(const QString& Key) override;
    std::optional<FieldDictionary> GetRecordFromField(const QString& SearchFieldName, const QString& Key) override;
    int64_t GetRecordCount() override;
    CoreCollection GetRecordData(const QString& Key) override;
    // The data table as Windows-1252 text, CR LF lines, the delimiter after every value.
    void SaveAs(const QString& FileName, const QString& Delimiter) override;
    void SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename) override;
    bool UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue) override;
    bool UpdateFields(const QString& Key, const FieldDictionary& FieldData) override;
    void SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp) override;
    // False: the wide tables hold no questionnaire; the survey object chooses its file.
    bool GetQuestionnaire(Questionnaire& LinkedQuestionnaire) override;
    bool FieldExists(const QString& FieldName) override;
    bool BeginBatch() override;
    bool EndBatch() override;

    // Records given by position (IRecordsByPosition): the data table's response columns, for
    // surveys whose respondent rows carry no user keys (those are checked one record at a time).
    // A group of records is written inside a savepoint of its own, over ODBC as one statement per
    // table run for every record with the values bound by column, elsewhere with multi-row
    // statements where the server takes rows together (MySQL and SQL Server); when the server
    // refuses the group, its records are written one at a time, so only the refused one stays out.
    std::vector<std::vector<InsertColumn>> InsertColumns(Questionnaire* questionnaire) override;
    QVariant ColumnValue(const InsertColumn& column, const QString& item) const override;
    size_t RecordsPerGroup() const override;
    size_t AddRecords(
        std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire) override;
    // In a batch over ODBC a group's data rows are run on a second thread while the caller makes
    // the next group ready; the group's savepoint ends when the next call (or SettleRecords,
    // EndBatch, AddRecord) has waited for them.
    size_t AddRecordsAhead(
        std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire) override;
    size_t RecordsInFlight() const override { return mInFlight ? mInFlight->rows.size() : 0; }
    size_t SettleRecords() override;

    // A column name checked and quoted for the kind.
    static QString QuoteColumn(const QString& kind, const QString& name);

private:
    bool HasRecordIdColumn(const QString& TableName);
    // Whether the table (its name quoted) has the column, by any letter case.
    bool HasColumn(const QString& QuotedTable, const QString& Column);
    void CheckTableSize(const QString& TableName);
    void ShowWideTableLimit();
    static bool IsDataField(const QString& name);
    // 0 stop, 1 go on, 2 skip the record (the user's answer to a repeated user key).
    int AddRespondentInfo(const FieldDictionary& RecordTable, Questionnaire& questionnaire, int64_t number);
    void BuildFieldMapping();
    // One attempt at a record in its own transaction (a savepoint in a batch): 1 stored, 2
    // skipped, 0 stopped. Failures throw.
    int addRecordOnce(const FieldDictionary& RecordTable, const QString& Key, Questionnaire* questionnaire);
    // Rows of the records given by position under their numbers: bound by column over ODBC,
    // otherwise `rowsPerStatement` records per statement; failures throw.
    // With `ahead`, the data rows of a group bound by column are handed to the second thread:
    // true when they were (mConnection->finishRows tells how that went).
    bool writeRows(const std::vector<const QVariantList*>& rows, const std::vector<int64_t>& numbers,
        Questionnaire* questionnaire, size_t rowsPerStatement, bool ahead = false);
    // One attempt at a group of records given by position: how many were stored before a refused
    // one (reported). A lost connection throws. With `ahead` in a batch the group may be left in
    // flight (mInFlight), none of it counted.
    size_t addRecordsOnce(
        const std::vector<const QVariantList*>& rows, Questionnaire* questionnaire, bool ahead = false);
    // The records one at a time under their numbers, each in its own savepoint: how many were
    // stored before a refused one (reported). A lost connection throws.
    size_t writeEach(
        const std::vector<const QVariantList*>& rows, std::vector<int64_t>& numbers, Questionnaire* questionnaire);
    size_t addRecords(
        std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire, bool ahead);
    // Records per statement of a multi-row insert for this kind and table width.
    size_t rowsPerStatement() const;
    // A batch's commit of its records so far, before the next ones.
    void commitBatchChunk();
    // The next number for a record: in a batch from the numbers drawn together for it.
    int64_t newRecordNumber();
    // Before the batch commits: the numbers drawn and not used go back to the counter.
    void releaseReservedNumbers();
    // After a lost connection: opens again and, in a batch, writes the batch's records again.
    bool reconnectForRetry(int& retries);
    // Deletes the record's row, its panel status row (when its respondent row names a panel id)
    // and its respondent row, inside the caller's transaction; failures throw.
    void deleteRecordRows(const QVariant& id);
    QString dataTable() const { return QuoteTableName(mDbmsKind, mTableName); }
    QString respondentTable() const;
    QString col(const QString& name) const { return QuoteColumn(mDbmsKind, name); }
    int64_t recordKey(const QString& Key) const;
    void closed() override;

    bool mWideTable = false;

    // The data table's columns that take response fields, with their type codes, read once.
    std::vector<DbColumn> mFieldMapping;
    QString mInsertStatement;
    // The batch: its transaction and the records written in it since its last commit, written
    // again after a lost connection.
    struct PendingRecord {
        FieldDictionary record;
        QString key;
        Questionnaire* questionnaire = nullptr;
        QVariantList row; // a record given by position (record empty)
        bool byPosition = false;
    };
    std::unique_ptr<DbTransaction> mBatch;
    std::vector<PendingRecord> mPending;
    // A group whose data rows the server is writing (AddRecordsAhead): its records, their
    // numbers and its savepoint.
    struct InFlight {
        std::vector<QVariantList> rows;
        std::vector<int64_t> numbers;
        std::unique_ptr<DbTransaction> savepoint;
        Questionnaire* questionnaire = nullptr;
    };
    std::optional<InFlight> mInFlight;
    // Numbers drawn together for the batch's records, next to hand out and last; valid while the
    // transaction that drew them lasts.
    int64_t mReservedNext = 0;
    int64_t mReservedLast = -1;
};
