// The web environment editor, offscreen: what it offers opened with and without a name, the
// checks that keep the user on an environment, adding, deleting, the default, the read-only
// easy environment, a partner's captions, and OK and Cancel against the environment file.
#include "WebDialogsTestSupport.h"

#include "webdialogs/EnvironmentEditor.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using namespace WebDialogsTest;

namespace {

// Keeps one non-modal editor per test, so that a test can drive controls by object name and then
// look at three places: the window, the shared manager() and the environment file through saved().
// Prompts don't wait for a person: answers are queued beforehand and the messages are collected
// for reading afterwards.
class EditorTest : public WebGenTest::Fixture {
protected:
    // Builds a new editor over the fixture's prompts and manager, replacing the previous one, so a
    // reference from an earlier open() is dead after this call. An empty name gives the editor for
    // the whole list. Form_Load fills the controls without blocking, and show() is needed because
    // isVisible() is false for every control of a window that isn't shown.
    EnvironmentEditor& open(const QString& name = QString())
    {
        mEditor = std::make_unique<EnvironmentEditor>(prompts(), manager());
        mEditor->Form_Load(name);
        mEditor->show();
        return *mEditor;
    }
    EnvironmentEditor& editor() { return *mEditor; }
    QString shown() { return control<QComboBox>(editor(), "CmbWebEnvironment")->currentText(); }
    // isEnabled() is also false when a parent is disabled, so a box inside a disabled frame counts
    // as disabled here.
    bool enabled(const char* name) { return control(editor(), name)->isEnabled(); }
    // The messages shown so far, forgotten once read.
    QStringList messages()
    {
        // Copies the texts before clearing. A second call therefore returns an empty list, and a
        // test that wants a message's title, icon or buttons must look at prompts().messages()
        // before calling this.
        QStringList texts;
        for (const PromptMessage& m : prompts().messages())
            texts.append(m.text);
        prompts().clear();
        return texts;
    }
    // The environment as the file holds it now.
    WebEnvironmentPtr saved(const QString& name) { return environmentsOnFile()->NamedEnvironment(name); }

