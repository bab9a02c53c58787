/*
 * Opens, finds, captions, arranges, lists and closes the document windows in the main window's MDI
 * area. A window carries its kind as a number in a property, and a registry maps that number to
 * the functions that create such a window, load a file into it and tell which file it shows.
 * Opening a file therefore goes from the extension to the kind to the registry entry, so a kind
 * must be registered before its files can be opened. The registry and the two untitled counters
 * live as long as the program. Helpers throw AppError when something they need is absent, and the
 * user commands call them inside guarded.
 */
#include "mainwindow/DocumentWindows.h"

#include "files/FileName.h"
#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/ListedWindow.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "mainwindow/frmMain.h"
#include "platform/CommonDialogs.h"
#include "platform/ListDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// The property that holds a window's kind; setKind writes it and kindOf reads it.
const char* const DocumentWindows::kTagProperty = "Tag";

namespace {

// The table is a local static, built on the first call, so kinds can be registered even during
// static initialisation without depending on the order of source files.
QHash<int, DocumentWindowKind>& registry()
{
    static QHash<int, DocumentWindowKind> kinds;
    return kinds;
}

// The untitled counters of the run: raised just before use, never lowered.
qint32 gUntitledQuestionnaires = 0;
qint32 gUntitledInvitations = 0;

qint32 raised(qint32& counter)
{
    // The limit is tested before the increment because signed overflow is undefined. At 2147483647
    // the call throws and the counter keeps its value.
    if (counter == std::numeric_limits<qint32>::max())
        throw AppError(Rt::ErrOverflow);
    return ++counter;
}

// Hands out a reference so that callers need no null check of their own; without a main window it
// throws instead.
frmMain& mainWindow()
{
    frmMain* main = frmMain::current();
    if (!main)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The main window is not loaded."));
    return *main;
}

QString withoutFolder(const QString& path)
{
    // Both separators count, whichever comes last: "C:\data/new.que" gives "new.que". With no
    // separator both searches return -1, so the cut starts at 0 and the whole text is kept.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// Tiles the windows in one column (vertical: one row), each the full width (height) of the
// area, in the order they were opened.
void tile(QMdiArea& area, Qt::Orientation orientation)
{
    // Hidden and minimised windows are left out before the area is divided, so they take no share
    // of it.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
        if (w->isVisible() && !w->isMinimized())
            windows.append(w);
    }
    if (windows.isEmpty())
        return;
    const QRect r = area.viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows.at(i);
        w->showNormal();
        if (orientation == Qt::Horizontal) {
            // Both edges are computed from the full height, not by adding up a rounded share, so
            // no gap or overlap arises. With a height of 100 and three windows the edges are 0,
            // 33, 66 and 100, and the last window takes the spare pixel.
            const int top = r.height() * i / n, bottom = r.height() * (i + 1) / n;
            w->setGeometry(0, top, r.width(), bottom - top);
        } else {
            const int left = r.width() * i / n, right = r.width() * (i + 1) / n;
            w->setGeometry(left, 0, right - left, r.height());
        }
    }
}

// Cascades the windows that are not minimised, in the order they were opened: each two thirds
// of the area wide and high (never smaller than it can be shown, never larger than the area),
// each one caption bar further down and to the right, starting again at the top left when the
// next would leave the area. The frame's own cascade sizes a window to what its contents ask
// for, which shrank the home page to a caption bar.
void cascade(QMdiArea& area)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
        if (w->isVisible() && !w->isMinimized())
            windows.append(w);
    }
    const QRect r = area.viewport()->rect();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows.at(i);
        // A maximised window has to return to its normal state first, so that the geometry set
        // below is the one it shows.
        w->showNormal();
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        // The order matters: the size is raised to the window's minimum first and cut to the area
        // last, so the area wins when the minimum is larger. An area of 900 by 600 gives 600 by
        // 400 unless the minimum asks for more.
        const QSize size = QSize(r.width() * 2 / 3, r.height() * 2 / 3).expandedTo(least).boundedTo(r.size());
        const int step = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w) + 4;
        // Counts the steps that fit in the tighter direction, plus the starting place. In an area
        // of 900 by 600 with windows of 600 by 400 and a step of 28, that is min(10, 7) + 1 = 8,
        // so the ninth window (i = 8) is back at the top left. The lower bound of 1 keeps the
        // remainder below from dividing by zero.
        const int fit = qMax(1, qMin((r.width() - size.width()) / step, (r.height() - size.height()) / step) + 1);
        const int k = i % fit;
        w->setGeometry(r.left() + k * step, r.top() + k * step, size.width(), size.height());
    }
    // The active window may lie early in the cascade, where later ones would cover it, so it is
    // raised last.
    if (!windows.isEmpty() && area.activeSubWindow())
        area.activeSubWindow()->raise();
}

