#include "host/gui/CommandBarTool.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidgetAction>
#include <utility>

// A combo tool's action: every toolbar that shows the tool gets a combo box of its own, and all
// of them show the tool's list and text.
class CommandBarComboAction final : public QWidgetAction {
public:
    explicit CommandBarComboAction(CommandBarTool* tool)
        : QWidgetAction(tool)
        , mTool(tool)
    {
        connect(tool, &CommandBarTool::changed, this, [this] {
            for (QWidget* w : createdWidgets()) {
                if (auto* combo = qobject_cast<QComboBox*>(w))
                    sync(combo);
            }
        });
    }

protected:
    QWidget* createWidget(QWidget* parent) override
    {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(mTool->name());
        combo->setEditable(mTool->type() == CommandBarToolType::Combo);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // A list to pick from (the quick styles) is as wide as its longest entry, so no name is
        // cut; a list to type into keeps a width of its own, whatever its longest entry.
        if (combo->isEditable()) {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(10);
        } else {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        }
        combo->setToolTip(mTool->caption().remove(u'&'));
        combo->setStatusTip(mTool->description());
        sync(combo);
        connect(combo, &QComboBox::activated, this,
            [this, combo](int index) { mTool->comboEdited(combo->itemText(index), true); });
        if (QLineEdit* edit = combo->lineEdit()) {
            connect(edit, &QLineEdit::returnPressed, this, [this, edit] { mTool->comboEdited(edit->text(), false); });
        }
        return combo;
    }

private:
    void sync(QComboBox* combo) const
    {
        const QSignalBlocker block(combo);
        // A list filled item by item (the fonts, the styles) only grows at its end: the new items
        // are added, so filling it stays linear in its length.
        const QStringList& list = mTool->list();
        int same = 0;
        const int shown = combo->count();
        while (same < shown && same < list.size() && combo->itemText(same) == list.at(same))
            ++same;
        if (same == shown && same < list.size()) {
            combo->addItems(list.mid(same));
        } else if (same != shown || same != list.size()) {
            combo->clear();
            combo->addItems(list);
        }
        if (combo->isEditable()) {
            combo->setEditText(mTool->text());
        } else {
            combo->setCurrentIndex(mTool->list().indexOf(mTool->text()));
        }
        if (mTool->widthInPixels() > 0)
            combo->setFixedWidth(mTool->widthInPixels());
    }

    CommandBarTool* mTool;
};

CommandBarTool::CommandBarTool(const CommandBarToolDef& def, bool builtIn, QObject* parent)
    : QObject(parent)
    , mId(def.id)
    , mName(def.name)
    , mType(def.type)
    , mBuiltIn(builtIn)
    , mCategory(def.category)
    , mSubBand(def.opens)
    , mCaption(def.caption)
    , mDescription(def.description)
{
    setObjectName(def.name);
}

CommandBarTool::~CommandBarTool() = default;

QAction* CommandBarTool::action() const
{
    if (!mAction)
        makeAction();
    return mAction;
}

void CommandBarTool::makeAction() const
{
    auto* self = const_cast<CommandBarTool*>(this);
    QAction* action = nullptr;
    if (mType == CommandBarToolType::Combo || mType == CommandBarToolType::DropList)
        action = new CommandBarComboAction(self);
    else
        action = new QAction(self);
    action->setObjectName(mName);
    action->setText(mCaption);
    action->setIcon(mPicture);
    action->setSeparator(mType == CommandBarToolType::Separator);
    action->setEnabled(mEnabled);
    action->setVisible(mVisible);
    action->setCheckable(mChecked);
    action->setChecked(mChecked);
    mAction = action;
    applyTips();
    if (mType == CommandBarToolType::Button) {
        connect(action, &QAction::triggered, self, [self] {
            // The click decides nothing about the check mark: the command sets it when it wants.
            if (self->mAction->isChecked() != self->mChecked)
                self->setChecked(self->mChecked);
            emit self->clicked(self);
        });
    }
    // Kept before the sub-menu is asked for: a menu that opens this tool's menu again (menus may
    // open each other) finds the action made.
    mAction = action;
    if (mMakeSubMenu)
        action->setMenu(mMakeSubMenu());
}

