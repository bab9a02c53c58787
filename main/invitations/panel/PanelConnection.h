// The respondent panel's store: the one class through which the program touches the panel tables
// of an enterprise database (VLM_MASTER_PANEL, VLM_DEMO_INFO, VLM_CUSTOM_FIELDS,
// VLM_SURVEY_STATUS; data/Settings/panel-tables.sql makes them), the respondent tables of the
// surveys and the survey table manager. Each window that works with the panel holds its own.
//
// Every statement goes through DbConnection with every value bound: names, e-mail addresses,
// phones, custom field names and values, default values, passwords, survey names, times and panel
// ids (a list of ids becomes groups of at most 500 "?"). Table names made from a survey name (its
// data table, respondent table and data dictionary) are checked and quoted by DbNames.h, so a name
// that breaks the naming rules is refused before any statement. A panelist is written in one
// transaction, so a failure never leaves half of one.
//
// Panel ids are 32-bit numbers; grids show them as eight hexadecimal digits, and the lists of ids
// the operations take out of a grid hold those texts ("8..." and above read as negative numbers).
// Panel grids are the grid's data (GridStore), so nothing here needs a window.
#pragma once

#include "datastores/DbConnection.h"
#include "datastores/SqlLogin.h"
#include "host/CoreCollection.h"
#include "host/GridStore.h"
#include "invitations/panel/PanelSample.h"
#include "invitations/panel/PanelStatements.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Branch;
class Prompter;
struct PanelLoad;

class PanelConnection {
public:
    // The store's messages and questions (the admin tables) go to `prompts`; it asks for a login
    // and picks a survey through `ask` (datastores/SqlLogin.h; empty: nobody to ask).
    explicit PanelConnection(Prompter& prompts, SqlAsk ask = {});
    ~PanelConnection();
    PanelConnection(const PanelConnection&) = delete;
    PanelConnection& operator=(const PanelConnection&) = delete;

    // ---- The connection ------------------------------------------------------------------------
    // The database kind of the data source: "Oracle", "SQL Server", "MySQL", "DB2", "Sybase" or "".
    QString GetDriverType() const { return DriverType_ms; }
    // The connection (a fresh, unopened one when there is none), to lend with GetDriverType to the
    // SQL response store (SQLDataConnection::SetConnection), so that survey tables are made and
    // dropped on the same open connection.
    std::shared_ptr<DbConnection> GetConnection();
    // Adopts a connection someone else opened; the data source, kind and descriptor stay.
    void SetConnection(std::shared_ptr<DbConnection> Connection);
    // Closes the connection when connected; a failure goes to the diagnostics.
    void CloseConnection();
    // Opens the database the descriptor names with the suite's login (SqlOpening.h). False after
    // a message, or without one when the data access components are missing or the user cancelled
    // the login. A descriptor of no part or of five or more is refused with a message.
    bool OpenConnection(const QString& Descriptor);
    bool isConnected() const { return Connected_mb; }
    QString schemaName() const { return Schema_ms; }

    // ---- Panelists and custom fields ----------------------------------------------------------
    // Adds a custom field; default values empty leave them NULL. False after a message.
    bool AddCustomField(const QString& FieldName, const QString& DefaultValues);
    // Adds the panelist, or updates the one with the same e-mail address (an empty name or phone
    // never overwrites a stored one; a panelist marked deleted becomes active again), and stores
    // the custom data (CoreCollection keyed by field name, items texts; empty items are passed
    // over), all in one transaction. The panelist's id; 0 after a message.
    int32_t AddPanelistInfo(const QString& Email, const QString& FirstName, const QString& LastName,
        const QString& Phone, const CoreCollection* CustomData);
    // Replaces a field's default values (empty: an empty text, not NULL). False after a message.
    bool UpdateCustomField(const QString& FieldName, const QString& DefaultValues);
    // The custom fields in the database's order, keyed by name without regard to case, items the
    // default values (a null QVariant for NULL); no value after a message (also when two names
    // differ only in letter case).
    std::optional<CoreCollection> CustomFields();
    // Deletes the panelists (hexadecimal id texts) and their custom data; their survey statuses
    // stay. A failure shows "Error removing panelists.".
    void RemovePanelists(const CoreCollection& Ids);
    // Marks the panelists deleted; a failure shows "Error deleting panelists.".
    void DeletePanelists(const CoreCollection& Ids);
    // Removes the field and every panelist's value of it.
    void RemoveCustomField(const QString& FieldName);
    // Shows or hides the custom field columns of a grid laid out by SetColHeadings.
    void ColHeadingVisibility(GridStore& Grid, bool Visible);
    // Lays out a panel grid: status (hidden unless ShowStatus), panel id, e-mail, names, phone,
    // then "Password" when ShowPassword, one column per custom field, and "Survey Completed"
    // when ShowStatus; each column keyed for the other windows.
    void SetColHeadings(GridStore& Grid, bool ShowStatus, bool ShowPassword);
    // Fills the two-column custom field grid (name, default values) below its heading row; without
    // the custom field table only the heading row, and no message.
    void FillCustomGrid(GridStore& Grid);

