// The invitation window: opening by file type with the questionnaire it belongs to, the survey
// address and language taken from the questionnaire, the From line, the respondent list tab with
// its columns, statuses and edit rules, saving, and the question when a changed invitation
// closes.
#include "InvitationTestSupport.h"

#include "appenv/MailComponent.h"
#include "appenv/tests/MailComponentGuard.h"
#include "host/VlmMailApi.h"
#include "host/Win1252.h"
#include "host/gui/Grid.h"
#include "invitations/core/InvitationLists.h"
#include "platform/IDocumentCalls.h"
#include "richtextui/RichTextView.h"
#include "testsupport/TestHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <optional>

using namespace InvitationTest;

namespace {

// Drives a complete invitation window through the fixture's open(), which hands back the window,
// or null when opening was cancelled or failed. User answers are prepared before the step that
// asks for them: chosenQuestionnaire and saveName for the file dialogs, queued answers in prompts
// for the boxes. Afterwards the tests compare the window's state with what the fixture recorded in
// dialogs, saveDialogs, prompts and pane->calls. Those records grow over a test, so a step that
// counts them either clears them first or includes the earlier entries in its number.
class InvitationManagerTest : public InvitationFixture { };

TEST_F(InvitationManagerTest, AFileOpensByItsTypeAndANewInvitationAsksForItsQuestionnaire)
{
    struct Case {
        const char* name;
        QString file; // "" for a new invitation
        // False leaves the chosen path empty, which is how the fixture plays Cancel in the
        // questionnaire dialog.
        bool questionnaireChosen;
        bool open;
        QStringList messages; // titles of the boxes shown
        QString message; // the message text after opening
    };
    // The files end lines with CR LF while the expected texts have a bare LF, because the editor
    // hands its paragraphs back that way.
    const QString text = file(QStringLiteral("letter.txt"), "Dear %First Name%,\r\nplease answer.\r\n");
    const QString rtf = file(QStringLiteral("letter.rtf"), "{\\rtf1\\ansi Hello {\\b there}\\par}");
    const QString odd = file(QStringLiteral("letter.xyz"), "?");
    // A questionnaire is asked for in each row, whether or not a file was given. An unknown type
    // costs only a box: the window still opens, as it does for a new invitation. Cancel at the
    // questionnaire is the one row that ends without a window.
    const Case cases[] = {
        { "a text file", text, true, true, {}, QStringLiteral("Dear %First Name%,\nplease answer.\n") },
        { "an RTF file", rtf, true, true, {}, QStringLiteral("Hello there") },
        { "Cancel at the questionnaire closes the window", text, false, false, {}, {} },
        { "an unknown type is said, then a questionnaire is asked for", odd, true, true, { "Open Invitation" }, {} },
        { "a new invitation", QString(), true, true, {}, {} },
    };
    const QString chosen = questionnaireFile(QStringLiteral("Spring Survey.que"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one test, so the previous row's boxes and dialogs would otherwise be
        // counted in this one.
        prompts.clear();
        dialogs.clear();
        chosenQuestionnaire = c.questionnaireChosen ? chosen : QString();
        InvitationManager* w = open(c.file);
        EXPECT_EQ(dialogs, QStringList { "Select a Questionnaire (que)" });
        QStringList titles;
        for (const PromptMessage& m : prompts.messages())
            titles << m.title;
        EXPECT_EQ(titles, c.messages);
        if (!c.open) {
            EXPECT_EQ(w, nullptr) << "the window closed";
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Untitled Invitation "))) << w->caption().toStdString();
        // Compares only as many characters as the row expects. "Hello there" checks the first 11,
        // so a paragraph end after them does not matter, and the rows with an empty message leave
        // the text unchecked.
        EXPECT_EQ(w->message().TXNormal().Text().left(c.message.size()), c.message);
        EXPECT_TRUE(w->HasQuestionnaire);
        // The page name comes from the questionnaire's file name: "Spring Survey.que" is
        // lower-cased, its blank becomes an underscore and the extension becomes .htm, giving
        // spring_survey.htm.
        EXPECT_EQ(w->Invitation.URL, QStringLiteral("www.example.org/surveys/spring_survey.htm"));
        EXPECT_EQ(w->Invitation.Language, QStringLiteral("English (U.K.)"));
        EXPECT_EQ(w->Invitation.INVFilePath, QString()) << "a message file gives no invitation file";
        // Text set in the editor normally raises MessageChanged, so loading a letter must leave
        // the flag cleared; otherwise closing an untouched window would ask to save.
        EXPECT_FALSE(w->Invitation.IsDirty || w->message().MessageChanged) << "an opened invitation is unchanged";
        EXPECT_EQ(w->message().Focus, 0) << "an invisible window takes no focus";
    }
}

TEST_F(InvitationManagerTest, TheAddressAndLanguageFollowTheQuestionnaireGiven)
{
    struct Case {
        const char* name;
        // Filled by position: questionnaire path, survey location, survey kind (1 for a
        // master-panel survey), whether the survey processor takes the answers, whether the panel
        // is stored in a table, and that table's name.
        QuestionnaireFacts facts;
        const char* address;
    };
    // The address is the location, a slash and the page name. "/s/Panel Survey.que" at
    // surveys.example.org gives surveys.example.org/panel_survey.htm, and an empty path falls back
    // to mysurvey.htm. A location that already has a scheme keeps it. The placeholder ?id=%Panel
    // Id% is added only when kind and processor are both 1; with 1 and 0 the plain address
    // remains.
    const Case cases[] = {
        { "a location with a point", { "/s/Panel Survey.que", "surveys.example.org", 0, 0, false, {} },
            "surveys.example.org/panel_survey.htm" },
        { "never saved", { "", "surveys.example.org", 0, 0, false, {} }, "surveys.example.org/mysurvey.htm" },
        { "a master-panel survey answered through the survey processor", { "/s/P.que", "http://x", 1, 1, false, {} },
            "http://x/p.htm?id=%Panel Id%" },
        { "a master-panel survey answered otherwise", { "/s/P.que", "http://x", 1, 0, false, {} }, "http://x/p.htm" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvitationManager* w = open(QString(), makeQuestionnaire(c.facts));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(dialogs.isEmpty()) << "a questionnaire given is not asked for";
        EXPECT_EQ(w->Invitation.URL, QLatin1String(c.address));
        // As long as nobody has edited the address, the stored one and the one determined from the
        // questionnaire must agree.
        EXPECT_EQ(w->DeterminedURL(), QLatin1String(c.address));
    }
}

TEST_F(InvitationManagerTest, TheSurveyAddressAndTheAOLTextAreEdited)
{
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    const QString before = w->Invitation.URL;
    // An empty answer or Cancel changes nothing.
    for (std::optional<QString> answer : { std::optional<QString>(), std::optional<QString>(QString()) }) {
        // The answer has to be queued before SetURL, which asks for it during the call. An empty
        // optional plays Cancel, an empty string plays OK on an empty box.
        prompts.queueInput(answer);
        w->SetURL();
        EXPECT_EQ(w->Invitation.URL, before);
        EXPECT_FALSE(w->Invitation.IsDirty);
    }
    prompts.queueInput(QStringLiteral("http://surveys.example.org/new.htm"));
    w->SetURL();
    // The two refused answers above are counted too, since prompts is not cleared in between: two
    // from the loop and this one.
    ASSERT_EQ(prompts.inputs().size(), 3);
    EXPECT_EQ(prompts.inputs().last().prompt, QStringLiteral("Hyperlink of Survey location"));
    EXPECT_EQ(prompts.inputs().last().title, QStringLiteral("Survey Invitations"));
    // The box proposes the address in force, which is still the first one because the two earlier
    // answers left it alone.
    EXPECT_EQ(prompts.inputs().last().defaultText, before);
    EXPECT_EQ(w->Invitation.URL, QStringLiteral("http://surveys.example.org/new.htm"));
    EXPECT_TRUE(w->Invitation.IsDirty);
    // The preview pane holds its own copy of the address, so a change in the document has to be
    // passed on to it.
    EXPECT_TRUE(pane->calls.contains(QStringLiteral("url http://surveys.example.org/new.htm")));

    // Cancel keeps the old text and still counts as a change; OK takes the edited text.
    w->Invitation.IsDirty = false;
    prompts.queueText(std::nullopt);
    w->SetAOLMsg();
    // Nothing has edited the text yet, so the old text that Cancel keeps is the default one.
    EXPECT_EQ(w->Invitation.AOLMessage, SurveyInvite::defaultAOLMessage());
    EXPECT_TRUE(w->Invitation.IsDirty);
    prompts.queueText(QStringLiteral("AOL users:\r\n%URL%"));
    w->SetAOLMsg();
    EXPECT_EQ(w->Invitation.AOLMessage, QStringLiteral("AOL users:\r\n%URL%"));
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts().at(0).title, QStringLiteral("AOL Message"));
    EXPECT_EQ(prompts.texts().at(0).height, 3000);
}

TEST_F(InvitationManagerTest, TheFromLineShowsTheSenderOfTheMailSettings)
{
    MailComponentGuard guard;
    struct Case {
        const char* name;
        MailProvider provider;
        const char* from;
    };
    const Case cases[] = {
        { "SMTP", PROVIDER_SMTP, "Survey Team <team@example.org>" },
        { "the mail client", PROVIDER_MAPI, "MAPI SENDER" },
        { "Notes", PROVIDER_NOTES, "MAPI SENDER" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The settings object is held only inside this block. The window opened after it
            // therefore has to find the sender in what was saved, not in this object.
            const VlmObject object = MailComponent_Create(prompts, VlmMailIds::kVlmMailSettingsClass);
            _VlmMailSettings* settings = VlmMail_cast<_VlmMailSettings>(object);
            ASSERT_NE(settings, nullptr);
            // Loading first means that saving below writes back the stored values of the settings
            // this row does not set.
            settings->LoadFromRegistry();
            settings->setProvider(c.provider);
            // Server, name and address are written for all three providers. The rows for the mail
            // client and Notes thus show that the provider decides the From line, and that SMTP
            // details left in the settings do not leak into it.
            settings->setSMTPServer(QStringLiteral("127.0.0.1"));
            settings->setSMTPDisplayName(QStringLiteral("Survey Team"));
            settings->setSMTPEmailAddress(QStringLiteral("team@example.org"));
            settings->SaveToRegistry();
        }
        InvitationManager* w = open(QString(), makeQuestionnaire({}));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->message().TxtFrom()->text(), QLatin1String(c.from));
        // The sender belongs to the mail settings, so the box only shows it and cannot be typed
        // in.
        EXPECT_FALSE(w->message().TxtFrom()->isEnabled());
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtRecipient"))->text(), QStringLiteral("%E-mail Address%"));
    }
}

// The status cell's editor, opened as the user opens it.
QComboBox* statusEditor(Grid* grid, int row)
{
    // editCell works on the current cell, so row and column must be set first. Row 0 is the
    // header, which makes row 1 the first recipient. The result is null when no status editor was
    // opened.
    grid->setRow(row);
    grid->setCol(0);
    grid->editing().editCell();
    return grid->view()->findChild<QComboBox*>(QStringLiteral("gridComboEditor"));
}

TEST_F(InvitationManagerTest, TheRespondentListStartsTheOwnListWithItsColumnsAndStatuses)
{
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    w->show();
    // A click on the tab, as the user makes it.
    QTabBar* tabs = w->TabView()->tabBar();
    // The window must be shown before this, and the click goes through the tab bar so that the
    // checks made on a tab change run as they do for a user.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(InvitationManager::ListTab).center());
    ASSERT_EQ(w->TabView()->currentIndex(), InvitationManager::ListTab);
    // A window without a list source starts an own list when the tab is opened; until then the
    // source is NoSource.
    EXPECT_EQ(w->list().ListSource, SurveyInvite::OwnList);
    Grid* grid = &w->list().grid();
    ASSERT_EQ(grid->Cols(), 6);
    // The one row is the header; a new list has no recipients.
    EXPECT_EQ(grid->Rows(), 1);
    QStringList headers;
    for (int c = 0; c < grid->Cols(); ++c)
        headers << grid->TextMatrix(0, c);
    EXPECT_EQ(headers, Invite_OwnListHeaders());
    EXPECT_EQ(grid->colComboList(0), Invite_StatusChoices(true));
    // The pane is offered nine fields for six columns: URL, AOL and Index come on top and have no
    // column in the grid.
    EXPECT_EQ(pane->fields,
        (QStringList {
            "Invite Status", "User Id", "Email", "First Name", "Last Name", "Phone", "URL", "AOL", "Index" }));
    // Columns count from zero, so Email, the third header, is 2, the same number that TextMatrix
    // takes.
    EXPECT_EQ(w->list().FieldColumns.value(QStringLiteral("Email")), 2);
    EXPECT_TRUE(pane->calls.contains(QStringLiteral("commands 1")));

    // A recipient's cells: every one may be edited, and each edit marks the invitation changed.
    grid->addItem(QStringLiteral("0\t7\tann@example.org\tAnn\tLee\t555"));
    QComboBox* combo = statusEditor(grid, 1);
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    EXPECT_EQ(offered,
        (QStringList { "Not Sent", "Invite Sent", "First Reminder Sent", "Second Reminder Sent", "Third Reminder Sent",
            "Invalid E-mail Address", "Bounced Back", "Survey Complete" }));
    combo->setCurrentIndex(offered.indexOf(QStringLiteral("Survey Complete")));
    // Calls the delegate's commit step directly, as the view does when an editor is finished. The
    // model has no header row, so grid row 1 is model row 0.
    grid->view()->itemDelegate()->setModelData(combo, grid->view()->model(), grid->view()->model()->index(0, 0));
    // The editor offers words but the list stores codes: "Survey Complete" is written as 90.
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("90")) << "the cell keeps the code";
    EXPECT_TRUE(w->Invitation.IsDirty);

    // "Not Sent" is refused.
    w->Invitation.IsDirty = false;
    // Entry 0 is "Not Sent". The same editor is still open on the cell holding 90, so a refusal
    // has to leave both that code and the cleared change flag as they are.
    combo->setCurrentIndex(0);
    grid->view()->itemDelegate()->setModelData(combo, grid->view()->model(), grid->view()->model()->index(0, 0));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("90"));
    EXPECT_FALSE(w->Invitation.IsDirty);
    grid->view()->closePersistentEditor(grid->view()->model()->index(0, 0));