    void TearDown() override
    {
        // The editor was given the fixture's prompts and manager by reference, so it goes before
        // the base class tears down.
        mEditor.reset();
        WebGenTest::Fixture::TearDown();
    }

private:
    std::unique_ptr<EnvironmentEditor> mEditor;
};

TEST_F(EditorTest, OpenedWithANameOffersOnlyThatEnvironment)
{
    EnvironmentEditor& e = open(QStringLiteral("Hosted"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Web Environment Editor [Hosted]"));
    // With a name given there is nothing to choose, add or delete, so the list and its buttons are
    // hidden rather than disabled.
    for (const char* hidden : { "LblWebEnvironment", "CmbWebEnvironment", "CmdAdd", "CmdDelete" })
        EXPECT_FALSE(control(e, hidden)->isVisible()) << hidden;
    for (const char* shown : { "ResponseHandling0", "ResponseHandling1", "ResponseHandling2", "ResponseHandling3",
             "TxtPerlPath", "TxtPublishLocation", "TxtConfigID", "CmdSetDefault", "cmdOK", "cmdCancel" })
        EXPECT_TRUE(control(e, shown)->isVisible()) << shown;
    EXPECT_TRUE(control<QRadioButton>(e, "ResponseHandling2")->isChecked());
    EXPECT_EQ(text(e, "TxtPublishLocation"), QStringLiteral("http://hosting.example/s/"));
    // Only the survey processor uses a path and a configuration.
    EXPECT_TRUE(enabled("TxtPublishLocation"));
    // Hosted is stored with handling 2, so only the location is open; clicking option 1 must open
    // the other two at once, without a save or reload.
    EXPECT_FALSE(enabled("TxtPerlPath"));
    EXPECT_FALSE(enabled("TxtConfigID"));
    click(e, "ResponseHandling1");
    EXPECT_TRUE(enabled("TxtPerlPath"));
    EXPECT_TRUE(enabled("TxtConfigID"));
    EXPECT_TRUE(enabled("LblConfigID"));
}

TEST_F(EditorTest, OpenedWithoutANameOffersEveryEnvironmentInOrder)
{
    EnvironmentEditor& e = open();
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Web Environment Editor"));
    auto* list = control<QComboBox>(e, "CmbWebEnvironment");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->itemText(i));
    // Neither alphabetical nor sorted by handling; the easy environment comes first and is the one
    // selected on opening.
    EXPECT_EQ(names, QStringList({ "Easy (Velmora Server)", "Office", "Hosted", "Mailto" }));
    EXPECT_EQ(shown(), QStringLiteral("Easy (Velmora Server)"));
    EXPECT_TRUE(control(e, "CmdAdd")->isVisible());
    // The response options in the order 0, 2, 3, 1, with their captions.
    QList<QRadioButton*> options = control<QGroupBox>(e, "FrmResponse")->findChildren<QRadioButton*>();
    // findChildren() returns the buttons in the order they were added to the group, so this pins
    // the order of creation and not the numbers in their names.
    QStringList order;
    for (QRadioButton* option : options)
        order.append(option->objectName());
    EXPECT_EQ(
        order, QStringList({ "ResponseHandling0", "ResponseHandling2", "ResponseHandling3", "ResponseHandling1" }));
    EXPECT_EQ(control<QRadioButton>(e, "ResponseHandling0")->text(),
        QStringLiteral("Use Velmora server to forward response to your inbox  (single page surveys only)"));
    EXPECT_EQ(
        control<QRadioButton>(e, "ResponseHandling1")->text(), QStringLiteral("Use the Velmora Survey Processor"));
    // The doubled ampersand is Qt's way to show one "&" in a title; a single one would be taken as
    // a shortcut marker.
    EXPECT_EQ(
        control<QGroupBox>(e, "FrmDBConfig")->title(), QStringLiteral("Database Configuration && Access Settings"));
    EXPECT_TRUE(control(e, "FrmDBConfig")->isVisible());
}

TEST_F(EditorTest, TheSurveyProcessorNeedsAPathAndALocationOnSelectionAndOnOk)
{
    const QString noPath = QStringLiteral("Please specify a path to the Survey Processor.");
    const QString noLocation = QStringLiteral("Please specify a path to where the survey will be located.");
    // Runs the same steps twice, since the check has to hold on both ways of leaving an
    // environment: first by selecting another one, then by pressing OK.
    for (const bool byOk : { false, true }) {
        EnvironmentEditor& e = open();
        choose(e, "CmbWebEnvironment", QStringLiteral("Hosted"));
        click(e, "ResponseHandling1");
        type(e, "TxtPerlPath", QString());
        // Tries to leave Hosted by the way this pass tests. It is called three times: with no
        // path, with a path but no location, and with both.
        auto leave = [&] {
            if (byOk)
                e.cmdOK_Click();
            else
                choose(e, "CmbWebEnvironment", QStringLiteral("Mailto"));
        };
        // The location still holds Hosted's stored value here, so the missing path is the only
        // thing to report.
        leave();
        EXPECT_EQ(messages(), QStringList { noPath }) << byOk;
        EXPECT_EQ(shown(), QStringLiteral("Hosted"));
        EXPECT_TRUE(e.isVisible());
        type(e, "TxtPerlPath", QStringLiteral("http://hosting.example/cgi-bin/vlm.pl"));
        type(e, "TxtPublishLocation", QString());
        leave();
        // The title and icon are checked before messages(), which empties the list.
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().first().title, QStringLiteral("Web Environment Editor"));
        EXPECT_EQ(prompts().messages().first().icon, PromptIcon::Information);
        EXPECT_EQ(messages(), QStringList { noLocation });
        EXPECT_EQ(shown(), QStringLiteral("Hosted"));
        // A refused departure must store nothing: option 1 is checked in the window, but the
        // manager still has handling 2 until the check passes.
        EXPECT_EQ(manager().NamedEnvironment(QStringLiteral("Hosted"))->ResponseHandling, 2);
        type(e, "TxtPublishLocation", QStringLiteral("http://hosting.example/t/"));
        leave();
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(manager().NamedEnvironment(QStringLiteral("Hosted"))->ResponseHandling, 1);
        if (byOk) {
            EXPECT_FALSE(e.isVisible());
            EXPECT_EQ(e.result(), QDialog::Accepted);
            EXPECT_EQ(saved(QStringLiteral("Hosted"))->PublishLocation, QStringLiteral("http://hosting.example/t/"));
        } else {
            // The selection has now really moved, and the controls show Mailto's own handling 3
            // instead of the 1 just chosen for Hosted.
            EXPECT_EQ(shown(), QStringLiteral("Mailto"));
            EXPECT_TRUE(control<QRadioButton>(e, "ResponseHandling3")->isChecked());
        }
        // The first pass has left handling 1 in the manager without saving it. Rejecting drops
        // that, and the second pass relies on it when it expects 2 again after its first refusals.
        e.reject();
    }
}

TEST_F(EditorTest, OtherResponseOptionsAcceptEmptyFields)
{
    // Each pass saves Office to the file, so the next one starts from what the last one wrote,
    // with the fields already empty.
    for (const char* option : { "ResponseHandling0", "ResponseHandling2", "ResponseHandling3" }) {
        EnvironmentEditor& e = open(QStringLiteral("Office"));
        click(e, option);
        for (const char* box : { "TxtPerlPath", "TxtPublishLocation", "TxtConfigID" })
            type(e, box, QString());
        e.cmdOK_Click();
        EXPECT_EQ(messages(), QStringList()) << option;
        EXPECT_EQ(e.result(), QDialog::Accepted) << option;
        const WebEnvironmentPtr office = saved(QStringLiteral("Office"));
        ASSERT_TRUE(office);
        // The expected number is the last character of the control's name: "ResponseHandling2"
        // gives "2" and so 2.
        EXPECT_EQ(office->ResponseHandling, QString::fromLatin1(option).right(1).toInt());
        EXPECT_EQ(office->PublishLocation, QString());
        // Reads the stored path, because under handling 0 the path box can show the brand's script
        // although nothing was entered.
        EXPECT_EQ(office->storedPerlPath(), QString());
    }
}

TEST_F(EditorTest, AConfigurationIdKeepsToOneLine)
{
    EnvironmentEditor& e = open(QStringLiteral("Office"));
    // The break would turn one ID into two lines, the second reading like a setting of its own, so
    // the whole text is refused instead of being cut at the break.
    type(e, "TxtConfigID", QStringLiteral("office\nVlmObject=other"));
    e.cmdOK_Click();
    EXPECT_EQ(messages(), QStringList { QStringLiteral("The Database Configuration ID cannot contain a line break.") });
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(manager().NamedEnvironment(QStringLiteral("Office"))->ConfigId, QStringLiteral("office"));
}

TEST_F(EditorTest, AddingRefusesANameThatDiffersOnlyInCase)
{
    EnvironmentEditor& e = open();
    // The answer has to be queued before the click, because CmdAdd_Click asks for the name while
    // it runs.
    prompts().queueInput(QStringLiteral("OFFICE"));
    e.CmdAdd_Click();
    ASSERT_EQ(prompts().inputs().size(), 1);
    EXPECT_EQ(prompts().inputs().first().prompt, QStringLiteral("Enter the name of a new Web Environment"));
    EXPECT_EQ(prompts().inputs().first().title, QStringLiteral("Add Web Environment"));
    // The message quotes the name as typed, not the stored spelling "Office", and the count stays
    // at 4.
    EXPECT_EQ(messages(), QStringList { QStringLiteral("A Web Environment with the name: OFFICE already exists.") });
    EXPECT_EQ(manager().Environments().Count(), 4);

    // Cancel adds nothing.
    prompts().queueInput(std::nullopt);
    e.CmdAdd_Click();
    EXPECT_EQ(manager().Environments().Count(), 4);

    prompts().queueInput(QStringLiteral("Branch"));
    e.CmdAdd_Click();
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(manager().Environments().Count(), 5);
    // A new environment is selected at once and starts with handling 0. It can be deleted, unlike
    // the easy one that was selected before.
    EXPECT_EQ(shown(), QStringLiteral("Branch"));
    EXPECT_TRUE(control<QRadioButton>(e, "ResponseHandling0")->isChecked());
    EXPECT_TRUE(enabled("CmdDelete"));

    // Leaving an environment that fails its check: the new one is added but not shown.
    click(e, "ResponseHandling1");
    type(e, "TxtPerlPath", QString());
    prompts().queueInput(QStringLiteral("Third"));
    e.CmdAdd_Click();
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Please specify a path to the Survey Processor.") });
    EXPECT_EQ(shown(), QStringLiteral("Branch"));
    EXPECT_TRUE(manager().Exists(QStringLiteral("Third")));
    // findText() returns -1 for a missing entry, so 0 or more means that Third is in the list even
    // though Branch stays selected.
    EXPECT_GE(control<QComboBox>(e, "CmbWebEnvironment")->findText(QStringLiteral("Third")), 0);
}

TEST_F(EditorTest, TheDefaultCannotBeDeletedUntilAnotherIsTheDefault)
{
    EnvironmentEditor& e = open();
    choose(e, "CmbWebEnvironment", QStringLiteral("Office"));
    // Office is the default, so the refusal must come without the question: no answer is queued
    // and exactly one message is expected.
    e.CmdDelete_Click();
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Can not delete the default profile.") });
    EXPECT_TRUE(manager().Exists(QStringLiteral("Office")));

    // Moving the default to Hosted lifts the refusal from Office. From here on deletion depends
    // only on the answer to the question, first No and then Yes.
    choose(e, "CmbWebEnvironment", QStringLiteral("Hosted"));
    e.CmdSetDefault_Click();
    choose(e, "CmbWebEnvironment", QStringLiteral("Office"));
    prompts().queueAnswer(PromptAnswer::No);
    e.CmdDelete_Click();
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().first().buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts().messages().first().icon, PromptIcon::None);
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Are you sure you wish to delete this Web Environment?") });
    EXPECT_TRUE(manager().Exists(QStringLiteral("Office")));