    // ---- Panel selections ------------------------------------------------------------------------
    // Each adds to a grid laid out by SetColHeadings the active panelists it selects (LoadAll
    // replaces the rows): a row each, column 0 empty, the id as eight upper-case hexadecimal
    // digits and kept as the row's data, the e-mail, names and phone, and their custom values in
    // the columns keyed by the fields' names. A panelist already listed is not listed again but
    // counts toward a limit. A selection that finds nobody leaves the grid as it was and shows no
    // progress window; a failure is reported with the selection's message, and the rows added
    // before it stay. A row whose panel id is not a 32-bit number is reported once per load and
    // passed over.
    //
    // The active panelists matching the filter, without a limit.
    void ViewFiltered(GridStore& DataGrid, const Branch& Filter);
    // Those who completed a survey in the last Sample.Days days (Days 0: a completion dated after
    // now), at most Sample.SampleSize (0: no limit), also matching Sample.Filter when given.
    void ViewCompleted(GridStore& DataGrid, const PanelSample& Sample);
    // Those who did not complete a survey in the last Days days (Days 0: never).
    void ViewNotCompleted(GridStore& DataGrid, const PanelSample& Sample);
    // Those invited in the last Days days.
    void ViewInvited(GridStore& DataGrid, const PanelSample& Sample);
    // Those not invited in the last Days days (Days 0: never invited).
    void ViewNotInvited(GridStore& DataGrid, const PanelSample& Sample);
    // A sample of Sample.SampleSize active panelists (matching Sample.Filter when given), each
    // drawn with equal chance and none twice; all of them when there are no more than that.
    void ViewRandom(GridStore& DataGrid, const PanelSample& Sample);
    // The listed panelists (hexadecimal id texts) that are active, then ViewStatus.
    void ViewSelected(
        GridStore& DataGrid, const CoreCollection& Panelists, const QString& SurveyName, int16_t PasswordColumn);
    // Each listed panelist's row of the survey's respondent table: column 0 its invitation status,
    // the column PasswordColumn (when not 0) its password, the last column "True" when it
    // completed the survey, else "False". Panelists without a row keep their cells.
    void ViewStatus(GridStore& DataGrid, const QString& SurveyName, int16_t PasswordColumn);
    // Whether the panelist of the hexadecimal id exists and is active. An id that is not one is
    // false at once; a lost connection is opened again and the check repeated (at most three
    // times); another failure is reported and false.
    bool ValidateForMailing(const QString& PanelId);
    // The same answer for each of the ids of a mailing, checked together in groups of ids; a
    // group that cannot be read after the retries is reported once and its ids are false.
    std::vector<bool> ValidateForMailing(const QStringList& PanelIds);
    // Replaces the grid's rows by every active panelist, with their custom values when
    // ViewDemoInfo; CheckExisting passes over panelists already listed. The progress window
    // offers Cancel: the rows read stay and no custom value is read. `progress`, when given,
    // hears the fraction done after every row.
    void LoadAll(
        GridStore& DataGrid, bool ViewDemoInfo, bool CheckExisting, const std::function<void(double)>& progress = {});
    // The listed panelists that are active, with their custom values; ids as hexadecimal texts
    // when HexFormat, else as numbers.
    void LoadPanelists(GridStore& DataGrid, const CoreCollection& Panelists, bool HexFormat);

    // The panel id of an id text of one to eight hexadecimal digits ("FFFFFFFF" is -1); no value
    // for anything else.
    static std::optional<int32_t> PanelIdOf(const QString& text);

