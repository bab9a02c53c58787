/*
 * Reads and changes Qt widgets and the main window's command-bar tools for callers that hand over
 * plain widget pointers. Pointers that must not be null go through required(), which turns null
 * into an AppError; procedures that report failures run their body inside guarded() under their
 * own name, while the others let the error travel on. The font procedures pass values between a
 * control and the command-bar tools, with two file-level flags stopping each apply procedure from
 * re-entering itself. Selection and bullet work goes through TextSelection, so one routine serves
 * different kinds of text control.
 */
#include "platform/ControlHelpers.h"

#include "files/FileName.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "platform/CommonDialogs.h"
#include "platform/FormSupport.h"
#include "platform/TextSelection.h"
#include "textlib/Lst_Parse.h"
#include "textlib/Ser_Series.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// Each flag is true while its apply procedure runs. They are separate, so a name change in
// progress does not block a size change.
bool gApplyingFontName = false;
bool gApplyingFontSize = false;

// Clears a guard however the procedure holding it ends.
class GuardFlag {
public:
    // The earlier value is not saved and the destructor clears the flag whatever it was, so the
    // caller must test the flag before making a guard. A second guard on the same flag would clear
    // it while the first still runs.
    explicit GuardFlag(bool& flag)
        : mFlag(flag)
    {
        mFlag = true;
    }
    ~GuardFlag() { mFlag = false; }
    GuardFlag(const GuardFlag&) = delete;
    GuardFlag& operator=(const GuardFlag&) = delete;

private:
    // Held by reference, so the flag must outlive the guard; the two file-level flags do.
    bool& mFlag;
};

// Gives a reference, so code after the call needs no null test. Inside guarded() the error is
// reported there; outside it reaches the caller.
template <typename T> T& required(T* object)
{
    if (!object)
        throw AppError(Rt::ErrObjectNotSet);
    return *object;
}

// Looks only among the direct children of the main window, so a bar nested deeper is not found. No
// main window and no bar end in the same ErrObjectNotSet.
CommandBar& mainCommandBar()
{
    QWidget* main = FormSupport_MainWindow();
    CommandBar* bar = main ? main->findChild<CommandBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return required(bar);
}

// The font the control's font members read and write: the selection's in a rich-text control,
// the widget's in every other.
QFont controlFont(QWidget& control)
{
    if (auto* edit = qobject_cast<QTextEdit*>(&control))
        return edit->currentFont();
    return control.font();
}

void setControlFontName(QWidget& control, const QString& name)
{
    // In a rich-text control this changes the selected text, or the text typed next when nothing
    // is selected; the widget's own font stays as it is.
    if (auto* edit = qobject_cast<QTextEdit*>(&control)) {
        edit->setFontFamily(name);
        return;
    }
    // A copy is altered and set back, so size, weight and style survive the change of family.
    QFont f = control.font();
    f.setFamily(name);
    control.setFont(f);
}

void setControlFontSize(QWidget& control, double points)
{
    // Written as a negated test so that NaN is refused along with zero and negative sizes; QFont
    // needs a point size above zero.
    if (!(points > 0))
        throw AppError(Rt::ErrInvalidPropertyValue);
    if (auto* edit = qobject_cast<QTextEdit*>(&control)) {
        edit->setFontPointSize(points);
        return;
    }
    QFont f = control.font();
    f.setPointSizeF(points);
    control.setFont(f);
}

using Rt::trimBlanks;

// The folder part of a path written with either separator; "" when it has none.
QString parentFolder(const QString& path)
{
    // lastIndexOf gives -1 for a missing separator, so the larger value is the last separator of
    // either kind: "a/b\c.txt" gives 3 and the folder "a/b".
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut < 0)
        return QString();
    // A separator at position 0 is the root itself and is kept: "/notes.txt" gives "/", not an
    // empty text.
    return cut == 0 ? path.left(1) : path.left(cut);
}

} // namespace

