#include "host/gui/CommandBarBand.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/gui/CommandBarTool.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

CommandBarBand::CommandBarBand(
    const QString& name, CommandBarBandKind kind, const QString& caption, QMainWindow* window, QObject* parent)
    : QObject(parent)
    , mName(name)
    , mKind(kind)
    , mCaption(caption)
    , mWindow(window)
{
    setObjectName(name);
    switch (kind) {
    case CommandBarBandKind::Popup: // its menu is made when first asked for
        break;
    case CommandBarBandKind::Toolbar: {
        auto* bar = new QToolBar(caption, window);
        window->addToolBar(Qt::TopToolBarArea, bar);
        mWidget = bar;
        break;
    }
    case CommandBarBandKind::DockedPane: {
        auto* dock = new QDockWidget(caption, window);
        window->addDockWidget(Qt::RightDockWidgetArea, dock);
        // A pane left to a maker is made when its dock first shows.
        connect(dock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
            if (shown)
                syncStatusWidgets();
        });
        mWidget = dock;
        break;
    }
    case CommandBarBandKind::StatusBar:
        mWidget = window->statusBar();
        break;
    case CommandBarBandKind::MenuBar:
        break;
    }
    // saveState and restoreState find toolbars and docks by their object names.
    if (mWidget && kind != CommandBarBandKind::StatusBar)
        mWidget->setObjectName(name);
}

CommandBarBand::~CommandBarBand()
{
    qDeleteAll(mSeparators);
    if (mKind == CommandBarBandKind::StatusBar) {
        for (const QPointer<QLabel>& label : std::as_const(mLabels))
            delete label.data();
    } else {
        delete mWidget.data();
    }
}

bool CommandBarBand::visible() const
{
    switch (mKind) {
    case CommandBarBandKind::Toolbar:
    case CommandBarBandKind::DockedPane:
    case CommandBarBandKind::StatusBar:
        return mWidget && mWidget->isVisibleTo(mWindow);
    case CommandBarBandKind::Popup:
    case CommandBarBandKind::MenuBar:
        break;
    }
    return mVisible;
}

void CommandBarBand::setVisible(bool on)
{
    mVisible = on;
    if (mWidget && mKind != CommandBarBandKind::Popup)
        mWidget->setVisible(on);
}

CommandBarTool* CommandBarBand::tool(int index) const
{
    return index >= 0 && index < mTools.size() ? mTools.at(index) : nullptr;
}

void CommandBarBand::insertTool(int index, CommandBarTool* tool)
{
    QList<CommandBarTool*> tools = mTools;
    tools.insert(qBound(0, index, int(tools.size())), tool);
    setTools(tools);
}

void CommandBarBand::setTools(const QList<CommandBarTool*>& tools)
{
    mTools = tools;
    // Only the widgets of the status bar and of a pane follow their tools; menus and toolbars
    // show the tools' actions, which follow by themselves.
    if (mKind == CommandBarBandKind::StatusBar || mKind == CommandBarBandKind::DockedPane) {
        for (CommandBarTool* t : mTools)
            connect(t, &CommandBarTool::changed, this, &CommandBarBand::syncStatusWidgets, Qt::UniqueConnection);
    }
    rebuild();
}

QWidget* CommandBarBand::widget() const
{
    return mWidget.data();
}

QMenu* CommandBarBand::menu() const
{
    if (mKind != CommandBarBandKind::Popup)
        return nullptr;
    if (!mWidget)
        const_cast<CommandBarBand*>(this)->makeMenu();
    return qobject_cast<QMenu*>(mWidget);
}

void CommandBarBand::makeMenu()
{
    auto* menu = new QMenu(mCaption, mWindow);
    menu->setObjectName(mName);
    // A greyed tool's reason (CommandBarTool::setDisabledReason) shows as its tip.
    menu->setToolTipsVisible(true);
    connect(menu, &QMenu::aboutToShow, this, [this] { emit aboutToOpen(this); });
    // Kept before its tools are placed: a tool on it may open a menu that opens this one.
    mWidget = menu;
    menu->addActions(placedActions());
}

QList<QAction*> CommandBarBand::placedActions()
{
    qDeleteAll(mSeparators);
    mSeparators.clear();
    QList<QAction*> actions;
    for (CommandBarTool* t : std::as_const(mTools)) {
        if (t->type() == CommandBarToolType::Separator) {
            auto* separator = new QAction(this);
            separator->setSeparator(true);
            mSeparators.append(separator);
            actions.append(separator);
        } else {
            actions.append(t->action());
        }
    }
    return actions;
}

QToolBar* CommandBarBand::toolBar() const
{
    if (mToolBarWaiting)
        const_cast<CommandBarBand*>(this)->fillToolBar();
    return qobject_cast<QToolBar*>(mWidget);
}

bool CommandBarBand::eventFilter(QObject* watched, QEvent* event)
{
    // Filled as the window that shows it is polished, before its layout is worked out (filled at
    // its show, the window's layout would be worked out twice); a toolbar hidden then gets its
    // buttons when it shows.
    if (mToolBarWaiting && watched == mWidget
        && (event->type() == QEvent::Show || (event->type() == QEvent::Polish && !mWidget->isHidden())))
        fillToolBar();
    return QObject::eventFilter(watched, event);
}

