/*
 * Runs the control helper functions against real Qt widgets and checks both the widget state they
 * leave and what they report. Where a helper can show a message, a ScriptedPrompter records it
 * instead of a user answering, and the text from diagnostics() shows whether a helper logged an
 * error. Tests that need an application main window or command bar use the WithMainWindow fixture,
 * which installs them around each test. Modal file dialogs are driven by a handler queued with
 * DialogTest::whenModal before the call that blocks.
 */
#include "platform/ControlHelpers.h"
#include "DialogTestSupport.h"
#include "files/FileName.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "platform/TextSelection.h"
#include "testsupport/FileTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <optional>

namespace {

using FileTest::diagnostics;

// The second argument of CheckBox_GetBool decides the answer for a partially checked box alone; a
// box that is plainly on or off ignores it.
TEST(ControlHelpers, CheckBoxStates)
{
    QCheckBox box;
    struct TriCase {
        int16_t count;
        int16_t total;
        Qt::CheckState state;
    };
    // In 0 of 0 the count equals the total, yet the box must be unchecked, so the zero case has to
    // win over the "all of them" case. 2 of 3 gives the partial state.
    for (const TriCase c : { TriCase { 0, 0, Qt::Unchecked }, TriCase { 0, 3, Qt::Unchecked },
             TriCase { 3, 3, Qt::Checked }, TriCase { 2, 3, Qt::PartiallyChecked } }) {
        CheckBox_SetTriState(&box, c.count, c.total);
        EXPECT_EQ(box.checkState(), c.state) << c.count << '/' << c.total;
    }
    // 1 of 2 leaves the box partially checked, so the next two reads return whatever fallback they
    // pass.
    CheckBox_SetTriState(&box, 1, 2);
    EXPECT_TRUE(CheckBox_GetBool(&box, true));
    EXPECT_FALSE(CheckBox_GetBool(&box, false));
    CheckBox_SetBool(&box, true);
    EXPECT_EQ(box.checkState(), Qt::Checked);
    EXPECT_TRUE(CheckBox_GetBool(&box, false));
    CheckBox_SetBool(&box, false);
    EXPECT_FALSE(CheckBox_GetBool(&box, true));
    // A null box throws rather than returning the fallback.
    EXPECT_THROW(CheckBox_GetBool(nullptr, true), AppError);
}

TEST(ControlHelpers, ListSelectionsAsSeries)
{
    ScriptedPrompter prompts;
    QListWidget list;
    // Rows 0 and 2 must be selected together, which the default single selection of a QListWidget
    // would not allow.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
    EXPECT_EQ(ListBox_GetSelSer(&list), QString());
    list.item(0)->setSelected(true);
    list.item(2)->setSelected(true);
    // The series holds zero-based row numbers in row order, each followed by a bar, the last one
    // too; no selection gives an empty string.
    EXPECT_EQ(ListBox_GetSelSer(&list), QStringLiteral("0|2|"));

    // Adds a row that the series below does not name, so the check tells replacing a selection
    // from adding to it.
    list.item(3)->setSelected(true);
    ListBox_SetSelSer(&list, QStringLiteral("0|2|"));
    EXPECT_EQ(ListBox_GetSelSer(&list), QStringLiteral("0|2|")); // and row 3 cleared
    ListBox_SetSelSer(&list, QString());
    EXPECT_EQ(ListBox_GetSelSer(&list), QString());
    ListBox_SetAllSel(true, &list);
    EXPECT_EQ(ListBox_GetSelSer(&list), QStringLiteral("0|1|2|3|"));

    // The list has rows 0 to 3, so row 9 does not exist. The helper logs number 381 under its own
    // name and returns normally instead of throwing to its caller.
    ListBox_SetSelSer(&list, QStringLiteral("1|9|"));
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'ListBox_SetSelSer', 381,")));
}

TEST(ControlHelpers, SelectItemByItsTrimmedText)
{
    ScriptedPrompter prompts;
    QComboBox paper;
    paper.addItems({ QStringLiteral("Letter"), QStringLiteral("A4") });
    // Set before the signal is connected, so this change is not counted.
    paper.setCurrentIndex(1);
    int changes = 0;
    QObject::connect(&paper, &QComboBox::currentIndexChanged, [&] { ++changes; });
    ListControl_SelectItem(&paper, QStringLiteral(" A4 "));
    EXPECT_EQ(changes, 0); // already current: no change event
    // The blanks around the wanted text are dropped before comparing, so " Letter " finds row 0.
    ListControl_SelectItem(&paper, QStringLiteral(" Letter "));
    EXPECT_EQ(paper.currentIndex(), 0);
    // The comparison is case-sensitive: "letter" does not match "Letter", and a text without a
    // match clears the selection instead of keeping the old one.
    ListControl_SelectItem(&paper, QStringLiteral("letter"));
    EXPECT_EQ(paper.currentIndex(), -1);

    QListWidget list;
    // A list widget follows the same rule through its current row: row 1 for a match, -1 for none.
    list.addItems({ QStringLiteral("x"), QStringLiteral("y") });
    ListControl_SelectItem(&list, QStringLiteral("y"));
    EXPECT_EQ(list.currentRow(), 1);
    ListControl_SelectItem(&list, QStringLiteral("z"));
    EXPECT_EQ(list.currentRow(), -1);
}

TEST(ControlHelpers, BulletsOnSelectedLines)
{
    ScriptedPrompter prompts;
    const QString b = QStringLiteral("\u2022 ");
    // Three lines, only the second already bulleted (after blanks), in both multi-line controls.
    QPlainTextEdit plain;
    QTextEdit rich;
    const QString text = QStringLiteral("one\n  ") + b + QStringLiteral("two\nthree");
    for (QWidget* control : { static_cast<QWidget*>(&plain), static_cast<QWidget*>(&rich) }) {
        // The selection adapter gives both editor types one interface. It is created before the
        // text is set and still reads the control's current text afterwards.
        auto sel = TextSelection::of(control);
        if (auto* p = qobject_cast<QPlainTextEdit*>(control))
            p->setPlainText(text);
        else
            qobject_cast<QTextEdit*>(control)->setPlainText(text);
        sel->setSelStart(0);
        // The selection covers all 17 characters. Lines one and three each gain a two-character
        // bullet, giving 21; line two keeps its single bullet because the helper looks past the
        // leading blanks.
        sel->setSelLength(int(text.size()));
        TextBox_InsertBullet(prompts, control);
        EXPECT_EQ(
            sel->Text(), b + QStringLiteral("one\n  ") + b + QStringLiteral("two\n") + b + QStringLiteral("three"));
    }

    // Nothing selected: the bullet at the caret.
    QLineEdit line;
    line.setText(QStringLiteral("ab"));
    // The caret stands between the two letters, so the bullet splits them.
    line.setCursorPosition(1);
    TextBox_InsertBullet(prompts, &line);
    EXPECT_EQ(line.text(), QStringLiteral("a") + b + QStringLiteral("b"));

    // An empty line stays empty; the others are bulleted.
    plain.setPlainText(QStringLiteral("a\n\nb\n"));
    // The selected text splits into "a", "", "b" and "". The last piece, after the final line
    // break, is empty as well and gets no bullet.
    plain.selectAll();
    TextBox_InsertBullet(prompts, &plain);
    EXPECT_EQ(plain.toPlainText(), b + QStringLiteral("a\n\n") + b + QStringLiteral("b\n"));
    EXPECT_TRUE(diagnostics().isEmpty());
}

// The limit is inclusive: 20000 selected characters are still processed, while 20001 produce one
// message and leave the text alone.
TEST(ControlHelpers, BulletsRefuseMoreThan20000Characters)
{
    ScriptedPrompter prompts;
    for (const int length : { 20001, 20000 }) {
        // Drops the message recorded for 20001 characters, which would otherwise fail the check
        // that 20000 produce none.
        prompts.clear();
        QPlainTextEdit plain(QString(length, u'x'));
        plain.selectAll();
        TextBox_InsertBullet(prompts, &plain);
        if (length > 20000) {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages().first().title, QStringLiteral("Insert Bullet"));
            EXPECT_EQ(prompts.messages().first().text,
                QStringLiteral("The selected text is too long to insert bullets into. Please select fewer "
                               "characters and try again."));
            // An inserted bullet would have made the text two characters longer.
            EXPECT_EQ(plain.toPlainText().size(), length);
        } else {
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_TRUE(plain.toPlainText().startsWith(QStringLiteral("\u2022 x")));
        }
    }
}

