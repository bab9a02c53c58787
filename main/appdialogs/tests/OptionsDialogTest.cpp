// The Options dialog on the offscreen platform over a seeded settings file and "enterprise.ini":
// what each tab shows, that OK writes exactly the keys of the tabs the user edited (a key-by-key
// diff of both files), the browser list, Reset, the tabs and rows each build shows, the
// drop-down list files and the table split. Pictures of every tab are saved when
// QUORVEX_SCREENSHOT_DIR names a folder.
#include "appdialogs/frmOptions.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "appenv/tests/RecordingSpelling.h"
#include "files/AppProperties.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "host/SettingsStore.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using KeyValues = QMap<QString, QString>;

// The settings store's lines as key -> value (the first line of a key wins, as in the store).
KeyValues storeKeys()
{
    // The reference form of dynamic_cast throws std::bad_cast when the program's store is of
    // another type, so a wrong environment stops the test at once instead of giving an empty map.
    KeyValues keys;
    const auto& store = dynamic_cast<MemorySettingsStore&>(appEnv().settings());
    for (const QString& line : store.lines()) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Keys are trimmed and upper-cased so that two snapshots compare without regard to
        // spelling, while the value keeps its blanks: a stored " 0" and a later "0" count as a
        // change.
        const QString key = line.left(eq).trimmed().toUpper();
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1));
    }
    return keys;
}

// "enterprise.ini" as "SECTION/KEY" -> value.
KeyValues enterpriseKeys()
{
    // Each key is joined to the last section header seen, so "DSN=Corp" below "[Enterprise]"
    // becomes "ENTERPRISE/DSN" with the value "Corp". Of two equal keys the later one wins here,
    // unlike in storeKeys. Only the first "=" separates, so a value may itself contain one.
    KeyValues keys;
    QString section;
    for (const QString& line : QString::fromLatin1(TestEnv::readBytes(appProperties().filePath())).split("\r\n")) {
        if (line.startsWith('['))
            section = line.mid(1, line.indexOf(']') - 1).toUpper();
        else if (line.contains('='))
            keys.insert(section + '/' + line.section('=', 0, 0).trimmed().toUpper(), line.section('=', 1));
    }
    return keys;
}

// "KEY = value" per key, in key order: how the tests compare and show changes.
QStringList lines(const KeyValues& keys)
{
    // QMap iterates in key order, so an expected list may name its keys in any order and still
    // compare equal.
    QStringList out;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        out << it.key() + " = " + it.value();
    return out;
}

// The keys whose value differs between the two, with their new values.
KeyValues changed(const KeyValues& before, const KeyValues& after)
{
    KeyValues diff;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key(), QStringLiteral("<none>")) != it.value())
            diff.insert(it.key(), it.value());
    // The first pass walks the keys present afterwards and can't notice one that is gone, so this
    // pass adds the removed keys.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            diff.insert(it.key(), QStringLiteral("<removed>"));
    return diff;
}