void CommandBarTool::setSubMenuMaker(std::function<QMenu*()> make)
{
    mMakeSubMenu = std::move(make);
    if (mAction && mMakeSubMenu)
        mAction->setMenu(mMakeSubMenu());
}

void CommandBarTool::setCategory(const QString& category)
{
    mCategory = category;
}

QString CommandBarTool::caption() const
{
    return mCaption;
}

void CommandBarTool::setCaption(const QString& caption)
{
    if (mCaption == caption)
        return;
    mCaption = caption;
    if (mAction)
        mAction->setText(caption);
    emit changed();
}

QString CommandBarTool::description() const
{
    return mDescription;
}

void CommandBarTool::setDescription(const QString& description)
{
    mDescription = description;
    applyTips();
}

void CommandBarTool::setDisabledReason(const QString& reason)
{
    mDisabledReason = reason;
    applyTips();
}

QString CommandBarTool::statusText() const
{
    return !mEnabled && !mDisabledReason.isEmpty() ? mDisabledReason : mDescription;
}

void CommandBarTool::applyTips() const
{
    if (!mAction)
        return;
    const bool explained = !mEnabled && !mDisabledReason.isEmpty();
    mAction->setStatusTip(statusText());
    // An empty tip gives the caption back as Qt's own tip.
    mAction->setToolTip(explained ? mDisabledReason : QString());
}

void CommandBarTool::setEnabled(bool on)
{
    mEnabled = on;
    applyTips();
    if (mAction)
        mAction->setEnabled(on);
}

bool CommandBarTool::visible() const
{
    return mVisible;
}

void CommandBarTool::setVisible(bool on)
{
    if (mVisible == on)
        return;
    mVisible = on;
    if (mAction)
        mAction->setVisible(on);
    emit changed();
}

void CommandBarTool::setChecked(bool on)
{
    mChecked = on;
    // An unchecked tool is not checkable, so that a menu shows no empty box beside it and a
    // click does not tick it behind the program's back.
    if (mAction) {
        mAction->setCheckable(on);
        mAction->setChecked(on);
    }
}

void CommandBarTool::setText(const QString& text)
{
    if (mText == text)
        return;
    mText = text;
    emit changed();
}

void CommandBarTool::clearList()
{
    if (mList.isEmpty())
        return;
    mList.clear();
    mItemData.clear();
    emit changed();
}

void CommandBarTool::addItem(const QString& item, int data)
{
    mList.append(item);
    mItemData.append(data);
    emit changed();
}

QWidget* CommandBarTool::hostedWidget() const
{
    if (!mHosted && mMakeHosted) {
        const std::function<QWidget*()> make = std::exchange(mMakeHosted, nullptr);
        mHosted = make();
        // The bands showing the tool take the new widget in.
        if (mHosted)
            emit const_cast<CommandBarTool*>(this)->changed();
    }
    return mHosted.data();
}

QWidget* CommandBarTool::hostedWidgetIfMade() const
{
    return mHosted.data();
}

void CommandBarTool::setHostedWidget(QWidget* widget)
{
    mMakeHosted = nullptr;
    mHosted = widget;
    emit changed();
}

void CommandBarTool::setHostedWidgetMaker(std::function<QWidget*()> make)
{
    mHosted = nullptr;
    mMakeHosted = std::move(make);
    emit changed();
}

void CommandBarTool::setWidth(int twips)
{
    mWidth = twips;
    emit changed();
}

QIcon CommandBarTool::picture() const
{
    return mPicture;
}

void CommandBarTool::setPicture(const QIcon& picture)
{
    mPicture = picture;
    if (mAction)
        mAction->setIcon(picture);
}

void CommandBarTool::comboEdited(const QString& text, bool chosen)
{
    setText(text);
    if (chosen)
        emit comboChanged(this);
    else
        emit comboKey(this, 13);
}
