/*
 * Turns the Notes calls into files in a folder named in the user's registry settings. The session
 * checks the folder and its path is handed down through database and document; a database has to
 * be opened before it makes documents. A document only gathers items and embedded files until
 * Send, which copies the files and then commits the memo. Failures come out as AppError.
 */
#include "mail/NotesDropFolder.h"

#include "host/AppError.h"
#include "host/CoreRandom.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "mail/core/Helpers.h"
#include "mail/core/VlmMailSettings.h"
#include "registry/RegAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>

namespace NotesDropFolder {

const QString kValueName = QStringLiteral("Notes Drop Folder");

namespace {

QString loginName()
{
    // The password database is asked first, by the real user id; the USER variable, which may be
    // unset, serves only when there is no entry.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// Reduces a path to a single plain file name: control characters and separators become "_",
// leading dots go, and an empty rest becomes "attachment". For example "/tmp/..a\tb", with a tab
// in it, ends as "a_b".
QString confinedName(const QString& name)
{
    QString out = File_NameFromPath(name);
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\')
            c = u'_';
    }
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("attachment") : out;
}

struct Embedded {
    QString item;
    QString source;
    QString name;
};

// Writes into the file list owned by the Document that made it, through a plain pointer, so it
// must not be used after that document is gone, even though callers hold it by shared_ptr.
class RichText final : public NotesRichTextItem {
public:
    RichText(QString item, QList<Embedded>* files)
        : mItem(std::move(item))
        , mFiles(files)
    {
    }
    void EMBEDOBJECT(int32_t type, const QString&, const QString& source, const QString& name) override
    {
        if (type != 1454)
            throw AppError(Rt::ErrInvalidPropertyValue);
        // Checked while embedding, so a missing file or a directory is reported before Send writes
        // anything. The contents are read only in Send, so the source has to stay in place until
        // then.
        if (!QFileInfo(source).isFile())
            throw AppError(Rt::ErrFileNotFound, Rt::errorText(Rt::ErrFileNotFound) + QLatin1String(": ") + source);
        mFiles->append({ mItem, source, name });
    }

private:
    QString mItem;
    QList<Embedded>* mFiles;
};

class Document final : public NotesDocument {
public:
    explicit Document(QString folder)
        : mFolder(std::move(folder))
    {
    }
    void setItem(const QString& name, const QVariant& value) override
    {
        // Item names ignore case: setting "subject" after "Subject" replaces the value but keeps
        // the first spelling and its place in the memo.
        for (auto& item : mItems) {
            if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
                item.second = value;
                return;
            }
        }
        mItems.append({ name, value });
    }
    void setSAVEMESSAGEONSEND(bool save) override { mSave = save; }
    std::shared_ptr<NotesRichTextItem> CREATERICHTEXTITEM(const QString& name) override
    {
        return std::make_shared<RichText>(name, &mFiles);
    }
    void Send(bool attachForm) override
    {
        // The random text keeps apart two memos sent within the same millisecond; the time in
        // front, in UTC, makes names sort by sending time.
        const QString id = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + u'-'
            + CoreRandom().RandomText(8);
        // The files first, the memo last: whoever collects memos finds each one whole.
        QStringList lines;
        for (const auto& [name, value] : mItems)
            lines << itemLines(name, value);
        lines << QLatin1String("SaveMessageOnSend: ") + (mSave ? u'1' : u'0');
        lines << QLatin1String("AttachForm: ") + (attachForm ? u'1' : u'0');
        if (!mFiles.isEmpty()) {
            const QString files = mFolder + u'/' + id + QLatin1String(".files");
            if (!QDir().mkpath(files))
                throw AppError(Rt::ErrPathFileAccess);
            // The number in front keeps files of the same name apart, as in "1-report.txt" and
            // "2-report.txt"; QFile::copy refuses to overwrite an existing file.
            int n = 0;
            for (const Embedded& e : mFiles) {
                // Stored under the file's own name (after its last "/" or "\"), kept inside the folder.
                const QString stored = QString::number(++n) + u'-' + confinedName(e.source);
                // A failed copy throws before the memo is created, so no memo refers to a file
                // that did not arrive.
                if (!QFile::copy(e.source, files + u'/' + stored))
                    throw AppError(Rt::ErrPathFileAccess, QLatin1String("The file could not be copied: ") + e.source);
                lines << e.item + QLatin1String(": ") + id + QLatin1String(".files/") + stored;
            }
        }
        QSaveFile memo(mFolder + u'/' + id + QLatin1String(".memo"));
        if (!memo.open(QIODevice::WriteOnly))
            throw AppError(Rt::ErrPathFileAccess, memo.errorString());
        memo.write(lines.join(QLatin1String("\n")).toUtf8() + '\n');
        if (!commitWhole(memo))
            throw AppError(Rt::ErrPathFileAccess, memo.errorString());
    }

private:
    static QStringList itemLines(const QString& name, const QVariant& value)
    {
        QStringList values;
        // A list gives one line per entry, so an empty list gives no line, while an empty text
        // still gives its name and colon.
        if (value.typeId() == QMetaType::QStringList)
            values = value.toStringList();
        else if (value.typeId() == QMetaType::QDateTime)
            values << value.toDateTime().toString(Qt::ISODate);
        else
            values << value.toString();
        QStringList out;
        for (const QString& v : values) {
            QString text = v;
            // CRLF is replaced before a lone CR, otherwise one line break would turn into two. A
            // Body of "a", CRLF, "b" becomes the lines "Body: a" and " b"; the leading blank keeps
            // "b" from being read as a new item.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(u'\r', u'\n');
            out << name + QLatin1String(": ") + text.replace(QLatin1String("\n"), QLatin1String("\n "));
        }
        return out;
    }

    QString mFolder;
    QList<QPair<QString, QVariant>> mItems;
    QList<Embedded> mFiles;
    bool mSave = false;
};

class Database final : public NotesDatabase {
public:
    explicit Database(QString folder)
        : mFolder(std::move(folder))
    {
    }
    bool ISOPEN() override { return mOpen; }
    // Does not throw when the folder has gone; callers learn the outcome from ISOPEN, and
    // CREATEDOCUMENT refuses to work without it.
    void OPENMAIL() override { mOpen = QFileInfo(mFolder).isDir(); }
    std::shared_ptr<NotesDocument> CREATEDOCUMENT() override
    {
        if (!mOpen)
            throw AppError(Rt::ErrPathNotFound);
        return std::make_shared<Document>(mFolder);
    }

private:
    QString mFolder;
    bool mOpen = false;
};

class Session final : public NotesSession {
public:
    explicit Session(QString folder)
        : mFolder(std::move(folder))
    {
    }
    QString UserName() override { return loginName(); }
    // Every mail file of the user is the drop folder.
    std::shared_ptr<NotesDatabase> GETDATABASE(const QString&, const QString&) override
    {
        return std::make_shared<Database>(mFolder);
    }

private:
    QString mFolder;
};

} // namespace

std::unique_ptr<NotesSession> session()
{
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(VlmMailSettings::kKey);
    const QString folder = key.Value(kValueName);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw AppError(Rt::ErrCannotCreateObject);
    return std::make_unique<Session>(folder);
}

NotesSessionFactory factory()
{
    // The folder is looked up at each call of the factory, not once when the factory is made.
    return [] { return session(); };
}

} // namespace NotesDropFolder