    // The deleted one's fields are not checked: an empty path does not hold the deletion up.
    click(e, "ResponseHandling1");
    type(e, "TxtPerlPath", QString());
    prompts().queueAnswer(PromptAnswer::Yes);
    e.CmdDelete_Click();
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Are you sure you wish to delete this Web Environment?") });
    EXPECT_FALSE(manager().Exists(QStringLiteral("Office")));
    EXPECT_EQ(control<QComboBox>(e, "CmbWebEnvironment")->count(), 3);
    // After a deletion the selection falls back to the first entry. That is the easy environment,
    // which is why the delete button is disabled again.
    EXPECT_EQ(shown(), QStringLiteral("Easy (Velmora Server)"));
    EXPECT_FALSE(enabled("CmdDelete"));
    e.cmdOK_Click();
    // Deleting changes only the manager until OK writes the file, so the file is checked after
    // cmdOK_Click.
    EXPECT_FALSE(saved(QStringLiteral("Office")));
    EXPECT_TRUE(saved(QStringLiteral("Hosted"))->Default);
}

TEST_F(EditorTest, CancelRestoresTheDefaultOfTheFile)
{
    // Cancel and the window's close box must undo the same things; QDialog turns a close into a
    // reject. The second pass also needs Office to be the default again, as the first must have
    // left it.
    for (const bool closeBox : { false, true }) {
        EnvironmentEditor& e = open();
        choose(e, "CmbWebEnvironment", QStringLiteral("Mailto"));
        e.CmdSetDefault_Click();
        // CmdSetDefault_Click changes the manager immediately, both DefaultEnvironment and the
        // Default flags, without waiting for OK. Cancelling therefore has to put back both, and
        // the checks below cover each of them.
        EXPECT_EQ(manager().DefaultEnvironment->Name, QStringLiteral("Mailto"));
        EXPECT_FALSE(manager().NamedEnvironment(QStringLiteral("Office"))->Default);
        // An edit that was never stored, to show that cancelling drops the fields as well as the
        // default.
        type(e, "TxtPublishLocation", QStringLiteral("mailto:dropped@example.com"));
        if (closeBox)
            e.close();
        else
            click(e, "cmdCancel");
        EXPECT_EQ(e.result(), QDialog::Rejected);
        EXPECT_EQ(manager().DefaultEnvironment->Name, QStringLiteral("Office"));
        EXPECT_TRUE(manager().NamedEnvironment(QStringLiteral("Office"))->Default);
        EXPECT_FALSE(manager().NamedEnvironment(QStringLiteral("Mailto"))->Default);
        EXPECT_EQ(manager().NamedEnvironment(QStringLiteral("Mailto"))->PublishLocation, QString());
    }
}

