// The glossary file: a byte-stable round trip, indexes numbered per file, the messages and
// reports of bad files, and which terms a text holds as whole words.
#include "AnswersTestSupport.h"

#include "answers/Glossary.h"
#include "host/ScriptedPrompter.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace AnswersTest;

namespace {

class GlossaryTest : public AnswersFixture {
protected:
    QString fixture(const QString& name) { return QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + name; }
    QString scratch(const QString& name) { return QDir(TestEnv::freshDir(QStringLiteral("gls"))).filePath(name); }
    QString written(const QString& name, const QByteArray& bytes)
    {
        const QString path = scratch(name);
        TestEnv::writeBytes(path, bytes);
        return path;
    }

    static QStringList termsAndIndexes(const Glossary& g)
    {
        QStringList out;
        for (int i = 1; i <= g.Items().Count(); ++i)
            out << g.Items().Item(i)->Term + u'#' + QString::number(g.Items().Item(i)->Index);
        return out;
    }

    static std::shared_ptr<GlossaryItem> item(const QString& term, const QString& definition = QString())
    {
        auto i = std::make_shared<GlossaryItem>();
        i->Term = term;
        i->Definition = definition;
        return i;
    }
};

TEST_F(GlossaryTest, AFileLoadedAndSavedIsTheSameByteForByte)
{
    ScriptedPrompter prompts;
    Glossary g;
    ASSERT_TRUE(g.XmlLoad(prompts, fixture("glossary.gls")));
    EXPECT_EQ(termsAndIndexes(g), QStringList({ "BMI#1", QString::fromUtf8("caf\u00e9#2"), "e.g.#3" }));
    EXPECT_EQ(g.Items().Item(1)->Images, QStringList({ "bmi.gif", "scale chart.jpg" }));
    const QString out = scratch("copy.gls");
    ASSERT_TRUE(g.XmlSave(out));
    EXPECT_EQ(TestEnv::readBytes(out), fixtureBytes("glossary.gls"));
}

TEST_F(GlossaryTest, LoadingAppendsAndNumbersEachFileFromOne)
{
    ScriptedPrompter prompts;
    Glossary g;
    ASSERT_TRUE(g.XmlLoad(prompts, fixture("glossary.gls")));
    ASSERT_TRUE(g.XmlLoad(prompts, fixture("glossary.gls")));
    EXPECT_EQ(termsAndIndexes(g),
        QStringList({ "BMI#1", QString::fromUtf8("caf\u00e9#2"), "e.g.#3", "BMI#1", QString::fromUtf8("caf\u00e9#2"),
            "e.g.#3" }));
}

TEST_F(GlossaryTest, ItemsAddedAndSavedComeBackNumberedInSavingOrder)
{
    ScriptedPrompter prompts;
    Glossary g;
    for (const char* term : { "zebra", "apple", "mango" }) {
        auto i = item(QString::fromLatin1(term), "d");
        i->Index = 9; // AddItem keeps it; the file does not carry it
        g.AddItem(i);
    }
    EXPECT_EQ(g.Items().Item(1)->Index, 9);
    const QString path = scratch("added.gls");
    ASSERT_TRUE(g.XmlSave(path));
    Glossary back;
    ASSERT_TRUE(back.XmlLoad(prompts, path));
    EXPECT_EQ(termsAndIndexes(back), QStringList({ "zebra#1", "apple#2", "mango#3" }));

    Glossary empty;
    ASSERT_TRUE(empty.XmlSave(path));
    ASSERT_TRUE(back.XmlLoad(prompts, path)); // no items: true, nothing appended
    EXPECT_EQ(back.Items().Count(), 3);
}

TEST_F(GlossaryTest, BadFilesAreToldOrReportedAndKeepWhatWasRead)
{
    ScriptedPrompter prompter;
    ScriptedPrompter installed; // not told: the boxes go to the prompter handed in
    Glossary g;
    g.AddItem(item("kept"));

    // A file cut short and a missing file: the XML layer's "File Error" box.
    const QByteArray whole = fixtureBytes("glossary.gls");
    EXPECT_FALSE(g.XmlLoad(prompter, written("cut.gls", whole.left(whole.size() / 2))));
    EXPECT_FALSE(g.XmlLoad(prompter, scratch("missing.gls")));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().at(0).title, "File Error");
    EXPECT_EQ(prompter.messages().at(1).title, "File Error");