    for (int col = 1; col < 6; ++col) {
        // Cleared for each column, so that every edit has to mark the invitation by itself. The
        // text differs per column too, x3 for column 3, which would expose a value landing in the
        // wrong cell.
        w->Invitation.IsDirty = false;
        grid->setRow(1);
        grid->setCol(col);
        grid->editing().editCell();
        auto* line = grid->view()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr) << col;
        line->setText(QStringLiteral("x%1").arg(col));
        grid->view()->itemDelegate()->setModelData(line, grid->view()->model(), grid->view()->model()->index(0, col));
        grid->view()->closePersistentEditor(grid->view()->model()->index(0, col));
        EXPECT_EQ(grid->TextMatrix(1, col), QStringLiteral("x%1").arg(col));
        EXPECT_TRUE(w->Invitation.IsDirty) << col;
    }
}

TEST_F(InvitationManagerTest, TheRespondentListIsRefusedWhileMailingAndForAMasterPanelSurvey)
{
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    w->show();
    // Sets the sending state by hand, so the refusal can be tested without mailing anything.
    w->mailing().pSending = true;
    QTabBar* tabs = w->TabView()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(InvitationManager::ListTab).center());
    EXPECT_EQ(w->TabView()->currentIndex(), InvitationManager::MessageTab);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text,
        QStringLiteral("Please wait till sending is complete before modifying the mailing list"));
    EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Survey Invitations"));
    // The refusal must come before the list is created; otherwise a refused click would already
    // have turned the invitation into one with an own list.
    EXPECT_EQ(w->list().ListSource, SurveyInvite::NoSource);

    // A master-panel survey stored in a table asks for the panel database; after Cancel no own
    // list is made for it by mistake, and the tab stays.
    prompts.clear();
    InvitationManager* panel = open(QString(),
        makeQuestionnaire({ "/s/p.que", "www.example.org", WebProperties::SurveyMasterPanel, 1, true, "PANEL" }));
    ASSERT_NE(panel, nullptr);
    panel->show();
    QTabBar* panelTabs = panel->TabView()->tabBar();
    // Moves to the preview first. Coming back to it after the refusal then proves a return to the
    // previous tab and not merely to the first one.
    QTest::mouseClick(panelTabs, Qt::LeftButton, {}, panelTabs->tabRect(InvitationManager::PreviewTab).center());
    // Drops the calls caused by opening and by the move to the preview, leaving only those of the
    // refused click.
    pane->calls.clear();
    QTest::mouseClick(panelTabs, Qt::LeftButton, {}, panelTabs->tabRect(InvitationManager::ListTab).center());
    EXPECT_EQ(panel->TabView()->currentIndex(), InvitationManager::PreviewTab);
    EXPECT_EQ(masterPanelAsked, 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(panel->list().ListSource, SurveyInvite::NoSource);
    // An own list would have given the grid six columns.
    EXPECT_EQ(panel->list().grid().Cols(), 1);
    // The tabs count from zero as message, preview and list, so view 1 is the preview.
    EXPECT_EQ(pane->calls, QStringList { "view 1" }) << "the pane goes back to the view of the old tab";
}

