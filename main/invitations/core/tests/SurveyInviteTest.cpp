// The invitation file: what a new invitation writes, what round trips through a save and an
// open (Windows-1252 letters, character references, line breaks in the body and the AOL text),
// what older or foreign files read as, the master panel's ids, and the failures a user meets.
#include "invitations/core/SurveyInvite.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString dataFile(const char* name)
{
    // The directory comes from a macro that has to be a string literal, because it is joined with
    // "/" at compile time.
    return QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + QLatin1String(name);
}

// Asks for a directory at each call, so a test that needs the same file again keeps the path
// rather than calling this twice.
QString scratch(const QString& name)
{
    return QDir(TestEnv::freshDir(QStringLiteral("invites"))).filePath(name);
}

TEST(SurveyInviteFile, ANewInvitationWrittenAtOnceEqualsItsGoldenFile)
{
    ScriptedPrompter prompts;
    SurveyInvite invite;
    const QString path = scratch(QStringLiteral("new.inv"));
    ASSERT_TRUE(invite.XmlSave(prompts, path));
    // Spelled out besides the comparison with the golden file, so the single quotes, the encoding
    // name and the CR LF stay fixed even if that file is replaced.
    EXPECT_TRUE(
        TestEnv::readBytes(path).startsWith("<?xml version='1.0' encoding='windows-1252'?>\r\n<SurveyInvites "));
    EXPECT_EQ(TestEnv::readBytes(path), TestEnv::readBytes(dataFile("new.inv")));
    // A successful save makes the path the invitation's own and clears the changed flag. A failed
    // one must leave the path alone, as the last test shows.
    EXPECT_EQ(invite.INVFilePath, path);
    EXPECT_FALSE(invite.IsDirty);
}

// Each case fills an invitation, saves it, checks the bytes and reads it back into a new one.
struct RoundTripCase {
    const char* name;
    std::function<void(SurveyInvite&)> fill;
    // Looked for as one unbroken piece anywhere in the file, so spacing, attribute order and
    // character references within it count.
    QByteArray inFile; // bytes the file must hold
    std::function<void(const SurveyInvite& read)> check;
};

