// The questionnaire file: a rich questionnaire written, read and written again byte for byte;
// the reader's table of documents (versions, roots, templates, unknown elements, repeated
// headings); the saves with their backups and the user's defaults.
#include "FileTestSupport.h"
#include "ModelTestSupport.h"

#include "appenv/ApplicationData.h"
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/QuestionnaireOpen.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

using namespace FileTest;

namespace {

// Adds nothing to FileFixture; it gives these tests a suite name apart from the saving tests,
// which need helpers of their own.
class QuestionnaireFile : public FileFixture { };

// The page elements in order: "Q" and the heading for a question, T text block, B page break,
// S section, C comment.
QString kinds(Questionnaire& q)
{
    QStringList out;
    // A question with heading "1" gives "Q1", and the parts are joined by spaces, as in "T Q1 B".
    // An element of a kind not listed here leaves no mark in the result, so a new kind needs a
    // branch of its own before a table can expect it.
    for (const auto& entry : *q.PageElements()) {
        IPageElement* e = entry.item.get();
        if (auto* question = dynamic_cast<IQuestion*>(e))
            out << QLatin1String("Q") + question->Heading();
        else if (dynamic_cast<TextBlock*>(e))
            out << QStringLiteral("T");
        else if (dynamic_cast<PageBreak*>(e))
            out << QStringLiteral("B");
        else if (dynamic_cast<SectionHeading*>(e))
            out << QStringLiteral("S");
        else if (dynamic_cast<Comment*>(e))
            out << QStringLiteral("C");
    }
    return out.join(u' ');
}

QString titles(const ScriptedPrompter& p)
{
    // No messages give an empty string and two give "first|second", so comparing with a single
    // title also checks that there was no further message.
    QStringList out;
    for (const PromptMessage& m : p.messages())
        out << m.title;
    return out.join(u'|');
}

// The attributes are put directly behind the element's name, so a non-empty string must begin with
// a space: " version=\"4\"" gives <Questionnaire version="4">. The fixed header "new" lets a test
// see whether the file's content was taken over.
QByteArray document(const char* rootAttributes, const char* children)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire") + rootAttributes + ">"
        + "<Header>new</Header>" + children + "</Questionnaire>";
}

// There is no text block between or around the questions, so one that shows up after reading was
// added by the reader.
const char* const kTwoQuestions = "<Question name=\"Q1\" type=\"textarea\">One</Question>"
                                  "<Question name=\"Q2\" type=\"single\">Two</Question>";