TEST_F(InvitationManagerTest, SavedAndOpenedAgainTheInvitationIsTheSame)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    // The two trailing tabs keep the empty last name and phone as cells of their own.
    w->list().grid().addItem(QStringLiteral("1\t7\tann@example.org\tAnn\t\t"));
    w->message().txtSubject()->setText(QStringLiteral("Caf\u00e9 survey"));
    // Holds both kinds of break: \v is a line break inside a paragraph and CR LF ends one. XML 1.0
    // does not allow the \v character, so its return from the file is worth checking.
    w->message().TXNormal().setText(QStringLiteral("Dear %First Name%,\vthank you.\r\n%URL%"));
    // Must be set before the save: the empty path passed to INV_FileSave makes it ask for a name,
    // and saveName is the answer.
    saveName = QDir(folder).filePath(QStringLiteral("spring.inv"));
    ASSERT_TRUE(w->INV_FileSave(QString()));
    ASSERT_EQ(saveDialogs.size(), 1);
    EXPECT_TRUE(saveDialogs.at(0).startsWith(QStringLiteral("Save File inv Untitled Invitation ")))
        << saveDialogs.at(0).toStdString();
    EXPECT_EQ(w->caption(), QStringLiteral("spring.inv"));
    EXPECT_EQ(RecentFiles::entries().value(0), saveName);
    EXPECT_FALSE(w->Invitation.IsDirty || w->message().MessageChanged);
    // The accented letter must be the single byte E9 of windows-1252; in UTF-8 it would be two
    // bytes.
    EXPECT_TRUE(TestEnv::readBytes(saveName).contains("subject=\"Caf\xe9 survey\""));

    InvitationManager* again = open(saveName);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->caption(), QStringLiteral("spring.inv"));
    EXPECT_FALSE(again->HasQuestionnaire) << "an invitation document needs no questionnaire";
    EXPECT_EQ(again->message().txtSubject()->text(), QStringLiteral("Caf\u00e9 survey"));
    EXPECT_EQ(again->Invitation.Message, QStringLiteral("Dear %First Name%,\vthank you.\r\n%URL%"));
    // The document keeps CR LF between paragraphs while the editor returns LF for the same break.
    // The \v is the same in both.
    EXPECT_EQ(again->message().TXNormal().Text(), QStringLiteral("Dear %First Name%,\vthank you.\n%URL%"));
    EXPECT_EQ(again->list().ListSource, SurveyInvite::OwnList);
    EXPECT_EQ(again->list().grid().Rows(), 2);
    EXPECT_EQ(again->list().grid().TextMatrix(1, 2), QStringLiteral("ann@example.org"));
    // The choices of the status column belong to the grid and must be set up again for a loaded
    // list, not only for a newly started one.
    EXPECT_EQ(again->list().grid().colComboList(0), Invite_StatusChoices(true));
    EXPECT_FALSE(again->Invitation.IsDirty || again->message().MessageChanged);
}

