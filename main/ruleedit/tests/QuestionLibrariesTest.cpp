// The question libraries without the dialog: the libraries of the per-user and the installation's
// folders (titled, untitled, broken, shadowed, missing folder, nothing written into the
// installation), the keyword filter, and the preview page of an item's own question.
#include "RuleEditTestSupport.h"

#include "host/HostPaths.h"
#include "host/Win1252.h"
#include "model/IQuestion.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "ruleedit/QuestionLibraries.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

namespace {

// The macro is a string literal that is joined to the rest at compile time. The closing slash lets
// the tests append a folder name directly.
const QString kLibraries = QStringLiteral(QUORVEX_RULEEDIT_TEST_DATA "/libraries/");

// Gives each test its own copy of the installation's libraries and the path of a user folder that
// is named but not filled. A test decides whether to copy libraries into the user folder, write a
// single file there or leave it to open(). The copies let a test compare the installation folder
// before and after without touching the test data.
class QuestionLibrariesTest : public RuleEditTest::RulesFixture {
protected:
    void SetUp() override
    {
        // The base class empties the prompts and diagnostics, so what a test reads later comes
        // from its own calls.
        RulesFixture::SetUp();
        mInstall = TestEnv::freshDir(QStringLiteral("install/Libraries"));
        mUser = QDir(mDir).filePath(QStringLiteral("user/Libraries"));
        copyFolder(kLibraries + QLatin1String("install"), mInstall);
    }

    static void copyFolder(const QString& from, const QString& to)
    {
        // Made before the loop, so the target folder exists even when the source has no files.
        // Subfolders and hidden files are not copied.
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
            TestEnv::writeBytes(QDir(to).filePath(f.fileName()), FileTest::fileBytes(f.absoluteFilePath()));
    }
    // Every file under the folder with a digest of its bytes.
    static QStringList snapshot(const QString& folder)
    {
        QStringList files;
        // Hidden files and subfolders count too, so a stray file left by opening a library would
        // change the snapshot.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.append(file + u' '
                + QString::fromLatin1(
                    QCryptographicHash::hash(FileTest::fileBytes(file), QCryptographicHash::Sha1).toHex()));
        }
        // The iterator promises no order; sorting makes two snapshots of the same folder
        // comparable.
        files.sort();
        return files;
    }
    // Keeps the order of the libraries, so the tests check the order of the list along with its
    // names.
    static QStringList names(const QuestionLibraries& libraries)
    {
        QStringList shown;
        for (const auto& l : libraries.libraries())
            shown.append(l.name);
        return shown;
    }
    static QStringList texts(const QList<QuestionLibraries::Item>& items)
    {
        QStringList shown;
        for (const auto& i : items)
            shown.append(i.text);
        return shown;
    }

    QString mInstall;
    QString mUser;
};

TEST_F(QuestionLibrariesTest, BothFoldersAreListedByTitleOrFileNameAndABrokenFileIsToldAndLeftOut)
{
    copyFolder(kLibraries + QLatin1String("user"), mUser);
    // Taken before open(), as the comparison at the end must cover everything that opening does.
    const QStringList before = snapshot(mInstall);
    QuestionLibraries libraries;
    libraries.open(prompts(), *OpeningTest::idleOpening(), mUser, mInstall);
    EXPECT_EQ(names(libraries), (QStringList { QStringLiteral("About people"), QStringLiteral("Travel") }));
    // messages() empties the prompts as it reads them, so the result is kept for the checks that
    // follow.
    const QStringList shown = messages();
    // Exactly two messages are expected for the one broken file, and the test must stop here if
    // there are fewer, since both are read by index.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("broken.que"))) << "the reader tells what is wrong first";
    EXPECT_EQ(shown.at(1), QStringLiteral("Insert Library Question|3|broken.que Is not a valid question library file"));
    EXPECT_EQ(snapshot(mInstall), before) << "nothing is written into the installation";
}

TEST_F(QuestionLibrariesTest, AMissingUserFolderIsCreatedAndAFileOfTheSameNameThereWins)
{
    QuestionLibraries libraries;
    // Two levels are missing, the parent as well as the folder, and both have to be created. The
    // absent installation folder brings neither a library nor a message.
    const QString missing = QDir(mDir).filePath(QStringLiteral("nowhere/Libraries"));
    libraries.open(prompts(), *OpeningTest::idleOpening(), missing, QDir(mDir).filePath(QStringLiteral("no install")));
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_TRUE(libraries.libraries().isEmpty());
    EXPECT_TRUE(messages().isEmpty());

    QByteArray own = FileTest::fileBytes(kLibraries + QLatin1String("install/people.que"));
    // The new title is what tells the copies apart: the name in the list shows which of the two
    // files was read.
    own.replace("About people", "My people");
    // The name differs from people.que in case only and must still count as the same file;
    // otherwise both titles would be listed.
    TestEnv::writeBytes(QDir(mUser).filePath(QStringLiteral("PEOPLE.que")), own);
    libraries.open(prompts(), *OpeningTest::idleOpening(), mUser, mInstall);
    EXPECT_EQ(names(libraries), QStringList { QStringLiteral("My people") });
}