TEST_F(EditorTest, TheEasyEnvironmentIsReadOnlyButCanBeTheDefault)
{
    EnvironmentEditor& e = open();
    // Goes to Office and back, so that the disabled state is shown to follow the selection and not
    // merely to be how the window starts.
    choose(e, "CmbWebEnvironment", QStringLiteral("Office"));
    EXPECT_TRUE(enabled("CmdDelete"));
    choose(e, "CmbWebEnvironment", QStringLiteral("Easy (Velmora Server)"));
    for (const char* name : { "CmdDelete", "ResponseHandling0", "ResponseHandling1", "ResponseHandling2",
             "ResponseHandling3", "LblPerlPath", "TxtPerlPath", "FrmLocation", "LblPublishLocation",
             "TxtPublishLocation", "FrmDBConfig", "LblConfigID", "TxtConfigID" })
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : { "CmbWebEnvironment", "CmdAdd", "CmdSetDefault", "cmdOK", "cmdCancel" })
        EXPECT_TRUE(enabled(name)) << name;
    // Handling 0 shows the brand's own script.
    EXPECT_EQ(text(e, "TxtPerlPath"), appBranding().PerlPath());
    // Being made the default is the one change this environment accepts, and it must reach the
    // file and take the flag from Office.
    e.CmdSetDefault_Click();
    e.cmdOK_Click();
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_TRUE(saved(QStringLiteral("Easy (Velmora Server)"))->Default);
    EXPECT_FALSE(saved(QStringLiteral("Office"))->Default);
}

