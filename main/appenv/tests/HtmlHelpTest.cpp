// The help: topic lines of the help map as text, and which page, search or contents each help
// request shows, over a small installation of help pages made by the test.
#include "appenv/HtmlHelp.h"
#include "AppEnvTestSupport.h"
#include "appenv/ApplicationData.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace AppEnvTest;

TEST(HelpMap, TopicLinesAreReadAsText)
{
    struct Case {
        QString line;
        int id;
    };
    // clang-format off
    const QList<Case> cases = {
        { R"(<Topic helptopic="A" contextid="12"/>)",          12 },
        { R"(<Topic helptopic="A" contextid='13'/>)",          13 }, // single quotes
        { R"(<Topic helptopic="A" contextid=14>)",             14 }, // bare value up to ">"
        { R"(<Topic helptopic="A" contextid=15 page="x">)",    15 }, // bare value up to the blank
        { R"(<Topic helptopic="A" CONTEXTID="16"/>)",          16 }, // attribute name in any case
        { "contextid=\"17\" helptopic=\"A\"",                  17 }, // the name starts the line
        { "<Topic helptopic=\"A\"\tContextId=\"18\"/>",        18 }, // after a tab
        { R"(<Topic helptopic="A" contextid="19abc"/>)",       19 }, // the leading number
        { R"(<Topic helptopic="A" xcontextid="20"/>)",         0 },  // not preceded by a blank
        { R"(<Topic helptopic="A" contextid = "21"/>)",        0 },  // blanks around "="
        { R"(<Topic HELPTOPIC="A" contextid="22"/>)",          0 },  // the topic's attribute is exact
        { R"(<Topic helptopic="a" contextid="23"/>)",          0 },  // so is the topic
        { R"(<Topic helptopic = "A" contextid="24"/>)",        0 },
        { R"(<Topic helptopic="AB" contextid="25"/>)",         0 },  // a longer topic
        { R"(<Topic helptopic="A"/>)",                         0 },  // no number
        { R"(<Topic helptopic="A" contextid="none"/>)",        0 },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(HelpMap_ContextId({ "<Help>", c.line, "</Help>" }, "A"), c.id) << c.line.toStdString();
    // The first line of the topic counts.
    EXPECT_EQ(
        HelpMap_ContextId({ R"(<T helptopic="A" contextid="1"/>)", R"(<T helptopic="A" contextid="2"/>)" }, "A"), 1);
    EXPECT_EQ(HelpMap_Attribute(R"(<T helptopic="A" contextid="1" page='x y.htm'/>)", "page"), "x y.htm");
}

namespace {

// Records what the help shows.
class RecordingViewer : public HelpViewer {
public:
    void showPage(const QString& path) override { shown << "page " + QFileInfo(path).fileName(); }
    void showSearch() override { shown << "search"; }
    void showUsingHelp() override { shown << "using help"; }
    QString activeFormCaption() const override { return "Insert Table"; }
    QStringList shown;
};

// An installation of the test's own with three help pages and the help map; restores the
// installation folder afterwards.
class HelpFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString& install = mInstall.path;
        QDir(install).mkpath("Help");
        QDir(install).mkpath("Reserved");
        for (const char* page : { "index.htm", "table.htm", "nohelp.htm" })
            TestEnv::writeBytes(install + "/Help/" + page, "<html><body>page</body></html>");
        TestEnv::writeBytes(install + "/Reserved/Help System.xml",
            "<?xml version=\"1.0\"?>\r\n<Help>\r\n"
            "<Topic helptopic=\"XX/I/Table\" contextid=\"1201\" page=\"table.htm\"/>\r\n"
            "<Topic helptopic=\"XX/H//No Help Topic\" contextid=\"1001\" page=\"nohelp.htm\"/>\r\n"
            "<Topic helptopic=\"Escaping\" contextid=\"1002\" page=\"../Reserved/Help System.xml\"/>\r\n"
            "<Topic helptopic=\"Gone\" contextid=\"1003\" page=\"gone.htm\"/>\r\n"
            "</Help>\r\n");
        appData().Initialize(prompter);
        HtmlHelp_Reset();
        HtmlHelp_Init("Help/index.htm");
        TestEnv::clearDiagnostics();
    }
    void TearDown() override { HtmlHelp_Reset(); }

    RecordingViewer viewer;
    ScriptedPrompter prompter;

private:
    const InstallFolder mInstall { "install" };
};

} // namespace

