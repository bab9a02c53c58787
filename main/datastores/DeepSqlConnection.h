// The one-row-per-answer response store on a database server reached through an ODBC data source
// (the scanner client's store). For each survey it keeps:
//
//   the data table T (named after the survey): one row per answer (response_id, question_name,
//     number_value, text_value, loop_iteration);
//   the respondent table (T cut to 26 characters + "_RSP"): one row per respondent
//     (response_id, time_submitted, browser_string);
//   the questionnaire table (T cut to 26 characters + "_XML"): one row per child element of the
//     questionnaire document's root (sequence, page_number, xml_element);
//   a row in the survey table manager shared by every survey of the database, whose
//     next_sequence hands out the response ids (the last id handed out).
//
// Opening, login, the survey table manager's name, the schema and the atomic id draw are those both
// SQL stores share (SqlResponseStore.h). Every value is bound and
// every table name is checked and quoted for the database kind; every write of more than one
// statement runs in one transaction. Numeric answers are stored as doubles at full precision
// (read by the runtime's numeric test, the same in every locale).
#pragma once

#include "datastores/SqlResponseStore.h"
#include "host/xml/XmlDocument.h"
#include "model/IDataConnection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppProgress;
class Prompter;
class VlmTable;

class DeepSqlConnection : public SqlResponseStore {
public:
    // The store's messages and questions go to `prompts`; it asks for a login and picks the survey
    // through `ask` (SqlLogin.h; empty: nobody to ask, as after Cancel).
    explicit DeepSqlConnection(Prompter& prompts, SqlAsk ask = {});
    ~DeepSqlConnection() override;
    DeepSqlConnection(const DeepSqlConnection&) = delete;
    DeepSqlConnection& operator=(const DeepSqlConnection&) = delete;

    // ---- names ---------------------------------------------------------------------------------
    // SurveyTableName (T when empty) cut to its first 26 characters, then "_RSP" / "_XML".
    QString RespondentTable(const QString& SurveyTableName = QString()) const;
    QString QuestionnaireTable(const QString& SurveyTableName = QString()) const;

    // ---- column types and statements per database kind -----------------------------------------
    static QString DateTimeType(const QString& kind);
    static QString IntegerType(const QString& kind);
    // Double precision on every kind (MySQL's FLOAT keeps about seven digits).
    static QString FloatType(const QString& kind);
    static QString ShortTextType(const QString& kind);
    static QString LongTextType(const QString& kind);
    static QString DataTableStatement(const QString& kind, const QString& TableName);
    static QString RespondentTableStatement(const QString& kind, const QString& TableName);
    static QString QuestionnaireTableStatement(const QString& kind, const QString& TableName);
    static QString ManagerTableStatement(const QString& kind, const QString& ManagerName);

    // ---- creation ------------------------------------------------------------------------------
    // Each creates its table, reports its own failure ("Database Error" with the statement) and
    // then applies the grant, whose failure is reported and does not change the result.
    bool CreateDataTable(const QString& TableName);
    bool CreateRespondentTable(const QString& DataTableName);
    bool CreateQuestionnaireTable(const QString& DataTableName);
    // The survey's manager row, its three tables and the stored questionnaire. False, with
    // nothing made, when the survey has a table or a manager row already ("Survey Tables Already
    // Created") or a step failed (the tables made by the run are dropped and its manager row
    // deleted: the servers commit a CREATE TABLE at once). T is not changed.
    bool CreateDatabase(Questionnaire& Questionnaire, const QString& MdbFilename = QString()) override;
    // How many of what CreateDatabase makes for the questionnaire are there: its three tables
    // and its manager row (0 to 4). No value after a failure, reported in the "Database Error"
    // box.
    std::optional<int> SurveyPartsPresent(Questionnaire& Questionnaire);

