// The survey properties dialog, offscreen: the corrections as the user types, the enable rules
// for each response handling (disabled boxes keep and save their ticks), the survey type, the
// confirmation, tag line and e-mail rules, the recipient list, the questionnaire's own
// environment with "Add" and the editor, the collection question, a stored value without a
// button, line breaks, the builds, and pictures of every tab.
#include "WebDialogsTestSupport.h"

#include "host/xml/XmlDocument.h"
#include "webdialogs/WebPropertiesDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace WebDialogsTest;

namespace {

// The tests drive the survey properties dialog through its named controls and check both the state
// of those controls and what OK writes back to the survey. A typical test sets up the survey's
// properties and labels, calls open() to load them into a fresh dialog, clicks or types, then
// calls cmdOK_Click() and reads the properties again. Values have to be in place before open(),
// because the controls are filled at load. The fixture owns the current dialog, and enabled() and
// checked() query that one, so they follow the latest open().
class PropertiesDialogTest : public WebGenTest::Fixture {
protected:
    void SetUp() override
    {
        WebGenTest::Fixture::SetUp();
        // A survey that collects its responses, so that OK asks nothing.
        props().SendEmailResponse = true;
    }
    // The dialog was built on the fixture's prompts and environment manager and loaded with its
    // document, so it is destroyed before the base class takes those down.
    void TearDown() override
    {
        mDialog.reset();
        WebGenTest::Fixture::TearDown();
    }
    // Binds the survey to the manager's own environment of that name, not to a private one, so the
    // dialog finds it in its list. Call it before open(), which loads the binding.
    void bindTo(const char* environment)
    {
        props().setEnvironment(manager().NamedEnvironment(QLatin1String(environment)));
    }
    // Loads the controls before the window appears and shows it without blocking, so the test goes
    // on driving it. Assigning the new dialog destroys the previous one: references and control
    // pointers obtained from an earlier open() must not be used afterwards.
    WebPropertiesDialog& open(int tab = 0)
    {
        mDialog = std::make_unique<WebPropertiesDialog>(prompts(), manager());
        mDialog->Form_Load(doc(), tab);
        mDialog->show();
        return *mDialog;
    }
    WebPropertiesDialog& dialog() { return *mDialog; }
    // Qt counts a widget inside a disabled parent as disabled too, so this gives what the user
    // meets, not just the control's own flag.
    bool enabled(const char* name) { return control(dialog(), name)->isEnabled(); }
    bool checked(const char* name) { return control<QAbstractButton>(dialog(), name)->isChecked(); }

private:
    std::unique_ptr<WebPropertiesDialog> mDialog;
};

// Covers the two ways text arrives: key by key, where the correction runs after each character and
// has to keep the caret in place, and as a whole string through setText.
TEST_F(PropertiesDialogTest, TypedProjectIdsAndTableNamesAreCorrected)
{
    bindTo("Office");
    props().StoreToTable = true;
    WebPropertiesDialog& d = open();
    ASSERT_TRUE(enabled("TableName"));
    auto* project = control<QLineEdit>(d, "ProjectID");
    // The colon and the slash are dropped and the letters raised as they come, so six keys leave
    // four characters and the caret behind the last of them.
    QTest::keyClicks(project, QStringLiteral("ab:c/d"));
    EXPECT_EQ(project->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(project->cursorPosition(), 4);
    // Pasted at once.
    project->setText(QStringLiteral("x\"y|z\"|"));
    EXPECT_EQ(project->text(), QStringLiteral("XYZ"));

    auto* table = control<QLineEdit>(d, "TableName");
    // Digits are refused while nothing stands before them, so 2024 leaves the field empty. The
    // space then becomes an underscore, which makes the name start with "_", and the letters are
    // raised: "_RESULTS".
    QTest::keyClicks(table, QStringLiteral("2024 results"));
    EXPECT_EQ(table->text(), QStringLiteral("_RESULTS"));
    // The same rule applied to a whole string: with nothing but leading digits, no text remains.
    table->setText(QStringLiteral("2024"));
    EXPECT_EQ(table->text(), QString());
    // The hyphen, the dot, the accented letter and the semicolon all go, leaving the three plain
    // letters in capitals.
    table->setText(QString::fromUtf8("a-b.é;c"));
    EXPECT_EQ(table->text(), QStringLiteral("ABC"));
    // Typing a refused character in the middle leaves the caret where it was.
    table->setCursorPosition(1);
    QTest::keyClicks(table, QStringLiteral(";"));
    EXPECT_EQ(table->text(), QStringLiteral("ABC"));
    EXPECT_EQ(table->cursorPosition(), 1);
    EXPECT_EQ(table->maxLength(), 26);

    d.cmdOK_Click();
    EXPECT_EQ(props().ProjectID, QStringLiteral("XYZ"));
    EXPECT_EQ(props().BasicTablename(), QStringLiteral("ABC"));
}

// Separates two things that are easily confused: the environment decides whether a storage box can
// be used, while its tick is the survey's own setting and survives an environment that cannot use
// it.
TEST_F(PropertiesDialogTest, CollectionOptionsFollowTheEnvironmentsResponseHandling)
{
    // One row per environment, with the storage boxes its response handling permits. The file name
    // and table name fields with their labels are expected to follow their box.
    struct Case {
        const char* environment;
        bool storeToTsv, storeToTable;
    };
    // clang-format off
    const Case cases[] = {
        { "Easy (Velmora Server)", false, false },
        { "Office",                true,  true },
        { "Hosted",                true,  false },
        { "Mailto",                false, false },
    };
    // clang-format on
    for (const Case& c : cases) {
        bindTo(c.environment);
        // Both boxes start ticked in each round, so a row that expects a disabled box also shows
        // that disabling does not untick it. E-mail starts off so that the click below has to
        // switch its address field on.
        props().StoreToTSV = props().StoreToTable = true;
        props().SendEmailResponse = false;
        WebPropertiesDialog& d = open();
        EXPECT_EQ(enabled("StoreToTSV"), c.storeToTsv) << c.environment;
        EXPECT_EQ(enabled("TsvFilename"), c.storeToTsv) << c.environment;
        EXPECT_EQ(enabled("LblTsvFilename"), c.storeToTsv) << c.environment;
        EXPECT_EQ(enabled("StoreToTable"), c.storeToTable) << c.environment;
        EXPECT_EQ(enabled("TableName"), c.storeToTable) << c.environment;
        EXPECT_TRUE(checked("StoreToTSV")) << c.environment;
        EXPECT_TRUE(checked("StoreToTable")) << c.environment;
        EXPECT_FALSE(enabled("EmailAddress"));
        EXPECT_TRUE(enabled("SendEmailResponse"));
        click(d, "SendEmailResponse");
        EXPECT_TRUE(enabled("EmailAddress"));
        EXPECT_TRUE(enabled("LblEmailAddress"));
        // A ticked box the environment cannot use still counts and is saved.
        click(d, "SendEmailResponse");
        // The stored values are cleared behind the open dialog. If they are true again after OK,
        // they can only have come from the ticks in the dialog, not from what was there before.
        props().StoreToTSV = props().StoreToTable = false;
        d.cmdOK_Click();
        // E-mail is off again here, so the ticked storage boxes alone keep the collection question
        // away, even for Mailto, where both are disabled.
        EXPECT_TRUE(prompts().messages().isEmpty()) << c.environment;
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(props().StoreToTSV);
        EXPECT_TRUE(props().StoreToTable);
    }

    // Choosing another environment in the list applies its handling at once.
    bindTo("Mailto");
    WebPropertiesDialog& d = open();
    EXPECT_FALSE(enabled("StoreToTable"));
    // choose() also emits activated, the signal of a pick by the user. Setting the index from code
    // does not send it, and the dialog's rule for the new environment hangs on it.
    choose(d, "CmbWebEnvironment", QStringLiteral("Office"));
    // Handling 1 is the survey processor, the one that permits both a response file and a table.
    EXPECT_EQ(d.currentHandling(), 1);
    EXPECT_TRUE(enabled("StoreToTable"));
    EXPECT_TRUE(enabled("StoreToTSV"));
}

// Types 1 and 2 depend on the StoreToTable box as well as on the environment, so a click on one
// tab has to change what is enabled on another.
TEST_F(PropertiesDialogTest, RestrictedSurveyTypesNeedATableOfTheSurveyProcessor)
{
    bindTo("Office");
    props().StoreToTable = true;
    props().SurveyType = WebProperties::SurveyMasterPanel;
    WebPropertiesDialog& d = open(WebPropertiesDialog::SurveyOperation);
    EXPECT_TRUE(enabled("OptSurveyType1"));
    EXPECT_TRUE(enabled("TxtSecurityMessage"));
    // Resuming belongs to type 0, so the box is unavailable while type 1 is loaded.
    EXPECT_FALSE(enabled("ChkAllowRespEnterKey"));

    // Unticking the table: the types go, type 1 stays selected and is saved.
    click(d, "StoreToTable");
    EXPECT_FALSE(enabled("OptSurveyType1"));
    EXPECT_FALSE(enabled("OptSurveyType2"));
    EXPECT_TRUE(enabled("OptSurveyType0"));
    EXPECT_TRUE(checked("OptSurveyType1"));
    EXPECT_FALSE(enabled("TxtSecurityMessage"));
    EXPECT_FALSE(enabled("LblSecurityMessage"));
    props().StoreToTSV = true;
    d.cmdOK_Click();
    // Type 1 is stored although its button was disabled at OK: the selection counts, not whether
    // it can currently be chosen.
    EXPECT_EQ(props().SurveyType, WebProperties::SurveyMasterPanel);

    // Type 0 with the table: the resume box may be ticked; type 1 takes its tick away.
    props().StoreToTable = true;
    // The OK above has saved the table as unticked, so both the table and the type are set anew
    // before the next dialog loads them.
    props().SurveyType = WebProperties::SurveyOpen;
    WebPropertiesDialog& again = open(WebPropertiesDialog::SurveyOperation);
    ASSERT_TRUE(enabled("ChkAllowRespEnterKey"));
    click(again, "ChkAllowRespEnterKey");
    EXPECT_TRUE(checked("ChkAllowRespEnterKey"));
    click(again, "OptSurveyType1");
    EXPECT_FALSE(enabled("ChkAllowRespEnterKey"));
    EXPECT_FALSE(checked("ChkAllowRespEnterKey"));

    // The update message depends on its own check box, independently of the survey type chosen
    // just before.
    EXPECT_FALSE(enabled("TxtUpdateMessage"));
    click(again, "ChkPreventMultipleCompletes");
    EXPECT_TRUE(enabled("TxtUpdateMessage"));
}

// Each group of controls on the submission page belongs to one confirmation option: 0 has the
// standard page, 3 the redirect and 4 the custom page, while 1 and 2 have no fields of their own.
TEST_F(PropertiesDialogTest, ConfirmationTagLineAndRespondentEmailRules)
{
    props().ConfirmationPageOption = WebProperties::ConfirmRedirect;
    props().ConfirmationPage = QStringLiteral("http://example.com/thanks");
    props().TagLineOption = WebProperties::TagLineDefault;
    WebPropertiesDialog& d = open(WebPropertiesDialog::SubmissionPage);
    const char* const standard[]
        = { "LblHeading", "TitleField", "LblContents", "ThankYouField", "ShowVelmoraLogoCheck" };
    const char* const redirect[] = { "LblURL", "RedirectField" };
    const char* const custom[] = { "CustomPageField", "BrowseButton" };
    struct Case {
        const char* option;
        bool standard, redirect, custom;
    };
    // clang-format off
    const Case cases[] = {
        { "ConfirmationPageOption3", false, true,  false },
        { "ConfirmationPageOption0", true,  false, false },
        { "ConfirmationPageOption4", false, false, true },
        { "ConfirmationPageOption2", false, false, false },
        { "ConfirmationPageOption1", false, false, false },
    };
    // clang-format on
    for (const Case& c : cases) {
        // The first row is checked without a click, which tests the state left by loading. The
        // later rows test the change made by choosing an option.
        if (c.option != cases[0].option)
            click(d, c.option);
        for (const char* name : standard)
            EXPECT_EQ(enabled(name), c.standard) << c.option << " " << name;
        for (const char* name : redirect)
            EXPECT_EQ(enabled(name), c.redirect) << c.option << " " << name;
        for (const char* name : custom)
            EXPECT_EQ(enabled(name), c.custom) << c.option << " " << name;
    }
    // The address is still in its field after four other options were chosen; disabling a field
    // does not empty it.
    EXPECT_EQ(text(d, "RedirectField"), QStringLiteral("http://example.com/thanks"));

    // The page is brought to the front first because the choice below is expected to move the
    // focus into one of its fields.
    d.findChild<QTabWidget*>(QStringLiteral("PropertyTab"))->setCurrentIndex(WebPropertiesDialog::WebPageSettings);
    EXPECT_FALSE(enabled("CustomTagLine"));
    click(d, "TagOption2");
    EXPECT_TRUE(enabled("CustomTagLine"));
    // The dialog's own focusWidget() is asked because it names the child that holds the focus
    // within the window even when the window is not the active one, as may happen offscreen.
    EXPECT_EQ(d.focusWidget(), control(d, "CustomTagLine"));
    type(d, "CustomTagLine", QStringLiteral("<i>by us</i>"));
    // Leaving the custom option before OK means the text typed above is not saved: the stored
    // custom tag line is still empty at the end.
    click(d, "TagOption1");
    EXPECT_FALSE(enabled("CustomTagLine"));

    d.findChild<QTabWidget*>(QStringLiteral("PropertyTab"))->setCurrentIndex(WebPropertiesDialog::RespondentEmail);
    const char* const email[] = { "LblEmailQuestion", "EmailQuestionCombo", "LblSubject", "RespondentEmailSubject",
        "LblMessage", "RespondentEmailMessage" };
    for (const char* name : email)
        EXPECT_FALSE(enabled(name)) << name;
    click(d, "SendRespondentEmail");
    for (const char* name : email)
        EXPECT_TRUE(enabled(name)) << name;

    d.cmdOK_Click();
    // Option 1 keeps the stored page and tag line.
    EXPECT_EQ(props().ConfirmationPageOption, WebProperties::ConfirmResultsTables);
    EXPECT_EQ(props().ConfirmationPage, QStringLiteral("http://example.com/thanks"));
    EXPECT_EQ(props().TagLineOption, WebProperties::TagLineAffiliate);
    EXPECT_EQ(props().CustomTagLine, QString());
    EXPECT_TRUE(props().SendRespondentEmail);
}

// Question 3 with two fields yields Q3_1 and Q3_2, question 7 with one yields Q7_1, and the
// multiple choice question 5 yields nothing. An empty entry comes first, so index 2 is Q3_2.
TEST_F(PropertiesDialogTest, RecipientQuestionsAreTheTextFieldsOfFillInQuestions)
{
    addFillIn(QStringLiteral("3"), 2);
    auto many = chooseMany({ "A", "B" });
    many->setHeading(QStringLiteral("5"));
    doc().AddQuestion(many);
    addFillIn(QStringLiteral("7"), 1);
    props().SendRespondentEmail = true;
    props().RespondentEmailQuestion = QStringLiteral("Q7_1");
    WebPropertiesDialog& d = open(WebPropertiesDialog::RespondentEmail);
    auto* list = control<QComboBox>(d, "EmailQuestionCombo");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->itemText(i));
    EXPECT_EQ(entries, QStringList({ QString(), "Q3_1", "Q3_2", "Q7_1" }));
    EXPECT_EQ(list->currentText(), QStringLiteral("Q7_1"));
    // No activation is sent here: OK reads the entry that is current in the list at that moment.
    list->setCurrentIndex(2);
    d.cmdOK_Click();
    EXPECT_EQ(props().RespondentEmailQuestion, QStringLiteral("Q3_2"));
}

TEST_F(PropertiesDialogTest, TheQuestionnairesOwnEnvironmentIsAddedThroughTheEditor)
{
    // Cancel has to be tried first. Confirming leaves "Private" in the manager, and the cancelled
    // round needs a manager that does not know it yet.
    for (const bool confirm : { false, true }) {
        // This environment belongs to the survey alone and is not registered with the manager,
        // which is why the dialog appends it to the end of the list and offers "Add" instead of
        // "Edit".
        auto own = std::make_shared<WebEnvironment>();
        own->Name = QStringLiteral("Private");
        own->ResponseHandling = ResponseSurveyProcessor;
        own->setPerlPath(QStringLiteral("http://private.example/vlm.pl"));
        own->PublishLocation = QStringLiteral("http://private.example/s/");
        props().setEnvironment(own);
        WebPropertiesDialog& d = open();
        auto* list = control<QComboBox>(d, "CmbWebEnvironment");
        EXPECT_EQ(list->itemText(list->count() - 1), QStringLiteral("Private"));
        EXPECT_EQ(list->currentText(), QStringLiteral("Private"));
        auto* button = control<QPushButton>(d, "CmdEditEnvironment");
        EXPECT_EQ(button->text(), QStringLiteral("Add"));
        EXPECT_TRUE(enabled("StoreToTable"));
        // Switching away and back shows that the caption follows the selected entry: "Edit" for
        // one the manager knows, "Add" for the survey's own.
        choose(d, "CmbWebEnvironment", QStringLiteral("Mailto"));
        EXPECT_EQ(button->text(), QStringLiteral("Edit"));
        choose(d, "CmbWebEnvironment", QStringLiteral("Private"));
        EXPECT_EQ(button->text(), QStringLiteral("Add"));

        QString editorTitle;
        bool editorSawIt = false;
        // Has to be set up before the click below, which does not return until the editor is
        // closed. The handler runs while the editor is open, so it is also the place to look at
        // the manager's state in between.
        DialogTest::whenModal([&](QWidget* w) {
            editorTitle = w->windowTitle();
            // The environment is already in the manager while the editor is open, in both rounds.
            // Cancelling therefore has to take it out again, which the checks after the click
            // confirm for the manager and for the file.
            editorSawIt = manager().Exists(QStringLiteral("Private"));
            click(*w, confirm ? "cmdOK" : "cmdCancel");
        });
        click(d, "CmdEditEnvironment");
        EXPECT_EQ(editorTitle, QStringLiteral("Web Environment Editor [Private]"));
        EXPECT_TRUE(editorSawIt);
        EXPECT_EQ(button->text(), confirm ? QStringLiteral("Edit") : QStringLiteral("Add")) << confirm;
        EXPECT_EQ(manager().Exists(QStringLiteral("Private")), confirm);
        EXPECT_EQ(environmentsOnFile()->Exists(QStringLiteral("Private")), confirm);
        EXPECT_EQ(d.currentHandling(), 1);
        d.cmdOK_Click();
        // Once added, the survey is bound to the manager's environment of that name. After Cancel
        // it keeps the very object it came with.
        if (confirm)
            EXPECT_EQ(props().Environment(), manager().NamedEnvironment(QStringLiteral("Private")));
        else
            EXPECT_EQ(props().Environment(), own);
    }
}

// Three environments' rules could be mixed up here: the one the survey is bound to, the selected
// one as it was, and the selected one as edited. Mailto, survey processor and form handler differ
// in which boxes they allow, so the result shows which was used.
TEST_F(PropertiesDialogTest, AfterTheEditorTheRulesFollowTheSelectedEnvironment)
{
    // Bound to a mailto form, which allows neither a response file nor a table.
    bindTo("Mailto");
    props().StoreToTSV = true;
    props().StoreToTable = true;
    WebPropertiesDialog& d = open();
    EXPECT_EQ(d.currentHandling(), 3);
    EXPECT_FALSE(enabled("StoreToTSV"));
    choose(d, "CmbWebEnvironment", QStringLiteral("Office"));
    EXPECT_EQ(d.currentHandling(), 1);
    auto* button = control<QPushButton>(d, "CmdEditEnvironment");
    EXPECT_EQ(button->text(), QStringLiteral("Edit"));

    // The selected environment is changed to the web server's form handler in the editor.
    QString editorTitle;
    // The handler first changes the response handling in the editor and then confirms it. It is
    // registered before the click that opens the editor, since that click blocks.
    DialogTest::whenModal([&](QWidget* w) {
        editorTitle = w->windowTitle();
        click(*w, "ResponseHandling2");
        click(*w, "cmdOK");
    });
    click(d, "CmdEditEnvironment");
    EXPECT_EQ(editorTitle, QStringLiteral("Web Environment Editor [Office]"));
    // Its handling as edited rules the boxes: a response file, no table (neither the bound
    // mailto form's nor the survey processor's rules).
    EXPECT_EQ(d.currentHandling(), 2);
    EXPECT_TRUE(enabled("StoreToTSV"));
    EXPECT_FALSE(enabled("StoreToTable"));
    d.cmdOK_Click();
    // The environment is looked up in the manager again after the edit, so the check covers both
    // the binding and the new handling stored under the name.
    EXPECT_EQ(props().Environment(), manager().NamedEnvironment(QStringLiteral("Office")));
    EXPECT_EQ(props().Environment()->ResponseHandling, 2);
}

// OK stores the values first and asks afterwards. Answering No therefore keeps the window open but
// takes nothing back, and neither does a later Cancel.
TEST_F(PropertiesDialogTest, NoToTheCollectionQuestionKeepsTheDialogOpenWithTheValuesStored)
{
    // Switches off the response e-mail that SetUp turned on, so that no way of collecting
    // responses is left and OK has to ask.
    props().SendEmailResponse = false;
    WebPropertiesDialog& d = open();
    type(d, "AdminEmail", QStringLiteral("ann@example.com"));
    // Cleared after loading and typing, so that a dirty document further down can only be the work
    // of OK.
    doc().IsDirty = false;
    // The answer is queued before OK because the question is put and answered inside that call.
    prompts().queueAnswer(PromptAnswer::No);
    d.cmdOK_Click();
    // Stops the test if no question was asked, since first() on an empty list is not allowed.
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().first().title, QStringLiteral("Web Properties"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(props().AdminEmail, QStringLiteral("ann@example.com"));
    EXPECT_TRUE(doc().IsDirty);
    click(d, "cmdCancel");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(props().AdminEmail, QStringLiteral("ann@example.com"));

    // Yes closes it.
    WebPropertiesDialog& again = open();
    prompts().queueAnswer(PromptAnswer::Yes);
    again.cmdOK_Click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

// Type 3 is accepted from the file but has no radio button. Loading breaks off at that point, and
// the test pins down which controls were filled before it and which keep their initial state.
TEST_F(PropertiesDialogTest, AStoredSurveyTypeWithoutAButtonIsReportedAndTheDialogStillOpens)
{
    // As the questionnaire file gives it.
    XmlDocument xml;
    ASSERT_TRUE(xml.loadBytes("<WebProperties surveytype=\"3\" title=\"not reached\" sendemail=\"True\"/>"));
    ASSERT_TRUE(props().XmlLoad(xml.documentElement(), manager()));
    ASSERT_EQ(props().SurveyType, 3);
    labels().ThankYouTitle = QStringLiteral("reached");
    WebPropertiesDialog& d = open();
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("Load_Settings"), 380)));
    EXPECT_TRUE(d.isVisible());
    // The heading is loaded before the survey type and so arrives. The survey title comes after it
    // and stays empty although the file gives one, and the message field likewise keeps the form's
    // default text.
    EXPECT_EQ(text(d, "TitleField"), QStringLiteral("reached"));
    EXPECT_EQ(text(d, "SurveyTitle"), QString());
    EXPECT_EQ(control<QPlainTextEdit>(d, "RespondentEmailMessage")->toPlainText(),
        WebPropertiesForm().RespondentEmailMessage);
    for (const char* option : { "OptSurveyType0", "OptSurveyType1", "OptSurveyType2" })
        EXPECT_FALSE(checked(option)) << option;
    // With no type button checked, OK leaves the stored type alone, so 3 survives instead of
    // turning into 0.
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(props().SurveyType, 3);
}