TEST_F(QuestionLibrariesTest, TheKeywordIsTrimmedAndFoundWithoutRegardToCase)
{
    QuestionLibraries libraries;
    libraries.open(prompts(), *OpeningTest::idleOpening(), mUser, mInstall);
    messages();
    ASSERT_EQ(libraries.libraries().size(), 1);
    // A reference into the list held by libraries, which therefore has to stay alive while people
    // is used.
    Questionnaire& people = *libraries.libraries().first().questionnaire;
    const QString age = QStringLiteral("Age");
    const QString group = QStringLiteral("Age group");
    const QString income = QStringLiteral("Average income");
    const QString comments = QStringLiteral("Comments & wishes");
    struct Case {
        const char* keyword;
        QStringList found;
    };
    // "age" also finds "Average income", because the keyword may stand inside a word. "&" finds
    // the comments question but its escaped form does not, so the search runs over the plain text
    // and not over markup. A keyword of blanks is trimmed to an empty one and matches every item
    // that has text.
    const Case cases[] = {
        { "age", { group, age, income } },
        { "  INCOME ", { income } },
        { "&", { comments } },
        { "&amp;", {} },
        { "", { group, age, income, comments } }, // the empty body is left out
        { "   ", { group, age, income, comments } },
        { "zebra", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(QuestionLibraries::matchingItems(people, QString::fromLatin1(c.keyword))), c.found)
            << c.keyword;
    // The full list keeps the item with the empty text in fourth place, which the empty keyword
    // above leaves out.
    EXPECT_EQ(texts(QuestionLibraries::allItems(people)), (QStringList { group, age, income, QString(), comments }));
}

TEST_F(QuestionLibrariesTest, ThePreviewIsTheItemsOwnQuestionOnAPageOfItsOwn)
{
    QuestionLibraries libraries;
    libraries.open(prompts(), *OpeningTest::idleOpening(), mUser, mInstall);
    messages();
    Questionnaire& people = *libraries.libraries().first().questionnaire;
    // Finds "Age group", "Age" and "Average income" in that order, so index 1 is the item whose
    // whole text is the keyword.
    const QList<QuestionLibraries::Item> items = QuestionLibraries::matchingItems(people, QStringLiteral("Age"));
    ASSERT_EQ(items.at(1).text, QStringLiteral("Age"));
    // "Age group" comes first and contains "Age"; the item still holds its own question.
    EXPECT_EQ(items.at(1).question->Heading(), QStringLiteral("2"));

    const QString page = QuestionLibraries::previewPage(*items.at(1).question, people);
    EXPECT_TRUE(page.startsWith(QStringLiteral("<html>\r\n<body>\r\n")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</body>\r\n</html>\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("Q2")));
    // The item before it must not show up: a preview that looked its question up again by text
    // could land on "Age group".
    EXPECT_FALSE(page.contains(QStringLiteral("Age group")));

    // The omega has no place in Windows-1252, so it is written as a numeric character reference,
    // 937 being its code point U+03A9. The rest of the page has to come back from the file
    // unchanged.
    const QString written = QuestionLibraries::writePreviewPage(page + QString::fromUtf8("Ω"), mDir);
    EXPECT_EQ(written, path(QStringLiteral("library.htm")));
    EXPECT_EQ(Win1252::decode(FileTest::fileBytes(written)), page + QStringLiteral("&#937;"));
}

} // namespace

namespace {

TEST_F(QuestionLibrariesTest, TheShippedLibraryOpensWhole)
{
    QuestionLibraries libraries;
    // Reads the library from the installation's data folder instead of the test copies, with a
    // user folder that this test leaves unfilled.
    libraries.open(prompts(), *OpeningTest::idleOpening(), mUser,
        QDir(HostPaths::installDataDir()).filePath(QStringLiteral("Libraries")));
    EXPECT_TRUE(messages().isEmpty());
    // Diagnostics are checked as well as messages, so a problem that is logged without a prompt
    // also fails the test.
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
    ASSERT_EQ(libraries.libraries().size(), 1);
    EXPECT_EQ(libraries.libraries().first().name, QStringLiteral("Demographics and satisfaction"));
    const QStringList shown = texts(QuestionLibraries::allItems(*libraries.libraries().first().questionnaire));
    // allItems() counts questions with an empty text too, so 11 is the number of items, not of
    // visible texts.
    EXPECT_EQ(shown.size(), 11);
    EXPECT_TRUE(shown.contains(QStringLiteral("Employment status")));
}

} // namespace