    // ---- Invitation statuses and the survey table manager ---------------------------------------
    // The panel ids (decimal texts) with the status in the survey; no value after a message.
    std::optional<CoreCollection> ReminderPanelists(const QString& SurveyName, int16_t Status);
    // Status 0 adds the panelists to the survey (a status row and a respondent row each, with
    // the k-th password for the k-th id when Passwords holds any); another status sets it in both
    // tables for the panelists given. Each group of panelists is written under the reconnect and
    // retry: only a lost connection (SQLSTATE class 08) is tried again, at most three times per
    // call, and a group cut off is written again whole, never twice. False, after "Error updating
    // survey status.", when a group could not be written; the groups written before stay.
    bool UpdateSurveyStatus(const CoreCollection& Ids, const QString& SurveyName, int16_t NewStatus, int32_t InviteDate,
        const CoreCollection* Passwords);
    // The database's text of the last failure of UpdateSurveyStatus ("" after one that succeeded).
    QString lastStatusFailure() const { return mLastStatusFailure; }
    // Whether the table can be read; false on a store never opened.
    bool DoesTableExist(const QString& TableName);
    // Fills the administration grid: column 0 whether the survey's data dictionary exists
    // ("True"/"False"), then the survey table manager's columns (a heading cell left empty gets
    // the column's name; moments read "yyyy-MM-dd HH:mm:ss"); the row of a survey whose table is
    // gone is red. False after "Error opening the administration table.".
    bool FillManagerTable(GridStore& Grid);
    // Drops the survey's tables, removes its manager entry and then its status rows; true when the
    // manager entry was removed.
    bool DropFromManagerTable(const QString& TableName);
    // The survey's data dictionary: the first 27 characters of the name and "_DD".
    static QString QuestionTableName(const QString& TableName);
    // True when SURVEY_TABLE_MANAGER exists, or when the user let the missing table be created
    // (the question of the admin tables, "Database Admin") and it was; false when the user
    // declined or after the refused creation was reported.
    bool OfferManagerTable();
    // Deletes the survey's row of the survey table manager; false after a message.
    bool RemoveSurveyEntry(const QString& TableName);

    // ---- Panelists added together (imports) -------------------------------------------------------
    // `count` panel ids that no row holds, none twice and none handed out before by this store,
    // for new panelists the caller inserts within its own transaction (each chosen id is told to
    // the id hook as AddPanelistInfo tells it). Throws AppError when the taken ids cannot be read
    // or no id is free.
    std::vector<int32_t> NewPanelistIds(size_t count);

    // ---- For tests ------------------------------------------------------------------------------
    // Called inside each group's transaction of an addition, between its status rows and its
    // respondent rows, and before each group's statement of a change: tests cut the connection
    // there. Empty: nothing is called.
    void setGroupHook(std::function<void()> hook) { mGroupHook = std::move(hook); }
    // Called once a new panelist's id was chosen, before the row is inserted.
    void setIdChosenHook(std::function<void(int32_t)> hook) { mIdChosenHook = std::move(hook); }

private:
    friend struct PanelStatementProbe; // the statement texts, tested without a server

    // ---- Statements of the selections (no server needed) ----
    // The condition of the filter's criteria, in order: per criterion the panel id [NOT] IN the
    // panelists whose value of the field is the value, joined by AND and OR as the criteria say.
    static PanelStatement FilteredStatement(const Branch& Filter);
    // The condition of a view (a SampleType from 0 to 7 but 2), `now` the current time in seconds,
    // joined by " AND (" the filter's condition ")" when a filter is given. No value when Days
    // times a day's seconds does not fit in 32 bits or the type has no condition.
    static std::optional<PanelStatement> ViewCondition(
        int32_t SampleType, int32_t Days, const Branch* Filter, int64_t now);
    // The condition's references to the master panel's id made references to VLM_DEMO_INFO's.
    static PanelStatement DemoCondition(const PanelStatement& condition);
    // The ids as groups "(?, ?, ...)" of at most 800 ids, bound; ids as hexadecimal texts when
    // HexFormat, else as numbers. No value (logged) when one is not an id.
    static std::optional<std::vector<PanelStatement>> InClauses(const CoreCollection& Ids, bool HexFormat);
    static std::vector<PanelStatement> InClauses(const std::vector<int32_t>& Ids);