// Each row loads into a questionnaire that already has a text block and the header "old". A file
// refused at the start leaves "T" and "old". A reading that ends midway returns false but keeps
// what came before: an unknown question type after Q1 leaves "T Q1" and the header "new". In the
// version 5 row the first T is the block that was there, and the other two follow Q1 and Q2.
TEST_F(QuestionnaireFile, DocumentTable)
{
    // In the row with five QA-like headings, the second QA becomes DuplicateHeading1. The file's
    // own DuplicateHeading2 keeps its name, so the next two repeats get 3 and 4. In the "broken
    // inside" row, the declaration takes 21 characters and the root tag 15, which puts the
    // unquoted 1 of "a=1" at character 47.
    struct Case {
        const char* name;
        QByteArray bytes;
        // The result of XmlLoad. It can be true although a message was shown, as for an unknown
        // element or a renamed heading.
        bool ok;
        const char* elements; // after the one text block the questionnaire held
        const char* titles;
        const char* header;
        // A part of the message's text; an empty string means that no text is checked.
        const char* inMessage;
    };
    // clang-format off
    const Case cases[] = {
        {"version missing reads as 6", document("", kTwoQuestions), true, "T Q1 Q2", "", "new", ""},
        {"version 4 reads as 6", document(" version=\"4\"", kTwoQuestions), true, "T Q1 Q2", "", "new", ""},
        {"version 5 adds text blocks", document(" version=\"5\"", kTwoQuestions), true, "T Q1 T Q2 T", "", "new", ""},
        {"version 6", document(" version=\"6\"", kTwoQuestions), true, "T Q1 Q2", "", "new", ""},
        {"version 7 is newer", document(" version=\"7\"", kTwoQuestions), false, "T", "Cannot Open File", "old", "newer version of Quorvex"},
        {"version 10 is newer, not 1", document(" version=\"10\"", kTwoQuestions), false, "T", "Cannot Open File", "old", "Please contact"},
        {"version 6.1 reads as 6", document(" version=\"6.1\"", kTwoQuestions), true, "T Q1 Q2", "", "new", ""},
        {"version without a number", document(" version=\"x\"", kTwoQuestions), false, "T", "", "old", ""},
        {"wrong root", QByteArray("<?xml version=\"1.0\"?><Survey version=\"6\"/>"), false, "T", "Cannot Open File", "old", "It is not a questionnaire: it holds a document of another kind (\"Survey\")."},
        {"cut short", QByteArray("<?xml version=\"1.0\"?><Questionnaire><Header>"), false, "T", "Cannot Open File", "old", "The file ends before the questionnaire does"},
        {"broken inside", QByteArray("<?xml version=\"1.0\"?><Questionnaire><Header a=1/></Questionnaire>"), false, "T", "Cannot Open File", "old", "broken (at line 1, character 47)"},
        {"unknown element", document(" version=\"6\"", "<Foo/><Question name=\"Q1\" type=\"textarea\">One</Question>"), true, "T Q1", "Questionnaire Error", "new", "Invalid node in the Quorvex questionnaire file.\r\n\r\nFoo\r\nfile://"},
        {"repeated heading renamed", document("", "<Question name=\"Q1\" type=\"textarea\">One</Question><Question name=\"Q1\" type=\"single\">Two</Question>"), true, "T Q1 QDuplicateHeading1", "Questionnaire Warning", "new", "1 -> DuplicateHeading1"},
        {"repeated headings numbered on from the last number given", document("", "<Question name=\"QA\" type=\"textarea\">1</Question><Question name=\"QA\" type=\"textarea\">2</Question><Question name=\"QDuplicateHeading2\" type=\"textarea\">3</Question><Question name=\"QA\" type=\"textarea\">4</Question><Question name=\"QA\" type=\"textarea\">6</Question>"), true, "T QA QDuplicateHeading1 QDuplicateHeading2 QDuplicateHeading3 QDuplicateHeading4", "Questionnaire Warning", "new", "A -> DuplicateHeading4"},
        {"unknown question type ends the reading", document("", "<Question name=\"Q1\" type=\"textarea\">One</Question><Question name=\"Q2\" type=\"Single\"/><PageBreak/>"), false, "T Q1", "", "new", ""},
        {"a comment node ends the reading", document("", "<PageBreak/><!-- note --><PageBreak/>"), false, "T B", "", "new", ""},
        {"page elements of every kind", document("", "<Section id=\"3\">S</Section><TextBlock>x</TextBlock><PageBreak/><Comment>c</Comment>"), true, "T S T B C", "", "new", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter is shared by all rows, so messages of the row before would spoil the titles
        // and the count.
        prompts().clear();
        auto q = blank();
        q->Header = QStringLiteral("old");
        // This block is the leading "T" of each row. It shows that reading appends to the page
        // elements and does not replace them.
        q->AddTextBlock();
        TestEnv::writeBytes(path("in.que"), c.bytes);
        EXPECT_EQ(q->XmlLoad(prompts(), path("in.que")), c.ok);
        EXPECT_EQ(kinds(*q), QString::fromLatin1(c.elements));
        EXPECT_EQ(titles(prompts()), QString::fromLatin1(c.titles));
        EXPECT_EQ(q->Header, QString::fromLatin1(c.header));
        // Looks at the first character, which is the closing zero when the string is empty.
        if (*c.inMessage) {
            // An assertion and not an expectation, because at(0) below needs a message to be
            // there.
            ASSERT_EQ(prompts().messages().size(), 1);
            EXPECT_TRUE(prompts().messages().at(0).text.contains(QString::fromLatin1(c.inMessage)))
                << prompts().messages().at(0).text.toStdString();
        }
    }
}

TEST_F(QuestionnaireFile, RichQuestionnaireSavesReadsAndSavesAgainByteEqual)
{
    auto first = blank();
    ASSERT_TRUE(first->XmlLoad(prompts(), fixturePath("rich.que")));
    // The fixture must load without a message; the saving tests that count their messages after
    // loading it rely on this.
    EXPECT_TRUE(prompts().messages().isEmpty());
    const QByteArray once = saved(*first, "once.que");
    bool ok = false;
    auto second = loaded(once, &ok);
    ASSERT_TRUE(ok);
    const QByteArray twice = saved(*second, "twice.que");
    // Latin-1 maps each byte to one character, so this still compares byte for byte but prints
    // readable text on a failure. Alone it would not notice an element that the first loading
    // dropped, since both saves would lack it; the comparison with the fixture does.
    EXPECT_EQ(QString::fromLatin1(twice), QString::fromLatin1(once));
    // The fixture is the saved form itself: nothing of it is lost or reordered.
    EXPECT_EQ(QString::fromLatin1(once), QString::fromLatin1(fixtureBytes("rich.que")));
}

} // namespace