TEST_F(InvitationManagerTest, ADocumentThatCannotBeOpenedLeavesNoWindow)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* report; // in the diagnostics
        int boxes; // messages shown
    };
    // Each row stops the opening at another point: reading the source number, building the
    // columns, parsing the XML, and logging in to the panel. The last is the user's own Cancel, so
    // it shows no box, while the three faulty documents show one each.
    const Case cases[] = {
        { "a source that is no number",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SurveyInvites "
            "datasource=\"x\"><Table/></SurveyInvites>",
            "Invites.INV_FileOpen", 1 },
        { "two columns of one name",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SurveyInvites "
            "datasource=\"1\"><Table><tr><th>Email</th>"
            "<th>Email</th></tr></Table></SurveyInvites>",
            "two columns named \"Email\"", 1 },
        { "not well-formed", "<SurveyInvites><Table>", nullptr, 1 },
        { "a master-panel document whose panel login is cancelled",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SurveyInvites "
            "datasource=\"2\"><Table/></SurveyInvites>",
            nullptr, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // Reports pile up across rows, and an earlier one could satisfy the check for this row.
        TestEnv::clearDiagnostics();
        EXPECT_EQ(open(file(QStringLiteral("bad.inv"), c.bytes)), nullptr);
        if (c.report) {
            EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String(c.report)))
                << TestEnv::diagnostics().toStdString();
        }
        EXPECT_EQ(prompts.messages().size(), c.boxes);
        // Title and text are compared only for the rows that name a report. For XML that is not
        // well-formed only the number of boxes is fixed.
        if (c.report && !prompts.messages().isEmpty()) {
            EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Cannot Open File"));
            EXPECT_TRUE(prompts.messages().at(0).text.contains(QStringLiteral("bad.inv cannot be opened.")));
        }
        EXPECT_TRUE(dialogs.isEmpty()) << "no questionnaire is asked for";
    }
}