void abFont_ShowControlFont(QWidget* control, const QString& fontTool, const QString& sizeTool)
{
    // The font is read before either tool is touched, so a null control leaves both tools
    // unchanged.
    const QFont f = controlFont(required(control));
    abComboBox_SetText(fontTool, f.family());
    // QString::number drops needless decimals and ignores the locale: 12 points shows as "12",
    // 10.5 as "10.5".
    abComboBox_SetText(sizeTool, QString::number(f.pointSizeF()));
}

void abFont_ApplyFontName(QWidget* control, const QString& tool)
{
    // The test must come before the guard is made, because a nested guard would clear the flag on
    // its way out.
    if (gApplyingFontName)
        return;
    GuardFlag guard(gApplyingFontName);
    setControlFontName(required(control), mainCommandBar().tool(tool).text());
    Ctl_SetFocus(control);
}

void abFont_ApplyFontSize(QWidget* control, const QString& tool)
{
    if (gApplyingFontSize)
        return;
    GuardFlag guard(gApplyingFontSize);
    guarded(QStringLiteral("abFont_ApplyFontSize"), [&] {
        const QString text = mainCommandBar().tool(tool).text();
        // This leaves only the lambda, so the control still gets the focus below when the text is
        // empty.
        if (text.isEmpty())
            return;
        // Text that is no number stops here as a type mismatch. "0" or "-3" is numeric and goes on
        // to setControlFontSize, which refuses it as an invalid property value.
        if (!Rt::isNumeric(text))
            throw AppError(Rt::ErrTypeMismatch);
        setControlFontSize(required(control), Rt::val(text));
    });
    Ctl_SetFocus(control);
}

void abComboBox_SetText(const QString& tool, const QString& text)
{
    guarded(QStringLiteral("abComboBox_SetText"), [&] {
        CommandBar& bar = mainCommandBar();
        bar.tool(tool).setText(text);
        bar.recalcLayout();
    });
}

QStringList Ctl_FontSizes()
{
    // One-digit sizes carry a leading blank, which makes every entry two characters wide and keeps
    // text order equal to number order: " 9" sorts before "10", "9" would not.
    return { QStringLiteral(" 6"), QStringLiteral(" 7"), QStringLiteral(" 8"), QStringLiteral(" 9"),
        QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
        QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("36"),
        QStringLiteral("48"), QStringLiteral("72"), QStringLiteral("84"), QStringLiteral("96") };
}

void Ctl_FillFontCombos()
{
    guarded(QStringLiteral("Ctl_FillFontCombos"), [&] {
        CommandBar& bar = mainCommandBar();
        StrList names(QFontDatabase::families());
        Lst_Sort(names);
        CommandBarTool& fonts = bar.tool(QStringLiteral("cbFont"));
        // Both lists are emptied before filling, so a repeated call rebuilds them instead of
        // doubling the entries.
        fonts.clearList();
        for (const QString& name : names) {
            // On Windows a leading "@" marks the vertical-writing variant of a font that is also
            // listed under its plain name.
            if (!name.startsWith(u'@'))
                fonts.addItem(name);
        }
        CommandBarTool& sizes = bar.tool(QStringLiteral("cbFontSize"));
        sizes.clearList();
        for (const QString& size : Ctl_FontSizes())
            sizes.addItem(size);
    });
}

