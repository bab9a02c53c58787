// The import of records from mail over a fake inbox and a scripted wizard into a real file store:
// the wizard written for the inbox (golden files, Windows-1252 with CR LF), the messages chosen
// added once each, the list of added messages kept when a run stops part-way, messages without
// answers, Cancel, and the inbox too large to list.
#include "ImportTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "datastores/DbConnection.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"

#include <QDir>
#include <QHash>

namespace {

// An inbox that hands out a fixed list. No value stands for an inbox that could not be read, which
// differs from an empty list.
class FakeInbox : public MailInbox {
public:
    explicit FakeInbox(std::optional<QList<InboxMessage>> messages)
        : mMessages(std::move(messages))
    {
    }
    std::optional<QList<InboxMessage>> GetMessages(bool CheckNow, bool WithAttachments) override
    {
        // The import must ask for a fresh check of the mail and must not ask for attachments.
        // These checks run at each call.
        EXPECT_TRUE(CheckNow);
        EXPECT_FALSE(WithAttachments);
        return mMessages;
    }

private:
    std::optional<QList<InboxMessage>> mMessages;
};

// These four texts are what the wizard's CHOGROUP answer gives back to the import, so they must
// keep the wording of the views it offers.
const QString kGroupedUnadded
    = QStringLiteral("View messages not yet added to database, grouped by subject containing ProjectID");
const QString kIndividualUnadded
    = QStringLiteral("View all messages not yet added to database, with subject containing ProjectID");
const QString kGroupedAll = QStringLiteral("View messages, grouped by subject containing ProjectID");
const QString kIndividualAll = QStringLiteral("View all messages in Inbox");

// The folder and product name are changed for the whole program, so they are saved here and put
// back after each test.
class MailImport : public Import {
protected:
    void SetUp() override
    {
        Import::SetUp();
        mReserved = appData().ReservedDir;
        mProduct = appBranding().ProductNameBase;
        // The closing slash is needed, because file names are appended to this path directly.
        appData().ReservedDir = dir + QStringLiteral("/Reserved/");
        QDir().mkpath(appData().ReservedDir);
        appBranding().ProductNameBase = QStringLiteral("Quorvex");
        openSurvey(QStringLiteral("mail"));
    }
    void TearDown() override
    {
        appData().ReservedDir = mReserved;
        appBranding().ProductNameBase = mProduct;
        Import::TearDown();
    }

    // The inbox and the wizard's answers for the next run: the view chosen and the 0-based
    // positions chosen on its page; no view: the user cancels.
    void script(std::optional<QList<InboxMessage>> messages, std::optional<QString> view, const QString& series = {})
    {
        DBImport::Hooks hooks;
        // The list is captured by value and a new inbox is made at each call, so a test that
        // changes its list must call script again.
        hooks.mailInbox = [messages] { return std::make_unique<FakeInbox>(messages); };
        // The wizard's file is read while it is being shown, so its text survives a later run that
        // writes the file anew. The result stands for the user finishing or cancelling.
        hooks.showWizard = [this, view](const QString& file) {
            shown.append(Win1252::decode(TestEnv::readBytes(file)));
            return view.has_value();
        };
        // The view is the first answer to CHOGROUP. A second answer, to whatever question, gives
        // the chosen positions, each followed by a bar: "0|7|" means positions 0 and 7.
        hooks.wizardAnswer = [view, series](const QString& question, int which) {
            if (question == QLatin1String("CHOGROUP") && which == 1)
                return view.value_or(QString());
            return which == 2 ? series : QString();
        };
        importHooks = hooks;
    }
    void run()
    {
        ScriptedProgress progress;
        // A new import is made for each run, so what one run leaves for the next is in the survey
        // and the file of added messages.
        DBImport import(prompts(), importHooks);
        import.AddRecords(*survey, DBImport::FromMail);
        // The progress display must be gone however the run ended, also after a refused record.
        EXPECT_FALSE(progress.visible());
    }
    // Raw bytes, so that tests see the encoding and the line ends as stored.
    QByteArray added() const { return TestEnv::readBytes(appData().ReservedDir + QStringLiteral("ADDEDTOD.VLM")); }
    QByteArray writtenScript() const
    {
        return TestEnv::readBytes(appData().ReservedDir + QStringLiteral("MAPIEML.WZU"));
    }

