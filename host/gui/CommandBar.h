// The command bar of the main window: every menu bar, pop-up menu, toolbar, docked pane band and
// the status bar of the program, built from the installation's layout file on a QMainWindow.
// Tools and bands are addressed by name. Each document window registers the menu bar it shows;
// the bar of the active window fills the main window's menu bar. The user's changes to the
// layout (toolbar and pane positions, tools added at run time) are written to and read from a
// file of the command bar's own (format in CommandBar.cpp). Every band shows a tool's one
// action, so a change to a tool shows in all its places at once: there is no step that applies
// a tool to its copies.
#pragma once

#include "host/gui/CommandBarLayout.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

class CommandBarBand;
class CommandBarTool;
class QMainWindow;
class QToolBar;

class CommandBar final : public QObject {
    Q_OBJECT
public:
    explicit CommandBar(QMainWindow* window);
    ~CommandBar() override;

    QMainWindow* window() const { return mWindow; }

    // Builds every tool and band of the layout, once. AppError 321 for a picture the style does
    // not know; nothing is built then.
    void load(const CommandBarLayout& layout);
    // The layout file (CommandBarLayout::read), then load.
    void loadFile(const QString& path);
    // The layout as the installation gives it, before any change.
    const CommandBarLayout& builtInLayout() const { return mBuiltIn; }

    // Tools in the order of the tool collection.
    const QList<CommandBarTool*>& tools() const { return mTools; }
    // The first tool of the name, or nullptr.
    CommandBarTool* findTool(const QString& name) const;
    // The tool of the name and identifier (the How-do-I tools share one name), or nullptr.
    CommandBarTool* findTool(const QString& name, int id) const;
    // The first tool of the name; AppError 5 when the layout has none.
    CommandBarTool& tool(const QString& name) const;
    // A new button at the end of the tool collection, in no band yet.
    CommandBarTool& addTool(int id, const QString& name, const QString& category, const QString& caption);

    const QList<CommandBarBand*>& bands() const { return mBands; }
    CommandBarBand* findBand(const QString& name) const;
    // AppError 5 when the layout has no band of the name.
    CommandBarBand& band(const QString& name) const;

    // Qt lays the bars out by itself; this brings the shown menu bar's far end up to date.
    void recalcLayout();

    // The menu bar shown while no registered window is active (by default the layout's first).
    void setMainMenuBar(const QString& bandName);
    // The window shows this menu bar while it is the active window; forgotten when the window
    // is destroyed. AppError 5 when the band is no menu bar.
    void registerMenuBar(QObject* window, const QString& bandName);
    // Shows the menu bar registered for the window, or the main one (window may be nullptr).
    // With the shown bar kept: AppError 91 when the layout has no menu bar at all (none was
    // loaded, or it has none), AppError 5 when the window's registered bar is missing.
    void showMenuBarFor(QObject* window);
    CommandBarBand* activeMenuBar() const { return mActiveBar; }

    // Overlays the changes saved in the file. False, with nothing changed, when the file is
    // missing, unreadable, of another format or version, names bands or tools that cannot be,
    // takes a menu from a menu bar, or holds a window state this program did not write.
    bool loadLayoutChanges(const QString& path);
    // Writes the changes (replacing the file atomically); AppError 75 when it cannot be written.
    void saveLayoutChanges(const QString& path) const;

signals:
    void toolClick(CommandBarTool* tool);
    void comboSelChange(CommandBarTool* tool);
    void comboKeyDown(CommandBarTool* tool, int keyCode);
    void bandOpen(CommandBarBand* band);

private:
    void checkNotBuilt() const;
    // Builds the layout, which has been checked.
    void build(const CommandBarLayout& layout);
    CommandBarTool* createTool(const CommandBarToolDef& def, bool builtIn);
    static void checkPicture(const CommandBarToolDef& def);
    static QIcon picture(const CommandBarToolDef& def, const QWidget* window);
    void showMenuBar(CommandBarBand* band);
    // Whether the tools, meant for the menu bar, still hold every menu its installed layout has.
    bool keepsItsMenus(const CommandBarBand& bar, const QList<std::pair<QString, int>>& tools) const;

    QMainWindow* mWindow;
    CommandBarLayout mBuiltIn;
    QList<CommandBarTool*> mTools;
    QHash<QString, CommandBarTool*> mToolByName;
    QList<CommandBarBand*> mBands;
    QHash<QString, CommandBarBand*> mBandByName;
    QString mMainBar;
    QHash<QObject*, QString> mRegistered;
    CommandBarBand* mActiveBar = nullptr;
    QObject* mActiveOwner = nullptr; // compared, never used: it may be gone
    QPointer<QToolBar> mCorner;
};