// Finds a control by its object name at any depth below the window. A miss is recorded with
// EXPECT, because the fatal ASSERT macros work only in functions returning void; the caller then
// receives null.
template <typename W> W* child(QWidget& window, const char* name)
{
    W* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Works for push buttons, check boxes and radio buttons through their common base class.
// QAbstractButton::click does nothing on a disabled button, so a control must be enabled before a
// test relies on its click. The ASSERT leaves just this helper; the calling test goes on.
void click(QWidget& window, const char* name)
{
    QAbstractButton* b = child<QAbstractButton>(window, name);
    ASSERT_NE(b, nullptr);
    b->click();
}

// Types into a line edit as a user does (textEdited).
void typeInto(QLineEdit* box, const QString& text)
{
    // Key events are sent because setText would emit textChanged but not textEdited, and the
    // dialog would not see a user's edit. With an empty text the Delete key alone is the edit,
    // which clears the box.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// setCurrentIndex doesn't emit activated, which QComboBox reserves for a choice made by the user,
// so the signal is emitted by hand after the index is set. The text must match an entry exactly;
// otherwise findText gives -1 and the helper stops.
void chooseInCombo(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// grab renders the widget into a pixmap, so this works without a real screen. The save result is
// not checked, and a picture that can't be written doesn't fail the test.
void saveScreenshot(QWidget& window, const QString& name)
{
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        window.grab().save(out + '/' + name + ".png");
}

// Builds a known settings file and "enterprise.ini" for each test and replaces the dialog's hooks
// with recorders. googletest makes a new fixture object per test, so the counters and lists start
// empty, but the program's data, branding and properties are global objects that outlive it, which
// is why TearDown puts back what was changed.
class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter));
        appData().Initialize(prompter);
        // Remembered after Initialize has run and before a test sets its own build flags, so
        // TearDown can restore them.
        mVariants = { appData().IsDOZedorid, appData().IsDOZedoridRDC };
        // The path must be read before the next line points the properties at the test's own file.
        mEnterprise = appProperties().filePath();
        appProperties().Initialize(appData().UserDir + "enterprise.ini");
        // "Grant" is a key that no control of the dialog edits; it is there to prove that saving
        // the Database tab leaves foreign keys in the file alone.
        TestEnv::writeBytes(appProperties().filePath(), "[Enterprise]\r\nDSN=Corp\r\nGrant=all\r\n");
        // Having a "Web Browser" key keeps the dialog from starting with a browser detection,
        // which would add entries and keys that the tests do not expect.
        seed("Web Browser=/usr/bin/true\r\n");

        // The lambdas write to the fixture through this, so they still record after the dialog has
        // taken its own copy of the hooks. Changing the hooks member after a dialog is built does
        // not reach that dialog.
        hooks.recentFilesClear = [this] { ++recentCleared; };
        hooks.activeWindowUpdate = [this] { ++updates; };
        // The log entry holds the title and the extensions in brackets, such as "Select Custom
        // Dictionary [dic]", or "Browse []" when any file may be picked.
        hooks.chooseFile = [this](const QString& title, const QString& extensions) {
            asked << title + " [" + extensions + "]";
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        };
        // This is a copy of the function above and works on the same queue and log, so a test
        // needs no knowledge of which of the two choosers a button uses.
        hooks.chooseFileOrNew = hooks.chooseFile;
        // A folder request has no extensions, so its log entry is the bare title; that is how the
        // tests tell it from a file request.
        hooks.chooseFolder = [this](const QString& title) {
            asked << title;
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        };
        hooks.openFile = [this](const QString& path) {
            opened << path;
            return true;
        };
        hooks.settings.detectBrowsers = [this] {
            ++detections;
            AppCon_SetVal("Browser Name(1)", "Firefox");
            AppCon_SetVal("Browser Path(1)", "/usr/bin/firefox");
            AppCon_SetVal("Number Of Added Browsers", "1");
        };
        // The made-up prefix shows in a box that its path came from the program search and not
        // from a stored key.
        hooks.settings.programPath = [](const QString& path) { return "/opt/found/" + path; };
    }
    // Undoes the changes to the global objects. The branding is loaded again because one test
    // overwrites the company's short name.
    void TearDown() override
    {
        appProperties().Initialize(mEnterprise);
        appData().IsDOZedorid = mVariants.first;
        appData().IsDOZedoridRDC = mVariants.second;
        appBranding().LoadBrandingXML(prompter);
    }

    // The settings file holds exactly these lines when the store is read.
    void seed(const QByteArray& lines)
    {
        // The file must be written before AppCon_Init, which makes the store read it; in the other
        // order the store would keep its earlier lines. Seed before building a dialog, since the
        // constructor already loads the values.
        TestEnv::writeBytes(appData().Inifile(), lines);
        AppCon_Init();
    }

    // A program file of the test (executable unless said otherwise).
    QString program(const QString& path, bool executable = true)
    {
        // Creates the file below the test's root and returns its full path. The rights are set
        // explicitly in both cases, because the execute right is what the program choosers decide
        // by.
        const QString file = TestEnv::root() + "/programs/" + path;
        TestEnv::writeBytes(file, "#!/bin/sh\n");
        QFile::setPermissions(file,
            executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner : QFile::ReadOwner | QFile::WriteOwner);
        return file;
    }

    OptionsDialogHooks hooks;
    ScriptedPrompter prompter;
    RecordingSpelling spelling;
    int recentCleared = 0;
    int updates = 0;
    int detections = 0;
    // Answers for the file and folder choosers, taken from the front. An empty list makes a
    // chooser return "", which the dialog treats as cancelled.
    QStringList chosen;
    QStringList asked;
    QStringList opened;

private:
    // The first value is IsDOZedorid, the second IsDOZedoridRDC, as they were before the test.
    std::pair<bool, bool> mVariants;
    QString mEnterprise;
};

} // namespace