TEST_F(InvitationManagerTest, AnOlderListOpensConvertedAndSavesInTheCurrentFormat)
{
    // Works on a copy in the test folder, because the save further down writes to the path the
    // file was opened from.
    const QString older = file(QStringLiteral("older.inv"),
        TestEnv::readBytes(
            QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../core/tests/data/older-5.1.inv"))));
    InvitationManager* w = open(older);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(prompts.messages().size(), 1) << "said once";
    EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Open Invitation"));
    EXPECT_TRUE(prompts.messages().at(0).text.contains(QStringLiteral("converted")));
    EXPECT_TRUE(w->Invitation.IsDirty) << "closing asks whether to keep the conversion";
    Grid* grid = &w->list().grid();
    const QList<QStringList> expected {
        { "Invite Status", "User Id", "Email", "First Name", "Last Name", "Phone" },
        { "1", "1", "ann@example.org", "Ann", "Lee", "555-0101" },
        { "0", "2", "bob@example.org", "Bob", "Ray", "" },
    };
    // Sizes are asserted before the cells are read, so a short grid stops the test here instead of
    // being read outside its range.
    ASSERT_EQ(grid->Rows(), 3);
    ASSERT_EQ(grid->Cols(), 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(grid->TextMatrix(r, c), expected.at(r).at(c)) << r << "," << c;

    ASSERT_TRUE(w->INV_FileSave(w->Invitation.INVFilePath));
    SurveyInvite saved;
    // Reads the file without a window, so the version and cells compared are those on disk and not
    // values left in the first window.
    ASSERT_TRUE(saved.XmlLoad(prompts, older));
    EXPECT_EQ(saved.Version, QStringLiteral("6.0"));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(saved.InviteList().Cell(r, c), expected.at(r).at(c)) << r << "," << c;
    prompts.clear();
    // The file now carries version 6.0, so this opening takes it as current and shows no
    // conversion box.
    InvitationManager* again = open(older);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(prompts.messages().isEmpty()) << "a converted invitation is not converted again";
}

TEST_F(InvitationManagerTest, ClosingAChangedInvitationAsksToSaveIt)
{
    struct Case {
        const char* name;
        bool changed;
        bool titled;
        PromptAnswer answer;
        QString saveAs; // the save dialog's answer
        bool closes;
        bool written;
    };
    // A window closes only when its changes are saved or given up. Yes on an untitled invitation
    // depends on the save dialog as well: Cancel there means nothing was written, so the window
    // stays open and the changes are kept.
    const Case cases[] = {
        { "unchanged", false, true, PromptAnswer::Yes, {}, true, false },
        { "changed, Yes", true, true, PromptAnswer::Yes, {}, true, true },
        { "changed, No", true, true, PromptAnswer::No, {}, true, false },
        { "changed, Cancel", true, true, PromptAnswer::Cancel, {}, false, false },
        { "untitled, Yes, Cancel in the save dialog", true, false, PromptAnswer::Yes, {}, false, false },
        { "untitled, Yes, a name", true, false, PromptAnswer::Yes, "named.inv", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(folder).filePath(QStringLiteral("close.inv"));
        // Both possible targets are removed, so a file left by an earlier row cannot pass for one
        // written in this row.
        QFile::remove(path);
        QFile::remove(QDir(folder).filePath(QStringLiteral("named.inv")));
        InvitationManager* w = open(QString(), makeQuestionnaire({}));
        ASSERT_NE(w, nullptr);
        if (c.titled) {
            // Saving once gives the invitation its path and clears the change flags. The file is
            // then deleted, so finding it after the close proves that the close wrote it.
            ASSERT_TRUE(w->INV_FileSave(path));
            QFile::remove(path);
        }
        if (c.changed)
            w->message().TXNormal().setText(QStringLiteral("changed")); // as the user types
        prompts.clear();
        saveDialogs.clear();
        saveName = c.saveAs.isEmpty() ? QString() : QDir(folder).filePath(c.saveAs);
        // Only a changed invitation may ask. The Yes in the unchanged row is not queued, as that
        // window has to close without a box.
        if (c.changed)
            prompts.queueAnswer(c.answer);
        // Read before closing, because a save under a new name changes the caption while the
        // question quoted the old one.
        const QString shown = w->caption();
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(w->UnloadCancelled, !c.closes);
        if (!c.changed) {
            EXPECT_TRUE(prompts.messages().isEmpty());
            continue;
        }
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().at(0).text,
            QLatin1String("Do you want to save the changes you made to ") + shown + QLatin1String("?"));
        EXPECT_EQ(prompts.messages().at(0).buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Warning);
        // A titled invitation is saved to its own path without asking; only Yes on an untitled one
        // opens the save dialog.
        EXPECT_EQ(saveDialogs.size(), !c.titled && c.answer == PromptAnswer::Yes ? 1 : 0);
        // After Cancel in the save dialog this name is empty, and the check below then counts as
        // not written.
        const QString written = c.titled ? path : saveName;
        EXPECT_EQ(!written.isEmpty() && QFileInfo::exists(written), c.written);
    }
}

} // namespace

namespace {

TEST_F(InvitationManagerTest, TheTabsAreLaidOutInTheWindow)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    w->list().grid().addItem(QStringLiteral("1\t7\tann@example.org\tAnn\tLee\t555-0101"));
    w->list().grid().addItem(QStringLiteral("0\t8\tbob@example.org\tBob\tRay\t"));
    w->message().txtSubject()->setText(QStringLiteral("Your opinion on the spring programme"));
    w->message().TXNormal().setText(
        QStringLiteral("Dear %First Name%,\n\nplease answer our survey at %URL%.\n\n%AOL%"));
    w->message().TxtFrom()->setText(QStringLiteral("Survey Team <team@example.org>"));
    w->resize(900, 640);
    w->show();
    // Pictures of the tabs are saved only when this variable names a folder; without it the layout
    // checks run alone.
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    // Indexed by the tab number, so the order must stay that of the tabs: message, preview, list.
    const char* names[] = { "invitation-message.png", "invitation-preview.png", "invitation-list.png" };
    // The message tab comes last, so the From box measured after the loop lies on the page now
    // shown and has been laid out.
    for (int tab : { InvitationManager::ListTab, InvitationManager::PreviewTab, InvitationManager::MessageTab }) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(w->switchToTab(tab));
        // Lets the pending resize and layout events take effect before positions are read.
        QCoreApplication::processEvents();
        QWidget* page = w->TabView()->currentWidget();
        // Every control of the page lies inside it.
        for (QWidget* child : page->findChildren<QWidget*>()) {
            // A widget's geometry is relative to its parent, so only direct children can be
            // compared with the page's rectangle. Hidden ones may lie anywhere.
            if (!child->isVisibleTo(page) || child->parentWidget() != page)
                continue;
            EXPECT_TRUE(page->rect().contains(child->geometry())) << child->objectName().toStdString();
        }
        if (!out.isEmpty())
            w->grab().save(QDir(out).filePath(QLatin1String(names[tab])));
    }
    // The header boxes end 320 twips before the window's right edge.
    const int right = w->message().TxtFrom()->mapTo(w, QPoint(w->message().TxtFrom()->width(), 0)).x();
    // At 15 twips to a pixel the margin is 320 / 15 = 21 in whole numbers. In a window 900 wide
    // the edge is expected at 879, give or take 2.
    EXPECT_NEAR(right, w->width() - 320 / 15, 2);
    EXPECT_EQ(w->TabView()->tabText(InvitationManager::ListTab), QStringLiteral("Respondent List"));
}

} // namespace

