/*
 * Turns a help topic into a page of the installed help and has a HelpViewer show it. HtmlHelp_Init
 * binds the contents page in one process-wide state; while none is bound, HtmlHelp_Show only tells
 * the user that the help file is missing. HtmlHelp_Show reads the help map into the same state
 * when it is empty, looks the topic up there, and falls back to the contents page. The HelpMap_
 * functions touch no state and work on the lines they are given.
 */
#include "appenv/HtmlHelp.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "textlib/Lst_Files.h"
#include "textlib/StrList.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct HelpState {
    QString helpFile; // the contents page; empty until HtmlHelp_Init found it
    QStringList map; // the help map's lines, read on the first request that needs them
};

HelpState& state()
{
    static HelpState s;
    return s;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A page named by the help map, confined to the help folder: a relative name whose parts are
// never "..", or nothing.
QString pageInHelpFolder(const QString& page)
{
    // Backslashes are turned first, so that "img\a.htm" and "img/a.htm" pass the same checks; the
    // colon test also refuses drive letters and URL schemes.
    QString name = page;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u':'))
        return QString();
    // The empty-part test also refuses "a//b.htm" and a trailing slash.
    for (const QString& part : name.split(u'/')) {
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return QString();
    }
    // Needs a bound help file, because the folder is taken from its path; HtmlHelp_Show checks
    // that before it calls.
    return QFileInfo(state().helpFile).absolutePath() + u'/' + name;
}

// Without a viewer the request ends quietly here, after the checks and messages of HtmlHelp_Show
// have run.
void show(HelpViewer* viewer, const std::function<void(HelpViewer&)>& call)
{
    if (viewer)
        call(*viewer);
}

} // namespace

QString HelpMap_Attribute(const QString& line, const QString& name)
{
    const QString key = name + u'=';
    qsizetype at = 0;
    while ((at = line.indexOf(key, at, Qt::CaseInsensitive)) >= 0) {
        // A match inside a longer name does not count: for "page", the text subpage="x" is passed
        // over because "b" stands before the match, and the search goes on behind it.
        if (at == 0 || isBlank(line.at(at - 1))) {
            qsizetype start = at + key.size();
            if (start < line.size() && (line.at(start) == u'"' || line.at(start) == u'\'')) {
                const QChar quote = line.at(start);
                // A value whose closing quote is missing runs to the end of the line.
                const qsizetype end = line.indexOf(quote, start + 1);
                return end < 0 ? line.mid(start + 1) : line.mid(start + 1, end - start - 1);
            }
            // An unquoted value stops only at a blank or ">", so page=a.htm/> gives "a.htm/" with
            // the slash.
            qsizetype end = start;
            while (end < line.size() && !isBlank(line.at(end)) && line.at(end) != u'>')
                ++end;
            return line.mid(start, end - start);
        }
        at += key.size();
    }
    return QString();
}

int HelpMap_FindTopic(const QStringList& lines, const QString& topic)
{
    // The closing quote belongs to the needle, so "XX/I/Tab" does not find the line of
    // "XX/I/Table". Case and double quotes must match exactly, unlike in HelpMap_Attribute.
    const QString needle = QLatin1String("helptopic=\"") + topic + u'"';
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(needle))
            return i;
    }
    return -1;
}

int32_t HelpMap_ContextId(const QStringList& lines, const QString& topic)
{
    const int line = HelpMap_FindTopic(lines, topic);
    if (line < 0)
        return 0;
    const QString value = HelpMap_Attribute(lines.at(line), QStringLiteral("contextid")).trimmed();
    // Nine digits at most keep the number within int32_t (999999999 is below 2147483647). "1201b"
    // gives 1201; "-5" has no leading digit and gives 0, the same as a missing topic.
    qsizetype digits = 0;
    while (digits < value.size() && digits < 9 && value.at(digits).isDigit())
        ++digits;
    return value.left(digits).toInt();
}

void HtmlHelp_Init(const QString& HelpFile)
{
    guarded(QStringLiteral("HtmlHelp_Init"), [&] {
        // Cleared first, so a failed call leaves the help unset instead of bound to the earlier
        // page. The map is kept; only HtmlHelp_Reset drops it.
        state().helpFile.clear();
        QString name = HelpFile;
        name.replace(u'\\', u'/');
        const QString path = QDir::cleanPath(HostPaths::installDataDir() + u'/' + name);
        // The ".." test looks at the name as given, because cleanPath has already folded such
        // parts out of the path.
        if (!name.isEmpty() && !QDir::isAbsolutePath(name) && !name.split(u'/').contains(QLatin1String(".."))
            && QFileInfo(path).isFile())
            state().helpFile = path;
        else
            Debug_ConditionFailure(QLatin1String("HtmlHelp_Init\r\nMissing help file: ") + path);
    });
}