// Seeds one line at a time, builds a dialog and reads one control, so each row stands for itself
// and a failure names the stored line.
TEST_F(OptionsDialog, EachTabShowsItsStoredValues)
{
    // The rows also fix how odd values are shown. A recent-file count of 12 appears as 4 with its
    // box checked, 7 stays 7, and 0 unchecks the box and disables the list. A numeric missing
    // value of 123456789 is cut to 99999999 and -5 becomes 0, while the fill-in text keeps "n/a".
    // The source tab's box counts 3 as unchecked.
    struct Case {
        const char* stored;
        const char* control;
        QString shown; // text of a box or combo, "checked"/"unchecked"/"enabled"/"disabled"
    };
    // clang-format off
    const Case cases[] = {
        {"RecentlyUsedFiles=12",                     "LstNumOfEntries",        "4"},
        {"RecentlyUsedFiles=12",                     "ChkRecentyUsedFileList", "checked"},
        {"RecentlyUsedFiles=0",                      "ChkRecentyUsedFileList", "unchecked"},
        {"RecentlyUsedFiles=0",                      "LstNumOfEntries",        "disabled"},
        {"RecentlyUsedFiles=7",                      "LstNumOfEntries",        "7"},
        {"Show Survey HomePage at Startup=No",       "ChkSurveyHomePage",      "unchecked"},
        {"Load layout changes=yes",                  "ChkLoadLayout",          "checked"},
        {"SPSS.Choose One Missing=123456789",        "TxtChooseOneMissing",    "99999999"},
        {"SPSS.Choose Many Missing=-5",              "TxtChooseManyMissing",   "0"},
        {"SPSS.Fill In Text Missing=n/a",            "TxtFillInMissingText",   "n/a"},
        {"Maximum Number Of Fields Per Table=120",   "TextMaxNumFields",       "120"},
        {"Web Formatting Postprocessor=",            "ChkPostProcessor",       "unchecked"},
        {"Web Formatting Postprocessor=",            "TextPostProcessor",      "disabled"},
        {"Web Formatting Postprocessor=/usr/bin/tidy", "TextPostProcessor",    "/usr/bin/tidy"},
        {"Web Formatting Postprocessor=/usr/bin/tidy", "CmdSelectProcessor",   "enabled"},
        {"QD.Show XML Tab=1",                        "ChkShowXMLTab",          "checked"},
        {"QD.Show Source Tab=3",                     "ChkShowSourceTab",       "unchecked"},
        {"Spelling.Ignore Numbers=0",                "ChkIgnoreNumbers",       "unchecked"},
        {"Spelling.Dictionary=English (U.S.).DCT",   "DictCombo",              "English (U.S.)"},
        {"Spelling.Dictionary=Klingon.DCT",          "DictCombo",              "Klingon"},
        {"MobileSolution=2",                         "TxtPocketPCPath",        "enabled"},
        {"MobileSolution=1",                         "TxtPocketPCPath",        "disabled"},
        {"CuteFTP Path=/opt/ftp/client",             "TxtCuteFTPPath",         "/opt/ftp/client"},
        {"Web Browser=x",                            "TxtPublishWizard",       "/opt/found/Web Publish\\wpwiz.exe"},
        {"AC Method Of Payment File=/srv/mop.csv",   "ACMOPFile",              "/srv/mop.csv"},
    };
    // clang-format on
    // The handheld tab is usable only with the handheld product.
    ASSERT_EQ(appData().SetRegistryValue("Fieldtally", "Installed", true, ""), "True");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The first line of a key wins in the store, so for the row "Web Browser=x" the path
        // written here stays in force. That row really tests a file without a publishing wizard
        // key, whose path then comes from the program search hook.
        seed(QByteArray("Web Browser=/usr/bin/true\r\n") + c.stored + "\r\n");
        frmOptions dialog(prompter, spelling, hooks);
        QWidget* w = dialog.findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        QString shown;
        // The state words are tested before the control's type, because the same control is asked
        // for its text in one row and for its state in another, as with LstNumOfEntries.
        if (c.shown == "enabled" || c.shown == "disabled")
            shown = w->isEnabled() ? "enabled" : "disabled";
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            shown = box->isChecked() ? "checked" : "unchecked";
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            shown = combo->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            shown = edit->text();
        EXPECT_EQ(shown, c.shown);
        // Filling the controls emits change signals as well. If loading marked a tab, a plain OK
        // would write keys that the user never touched.
        for (int tab = 0; tab < OptionsSettings::kTabCount; ++tab)
            EXPECT_FALSE(dialog.tabChanged(tab)) << "loading marked tab " << tab;
    }
}

TEST_F(OptionsDialog, TheStatisticsListSelectsTheStoredCodes)
{
    // The stored text has a code in capitals, an empty part between two bars and an unknown code.
    // "MAX" still selects Maximum, the empty part is passed over, and "xyz" selects nothing but
    // leaves a line in the diagnostics.
    seed("Web Browser=x\r\nStats to show in statistics pane in database=|MAX=Maximum||avg=Average|xyz=Unknown\r\n");
    frmOptions dialog(prompter, spelling, hooks);
    auto* list = child<QListWidget>(dialog, "Db_lstStatsDisplayedInInfoPane");
    QStringList selected;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            selected << list->item(i)->text();
    // The rows are collected in the order of the list box, not in that of the stored text.
    EXPECT_EQ(selected, QStringList({ "Maximum", "Average" }));
    EXPECT_TRUE(TestEnv::diagnostics().contains("GetShowStatsList"));
    EXPECT_TRUE(TestEnv::diagnostics().contains("xyz"));
}

// The numeric boxes correct themselves while the user types, whereas the essay box accepts any
// text.
TEST_F(OptionsDialog, MissingValueBoxesKeepTheirLeadingNumber)
{
    frmOptions dialog(prompter, spelling, hooks);
    auto* box = child<QLineEdit>(dialog, "TxtChooseOneMissing");
    typeInto(box, "12ab");
    EXPECT_EQ(box->text(), "12");
    typeInto(box, "");
    // An emptied numeric box falls back to 0, so it never holds a text without a number.
    EXPECT_EQ(box->text(), "0");
    // The text boxes keep what is typed.
    auto* text = child<QLineEdit>(dialog, "TxtEssayMissing");
    typeInto(text, "n/a");
    EXPECT_EQ(text->text(), "n/a");
    EXPECT_TRUE(dialog.tabChanged(OptionsSettings::Spss));
}

