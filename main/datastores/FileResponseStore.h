// What the two response database files (the wide store JetDataConnection and the
// one-row-per-answer store DeepJetConnection) do alike: the SQLite file named ".mdb", looked at
// by its first bytes before it is opened; a new file built in a temporary file beside the target
// and put in its place only when whole; the stored questionnaire, one question element per row;
// the file's name as the store's label. Each store makes its own tables and reports its failures
// under its own class name.
#pragma once

#include "datastores/DbConnection.h"
#include "datastores/RecordsByPosition.h"
#include "datastores/StoreReports.h"
#include "model/IDataConnection.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DbTransaction;
class Prompter;
class XmlDocument;

class FileResponseStore : public IDataConnection, public IRecordsByPosition {
public:
    ~FileResponseStore() override;
    FileResponseStore(const FileResponseStore&) = delete;
    FileResponseStore& operator=(const FileResponseStore&) = delete;

    // Opening looks at the file's first bytes: an SQLite database opens; an Access file of
    // earlier versions of the program ("Standard Jet DB" or "Standard ACE DB" at offset 4) is
    // refused with a message saying so, and any other file is refused as not a response database.
    bool OpenConnection(const QString& ConnectionString) override;
    // The store's tables and the questionnaire, one row per child element of its document's root,
    // in a temporary file beside MdbFilename that takes its place when whole: a failed creation
    // leaves the file that was there.
    bool CreateDatabase(Questionnaire& Questionnaire, const QString& MdbFilename = QString()) override;
    QString DataSource() override { return mPath; }
    // The file's name.
    QString Label() override;
    // Ends a batch left open (its records taken back) and closes the file.
    void CloseConnection() override;
    bool GetQuestionnaire(Questionnaire& LinkedQuestionnaire) override;
    // A batch is one transaction.
    bool BeginBatch() override;
    bool EndBatch() override;
    QString LastRecordKey() override { return mLastKey; }
    // The connection's (DbConnection::writeMark): also the changes other connections make to the
    // file.
    uint64_t WriteMark() override { return mDb.writeMark(); }

    // The stored questionnaire as a document under a root "Questionnaire" without attributes;
    // no value when a row is no element or cannot be read (reported).
    virtual std::optional<XmlDocument> XmlQuestionData() = 0;
    // Writes the records as tab-separated text: the field names, then one line per record (the
    // key column left out).
    void SaveAsTSV(const QString& FileName);
    // The path the store was opened with.
    QString DatabasePath() const { return mPath; }
    // The connection, for the exports and tests that read the file beside the store.
    DbConnection& connection() { return mDb; }

    // What the first bytes of a file say it is.
    enum class FileKind { Missing, ResponseDatabase, AccessDatabase, Other };
    static FileKind SniffFile(const QString& path);

protected:
    // The store's messages go to `prompts`; its failures are reported under `className`.
    FileResponseStore(Prompter& prompts, const QString& className);

    // Makes the store's tables in a new database and gives the statement that adds one question
    // element (bound as its only value). Called before the questionnaire is written, so a
    // questionnaire that cannot be laid out is refused first; the tables are made inside the
    // creation's transaction.
    using TableMaker = std::function<QString(DbConnection& db)>;
    virtual TableMaker newTables(Questionnaire& questionnaire) = 0;
    // Inside the opening's report, after the file opened: throws when the store cannot use it.
    virtual void checkOpened() { }
    // After the opening succeeded and the path was kept.
    virtual void opened() = 0;
    // After the file closed: forgets what the store read of it.
    virtual void closed() = 0;
    // Before a batch's transaction begins, and after it committed.
    virtual void batchStarting() { }
    virtual void batchCommitted() { }

    const StoreReports mReports;
    Prompter& mPrompts;
    DbConnection mDb;
    QString mPath;
    std::unique_ptr<DbTransaction> mBatch;
    QString mLastKey;
};