void BrowseBtn_Click(Prompter& prompts, const QString& fileTypeKey, QWidget* control)
{
    guarded(QStringLiteral("BrowseBtn_Click"), [&] {
        QWidget& target = required(control);
        // Stays empty for a list without a current entry, for an entry with no path under
        // BrowsePathRole and for other kinds of control; parentFolder then gives no starting
        // folder.
        QString present;
        if (auto* e = qobject_cast<QLineEdit*>(&target))
            present = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(&target))
            present = c->currentText();
        else if (auto* l = qobject_cast<QListWidget*>(&target); l && l->currentItem())
            present = l->currentItem()->data(BrowsePathRole).toString();
        const QString path = Prompt_FileOpen(prompts, QStringLiteral("Browse"), fileTypeKey, parentFolder(present));
        if (!path.isEmpty()) {
            if (auto* e = qobject_cast<QLineEdit*>(&target)) {
                e->setText(path);
            } else if (auto* l = qobject_cast<QListWidget*>(&target)) {
                // Constructing the item with the list as parent appends it and makes the list its
                // owner, so it must not be deleted here.
                auto* item = new QListWidgetItem(FileName_DisplayWithPath(path), l);
                // The exact path is kept beside the display text because the next Browse takes its
                // starting folder from this role.
                item->setData(BrowsePathRole, path);
            } else if (auto* c = qobject_cast<QComboBox*>(&target)) {
                c->addItem(path);
                // Qt ignores setEditText on a combo that is not editable, so there the new entry
                // is chosen by position: the fourth entry has index 3.
                if (c->isEditable())
                    c->setEditText(path);
                else
                    c->setCurrentIndex(c->count() - 1);
            }
        }
        Ctl_SetFocus(control);
    });
}

bool CheckBox_GetBool(QCheckBox* box, bool grayedValue)
{
    switch (required(box).checkState()) {
    case Qt::Checked:
        return true;
    case Qt::PartiallyChecked:
        return grayedValue;
    default:
        return false;
    }
}

void CheckBox_SetTriState(QCheckBox* box, int16_t count, int16_t total)
{
    QCheckBox& b = required(box);
    // Zero is tested first, so 0 of 0 is clear, not checked. 5 of 5 is checked and 3 of 5 grayed.
    if (count == 0)
        b.setCheckState(Qt::Unchecked);
    else if (count == total)
        b.setCheckState(Qt::Checked);
    else
        b.setCheckState(Qt::PartiallyChecked);
}

void CheckBox_SetBool(QCheckBox* box, bool flag)
{
    required(box).setCheckState(flag ? Qt::Checked : Qt::Unchecked);
}

void Ctl_SetFocus(QWidget* control)
{
    // A null, disabled or focus-refusing control is passed over silently, which lets the other
    // procedures call this without tests of their own.
    if (control && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
}

void Ctl_SetFocusFirst(QWidget* control)
{
    Ctl_SetFocus(control);
    if (!control)
        return;
    // Qt sees the tab chain as a circle and will not move a widget "after" the window itself
    // unless the window takes tab focus, so it does for this one step.
    QWidget* window = control->window();
    // A top-level widget is its own window and cannot be placed after itself in the tab chain.
    if (window == control)
        return;
    // The window's own policy is kept and put back, so the window does not stay a tab stop.
    const Qt::FocusPolicy policy = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(window, control);
    window->setFocusPolicy(policy);
}

void Form_SetFocusIfVisible(QWidget* form)
{
    QWidget& f = required(form);
    if (!f.isVisible())
        return;
    // The window is activated as well, since a widget receives keyboard focus only while its
    // window is the active one.
    f.activateWindow();
    f.setFocus(Qt::OtherFocusReason);
}

void Ctl_SelectAll(QWidget* control)
{
    Ctl_SetFocus(control);
    if (const std::unique_ptr<TextSelection> sel = TextSelection::of(control)) {
        sel->setSelStart(0);
        sel->setSelLength(int(sel->Text().size()));
    } else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit()) {
        // A combo that is not editable has no line edit and gets only the focus.
        c->lineEdit()->selectAll();
    }
}

QString Ctl_GetSelText(QWidget* control)
{
    const std::unique_ptr<TextSelection> sel = TextSelection::of(control);
    return sel ? sel->SelText() : QString();
}

// An AppError while reading counts as no selection; other kinds of exception pass on.
QString Ctl_GetSelText(TextSelection& control)
{
    try {
        return control.SelText();
    } catch (const AppError&) {
        return QString();
    }
}