TEST_F(OptionsDialog, OkWithoutAnEditWritesNothingAndUpdatesTheActiveWindow)
{
    frmOptions dialog(prompter, spelling, hooks);
    // The snapshot is taken after the dialog is built, so that anything loading itself adds to the
    // store does not count as written by OK.
    const KeyValues before = storeKeys();
    const KeyValues enterpriseBefore = enterpriseKeys();
    click(dialog, "cmdOK");
    EXPECT_EQ(lines(changed(before, storeKeys())), QStringList());
    EXPECT_EQ(lines(changed(enterpriseBefore, enterpriseKeys())), QStringList());
    // The active window is asked to re-apply its settings even when no tab was changed.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(OptionsDialog, AnEditOnTheDatabaseTabWritesExactlyItsKeys)
{
    frmOptions dialog(prompter, spelling, hooks);
    const KeyValues before = storeKeys();
    const KeyValues enterpriseBefore = enterpriseKeys();
    typeInto(child<QLineEdit>(dialog, "TextMaxNumFields"), "120");
    typeInto(child<QLineEdit>(dialog, "TxtUserName"), "ann");
    auto* list = child<QListWidget>(dialog, "Db_lstStatsDisplayedInInfoPane");
    list->clearSelection();
    // Rows count from 0 in the order minimum, maximum, sum and so on up to skew, so rows 1 and 12
    // are Maximum and Skew, and they are stored in that order.
    list->item(1)->setSelected(true);
    list->item(12)->setSelected(true);
    EXPECT_TRUE(dialog.tabChanged(OptionsSettings::Database));
    click(dialog, "cmdOK");
    EXPECT_EQ(lines(changed(before, storeKeys())),
        lines({ { "MAXIMUM NUMBER OF FIELDS PER TABLE", "120" },
            { "STATS TO SHOW IN STATISTICS PANE IN DATABASE", "|max=Maximum|skw=Skew" } }));
    // An edited tab is written whole. The schema name was not edited, but its key was missing from
    // the file and now appears empty; DSN is written with the value it had and therefore shows no
    // difference.
    EXPECT_EQ(lines(changed(enterpriseBefore, enterpriseKeys())),
        lines({ { "ENTERPRISE/SCHEMANAME", "" }, { "ENTERPRISE/USERNAME", "ann" } }));
    EXPECT_EQ(enterpriseKeys().value("ENTERPRISE/GRANT"), "all");
    EXPECT_EQ(updates, 1);
}

TEST_F(OptionsDialog, NoStatisticSelectedIsStoredEmptyAndShowsNoRow)
{
    {
        // The inner block destroys the first dialog, so the second one can take its values from
        // nowhere but the store.
        frmOptions dialog(prompter, spelling, hooks);
        child<QListWidget>(dialog, "Db_lstStatsDisplayedInInfoPane")->clearSelection();
        click(dialog, "cmdOK");
    }
    // The default "x" would come back if the key were missing, so "" proves that the empty
    // selection was really stored.
    EXPECT_EQ(AppCon_GetStr("Stats to show in statistics pane in database", "x"), "");
    frmOptions again(prompter, spelling, hooks);
    EXPECT_TRUE(child<QListWidget>(again, "Db_lstStatsDisplayedInInfoPane")->selectedItems().isEmpty());
}

// An invalid number makes OK stop before anything is saved: the user gets one message, the
// Database tab comes to the front and the dialog stays open.
TEST_F(OptionsDialog, TheTableSplitTakesOnlyAPositiveWholeNumber)
{
    for (const char* typed : { "0", "abc", "-3", "1.5", "" }) {
        SCOPED_TRACE(typed);
        frmOptions dialog(prompter, spelling, hooks);
        // The dialog must be shown first, or the later check that it is still visible would fail
        // without OK having closed it.
        dialog.show();
        typeInto(child<QLineEdit>(dialog, "TextMaxNumFields"), typed);
        // The prompter keeps its messages through the whole loop, so each round compares with the
        // count it started from.
        const int messages = int(prompter.messages().size());
        click(dialog, "cmdOK");
        ASSERT_EQ(prompter.messages().size(), messages + 1);
        EXPECT_TRUE(prompter.messages().last().text.contains("whole number of at least 1"));
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        EXPECT_EQ(child<QTabWidget>(dialog, "OptionTabs")->currentIndex(), int(OptionsSettings::Database));
        // The default passed is "?", so 75 is the value held in the store, and the refused text
        // has not replaced it.
        EXPECT_EQ(AppCon_GetStr("Maximum Number Of Fields Per Table", "?"), "75");
        EXPECT_EQ(updates, 0);
    }
    // Blanks around the number are accepted. 99999999999 consists of digits only but exceeds the
    // largest 32-bit integer, 2147483647, and is refused.
    EXPECT_TRUE(OptionsSettings::IsTableSplit(" 1 "));
    EXPECT_FALSE(OptionsSettings::IsTableSplit("99999999999"));
}

TEST_F(OptionsDialog, RecentFileCountFollowsItsBox)
{
    frmOptions dialog(prompter, spelling, hooks);
    auto* box = child<QCheckBox>(dialog, "ChkRecentyUsedFileList");
    auto* count = child<QComboBox>(dialog, "LstNumOfEntries");
    // Choosing 0 means no list of recent files, so the dialog unchecks the box, and that in turn
    // disables the count.
    chooseInCombo(count, "0");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(count->isEnabled());
    click(dialog, "cmdOK");
    EXPECT_EQ(AppCon_GetStr("RecentlyUsedFiles", "?"), "0");
    EXPECT_EQ(storeKeys().value("SHOW SURVEY HOMEPAGE AT STARTUP"), "Yes");
}

TEST_F(OptionsDialog, BrowsersAreDetectedAddedAndStoredWhole)
{
    // No "Web Browser" key and no added browsers: the installed ones are found first.
    seed("");
    {
        frmOptions dialog(prompter, spelling, hooks);
        // The search ran once while the dialog was being built, and its result is already in the
        // list.
        EXPECT_EQ(detections, 1);
        auto* list = child<QListWidget>(dialog, "BrowserList");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "Firefox (/usr/bin/firefox)");
        EXPECT_FALSE(child<QPushButton>(dialog, "CmdRemoveBrowser")->isEnabled());

        // A name with parentheses and a path holding "(x86)" are kept whole; an empty name too.
        chosen << program("net (x86)/net") << program("plain");
        // The two paths queued above are used up by the two clicks, each followed by a prompt for
        // a name. The first name contains parentheses itself.
        prompter.queueInput(QString("Net (beta)"));
        click(dialog, "CmdAddBrowser");
        // No value stands for a cancelled name prompt. The chosen program is still added, with an
        // empty name.
        prompter.queueInput(std::nullopt);
        click(dialog, "CmdAddBrowser");
        ASSERT_EQ(list->count(), 3);
        // The row joins name and path as "name (path)". With parentheses in both parts it can't be
        // split again reliably, so the stored name and path are checked separately below.
        EXPECT_EQ(list->item(1)->text(), "Net (beta) (" + TestEnv::root() + "/programs/net (x86)/net)");
        EXPECT_EQ(asked.first(), "Browse []");
        EXPECT_EQ(prompter.inputs().first().prompt, "Please enter a name to describe this application");
        EXPECT_EQ(prompter.inputs().first().title, "Application Title");
        click(dialog, "cmdOK");
    }
    // One detected browser and two added ones make 3; the numbered keys start at 1, so the added
    // ones are 2 and 3.
    EXPECT_EQ(AppCon_GetStr("Number Of Added Browsers", "?"), "3");
    EXPECT_EQ(AppCon_GetStr("Browser Name(2)", "?"), "Net (beta)");
    EXPECT_EQ(AppCon_GetStr("Browser Path(2)", "?"), TestEnv::root() + "/programs/net (x86)/net");
    EXPECT_EQ(AppCon_GetStr("Browser Name(3)", "?"), "");
    EXPECT_EQ(AppCon_GetStr("Browser Path(3)", "?"), TestEnv::root() + "/programs/plain");

    // Removing every entry stores 0.
    frmOptions dialog(prompter, spelling, hooks);
    // The store now holds added browsers, so building another dialog did not search again.
    EXPECT_EQ(detections, 1);
    auto* list = child<QListWidget>(dialog, "BrowserList");
    auto* remove = child<QPushButton>(dialog, "CmdRemoveBrowser");
    // setCurrentRow does not emit itemClicked, so the click is emitted by hand to let the dialog
    // enable its Remove button. The loop ends when each entry has been removed this way.
    while (list->count() > 0) {
        list->setCurrentRow(0);
        emit list->itemClicked(list->item(0));
        ASSERT_TRUE(remove->isEnabled());
        remove->click();
    }
    EXPECT_FALSE(remove->isEnabled());
    click(dialog, "cmdOK");
    EXPECT_EQ(AppCon_GetStr("Number Of Added Browsers", "?"), "0");
}

