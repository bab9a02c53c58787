// The Notes sender over a recording Notes session and over the drop folder: the mail file's
// name, the items of each memo, a memo that fails, memo files written whole, and no Notes at all.
#include "mail/VlmNotes.h"
#include "FakeTray.h"
#include "MailTestSupport.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "mail/NotesDropFolder.h"
#include "mail/core/EventLog.h"
#include "mail/core/VlmMailSettings.h"
#include "testsupport/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace MailTest;

namespace {

// What the recording session was asked: "database jlee.nsf", "open", "document 1",
// "1 SendTo = [a, ]", "1 embed Attachment1 1454 /path", "1 send 0".
struct NotesRecord {
    QStringList log;
    // Makes the second Send of the whole session throw, whichever document it belongs to.
    bool failSecondSend = false;
    // The number of the latest document. Counting starts at 1, and the number opens each log line
    // that belongs to a document.
    int documents = 0;
    // Counts the Send calls, but only while failSecondSend is set.
    int sends = 0;
};

// Keeps nothing but the shared record, its document's number and its own name. Sharing the record
// lets the test read the log after the sender has let go of the item.
class RecordingRichText final : public NotesRichTextItem {
public:
    RecordingRichText(std::shared_ptr<NotesRecord> r, int doc, QString name)
        : mRecord(std::move(r))
        , mDoc(doc)
        , mName(std::move(name))
    {
    }
    // Writes the document, the item name, the type, the class in brackets, the source and the
    // object's name, for example "1 embed Attachment1 1454 [] /home/jane/a.pdf Attachment1". The
    // empty brackets show that no class was given.
    void EMBEDOBJECT(int32_t type, const QString& cls, const QString& source, const QString& name) override
    {
        mRecord->log
            << QStringLiteral("%1 embed %2 %3 [%4] %5 %6").arg(mDoc).arg(mName).arg(type).arg(cls, source, name);
    }

private:
    std::shared_ptr<NotesRecord> mRecord;
    int mDoc;
    QString mName;
};

// Logs each call in the order it comes, so a test can compare the whole course of a memo with one
// list.
class RecordingDocument final : public NotesDocument {
public:
    RecordingDocument(std::shared_ptr<NotesRecord> r, int n)
        : mRecord(std::move(r))
        , mN(n)
    {
    }
    void setItem(const QString& name, const QVariant& value) override
    {
        // Lists are joined inside brackets so that an empty last entry stays visible: "ann", "bo"
        // and an empty text give "[ann, bo, ]". A date shows as "<date>", since its value changes
        // with every run.
        QString shown = value.typeId() == QMetaType::QStringList
            ? u'[' + value.toStringList().join(QLatin1String(", ")) + u']'
            : value.typeId() == QMetaType::QDateTime ? QStringLiteral("<date>")
                                                     : value.toString();
        mRecord->log << QStringLiteral("%1 %2 = %3").arg(mN).arg(name, shown);
    }
    void setSAVEMESSAGEONSEND(bool save) override
    {
        mRecord->log << QStringLiteral("%1 save %2").arg(mN).arg(int(save));
    }
    std::shared_ptr<NotesRichTextItem> CREATERICHTEXTITEM(const QString& name) override
    {
        return std::make_shared<RecordingRichText>(mRecord, mN, name);
    }
    void Send(bool attachForm) override
    {
        // The counter moves only when the flag is set, because && stops at a false left side. The
        // throw comes before the log line, so a refused memo leaves no "send" entry.
        if (mRecord->failSecondSend && ++mRecord->sends == 2)
            throw AppError(4000, QStringLiteral("Notes refused the memo"));
        mRecord->log << QStringLiteral("%1 send %2").arg(mN).arg(int(attachForm));
    }

private:
    std::shared_ptr<NotesRecord> mRecord;
    int mN;
};

class RecordingDatabase final : public NotesDatabase {
public:
    explicit RecordingDatabase(std::shared_ptr<NotesRecord> r)
        : mRecord(std::move(r))
    {
    }
    // The answer stays false even after OPENMAIL, as this class keeps no state of its own. The
    // "open mail" line in the expected log depends on the sender being told that the database is
    // closed.
    bool ISOPEN() override { return false; }
    void OPENMAIL() override { mRecord->log << QStringLiteral("open mail"); }
    std::shared_ptr<NotesDocument> CREATEDOCUMENT() override
    {
        // Counts up first, so the first memo is document 1.
        return std::make_shared<RecordingDocument>(mRecord, ++mRecord->documents);
    }

private:
    std::shared_ptr<NotesRecord> mRecord;
};

class RecordingSession final : public NotesSession {
public:
    explicit RecordingSession(std::shared_ptr<NotesRecord> r)
        : mRecord(std::move(r))
    {
    }
    // The sender makes the mail file's name out of this one: "Jane Lee" gives the "JLee.nsf" seen
    // in the log.
    QString UserName() override { return QStringLiteral("Jane Lee"); }
    std::shared_ptr<NotesDatabase> GETDATABASE(const QString& server, const QString& file) override
    {
        mRecord->log << QStringLiteral("database [%1] %2").arg(server, file);
        return std::make_shared<RecordingDatabase>(mRecord);
    }

private:
    std::shared_ptr<NotesRecord> mRecord;
};

// A sender with all it needs for one test. By default it talks to the recording session; a test
// that passes its own factory gets that one, and the record then stays empty.
struct Notes {
    explicit Notes(NotesSessionFactory sessions = {}, Prompter& prompts = prompter())
    {
        // The lambda holds its own share of the record. The member is already set here, because
        // member initializers run before the constructor's body.
        if (!sessions)
            sessions = [r = record] { return std::make_unique<RecordingSession>(r); };
        notes = std::make_unique<VlmNotes>(prompts, VlmNotes::Options { sessions, tray.factory() });
    }
    ~Notes()
    {
        // A status window may still be open when a test ends. It is closed and deleted while the
        // sender still exists, since members are destroyed only after this body. The QPointer
        // turns null if closing has already deleted the window, and deleting null does nothing.
        if (QPointer<frmStatus> w = notes->StatusWindow()) {
            w->close();
            delete w.data();
        }
    }
    // Members are destroyed in reverse order, so the sender goes first, while the tray and the
    // record it was given still exist.
    std::shared_ptr<NotesRecord> record = std::make_shared<NotesRecord>();
    FakeTray tray;
    std::unique_ptr<VlmNotes> notes;
};

TEST(VlmNotesTest, TheMailFileIsNamedAfterTheUser)
{
    struct Case {
        QString user;
        QString file;
    };
    // The name is the user's first letter followed by everything after the first blank: "Jane Mary
    // Lee" gives "J" and "Mary Lee". Without a blank the whole name follows the letter, so "jlee"
    // gives "jjlee". An empty name leaves just the extension.
    const Case cases[] = {
        { QStringLiteral("Jane Lee"), QStringLiteral("JLee.nsf") },
        { QStringLiteral("Jane Mary Lee"), QStringLiteral("JMary Lee.nsf") },
        { QStringLiteral("jlee"), QStringLiteral("jjlee.nsf") },
        { QString(), QStringLiteral(".nsf") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VlmNotes::mailFileName(c.user), c.file) << c.user.toStdString();
}

TEST(VlmNotesTest, EveryMemoCarriesItsItems)
{
    Notes n;
    auto m = message("Survey", { "ann@example.com", "bo@example.com" });
    m->setBody(QStringLiteral("Please answer."));
    m->Attachments()->Add(QStringLiteral("/home/jane/a.pdf"));
    m->Attachments()->Add(QStringLiteral("/home/jane/b.csv"));
    EXPECT_TRUE(n.notes->Send(collectionOf({ m }), false));
    EXPECT_TRUE(m->Sent());
    // The whole log is compared, so the order counts as well: the items first, then the
    // attachments, then the date, and the send last. The two recipients arrive as three entries,
    // the last one empty.
    EXPECT_EQ(n.record->log,
        (QStringList { "database [] JLee.nsf", "open mail", "1 Form = Memo",
            "1 SendTo = [ann@example.com, bo@example.com, ]", "1 CopyTo = []", "1 BlindCopyTo = []",
            "1 Subject = Survey", "1 Body = Please answer.", "1 save 1",
            "1 embed Attachment1 1454 [] /home/jane/a.pdf Attachment1",
            "1 embed Attachment2 1454 [] /home/jane/b.csv Attachment2", "1 PostedDate = <date>", "1 send 0" }));
    // A missing list gives one empty entry and not an empty list. That is the same closing entry a
    // filled list carries.
    EXPECT_EQ(VlmNotes::AddressArray(nullptr), QStringList { QString() });
}

TEST(VlmNotesTest, AFailedMemoIsLoggedAndTheBatchGoesOn)
{
    // Has to be there before the sending starts, or the entry of the failed memo would be missed.
    CapturedEventLog log;
    Notes n;
    n.record->failSecondSend = true;
    const QList<QSharedPointer<VlmMessage>> messages { message("1", { "a@example.com" }),
        message("2", { "b@example.com" }), message("3", { "c@example.com" }) };
    // True although the second memo fails: the result speaks for the batch, and the Sent mark of
    // each message tells which ones went out.
    EXPECT_TRUE(n.notes->Send(collectionOf(messages), false));
    EXPECT_EQ((QList<bool> { messages[0]->Sent(), messages[1]->Sent(), messages[2]->Sent() }),
        (QList<bool> { true, false, true }));
    EXPECT_EQ(log.entries(), QStringList { QStringLiteral("4000: Notes refused the memo VlmNotes.Send:0") });
    settle();
    EXPECT_EQ(n.notes->StatusWindow(), nullptr) << "no error rows: the window closed";
}

TEST(VlmNotesTest, MemosLandWholeInTheDropFolder)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("drop"));
    const QString files = TestEnv::freshDir(QStringLiteral("files"));
    TestEnv::writeBytes(files + QLatin1String("/report.pdf"), "%PDF-1.4");
    // Stored before the sender is made, because a sender looks for its session while it is being
    // constructed. The test without a drop folder gets its message at that moment.
    setHiveValue(VlmMailSettings::kKey, NotesDropFolder::kValueName, folder);
    Notes n(NotesDropFolder::factory());
    auto m = message("Survey results", { "ann@example.com" });
    m->CCRecipients()->Add(QStringLiteral("bo@example.com"));
    m->setBody(QStringLiteral("Line one\r\nLine two"));
    m->Attachments()->Add(files + QLatin1String("/report.pdf"));
    EXPECT_TRUE(n.notes->Send(collectionOf({ m }), false));
    const QStringList memos = QDir(folder).entryList({ QStringLiteral("*.memo") }, QDir::Files);
    // The test must stop here if there is no memo, since first() below needs one.
    ASSERT_EQ(memos.size(), 1);
    const QString text = QString::fromUtf8(TestEnv::readBytes(folder + u'/' + memos.first()));
    // Drops the five characters of ".memo". What is left also names the folder with the memo's
    // attachments.
    const QString id = memos.first().chopped(5);
    // Each address has its own line, and the empty closing entry shows as a "SendTo: " with
    // nothing after it. A line break in the body becomes a new line that starts with a blank,
    // which keeps it apart from the next item. The date is cut out of the file's own text, since
    // it differs in every run; the check covers its place, not its value.
    EXPECT_EQ(text,
        "Form: Memo\nSendTo: ann@example.com\nSendTo: \nCopyTo: bo@example.com\nCopyTo: \nBlindCopyTo: \nSubject: "
        "Survey "
        "results\nBody: Line one\n Line two\nPostedDate: "
            + text.section(QLatin1String("PostedDate: "), 1).section(u'\n', 0, 0)
            + "\nSaveMessageOnSend: 1\nAttachForm: 0\nAttachment1: " + id + ".files/1-report.pdf\n");
    // The attachment is copied next to the memo, so the memo does not depend on the original file
    // staying where it was.
    EXPECT_EQ(TestEnv::readBytes(folder + u'/' + id + QLatin1String(".files/1-report.pdf")), QByteArray("%PDF-1.4"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST(VlmNotesTest, WithoutNotesTheBatchFailsAndSaysSo)
{
    ScriptedPrompter prompts;
    // No drop folder named.
    Notes n(NotesDropFolder::factory(), prompts);
    // The message comes from constructing the sender, before anything is sent.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("Lotus Notes Not Found"));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("Mailer"));
    EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Warning);
    EXPECT_FALSE(n.notes->Send(collectionOf({ message("x", { "a@example.com" }) }), false));
    EXPECT_EQ(n.notes->StatusWindow(), nullptr);
    // Without a session the result is null. With one, as at the end of this test, it is an empty
    // list, so callers have to tell the two apart.
    EXPECT_EQ(n.notes->GetMessages(false, false, true), nullptr);

    // The reader's operations say what they cannot do.
    prompts.clear();
    // The empty factory selects the recording session, so this sender finds Notes and adds no "Not
    // Found" message to the prompter it shares with the first one.
    Notes fake({}, prompts);
    const VlmCollection book = fake.notes->AddressBook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->Count(), 0);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("Not Currently Support for Lotus Notes"));
    EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Information);
    const VlmCollection inbox = fake.notes->GetMessages(false, false, true);
    ASSERT_TRUE(inbox);
    EXPECT_EQ(inbox->Count(), 0);
}

TEST(VlmNotesTest, TheSessionTakesNotesThroughItsProvider)
{
    // A session with the Notes provider whose drop folder is missing: told once, and no result.
    ScriptedPrompter prompts;
    // Stored before the session is created, so that the session can pick the Notes sender from the
    // settings.
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Provider"), QStringLiteral("NOTES"));
    const auto session = VlmMailSession::create(prompts);
    // The result is a QVariant with a 32-bit number in it, so the expected code is wrapped in the
    // same way.
    EXPECT_EQ(
        session->SendMessages(collectionOf({ message("x", { "a@example.com" }) })), QVariant(int32_t(SEND_FAILURE)));
    EXPECT_EQ(prompts.messages().size(), 1);
}

} // namespace
