// Mailing through another mail program: the wizard's answers, the respondents due exported as
// text or a workbook (or no file), their statuses raised, and every row shown again.
#include "InvitationTestSupport.h"

#include "host/gui/Grid.h"
#include "platform/VLMExcel.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"
#include "testsupport/TestHelpers.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardQuestion.h"
#include "wizard/WizardScript.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

using namespace InvitationTest;

namespace {

// Runs SendThirdParty on windows whose wizard and save dialog are both scripted, then checks the
// exported file, the statuses, the hidden rows, the messages and the dirty flag. A test fills the
// grid through windowWith, puts the wizard's two answers in the answers field and calls saveAs if
// a file is expected. All of this must be in place before SendThirdParty, because the wizard and
// the dialog are answered from inside that call. The scripts and save titles gathered on the way
// are read afterwards.
class InvitationThirdParty : public InvitationFixture {
protected:
    void SetUp() override
    {
        InvitationFixture::SetUp();
        // The base SetUp has to run first. This replacement then stands in for the wizard window
        // in the services that newWindow hands to the windows a test makes.
        services.runWizard = [this](const QString& scriptFile, const QString& preloaded) {
            // The bytes are copied at the moment of the call, so the scripts of two runs can be
            // compared even if the second run writes to the same path.
            scripts << TestEnv::readBytes(scriptFile);
            EXPECT_TRUE(preloaded.isEmpty());
            EXPECT_GT(WizardScript_Parse(Wizard_ReadText(scriptFile), wizardTable()).questionCount, 0);
            // No answers stand for a cancelled wizard. The script has been recorded and parsed by
            // then, so a test can cancel and still inspect what was offered.
            if (!answers)
                return false;
            Wizard_SetAns(QStringLiteral("InviteType"), 2, QString::number(answers->first));
            Wizard_SetAns(QStringLiteral("FileFormat"), 2, QString::number(answers->second));
            return true;
        };
    }