TEST_F(OptionsDialog, ProgramChoosersTakeOnlyProgramsThatRun)
{
    frmOptions dialog(prompter, spelling, hooks);
    auto* css = child<QLineEdit>(dialog, "txtCSSEditor");
    const QString before = css->text();
    // The file exists but lacks the execute right, so the dialog must refuse it, keep the old path
    // and leave the tab unmarked.
    chosen << program("notes.txt", false);
    click(dialog, "cmdSelectCSSEditor");
    EXPECT_EQ(css->text(), before);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.contains("is not a program that can be run"));
    EXPECT_FALSE(dialog.tabChanged(OptionsSettings::Applications));
    // Cancelled: nothing changes, nothing is marked.
    click(dialog, "cmdSelectCSSEditor");
    EXPECT_FALSE(dialog.tabChanged(OptionsSettings::Applications));
    chosen << program("editor");
    click(dialog, "cmdSelectCSSEditor");
    EXPECT_EQ(css->text(), TestEnv::root() + "/programs/editor");
    EXPECT_TRUE(dialog.tabChanged(OptionsSettings::Applications));
    EXPECT_EQ(asked.last(), "Select CSS Editor []");
}

TEST_F(OptionsDialog, ResetWritesItsKeysAtOnceAndKeepsTheOthers)
{
    // The values differ from the initial ones, so a key that Reset writes shows up in the
    // comparison. The CSS editor and the XML tab are seeded to prove that Reset leaves them alone.
    seed("Web Browser=x\r\nRecentlyUsedFiles=2\r\nNumber Of Added Browsers=1\r\nBrowser Name(1)=B\r\n"
         "Browser Path(1)=/b\r\nSpelling.Ignore Numbers=0\r\nCSS Editor=/usr/bin/css\r\nQD.Show XML Tab=1\r\n"
         "SPSS.Essay Missing=-1\r\nMaximum Number Of Fields Per Table=30\r\n");
    {
        // No: nothing changes.
        frmOptions dialog(prompter, spelling, hooks);
        const KeyValues before = storeKeys();
        prompter.queueAnswer(PromptAnswer::No);
        click(dialog, "CmdReset");
        EXPECT_EQ(lines(changed(before, storeKeys())), QStringList());
        EXPECT_EQ(recentCleared, 0);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().first().text,
            "All options will be set to their initial settings\r\nDo you wish to proceed?");
        EXPECT_EQ(prompter.messages().first().icon, PromptIcon::Warning);
    }
    frmOptions dialog(prompter, spelling, hooks);
    const KeyValues before = storeKeys();
    // An edit that was not saved. After Reset the box must show the stored -1 again instead of
    // this text.
    typeInto(child<QLineEdit>(dialog, "TxtEssayMissing"), "edited");
    prompter.queueAnswer(PromptAnswer::Yes);
    click(dialog, "CmdReset");
    const KeyValues diff = changed(before, storeKeys());
    EXPECT_EQ(diff.value("RECENTLYUSEDFILES"), "4");
    EXPECT_EQ(diff.value("NUMBER OF ADDED BROWSERS"), "0");
    EXPECT_EQ(diff.value("SPELLING.IGNORE NUMBERS"), "1");
    EXPECT_EQ(diff.value("MAXIMUM NUMBER OF FIELDS PER TABLE"), "75");
    // This is looked up in the store and not in the difference, because a key whose value stays
    // the same does not appear there. The initial selection is the full set of thirteen
    // statistics.
    EXPECT_EQ(storeKeys().value("STATS TO SHOW IN STATISTICS PANE IN DATABASE"),
        "|min=Minimum|max=Maximum|sum=Sum|avg=Average|mdn=Median|mde=Mode|stddev=Standard Deviation|absdev=Absolute "
        "Deviation|rng=Range|vri=Variance|krt=Kurtosis|poi=Poisson|skw=Skew");
    const QStringList resetKeys = OptionsSettings::ResetKeys();
    // Guards against Reset touching more than it declares: each changed key must be in ResetKeys.
    // The listed names are upper-cased to match the form that storeKeys produces.
    for (auto it = diff.begin(); it != diff.end(); ++it) {
        const bool listed = std::any_of(
            resetKeys.begin(), resetKeys.end(), [&](const QString& k) { return k.toUpper() == it.key(); });
        EXPECT_TRUE(listed) << it.key().toStdString() << " is not one of Reset's keys";
    }
    EXPECT_EQ(storeKeys().value("CSS EDITOR"), "/usr/bin/css");
    EXPECT_EQ(storeKeys().value("QD.SHOW XML TAB"), "1");
    EXPECT_EQ(recentCleared, 1);
    // The tabs show the reset values and nothing counts as edited.
    EXPECT_EQ(child<QComboBox>(dialog, "LstNumOfEntries")->currentText(), "4");
    EXPECT_EQ(child<QListWidget>(dialog, "BrowserList")->count(), 0);
    EXPECT_EQ(child<QLineEdit>(dialog, "TxtEssayMissing")->text(), "-1");
    EXPECT_TRUE(child<QCheckBox>(dialog, "ChkIgnoreNumbers")->isChecked());
    // If a tab were still marked here, a later OK would write it once more although the user has
    // edited nothing since the reset.
    for (int tab = 0; tab < OptionsSettings::kTabCount; ++tab)
        EXPECT_FALSE(dialog.tabChanged(tab));
    // Cancel keeps what Reset did.
    click(dialog, "cmdCancel");
    EXPECT_EQ(AppCon_GetStr("RecentlyUsedFiles", "?"), "4");
    EXPECT_EQ(updates, 0);
}