TEST_F(EditorTest, APartnersBuildNamesThePartnerAndHasNoDatabaseSettings)
{
    // Has to come before open(), which both constructs and loads the editor, so that the captions
    // and hidden settings follow the partner's branding.
    partnerBuild();
    EnvironmentEditor& e = open();
    EXPECT_EQ(control<QRadioButton>(e, "ResponseHandling0")->text(),
        QStringLiteral("Use Acme server to forward response to your inbox  (single page surveys only)"));
    EXPECT_EQ(control<QRadioButton>(e, "ResponseHandling1")->text(), QStringLiteral("Use the Acme Survey Processor"));
    // This caption names no brand, so it reads the same in a partner's build.
    EXPECT_EQ(control<QRadioButton>(e, "ResponseHandling2")->text(),
        QStringLiteral("Use Frontpage Extensions on your server (single page surveys only)"));
    EXPECT_FALSE(control(e, "FrmDBConfig")->isVisible());
    EXPECT_FALSE(control(e, "TxtConfigID")->isVisible());
}

TEST_F(EditorTest, AFileThatCannotBeWrittenKeepsTheEditorOpenWithTheChanges)
{
    EnvironmentEditor& e = open(QStringLiteral("Hosted"));
    type(e, "TxtPublishLocation", QStringLiteral("http://hosting.example/new/"));
    // A folder where the file should be: no one can write the file, not even the superuser.
    ASSERT_TRUE(QFile::remove(environmentFile()));
    ASSERT_TRUE(QDir().mkdir(environmentFile()));
    e.cmdOK_Click();
    // The manager's own report may come first (the error dialog of a device error); the editor
    // then says what it means for the user's changes.
    ASSERT_FALSE(prompts().messages().isEmpty());
    // Takes the last message, since an earlier one may be the manager's own. It is a copy, so it
    // doesn't depend on the list.
    const PromptMessage told = prompts().messages().last();
    EXPECT_EQ(told.icon, PromptIcon::Warning);
    EXPECT_EQ(told.title, QStringLiteral("Web Environment Editor [Hosted]"));
    // Only the beginning is compared; whatever follows the file name is left open.
    EXPECT_TRUE(told.text.startsWith(QLatin1String("The Web Environments could not be saved to ") + environmentFile()));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("'XmlSave'")));
    EXPECT_TRUE(e.isVisible());
    // The edit was stored in the manager before the write failed and isn't rolled back, which lets
    // a later OK save it without retyping.
    EXPECT_EQ(manager().NamedEnvironment(QStringLiteral("Hosted"))->PublishLocation,
        QStringLiteral("http://hosting.example/new/"));

    // Once the file can be written, OK saves what was kept.
    ASSERT_TRUE(TestEnv::removeTree(environmentFile()));
    // Drops the reports of the failed attempt, so that the empty list expected below speaks for
    // the second OK alone.
    prompts().clear();
    e.cmdOK_Click();
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(saved(QStringLiteral("Hosted"))->PublishLocation, QStringLiteral("http://hosting.example/new/"));
}