    // The window with its own list; each row's status, then its e-mail and first name.
    InvitationManager* windowWith(const QList<QStringList>& rows)
    {
        InvitationManager* w = ownList();
        EXPECT_NE(w, nullptr);
        // One row more than the respondents, since row 0 is the header: the six rows of kSix make
        // a grid of seven.
        w->list().grid().setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            w->list().grid().setRowTexts(r + 1, rows.at(r));
        w->Invitation.URL = QStringLiteral("http://x.org/s.htm?id=%User Id%");
        // Filling the grid and setting the address may leave marks of their own. Clearing the flag
        // and the messages here means that whatever a test finds later came from SendThirdParty.
        w->Invitation.IsDirty = false;
        prompts.clear();
        return w;
    }
    static QStringList statuses(InvitationManager* w)
    {
        // Column 0 holds the raw status code, and the count starts at 1 to leave out the header. A
        // blank status stays in the list as an empty string.
        QStringList s;
        for (int r = 1; r < w->list().grid().Rows(); ++r)
            s << w->list().grid().TextMatrix(r, 0);
        return s;
    }
    static bool allShown(InvitationManager* w)
    {
        // Rows that are not due may be hidden while the export runs, so one row left hidden is
        // enough to fail. A list with a header alone counts as shown.
        for (int r = 1; r < w->list().grid().Rows(); ++r)
            if (w->list().grid().rowHidden(r))
                return false;
        return true;
    }
    QStringList shown() const
    {
        QStringList texts;
        for (const PromptMessage& m : prompts.messages())
            texts << m.title + QLatin1String(": ") + m.text;
        return texts;
    }
    // The save dialog answered with the name (relative to the test folder), or cancelled.
    void saveAs(std::optional<QString> name)
    {
        // Titles from an earlier run are dropped, so a size of 1 afterwards means that one dialog
        // was answered since this call.
        saveTitles.clear();
        // The handler is set up before the dialog exists, because the export blocks while the
        // dialog is open. The name is captured by value, as the handler runs after saveAs has
        // returned.
        DialogTest::whenModal([this, name](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            saveTitles << files->windowTitle() + u' ' + files->nameFilters().value(0);
            if (!name) {
                files->reject();
                return;
            }
            files->setDirectory(folder);
            // The name is typed into the line edit of Qt's own file dialog, found by its object
            // name, so the dialog must not be the platform's native one.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(*name);
            // QFileDialog::accept is protected while QDialog::accept is public. Calling through
            // the base still reaches the file dialog's override, since the method is virtual.
            static_cast<QDialog*>(files)->accept();
        });
    }
    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    // The kind of invitation, then the file format. In these tests format 0 is comma-separated
    // text, 1 tab-separated text, 2 a workbook and 3 no file. An empty optional cancels the
    // wizard.
    std::optional<std::pair<int, int>> answers;
    QList<QByteArray> scripts;
    QStringList saveTitles;
};

// Status, user id, e-mail and first name, with last name and phone left out. Two rows are due for
// kind 0 (status 0 and blank) and two for kind 1 (status 1). The values also try the export:
// leading zeros in 007, a comma in one name and quotes in another.
const QList<QStringList> kSix = {
    { "0", "007", "a@x.org", "Ann" },
    { "1", "2", "b@x.org", "Smith, Bo" },
    { "1", "3", "c@x.org", "Cy \"C\"" },
    { "2", "4", "d@x.org", "Di" },
    { "", "5", "e@x.org", "Ed" },
    { "51", "6", "f@x.org", "Fay" },
};

TEST_F(InvitationThirdParty, AFirstReminderExportsTheRowsAtInviteSentAndRaisesThem)
{
    // Both text formats run through the same checks. Note that the comma format separates with a
    // comma and a space.
    for (const auto& [format, name, separator] :
        { std::tuple { 0, "reminder.csv", ", " }, std::tuple { 1, "reminder.tsv", "\t" } }) {
        SCOPED_TRACE(name);
        InvitationManager* w = windowWith(kSix);
        ASSERT_NE(w, nullptr);
        answers = { 1, format };
        saveAs(QString::fromLatin1(name));
        w->SendThirdParty();
        const QByteArray sep(separator);
        // The status is written as words and as it stood before the raise. A value is quoted when
        // it holds the separator's comma or a quote: Smith, Bo is bare in the tab file, while Cy
        // "C" is quoted with doubled quotes in both. The two absent columns still leave their
        // separators at the end of the row.
        EXPECT_EQ(TestEnv::readBytes(path(QString::fromLatin1(name))),
            "Invite Status" + sep + "User Id" + sep + "Email" + sep + "First Name" + sep + "Last Name" + sep
                + "Phone\r\n" + "Invite Sent" + sep + "2" + sep + "b@x.org" + sep
                + (format == 0 ? "\"Smith, Bo\"" : "Smith, Bo") + sep + sep + "\r\n" + "Invite Sent" + sep + "3" + sep
                + "c@x.org" + sep + "\"Cy \"\"C\"\"\"" + sep + sep + "\r\n");
        EXPECT_EQ(saveTitles.size(), 1);
        EXPECT_TRUE(saveTitles.value(0).startsWith(QLatin1String("Export Respondent List")))
            << saveTitles.value(0).toStdString();
        EXPECT_EQ(shown(), QStringList { "Invitation Export: 2 Respondents exported and updated." });
        // The two rows at 1 rise to 2. The row that was at 2 already stays there, so a respondent
        // is raised by one step and not again in the same run.
        EXPECT_EQ(statuses(w), QStringList({ "0", "2", "2", "2", "", "51" }));
        EXPECT_TRUE(allShown(w));
        EXPECT_TRUE(w->Invitation.IsDirty);
    }
}

TEST_F(InvitationThirdParty, StatusesRiseWithoutAFileForEachKind)
{
    struct Case {
        int kind;
        QStringList before;
        QStringList after;
        int count;
    };
    // Kind 0 takes blank as well as 0 and raises both to 1. Kind 3 raises 3 to 4. Kind 2 finds no
    // row due here and still reports a count of 0 instead of a warning.
    const Case cases[] = {
        { 0, { "0", "", "1", "90" }, { "1", "1", "1", "90" }, 2 },
        { 3, { "3", "4", "3", "50" }, { "4", "4", "4", "50" }, 2 },
        { 2, { "1", "4", "51", "" }, { "1", "4", "51", "" }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QList<QStringList> rows;
        for (const QString& s : c.before)
            rows << QStringList { s, QString(), QStringLiteral("a@x.org") };
        InvitationManager* w = windowWith(rows);
        ASSERT_NE(w, nullptr);
        // Format 3 raises the statuses without asking for a file name.
        answers = { c.kind, 3 };
        saveTitles.clear();
        w->SendThirdParty();
        EXPECT_TRUE(saveTitles.isEmpty());
        EXPECT_EQ(statuses(w), c.after);
        EXPECT_EQ(shown(),
            QStringList { QStringLiteral("Invitation Export: %1 Respondents exported and updated.").arg(c.count) });
        EXPECT_TRUE(allShown(w));
    }
}

TEST_F(InvitationThirdParty, CancelAndFailuresChangeNoStatusAndShowEveryRow)
{
    // The wizard cancelled, then the save dialog cancelled.
    InvitationManager* w = windowWith(kSix);
    ASSERT_NE(w, nullptr);
    answers.reset();
    w->SendThirdParty();
    answers = { 1, 0 };
    saveAs(std::nullopt);
    w->SendThirdParty();
    // Two runs but one dialog: the cancelled wizard ended the first run before a file name was
    // asked for.
    EXPECT_EQ(saveTitles.size(), 1);
    EXPECT_EQ(statuses(w), QStringList({ "0", "1", "1", "2", "", "51" }));
    EXPECT_TRUE(allShown(w));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(w->Invitation.IsDirty);

    // A target that cannot be written, as on a full disk.
    {
        // The limit begins when the file dialog is answered, so what the run writes before that is
        // unaffected. It ends with this block, which lets the next part write its file again.
        std::optional<TestEnv::FileSizeLimit> full;
        const DialogTest::FileDialogTurns dialog({ path(QStringLiteral("list.csv")) }, [&](int) { full.emplace(0); });
        w->SendThirdParty();
    }
    EXPECT_EQ(statuses(w), QStringList({ "0", "1", "1", "2", "", "51" }));
    EXPECT_TRUE(allShown(w));
    // The last message is the one compared, and the statuses above show that the raise does not
    // happen when the file fails.
    EXPECT_EQ(shown().value(shown().size() - 1),
        QStringLiteral("Quorvex: Error occurred exporting respondents, Please try again."));
    EXPECT_FALSE(w->Invitation.IsDirty);

    // No respondent row: the header only, the refusal, then the warning.
    InvitationManager* empty = windowWith({});
    ASSERT_NE(empty, nullptr);
    answers = { 0, 0 };
    saveAs(QStringLiteral("empty.csv"));
    empty->SendThirdParty();
    // The header is written before the lack of recipients is noticed, so the file exists although
    // the run ends in a warning.
    EXPECT_EQ(TestEnv::readBytes(path(QStringLiteral("empty.csv"))),
        QByteArray("Invite Status, User Id, Email, First Name, Last Name, Phone\r\n"));
    EXPECT_EQ(shown(),
        (QStringList {
            "Survey Invitations: The message could not be sent.\r\nYou must specify some recipients for this "
            "message.",
            "Quorvex: Error occurred exporting respondents, Please try again." }));
}

TEST_F(InvitationThirdParty, TheWorkbookHoldsTheDueRows)
{
    InvitationManager* w = windowWith(kSix);
    ASSERT_NE(w, nullptr);
    answers = { 0, 2 };
    saveAs(QStringLiteral("initial.xlsx"));
    w->SendThirdParty();
    EXPECT_EQ(shown(), QStringList { "Invitation Export: 2 Respondents exported and updated." });
    VLMExcel book(prompts);
    book.OpenFile(path(QStringLiteral("initial.xlsx")));
    ASSERT_EQ(book.WorkSheets().size(), 1);
    const auto sheet = book.Worksheet(1);
    ASSERT_NE(sheet, nullptr);
    QStringList cells;
    // Rows and columns of the sheet count from 1. Joining a row with bars keeps its empty cells
    // visible in the comparison.
    for (int r = 1; r <= sheet->rowCount(); ++r) {
        QStringList row;
        for (int c = 1; c <= sheet->columnCount(); ++c)
            row << sheet->text(r, c);
        cells << row.join(u'|');
    }
    // 007 must come back as text with its zeros. Status 0 is exported as Not Sent, while a blank
    // status stays blank, though both rows are due and both end at 1.
    EXPECT_EQ(cells,
        QStringList({ "Invite Status|User Id|Email|First Name|Last Name|Phone", "Not Sent|007|a@x.org|Ann||",
            "|5|e@x.org|Ed||" }));
    EXPECT_EQ(statuses(w), QStringList({ "1", "1", "1", "2", "1", "51" }));
    EXPECT_TRUE(allShown(w));
}

TEST_F(InvitationThirdParty, TheWizardOffersTheMessageOnlyWhenThereIsOne)
{
    InvitationManager* w = windowWith(kSix);
    ASSERT_NE(w, nullptr);
    // Both runs are cancelled on purpose: the script is recorded before the cancel, and no file or
    // status is involved.
    answers.reset();
    w->message().TXNormal().setText(QString());
    w->SendThirdParty();
    w->message().TXNormal().setText(QStringLiteral("Dear %First Name%"));
    w->SendThirdParty();
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_FALSE(scripts.at(0).contains("Q:MessageBody"));
    EXPECT_TRUE(scripts.at(1).contains("Q:MessageBody\r\n"));
    EXPECT_TRUE(scripts.at(1).contains("V:Dear %First Name%\r\n"));
    // The merge field in the address reaches the script unfilled, since the text is meant for
    // another mail program and not for one respondent.
    EXPECT_TRUE(scripts.at(1).contains("E:The URL for your survey is:^phttp://x.org/s.htm?id=%User Id%\r\n"));
}

} // namespace
