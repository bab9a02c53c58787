// One band of the command bar: a menu bar, a pop-up menu, a toolbar, a docked pane band or the
// status bar, with its tools in order. A band builds the Qt widget of its kind and rebuilds it
// whenever its tool list changes; menu bars have no widget of their own, the command bar shows
// the active one in the main window's menu bar.
#pragma once

#include "host/gui/CommandBarLayout.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class CommandBarTool;
class QAction;
class QDockWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

class CommandBarBand final : public QObject {
    Q_OBJECT
public:
    CommandBarBand(
        const QString& name, CommandBarBandKind kind, const QString& caption, QMainWindow* window, QObject* parent);
    ~CommandBarBand() override;

    const QString& name() const { return mName; }
    CommandBarBandKind kind() const { return mKind; }
    const QString& caption() const { return mCaption; }

    // Toolbars, panes and the status bar: whether the band shows when the main window shows.
    // Menus keep the state for whoever asks.
    bool visible() const;
    void setVisible(bool on);
    // The band's flags as the program sets them (a 32-bit set); kept, not interpreted.
    int flags() const { return mFlags; }
    void setFlags(int flags) { mFlags = flags; }

    int toolCount() const { return int(mTools.size()); }
    // The tool at the 0-based position; nullptr outside the band.
    CommandBarTool* tool(int index) const;
    const QList<CommandBarTool*>& tools() const { return mTools; }
    // Inserts the tool at the 0-based position (clamped to the band's ends).
    void insertTool(int index, CommandBarTool* tool);
    void setTools(const QList<CommandBarTool*>& tools);

    // The widget of the band's kind: QMenu, QToolBar, QDockWidget or QStatusBar; nullptr for a
    // menu bar, and for a pop-up band whose menu is not made yet.
    QWidget* widget() const;
    // A pop-up band's menu, made when first asked for: when a tool that opens it is first shown,
    // or the band is opened or asked for by the program. Most menus (the context menus, those of
    // windows not open) are never opened in a run, and cost nothing then. Null for other kinds.
    QMenu* menu() const;
    // A toolbar gets its buttons when it first shows (most toolbars belong to windows that are
    // not open at start-up); asked for here, it gets them at once.
    QToolBar* toolBar() const;
    QDockWidget* dock() const;

    // Shows a pop-up band as a menu at the position (screen coordinates). AppError 5 for any
    // other kind of band.
    void popup(const QPoint& position);

signals:
    // A pop-up band is about to open.
    void aboutToOpen(CommandBarBand* band);
    // The tool list changed (the command bar refreshes the menu bar it shows).
    void toolsChanged(CommandBarBand* band);

protected:
    // The first showing of a toolbar that has no buttons yet.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeMenu();
    // The actions showing the tools in order; a tool's action is made here if it is not yet.
    QList<QAction*> placedActions();
    void rebuild();
    // Puts the tools' actions on the toolbar.
    void fillToolBar();
    void syncStatusWidgets();

    QString mName;
    CommandBarBandKind mKind;
    QString mCaption;
    QMainWindow* mWindow;
    QPointer<QWidget> mWidget;
    bool mVisible = true;
    int mFlags = 0;
    QList<CommandBarTool*> mTools;
    // Separators are drawn by actions of the band's own, one per place.
    QList<QAction*> mSeparators;
    // A toolbar that has not been shown since its tools changed.
    bool mToolBarWaiting = false;
    // Status-bar text tools: one label each.
    QHash<CommandBarTool*, QPointer<QLabel>> mLabels;
    // The widgets the status bar shows for the band, in order, with their stretch.
    struct StatusPlace {
        QPointer<QWidget> widget;
        int stretch = 0;
        bool operator==(const StatusPlace& other) const;
    };
    QList<StatusPlace> mStatusPlaces;
};