// Lines the minimised windows up along the bottom of the area, left to right.
void arrangeIcons(QMdiArea& area)
{
    const QRect r = area.viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized())
            continue;
        // Each one stands on the bottom edge, and its own width sets where the next begins, so
        // different widths do not overlap.
        w->move(x, r.height() - w->height());
        x += w->width();
    }
}

// Whether the two paths name one file: equal once cleaned, or once their links are resolved.
bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    // Comparing the cleaned paths first needs no access to the file, so it also matches two
    // spellings of a path that does not exist, such as "/a/./x.que" and "/a/x.que".
    if (QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath()))
        return true;
    // The canonical path is empty for a file that does not exist. Without the test for empty, two
    // different missing files would count as the same one.
    const QString canonical = first.canonicalFilePath();
    return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

// The window of the kind that shows the file, or nullptr.
QMdiSubWindow* windowShowing(frmMain& main, int kind, const DocumentWindowKind& entry, const QString& path)
{
    // A kind that cannot tell which file its window shows never matches, so Win_FileOpen makes a
    // new window for it each time.
    if (!entry.openedFile)
        return nullptr;
    // The kind is checked before openedFile is called, so that function only receives windows of
    // the kind it was registered for.
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget() && DocumentWindows::kindOf(sub->widget()) == kind
            && sameFile(entry.openedFile(sub->widget()), path))
            return sub;
    return nullptr;
}

// Used by the arrange commands that act on one window; they fail with an error when no window is
// active.
QMdiSubWindow& activeChildOrFail(frmMain& main)
{
    QMdiSubWindow* child = main.activeChild();
    if (!child)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("There is no active window."));
    return *child;
}

} // namespace

void DocumentWindows::registerKind(int kind, DocumentWindowKind entry)
{
    // A second registration under the same number replaces the first.
    registry().insert(kind, std::move(entry));
}

const DocumentWindowKind* DocumentWindows::registered(int kind)
{
    // An entry without a create function counts as not registered, so callers may call create
    // without testing it. The pointer leads into the table itself and is good only until the next
    // registration.
    const auto it = registry().constFind(kind);
    return it == registry().cend() || !it->create ? nullptr : &*it;
}

int DocumentWindows::kindOfExtension(const QString& extension)
{
    // The keys are in capitals and the extension is raised to capitals before the lookup, so "que"
    // and "Que" both match.
    static const QHash<QString, int> table = {
        { QStringLiteral("QUE"), DocumentKind::Questionnaire },
        { QStringLiteral("XML"), DocumentKind::Questionnaire },
        { QStringLiteral("TXT"), DocumentKind::Questionnaire },
        { QStringLiteral("ASC"), DocumentKind::Questionnaire },
        { QStringLiteral("RTF"), DocumentKind::Questionnaire },
        { QStringLiteral("WRD"), DocumentKind::Questionnaire },
        { QStringLiteral("DOC"), DocumentKind::Questionnaire },
        { QStringLiteral("SUR"), DocumentKind::Questionnaire },
        { QStringLiteral("MDB"), DocumentKind::ResponseData },
        { QStringLiteral("PRE"), DocumentKind::Presentation },
        { QStringLiteral("CHT"), DocumentKind::Presentation },
        { QStringLiteral("SLD"), DocumentKind::Presentation },
        { QStringLiteral("INV"), DocumentKind::Invitations },
    };
    const QString ext = extension.toUpper();
    // Returning here also keeps a file without an extension from matching an empty configured
    // extension in the last line.
    if (ext.isEmpty())
        return 0;
    // The fixed table comes before the configured extension, so that setting cannot give a listed
    // extension such as "MDB" another kind.
    if (const int kind = table.value(ext, 0))
        return kind;
    // A partner's questionnaire extension: the designer reads it as it reads "que".
    return ext == appEnv().fileExtension().toUpper() ? DocumentKind::Questionnaire : 0;
}

int DocumentWindows::kindOf(const QWidget* window)
{
    if (!window)
        return 0;
    // A window that was never given a kind has no such property; its text is then empty, the
    // conversion fails and the result is 0. The text "2" gives 2, with or without spaces around
    // it.
    const QString tag = window->property(kTagProperty).toString().trimmed();
    bool ok = false;
    const int kind = tag.toInt(&ok);
    return ok ? kind : 0;
}