TEST(SurveyInviteFile, WhatIsSavedOpensAgainTheSame)
{
    ScriptedPrompter prompts;
    const QString crLf = QStringLiteral("\r\n");
    // In Windows-1252 é is E9, € is 80 and ™ is 99; ł has no byte there and becomes &#322;. The
    // literal is broken after \x80 because the 5 would otherwise join the hex escape. A vertical
    // tab is not allowed in XML 1.0, so the body stores it as a backslash and an n. A parser turns
    // a raw CR LF into LF, so the CR goes out as &#13;; in an attribute a raw line feed would
    // become a blank, so both characters are written as references.
    const RoundTripCase cases[] = {
        { "Windows-1252 letters as bytes, others as references",
            [](SurveyInvite& i) { i.Subject = QStringLiteral("Caf\u00e9 \u20ac5 Brand\u2122 \u0142"); },
            QByteArray("subject=\"Caf\xe9 \x80"
                       "5 Brand\x99 &#322;\""),
            [](const SurveyInvite& r) {
                EXPECT_EQ(r.Subject, QStringLiteral("Caf\u00e9 \u20ac5 Brand\u2122 \u0142"));
            } },
        { "a line break inside a paragraph of the body",
            [](SurveyInvite& i) { i.Message = QStringLiteral("Dear Ann,\vthank you.\r\nBye"); },
            QByteArray(">Dear Ann,\\nthank you.&#13;\nBye</Message>"),
            [](const SurveyInvite& r) { EXPECT_EQ(r.Message, QStringLiteral("Dear Ann,\vthank you.\r\nBye")); } },
        { "the AOL text with its line breaks",
            [&](SurveyInvite& i) {
                i.AOLMessage = QStringLiteral("AOL users:") + crLf + QStringLiteral("click") + crLf;
            },
            QByteArray("aolmessage=\"AOL users:&#13;&#10;click&#13;&#10;\""),
            [&](const SurveyInvite& r) {
                EXPECT_EQ(r.AOLMessage, QStringLiteral("AOL users:") + crLf + QStringLiteral("click") + crLf);
            } },
        { "the root's attributes",
            [](SurveyInvite& i) {
                i.TableName = QStringLiteral("spring");
                // Written as the number 1 in the datasource attribute, while the password flag is
                // written as the word "True".
                i.DataSource = SurveyInvite::OwnList;
                i.Language = QStringLiteral("English (U.K.)");
                i.UsesPassword = true;
                // Not among the root's attributes, whose tag closes after usespassword. It is
                // checked by reading it back, with its blank unchanged.
                i.URL = QStringLiteral("http://surveys.example.org/a b.htm");
            },
            QByteArray("<SurveyInvites version=\"6.0\" tablename=\"spring\" datasource=\"1\" "
                       "language=\"English (U.K.)\" usespassword=\"True\">"),
            [](const SurveyInvite& r) {
                EXPECT_EQ(r.TableName, QStringLiteral("spring"));
                EXPECT_EQ(r.DataSource, SurveyInvite::OwnList);
                EXPECT_EQ(r.Language, QStringLiteral("English (U.K.)"));
                EXPECT_TRUE(r.UsesPassword);
                EXPECT_EQ(r.URL, QStringLiteral("http://surveys.example.org/a b.htm"));
            } },
        { "an own list with blank and empty cells",
            [](SurveyInvite& i) {
                i.DataSource = SurveyInvite::OwnList;
                // Setting a cell makes the list large enough to hold it: cells up to row 1, column
                // 2 give two rows and three columns. Cells (0,1) and (1,0) are not set on purpose.
                i.InviteList().SetCell(0, 0, QStringLiteral("Invite Status"));
                i.InviteList().SetCell(0, 2, QStringLiteral("Email"));
                // Two blanks must not come back as an empty cell. The first is written as &#32;,
                // so the cell is more than white space that a reader may drop.
                i.InviteList().SetCell(1, 1, QStringLiteral("  "));
                i.InviteList().SetCell(1, 2, QStringLiteral("ann@example.org"));
            },
            QByteArray("<td>&#32; </td>"),
            [](const SurveyInvite& r) {
                // InviteList() cannot be called on a const invitation. The cast is allowed because
                // the object passed in was not declared const.
                SurveyInvite& list = const_cast<SurveyInvite&>(r);
                EXPECT_EQ(list.InviteList().Rows(), 2);
                EXPECT_EQ(list.InviteList().Columns(), 3);
                EXPECT_EQ(list.InviteList().Cell(0, 2), QStringLiteral("Email"));
                EXPECT_EQ(list.InviteList().Cell(1, 0), QString());
                EXPECT_EQ(list.InviteList().Cell(1, 1), QStringLiteral("  "));
                EXPECT_EQ(list.InviteList().Cell(1, 2), QStringLiteral("ann@example.org"));
            } },
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyInvite written;
        c.fill(written);
        const QString path = scratch(QStringLiteral("round.inv"));
        ASSERT_TRUE(written.XmlSave(prompts, path));
        const QByteArray bytes = TestEnv::readBytes(path);
        EXPECT_TRUE(bytes.contains(c.inFile)) << bytes.constData();
        SurveyInvite read;
        ASSERT_TRUE(read.XmlLoad(prompts, path));
        c.check(read);
        // Saved again, the same bytes.
        const QString again = scratch(QStringLiteral("again.inv"));
        // Comparing bytes also catches what the case's own check does not look at: a value lost or
        // changed in reading would alter the second file.
        ASSERT_TRUE(read.XmlSave(prompts, again));
        EXPECT_EQ(TestEnv::readBytes(again), bytes);
    }
}

TEST(SurveyInviteFile, AnotherRootIsReadWithItsDefaultsAndUnknownChildrenSkipped)
{
    ScriptedPrompter prompts;
    SurveyInvite read;
    // Set beforehand so that a load which cleared the flag would be noticed at the end of the
    // test.
    read.IsDirty = true;
    ASSERT_TRUE(read.XmlLoad(prompts, dataFile("other-root.inv")));
    EXPECT_EQ(read.Version, QStringLiteral("6.0"));
    EXPECT_EQ(read.DataSource, SurveyInvite::OwnList) << "no datasource is an own list";
    EXPECT_EQ(read.Language, QStringLiteral("English (U.S.)"));
    EXPECT_EQ(read.TableName, QStringLiteral("spring"));
    EXPECT_EQ(read.InviteList().Cell(1, 2), QStringLiteral("ann@example.org"));
    EXPECT_EQ(read.Subject, QStringLiteral("Spring survey")) << "a Message inside another element is not read";
    EXPECT_EQ(read.URL, QStringLiteral("http://surveys.example.org/spring.htm"));
    EXPECT_EQ(read.AOLMessage, QStringLiteral("AOL:\r\nsee %URL%"));
    EXPECT_EQ(read.Message, QStringLiteral("Dear %First Name%,\vplease answer.\n"));
    EXPECT_EQ(read.INVFilePath, dataFile("other-root.inv"));
    EXPECT_TRUE(read.IsDirty) << "reading leaves the changed flag to the window";
}

