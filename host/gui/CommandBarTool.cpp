#include "host/gui/CommandBarTool.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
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
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(10);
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
    , mAction(nullptr)
{
    setObjectName(def.name);
    if (mType == CommandBarToolType::Combo || mType == CommandBarToolType::DropList)
        mAction = new CommandBarComboAction(this);
    else
        mAction = new QAction(this);
    mAction->setObjectName(def.name);
    mAction->setText(def.caption);
    mAction->setStatusTip(def.description);
    mAction->setSeparator(mType == CommandBarToolType::Separator);
    if (mType == CommandBarToolType::Button) {
        connect(mAction, &QAction::triggered, this, [this] {
            // The click decides nothing about the check mark: the command sets it when it wants.
            if (mAction->isChecked() != mChecked)
                setChecked(mChecked);
            emit clicked(this);
        });
    }
}

CommandBarTool::~CommandBarTool() = default;

void CommandBarTool::setCategory(const QString& category)
{
    mCategory = category;
}

QString CommandBarTool::caption() const
{
    return mAction->text();
}

void CommandBarTool::setCaption(const QString& caption)
{
    if (mAction->text() == caption)
        return;
    mAction->setText(caption);
    emit changed();
}

QString CommandBarTool::description() const
{
    return mAction->statusTip();
}

void CommandBarTool::setDescription(const QString& description)
{
    mAction->setStatusTip(description);
}

void CommandBarTool::setEnabled(bool on)
{
    mEnabled = on;
    mAction->setEnabled(on);
}

bool CommandBarTool::visible() const
{
    return mAction->isVisible();
}

void CommandBarTool::setVisible(bool on)
{
    if (mAction->isVisible() == on)
        return;
    mAction->setVisible(on);
    emit changed();
}

void CommandBarTool::setChecked(bool on)
{
    mChecked = on;
    // An unchecked tool is not checkable, so that a menu shows no empty box beside it and a
    // click does not tick it behind the program's back.
    mAction->setCheckable(on);
    mAction->setChecked(on);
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
    return mAction->icon();
}

void CommandBarTool::setPicture(const QIcon& picture)
{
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