// Gives each test a main window, reachable through the installed AppUi, with a command bar holding
// the two font combos that the helpers look up by name.
class WithMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppUi withMain;
        // The callback returns the address of a fixture member, so it must not be used after the
        // fixture is gone.
        withMain.mainWindow = [this]() -> QObject* { return &main; };
        mMainWindow.emplace(std::move(withMain));
        CommandBarLayout layout;
        const auto combo = [](int id, const QString& name) {
            CommandBarToolDef tool;
            tool.id = id;
            tool.name = name;
            tool.type = CommandBarToolType::Combo;
            return tool;
        };
        layout.tools = { combo(1, QStringLiteral("cbFont")), combo(2, QStringLiteral("cbFontSize")) };
        CommandBarBandDef band;
        band.name = QStringLiteral("Formatting");
        band.kind = CommandBarBandKind::Toolbar;
        // The band refers to its tools by name, so these must match the names in layout.tools.
        band.tools = { QStringLiteral("cbFont"), QStringLiteral("cbFontSize") };
        layout.bands = { band };
        bar->load(layout);
    }
    // Ends the installation while the main window it hands out still exists.
    void TearDown() override { mMainWindow.reset(); }

    ScriptedPrompter prompts;
    QMainWindow main;
    // Optional, so that the installation can begin in SetUp and end in TearDown rather than follow
    // the fixture's own lifetime.
    std::optional<AppUiInstall> mMainWindow;
    // Members are initialised in declaration order, so main has to stay above this line to be
    // constructed before it is passed on.
    CommandBar* bar = new CommandBar(&main);
};

