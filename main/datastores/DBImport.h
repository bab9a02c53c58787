// The import of response records into the store of an open survey from files outside the
// program: tab- and comma-separated text with a header row, mail archives (messages one after
// another, each closed by a "-- End --" line or the character 255), single message files, and
// the replies to plain-text surveys. One DBImport serves one run; every record reaches the store
// through IDataConnection::AddRecord, never through tables.
//
// Files are read as UTF-8 when they are valid UTF-8, else as Windows-1252. A line ends at CR, LF
// or CR LF, in delimited files and mail archives alike (archives written here end their lines with
// LF). The message separator "character 255" is U+00FF of the decoded text (byte 0xFF of a
// Windows-1252 file, "ÿ" of a UTF-8 one).
//
// A run works in the store's batches (BeginBatch/EndBatch): a record the store refuses rolls back
// alone and ends the file it came from; Cancel ends the whole run and keeps the records done;
// never half a record. The shared progress window spans every file of the run. Text left at the
// end of a delimited file that never made a whole record is reported, never dropped silently.
//
// The windows and later imports come through hooks handed to the constructor (the program's
// composition root binds them; the response data window hands them on): the multi-file dialog,
// the handheld platform question, and the mail, Pocket PC and interview runs. An import made
// without hooks reads the files it is given and offers no other source.
#pragma once

#include "model/FieldDictionary.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "datastores/HandheldLink.h"
#include "datastores/MailInbox.h"
#include "host/CoreCollection.h"

class AppProgress;
class IQuestion;
class IDataConnection;
class IRecordsByPosition;
class Prompter;
class VlmSurvey;

class DBImport;

// What the record import uses of the windows and sources above it.
struct DBImportHooks {
    // The file dialog for several files: the full paths in the dialog's order, an empty
    // collection after Cancel, no collection after a failure.
    std::function<std::optional<CoreCollection>(
        const QString& title, const QString& extensions, const QString& defaultFolder)>
        multiFileOpen;
    // The folder of handheld result files.
    std::function<QString()> handheldResultsFolder;
    // The handheld platform: 1 Palm, 2 Pocket PC, anything else cancelled.
    std::function<int(const QString& title)> choosePlatform;
    // The runs of the other sources, each given this import.
    // (A run installed here replaces the built-in one.)
    std::function<void(DBImport&)> fromMail;
    std::function<void(DBImport&)> fromPocketPC;
    std::function<void(DBImport&)> fromInterviews;
    // The user's inbox, made anew for each mail run; none: the mail source does nothing.
    std::function<std::unique_ptr<MailInbox>()> mailInbox;
    // The wizard engine: shows a script modally, false when the user cancelled; the answer of
    // a question of the wizard shown last (Which 1: the chosen choice's text, 2: the "|"-ended
    // series of the chosen choices' 0-based positions); the name=value export of its answers
    // (false on failure).
    std::function<bool(const QString& ScriptFile)> showWizard;
    std::function<QString(const QString& Question, int Which)> wizardAnswer;
    std::function<bool(const QString& FileName)> wizardExportNamVal;
    // The link to a Pocket PC; none: the Pocket PC source says it is not available.
    std::function<std::shared_ptr<HandheldLink>()> handheldLink;
};

class DBImport {
public:
    enum RecordSource { FromFiles = 0, FromMail = 1, FromHandheld = 2, FromInterviews = 3 };
    using Hooks = DBImportHooks;

    // `prompter` is asked every question of the run and told its outcome; `hooks` are the windows
    // and sources above the import (an import without them reads the files it is given).
    explicit DBImport(Prompter& prompter, Hooks hooks = {});
    ~DBImport();
    DBImport(const DBImport&) = delete;
    DBImport& operator=(const DBImport&) = delete;

    // The hooks this import was made with.
    const Hooks& hooks() const { return mHooks; }

    // The survey whose questionnaire names the fields and whose store receives the records.
    VlmSurvey* Survey = nullptr;

    // Sets Survey and imports from the source; refuses the tables restricted to panel users.
    void AddRecords(VlmSurvey& aSurvey, int RecordSource);
    // One delimited file with a header row (IsTSV: tabs, else commas), read by RFC 4180 or by
    // the older rules as the file shows (files/DelimitedText.h). Survey must be set.
    void AddFileSeperated(const QString& FileName, bool IsTSV);
    // The file dialog and each chosen file by its extension (Handheld: Palm result files).
    void AddFromFiles(bool Handheld);
    // A mail archive or a single message file; false when the store refused a record.
    bool AddFile3MA(const QString& Path);
    // Whether the file holds a message separator.
    bool File_Is3MA(const QString& Path);
    // One message text to one record; true also when the message gave no answers.
    bool AddMessage(const QString& Text, FieldDictionary& RecordTable);
    // Name=value lines of a message into the record table. A value goes on over the lines without
    // "=" after it (four blanks for each line break) and is converted as its field's value once
    // whole, so a continuation is checked as a numeric field's value too.
    void AddNameValuePair(const QString& Text, FieldDictionary& RecordTable);
    // A reply to a plain-text survey ("Q. " + heading marks each question's part).
    void AddTextSurvey(const QString& Text, FieldDictionary& RecordTable);
    // One imported answer into the record table; FieldName comes back as the name it was stored
    // under (unchanged when it was dropped).
    void AddToRecord(FieldDictionary& RecordTable, QString& FieldName, const QString& Value);