const char* const DocumentWindows::kCannotOpenTitle = "Cannot Open File";

QString DocumentWindows::missingWindowText(int kind, const QString& path)
{
    // The kind number is the index, so the order here has to follow the numbers. Slot 0 is only a
    // filler, and a kind outside 1 to 4 gets the general wording below.
    static const char* const windows[]
        = { "", "questionnaire designer", "invitation manager", "response data window", "presentation window" };
    const QString window = QLatin1String(kind >= 1 && kind <= 4 ? windows[kind] : "window for it");
    return QLatin1String("The file ") + path + QLatin1String(" cannot be opened yet: the ") + window
        + QLatin1String(" is not part of this version of ") + appEnv().productNameLong() + u'.'
        + (kind == DocumentKind::Questionnaire
                ? QStringLiteral("\r\n\r\nA questionnaire can already be previewed and published from the Survey "
                                 "Home Page.")
                : QString());
}

// The checks go from existence to file type to a trial open, and each failure shows its own
// message before false is returned, so the caller adds none. True means only that the file could
// be opened for reading at that moment.
bool DocumentWindows::checkReadable(const QString& path)
{
    const QString title = QLatin1String(kCannotOpenTitle);
    struct stat st;
    errno = 0;
    // stat follows links, so a link is judged by its target, and a link to nothing counts as a
    // missing file.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // For an empty path stat is never called and errno is still 0, so the error for a missing
        // file is put in by hand.
        const int error = path.isEmpty() ? ENOENT : errno;
        // ENOTDIR belongs here too: in "/a/notes.txt/x.que" a file stands where a folder is
        // needed, so the path cannot exist.
        if (error == ENOENT || error == ENOTDIR) {
            File_CheckExists(prompter(), path, title); // with the hint where it may have gone
            Debug_ConditionFailure(QStringLiteral("Win_FileOpen"));
        } else {
            // A folder on the way that may not be entered, a loop of links, ...
            Prompt_Message(QLatin1String("The file ") + path + QLatin1String(" cannot be read (")
                    + QString::fromLocal8Bit(std::strerror(error)) + QLatin1String(")."),
                title, PromptIcon::Warning);
        }
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        Prompt_Message(
            path + QLatin1String(" is a folder, not a file. Choose a file in it to open."), title, PromptIcon::Warning);
        return false;
    }
    // Pipes, sockets and devices are turned away before the trial open, because opening one can
    // already have an effect on it.
    if (!S_ISREG(st.st_mode)) {
        const char* kind = S_ISFIFO(st.st_mode) ? "a named pipe" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
        Prompt_Message(QLatin1String("The file ") + path + QLatin1String(" cannot be read (it is ")
                + QLatin1String(kind) + QLatin1String(", not a document)."),
            title, PromptIcon::Warning);
        return false;
    }
    // Opened without waiting, the way the document window will open it: the answer is the file
    // system's, permissions and all.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since building the message could overwrite errno.
        const int error = errno;
        Prompt_Message(QLatin1String("The file ") + path + QLatin1String(" cannot be read (")
                + QString::fromLocal8Bit(std::strerror(error)) + QLatin1String(")."),
            title, PromptIcon::Warning);
        return false;
    }
    ::close(fd);
    return true;
}

void DocumentWindows::setKind(QWidget* window, int kind)
{
    // Stored as decimal text, the form that kindOf parses.
    window->setProperty(kTagProperty, QString::number(kind));
}

bool Win_ActivateFromType(int Kind)
{
    return guarded(QStringLiteral("Win_ActivateFromType"), false, [&] {
        frmMain& main = mainWindow();
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            if (DocumentWindows::kindOf(sub->widget()) != Kind)
                continue;
            // The first window of the kind in creation order decides the answer. A hidden one is
            // not activated, yet the result is still true, so true means that such a window
            // exists, not that it is in front.
            if (sub->isVisible())
                main.mdiArea()->setActiveSubWindow(sub);
            return true;
        }
        return false;
    });
}