TEST_F(HelpFixture, TopicsOpenTheirPagesOrTheContents)
{
    // clang-format off
    const QList<QPair<QString, QString>> cases = {
        { "XX/I/Table",      "page table.htm" },
        { "Not In The Map",  "page index.htm" }, // a missing topic opens the contents
        { "Escaping",        "page index.htm" }, // a page outside the help folder is not shown
        { "Gone",            "page index.htm" }, // nor a page that is not installed
        { "Answer Search",   "search" },
        { "XX/H/Using Help", "using help" },
    };
    // clang-format on
    for (const auto& [topic, shown] : cases) {
        viewer.shown.clear();
        HtmlHelp_Show(prompter, &viewer, topic);
        EXPECT_EQ(viewer.shown, QStringList { shown }) << topic.toStdString();
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
    // Only the viewer a request is handed shows it; without one nothing is shown.
    RecordingViewer other;
    viewer.shown.clear();
    HtmlHelp_Show(prompter, &viewer, "XX/I/Table");
    HtmlHelp_Show(prompter, nullptr, "XX/I/Table");
    EXPECT_EQ(viewer.shown, QStringList { "page table.htm" });
    EXPECT_TRUE(other.shown.isEmpty());
}

TEST_F(HelpFixture, FOneShowsTheTopicAndOnlyForFOne)
{
    HtmlHelp_F1Show(prompter, &viewer, 113, "XX/I/Table");
    HtmlHelp_F1Show(prompter, &viewer, 13, "");
    EXPECT_TRUE(viewer.shown.isEmpty());
    HtmlHelp_F1Show(prompter, &viewer, 112, "XX/I/Table");
    EXPECT_EQ(viewer.shown, QStringList { "page table.htm" });
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST_F(HelpFixture, FOneWithoutATopicShowsNoHelpTopicAndReportsTheForm)
{
    HtmlHelp_F1Show(prompter, &viewer, 112, "");
    EXPECT_EQ(viewer.shown, QStringList { "page nohelp.htm" });
    EXPECT_TRUE(TestEnv::diagnostics().contains(
        "F1 help was desired for the form Insert Table but none was specified by the programmer."));
    EXPECT_TRUE(reported("HtmlHelp_F1Show", 32766));
}

TEST_F(HelpFixture, MissingPagesAreToldToTheUser)
{
    HtmlHelp_Init("Help/missing.htm");
    EXPECT_TRUE(TestEnv::diagnostics().contains("HtmlHelp_Init"));
    EXPECT_TRUE(HtmlHelp_File().isEmpty());
    HtmlHelp_Show(prompter, &viewer, "XX/I/Table");
    EXPECT_TRUE(viewer.shown.isEmpty());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(
        prompter.messages().at(0).text, "Missing help file. Please ensure that you have installed all of the files.");
    EXPECT_EQ(prompter.messages().at(0).title, "Help Error");
    // A help file named outside the installation is not bound.
    HtmlHelp_Init("../install/Help/index.htm");
    EXPECT_TRUE(HtmlHelp_File().isEmpty());
}

TEST_F(HelpFixture, AMapWithLineFeedsReadsLineByLine)
{
    TestEnv::writeBytes(appData().ReservedDir + "Help System.xml",
        "<Help>\n<Topic helptopic=\"First\" contextid=\"1001\" page=\"nohelp.htm\"/>\n"
        "<Topic helptopic=\"XX/I/Table\" contextid=\"1201\" page=\"table.htm\"/>\n</Help>\n");
    HtmlHelp_Show(prompter, &viewer, "XX/I/Table");
    EXPECT_EQ(viewer.shown, QStringList { "page table.htm" });
}