    // The mail run: the inbox's messages chosen in a wizard, each added once (its serial header
    // goes to ADDEDTOD.VLM as soon as its record is stored).
    void AddFromMail();
    QList<InboxMessage> MailManagement_MessagesUnAdded(const QList<InboxMessage>& Inbox);
    void MailManagement_MessagesAdded(const QList<InboxMessage>& Messages);
    static QString MailManagement_SerialHeader(const InboxMessage& Message);
    void MailManagement_CreateWizard(const QList<InboxMessage>& Inbox, const QStringList& GroupedAll,
        const QList<InboxMessage>& Unadded, const QStringList& GroupedUnadded);
    void MailManagement_WizardTooMany();
    QList<InboxMessage> MailManagement_WizardProcess(const QList<InboxMessage>& Inbox, const QStringList& GroupedAll,
        const QList<InboxMessage>& Unadded, const QStringList& GroupedUnadded);
    // The most messages the mail run lists.
    static constexpr int kMostMessages = 32767;

    // The Pocket PC run: the survey's results file copied from the device, each record added and
    // taken out of the file, the file copied back (also after a refused record, so the records
    // added are not offered again), "<n> Responses added." ("1 Response added.") at the end.
    void AddFromPPC();
    // The current record of an open results file: its answers by field name (fields 4 on).
    FieldDictionary GetPDBRecord(class HandheldDb& Db, int Handle);

    // Adds a record table as it stands (the interviewers' answers); false when the store refused.
    bool AddRecordTable(FieldDictionary& RecordTable) { return addRecord(RecordTable); }

    // Whether a tab-separated file may reach a store that takes records by position the quick way
    // (addTsvByPosition); off, every file takes the general way. Both give the same records.
    bool ByPosition = true;

    // The steps that make a delimited file's records, the general way and the quick way alike
    // (DBImportRecords.h).
    class RecordBuilder;

    // True once the user cancelled the run.
    bool Cancelled() const { return mCancelled; }
    // The records the store accepted in this run.
    int64_t RecordsAdded() const { return mAdded; }

    // A file's text: UTF-8 when valid, else Windows-1252. Throws AppError when unreadable.
    static QString ReadImportText(const QString& path);

private:
    bool addRecord(FieldDictionary& RecordTable);
    bool pollCancel();
    void step(int64_t charactersRead);
    // Where a name goes: the question and the name it is stored under (cached for the run).
    struct FieldTarget {
        std::shared_ptr<IQuestion> question;
        QString name;
        QString folded; // the name case-folded, as the record table keys it
        // The question's conversion of the values met so far (a run's values repeat: codes,
        // numbers), at most kCachedValues of them.
        QHash<QString, QString> stored;
    };
    static constexpr qsizetype kCachedValues = 1024;
    FieldTarget& targetOf(const QString& name);
    bool importTimeSubmitted();
    // The value, converted by the target's question, added to the record under its name.
    void addConverted(FieldDictionary& RecordTable, FieldTarget& target, const QString& value);
    // The value as the target's question stores it (the target has a question).
    QString convertedValue(FieldTarget& target, const QString& value);
    // AddFileSeperated's quick way for a tab-separated file into a wide store (the file store or
    // the SQL store) or the one-row-per-answer file store (DBImportByPosition.cpp): the file's bytes
    // read a piece at a time and split in place, each column's distinct texts converted once (up to
    // kCachedValues of them), the records given to the store by position, a group at a time; the
    // general way's steps for everything else. False, having done nothing, where the file, its
    // columns or the survey need the general way.
    bool addTsvByPosition(const QString& FileName, IDataConnection& dataStore, IRecordsByPosition& store);
    // The target of a delimited file's column, found once for the file: null where each value
    // takes AddToRecord's whole way (time_submitted kept as it is, or a name that fails).
    FieldTarget* columnTarget(const QString& name);

    Prompter& mPrompter;
    Hooks mHooks;
    int64_t mTotalSize = 0;
    int64_t mCharactersRead = 0;
    int64_t mAdded = 0;
    bool mCancelled = false;
    AppProgress* mProgress = nullptr;
    std::optional<bool> mImportTimeSubmitted;
    std::map<QString, FieldTarget> mTargets; // a target stays where it is while others are added
};
