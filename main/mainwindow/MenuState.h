// The state of the shared command bar for the active window: the base state of the shared tools
// (`ShowAllTools`), the hiding of each window kind's toolbars and tools, the no-document state
// (`Af_Activate`), the tools that depend on the installation (`Af_Update`), and the small
// helpers the document windows use (band flags, tool pictures, menu paths in instructions).
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class CommandBar;
class InstallationFacts;

// The kinds of window whose activation sets the command bar's state.
enum class WindowKind {
    NoDocument,
    HomePage,
    Designer,
    ResponseData,
    Presentation,
    Invitations,
};

class MenuState {
public:
    MenuState(CommandBar& bar, InstallationFacts& facts);

    // The flags of a document window's main toolbar.
    static constexpr int kToolbarFlags = 115;
    static constexpr int kDatabaseToolbarFlags = 119; // 115 with 4 added
    static constexpr int kPresentationToolbarFlags = 127; // 115 with 12 added
    static constexpr int kPaneFlags = 28;

    // The 24 tools that need a document, in the order they are disabled.
    static const QStringList& documentTools();
    // The menu bar each kind of window shows.
    static QString menuBarOf(WindowKind kind);

    // Enables the shared tools a document window starts from; each failed step is reported
    // as "ShowAllTools" and the next step runs.
    void ShowAllTools();
    // Each hides its window kind's bands (visible off, flags 0) and disables the kind's own
    // tools; the first failure is reported under the operation's name and ends it.
    void HideQstWriToolbars();
    void HideDatabaseToolbars();
    void HidePresentationToolbars();
    void HideTXToolbars();
    void HideInvitesToolbars();
    static int ToolbarBandFlags() { return kToolbarFlags; }
    // Picture 0 of the tool; a null icon after a reported failure ("GetToolPicture").
    QIcon GetToolPicture(const QString& toolName);
    // "select the <Menu> menu and then choose <Item>".
    static QString GetMenuPathText(const QString& menu, const QString& item);

    // The no-document state, when at most the closing window is loaded (loadedChildren is the
    // number of MDI child windows, the closing one included). Failed steps are reported as
    // "Main___s.Af_Activate" and the next step runs.
    void Af_Activate(int loadedChildren);
    // Re-applies the tools that depend on the installation; a failed step is skipped silently.
    void Af_Update();

    // What a window of the kind runs on activation: ShowAllTools, the other kinds' hiding
    // operations, then its own toolbar with its flags (home page and no document: the
    // no-document state without the count test).
    void ActivateWindowKind(WindowKind kind);

private:
    // Runs one step; a failure is reported under the procedure's name and the run goes on.
    template <typename F> void step(const QString& procedure, F&& f);
    void hide(const QString& procedure, const QStringList& bands, const QStringList& tools);
    void showOwnToolbar(const QString& band, int flags);
    // Why Transfer To Handheld is greyed: the handheld product not set up, or (when it is) no
    // questionnaire's window active; empty when nothing keeps it greyed.
    QString handheldReason(bool questionnaireActive) const;

    CommandBar& mBar;
    InstallationFacts& mFacts;
};
