// The invitation window's respondent list: the grid InvitePanel with its source (none yet, the
// invitation's own list or the master panel), the columns of status, id, e-mail, password and
// "Survey Completed", and the header texts by column (FieldColumns). It fills itself from the
// invitation's stored list and gives it back for saving, takes the edits made in its cells, and
// runs the commands on its rows and columns: sorting, new fields and rows, deleting, ids, the
// address book, records from files, and the checks of addresses, duplicates and bounce-backs.
//
// It works on the window's invitation; what it changes beyond it it tells the window through its
// callbacks.
#pragma once

#include "invitations/core/SurveyInvite.h"

#include <QHash>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>

class Grid;
class MailingListImport;
class Prompter;
class QObject;

class InvitationList {
public:
    struct Services {
        Prompter& prompts;
        // A new mail session (a VlmMailSession object), for the address book.
        std::function<QSharedPointer<QObject>()> makeMailSession;
    };
    struct Window {
        SurveyInvite& invitation;
        // A mailing is under way: the rows may not change.
        std::function<bool()> sending;
        // The parent of the field mapping dialog of an import.
        std::function<QWidget*()> dialogParent;
        // The list's merge fields changed (the headers, then "URL", "AOL" and "Index").
        std::function<void(const QStringList& fields)> fieldsChanged;
        // The invitation changed: the Save tool follows.
        std::function<void()> changed;
        // The rows changed by an import: every menu follows.
        std::function<void()> rowsChanged;
        // A master panel's status edited in the list: the panelist's id and the new code.
        std::function<void(const QString& id, int16_t status)> panelStatusEdited;
        // The ids of the master panel's bounced panelists.
        std::function<void(const QStringList& ids)> panelistsBounced;
    };

    InvitationList(Services services, Window window);
    // The grid goes with the list unless its tab control took it and deleted it first.
    ~InvitationList();
    InvitationList(const InvitationList&) = delete;
    InvitationList& operator=(const InvitationList&) = delete;

    // SurveyInvite::Source: none chosen yet, the invitation's own list, the master panel.
    int ListSource = SurveyInvite::NoSource;
    int StatusColumn = 0;
    int IdColumn = 1;
    int EmailColumn = 2;
    int CompletedColumn = 0;
    int PasswordColumn = 0;
    // The list's header texts and their columns (RefreshFieldList).
    QHash<QString, int> FieldColumns;

    // The grid InvitePanel.
    Grid& grid() const { return *mInvitePanel; }

    // --- Filling and saving ----------------------------------------------------------------------
    // The invitation's stored list shown, its header row fixed and its fields listed.
    void fillFromInvitation();
    // The list read from a document of the older layout, converted and said so.
    void convertOlderList();
    // An empty own list with its six columns.
    void makeOwnList();
    // The list as the invitation stores it: the whole own list, or the master panel's ids.
    void storeInInvitation();
    // The grid's first row holds the headers.
    void fixHeaderRow();
    // The columns wide enough for their headers, the e-mail and the status texts.
    void fitColumns();
    // The status column's choices (without "Survey Complete" for the master panel).
    void SetStatusList();
    // Rebuilds FieldColumns and the window's field list. Two columns of one header throw
    // AppError naming it.
    void RefreshFieldList();

    // --- The records and fields (InvitationRecords.cpp) ----------------------------------------
    void CmdSortAscending();
    void CmdSortDescending();
    // A new column named by the user (a name in use is refused); the invitation counts as changed
    // even after Cancel.
    void CmdAddField();
    void CmdAppendRecord();
    // An empty row at the current row (row 1 when the header row is current).
    void CmdInsertRecord();
    // Removes the rows selected when it starts.
    void CmdDeleteRecords();
    // Fills the id column with random numbers or the addresses encrypted.
    void CmdGenerateUserIDs();
    // One row per address picked in the mail library's address book.
    void CmdAddFromAddressBook();

    // --- Records from files (InvitationImport.cpp) -----------------------------------------------
    // Adds the records of a file the user picks to the list.
    void CmdAddFromFile();
    // Removes every row whose value in a column the user picks stands in that field of a file.
    void CmdExcludeFromFile();
    // Asks for a file ("tsv|csv|txt|xls|xlsx") and reads it (ImportFile); Cancel does nothing.
    void Import(bool Exclude);
    // Reads the file by its kind into the list or excludes by it; the invitation counts as
    // changed when the number of rows changed, and the menus are brought up to date.
    void ImportFile(const QString& FileName, bool Exclude);
    // Reads a worksheet the user picks of the workbook into the import.
    void ImportExcel(const QString& FileName, bool Exclude, MailingListImport& Import);

    // --- The checks (InvitationChecks.cpp) -------------------------------------------------------
    // Gives every e-mail cell that is not one well-formed address a red border (the marks of an
    // earlier check cleared first) and says whether any was found. Not for the master panel.
    void CmdValidateAddresses();
    // The red frame of a badly formed address around the row's e-mail cell. It goes as soon as an
    // edit of the cell makes the address well formed.
    void frameBadAddress(int row);
    // Marks for deletion every row whose value in a column the user picks repeats an earlier
    // row's (without regard to case) and says how many.
    void CmdFindDuplicates();
    // Gives the first row of every address found in a file the user picks the status "Bounced
    // Back"; the invitation counts as changed.
    void CmdProcessBounceBanks();

private:
    void InvitePanel_BeforeEdit(int row, int col, bool* cancel);
    void InvitePanel_ValidateEdit(int row, int col, const QString& text, bool* cancel);
    void InvitePanel_AfterEdit(int row, int col);

    Services mServices;
    Prompter& mPrompts;
    Window mWindow;
    Grid* mInvitePanel;
    // The grid while it lives (its tab control may delete it first).
    QPointer<QWidget> mGridAlive;
};