void CommandBarBand::fillToolBar()
{
    auto* bar = qobject_cast<QToolBar*>(mWidget);
    mToolBarWaiting = false;
    if (!bar)
        return;
    bar->clear();
    bar->addActions(placedActions());
    // A tool that opens a menu opens it at once, as a menu title does.
    for (CommandBarTool* t : std::as_const(mTools)) {
        if (!t->subBand().isEmpty()) {
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(t->action())))
                button->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

QDockWidget* CommandBarBand::dock() const
{
    return qobject_cast<QDockWidget*>(mWidget);
}

void CommandBarBand::popup(const QPoint& position)
{
    QMenu* m = menu();
    if (!m)
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("Band %1 is not a pop-up menu.").arg(mName));
    m->popup(position);
}

void CommandBarBand::rebuild()
{
    if (mKind == CommandBarBandKind::Popup) {
        // A menu not made yet takes the tools as it is made.
        if (auto* m = qobject_cast<QMenu*>(mWidget)) {
            m->clear();
            m->addActions(placedActions());
        }
    } else if (auto* bar = qobject_cast<QToolBar*>(mWidget)) {
        // Each button (and combo box) of a toolbar is a widget of its own: a toolbar not on the
        // screen gets them when it first shows.
        if (bar->isVisible()) {
            fillToolBar();
        } else if (!mToolBarWaiting) {
            mToolBarWaiting = true;
            bar->installEventFilter(this);
        }
    } else {
        syncStatusWidgets();
    }
    emit toolsChanged(this);
}

bool CommandBarBand::StatusPlace::operator==(const StatusPlace& other) const
{
    return widget == other.widget && stretch == other.stretch;
}

void CommandBarBand::syncStatusWidgets()
{
    if (QDockWidget* d = dock()) {
        // A hidden dock does not make its pane; a pane already made is placed at once.
        const CommandBarTool* tool = mTools.isEmpty() ? nullptr : mTools.first();
        QWidget* hosted = !tool ? nullptr : d->isHidden() ? tool->hostedWidgetIfMade() : tool->hostedWidget();
        if (d->widget() != hosted)
            d->setWidget(hosted);
        return;
    }
    auto* status = qobject_cast<QStatusBar*>(mWidget);
    if (!status)
        return;

    // The widget each tool shows: a label of the band's own for a text, the hosted control. They
    // stand at the bar's right end, each as wide as it needs, and the room left of them is the
    // status bar's own for the passing messages (a menu command's description while the mouse is
    // on it): a message never hides the band's texts or is drawn over them.
    QList<QPointer<QWidget>> wanted;
    for (CommandBarTool* t : std::as_const(mTools)) {
        QWidget* w = nullptr;
        if (t->type() == CommandBarToolType::Label) {
            QPointer<QLabel>& label = mLabels[t];
            if (!label) {
                label = new QLabel(status);
                label->setObjectName(t->name());
            }
            w = label.data();
        } else if (t->type() == CommandBarToolType::Control) {
            w = t->hostedWidget();
        }
        wanted.append(w);
    }

    // Changing captions is frequent (every status message), and each widget taken out of the
    // status bar or put in lays the whole bar out again: only the widgets that changed are taken
    // out or put in (a control made after the texts goes between them where it belongs). The
    // band's widgets are the status bar's only ones, so a widget's place among them is its
    // place in the bar.
    QList<StatusPlace> target;
    for (int i = 0; i < wanted.size(); ++i) {
        if (wanted.at(i))
            target.append({ wanted.at(i), 0 });
    }
    if (target != mStatusPlaces) {
        // What stays keeps its order; a widget gone (deleted: the status bar dropped it itself)
        // or wanted with another stretch leaves.
        QList<StatusPlace> kept;
        int lastKept = -1;
        bool inOrder = true;
        for (const StatusPlace& place : std::as_const(mStatusPlaces)) {
            if (!place.widget)
                continue;
            const int at = int(target.indexOf(place));
            if (at < 0) {
                status->removeWidget(place.widget);
                continue;
            }
            inOrder = inOrder && at > lastKept;
            lastKept = at;
            kept.append(place);
        }
        if (!inOrder) {
            for (const StatusPlace& place : std::as_const(kept))
                status->removeWidget(place.widget);
            kept.clear();
        }
        int next = 0;
        for (int i = 0; i < target.size(); ++i) {
            if (next < kept.size() && kept.at(next) == target.at(i)) {
                ++next;
                continue;
            }
            status->insertPermanentWidget(i, target.at(i).widget, target.at(i).stretch);
        }
        mStatusPlaces = target;
    }
    for (int i = 0; i < mTools.size(); ++i) {
        CommandBarTool* t = mTools.at(i);
        QWidget* w = wanted.at(i);
        if (!w)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && t->type() == CommandBarToolType::Label)
            label->setText(t->caption());
        if (t->widthInPixels() > 0)
            w->setFixedWidth(t->widthInPixels());
        w->setVisible(t->visible());
    }
}