TEST_F(EditorTest, WithoutAnyEnvironmentNothingCanBeEditedAndOkOnlySaves)
{
    TestEnv::writeBytes(environmentFile(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Environments/>\r\n");
    // The manager still holds the four environments it read earlier; only ReInit makes it take up
    // the emptied file.
    manager().ReInit(prompts());
    ASSERT_EQ(manager().Environments().Count(), 0);
    EnvironmentEditor& e = open();
    EXPECT_EQ(control<QComboBox>(e, "CmbWebEnvironment")->count(), 0);
    for (const char* name :
        { "CmdDelete", "ResponseHandling0", "ResponseHandling1", "TxtPerlPath", "TxtPublishLocation", "TxtConfigID" })
        EXPECT_FALSE(enabled(name)) << name;
    // With nothing selected both buttons must do nothing, without a message: neither the refusal
    // for the default nor the question about deleting.
    e.CmdSetDefault_Click();
    e.CmdDelete_Click();
    EXPECT_EQ(messages(), QStringList());
    e.cmdOK_Click();
    EXPECT_EQ(e.result(), QDialog::Accepted);

    // Deleting the last environment leaves the same state.
    TestEnv::writeBytes(environmentFile(),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Environments>"
        "<WebEnvironment name=\"Only\" publishlocation=\"x\" responseoption=\"2\"/></Environments>\r\n");
    // The only environment carries no default mark in this file, so its deletion goes straight to
    // the question instead of being refused.
    manager().ReInit(prompts());
    EnvironmentEditor& again = open();
    prompts().queueAnswer(PromptAnswer::Yes);
    again.CmdDelete_Click();
    EXPECT_EQ(control<QComboBox>(again, "CmbWebEnvironment")->count(), 0);
    // The box showed "x" a moment ago. With no entry left to load, it has to be cleared and
    // disabled rather than keep the deleted one's value.
    EXPECT_EQ(text(again, "TxtPublishLocation"), QString());
    EXPECT_FALSE(enabled("TxtPublishLocation"));
    again.cmdOK_Click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // An empty list is a valid thing to save: OK writes it, and the file reads back with no
    // environments.
    EXPECT_EQ(environmentsOnFile()->Environments().Count(), 0);
}

TEST_F(EditorTest, ModalOpeningAndPictures)
{
    const QStringList names { "LblWebEnvironment", "CmbWebEnvironment", "CmdAdd", "CmdDelete", "FrmResponse",
        "LblPerlPath", "TxtPerlPath", "FrmLocation", "FrmDBConfig", "CmdSetDefault", "cmdOK", "cmdCancel" };
    EnvironmentEditor& all = open();
    // Leaves the read-only easy environment, so that the picture shows a window with editable
    // fields.
    choose(all, "CmbWebEnvironment", QStringLiteral("Office"));
    DialogTest::expectLaidOut(all, names);
    DialogTest::screenshot(all, QStringLiteral("EnvironmentEditor.png"));
    EnvironmentEditor& one = open(QStringLiteral("Hosted"));
    DialogTest::expectLaidOut(one, names);
    DialogTest::screenshot(one, QStringLiteral("EnvironmentEditor-named.png"));

    // Af_Open waits for the window; Escape cancels.
    EnvironmentEditor modal(prompts(), manager());
    // Set inside the callback. Without it the test could pass even if the callback, and the title
    // check in it, never ran.
    bool seen = false;
    // Must be set up before Af_Open, which doesn't return until the window closes. The callback
    // runs during that wait, and its Escape key, which QDialog treats as reject, is what ends it.
    DialogTest::whenModal([&](QWidget* w) {
        seen = w == &modal;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Web Environment Editor [Mailto]"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    modal.Af_Open(QStringLiteral("Mailto"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(modal.result(), QDialog::Rejected);
}

} // namespace