QString HtmlHelp_File()
{
    return state().helpFile;
}

void HtmlHelp_Reset()
{
    state().helpFile.clear();
    state().map.clear();
}

void HtmlHelp_F1Show(Prompter& prompts, HelpViewer* viewer, int16_t KeyCode, const QString& Topic)
{
    constexpr int16_t kF1 = 112;
    guarded(QStringLiteral("HtmlHelp_F1Show"), [&] {
        if (KeyCode != kF1)
            return;
        if (Topic.isEmpty()) {
            HtmlHelp_Show(prompts, viewer, QString::fromLatin1(kHelpNoTopic));
            const QString caption = viewer ? viewer->activeFormCaption() : QString();
            Debug_Programmer(QLatin1String("F1 help was desired for the form ") + caption
                    + QLatin1String(" but none was specified by the programmer."),
                QStringLiteral("HtmlHelp_F1Show"));
            return;
        }
        HtmlHelp_Show(prompts, viewer, Topic);
    });
}

void Help_OnHelp(HelpViewer* viewer)
{
    guarded(QStringLiteral("Help_OnHelp"), [&] { show(viewer, [](HelpViewer& v) { v.showUsingHelp(); }); });
}

void HtmlHelp_Show(Prompter& prompts, HelpViewer* viewer, const QString& Topic)
{
    guarded(QStringLiteral("HtmlHelp_Show"), [&] {
        HelpState& s = state();
        // The viewer is part of the program; what can be missing is the pages.
        if (s.helpFile.isEmpty() || !QFileInfo(s.helpFile).isFile()) {
            // The file is tested again on every request, since it can vanish after HtmlHelp_Init
            // bound it.
            prompts.message(
                { QStringLiteral("Missing help file. Please ensure that you have installed all of the files."),
                    QStringLiteral("Help Error"), PromptIcon::Critical });
            return;
        }
        // An empty map means "not read yet", so a read that yielded no lines is tried again on the
        // next request.
        if (s.map.isEmpty()) {
            const QString mapFile = appData().ReservedFile(QStringLiteral("Help System.xml"));
            if (!QFileInfo(mapFile).isFile()) {
                prompts.message({ QLatin1String("The file ") + mapFile.toUpper()
                        + QLatin1String(" needs to be present to complete this action.\r\rYou will need to re-install "
                                        "the program before you can perform this action."),
                    appBranding().ProductNameLong, PromptIcon::Warning });
                return;
            }
            StrList lines;
            const int status = Lst_Read(mapFile, lines);
            if (status != 0) {
                // No return follows: the request goes on with whatever lines were read, and
                // without any an ordinary topic ends at the contents page.
                prompts.message({ QLatin1String("Error reading the Help System specification file.\r\n\r\n")
                        + Rt::errorText(status),
                    appBranding().ProductNameLong, PromptIcon::Critical });
            }
            s.map.clear();
            // The list reader ends lines at CR; a map written with LF line ends is split here too,
            // or its whole text would be one line and every topic would find the first number.
            for (int32_t i = 1; i <= lines.count(); ++i)
                s.map.append(lines.at(i).split(u'\n'));
        }
        const int line = HelpMap_FindTopic(s.map, Topic);
        // A nonzero number implies that the topic was found, so `line` is not -1 when it is used
        // below. The map also goes before the special names: they are compared only when the
        // number is 0.
        if (HelpMap_ContextId(s.map, Topic) != 0) {
            const QString page = pageInHelpFolder(HelpMap_Attribute(s.map.at(line), QStringLiteral("page")));
            if (!page.isEmpty() && QFileInfo(page).isFile()) {
                show(viewer, [&](HelpViewer& v) { v.showPage(page); });
                return;
            }
            // A page that is refused or not on disk is reported, and the contents page is then
            // shown instead.
            Debug_ConditionFailure(QLatin1String("HtmlHelp_Show\r\nNo page for the help topic ") + Topic);
        } else if (Topic == QLatin1String(kHelpSearchTopic)) {
            show(viewer, [](HelpViewer& v) { v.showSearch(); });
            return;
        } else if (Topic == QLatin1String(kHelpUsingHelpTopic)) {
            Help_OnHelp(viewer);
            return;
        }
        show(viewer, [&](HelpViewer& v) { v.showPage(s.helpFile); });
    });
}