    // ---- the survey's table --------------------------------------------------------------------
    // Lets the user pick the survey (Cancel: false, no message), sets T and loads the stored
    // questionnaire into LinkedQuestionnaire ("Table Missing" when the survey has none).
    bool GetQuestionnaire(Questionnaire& LinkedQuestionnaire) override;
    // T from the questionnaire's table name, or picked; schema-qualified once; then checks that
    // the table exists ("Table Missing") and has a response_id column ("Previous Version"). A
    // failed check closes the connection.
    bool SetTableName(Questionnaire& questionnaire);
    void ForceTableName(const QString& TableName) { setTableName(TableName); }
    // The stored questionnaire of the questionnaire table, in sequence order, under a root
    // "Questionnaire" without attributes; no value when a row is no element (logged).
    std::optional<XmlDocument> XmlQuestionData(const QString& QuestionnaireTableName);

    // ---- records and reads ---------------------------------------------------------------------
    // The next response id from the survey table manager (atomic), and the respondent row; 0
    // (reported) when no id could be drawn or the row could not be written.
    int32_t AddNewRespondent();
    QString AddBlankRecord() override;
    // A new respondent and one row per non-empty answer, all in one transaction: a refused
    // answer (a numeric one beyond the range of a double among them) or no id leaves nothing and
    // gives false. With a Key (the undo of a deletion) the respondent comes back under that key
    // while no respondent or answer holds it, and the counter is not moved; a held key gets a new
    // id. A connection lost on the way, during the id's draw too, is opened again and the record
    // written again whole in a new transaction (at most three times), so it is stored once.
    // Questionnaire is not used.
    bool AddRecord(const FieldDictionary& RecordTable, const QString& Key = QString(),
        Questionnaire* Questionnaire = nullptr) override;
    bool DeleteRecord(const QString& Key) override;
    // Inserts, changes (every row of the respondent and field) or, for the empty text, deletes.
    bool UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue) override;
    // Not offered by this store: false, nothing changed.
    bool UpdateFields(const QString& Key, const FieldDictionary& FieldData) override;
    // The respondent's answers by field; no value when one field has two rows (logged).
    std::optional<FieldDictionary> GetRecord(const QString& Key) override;
    CoreCollection GetRecordData(const QString& Key) override;
    // One text per respondent in response_id order, the answer GetFieldValue gives (empty where
    // the respondent has none); a heading that begins with a digit reads the field with "Q"
    // before it.
    std::optional<CoreCollection> GetFieldData(const QString& QstHeading) override;
    // The first answer of the respondent and field; empty when there is none.
    QString GetFieldValue(const QString& Key, const QString& FieldHeading) override;
    // One element per respondent in response_id order: the answer GetFieldValue gives when it is
    // a number above 0, else kNoNumericValue.
    std::vector<double> GetFieldDataAsDoubleArray(const QString& QstHeading) override;
    int64_t GetRecordCount() override;
    std::optional<FieldDictionary> GetRecordFromField(const QString& SearchFieldName, const QString& Key) override;
    bool FieldExists(const QString& FieldName) override;
    // The columns of T in order; no value after a failure (logged).
    std::optional<QStringList> FieldNames();
    // Respondents whose answers repeat an earlier respondent's (by response_id).
    CoreCollection DuplicateRecords() override;
    // Deletes every later answer row whose column FieldName repeats an earlier row's value ("[Not
    // Answered]" never counts; no value reads as empty), in one transaction, with the respondent
    // row of every respondent left with no answer row; the rows deleted.
    int32_t DeleteDuplicateField(const QString& FieldName);
    // Deletes every answer row equal to an earlier one, in one transaction; each deleted row is
    // written to FileName (when given) with a tab before every value; then tells the count.
    void DeleteDuplicateRecords(const QString& FileName);

    // The questionnaire's fields as columns (from column 2), a row per respondent; several rows
    // of one respondent and field show in one cell joined by ", ". Cancel keeps what was read.
    void FillGrid(GridStore& flexGrid, Questionnaire* Questionnaire = nullptr) override;
    // The answer rows of T, Windows-1252, CR LF lines, the delimiter after every value.
    void SaveAs(const QString& FileName, const QString& Delimiter) override;
    void SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename) override;
    void SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp) override;

    // ---- the scanner panel administration tables -----------------------------------------------
    // ac_panelist_info (panelist_id, survey_id, lang_id, del_status, survey_type: one row per
    // survey and panelist; del_status 0 deployed, 1 withdrawn, 2 preview) and ac_xml (survey_id,
    // lang_id, survey_xml, deletion_xml: one row per survey), schema-qualified when the store has
    // a schema. The survey's id, type, language and documents come from the questionnaire's scanner services. Every
    // id is bound; each procedure reports its own failure ("Database Error") and gives its neutral
    // result; the list procedures write all rows or none.
    QString AC_PanelTableName() const;
    bool AC_CheckPanelTable();
    bool AC_SurveyDeleted(Questionnaire& cQuestionnaire);
    std::optional<CoreCollection> AC_GetPanelists(Questionnaire& cQuestionnaire);
    // The panelists the survey is deployed to or withdrawn from: its rows other than previews.
    std::optional<CoreCollection> AC_GetDeployedPanelists(Questionnaire& cQuestionnaire);
    // The list procedures below take the rows a chunk at a time and, with a progress window, show
    // how far they came; Cancel there stops them without a message, with nothing written.
    // The ids of the list (column 0) with SurveyCount or more surveys deployed, each followed by
    // ", "; no value when a count failed or was cancelled (the transfer must stop).
    std::optional<QString> AC_CheckDeployedCount(
        const VlmTable& PanelList, int32_t SurveyCount, AppProgress* progress = nullptr);
    bool AC_AddPanelRecords(
        const VlmTable& PanelList, Questionnaire& cQuestionnaire, int32_t StatusCode, AppProgress* progress = nullptr);
    // Replaces the survey's row (delete and insert in one transaction); line ends LF.
    bool AC_AddXML(Questionnaire& cQuestionnaire);
    bool AC_ClearPreviewPanelRecords(Questionnaire& cQuestionnaire);
    bool AC_DeletePanelRecords(
        const VlmTable& PanelList, Questionnaire& cQuestionnaire, AppProgress* progress = nullptr);
    // Every row and column of the survey table manager, the panel table and the XML table.
    void AC_FillAdminGrids(GridStore& ManagerGrid, GridStore& PanelGrid, GridStore& XMLGrid);
    // True when the three tables exist or the user let the missing ones be created.
    bool AC_CheckAdminTables();

