/*
 * Finds the web browsers installed on a desktop that follows the XDG folder layout.
 * DesktopBrowsers walks the applications folders in order of precedence, has DesktopEntry_Read
 * parse each file, keeps entries that count as browsers and resolves their command through
 * DesktopEntry_Program. Entry ids and programs already met are remembered during the walk, so
 * folder order decides which duplicate survives. The result is sorted only at the end.
 */
#include "platform/DesktopEntries.h"

#include "host/DesktopDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

// In bytes, 1,048,576. A larger file is skipped before its content is read into memory.
constexpr qint64 kLargestEntry = 1 << 20;

bool isTrue(const QString& value)
{
    return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QStringList listOf(const QString& value)
{
    QStringList out;
    // Blank items are dropped as well as empty ones: "a; ;b;" gives "a" and "b".
    for (const QString& item : value.split(u';', Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            out << item.trimmed();
    return out;
}

// The folders desktop entries are looked for in, the user's own first.
QStringList applicationFolders()
{
    QStringList folders;
    // An unset variable and an empty one are treated alike, and both take the default folder.
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QLatin1String("/.local/share");
    folders << home + QLatin1String("/applications");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts))
        folders << dir + QLatin1String("/applications");
    return folders;
}

// The desktop file id the desktop names its default web browser by; empty when it names none.
QString defaultBrowserId()
{
    return Desktop_DefaultSchemeHandler(QStringLiteral("http"));
}

} // namespace

std::optional<DesktopEntry> DesktopEntry_Read(const QByteArray& text)
{
    DesktopEntry entry;
    bool found = false;
    bool inEntry = false;
    QString type;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // The last line may lack its newline; start then moves past the end and the loop stops.
        if (end < 0)
            end = text.size();
        const QString line = QString::fromUtf8(text.constData() + start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other group header switches reading off, so an Exec line in a later group cannot
            // replace the entry's own.
            inEntry = line == QLatin1String("[Desktop Entry]");
            found = found || inEntry;
            continue;
        }
        if (!inEntry)
            continue;
        // Only the first "=" divides the line: "Exec=app --x=1" gives the value "app --x=1".
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // When a key is repeated the last value wins, except for hidden: once either of its keys
        // is true it stays so.
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Categories"))
            entry.categories = listOf(value);
        else if (key == QLatin1String("MimeType"))
            entry.mimeTypes = listOf(value);
        else if (key == QLatin1String("Hidden") || key == QLatin1String("NoDisplay"))
            entry.hidden = entry.hidden || isTrue(value);
        else if (key == QLatin1String("Type"))
            type = value;
    }
    if (!found)
        return std::nullopt;
    // Decided after the loop because Type may stand anywhere in the group; without it the entry is
    // no application.
    entry.application = type == QLatin1String("Application");
    return entry;
}

QString DesktopEntry_Program(const QString& exec)
{
    const QString line = exec.trimmed();
    QString first;
    if (line.startsWith(u'"')) {
        // A quoted word: up to the closing quote, "\" escaping the next character.
        for (qsizetype i = 1; i < line.size(); ++i) {
            const QChar c = line.at(i);
            // A backslash at the very end has nothing to escape and is taken as an ordinary
            // character.
            if (c == u'\\' && i + 1 < line.size()) {
                first += line.at(++i);
                continue;
            }
            if (c == u'"')
                break;
            first += c;
        }
    } else {
        first = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
    }
    // A word beginning with "%" is a field code to be filled in at launch, not a program.
    if (first.isEmpty() || first.startsWith(u'%'))
        return {};
    // A path is checked where it stands and not searched for. The isFile test is needed because a
    // folder can carry the executable permission too.
    if (first.contains(u'/'))
        return QFileInfo(first).isExecutable() && QFileInfo(first).isFile() ? first : QString();
    return QStandardPaths::findExecutable(first);
}

QList<InstalledBrowser> DesktopBrowsers()
{
    const QString defaultId = defaultBrowserId();
    QSet<QString> seenIds;
    QSet<QString> seenPrograms;
    QList<InstalledBrowser> browsers;
    for (const QString& folder : applicationFolders()) {
        QDirIterator it(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id: the path below the folder, "/" made "-"; an earlier folder's entry wins.
            QString id = path.mid(folder.size() + 1);
            // For example "kde/foo.desktop" below the folder becomes "kde-foo.desktop", the form
            // in which the default browser's id is compared.
            id.replace(u'/', u'-');
            if (seenIds.contains(id))
                continue;
            // Noted before the file is opened or judged, so a hidden or unreadable entry in the
            // user's folder still masks one with the same id in a later folder.
            seenIds.insert(id);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestEntry)
                continue;
            const std::optional<DesktopEntry> entry = DesktopEntry_Read(file.readAll());
            if (!entry || !entry->application || entry->hidden || entry->name.isEmpty())
                continue;
            const bool isDefault = !defaultId.isEmpty() && id == defaultId;
            const bool browser = entry->categories.contains(QLatin1String("WebBrowser"))
                || entry->mimeTypes.contains(QLatin1String("x-scheme-handler/http"));
            // The desktop's default is kept even when its entry declares neither the category nor
            // the scheme.
            if (!browser && !isDefault)
                continue;
            const QString program = DesktopEntry_Program(entry->exec);
            if (program.isEmpty() || seenPrograms.contains(program))
                continue;
            // Noted only once an entry is accepted, so a rejected entry does not keep out a later
            // one that starts the same program.
            seenPrograms.insert(program);
            browsers.append({ entry->name, program, isDefault });
        }
    }
    // The stable sort leaves entries whose names differ only in case in the order they were found.
    std::stable_sort(browsers.begin(), browsers.end(), [](const InstalledBrowser& a, const InstalledBrowser& b) {
        if (a.isDefault != b.isDefault)
            return a.isDefault;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return browsers;
}