QString ListBox_GetSelSer(QListWidget* list)
{
    QListWidget& l = required(list);
    QString series;
    // Walking the rows gives ascending order, which Qt does not promise for selectedItems().
    for (int i = 0; i < l.count(); ++i) {
        if (l.item(i)->isSelected())
            Ser_Append(series, QString::number(i));
    }
    return series;
}

void ListBox_SetAllSel(bool flag, QListWidget* list)
{
    guarded(QStringLiteral("ListBox_SetAllSel"), [&] {
        QListWidget& l = required(list);
        for (int i = 0; i < l.count(); ++i)
            l.item(i)->setSelected(flag);
    });
}

void ListBox_SetSelSer(QListWidget* list, const QString& series)
{
    guarded(QStringLiteral("ListBox_SetSelSer"), [&] {
        QListWidget& l = required(list);
        // The old selection goes before the series is read, so a bad row leaves the earlier rows
        // of the series selected: "0|9|" on a three-row list selects row 0 and then fails.
        ListBox_SetAllSel(false, list);
        if (series.isEmpty())
            return;
        StrList rows;
        Lst_ParseSer(series, rows);
        for (const QString& row : rows) {
            const int16_t r = Rt::toInt16(Rt::val(row));
            // item() returns null for a row outside the list, negative ones included.
            QListWidgetItem* item = l.item(r);
            if (!item)
                throw AppError(381);
            item->setSelected(true);
        }
    });
}

void ListControl_SelectItem(QWidget* control, const QString& text)
{
    guarded(QStringLiteral("ListControl_SelectItem"), [&] {
        const QString wanted = trimBlanks(text);
        QWidget& target = required(control);
        if (auto* c = qobject_cast<QComboBox*>(&target)) {
            // In an editable combo currentText() is the text of the edit field, so the comparison
            // is with what the user sees there.
            if (trimBlanks(c->currentText()) == wanted)
                return;
            // With duplicate entries the first match from the top wins.
            for (int i = 0; i < c->count(); ++i) {
                if (trimBlanks(c->itemText(i)) == wanted) {
                    c->setCurrentIndex(i);
                    return;
                }
            }
            c->setCurrentIndex(-1);
        } else if (auto* l = qobject_cast<QListWidget*>(&target)) {
            if (l->currentItem() && trimBlanks(l->currentItem()->text()) == wanted)
                return;
            for (int i = 0; i < l->count(); ++i) {
                if (trimBlanks(l->item(i)->text()) == wanted) {
                    l->setCurrentRow(i);
                    return;
                }
            }
            l->setCurrentRow(-1);
        } else {
            throw AppError(438);
        }
    });
}

int16_t MDIForm_HasChild()
{
    // Kept outside the lambda, so 0 is returned when there is no main window.
    int16_t count = 0;
    guarded(QStringLiteral("MDIForm_HasChild"), [&] {
        QWidget* main = FormSupport_MainWindow();
        if (!main)
            return;
        // findChildren searches at every depth, and the windows of all areas found are added
        // together.
        for (QMdiArea* area : main->findChildren<QMdiArea*>())
            count = Rt::toInt16(count + area->subWindowList().size());
    });
    return count;
}

int16_t Option_SelectedIndex(const QList<QRadioButton*>& group)
{
    int16_t found = -1;
    guarded(QStringLiteral("Option_SelectedIndex"), [&] {
        for (qsizetype p = 0; p < group.size(); ++p) {
            // A null entry is skipped but still counts as a position: for null, off, on the result
            // is 2.
            if (group.at(p) && group.at(p)->isChecked()) {
                found = Rt::toInt16(double(p));
                return;
            }
        }
    });
    return found;
}

