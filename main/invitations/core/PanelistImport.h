// Panelists added to the master panel from a file of respondents (delimited text or a worksheet)
// or from addresses picked in the address book. Files are read by the mailing list's reader
// (MailingListImport) with the same mapping dialog and the same rules for bad input: a line with
// too many fields is left out and named, a short last record is taken. The panel's fields are the
// mapping's targets: "Email", "First Name", "Last Name", "Phone", then each custom field.
//
// Every record with an e-mail address becomes a new panelist, or updates the one of the same
// address, in groups of kGroupSize records, each group one transaction. The stored addresses of a
// group are read in one statement; a run of new panelists is written through bound row arrays
// (the panelists, then their custom values), and every other record through
// PanelConnection::AddPanelistInfo. When the database refuses a row of such a run, the run is
// undone and written again record by record, so that the refusal is told for its own record: a
// record the database refuses ends the import there with the store's message, and the records
// before it are kept. A connection cut in a group takes that group's records with it,
// and the closing message says how many records are in the panel and how many are not. Records
// without an e-mail address are counted and told at the end. Nothing is stored when the header
// holds a mapped name twice, or when a custom field bears the name of one of the four fixed ones.
#pragma once

#include "invitations/core/FieldMapping.h"
#include "invitations/core/MailingListImport.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class GridStore;
class PanelConnection;
class Prompter;

struct PanelistImportServices {
    // The mapping dialog over the file's column names and the panel's fields; no value after Cancel.
    std::function<std::optional<FieldMapping>(const QStringList& fileFields, const QStringList& panelFields)> mapFields;
    // Opens the workbook, lets the user pick a sheet and hands it to reader.ImportWorksheet; empty:
    // workbooks are an unknown file type.
    std::function<void(const QString& file, MailingListImport& reader)> importWorkbook;
};

// What one import did.
struct PanelistImportResult {
    bool mapped = false; // the mapping dialog was confirmed (for the addresses: always)
    int stored = 0; // records kept in the panel, new or updated
    int withoutEmail = 0; // records passed over for want of an e-mail address
    int notStored = 0; // records read but not in the panel after a failure or Cancel
    bool failed = false; // a record or a group was refused
};

class PanelistImport {
public:
    static constexpr int kGroupSize = 5000;

    // `panelFields`: the panel's field names in grid order ("Email", "First Name", "Last Name",
    // "Phone", then the custom fields). The import's messages go to `prompts`.
    PanelistImport(Prompter& prompts, PanelConnection& panel, QStringList panelFields, PanelistImportServices services);

    // Reads the file by its extension as the mailing list's import does ("tsv", "csv", "txt",
    // "asc", "utx", "xls", "xlsx"; any other: "Unknown File Type") and stores its records.
    PanelistImportResult Import(const QString& file);
    // The text file, tab- or comma-separated.
    PanelistImportResult AddFileSeperated(const QString& file, bool tabSeparated);
    // Each address a new panelist (or the one of that address updated), with no name, phone or
    // custom value; empty entries are counted as records without an address.
    PanelistImportResult ImportAddresses(const QStringList& addresses);

    // The fixed field names of the panel ("Email", "First Name", "Last Name", "Phone").
    static const QStringList& fixedFields();

private:
    PanelistImportResult read(const std::function<void(MailingListImport&)>& readInto, const QString& file);
    // The custom field bearing a fixed field's name (any letter case), empty when none.
    QString clashingField() const;
    void store(const GridStore& records, PanelistImportResult& result, const QString& source);
    // The values of the records `rows` as the row arrays take them (all but their ids).
    struct CustomValue {
        size_t record; // the record's place in the group
        QVariant field;
        QVariant value;
    };
    struct GroupValues {
        std::vector<QVariant> fixed; // per record: e-mail, phone, first and last name
        std::vector<CustomValue> custom; // the non-empty custom values, in the records' order
    };
    GroupValues groupValues(const GridStore& records, const std::vector<int>& rows) const;
    // Stores the records of one group (rows of `records`, each with an address) inside the
    // group's transaction; `stored` counts those kept. False when a record was refused: the store
    // told why, and `refusedEmail` names it. Throws AppError when the group is lost.
    // `prepared`: the group's values when made before (null: made here); `meanwhile` runs while
    // rows handed to the database are being written (it may be called for each such run).
    bool storeGroup(const GridStore& records, const std::vector<int>& rows, const GroupValues* prepared,
        const std::function<void()>& meanwhile, int& stored, QString& refusedEmail);
    // For each record of the group, whether it is a new panelist that can be written together
    // with its neighbours: its address is in the panel neither now nor earlier in the group.
    // One read of the stored addresses. All false where that cannot be told for certain.
    std::vector<bool> newAddresses(const GridStore& records, const std::vector<int>& rows);
    // Writes the records rows[first, end) as new panelists with their custom values, through row
    // arrays, in a savepoint of the group. False, with nothing of them written, when the database
    // refused a row; throws AppError when the connection was lost.
    bool storeTogether(const GridStore& records, const std::vector<int>& rows, size_t first, size_t end,
        const GroupValues* prepared, const std::function<void()>& meanwhile);
    // One record through AddPanelistInfo; false when the store refused it (and said why).
    bool storeOne(const GridStore& records, int row);

    Prompter& mPrompts;
    PanelConnection& mPanel;
    QStringList mPanelFields;
    PanelistImportServices mServices;
};

// The title of the import's closing messages ("Import to Invites").
extern const QLatin1String kPanelistImportTitle;