TEST_F(OptionsDialog, CancelAndClearFileList)
{
    frmOptions dialog(prompter, spelling, hooks);
    const KeyValues before = storeKeys();
    // One edit goes to the settings file and the next to "enterprise.ini", so the test covers both
    // places that Cancel must leave alone.
    click(dialog, "ChkSurveyWizard");
    typeInto(child<QLineEdit>(dialog, "TxtDSN"), "Other");
    // Clearing the file list calls its hook at once and does not wait for OK, so Cancel can't take
    // it back.
    click(dialog, "CmdClearRecentFiles");
    EXPECT_EQ(recentCleared, 1);
    click(dialog, "cmdCancel");
    EXPECT_EQ(lines(changed(before, storeKeys())), QStringList());
    EXPECT_EQ(enterpriseKeys().value("ENTERPRISE/DSN"), "Corp");
    EXPECT_EQ(updates, 0);
}

// The branding's company name and the two scanner flags decide what the dialog shows, so they are
// set before each dialog is built.
TEST_F(OptionsDialog, EachBuildShowsItsTabsAndRows)
{
    // The tabs are numbered from 0. The partner's build loses tabs 5 and 6, SPSS and Fieldtally.
    // Tab 7 appears when either scanner flag is set: the plain scanner client then hides row 0,
    // the RDC one rows 1 and 2.
    struct Case {
        const char* build;
        const char* company; // the branding's short company name
        bool scanner;
        bool scannerRdc;
        std::array<bool, 8> tabs;
        std::array<bool, 3> scannerRows;
    };
    // clang-format off
    const Case cases[] = {
        {"maker's",             "Velmora", false, false, {1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1}},
        {"partner's",           "Acme",    false, false, {1, 1, 1, 1, 1, 0, 0, 0}, {1, 1, 1}},
        {"scanner client",      "Velmora", true,  false, {1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 1}},
        {"scanner client RDC",  "Velmora", false, true,  {1, 1, 1, 1, 1, 1, 1, 1}, {1, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        appBranding().CompanyNameShort = c.company;
        appData().IsDOZedorid = c.scanner;
        appData().IsDOZedoridRDC = c.scannerRdc;
        frmOptions dialog(prompter, spelling, hooks);
        dialog.show();
        auto* tabs = child<QTabWidget>(dialog, "OptionTabs");
        for (int tab = 0; tab < 8; ++tab)
            EXPECT_EQ(tabs->isTabVisible(tab), c.tabs[tab]) << "tab " << tab;
        for (int row = 0; row < 3; ++row) {
            QWidget* w = dialog.findChild<QWidget*>(QStringLiteral("ScannerRow%1").arg(row));
            ASSERT_NE(w, nullptr);
            // isHidden tells whether the row itself was hidden. isVisible would be false for each
            // row whose tab is not in front, even when the build shows it.
            EXPECT_EQ(!w->isHidden(), c.scannerRows[row]) << "scanner row " << row;
        }
        EXPECT_EQ(!child<QGroupBox>(dialog, "FrmDbEntSettings")->isHidden(), QString(c.company) == "Velmora");
        EXPECT_EQ(child<QRadioButton>(dialog, "OptPublisher0")->text(), QString(c.company) + " Sendwright");
        // The handheld tab is loaded either way but usable only with the handheld product.
        EXPECT_FALSE(child<QRadioButton>(dialog, "OptTransferToHandheld1")->isEnabled());
        EXPECT_FALSE(child<QWidget>(dialog, "LblFieldtallyMissing")->isHidden());
    }
}

TEST_F(OptionsDialog, DropdownListsStayInTheirFolder)
{
    const QString folder = appData().AutoDropdownDir;
    // Written before the dialog is built, because the constructor fills the list from this folder.
    TestEnv::writeBytes(folder + "States.TXT", "Ohio\r\n");
    frmOptions dialog(prompter, spelling, hooks);
    auto* lists = child<QComboBox>(dialog, "CmbAutoDropDown");
    ASSERT_EQ(lists->count(), 1);

    // The rows build on each other: the folder must hold no "Cities" file until the last one
    // creates it, so that row has to stay at the end.
    struct Case {
        std::optional<QString> typed;
        const char* message; // "" for none
        bool created;
    };
    // clang-format off
    const Case cases[] = {
        {std::nullopt,       "",                                false},
        {QString("States"),  "AutoDropdown Already exists",     false},
        {QString("../x"),    "cannot be the name",              false},
        {QString("a/b"),     "cannot be the name",              false},
        {QString(".."),      "cannot be the name",              false},
        {QString("Cities"),  "",                                true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("<cancel>").toStdString());
        // Old messages are dropped so that the first one read below belongs to this row.
        prompter.clear();
        opened.clear();
        prompter.queueInput(c.typed);
        click(dialog, "CmdAddDropDown");
        const QString message = prompter.messages().isEmpty() ? QString() : prompter.messages().first().text;
        // A row without a message needs its own check, because any text contains the empty string
        // and the second check would then accept every message.
        EXPECT_TRUE(QString(c.message).isEmpty() ? message.isEmpty() : message.contains(c.message))
            << message.toStdString();
        EXPECT_EQ(QFileInfo::exists(folder + "Cities.TXT"), c.created);
        // A new list is opened for editing as soon as it is created; a refused or cancelled name
        // opens nothing.
        EXPECT_EQ(opened.size(), c.created ? 1 : 0);
    }
    // This is where the name "../x" would have led, one folder above the lists.
    EXPECT_FALSE(QFileInfo::exists(folder + "../x.TXT"));
    EXPECT_EQ(TestEnv::readBytes(folder + "Cities.TXT"), "\r\n");
    EXPECT_EQ(lists->currentText(), "Cities");
    EXPECT_EQ(lists->count(), 2);

    // Delete asks first: No keeps the file, Yes deletes it and selects the first list.
    prompter.clear();
    prompter.queueAnswer(PromptAnswer::No);
    click(dialog, "CmdDeleteDropDown");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().text, "Are you sure you want to delete Cities AutoDropdown?");
    EXPECT_TRUE(QFileInfo::exists(folder + "Cities.TXT"));
    // Cities is selected again so that the answer Yes surely applies to it and not to States.
    lists->setCurrentIndex(lists->findText("Cities"));
    prompter.queueAnswer(PromptAnswer::Yes);
    click(dialog, "CmdDeleteDropDown");
    EXPECT_FALSE(QFileInfo::exists(folder + "Cities.TXT"));
    EXPECT_EQ(lists->count(), 1);
    EXPECT_EQ(lists->currentText(), "States");
    // Edit opens the list's file; the scale list opens the user's own copy.
    opened.clear();
    click(dialog, "CmdEditDropDown");
    click(dialog, "CmdEditScale");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(QFileInfo(opened.at(0)).fileName().toUpper(), "STATES.TXT");
    // The scale list must come from the user's reserved folder, and the file has to exist by the
    // time it is opened.
    EXPECT_TRUE(opened.at(1).startsWith(appData().ReservedDir)) << opened.at(1).toStdString();
    EXPECT_TRUE(QFileInfo::exists(opened.at(1)));
    // These buttons work on files and not on settings, so they leave the tab unmarked and OK has
    // nothing to write for it.
    EXPECT_FALSE(dialog.tabChanged(OptionsSettings::Advanced));
}

TEST_F(OptionsDialog, SavedTabsReachTheirKeys)
{
    // One edit per remaining tab, each writing its own keys.
    appData().IsDOZedoridRDC = true;
    // Without the handheld product the device buttons are disabled, and the click on one further
    // down would have no effect.
    ASSERT_EQ(appData().SetRegistryValue("Fieldtally", "Installed", true, ""), "True");
    frmOptions dialog(prompter, spelling, hooks);
    const KeyValues before = storeKeys();
    click(dialog, "ChkIgnoreUpperCase");
    chosen << TestEnv::root() + "/my.dic";
    click(dialog, "cmdSelectCustomDictionary");
    click(dialog, "ChkShowSourceTab");
    // The second device has to be chosen before typing, because the Pocket PC path is enabled only
    // for it. The button's index is 1 but the stored value is 2.
    click(dialog, "OptTransferToHandheld1");
    typeInto(child<QLineEdit>(dialog, "TxtPocketPCPath"), "/media/pda/");
    chosen << "/srv/scans";
    click(dialog, "CmdSelectACScannerLocation");
    click(dialog, "cmdOK");
    // The edits span the Spelling, Advanced, Fieldtally and scanner tabs, and a single OK saves
    // them together. The comparison would also show any key of a tab that was not edited.
    EXPECT_EQ(lines(changed(before, storeKeys())),
        lines({ { "SPELLING.IGNORE UPPERCASE", "0" }, { "SPELLING.CUSTOM DICTIONARY", TestEnv::root() + "/my.dic" },
            { "QD.SHOW SOURCE TAB", "1" },
            // Written with the tab it belongs to (the store kept the number as " 0" when first read).
            { "QD.SHOW XML TAB", "0" }, { "MOBILESOLUTION", "2" }, { "POCKET PC SURVEY PATH", "/media/pda/" },
            { "AC SCANNER PUBLISHING DIRECTORY", "/srv/scans" } }));
    EXPECT_EQ(asked, QStringList({ "Select Custom Dictionary [dic]", "Select Location" }));
}

TEST_F(OptionsDialog, EveryTabAsTheUserSeesIt)
{
    seed("Web Browser=x\r\nNumber Of Added Browsers=2\r\nBrowser Name(1)=Firefox\r\n"
         "Browser Path(1)=/usr/bin/firefox\r\nBrowser Name(2)=Chromium\r\nBrowser Path(2)=/usr/bin/chromium\r\n"
         "Web Publishing Wizard=/opt/webpublish/wpwiz\r\nCuteFTP Path=/opt/cuteftp/cutftp32\r\n"
         "CSS Editor=/usr/bin/css-editor\r\nMobileSolution=2\r\nQD.Default Font=DejaVu Sans\r\n");
    TestEnv::writeBytes(appData().AutoDropdownDir + "States.TXT", "Ohio\r\n");
    // The flag brings in the scanner tab, so the loop can step through each of the eight.
    appData().IsDOZedorid = true;
    frmOptions dialog(prompter, spelling, hooks);
    dialog.show();
    auto* tabs = child<QTabWidget>(dialog, "OptionTabs");
    for (int tab = 0; tab < OptionsSettings::kTabCount; ++tab) {
        tabs->setCurrentIndex(tab);
        // Lets the event loop lay out and paint the new page before the picture is taken.
        QTest::qWait(10);
        EXPECT_EQ(tabs->currentIndex(), tab);
        saveScreenshot(dialog, QStringLiteral("options-tab%1").arg(tab));
    }
}

// The Pocket PC's device folder is chosen on the Fieldtally tab, even before the handheld product
// counts as set up (naming it is what sets it up on Linux); it is saved, read back and can be
// taken away again.
TEST_F(OptionsDialog, TheDeviceFolderIsChosenSavedAndReadBack)
{
    // An empty value makes the product count as not installed, whatever was set before, so the
    // folder alone decides in this test.
    ASSERT_EQ(appData().SetRegistryValue("Fieldtally", "", true, ""), "True");
    const QString folder = TestEnv::root() + "/pocket pc";
    {
        frmOptions dialog(prompter, spelling, hooks);
        ASSERT_FALSE(appData().IsFieldtallyInstalled());
        EXPECT_FALSE(child<QWidget>(dialog, "LblFieldtallyMissing")->isHidden());
        EXPECT_FALSE(child<QRadioButton>(dialog, "OptTransferToHandheld1")->isEnabled());
        // The folder box must stay usable while the other device settings are locked; otherwise
        // there would be no way to name a folder and unlock them.
        EXPECT_TRUE(child<QLineEdit>(dialog, "TxtDeviceFolder")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(dialog, "CmdSelectDeviceFolder")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(dialog, "TxtDeviceFolder")->text(), "");
        const KeyValues before = storeKeys();
        chosen << folder;
        click(dialog, "CmdSelectDeviceFolder");
        EXPECT_EQ(asked, QStringList { "Select Pocket PC Device Folder" });
        EXPECT_EQ(child<QLineEdit>(dialog, "TxtDeviceFolder")->text(), folder);
        // The device settings open up at once.
        EXPECT_TRUE(child<QRadioButton>(dialog, "OptTransferToHandheld1")->isEnabled());
        EXPECT_TRUE(child<QWidget>(dialog, "LblFieldtallyMissing")->isHidden());
        EXPECT_TRUE(dialog.tabChanged(OptionsSettings::Fieldtally));
        click(dialog, "cmdOK");
        // The tab is written whole, but its other keys keep their values, so the folder is the one
        // difference.
        EXPECT_EQ(lines(changed(before, storeKeys())), lines({ { "POCKET PC DEVICE FOLDER", folder } }));
        EXPECT_EQ(updates, 1) << "the active window re-applies its tools";
    }
    // Read after the dialog is gone: the saved folder alone now makes the product count as
    // installed.
    EXPECT_TRUE(appData().IsFieldtallyInstalled());
    {
        frmOptions dialog(prompter, spelling, hooks);
        EXPECT_EQ(child<QLineEdit>(dialog, "TxtDeviceFolder")->text(), folder);
        EXPECT_TRUE(child<QRadioButton>(dialog, "OptTransferToHandheld1")->isEnabled());
        EXPECT_TRUE(child<QWidget>(dialog, "LblFieldtallyMissing")->isHidden());
        // Cleared by the user: the key keeps the empty text and the product is no longer set up.
        typeInto(child<QLineEdit>(dialog, "TxtDeviceFolder"), "");
        // The lock follows the text in the box and returns as soon as it is empty, before anything
        // is saved.
        EXPECT_FALSE(child<QRadioButton>(dialog, "OptTransferToHandheld1")->isEnabled());
        click(dialog, "cmdOK");
    }
    EXPECT_EQ(AppCon_GetStr("Pocket PC Device Folder", "<none>"), "");
    EXPECT_FALSE(appData().IsFieldtallyInstalled());
}