    // The wizard texts in the order shown. Tests clear it between runs to look at the latest
    // alone.
    QStringList shown;
    QString mReserved;
    QString mProduct;
};

InboxMessage message(const char* subject, const char* sender, const char* id, const char* body)
{
    // The id is also the last digit of the time, so id 3 gives 9:03. Ids should therefore be
    // single digits.
    return { QString::fromUtf8(subject), QString::fromUtf8(sender), QString::fromUtf8(id),
        QStringLiteral("12/13/2026 9:0") + QString::fromUtf8(id), QString::fromUtf8(body) };
}

QByteArray golden(const char* name)
{
    return TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/mail/") + QString::fromLatin1(name));
}

TEST_F(MailImport, TheWizardOffersTheViewsThatHaveMessages)
{
    // Four of the five subjects contain the project ID, in differing case and once after other
    // text. "Hello" does not, so it belongs to none of the views restricted to project IDs.
    const QList<InboxMessage> inbox = {
        message("Project ID 12 survey", "ann@example.org", "1", "Q1=a"),
        message("Hello", "bob@example.org", "2", "Q1=b"),
        message("project id 7\r\nsecond line", "cy@example.org", "3", "Q1=c"),
        message("Project ID 12 survey", "dee@example.org", "4", "Q1=d"),
        message("Caf\xc3\xa9 PROJECT ID 9", "\xc3\xa9mile@example.org", "5", "Q1=e"),
    };
    // clang-format off
    const struct { const char* name; QList<InboxMessage> inbox; QList<int> addedBefore; const char* golden; } cases[] = {
        { "all views",  inbox, { 3 },          "allviews.wzu" },
        { "all added",  inbox, { 0, 2, 3, 4 }, "alladded.wzu" },   // choice 1 is GROUPEDALL
        { "empty",      {},    {},             "empty.wzu" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives a case, so it is removed to keep the messages of one case from
        // counting as added in the next.
        QFile::remove(appData().ReservedDir + QStringLiteral("ADDEDTOD.VLM"));
        QList<InboxMessage> before;
        for (int i : c.addedBefore)
            before.append(c.inbox.at(i));
        // The numbers in addedBefore are positions in the inbox. In the second case they cover all
        // four project messages, which leaves nothing for the views of messages not yet added.
        DBImport(prompts()).MailManagement_MessagesAdded(before);
        // Cancelling still leaves the wizard's file on disk, which is what gets compared.
        script(c.inbox, std::nullopt);
        run();
        EXPECT_EQ(writtenScript(), golden(c.golden));
        EXPECT_TRUE(records().isEmpty()) << "a cancelled wizard adds nothing";
        // The list of added messages is Windows-1252 with CR LF, a header's line breaks made blanks.
        if (std::string(c.name) == "all added") {
            // A line is the subject, two bars, then sender, id and time run together, and a
            // closing bar. The CR LF inside the third subject becomes one blank, not two.
            EXPECT_EQ(added(),
                "Project ID 12 survey||ann@example.org112/13/2026 9:01|\r\n"
                "project id 7 second line||cy@example.org312/13/2026 9:03|\r\n"
                "Project ID 12 survey||dee@example.org412/13/2026 9:04|\r\n"
                "Caf\xe9 PROJECT ID 9||\xe9mile@example.org512/13/2026 9:05|\r\n");
        }
    }
}

TEST_F(MailImport, AnInboxTooLargeToListGetsItsOwnWizardAndAddsNothing)
{
    QList<InboxMessage> inbox;
    // Filled exactly to the limit, which is still listed. All messages are alike, so the subjects
    // form a single group, and position 0 of the individual view adds one record.
    for (int i = 0; i < DBImport::kMostMessages; ++i)
        inbox.append(message("Project ID 1", "a@example.org", "1", "Q1=x"));
    script(inbox, kIndividualAll, QStringLiteral("0|"));
    run();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("\r\nC:32767 messages: Project ID 1\r\n")));
    EXPECT_EQ(records(), QStringList { QStringLiteral("Q1=x") }) << "32 767 messages are still listed";

    // One message more, 32768, crosses the limit.
    inbox.append(inbox.last());
    shown.clear();
    script(inbox, kIndividualAll, QStringLiteral("0|"));
    run();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(writtenScript(), golden("toomany.wzu"));
    // The same answers are scripted as before, yet the single record is the one from the first
    // run.
    EXPECT_EQ(records().size(), 1);
}