namespace {

// The user's settings: labels, properties, messages and types that a template must not change.
void giveUserSettings(Questionnaire& q)
{
    // These values differ from those in rich.que ("Ann Author", "Next", "Answer %Q."), so after a
    // load it is plain which side won.
    q.Properties()->SurveyAuthor = QStringLiteral("User Author");
    q.Labels()->NextCaption = QStringLiteral("User next");
    auto messages = std::make_shared<TextDictionary>();
    messages->Add(QStringLiteral("ReqAns"), QStringLiteral("User message"));
    q.setValidationMessages(messages);
}

TEST_F(QuestionnaireFile, TemplateKeepsTheUsersSettingsAndTakesItsContent)
{
    const QString templates = appData().TemplatesDir;
    ASSERT_TRUE(QDir().mkpath(templates));
    QByteArray bytes = fixtureBytes("rich.que");
    // Written with ".." in the path: the folder is compared on canonical paths.
    const QString file = templates + QLatin1String("../Templates/Survey template.que");
    // Written under the plain path but opened under the one with "..", so a comparison of the path
    // strings alone would not recognise the template.
    TestEnv::writeBytes(templates + QLatin1String("Survey template.que"), bytes);
    // The installation's templates folder counts as well.
    const QString installation = TestEnv::freshDir("installation");
    // Points the program at the test's installation folder, whose "Templates" subfolder is then
    // treated like the user's own.
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", installation);
    ASSERT_TRUE(QDir().mkpath(installation + "/Templates"));
    const QString shipped = installation + "/Templates/Shipped.que";
    TestEnv::writeBytes(shipped, bytes);
    // The same bytes outside both template folders: the place of the file decides, not its
    // content.
    TestEnv::writeBytes(path("copy.que"), bytes);
    for (const QString& opened : { file, shipped, path("copy.que") }) {
        SCOPED_TRACE(opened.toStdString());
        auto q = blank();
        giveUserSettings(*q);
        // Taken before the load. After a template the questionnaire must still compare equal to
        // it, after an ordinary file it must not.
        const auto types = q->InputTypes();
        ASSERT_TRUE(q->XmlLoad(prompts(), opened));
        // The copy is the one file of the three that brings its own settings along.
        const bool isTemplate = opened != path("copy.que");
        EXPECT_EQ(q->Properties()->SurveyAuthor, isTemplate ? "User Author" : "Ann Author");
        EXPECT_EQ(q->Labels()->NextCaption, isTemplate ? "User next" : "Next");
        EXPECT_EQ(q->ValidationMessages()->Item("ReqAns"), isTemplate ? "User message" : "Answer %Q.");
        EXPECT_EQ(q->InputTypes() == types, isTemplate);
        // The content comes from the file either way.
        EXPECT_EQ(q->Header, QString::fromUtf8("<p>Café survey header & more</p>"));
        EXPECT_EQ(q->Questions()->Count(), 5);
        EXPECT_EQ(q->Branches()->Count(), 1);
        EXPECT_EQ(q->Triggers()->Count(), 2);
        EXPECT_EQ(q->Images()->Count(), 2);
        // Scanner settings count as content here: they are taken from a template too, unlike the
        // labels and messages.
        EXPECT_FALSE(q->ScannerPropertiesElement().isNull());
    }
}

TEST_F(QuestionnaireFile, EmptyHeaderAndNoMessagesAreNotWritten)
{
    auto q = blank();
    // A blank questionnaire has nothing to put into these elements, so the elements are left out
    // and not written empty.
    const QByteArray bytes = saved(*q);
    EXPECT_FALSE(bytes.contains("<Header"));
    EXPECT_FALSE(bytes.contains("<Footer"));
    EXPECT_FALSE(bytes.contains("<ValidationMessages"));
    EXPECT_FALSE(bytes.contains("<Types"));
    EXPECT_FALSE(bytes.contains("<ScannerProperties"));
    // Reading it leaves what the questionnaire had.
    auto other = blank();
    // The saved file has no header element. A reader that took a missing element for an empty
    // value would wipe this text.
    other->Header = QStringLiteral("kept");
    TestEnv::writeBytes(path("in.que"), bytes);
    ASSERT_TRUE(other->XmlLoad(prompts(), path("in.que")));
    EXPECT_EQ(other->Header, QStringLiteral("kept"));
}

TEST_F(QuestionnaireFile, TriggersReadAndWriteTheirFourAttributesAndCriteria)
{
    XmlDocument xml;
    // The message and sendresults attributes are left out and a foreign child is added, to show
    // what reading fills in and what it passes over.
    ASSERT_TRUE(xml.loadBytes("<Trigger emailaddress=\"a@b.c\" location=\"L\"><Criteria leftparen=\"0\" heading=\"Q1\" "
                              "expression=\"0\" value=\"1\" rightparen=\"0\" rule=\"3\"/><Other/></Trigger>"));
    Trigger t;
    t.XmlLoad(xml.documentElement());
    EXPECT_EQ(t.EmailAddress, "a@b.c");
    EXPECT_EQ(t.Message, "");
    EXPECT_FALSE(t.SendResults); // missing sendresults
    EXPECT_EQ(t.Location, "L");
    // The <Other/> element is passed over and does not count as a criterion.
    ASSERT_EQ(t.Criteria().Count(), 1);
    // The rule of the criterion makes this a redirect; the change of rule further down turns the
    // same trigger into an e-mail trigger.
    EXPECT_TRUE(t.IsRedirect());
    XmlDocument out;
    // Writing does not repeat the input: the two missing attributes appear with their defaults, an
    // empty message and "False", and <Other/> is gone.
    EXPECT_EQ(t.XmlNode(out).xml(),
        "<Trigger emailaddress=\"a@b.c\" message=\"\" sendresults=\"False\" location=\"L\">\r\n"
        "  <Criteria leftparen=\"0\" heading=\"Q1\" expression=\"0\" value=\"1\" rightparen=\"0\" rule=\"3\"/>\r\n"
        "</Trigger>");
    // Item counts from 1, so this is the single criterion.
    t.Criteria().Item(1)->Rule = BranchCriteria::RuleEnd;
    EXPECT_FALSE(t.IsRedirect()); // an e-mail trigger though Location is set
    // A trigger with neither criteria nor location is no redirect either.
    EXPECT_FALSE(Trigger().IsRedirect());
}

// Saves: the dated versions, a backup that cannot be read, a disk that fills up.
class QuestionnaireSave : public FileFixture {
protected:
    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns one. A failed load is therefore reported, but the test goes on with
    // the questionnaire as it stands.
    std::shared_ptr<Questionnaire> rich()
    {
        auto q = blank();
        EXPECT_TRUE(q->XmlLoad(prompts(), fixturePath("rich.que")));
        return q;
    }
    // The backup file of a questionnaire file of the test folder.
    QString backupFile(const QString& base) const { return Questionnaire::BackupFile(path(base + ".que")); }
    // The file with the user's defaults, which a successful save writes along with the
    // questionnaire.
    QString userFile() const { return QDir(appData().UserDir).filePath("user.xml"); }
};

TEST_F(QuestionnaireSave, TwoKeptVersionsAppendTwoVersionsAndWriteTheDefaults)
{
    auto q = rich();
    // The last argument asks for a kept version: true appends one to the backup file, false leaves
    // the backup alone.
    ASSERT_TRUE(q->XmlSave(prompts(), path("Survey.que"), true));
    // Makes the two versions differ, so that their order in the backup can be checked.
    q->Header = QStringLiteral("second");
    ASSERT_TRUE(q->XmlSave(prompts(), path("Survey.que"), true));
    XmlDocument backup;
    ASSERT_TRUE(backup.load(backupFile("Survey")));
    EXPECT_EQ(backup.documentElement().name(), "Backup");
    const QList<XmlNode> versions = backup.documentElement().childElements();
    ASSERT_EQ(versions.size(), 2);
    for (const XmlNode& v : versions) {
        EXPECT_EQ(v.name(), "Version");
        // A missing date becomes an empty string here, so a missing and an empty date fail alike.
        EXPECT_FALSE(v.attribute("date").value_or(QString()).isEmpty());
        EXPECT_EQ(v.firstChildElement().name(), "Questionnaire");
    }
    // New versions go to the end: index 1 is the second save, with the changed header.
    EXPECT_EQ(versions.at(1).firstChildElement("Questionnaire").firstChildElement("Header").text(), "second");
    // The defaults hold the settings only: no page elements and no survey's own values.
    const QByteArray user = fileBytes(userFile());
    EXPECT_TRUE(user.contains("<WebLabels"));
    EXPECT_TRUE(user.contains("<Types>"));
    EXPECT_FALSE(user.contains("<Question "));
    EXPECT_FALSE(user.contains("title=\"Rich survey\""));
    EXPECT_FALSE(user.contains("<ScannerProperties"));
    EXPECT_TRUE(prompts().messages().isEmpty());
}

// Two questionnaires of one name in different folders keep a history each; a path that reaches
// the file through a link finds the same history.
TEST_F(QuestionnaireSave, EachFileKeepsItsOwnHistory)
{
    auto q = rich();
    // The same file name in another folder, so a backup named after the base name alone would mix
    // the two histories.
    const QString other = TestEnv::freshDir(QStringLiteral("other")) + QLatin1String("/Survey.que");
    ASSERT_TRUE(q->XmlSave(prompts(), path("Survey.que"), true));
    q->Header = QStringLiteral("elsewhere");
    ASSERT_TRUE(q->XmlSave(prompts(), other, true));
    ASSERT_NE(Questionnaire::BackupFile(other), backupFile("Survey"));
    // The name stays recognisable, and what follows the dash tells files of the same name apart.
    EXPECT_TRUE(QFileInfo(Questionnaire::BackupFile(other)).fileName().startsWith(QLatin1String("Survey-")));
    for (const QString& file : { backupFile("Survey"), Questionnaire::BackupFile(other) }) {
        XmlDocument backup;
        ASSERT_TRUE(backup.load(file));
        // With a shared history, one file would hold two versions.
        EXPECT_EQ(backup.documentElement().childElements("Version").size(), 1) << file.toStdString();
    }
    const QString link = path("Linked.que");
    ASSERT_TRUE(QFile::link(other, link));
    // The link is called Linked.que, yet it leads to the backup of its target: the path is
    // resolved before the backup's name is made from it.
    EXPECT_EQ(Questionnaire::BackupFile(link), Questionnaire::BackupFile(other));
}

TEST_F(QuestionnaireSave, TheScannerVariantKeepsItsSettingsInTheDefaults)
{
    appData().IsDOZedorid = true; // put back by the fixture
    auto q = rich();
    ASSERT_TRUE(q->XmlSave(prompts(), path("Survey.que"), false));
    // The whole start tag is compared, so the attributes must keep their values and their order.
    const QByteArray scanner = "<ScannerProperties surveyid=\"S-99\" title=\"Scanned\" popuppoint=\"3\">";
    const QByteArray user = fileBytes(userFile());
    EXPECT_TRUE(user.contains(scanner)) << user.toStdString();
    EXPECT_TRUE(user.contains("<ListFile>a.lst</ListFile>"));
    // The scanner variant adds the scanner settings to the defaults, but the page elements still
    // stay out.
    EXPECT_FALSE(user.contains("<Question "));
    EXPECT_TRUE(fileBytes(path("Survey.que")).contains(scanner));
    // A new questionnaire starts from the defaults and keeps the element through its own saves.
    auto next = Questionnaire::New(prompts(), ModelTest::testServices());
    // This questionnaire has read no survey file, so the scanner element in Next.que can have come
    // from the defaults alone.
    ASSERT_TRUE(next->XmlSave(prompts(), path("Next.que"), false));
    EXPECT_TRUE(fileBytes(path("Next.que")).contains(scanner));
    // The save has written the defaults once more. Had the new questionnaire lost the element,
    // this would have wiped it there for all later ones.
    EXPECT_TRUE(fileBytes(userFile()).contains(scanner));
    EXPECT_TRUE(prompts().messages().isEmpty());
}

// Scanner settings are kept as the file has them and written back with every save, in the
// file's own windows-1252: a UTF-8 file whose settings hold a name outside that set would load
// and then fail every save. Such a file is refused when it is opened, with the reason; one whose
// names fit loads and saves again with them.
TEST_F(QuestionnaireSave, ScannerSettingsThatLoadAlsoSave)
{
    struct Case {
        const char* label;
        const char* scanner; // UTF-8
        bool loads;
        // The accented letter of "Café" is the two bytes c3 a9 in the UTF-8 input and the single
        // byte e9 in the saved file. Rows that are refused leave this empty, as they are not
        // saved.
        const char* savedName; // windows-1252, as the saved file holds it
    };
    // clang-format off
    const Case cases[] = {
        {"ASCII names", "<ScannerProperties surveyid=\"S\"><Zone page=\"1\">x</Zone></ScannerProperties>", true, "<Zone page"},
        {"an element name windows-1252 holds", "<ScannerProperties><Caf\xc3\xa9>1</Caf\xc3\xa9></ScannerProperties>", true, "<Caf\xe9>"},
        {"an element name outside windows-1252", "<ScannerProperties><Zone><\xce\xa9mega>1</\xce\xa9mega></Zone></ScannerProperties>", false, ""},
        {"an attribute name outside windows-1252", "<ScannerProperties \xc5\x8b=\"1\"/>", false, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prompts().clear();
        // Built by hand because document() declares windows-1252, and names outside that set need
        // a file that declares UTF-8.
        TestEnv::writeBytes(path("in.que"),
            QByteArray(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Questionnaire version=\"6\"><Header>new</Header>")
                + c.scanner + "<Question name=\"Q1\" type=\"textarea\">One</Question></Questionnaire>");
        auto q = blank();
        q->Header = QStringLiteral("old");
        EXPECT_EQ(q->XmlLoad(prompts(), path("in.que")), c.loads);
        // The header stands before the scanner settings in the file and Q1 after them. The header
        // "old" and a count of 0 together show that the names are checked before the first value
        // is taken over, not when the reader comes to the element.
        if (!c.loads) {
            // Refused before anything is taken over, with the reason in the box.
            EXPECT_EQ(q->Header, "old");
            EXPECT_EQ(q->Questions()->Count(), 0);
            ASSERT_EQ(prompts().messages().size(), 1);
            EXPECT_EQ(prompts().messages().at(0).title, "Cannot Open File");
            EXPECT_TRUE(prompts().messages().at(0).text.contains("scanner settings"))
                << prompts().messages().at(0).text.toStdString();
            // The questionnaire is still the blank one, so there is nothing of the file to save.
            continue;
        }
        EXPECT_TRUE(q->XmlSave(prompts(), path("out.que"), false));
        EXPECT_TRUE(prompts().messages().isEmpty());
        // The bytes are searched as they lie in the file, without decoding, so the name must
        // really have been converted.
        EXPECT_TRUE(fileBytes(path("out.que")).contains(c.savedName));
    }
}

TEST_F(QuestionnaireSave, WithoutAKeptVersionTheBackupFolderStaysUntouched)
{
    auto q = rich();
    ASSERT_TRUE(q->XmlSave(prompts(), path("Survey.que"), false));
    EXPECT_FALSE(QFileInfo::exists(backupFile("Survey")));
    // The defaults do not depend on the kept version; a plain save writes them too.
    EXPECT_TRUE(QFileInfo::exists(userFile()));
}

TEST_F(QuestionnaireSave, AnUnreadableBackupIsSetAsideAndTheSaveStillCounts)
{
    // Nothing has been saved yet in this test, so the folder for the damaged backup has to be made
    // first.
    ASSERT_TRUE(QDir().mkpath(appData().BackupDir));
    // Neither element is closed, so the backup cannot be parsed and no version can be appended to
    // it.
    TestEnv::writeBytes(backupFile("Survey"), "<Backup><Version>");
    auto q = rich();
    // The questionnaire itself is written, so the trouble with the backup is reported but does not
    // turn the result into a failure.
    EXPECT_TRUE(q->XmlSave(prompts(), path("Survey.que"), true));
    EXPECT_EQ(fileBytes(path("Survey.que")), fixtureBytes("rich.que"));
    EXPECT_TRUE(QFileInfo::exists(userFile()));
    // The damaged file is renamed: its old name is followed by ".unreadable-" and a further part,
    // which the pattern leaves open.
    const QStringList aside
        = QDir(appData().BackupDir).entryList({ QFileInfo(backupFile("Survey")).fileName() + ".unreadable-*" });
    ASSERT_EQ(aside.size(), 1);
    // The damaged content is kept as it was, so that something might still be recovered from it by
    // hand.
    EXPECT_EQ(fileBytes(QDir(appData().BackupDir).filePath(aside.at(0))), "<Backup><Version>");
    XmlDocument backup;
    ASSERT_TRUE(backup.load(backupFile("Survey")));
    // A fresh backup has taken the old name and holds the version just saved.
    EXPECT_EQ(backup.documentElement().childElements("Version").size(), 1);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "Questionnaire Backup");
    // The message names the file set aside, so the user can find it.
    EXPECT_TRUE(prompts().messages().at(0).text.contains(aside.at(0)));
}

TEST_F(QuestionnaireSave, ASaveCutShortKeepsTheOldFile)
{
    auto q = rich();
    ASSERT_TRUE(q->XmlSave(prompts(), path("Survey.que"), false));
    const QByteArray before = fileBytes(path("Survey.que"));
    // Adds 40 sections of 200 characters, 8000 in all, so the new file is far larger than the 100
    // bytes of room the limit leaves.
    for (int n = 0; n < 40; ++n)
        q->AddSection(QString(200, u'x'));
    bool ok = true;
    {
        // The limit lies above the old size, so writing can begin and then breaks off partway. The
        // block ends the limit before the checks below.
        TestEnv::FileSizeLimit limit(before.size() + 100);
        ok = q->XmlSave(prompts(), path("Survey.que"), false);
    }
    EXPECT_FALSE(ok);
    // Holds as long as the new content does not go straight into the existing file; otherwise the
    // old text would be gone by the time the disk is full.
    EXPECT_EQ(fileBytes(path("Survey.que")), before);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "Questionnaire Error");
    EXPECT_TRUE(prompts().messages().at(0).text.startsWith("Error saving the questionnaire: \r\n"));
}

