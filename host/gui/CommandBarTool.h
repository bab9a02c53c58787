// One tool of the command bar. A tool is one object however many bands show it: its caption,
// enabled, visible and checked states live in one QAction that every menu and toolbar shows, so
// the copies never disagree. The action is made when something first shows the tool or asks for
// it (most tools sit on menus and bands that are never opened in a run); until then the tool
// keeps the states itself. Combos, status texts, hosted controls and panes keep their values
// here and the bands' widgets follow them.
#pragma once

#include "host/gui/CommandBarLayout.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

class CommandBarTool final : public QObject {
    Q_OBJECT
public:
    CommandBarTool(const CommandBarToolDef& def, bool builtIn, QObject* parent);
    ~CommandBarTool() override;

    int id() const { return mId; }
    const QString& name() const { return mName; }
    CommandBarToolType type() const { return mType; }
    // Whether the installation's layout defines the tool (false for tools added at run time).
    bool isBuiltIn() const { return mBuiltIn; }

    const QString& category() const { return mCategory; }
    void setCategory(const QString& category);
    QString caption() const;
    void setCaption(const QString& caption);
    QString description() const;
    void setDescription(const QString& description);
    // The pop-up band the tool opens as its sub-menu, or empty.
    const QString& subBand() const { return mSubBand; }

    bool enabled() const { return mEnabled; }
    void setEnabled(bool on);
    // Why the tool is greyed, in words the user reads: while the tool is disabled its tip and
    // status-bar text say this instead of the description. Empty: nothing is said.
    const QString& disabledReason() const { return mDisabledReason; }
    void setDisabledReason(const QString& reason);
    // The status-bar text the tool shows now: the reason while disabled with one, else the
    // description.
    QString statusText() const;
    bool visible() const;
    void setVisible(bool on);
    bool checked() const { return mChecked; }
    void setChecked(bool on);

    // Combo tools: the text in the box and the list.
    const QString& text() const { return mText; }
    void setText(const QString& text);
    const QStringList& list() const { return mList; }
    void clearList();
    // An entry with its item data (a number the program stores with it; 0 when not given).
    void addItem(const QString& item, int data = 0);
    // The item data of the entry at the 0-based index; 0 outside the list.
    int itemData(int index) const { return mItemData.value(index); }

    // Pane and control tools: the window or control shown in the tool's place (not owned).
    // Asking for it makes it when it is left to a maker and not made yet.
    QWidget* hostedWidget() const;
    void setHostedWidget(QWidget* widget);
    // Leaves the hosted window to `make`, called once when the window is first needed: when its
    // pane band is shown or the hosted widget is asked for. A pane the user never opens is never
    // made, so it costs nothing at start-up.
    void setHostedWidgetMaker(std::function<QWidget*()> make);
    // The hosted widget as it stands, without making it.
    QWidget* hostedWidgetIfMade() const;
    // In twips (15 to a pixel); 0 leaves the size to the widget.
    int width() const { return mWidth; }
    void setWidth(int twips);
    int widthInPixels() const { return mWidth / 15; }

    QIcon picture() const;
    void setPicture(const QIcon& picture);

    // The action every band shows for this tool, made when first asked for.
    QAction* action() const;
    // The menu a tool that opens a sub-menu shows, asked for when the tool's action is made.
    void setSubMenuMaker(std::function<QMenu*()> make);

signals:
    // The user clicked the tool.
    void clicked(CommandBarTool* tool);
    // The user chose an entry of a combo or confirmed its text.
    void comboChanged(CommandBarTool* tool);
    // A key ended the editing of a combo's text (13 for Enter).
    void comboKey(CommandBarTool* tool, int keyCode);
    // The caption, the visible state, the combo's text or list, the hosted widget or the width
    // changed: the widgets made for the tool bring themselves up to date.
    void changed();

private:
    friend class CommandBarComboAction;
    void comboEdited(const QString& text, bool confirmed);
    void makeAction() const;
    // Puts the reason or the description into the action's tip and status text.
    void applyTips() const;

    int mId;
    QString mName;
    CommandBarToolType mType;
    bool mBuiltIn;
    QString mCategory;
    QString mSubBand;
    QString mCaption;
    QString mDescription;
    QString mDisabledReason;
    QIcon mPicture;
    bool mVisible = true;
    bool mEnabled = true; // kept apart: Qt reports a hidden action as disabled
    bool mChecked = false;
    QString mText;
    QStringList mList;
    QList<int> mItemData; // beside mList, one per entry
    mutable QPointer<QWidget> mHosted;
    mutable std::function<QWidget*()> mMakeHosted;
    int mWidth = 0;
    std::function<QMenu*()> mMakeSubMenu;
    mutable QAction* mAction = nullptr;
};