namespace {

TEST_F(InvitationManagerTest, TheFocusAndTheChangesOfSubjectAndMessageAreTracked)
{
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    w->show();
    // Qt delivers focus only within the active window, so without this setFocus would not reach
    // the handlers.
    QApplication::setActiveWindow(w);
    w->message().txtSubject()->setFocus();
    QCoreApplication::processEvents();
    // Focus is 0 for none, 1 for the message editor and 2 for the subject box.
    EXPECT_EQ(w->message().Focus, 2);
    QTest::keyClicks(w->message().txtSubject(), QStringLiteral("Hi"));
    EXPECT_TRUE(w->Invitation.IsDirty) << "typing in the subject changes the invitation";
    // The two flags are separate: the subject sets IsDirty, the message text sets MessageChanged.
    // Unsaved work means that either one is set.
    EXPECT_FALSE(w->message().MessageChanged);

    w->message().TXNormalView()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->message().Focus, 1);
    // Puts the focus back on the subject, so that the 1 expected after the text change can only
    // come from the change itself.
    w->message().txtSubject()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->message().Focus, 2);
    w->message().TXNormal().setText(QStringLiteral("typed"));
    EXPECT_TRUE(w->message().MessageChanged);
    EXPECT_EQ(w->message().Focus, 1) << "a change of the message counts as its focus";

    // Saving clears both.
    saveName = QDir(folder).filePath(QStringLiteral("tracked.inv"));
    ASSERT_TRUE(w->INV_FileSave(QString()));
    EXPECT_FALSE(w->Invitation.IsDirty || w->message().MessageChanged);
}