// What the reading, the saving and the opening tell the user goes to the prompter the caller
// handed in, never to the one installed for the program: a window that opens a questionnaire
// hears of its failures itself.
TEST_F(QuestionnaireSave, WhatOpeningAndSavingTellGoesToThePrompterHandedIn)
{
    // The case with the damaged backup writes straight into this folder, before any save could
    // have made it.
    ASSERT_TRUE(QDir().mkpath(appData().BackupDir));
    struct Case {
        const char* name;
        // Runs one operation with the prompter it is given. Loading the fixture through rich()
        // reports to the shared prompts() instead, so what arrives at the handed one comes from
        // the operation itself.
        std::function<void(Prompter&)> run;
        const char* title;
    };
    const Case cases[] = {
        { "a save into a folder that is not there",
            [&](Prompter& handed) { EXPECT_FALSE(rich()->XmlSave(handed, path("no/such/folder/x.que"), false)); },
            "Questionnaire Error" },
        { "a backup file that cannot be read",
            [&](Prompter& handed) {
                // The damaged file must be in place before the save, and the save must keep a
                // version, or the backup would not be read at all.
                TestEnv::writeBytes(backupFile("Survey"), "<Backup><Version>");
                EXPECT_TRUE(rich()->XmlSave(handed, path("Survey.que"), true));
            },
            "Questionnaire Backup" },
        { "an unknown element read",
            [&](Prompter& handed) {
                TestEnv::writeBytes(path("in.que"), document("", "<Foo/>"));
                // Reading goes on past the unknown element and succeeds; the message is a notice,
                // not a failure.
                EXPECT_TRUE(blank()->XmlLoad(handed, path("in.que")));
            },
            "Questionnaire Error" },
        { "a repeated heading read",
            [&](Prompter& handed) {
                TestEnv::writeBytes(path("in.que"),
                    document("",
                        "<Question name=\"Q1\" type=\"textarea\">One</Question>"
                        "<Question name=\"Q1\" type=\"textarea\">Two</Question>"));
                EXPECT_TRUE(blank()->XmlLoad(handed, path("in.que")));
            },
            "Questionnaire Warning" },
        { "a file of another kind opened",
            [&](Prompter& handed) {
                TestEnv::writeBytes(path("in.que"), "<?xml version=\"1.0\"?><Survey/>");
                std::shared_ptr<Questionnaire> callers = blank();
                QString opened = path("in.que");
                // The root element is <Survey>, so the opening is refused with the same title that
                // XmlLoad gives for a wrong root.
                EXPECT_FALSE(OpenQuestionnaire(handed, *OpeningTest::idleOpening(), callers, opened));
            },
            "Cannot Open File" },
        { "an older file set that is not there",
            [&](Prompter& handed) {
                EXPECT_FALSE(blank()->ReadQue(handed, *OpeningTest::idleOpening(), path("none.que")));
            },
            "File Error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter handed;
        // Installed after the one handed in, so that it is the program's prompter meanwhile.
        ScriptedPrompter installed;
        c.run(handed);
        // Exactly one message per operation: a second report of the same trouble would fail here
        // too.
        ASSERT_EQ(handed.messages().size(), 1);
        EXPECT_EQ(handed.messages().at(0).title, c.title);
        // The part after << is evaluated on a failure alone, when there is a message, so at(0)
        // does not run on an empty list.
        EXPECT_TRUE(installed.messages().isEmpty()) << installed.messages().at(0).title.toStdString();
    }
}

} // namespace