    // ---- Loading ----
    // The panel ids the statement gives (the active panelists when it is empty), at most
    // `maximum` (0: all); no value after a failure (logged).
    std::optional<std::vector<int32_t>> GetPanelistIds(const PanelStatement& statement, int maximum);
    // Lists the active panelists meeting the condition, at most `limit` rows read (0: all), then
    // their custom values.
    void LoadSubQuery(GridStore& DataGrid, const PanelStatement& where, int32_t limit);
    // The row of the master panel the reader stands on (forward: the reader is moved on by the
    // caller); counts it.
    void LoadGridRow(PanelLoad& load, const DbReader& row);
    // Fills the custom values the reader gives into the listed panelists' rows.
    void LoadDemoInfo(PanelLoad& load, DbReader& rows, const std::function<void(double)>& progress);
    // The custom values of the panelists meeting the condition (all when it is empty) into the load.
    void readDemoInfo(PanelLoad& load, const PanelStatement& where, const std::function<void(double)>& progress);
    void loadPanelists(GridStore& DataGrid, const std::vector<int32_t>& ids);
    void runView(
        GridStore& DataGrid, const PanelSample& Sample, int32_t type, const char* operation, const QString& message);
    // The panel ids of a list of hexadecimal texts; no value when one is not an id.
    static std::optional<std::vector<int32_t>> hexIds(const CoreCollection& Ids);
    // Runs Prefix + "(?, ...)" once per group of at most 500 ids, the prefix's values first;
    // false (logged as PanelConnection.ExecutePanelUpdate) at the first failure, the groups after
    // it skipped.
    bool ExecutePanelUpdate(const QString& Prefix, const QVariantList& PrefixValues, const std::vector<int32_t>& Ids);
    // Runs the statements (each a prefix for ExecutePanelUpdate) over the panelists' ids in one
    // transaction; a bad id or a refusal is told as `operation` under `context`, and nothing changes.
    void changePanelists(const CoreCollection& Ids, const QStringList& statements, const QString& refused,
        const QString& untouched, const QString& context, const char* operation);
    void executeGroup(const QString& prefix, const QVariantList& prefixValues, const int32_t* ids, size_t count);
    // A panel id no row holds: the current time, lowered while taken. Throws on a failure.
    int32_t NewPanelistId();
    // As NewPanelistId, searching down from `candidate` (a reading of TimeSinceEpoch).
    int32_t NewPanelistIdBelow(int64_t candidate);
    // The custom data of one panelist, inside the caller's transaction; throws on a failure.
    void AddCustomData(int32_t PanelId, const CoreCollection& CustomData, bool Replace);
    void CloseQuietly();
    // After a lost connection (`state`, the failure's SQLSTATE, of class 08): closes and opens again with the
    // descriptor, at most three times per `retries`; false for any other failure or when the count is spent.
    bool reconnectAfter(int& retries, const QString& state);
    // Runs the work in a transaction of its own under the reconnect and retry (db_RetriedTransaction):
    // a connection lost at the begin, inside the work or at the commit is opened again and the
    // work run again whole, within the call's `retries`. Every entry that writes in a transaction
    // goes through it.
    void inTransaction(int& retries, const std::function<void()>& work);
    bool addToSurvey(const std::vector<int32_t>& ids, const QString& surveyName, int16_t status, int32_t date,
        const CoreCollection* passwords);
    bool changeStatus(const std::vector<int32_t>& ids, const QString& surveyName, int16_t status, int32_t date);
    // The connection, made unopened when there is none.
    DbConnection& db();
    QString table(const QString& name);

    Prompter& mPrompts;
    SqlAsk mAsk;
    QString Dsn_ms;
    QString DriverType_ms;
    QString Descriptor_ms;
    std::shared_ptr<DbConnection> Connection_mo;
    QString Schema_ms;
    bool Connected_mb = false;

    // The ids the table holds from mTakenLow to mTakenHigh as last read, with those this object
    // added since: a run of new panelists reads the taken ids once per window, not per candidate.
    std::set<int32_t> mTaken;
    int64_t mTakenLow = 1;
    int64_t mTakenHigh = 0;
    // The ids from mRunLow to mRunHigh were taken when they were last looked at (the run below
    // the current time that the ids chosen since have filled).
    int64_t mRunLow = 1;
    int64_t mRunHigh = 0;
    std::function<void()> mGroupHook;
    std::function<void(int32_t)> mIdChosenHook;
    QString mLastStatusFailure;
};