// This refusal differs from the collection question: it comes before anything is stored, so the
// document stays clean and the survey keeps its former values.
TEST_F(PropertiesDialogTest, LineBreaksInServerFileFieldsAreRefused)
{
    // clang-format off
    const std::pair<const char*, const char*> fields[] = {
        { "TsvFilename",            "The File name cannot contain a line break." },
        { "RespondentEmailSubject", "The Message Subject cannot contain a line break." },
    };
    // clang-format on
    for (const auto& [field, message] : fields) {
        WebPropertiesDialog& d = open();
        type(d, field, QStringLiteral("x\r\nVlmObject=other"));
        // Opening and typing are not what is tested, so the flag is reset just before OK. The
        // messages are cleared as well, so that the count of one belongs to this field and not to
        // the previous round.
        doc().IsDirty = false;
        prompts().clear();
        d.cmdOK_Click();
        ASSERT_EQ(prompts().messages().size(), 1) << field;
        EXPECT_EQ(prompts().messages().first().text, QLatin1String(message));
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(doc().IsDirty);
        EXPECT_FALSE(props().TsvFilename.contains(u'\n'));
        EXPECT_FALSE(labels().RespondentEmailSubject.contains(u'\n'));
    }
}

TEST_F(PropertiesDialogTest, TabsAndControlsByBuild)
{
    // Opened directly on the page that holds the tag line options: isVisibleTo() takes the parents
    // into account, and a control on a page behind the current one would count as hidden.
    WebPropertiesDialog& maker = open(WebPropertiesDialog::WebPageSettings);
    auto* tabs = control<QTabWidget>(maker, "PropertyTab");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    EXPECT_EQ(captions,
        QStringList({ "General", "Survey Operation", "Submission Page", "Web Page Settings", "Respondent E-mail",
            "Handheld Options" }));
    EXPECT_EQ(tabs->currentIndex(), WebPropertiesDialog::WebPageSettings);
    EXPECT_TRUE(tabs->isTabEnabled(WebPropertiesDialog::SurveyOperation));
    EXPECT_FALSE(tabs->isTabEnabled(WebPropertiesDialog::HandheldOptions)); // no handheld product
    EXPECT_TRUE(control(maker, "TagOption1")->isVisibleTo(&maker));

    // Marks the handheld product as installed. The tab is decided while the dialog loads, so a new
    // one is opened to see the effect.
    appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());
    EXPECT_TRUE(control<QTabWidget>(open(), "PropertyTab")->isTabEnabled(WebPropertiesDialog::HandheldOptions));

    // Has to come before the next open(), which builds the dialog by the partner's rules.
    partnerBuild();
    props().TagLineOption = WebProperties::TagLineDefault;
    WebPropertiesDialog& partner = open();
    // Fetched again because the former tab widget was destroyed together with the first dialog.
    tabs = control<QTabWidget>(partner, "PropertyTab");
    EXPECT_FALSE(tabs->isTabEnabled(WebPropertiesDialog::SurveyOperation));
    // The handheld product is still registered as installed at this point, so it is the partner
    // build that keeps the tab disabled.
    EXPECT_FALSE(tabs->isTabEnabled(WebPropertiesDialog::HandheldOptions));
    for (const char* name :
        { "StoreToTable", "LblTableName", "TableName", "ShowVelmoraLogoCheck", "TagOption1", "LblAffiliate" })
        EXPECT_FALSE(control(partner, name)->isVisibleTo(&partner)) << name;
    EXPECT_EQ(control<QRadioButton>(partner, "TagOption0")->text(), QStringLiteral("Default branded links"));
    // The stored default tag line becomes the partner's, even before OK; the control still
    // shows what was loaded.
    EXPECT_EQ(props().TagLineOption, WebProperties::TagLineAffiliate);
    EXPECT_TRUE(checked("TagOption0"));
    // The tag line was changed during loading, not by OK, so Cancel does not bring the default
    // back.
    click(partner, "cmdCancel");
    EXPECT_EQ(props().TagLineOption, WebProperties::TagLineAffiliate);
}

