/*
 * Keeps the recent documents in the registry and mirrors the first of them in the File menu.
 * Readers go through one routine that turns the numbered values into a list, so position n in the
 * registry is index n - 1 in memory. Adding rewrites the numbered values from an edited copy of
 * that list, and both adding and clearing then refresh the menu from what is stored. The open
 * dialog and the collection filter the same list by extension.
 */
#include "mainwindow/RecentFiles.h"

#include "files/FileName.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/frmMain.h"
#include "platform/CommonDialogs.h"
#include "platform/ListDialog.h"
#include "registry/RegAccess.h"
#include "textlib/Case_Conversions.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QLatin1String kOpenOther("Open other file...");

void openKey(RegAccess& key)
{
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(RecentFiles::keyPath());
}

// Entries "1" to the number of values, in order; a value that is missing or empty (a key
// edited by hand) is skipped rather than shown as an empty entry.
QStringList readEntries(RegAccess& key)
{
    QStringList list;
    const int count = key.ValueCount();
    for (int n = 1; n <= count; ++n) {
        const QString entry = key.Value(QString::number(n));
        if (!entry.isEmpty())
            list.append(entry);
    }
    return list;
}

// Whether the entry is a file of the extension; a questionnaire extension takes questionnaire
// files of both forms (the questionnaire's own extension and "xml"), as the open dialogs list
// both.
bool hasExtension(const QString& path, const QString& extension)
{
    const QString ext = FileName_Ext(path);
    const QString wanted = extension.toUpper();
    if (ext == wanted)
        return true;
    // Asking for "xml" therefore also accepts a .que file, while an extension outside this group
    // matches only itself.
    const bool questionnaire = wanted == QLatin1String("QUE") || wanted == appEnv().fileExtension().toUpper()
        || wanted == QLatin1String("XML");
    return questionnaire
        && (ext == QLatin1String("QUE") || ext == QLatin1String("XML") || ext == appEnv().fileExtension().toUpper());
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QString RecentFiles::keyPath()
{
    return QLatin1String("Software\\") + appEnv().companyNameShort() + u'\\' + appEnv().productNameLong()
        + QLatin1String("\\RecentFiles");
}

QStringList RecentFiles::entries()
{
    RegAccess key;
    openKey(key);
    return readEntries(key);
}

QString RecentFiles::menuCaption(int n, const QString& path)
{
    QString name = fileNameOf(path);
    // Doubling comes before the access key is put in front, so that key's own ampersand stays
    // single: entry 2, "R&D.que", becomes "&2 R&&D.que".
    name.replace(u'&', QLatin1String("&&"));
    return u'&' + QString::number(n) + u' ' + name;
}

QString RecentFiles_Name(int N)
{
    return guarded(QStringLiteral("RecentFiles.RecentFiles_Name"), QString(), [&] {
        const QStringList list = RecentFiles::entries();
        // N counts from 1 and the list from 0, so zero, negative and too large numbers must be
        // caught before at().
        return N >= 1 && N <= list.size() ? list.at(N - 1) : QString();
    });
}

bool RecentFiles::listable(const QString& path)
{
    const QString ext = FileName_Ext(path);
    return DocumentWindows::kindOfExtension(ext) != 0 || ext == QLatin1String("CHF");
}

void RecentFiles_Add(const QString& Path)
{
    guarded(QStringLiteral("RecentFiles.RecentFiles_Add"), [&] {
        const QFileInfo info(Path);
        // This return leaves only the lambda; the menu update below still runs.
        if (Path.isEmpty() || !info.isFile() || !RecentFiles::listable(Path))
            return;
        // Made absolute and freed of "." and ".." parts, so that the same file reached by another
        // spelling of its path equals its stored entry and moves up instead of appearing twice.
        const QString entry = QDir::cleanPath(info.absoluteFilePath());
        RegAccess key;
        openKey(key);
        QStringList list = readEntries(key);
        // Counted before anything is written, because the loop that deletes leftovers needs the
        // old extent. With values 1 = A, 2 empty and 3 = C, adding C gives the list C, A: two
        // values are written, and value 3 is deleted since three existed before.
        const int before = key.ValueCount();
        list.removeAll(entry);
        list.prepend(entry);
        const int kept = int(std::min<qsizetype>(list.size(), RecentFiles::kMaxEntries));
        for (int n = 1; n <= kept; ++n)
            key.Value(QString::number(n), list.at(n - 1));
        // Values beyond the list (skipped empty ones, or more than the cap) go, so the key
        // holds exactly the entries without gaps.
        for (int n = kept + 1; n <= before; ++n)
            key.DeleteValue(QString::number(n));
    });
    // Outside the guarded block, so the menu is read afresh from the registry whatever happened
    // above.
    RecentFileList_Update();
}

void RecentFiles_Clear()
{
    guarded(QStringLiteral("RecentFiles.RecentFiles_Clear"), [] {
        RegAccess key;
        openKey(key);
        key.DeleteKey();
    });
    RecentFileList_Update();
}

void RecentFileList_Update()
{
    frmMain* main = frmMain::current();
    // Without a main window there is no command bar to refresh.
    if (main)
        RecentFileList_Update(main->commandBar());
}

void RecentFileList_Update(CommandBar& bar)
{
    const QString proc = QStringLiteral("RecentFiles.RecentFileList_Update");
    // Declared outside the guard: if reading fails the list stays empty, and the loop below hides
    // the tools instead of leaving old captions.
    QStringList list;
    guarded(proc, [&] { list = RecentFiles::entries(); });
    const int setting = AppCon_GetInt(QStringLiteral("RecentlyUsedFiles"), 4, 0, 9);
    // Six entries with a setting of 4 show tools 1 to 4 and hide 5 to 9. Taking the smaller number
    // also keeps list.at(n - 1) within the list.
    const int shown = std::min(int(list.size()), setting);
    for (int n = 1; n <= RecentFiles::kMenuTools; ++n) {
        guarded(proc, [&] {
            CommandBarTool& tool = bar.tool(QLatin1String("miFRecentFile") + QString::number(n));
            if (n <= shown) {
                tool.setCaption(RecentFiles::menuCaption(n, list.at(n - 1)));
                tool.setEnabled(true);
                tool.setVisible(true);
            } else {
                tool.setVisible(false);
            }
        });
    }
    guarded(proc, [&] { bar.recalcLayout(); });
}

QString RecentFiles_OpenDlg(const QString& DocKind, const QString& Extension, const QString& Title)
{
    return guarded(QStringLiteral("RecentFiles.RecentFiles_OpenDlg"), QString(), [&] {
        CoreCollection choices;
        for (const QString& entry : RecentFiles::entries()) {
            if (hasExtension(entry, Extension))
                choices.Add(entry);
        }
        // With no matching entry the list dialog is skipped, as it would offer nothing but the way
        // to the file dialog.
        if (choices.Count() > 0) {
            choices.Add(QString(kOpenOther));
            const QString chosen = ListDialog::GetChoiceString(prompter(), choices, 14, Title, QString(), false);
            // A cancelled choice differs from this text too, so it is returned at once and does
            // not lead on to the file dialog.
            if (chosen != kOpenOther)
                return chosen;
        }
        return Prompt_FileOpen(
            prompter(), QLatin1String("Open ") + Case_CapitalizeFirst(DocKind), Extension, QString());
    });
}

std::optional<CoreCollection> RecentFiles_GetCollection(const QString& Extension)
{
    return guarded(QStringLiteral("RecentFiles.RecentFiles_GetCollection"), std::optional<CoreCollection>(),
        [&]() -> std::optional<CoreCollection> {
            // No match still returns a collection, an empty one, which callers can tell from the
            // missing collection of a failure.
            CoreCollection paths;
            for (const QString& entry : RecentFiles::entries()) {
                if (Extension.isEmpty() || hasExtension(entry, Extension))
                    paths.Add(entry);
            }
            return paths;
        });
}