TEST_F(MailImport, ChosenMessagesAreAddedOnceAndARunStoppedPartWayOffersTheRest)
{
    const QList<InboxMessage> inbox = {
        message("Project ID 5", "ann@example.org", "1", "Q1=first"),
        message("Project ID 5", "bob@example.org", "2", "Q1=second\r\nQ3=refuse"),
        message("Project ID 5", "cy@example.org", "3", "Q1=third"),
        message("project id 6", "dee@example.org", "4", "Q1=other"),
        message("Project ID 5", "eve@example.org", "5", "Just a note, no answers."),
    };
    {
        // A second connection to the survey's own file, closed at the end of the block before the
        // import writes to it. The trigger makes the database refuse just the second message.
        DbConnection db;
        db.openFile(survey->DataConnection()->DataSource(), false);
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Answers0 WHEN NEW.Q3 = 'refuse' BEGIN SELECT "
                                  "RAISE(ABORT, 'x'); END"));
    }
    // Emptied so that the entry checked below can come only from this run.
    TestEnv::clearDiagnostics();
    // The subject "Project ID 5" (position 0 of the sorted subjects): its second message is refused.
    script(inbox, kGroupedUnadded, QStringLiteral("0|"));
    run();
    // The run stops at the refused message, so the third, which would have been accepted, is not
    // tried.
    EXPECT_EQ(records(), QStringList { QStringLiteral("Q1=first") });
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("DBImport.AddFromMail")));
    // The first message is noted although the run failed. Otherwise the next run would add it
    // twice.
    EXPECT_EQ(added(), "Project ID 5||ann@example.org112/13/2026 9:01|\r\n");

    // Next time the first message is no longer offered; the rest of the subject is.
    {
        DbConnection db;
        db.openFile(survey->DataConnection()->DataSource(), false);
        db.execute(QStringLiteral("DROP TRIGGER refuse"));
    }
    shown.clear();
    script(inbox, kGroupedUnadded, QStringLiteral("0|"));
    run();
    ASSERT_EQ(shown.size(), 1);
    // Of the four messages with this subject the first is gone, leaving the second, the third and
    // the note without answers.
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("\r\nC:3 messages: Project ID 5\r\n")));
    EXPECT_EQ(records(),
        (QStringList {
            QStringLiteral("Q1=first"), QStringLiteral("Q1=second|Q3=refuse"), QStringLiteral("Q1=third") }));
    // The message without answers added no record and counts as added.
    EXPECT_TRUE(added().endsWith("Project ID 5||eve@example.org512/13/2026 9:05|\r\n"));

    // Now only the other subject is not yet added.
    shown.clear();
    // The user cancels here, since only the offer is of interest and the last subject must stay
    // unadded for the next step.
    script(inbox, std::nullopt);
    run();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral(
        "Q:GROUPEDUNADDED\r\nE:View messages not yet added to database, grouped by subject containing "
        "ProjectID:^p^pPlease choose one or more items from the following list.\r\nC:1 message: project id 6\r\n"
        "A:CHOOSEALL")));
    // The individual views pick by position; positions outside the list are passed over.
    script(inbox, kIndividualUnadded, QStringLiteral("0|7|"));
    // One message is left to list, so position 0 is that message and 7 lies outside.
    run();
    EXPECT_EQ(records().last(), QStringLiteral("Q1=other"));
    // Position 1 of the sorted subjects is "project id 6", after "Project ID 5" at 0.
    script(inbox, kGroupedAll, QStringLiteral("1|"));
    run();
    EXPECT_EQ(records().last(), QStringLiteral("Q1=other")) << "the grouped view of the whole inbox adds again";
    // Three records from the first subject and the other message twice make five. The count is
    // what proves the repeat, since the last record looks the same either way.
    EXPECT_EQ(records().size(), 5);
}

TEST_F(MailImport, AFailingInboxOrAMissingMailSystemAddsNothing)
{
    script(std::nullopt, kIndividualAll, QStringLiteral("0|"));
    run();
    // With no list of messages the import ends before the wizard, although answers were scripted
    // for it.
    EXPECT_TRUE(shown.isEmpty());
    // Without hooks there is no inbox to ask, which must be reported rather than end silently.
    importHooks = {};
    TestEnv::clearDiagnostics();
    run();
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Mail is not available")));
    EXPECT_TRUE(records().isEmpty());
    // Neither run may leave a list of added messages, not even an empty one.
    EXPECT_FALSE(QFile::exists(appData().ReservedDir + QStringLiteral("ADDEDTOD.VLM")));
}

} // namespace