namespace {

// One damaged validation message is skipped with a report; the others stay, and what is saved
// opens as the same questionnaire (the whole list used to be dropped, and the defaults came back
// at the next opening).
TEST_F(QuestionnaireFile, ADamagedValidationMessageLosesOnlyItself)
{
    struct Case {
        const char* what;
        const char* messages;
        // The names expected after reading, in the order of the file.
        QStringList keys;
        const char* reqAns;
        const char* report;
    };
    // In the first row the unnamed message does not claim the name in its title, so the proper
    // "ReqAns" after it is read. In the second the earlier text wins: "first" stays, "second" is
    // reported, and MinLen between them is untouched. The third leaves an empty list.
    const QList<Case> cases = {
        { "a message without a name",
            "<Message title=\"ReqAns\">lost</Message><Message name=\"ReqAns\">Answer %Q.</Message>", { "ReqAns" },
            "Answer %Q.", "no name attribute" },
        { "a name given twice",
            "<Message name=\"ReqAns\">first</Message><Message name=\"MinLen\">Longer.</Message>"
            "<Message name=\"ReqAns\">second</Message>",
            { "ReqAns", "MinLen" }, "first", "\"ReqAns\" is given twice" },
        { "a list of damaged messages only", "<Message>none</Message>", {}, "", "no name attribute" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The joined bytes are a temporary that lives until the end of the statement. document()
        // copies them into its result, so the pointer is not used afterwards.
        TestEnv::writeBytes(path("messages.que"),
            document("", (QByteArray("<ValidationMessages>") + c.messages + "</ValidationMessages>").constData()));
        auto q = blank();
        // The assertion stands in a lambda, so a failed load leaves the lambda and not the test;
        // the checks below still run.
        const QString reports = ModelTest::reportsOf([&] { ASSERT_TRUE(q->XmlLoad(prompts(), path("messages.que"))); });
        EXPECT_TRUE(reports.contains(QLatin1String(c.report))) << reports.toStdString();
        // A list with nothing usable in it is an empty list, not a missing one. The difference
        // matters when saving, because a questionnaire without a list writes no element.
        ASSERT_NE(q->ValidationMessages(), nullptr);
        EXPECT_EQ(q->ValidationMessages()->Keys(), c.keys);
        if (!c.keys.isEmpty()) {
            EXPECT_EQ(q->ValidationMessages()->Item(QStringLiteral("ReqAns")), QLatin1String(c.reqAns));
        }

        const QByteArray once = saved(*q, "once.que");
        // Opened by the program, the questionnaire starts with the default messages: the saved
        // list must replace them.
        auto opened = Questionnaire::New(prompts(), ModelTest::testServices());
        ASSERT_TRUE(opened->XmlLoad(prompts(), path("once.que")));
        // For the row with no keys this means that the empty list was written too. Without the
        // element in the file, the default messages would have stayed.
        EXPECT_EQ(opened->ValidationMessages()->Keys(), c.keys);
        // Cuts off all that comes before the messages and compares the rest up to the end of the
        // file. One questionnaire began blank and the other with the defaults, so the parts before
        // are not what this test is about.
        const auto messagesOf = [](const QByteArray& bytes) {
            return QString::fromLatin1(bytes.mid(bytes.indexOf("<ValidationMessages")));
        };
        EXPECT_EQ(messagesOf(saved(*opened, "twice.que")), messagesOf(once));
    }
}

} // namespace