TEST(SurveyInviteFile, AMasterPanelDocumentKeepsOnlyTheIds)
{
    ScriptedPrompter prompts;
    SurveyInvite invite;
    invite.DataSource = SurveyInvite::MasterPanel;
    // Panel Id stands in column 1, where it must also be after reading, even though the columns
    // around it are not kept.
    const QStringList header { "Invite Status", "Panel Id", "Email", "First Name" };
    for (int c = 0; c < header.size(); ++c)
        invite.InviteList().SetCell(0, c, header.at(c));
    invite.InviteList().SetCell(1, 0, QStringLiteral("1"));
    invite.InviteList().SetCell(1, 1, QStringLiteral("0000002A"));
    invite.InviteList().SetCell(1, 2, QStringLiteral("ann@example.org"));
    // A row with nothing but an id, to show that the id alone is enough for a row to be saved.
    invite.InviteList().SetCell(2, 1, QStringLiteral("0000002B"));
    const QString path = scratch(QStringLiteral("panel.inv"));
    ASSERT_TRUE(invite.XmlSave(prompts, path));
    // The first column stays as an empty cell and its heading is dropped as well. Without that
    // place holder the ids would move to column 0.
    EXPECT_TRUE(TestEnv::readBytes(path).contains("<tr>\r\n      <th/>\r\n      <th>Panel Id</th>\r\n    </tr>"))
        << TestEnv::readBytes(path).constData();
    SurveyInvite read;
    ASSERT_TRUE(read.XmlLoad(prompts, path));
    EXPECT_EQ(read.DataSource, SurveyInvite::MasterPanel);
    // Four columns went in. The empty first one and the ids come back; the address, the name and
    // the status "1" do not.
    ASSERT_EQ(read.InviteList().Columns(), 2);
    ASSERT_EQ(read.InviteList().Rows(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(read.InviteList().Cell(row, 0), QString());
    EXPECT_EQ(read.InviteList().Cell(1, 1), QStringLiteral("0000002A"));
    EXPECT_EQ(read.InviteList().Cell(2, 1), QStringLiteral("0000002B"));
}

TEST(SurveyInviteFile, StatusesWaitingForThePanelAreKeptInTheirOwnElementInOrder)
{
    ScriptedPrompter prompts;
    SurveyInvite invite;
    invite.DataSource = SurveyInvite::MasterPanel;
    invite.InviteList().SetCell(0, 1, QStringLiteral("Panel Id"));
    invite.InviteList().SetCell(1, 1, QStringLiteral("0000002A"));
    // One id stands in both entries, so merging them by id would show. The second entry has a
    // negative date, which must survive as a signed number.
    invite.PendingStatuses = { { 1, 1765000000, { "0000002A", "0000002B" } }, { 51, -5, { "0000002A" } } };
    const QString path = scratch(QStringLiteral("pending.inv"));
    ASSERT_TRUE(invite.XmlSave(prompts, path));
    SurveyInvite read;
    ASSERT_TRUE(read.XmlLoad(prompts, path));
    // Compares the whole list, so the order of the entries, their dates and the order of the ids
    // all count.
    EXPECT_EQ(read.PendingStatuses, invite.PendingStatuses);
    EXPECT_EQ(read.InviteList().Cell(1, 1), QStringLiteral("0000002A"));
    // Read over an invitation that had some, a file without the element leaves none.
    SurveyInvite none;
    ASSERT_TRUE(none.XmlSave(prompts, path));
    // The same object is used again although it holds two entries, so the load has to replace them
    // and not just add what it finds.
    ASSERT_TRUE(read.XmlLoad(prompts, path));
    EXPECT_TRUE(read.PendingStatuses.empty());

    // A waiting status that cannot be read makes the file unreadable rather than lost quietly.
    for (const char* element : { "<PendingStatus status=\"x\" date=\"1\"/>", "<PendingStatus status=\"1\"/>",
             "<PendingStatus status=\"99999\" date=\"1\"/>" }) {
        SCOPED_TRACE(element);
        // Built by hand to put one faulty element into an otherwise plain file: a status that is
        // no number, a missing date, and a status too large to be accepted.
        TestEnv::writeBytes(path,
            QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SurveyInvites datasource=\"2\">")
                + element + "</SurveyInvites>");
        SurveyInvite bad;
        // The failure arrives as an error with a number, the same one as for an unreadable
        // datasource, and not as a false return with a message.
        EXPECT_EQ(TestEnv::errorOf([&] { bad.XmlLoad(prompts, path); }), 13);
        EXPECT_TRUE(bad.PendingStatuses.empty());
    }
}

TEST(SurveyInviteFile, AValueThatCannotBeReadReachesTheCallerAndChangesNothing)
{
    ScriptedPrompter prompts;
    SurveyInvite invite;
    // A value to watch: a load that assigned fields while still reading could leave the invitation
    // half changed when a later value fails.
    invite.Subject = QStringLiteral("Kept");
    EXPECT_EQ(TestEnv::errorOf([&] { invite.XmlLoad(prompts, dataFile("bad-datasource.inv")); }), 13);
    EXPECT_EQ(invite.Subject, QStringLiteral("Kept"));
    EXPECT_EQ(invite.INVFilePath, QString());
    // The loader stays silent for this kind of failure, so telling the user is left to whoever
    // catches the error.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST(SurveyInviteFile, AFileThatCannotBeReadIsToldByTheLoader)
{
    ScriptedPrompter prompts;
    const QString broken = scratch(QStringLiteral("broken.inv"));
    // The elements are not closed, so this is no well-formed XML and fails before a single value
    // can be judged.
    TestEnv::writeBytes(broken, "<SurveyInvites version=\"6.0\"><Table>");
    for (const QString& path : { broken, scratch(QStringLiteral("missing.inv")) }) {
        SCOPED_TRACE(path.toStdString());
        // The prompter is shared by both paths. Without clearing it, the second round would count
        // the first round's message too.
        prompts.clear();
        SurveyInvite invite;
        // Unlike an unreadable value, a file that is broken or missing is reported by the loader
        // itself and ends in a plain false.
        EXPECT_FALSE(invite.XmlLoad(prompts, path));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("File Error"));
        EXPECT_EQ(invite.INVFilePath, QString());
    }
}

TEST(SurveyInviteFile, ASaveThatFailsIsToldAndLeavesTheOldFileWhole)
{
    ScriptedPrompter prompts;
    const QString path = scratch(QStringLiteral("kept.inv"));
    SurveyInvite old;
    old.Subject = QStringLiteral("Old");
    ASSERT_TRUE(old.XmlSave(prompts, path));
    const QByteArray before = TestEnv::readBytes(path);

    SurveyInvite invite;
    // Differs from the path saved to, so a save that took over the new path despite failing would
    // be seen.
    invite.INVFilePath = QStringLiteral("elsewhere.inv");
    // At one byte a letter this alone is far above the 4096 bytes allowed below, so the write must
    // break off partway.
    invite.Message = QString(20000, u'x');
    {
        // As on a full disk: the new file cannot be written whole (this holds for root too).
        TestEnv::FileSizeLimit full(4096);
        EXPECT_FALSE(invite.XmlSave(prompts, path));
    }
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Invitation Error"));
    EXPECT_TRUE(prompts.messages().at(0).text.startsWith(QStringLiteral("Error saving the invitation: \r\n") + path))
        << prompts.messages().at(0).text.toStdString();
    EXPECT_GT(prompts.messages().at(0).text.size(), 34) << "the reason follows";
    EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Critical);
    EXPECT_EQ(invite.INVFilePath, QStringLiteral("elsewhere.inv"));
    // Holds only if the new text goes somewhere else first and replaces the old file once it is
    // complete; writing straight into the file would have cut it short.
    EXPECT_EQ(TestEnv::readBytes(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList { "kept.inv" })
        << "no temporary file is left beside it";
}

} // namespace