TEST_F(InvitationManagerTest, AListThatIsNotTheInvitationsOwnTakesOnlyChangesOfAStatusItHas)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    Grid* grid = &w->list().grid();
    grid->addItem(QStringLiteral("1\t0000002A\tann@example.org\tAnn\tLee\t"));
    // This recipient has an empty status, unlike the first, whose status is 1.
    grid->addItem(QStringLiteral("\t0000002B\tbob@example.org\tBob\tRay\t"));
    // Switched by hand once the rows are in, which gives a list under panel rules without a panel
    // login.
    w->list().ListSource = SurveyInvite::MasterPanel;
    w->show();
    struct Case {
        int row, col;
        bool opens;
    };
    // Only the status cell of row 1 opens, since it already holds a status. Row 2 has none to
    // change, and the remaining cells lie outside the status column.
    const Case cases[] = { { 1, 0, true }, { 2, 0, false }, { 1, 1, false }, { 1, 2, false }, { 2, 3, false } };
    // What the window answered, seen after it (handlers run in the order they were connected).
    std::optional<bool> refused;
    QObject::connect(grid, &Grid::beforeEdit, grid, [&](int, int, bool* cancel) { refused = *cancel; });
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.row).arg(c.col).toStdString());
        // Emptied for each cell, so a value left from the previous one cannot stand in for a
        // signal that was not sent.
        refused.reset();
        grid->setRow(c.row);
        grid->setCol(c.col);
        grid->editing().editCell();
        ASSERT_TRUE(refused.has_value()) << "the edit was asked for";
        EXPECT_EQ(!*refused, c.opens);
        // Resetting the view drops an editor that was opened, so the next cell starts without one.
        grid->view()->reset();
    }
}

} // namespace