    // Another root: the glossary's own box.
    prompter.clear();
    EXPECT_FALSE(g.XmlLoad(prompter, written("other.gls", "<?xml version=\"1.0\"?><Questionnaire/>")));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).text,
        "This file is not a valid " + appBranding().ProductNameShort + " property file.");
    EXPECT_EQ(prompter.messages().at(0).title, "File Error");

    // Something other than an element among the items: reported, the items before it stay,
    // elements of other names are passed over.
    prompter.clear();
    const QString reports = ModelTest::reportsOf([&] {
        EXPECT_FALSE(g.XmlLoad(prompter,
            written("comment.gls",
                "<?xml version=\"1.0\"?><Glossary><Note/><GlossaryItem term=\"a\">x</GlossaryItem><!-- c -->"
                "<GlossaryItem term=\"b\">y</GlossaryItem></Glossary>")));
    });
    EXPECT_TRUE(reports.contains(TestEnv::report("XmlLoad", 13))) << reports.toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(termsAndIndexes(g), QStringList({ "kept#0", "a#1" }));
    EXPECT_TRUE(installed.messages().isEmpty());
}

TEST_F(GlossaryTest, ASaveThatFailsIsReportedAndLeavesTheOldFile)
{
    ScriptedPrompter prompter;
    Glossary g;
    g.AddItem(item("term", "definition"));
    QString reports = ModelTest::reportsOf([&] { EXPECT_FALSE(g.XmlSave(scratch("no/such/folder/x.gls"))); });
    EXPECT_TRUE(reports.contains("'XmlSave'")) << reports.toStdString();

    const QString path = written("old.gls", fixtureBytes("glossary.gls"));
    for (int i = 0; i < 200; ++i)
        g.AddItem(item(QStringLiteral("term%1").arg(i), QString(200, u'x')));
    {
        TestEnv::FileSizeLimit limit(4096);
        reports = ModelTest::reportsOf([&] { EXPECT_FALSE(g.XmlSave(path)); });
    }
    EXPECT_TRUE(reports.contains("'XmlSave'")) << reports.toStdString();
    EXPECT_EQ(TestEnv::readBytes(path), fixtureBytes("glossary.gls"));
}

TEST_F(GlossaryTest, TermsMatchAsWholeWordsLiterallyAndWithLetterCase)
{
    struct Case {
        const char* term;
        const char* text;
        bool matches;
    };
    // clang-format off
    const Case cases[] = {
        { "cat",  "The cat sat.",            true  },
        { "cat",  "Pick a category",         false },
        { "cat",  "Cat lovers",              false }, // letter case counts
        { "cat",  "",                        false },
        // A boundary needs a word character on one side: after a term's last point or plus
        // only a letter, digit or underscore makes one.
        { "e.g.", "fruit, e.g.apples",       true  },
        { "e.g.", "fruit, eXgXapples",       false }, // the points are literal
        { "e.g.", "fruit, e.g. apples",      false },
        { "C++",  "use C++11 daily",         true  },
        { "C++",  "use xC++11 daily",        false }, // a word character before the C
        { "C++",  "We use C++ daily",        false },
        { "BMI",  "Your BMI_score",          false }, // the underscore is a word character
        { "BMI",  "Your (BMI) value",        true  },
        { "",     "any words at all",        false }, // an empty term matches nothing
    };
    // clang-format on
    for (const Case& c : cases) {
        Glossary g;
        g.AddItem(item(QString::fromUtf8(c.term)));
        EXPECT_EQ(g.MatchingItems(QString::fromUtf8(c.text)).Count(), c.matches ? 1 : 0) << c.term << " in " << c.text;
    }
}

TEST_F(GlossaryTest, MatchesKeepTheGlossaryOrderAndListEachItemOnce)
{
    Glossary g;
    g.AddItem(item("dog"));
    g.AddItem(item(""));
    g.AddItem(item("cat"));
    g.AddItem(item("bird"));
    const Glossary::ItemList found = g.MatchingItems("cat and dog, dog and cat");
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.Item(1), g.Items().Item(1));
    EXPECT_EQ(found.Item(2), g.Items().Item(3));
}

} // namespace
