// The main window's document windows by kind (1 questionnaire designer, 2 invitation manager,
// 3 response data window, 4 presentation window): the registry of the window each kind opens
// in, filled by the layers that build those windows; the extension table that picks a kind for
// a file; and the operations on windows by kind: bring one to the front (Win_ActivateFromType),
// arrange them (Win_Arrange), caption a new one (Win_SetCaption), open a file by its type
// (Win_FileOpen, the single entry for opening a document by name) and the open-file dialog.
//
// A document window carries its kind as the text of its "Tag" property; the home page and the
// dialogs carry none. A kind that tells which file each of its windows shows (openedFile: the
// questionnaire designer) keeps one window per file: opening a file that such a window already
// shows brings that window to the front. Every other opening makes a new window. A kind whose
// window is not registered opens nothing and says that the file cannot be opened yet
// (missingWindowText). Every refusal is titled "Cannot Open File".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QCloseEvent;

class QWidget;

namespace DocumentKind {
constexpr int Questionnaire = 1;
constexpr int Invitations = 2;
constexpr int ResponseData = 3;
constexpr int Presentation = 4;
} // namespace DocumentKind

struct DocumentWindowKind {
    // A new window of the kind; the main window makes it an MDI child and shows it.
    std::function<QWidget*()> create;
    // The kind's opening of a file in that window: the designer's and the invitation
    // manager's Af_OpenFile, the data window's Af_OpenFile, the presentation window's
    // Af_OpenSavedPresentation. The window reports and closes itself when the file fails.
    std::function<void(QWidget* window, const QString& fileName)> openFile;
    // The file a window of the kind shows, "" for none (a new document, one opened from a
    // template). Empty: every opening of the kind makes a new window.
    std::function<QString(const QWidget* window)> openedFile {};
};

class DocumentWindows {
public:
    static const char* const kTagProperty; // "Tag"
    // The title of every refusal to open a document.
    static const char* const kCannotOpenTitle; // "Cannot Open File"
    // What the user is told when the window of the kind is not built yet: the file cannot be
    // opened yet, and what can be done with it meanwhile.
    static QString missingWindowText(int kind, const QString& path);

    // Registers (or replaces) the window of a kind (1 to 4).
    static void registerKind(int kind, DocumentWindowKind entry);
    // The registered window of the kind, or nullptr.
    static const DocumentWindowKind* registered(int kind);
    // The kind a file extension (without the point, any case) opens in, 0 for none. The
    // branding's own questionnaire extension opens in the designer too.
    static int kindOfExtension(const QString& extension);

    // The kind of a window: its tag read as a number, 0 when it has none or it is no number.
    static int kindOf(const QWidget* window);
    static void setKind(QWidget* window, int kind);

    // Whether the file can be read; otherwise the user is told what is wrong: a missing file
    // (or a name whose folder is missing) gets "File Not Found" and a condition-failure line; a
    // folder is named as a folder; a file that cannot be read (permissions, a loop of links, a
    // pipe, socket or device) gets "cannot be read" with the system's reason.
    static bool checkReadable(const QString& path);
};

// Whether a window of the kind is open; the first one in load order gets the focus when it is
// visible. Failures are reported as "Win_ActivateFromType" and give false.
bool Win_ActivateFromType(int Kind);
// Asks how to arrange the windows (cascade, tile, icons, maximise or minimise the active one).
// Reported as "Win_Arrange".
void Win_Arrange();
// Lists the open windows by caption, the active one preselected, and brings the chosen one to
// the front (a minimised one restored): the document windows, then the program's windows of
// their own that ask to be listed (the mail library's status window, host/ListedWindow.h). With
// no window open the user is told so. Reported as "Win_WindowList".
void Win_WindowList();
// A new window's caption: for kind 1 "Untitled Questionnaire n" when there is no file or the
// file is a template (extension TEM), for kind 2 "Untitled Invitation n" when there is no file,
// else the file's name without its folder. The two counters start at 0, are raised just before
// use and never lowered. Other kinds: nothing. Failures go to the caller.
void Win_SetCaption(QWidget* Form, int Kind, const QString& FileName);
// A document window's close event: unless the window is already unloading, its unload runs
// `formUnload` (which may ask to save and set its cancel flag); a cancelled close is ignored, and
// an accepted one gives the main window its own tools back once the window has gone.
void Win_CloseEvent(QCloseEvent* event, bool unloading, const std::function<void(bool& cancel)>& formUnload);
// Opens the file in a new window of the kind its extension names; true when a window was made
// and given the file, or when a window of the kind already shows the file (the same file by its
// path, links resolved), which is brought to the front, restored when minimised. A file that cannot be read is told to
// the user as it is (missing, a folder, unreadable: DocumentWindows::checkReadable); an extension of no kind gets
// "Can't open the file <name>, since its format isn't recognized.", one of a kind whose window is not built yet
// missingWindowText. Reported as "Win_FileOpen".
bool Win_FileOpen(const QString& FileName);
// The open-file dialog over the program's document types; the chosen file goes to
// Win_FileOpen. Reported as "Win_FileOpenDialog".
void Win_FileOpenDialog();
// The extension list of the open-file dialog: "vlm" (all the program's own documents), the
// questionnaire extension, then mdb, pre, doc, txt, rtf and inv.
QString Win_FileOpenExtensions();