private:
    QString AC_XmlTableName() const;
    std::optional<CoreCollection> panelists(Questionnaire& cQuestionnaire, bool withoutPreviews);
    bool SurveyTablesExist(const QString& TableName);
    bool AddSurveyEntry(Questionnaire& questionnaire, const QString& TableName);
    void SetTablePermissions(const QString& TableName);
    bool AddQuestionXml(Questionnaire& questionnaire, const QString& TableName);
    bool HasResponseIdColumn(const QString& TableName);
    // Makes the table from the statement for the database kind, then applies the grant; a failure
    // of either step is shown with the context (and the statement) under the procedure `name`.
    bool createTable(const std::function<QString(const QString& kind)>& statementOf, const QString& table,
        const QString& context, const char* name);
    void addDataRow(int64_t id, const QString& field, const QString& value);
    // One attempt at a respondent row (under Key when it is free, else a new id) and its answers
    // in one transaction; the id. Failures throw, a lost connection too.
    int64_t writeRespondent(const FieldDictionary* RecordTable, const QString& Key);
    // writeRespondent, again after a lost connection; a failure is reported in the "Database
    // Error" box with the context under the procedure's name and gives 0.
    int64_t addRespondent(
        const FieldDictionary* RecordTable, const QString& Key, const QString& context, const char* name);
    int64_t responseId(const QString& Key) const;
    // Runs the work in a transaction of its own; a connection lost at its begin, inside it or at
    // its commit is opened again from the descriptor and the work run again whole, at most three
    // times per call (db_RetriedTransaction). Every write of more than one statement goes through it.
    void inTransaction(const std::function<void()>& work);
    QString quoted(const QString& table) const;
    QString dataTable() const { return quoted(mTableName); }
    // Deletes the rows of T equal to the given rows (each once per time listed).
    void deleteRows(const QStringList& columns, const std::vector<QVariantList>& rows);
    // Deletes the respondent row of each of these response ids that has no answer row left, inside
    // the caller's transaction: a record whose answers all went goes whole.
    void deleteRespondentsWithoutAnswers(const std::vector<QVariant>& ids);
};