void Win_Arrange()
{
    guarded(QStringLiteral("Win_Arrange"), [] {
        frmMain& main = mainWindow();
        QMdiArea& area = *main.mdiArea();
        // The answer is the position in the list counted from 1, and 0 leaves everything as it is.
        // The order of the labels must match the cases below: "Tile Side By Side" stands third and
        // is case 3.
        const int index = ListDialog::GetChoiceIndex(prompter(),
            QStringLiteral("Cascade|Tile Top To Bottom|Tile Side By Side|Arrange Icons|Maximize Current "
                           "Window|Minimize Current Window"),
            8, QStringLiteral("Arrange Windows"), 1, false);
        switch (index) {
        case 0:
            break;
        case 1:
            cascade(area);
            break;
        case 2:
            // The orientation is that of the dividing lines: horizontal lines put the windows one
            // above the other.
            tile(area, Qt::Horizontal);
            break;
        case 3:
            tile(area, Qt::Vertical);
            break;
        case 4:
            arrangeIcons(area);
            break;
        case 5:
            activeChildOrFail(main).showMaximized();
            break;
        case 6:
            activeChildOrFail(main).showMinimized();
            break;
        default:
            Debug_IllegalCase(index, QStringLiteral("Win_Arrange"));
        }
    });
}

// Runs without guarded, so a null window or a used-up counter reaches the caller as an exception.
// For kinds other than questionnaires and invitations the title is left alone.
void Win_SetCaption(QWidget* Form, int Kind, const QString& FileName)
{
    if (!Form)
        throw AppError(Rt::ErrObjectNotSet);
    if (Kind == DocumentKind::Questionnaire) {
        // A questionnaire with the extension TEM is treated as untitled, so its file name is not
        // shown. Each pass through this branch uses up a number, starting at 1, because the
        // counter is raised before it is read.
        if (FileName.isEmpty() || FileName_Ext(FileName) == QLatin1String("TEM"))
            Form->setWindowTitle(
                QLatin1String("Untitled Questionnaire ") + QString::number(raised(gUntitledQuestionnaires)));
        else
            Form->setWindowTitle(withoutFolder(FileName));
    } else if (Kind == DocumentKind::Invitations) {
        // Invitations count separately, so "Untitled Questionnaire 1" and "Untitled Invitation 1"
        // can both be open.
        if (FileName.isEmpty())
            Form->setWindowTitle(QLatin1String("Untitled Invitation ") + QString::number(raised(gUntitledInvitations)));
        else
            Form->setWindowTitle(withoutFolder(FileName));
    }
}

bool Win_FileOpen(const QString& FileName)
{
    return guarded(QStringLiteral("Win_FileOpen"), false, [&] {
        // Lets waiting events such as repaints run first. Other handlers may open or close windows
        // here, so nothing about the windows is looked up before this point.
        QCoreApplication::processEvents();
        // Comes before the test of the extension, so a missing file is reported as missing even
        // when its format is unknown too.
        if (!DocumentWindows::checkReadable(FileName))
            return false;
        const int kind = DocumentWindows::kindOfExtension(FileName_Ext(FileName));
        const DocumentWindowKind* entry = kind ? DocumentWindows::registered(kind) : nullptr;
        // Two cases end here: the extension belongs to a kind that has no registered window, or it
        // belongs to no kind at all. The message tells them apart by whether kind is 0.
        if (!entry) {
            Prompt_Message(kind ? DocumentWindows::missingWindowText(kind, FileName)
                                : QLatin1String("Can't open the file ") + FileName
                        + QLatin1String(", since its format isn't recognized."),
                QLatin1String(DocumentWindows::kCannotOpenTitle), PromptIcon::Critical);
            return false;
        }
        frmMain& main = mainWindow();
        // A file that is already open is brought to the front instead of being loaded into a
        // second window, so one file is not edited in two places.
        if (QMdiSubWindow* open = windowShowing(main, kind, *entry, FileName)) {
            if (open->isMinimized())
                open->showNormal();
            main.mdiArea()->setActiveSubWindow(open);
            return true;
        }
        QWidget* window = entry->create();
        if (!window)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The document window could not be made."));
        // The main window receives the new window before the file is loaded into it. openFile is
        // optional, while create has already been vouched for by registered.
        main.addDocumentWindow(window);
        if (entry->openFile)
            entry->openFile(window, FileName);
        return true;
    });
}

namespace {

// The program's shown windows of their own that ask to be listed (host/ListedWindow.h), by title.
QList<QWidget*> listedWindows()
{
    QList<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->property(kListedWindowProperty).toBool())
            windows << top;
    }
    // The titles are compared by character code, so capitals sort before small letters. Windows
    // with equal titles keep the order in which Qt listed them.
    std::stable_sort(windows.begin(), windows.end(),
        [](const QWidget* a, const QWidget* b) { return a->windowTitle() < b->windowTitle(); });
    return windows;
}

} // namespace