// Fills most of the fields with plausible values so that the layout checks and the pictures show
// the tabs in use, then does the same for one tab of the partner build and finally runs the dialog
// modally.
TEST_F(PropertiesDialogTest, EveryTabLaidOutAndPictured)
{
    appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());
    addFillIn(QStringLiteral("3"), 2);
    bindTo("Office");
    props().ProjectID = QStringLiteral("CUSTSAT");
    props().AdminEmail = QStringLiteral("ann@example.com");
    props().StoreToTSV = props().StoreToTable = true;
    props().TsvFilename = QStringLiteral("results.tsv");
    props().setTableName(QStringLiteral("CUSTSAT"));
    props().TagLineOption = WebProperties::TagLineCustom;
    props().CustomTagLine = QStringLiteral("<b>Our survey</b>");
    labels().ThankYouTitle = QStringLiteral("Survey Submitted");
    labels().ThankYouText = QStringLiteral("Thank you for completing this survey.");
    labels().GotoText = QStringLiteral("Goto Question %Q");
    WebPropertiesDialog& d = open();
    auto* tabs = control<QTabWidget>(d, "PropertyTab");
    // clang-format off
    const std::pair<const char*, QStringList> pages[] = {
        { "General",           { "ProjectID", "AdminEmail", "CmbWebEnvironment", "CmdEditEnvironment",
                                 "SendEmailResponse", "LblEmailAddress", "EmailAddress", "StoreToTSV",
                                 "LblTsvFilename", "TsvFilename", "StoreToTable", "LblTableName", "TableName" } },
        { "SurveyOperation",   { "OptSurveyType0", "ChkAllowRespEnterKey", "OptSurveyType1", "OptSurveyType2",
                                 "LblSecurityMessage", "TxtSecurityMessage", "ChkPreventMultipleCompletes",
                                 "TxtUpdateMessage" } },
        { "SubmissionPage",    { "ConfirmationPageOption0", "LblHeading", "TitleField", "LblContents",
                                 "ThankYouField", "ShowVelmoraLogoCheck", "ConfirmationPageOption1",
                                 "ConfirmationPageOption2", "ConfirmationPageOption3", "LblURL", "RedirectField",
                                 "ConfirmationPageOption4", "CustomPageField", "BrowseButton" } },
        { "WebPageSettings",   { "AutoJump", "GotoTextField", "SubmitOption0", "SubmitOption1", "SubmitOption2",
                                 "TagOption0", "TagOption1", "LblAffiliate", "TagOption2", "CustomTagLine" } },
        { "RespondentEmail",   { "SendRespondentEmail", "LblEmailQuestion", "EmailQuestionCombo", "LblSubject",
                                 "RespondentEmailSubject", "LblMessage", "RespondentEmailMessage" } },
        { "HandheldOptions",   { "LblSurveyTitle", "SurveyTitle", "ChkShowJump", "LblJumpNote" } },
    };
    // clang-format on
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // The page has to be in front before its controls are checked and pictured.
        tabs->setCurrentIndex(tab);
        // Copied because the table is constant and OK and Cancel, which stand outside the pages,
        // are added for each tab.
        QStringList names = pages[tab].second;
        names << "cmdOK"
              << "cmdCancel";
        DialogTest::expectLaidOut(d, names);
        DialogTest::screenshot(
            d, QStringLiteral("WebPropertiesDialog-%1-%2.png").arg(tab).arg(QLatin1String(pages[tab].first)));
    }

    partnerBuild();
    // Replaces the dialog pictured above, so neither it nor its tab widget may be used from here
    // on.
    WebPropertiesDialog& partner = open(WebPropertiesDialog::WebPageSettings);
    DialogTest::expectLaidOut(partner, { "TagOption0", "TagOption2", "CustomTagLine" });
    DialogTest::screenshot(partner, QStringLiteral("WebPropertiesDialog-partner-3.png"));

    // Af_Open waits for the window.
    WebPropertiesDialog modal(prompts(), manager());
    // Registered before Af_Open, which returns only once the window is closed; the click on OK is
    // what ends it.
    DialogTest::whenModal([&](QWidget* w) { click(*w, "cmdOK"); });
    modal.Af_Open(doc(), WebPropertiesDialog::General);
    EXPECT_EQ(modal.result(), QDialog::Accepted);
}

} // namespace
