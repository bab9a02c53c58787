/*
 * Turns a page received from the update service into files in the program's per-user folders.
 * EnterprisePage_HiddenFields scans the HTML for the hidden inputs of the first form,
 * EnterpriseFiles_FromFields groups these into files by the first letter of their names, and
 * AddFiles checks each file's name and folder before writing it. The order of the fields carries
 * meaning, so each stage keeps it. Environments and styles reach the rest of the program through
 * the caller's hooks, and styles also through the signal of enterpriseNotices. The request address
 * is built separately from the registry setting and the customer's names.
 */
#include "appenv/EnterpriseFiles.h"

#include "appenv/ApplicationData.h"
#include "files/Base64File.h"
#include "files/FileName.h"
#include "files/File_ReadWrite.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>
#include <optional>

namespace {

// The procedure name under which AddFiles logs and reports its problems.
const QString kAddFiles = QStringLiteral("AddFiles");

// The program's data folders that received files may go to.
const QStringList& dataFolders()
{
    // These spellings are also the folder names used on disk: a location is matched against them
    // without regard to case and replaced by the entry.
    static const QStringList folders = { QStringLiteral("Auto Dropdown"), QStringLiteral("Backup"),
        QStringLiteral("Dictionaries"), QStringLiteral("Help"), QStringLiteral("Libraries"), QStringLiteral("Reserved"),
        QStringLiteral("Samples"), QStringLiteral("Settings"), QStringLiteral("Styles"), QStringLiteral("Templates") };
    return folders;
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// A linear scanner over the page: tags with their attributes, comments and the raw text of
// script and style elements skipped.
class PageScanner {
public:
    // Only a reference to the text is kept, so the text must outlive the scanner.
    explicit PageScanner(const QString& text)
        : mText(text)
    {
    }

    struct Tag {
        QString name; // lower case; "/form" for an end tag
        QList<QPair<QString, QString>> attributes; // names lower case, values as written
    };

    // The next tag, or nothing at the end of the text.
    std::optional<Tag> next()
    {
        // Each pass moves mPos beyond the "<" it found, so the loop ends on malformed text too. In
        // "a < b <input>" the first "<" is followed by no name and is passed over, and the second
        // gives the tag "input".
        const qsizetype n = mText.size();
        while (mPos < n) {
            const qsizetype lt = mText.indexOf(u'<', mPos);
            if (lt < 0) {
                mPos = n;
                return std::nullopt;
            }
            mPos = lt + 1;
            if (mText.mid(mPos, 3) == QLatin1String("!--")) {
                const qsizetype end = mText.indexOf(QLatin1String("-->"), mPos + 3);
                // A comment that is never closed takes the rest of the page with it.
                mPos = end < 0 ? n : end + 3;
                continue;
            }
            bool endTag = false;
            if (mPos < n && mText.at(mPos) == u'/') {
                endTag = true;
                ++mPos;
            }
            const qsizetype nameStart = mPos;
            while (mPos < n && mText.at(mPos).isLetterOrNumber())
                ++mPos;
            if (mPos == nameStart) {
                if (mPos < n && (mText.at(mPos) == u'!' || mText.at(mPos) == u'?')) {
                    const qsizetype end = mText.indexOf(u'>', mPos);
                    mPos = end < 0 ? n : end + 1;
                }
                continue; // a "<" that opens no tag is text
            }
            Tag tag;
            tag.name = mText.mid(nameStart, mPos - nameStart).toLower();
            readAttributes(tag);
            if (endTag) {
                tag.name.prepend(u'/');
                // readAttributes still had to run for an end tag, because it is what moves mPos
                // past the ">".
                tag.attributes.clear();
            } else if (tag.name == QLatin1String("script") || tag.name == QLatin1String("style")
                || tag.name == QLatin1String("textarea") || tag.name == QLatin1String("title")) {
                // Raw text up to the element's end tag: a "<form" inside a script is no form.
                const QString close = QLatin1String("</") + tag.name;
                const qsizetype end = mText.indexOf(close, mPos, Qt::CaseInsensitive);
                // mPos stops on the end tag, not behind it, so the following call returns it as
                // "/script". Without an end tag the rest of the page is skipped.
                mPos = end < 0 ? n : end;
            }
            return tag;
        }
        return std::nullopt;
    }

private:
    // Starts just behind the tag name and leaves mPos behind the closing ">", or at the end of the
    // text when there is none. A "/" between attributes is skipped like a space, so "<input/>"
    // reads as "<input>".
    void readAttributes(Tag& tag)
    {
        const qsizetype n = mText.size();
        while (mPos < n) {
            while (mPos < n && (isSpace(mText.at(mPos)) || mText.at(mPos) == u'/'))
                ++mPos;
            if (mPos >= n)
                return;
            if (mText.at(mPos) == u'>') {
                ++mPos;
                return;
            }
            const qsizetype nameStart = mPos;
            while (mPos < n && !isSpace(mText.at(mPos)) && mText.at(mPos) != u'=' && mText.at(mPos) != u'>'
                && mText.at(mPos) != u'/')
                ++mPos;
            if (mPos == nameStart) {
                // Only a "=" with no name before it gets here; without this step the loop would
                // stay on it for good.
                ++mPos; // a stray character
                continue;
            }
            const QString name = mText.mid(nameStart, mPos - nameStart).toLower();
            while (mPos < n && isSpace(mText.at(mPos)))
                ++mPos;
            QString value;
            if (mPos < n && mText.at(mPos) == u'=') {
                ++mPos;
                while (mPos < n && isSpace(mText.at(mPos)))
                    ++mPos;
                if (mPos < n && (mText.at(mPos) == u'"' || mText.at(mPos) == u'\'')) {
                    const QChar quote = mText.at(mPos);
                    const qsizetype end = mText.indexOf(quote, mPos + 1);
                    // With the opening quote at 10 and the closing one at 13, the value is the 2
                    // characters from 11 and scanning goes on at 14. An unclosed quote takes
                    // everything to the end of the text.
                    const qsizetype stop = end < 0 ? n : end;
                    value = mText.mid(mPos + 1, stop - mPos - 1);
                    mPos = end < 0 ? n : end + 1;
                } else {
                    const qsizetype start = mPos;
                    // A "/" does not end an unquoted value, so value=a/b is read whole.
                    while (mPos < n && !isSpace(mText.at(mPos)) && mText.at(mPos) != u'>')
                        ++mPos;
                    value = mText.mid(start, mPos - start);
                }
            }
            // The first of two attributes of one name counts, as in a browser.
            bool seen = false;
            for (const auto& a : std::as_const(tag.attributes))
                seen = seen || a.first == name;
            // Attributes beyond the 64th are still read, to keep the position right, but dropped.
            // The limit also bounds the search for repeated names.
            if (!seen && tag.attributes.size() < 64)
                tag.attributes.append({ name, value });
        }
    }

    const QString& mText;
    qsizetype mPos = 0;
};

// The name must be given in lower case, as the scanner stores it. A missing attribute and one
// without a value both give an empty text.
QString attribute(const PageScanner::Tag& tag, const QString& name)
{
    for (const auto& a : tag.attributes) {
        if (a.first == name)
            return a.second;
    }
    return QString();
}

// The existing entry of the folder whose name matches without regard to case, else the name.
QString existingName(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + name))
        return name;
    // QDir::System makes the listing include links whose target is gone. QFileInfo::exists says no
    // for those, and AddFiles must still find them to refuse them.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QUrl EnterpriseRequestUrl(const QString& serviceBase, const QString& customerName, const QString& customerCompany)
{
    QUrl url(serviceBase);
    // Replaces whatever path the base address had; only its scheme, host and port carry over to
    // the request.
    url.setPath(QString::fromLatin1(kEnterpriseServicePath));
    QUrlQuery query;
    // Encoded here in full: QUrlQuery on its own would pass "+" and "&" through as delimiters.
    query.addQueryItem(QStringLiteral("u"), QString::fromLatin1(QUrl::toPercentEncoding(customerName)));
    query.addQueryItem(QStringLiteral("c"), QString::fromLatin1(QUrl::toPercentEncoding(customerCompany)));
    url.setQuery(query);
    return url;
}

QString EnterpriseServiceBase()
{
    // GetRegistryValue prefers the machine's value to the user's, so the built-in address serves
    // only when neither is set.
    const QString configured = appData().GetRegistryValue(QStringLiteral("EnterpriseUpdateService"), QString());
    return configured.isEmpty() ? QStringLiteral("https://updates.velmora.example") : configured;
}

bool EnterpriseServiceConfigured()
{
    // The built-in address does not count here: the answer is true only when the registry names a
    // service.
    return !appData().GetRegistryValue(QStringLiteral("EnterpriseUpdateService"), QString()).trimmed().isEmpty();
}

QList<QPair<QString, QString>> EnterprisePage_HiddenFields(const QString& pageText)
{
    QList<QPair<QString, QString>> fields;
    PageScanner scanner(pageText);
    bool inForm = false;
    while (auto tag = scanner.next()) {
        if (!inForm) {
            // Everything before the first form is ignored, inputs included, and the form tag
            // itself is used up here.
            inForm = tag->name == QLatin1String("form");
            continue;
        }
        if (tag->name == QLatin1String("/form"))
            break; // only the first form carries files
        if (tag->name != QLatin1String("input"))
            continue;
        const QString name = CoreStringUtil::HtmlDecode(attribute(*tag, QStringLiteral("name")));
        // The type is compared without regard to case or surrounding blanks. A usable name needs
        // its kind letter and at least one more character, such as "L1".
        if (attribute(*tag, QStringLiteral("type")).trimmed().toUpper() != QLatin1String("HIDDEN") || name.size() < 2)
            continue;
        fields.append({ name, CoreStringUtil::HtmlDecode(attribute(*tag, QStringLiteral("value"))) });
    }
    return fields;
}

// A small state machine: L starts a file with its location, F names it and C gives the contents
// and completes it. L1=Styles, F1=a.css, C1=... yields one file. What follows the letter is not
// compared, so only the order ties fields together, and a file whose C never comes is dropped.
QList<EnterpriseFile> EnterpriseFiles_FromFields(const QList<QPair<QString, QString>>& fields)
{
    QList<EnterpriseFile> files;
    std::optional<EnterpriseFile> open;
    for (const auto& [name, raw] : fields) {
        if (name.size() < 2)
            continue;
        const QString value = CoreStringUtil::HtmlDecode(raw);
        switch (name.at(0).unicode()) {
        case u'L':
            // Starts afresh, discarding an earlier file that got no contents.
            open = EnterpriseFile();
            open->Location = value;
            break;
        case u'F':
            if (!open)
                open = EnterpriseFile();
            open->FileName = value;
            break;
        case u'C':
            if (!open) {
                Debug_ConditionFailure(
                    QLatin1String("WebBrowser1_DocumentComplete\r\nContents without a file: ") + name);
                break;
            }
            open->Contents = value;
            files.append(*open);
            // Closes the file, so a second C in a row is reported instead of storing the same file
            // twice.
            open.reset();
            break;
        default:
            Debug_IllegalCase(QString(name.at(0)), QString());
        }
    }
    return files;
}

QList<EnterpriseFile> EnterprisePage_Files(const QString& pageText)
{
    return EnterpriseFiles_FromFields(EnterprisePage_HiddenFields(pageText));
}

// AddFiles puts these two into UserDir whatever location came with them.
bool IsUserFile(const QString& FileName)
{
    const QString upper = FileName.toUpper();
    return upper == QLatin1String("ENTERPRISE.INI") || upper == QLatin1String("QUORVEXA.INI");
}

QString EnterpriseLocationFolder(const QString& Location)
{
    // Empty but not null: it stands for the program's per-user folder itself, while the null text
    // returned at the end means an unknown location. AddFiles tells the two apart with isNull, so
    // the difference must be kept.
    if (Location.isEmpty())
        return QLatin1String("");
    for (const QString& folder : dataFolders()) {
        if (folder.compare(Location, Qt::CaseInsensitive) == 0)
            return folder;
    }
    return QString();
}

// The name is appended to a folder path, so separators, ":" and control characters are refused, as
// are "." and "..". Dots inside a name are fine: "a..b" passes.
bool EnterpriseIsBareFileName(const QString& FileName)
{
    if (FileName.isEmpty() || FileName == QLatin1String(".") || FileName == QLatin1String(".."))
        return false;
    for (const QChar c : FileName) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

// Returns how many files were dealt with. A file refused for its name, folder or a link is logged
// and skipped, and the others go on; an exception ends the loop, but files already written stay
// and remain counted.
int AddFiles(const QList<EnterpriseFile>& Files, const EnterpriseStoreHooks& hooks)
{
    int stored = 0;
    bool styles = false;
    guarded(kAddFiles, [&] {
        ApplicationData& data = appData();
        const QString programFolder = HostPaths::userDataDir() + u'/';
        for (const EnterpriseFile& file : Files) {
            // Noted before any check, so the styles notice goes out even if this file is refused
            // below.
            if (file.Location.toUpper() == QLatin1String("STYLES"))
                styles = true;
            if (!EnterpriseIsBareFileName(file.FileName)) {
                Debug_Log(Rt::ErrBadFileName,
                    QLatin1String("A received file name is not a plain file name: ") + file.FileName, kAddFiles);
                continue;
            }
            QString folder;
            if (IsUserFile(file.FileName)) {
                folder = data.UserDir;
            } else {
                const QString sub = EnterpriseLocationFolder(file.Location);
                if (sub.isNull()) {
                    Debug_Log(Rt::ErrBadFileName,
                        QLatin1String("A received file's folder is not one of the program's: ") + file.Location,
                        kAddFiles);
                    continue;
                }
                folder = sub.isEmpty() ? programFolder : programFolder + sub + u'/';
            }
            // cleanPath removes the trailing "/"; with it the system would follow a link and
            // describe its target, and the link test would miss it.
            const QFileInfo folderInfo(QDir::cleanPath(folder));
            if (folderInfo.isSymLink()) {
                Debug_Log(Rt::ErrPathFileAccess, QLatin1String("The folder is a link: ") + folder, kAddFiles);
                continue;
            }
            const QString upper = file.FileName.toUpper();
            QString target;
            // Inifile() gives the path the settings store works on, so the received settings
            // replace that very file.
            if (upper == QLatin1String("QUORVEXA.INI"))
                target = data.Inifile();
            else
                target = folder + existingName(folder, file.FileName);
            if (QFileInfo(target).isSymLink()) {
                Debug_Log(Rt::ErrPathFileAccess, QLatin1String("The file is a link: ") + target, kAddFiles);
                continue;
            }

            // Received environments are not written under their own name: they go to a temporary
            // file whose path is handed to the merge hook, which can join them to the existing
            // ones. The file counts as stored even when no hook is set.
            if (upper == QLatin1String("ENVIRONMENT.XML")) {
                const QString temp = data.RandomFile(QStringLiteral("xml"));
                if (temp.isEmpty() || !File_Output(temp, file.Contents, true))
                    throw AppError(Rt::ErrPathFileAccess, QStringLiteral("The received environments cannot be kept."));
                if (hooks.mergeEnvironments)
                    hooks.mergeEnvironments(temp);
                ++stored;
                continue;
            }
            // A received default.xml also removes the user's own user.xml, whatever its letter
            // case, before the new file is written.
            if (upper == QLatin1String("DEFAULT.XML"))
                File_Delete(data.UserDir + existingName(data.UserDir, QStringLiteral("user.xml")));
            // Images arrive as Base64 text, because a form field cannot carry raw bytes; other
            // files are written as the text they are.
            if (FileName_IsImageExt(file.FileName))
                Base64DecodeToFile(file.Contents, target);
            else
                File_Write(target, true, file.Contents);
            if (upper == QLatin1String("QUORVEXA.INI"))
                AppCon_Init(); // the store saves over the file at exit: take the received lines in now
            ++stored;
        }
    });
    // Runs once after all files, not per file, and in a guard of its own: styles written before a
    // failure are still announced, and a failing hook does not change the count. The hook runs
    // before the signal.
    if (styles) {
        guarded(kAddFiles, [&] {
            if (hooks.stylesChanged)
                hooks.stylesChanged();
            emit enterpriseNotices().stylesChanged();
        });
    }
    return stored;
}

EnterpriseNotices& enterpriseNotices()
{
    // One object for the whole program, made on first use, so receivers and AddFiles share the
    // same sender.
    static EnterpriseNotices notices;
    return notices;
}