TEST_F(WithMainWindow, FontCombos)
{
    // Takes no arguments: it finds the combos by itself, which is why the fixture must have
    // installed the window and loaded the bar.
    Ctl_FillFontCombos();
    const QStringList fonts = bar->tool(QStringLiteral("cbFont")).list();
    ASSERT_FALSE(fonts.isEmpty());
    // On Windows, family names that begin with "@" are the variants for vertical writing; they
    // must not be offered.
    for (const QString& f : fonts)
        EXPECT_FALSE(f.startsWith(u'@'));
    const QStringList sizes = bar->tool(QStringLiteral("cbFontSize")).list();
    ASSERT_EQ(sizes.size(), 18);
    // One-digit sizes are padded with a blank to two characters.
    EXPECT_EQ(sizes.first(), QStringLiteral(" 6"));
    EXPECT_EQ(sizes.last(), QStringLiteral("96"));

    QTextEdit editor;
    editor.setPlainText(QStringLiteral("hello"));
    editor.selectAll();
    bar->tool(QStringLiteral("cbFont")).setText(QStringLiteral("DejaVu Serif"));
    // The padded form from the list must be accepted as a size and read as 9.
    bar->tool(QStringLiteral("cbFontSize")).setText(QStringLiteral(" 9"));
    abFont_ApplyFontName(&editor, QStringLiteral("cbFont"));
    abFont_ApplyFontSize(&editor, QStringLiteral("cbFontSize"));
    EXPECT_EQ(editor.currentFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(editor.currentFont().pointSizeF(), 9);

    // A text that is not a number leaves the font at 9 points and is logged under number 13.
    bar->tool(QStringLiteral("cbFontSize")).setText(QStringLiteral("big"));
    abFont_ApplyFontSize(&editor, QStringLiteral("cbFontSize"));
    EXPECT_DOUBLE_EQ(editor.currentFont().pointSizeF(), 9);
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'abFont_ApplyFontSize', 13,")));

    // Blanked, and the size combo still says "big", so the texts checked below can come only from
    // the editor's font. The size is shown as "9", without the list's padding.
    bar->tool(QStringLiteral("cbFont")).setText(QString());
    abFont_ShowControlFont(&editor, QStringLiteral("cbFont"), QStringLiteral("cbFontSize"));
    EXPECT_EQ(bar->tool(QStringLiteral("cbFont")).text(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(bar->tool(QStringLiteral("cbFontSize")).text(), QStringLiteral("9"));
}

// Applying a font makes the editor emit a signal whose handler applies a font again. The inner
// call must do nothing while the outer one is running.
TEST_F(WithMainWindow, ApplyingAFontNameIgnoresTheNestedCallOfTheControlsOwnEvents)
{
    QTextEdit editor;
    bar->tool(QStringLiteral("cbFont")).setText(QStringLiteral("DejaVu Serif"));
    int nested = 0;
    QObject::connect(&editor, &QTextEdit::currentCharFormatChanged, [&] {
        ++nested;
        // A different name than the outer call uses: if the nested call took effect, the editor
        // could end up with this font.
        bar->tool(QStringLiteral("cbFont")).setText(QStringLiteral("DejaVu Sans Mono"));
        abFont_ApplyFontName(&editor, QStringLiteral("cbFont"));
    });
    abFont_ApplyFontName(&editor, QStringLiteral("cbFont"));
    // Proves that the signal fired during the call; without it the next check would pass with no
    // nesting at all.
    EXPECT_GE(nested, 1);
    EXPECT_EQ(editor.currentFont().family(), QStringLiteral("DejaVu Serif"));
}

TEST_F(WithMainWindow, DocumentWindowsAreCounted)
{
    // A main window that has no MDI area yet counts as zero, not as an error.
    EXPECT_EQ(MDIForm_HasChild(), 0);
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    area->addSubWindow(new QWidget);
    area->addSubWindow(new QWidget);
    EXPECT_EQ(MDIForm_HasChild(), 2);
}

TEST(ControlHelpers, BrowseStoresThePathExactlyAsChosen)
{
    ScriptedPrompter prompts;
    // The blank and the mixed case in folder and file name would reveal any change made to the
    // path on its way into a control.
    const QString dir = TestEnv::freshDir(QStringLiteral("My DATA"));
    const QString path = dir + QLatin1String("/REPORT old.HTM");
    TestEnv::writeBytes(path, "<p>");
    const auto pick = [&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Browse"));
        // Typed into the name box: selectFile leaves a box that has the focus alone.
        dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog declares accept() protected, while QDialog has it public; the virtual call
        // still runs the file dialog's version.
        static_cast<QDialog*>(dlg)->accept();
    };

    // The field's present path decides where the dialog opens: in its folder, even though old.htm
    // itself was not created.
    QLineEdit field(dir + QLatin1String("/old.htm"));
    QString start;
    // Queued first, because BrowseBtn_Click does not return until the dialog closes. The folder is
    // read before pick accepts the dialog.
    DialogTest::whenModal([&](QWidget* w) {
        start = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        pick(w);
    });
    BrowseBtn_Click(prompts, QStringLiteral("htm"), &field);
    EXPECT_EQ(start, dir);
    EXPECT_EQ(field.text(), path);

    // A list gains an item that shows the display form of the path and keeps the exact path under
    // BrowsePathRole, so code that needs the file must read the role, not the text.
    QListWidget list;
    DialogTest::whenModal(pick);
    BrowseBtn_Click(prompts, QStringLiteral("htm"), &list);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), FileName_DisplayWithPath(path));
    EXPECT_EQ(list.item(0)->data(BrowsePathRole).toString(), path);

    // A combo receives the path both as its current text and as its last item.
    QComboBox combo;
    combo.setEditable(true);
    DialogTest::whenModal(pick);
    BrowseBtn_Click(prompts, QStringLiteral("htm"), &combo);
    EXPECT_EQ(combo.currentText(), path);
    EXPECT_EQ(combo.itemText(combo.count() - 1), path);

    // Cancel changes nothing.
    DialogTest::whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    field.setText(QStringLiteral("kept"));
    BrowseBtn_Click(prompts, QStringLiteral("htm"), &field);
    EXPECT_EQ(field.text(), QStringLiteral("kept"));
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST(ControlHelpers, OptionsCentringOutlineAndFocus)
{
    ScriptedPrompter prompts;
    QRadioButton a, b, c;
    // No button checked gives -1; otherwise the result is the zero-based position in the list
    // passed.
    EXPECT_EQ(Option_SelectedIndex({ &a, &b, &c }), -1);
    b.setChecked(true);
    EXPECT_EQ(Option_SelectedIndex({ &a, &b, &c }), 1);

    QWidget box;
    // Odd sizes show the rounding: (101 - 20) / 2 = 40.5 becomes 40, and (51 - 10) / 2 = 20.5
    // becomes 20.
    box.resize(101, 51);
    QWidget inner(&box);
    inner.resize(20, 10);
    PicBox_Center(&inner, &box);
    EXPECT_EQ(inner.pos(), QPoint(40, 20));

    QWidget form;
    QLineEdit first(&form), second(&form), third(&form);
    first.setObjectName(QStringLiteral("first"));
    third.setObjectName(QStringLiteral("third"));
    third.setGeometry(10, 10, 50, 20);
    // The outline is a frame under the form, named after the control with "Outline" appended. It
    // reaches one pixel beyond each side: 10 - 1 = 9, 50 + 2 = 52 and 20 + 2 = 22.
    Form_OutlineCtl(&form, &third);
    auto* outline = form.findChild<QFrame*>(QStringLiteral("thirdOutline"));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->geometry(), QRect(9, 9, 52, 22));

    form.show();
    // Moves the control, created last, to the front of the tab order; the former first control now
    // follows it.
    Ctl_SetFocusFirst(&third);
    EXPECT_EQ(form.nextInFocusChain(), &third);
    EXPECT_EQ(third.nextInFocusChain(), &first);

    // The edit is still empty here; selecting nothing must not be logged, as the diagnostics check
    // at the end confirms.
    Ctl_SelectAll(&second);
    second.setText(QStringLiteral("select me"));
    Ctl_SelectAll(&second);
    EXPECT_EQ(second.selectedText(), QStringLiteral("select me"));
    EXPECT_EQ(Ctl_GetSelText(&second), QStringLiteral("select me"));
    // A plain widget has no text to select, which gives an empty string and no report.
    EXPECT_EQ(Ctl_GetSelText(&box), QString());
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST(ControlHelpers, AccessoryMissingMessage)
{
    ScriptedPrompter prompts;
    // The caller's text is placed inside a fixed sentence that already supplies "the Windows"
    // before it.
    Message_AccessoryMissing(prompts, QStringLiteral("Character Map utility (CHARMAP.EXE)"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("Accessory Missing"));
    EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Information);
    EXPECT_EQ(prompts.messages().first().text,
        QStringLiteral("This action requires the Windows Character Map utility (CHARMAP.EXE) to be in the "
                       "Windows directory."));
}

} // namespace