void Win_WindowList()
{
    guarded(QStringLiteral("Win_WindowList"), [] {
        frmMain& main = mainWindow();
        const QList<QMdiSubWindow*> windows = main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
        const QList<QWidget*> others = listedWindows();
        if (windows.isEmpty() && others.isEmpty()) {
            Prompt_Message(QStringLiteral("No window is open."), appEnv().productNameLong(), PromptIcon::Information);
            return;
        }
        // The list holds the document windows first and the other windows after them; the choice
        // is decoded by the same order below.
        CoreCollection titles;
        int current = 1;
        for (int i = 0; i < windows.size(); ++i) {
            // The title as the window's title bar shows it: the changed mark in place of "[*]".
            QString title = windows.at(i)->windowTitle();
            // "Survey[*]" becomes "Survey*" when changed and "Survey" when not. The mark can be
            // set on the sub-window or on the widget inside it, so both are asked.
            title.replace(QLatin1String("[*]"),
                windows.at(i)->isWindowModified()
                        || (windows.at(i)->widget() && windows.at(i)->widget()->isWindowModified())
                    ? QStringLiteral("*")
                    : QString());
            if (windows.at(i)->isMinimized())
                title += QLatin1String(" (minimized)");
            titles.Add(title);
            if (windows.at(i) == main.activeChild())
                current = i + 1;
        }
        for (int i = 0; i < others.size(); ++i) {
            QString title = others.at(i)->windowTitle();
            if (others.at(i)->isMinimized())
                title += QLatin1String(" (minimized)");
            titles.Add(title);
            // This loop runs second, so a listed window that has the focus takes the preselection
            // from the active document window, which stays active within its area meanwhile.
            if (others.at(i)->isActiveWindow())
                current = int(windows.size()) + i + 1;
        }
        const int chosen
            = ListDialog::GetChoiceIndex(prompter(), titles, 0, QStringLiteral("Window List"), current, false);
        // Anything outside the combined list means that no window was chosen.
        if (chosen < 1 || chosen > windows.size() + others.size())
            return;
        if (chosen > windows.size()) {
            // With three document windows and two others, choice 4 gives index 4 - 3 - 1 = 0, the
            // first of the others.
            QWidget* other = others.at(chosen - int(windows.size()) - 1);
            if (other->isMinimized())
                other->showNormal();
            other->raise();
            // These are top-level windows outside the MDI area, so they are raised and activated
            // directly and not through the area as below.
            other->activateWindow();
            return;
        }
        // Positions count from 1 and the list from 0, hence the subtraction.
        QMdiSubWindow* window = windows.at(chosen - 1);
        if (window->isMinimized())
            window->showNormal();
        main.mdiArea()->setActiveSubWindow(window);
    });
}

QString Win_FileOpenExtensions()
{
    // The configured extension is read at each call and placed second in the list.
    return QLatin1String("vlm|") + appEnv().fileExtension() + QLatin1String("|mdb|pre|doc|txt|rtf|inv");
}

void Win_FileOpenDialog()
{
    guarded(QStringLiteral("Win_FileOpenDialog"), [] {
        const QString path
            = Prompt_FileOpen(prompter(), QStringLiteral("Open File"), Win_FileOpenExtensions(), QString());
        // An empty path means that no file was chosen. The result of Win_FileOpen is not needed,
        // because it shows its own messages.
        if (!path.isEmpty())
            Win_FileOpen(path);
    });
}

void Win_CloseEvent(QCloseEvent* event, bool unloading, const std::function<void(bool& cancel)>& formUnload)
{
    // A window that is already being unloaded closes without calling formUnload, so its closing
    // steps are not run a second time.
    if (unloading) {
        event->accept();
        return;
    }
    bool cancel = false;
    formUnload(cancel);
    // formUnload sets the flag through its reference to keep the window open; the event is then
    // ignored and the tools stay as they are.
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    // Once the window has gone (its sub-window leaves the list as it closes), and only when no
    // other window is left: a window still open keeps the tools its activation gave it.
    if (frmMain* main = frmMain::current())
        QMetaObject::invokeMethod(
            main,
            [main] {
                // This runs from the event queue after the close event has been handled, and Qt
                // drops it if the main window is destroyed first. isHidden asks about the
                // sub-window alone, so one still open counts even while the main window itself is
                // not shown.
                for (const QMdiSubWindow* sub : main->mdiArea()->subWindowList())
                    if (!sub->isHidden())
                        return;
                main->Af_Activate();
            },
            Qt::QueuedConnection);
}