void PicBox_Center(QWidget* control, QWidget* pictureBox)
{
    guarded(QStringLiteral("PicBox_Center"), [&] {
        QWidget& c = required(control);
        const QWidget& box = required(pictureBox);
        // move() takes coordinates within the control's parent, so pictureBox has to be that
        // parent. A box 100 wide and a control 31 wide give x = 69 / 2 = 34; a larger control gets
        // a negative offset.
        c.move((box.width() - c.width()) / 2, (box.height() - c.height()) / 2);
    });
}

void Form_OutlineCtl(QWidget* form, QWidget* control)
{
    guarded(QStringLiteral("Form_OutlineCtl"), [&] {
        required(form);
        QWidget& c = required(control);
        // The frame has to be a sibling of the control, because the control's geometry is in its
        // parent's coordinates. The form serves only when there is no parent.
        QWidget* surface = c.parentWidget() ? c.parentWidget() : form;
        // The name is how a later call finds the frame and moves it instead of adding another.
        // Outlined controls on one parent therefore need distinct object names.
        const QString name = c.objectName() + QLatin1String("Outline");
        auto* frame = surface->findChild<QFrame*>(name, Qt::FindDirectChildrenOnly);
        if (!frame) {
            frame = new QFrame(surface);
            frame->setObjectName(name);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
            // Lets clicks on the frame reach what lies beneath it.
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // One pixel more on each side: a control at 10,10 of 50 by 20 gets a frame at 9,9 of 52 by
        // 22.
        frame->setGeometry(c.geometry().adjusted(-1, -1, 1, 1));
        // Put below its siblings, so the frame's face does not cover the control.
        frame->lower();
        frame->show();
    });
}

void TextBox_InsertBullet(Prompter& prompts, TextSelection& control)
{
    const QString name = QStringLiteral("TextBox_InsertBullet");
    const QString bullet = QStringLiteral("\u2022 ");
    constexpr int kMaxBulletLength = 20000;
    guarded(name, [&] {
        const int length = control.SelLength();
        if (length < 0) {
            Debug_IllegalCase(length, name);
        } else if (length == 0) {
            control.setSelText(bullet);
        } else if (length <= kMaxBulletLength) {
            // The control's own line break both splits and joins the text, so the breaks come back
            // in the form the control uses.
            const QString separator = control.lineBreak();
            StrList lines;
            Lst_ParseToBuild(Ctl_GetSelText(control), separator, ListCompareExact, lines);
            StrList bulleted;
            for (const QString& line : lines) {
                // Trimming serves only the test, which looks for the bullet character without its
                // blank, so "•text" and an indented bullet count too. The untrimmed line is kept,
                // and a line of blanks alone gets a bullet.
                const QString trimmed = trimBlanks(line);
                if (line.isEmpty() || trimmed.startsWith(bullet.at(0)))
                    bulleted.append(line);
                else
                    bulleted.append(bullet + line);
            }
            QString joined;
            Lst_ParseAssemble(joined, separator, bulleted);
            control.setSelText(joined);
        } else {
            prompts.message({ QStringLiteral("The selected text is too long to insert bullets into. Please select "
                                             "fewer characters and try again."),
                QStringLiteral("Insert Bullet"), PromptIcon::Information });
        }
        Ctl_SetFocus(control.widget());
    });
}

void TextBox_InsertBullet(Prompter& prompts, QWidget* control)
{
    guarded(QStringLiteral("TextBox_InsertBullet"), [&] {
        // The selection object is owned here and must live until the other overload, which only
        // borrows it, has returned.
        const std::unique_ptr<TextSelection> sel = TextSelection::of(control);
        if (!sel)
            throw AppError(438);
        TextBox_InsertBullet(prompts, *sel);
    });
}

void Message_AccessoryMissing(Prompter& prompts, const QString& description)
{
    guarded(QStringLiteral("Message_AccessoryMissing"), [&] {
        prompts.message({ QLatin1String("This action requires the Windows ") + description
                + QLatin1String(" to be in the Windows directory."),
            QStringLiteral("Accessory Missing"), PromptIcon::Information });
    });
}
