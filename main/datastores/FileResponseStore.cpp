/*
 * Opens, creates and closes the SQLite file behind a response store and groups record writes into
 * batches. The table layout is left to the subclass, which supplies newTables and the hooks around
 * opening, closing and batches. Steps that can fail run as lambdas inside mReports, so a thrown
 * AppError comes back to the caller as false. mDb, mBatch and mPath are shared: a batch is a
 * transaction on mDb, so it has to end before mDb closes, and mPath is set only once an opening
 * has succeeded.
 */
#include "datastores/FileResponseStore.h"

#include "datastores/DbTransaction.h"
#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/xml/XmlDocument.h"
#include "model/Questionnaire.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

FileResponseStore::FileResponseStore(Prompter& prompts, const QString& className)
    : mReports(className)
    , mPrompts(prompts)
{
}

// Members are destroyed in reverse order of declaration, so a batch still open goes before the mDb
// it works on. The destructor is defined here because the header only declares DbTransaction, and
// unique_ptr needs the whole type to delete it.
FileResponseStore::~FileResponseStore() = default;

FileResponseStore::FileKind FileResponseStore::SniffFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return FileKind::Missing;
    // Twenty bytes are enough for both tests: the SQLite signature takes bytes 0 to 15 with its
    // closing zero, the Access names bytes 4 to 18. A shorter or empty file matches neither and
    // ends as Other.
    const QByteArray head = file.read(20);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")) && head.size() >= 16)
        return FileKind::ResponseDatabase;
    const QByteArray at4 = head.mid(4, 15);
    if (at4 == QByteArrayLiteral("Standard Jet DB") || at4 == QByteArrayLiteral("Standard ACE DB"))
        return FileKind::AccessDatabase;
    return FileKind::Other;
}

bool FileResponseStore::CreateDatabase(Questionnaire& Questionnaire, const QString& MdbFilename)
{
    // The store lets go of its own file first, which may be the very one about to be replaced. It
    // stays closed afterwards, so a caller that wants to add records must call OpenConnection.
    CloseConnection();
    const QString context = QStringLiteral("The following error occurred while creating the database.\r\n"
                                           "Please double check your questionnaire for proper question "
                                           "headings and formatting.");
    // Holds the name of the unfinished file for as long as there is one to delete; it lives
    // outside the lambda so that the cleanup below also runs after a throw.
    QString temporary;
    const bool created = mReports.reported(mPrompts, context, "CreateDatabase", [&] {
        const QFileInfo target(MdbFilename);
        if (MdbFilename.isEmpty() || target.isDir())
            throw AppError(75, QLatin1String("Cannot create the database ") + MdbFilename + QLatin1Char('.'));
        // The file is made in the target's own directory so that the later rename stays within one
        // file system. For "/data/s.mdb" the pattern is "/data/.s.mdb.XXXXXX", with the X's
        // replaced by Qt to get an unused name.
        QTemporaryFile file(target.absolutePath() + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            throw AppError(75, QLatin1String("Cannot create a file in ") + target.absolutePath() + QLatin1Char('.'));
        temporary = file.fileName();
        file.close();

        const TableMaker makeTables = newTables(Questionnaire);
        const std::optional<XmlDocument> document = Questionnaire.XmlSaveDocument();
        if (!document)
            throw AppError(5, QStringLiteral("The questionnaire cannot be written."));

        DbConnection db;
        db.openFile(temporary, true);
        // Declared after db, so a throw in the steps below destroys the transaction while its
        // connection still exists.
        DbTransaction transaction(db);
        const QString insert = makeTables(db);
        for (const XmlNode& element : document->documentElement().childElements())
            db.execute(insert, { element.xml() });
        transaction.commit();
        // The connection must be finished with the file before its name changes, since SQLite
        // finds its journal by the database's path.
        db.close();

        std::error_code error;
        std::filesystem::rename(temporary.toStdString(), MdbFilename.toStdString(), error);
        if (error)
            throw AppError(75,
                QLatin1String("Cannot replace ") + MdbFilename + QLatin1String(": ")
                    + QString::fromStdString(error.message()));
        // The temporary name no longer exists after the rename; clearing it tells the cleanup that
        // nothing is left to remove.
        temporary.clear();
    });
    if (!temporary.isEmpty())
        QFile::remove(temporary);
    return created;
}

bool FileResponseStore::OpenConnection(const QString& ConnectionString)
{
    CloseConnection();
    const QString context = QLatin1String("Error connecting to the database.\r\n") + ConnectionString;
    const bool open = mReports.reported(mPrompts, context, "OpenConnection", [&] {
        switch (SniffFile(ConnectionString)) {
        case FileKind::Missing:
            throw AppError(Rt::ErrFileNotFound, QStringLiteral("The file does not exist or cannot be read."));
        case FileKind::AccessDatabase:
            throw AppError(3343,
                QStringLiteral("This is a Microsoft Access database, as earlier versions of the program wrote "
                               "them. Response databases are now kept in another format, and Access files "
                               "cannot be opened."));
        case FileKind::Other:
            throw AppError(3343, QStringLiteral("The file is not a response database."));
        case FileKind::ResponseDatabase:
            break;
        }
        mDb.openFile(ConnectionString, false);
        checkOpened();
    });
    // checkOpened can refuse a file that is already open, so the connection is closed here as
    // well; mPath and opened() are not reached.
    if (!open) {
        mDb.close();
        return false;
    }
    mPath = ConnectionString;
    opened();
    return true;
}

void FileResponseStore::CloseConnection()
{
    mBatch.reset();
    mDb.close();
    closed();
}

bool FileResponseStore::BeginBatch()
{
    // A call while a batch is open joins it and succeeds without running batchStarting again, so
    // batches do not nest: the first EndBatch commits everything.
    return mReports.logged("BeginBatch", false, [&] {
        if (!mBatch) {
            batchStarting();
            mBatch = std::make_unique<DbTransaction>(mDb);
        }
        return true;
    });
}

bool FileResponseStore::EndBatch()
{
    return mReports.logged("EndBatch", false, [&] {
        if (!mBatch)
            return true;
        // The batch leaves mBatch before the commit. If the commit throws, the store holds no
        // batch any more, batchCommitted is skipped, and a further EndBatch finds nothing to do
        // and returns true.
        std::unique_ptr<DbTransaction> batch = std::move(mBatch);
        batch->commit();
        batchCommitted();
        return true;
    });
}

QString FileResponseStore::Label()
{
    return QFileInfo(mPath).fileName();
}

bool FileResponseStore::GetQuestionnaire(Questionnaire& LinkedQuestionnaire)
{
    return mReports.logged("GetQuestionnaire", false, [&] {
        const std::optional<XmlDocument> document = XmlQuestionData();
        return document && LinkedQuestionnaire.XmlLoadDocument(mPrompts, *document, false);
    });
}

void FileResponseStore::SaveAsTSV(const QString& FileName)
{
    SaveAs(FileName, QStringLiteral("\t"));
}
