// The chart file and the chart format file: written the same way every time, read back whole,
// refused with a message when they hold anything else, and written where the path says.
#include "ReportsTestSupport.h"

#include "files/FileHeader.h"
#include "reports/ChartFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using ReportsTest::chartOf;
using ReportsTest::Fixture;
using ReportsTest::richChart;

// Whole charts, formats alone and chart slides all begin with these bytes, so the header does not
// tell them apart. A file without it is refused as no chart file; with it, the refusal depends on
// what follows.
const QByteArray kHeader("VELMORA CHARTFX3 FORMAT");

using ChartFile = Fixture;

TEST_F(ChartFile, SavedReadAndSavedAgainGivesTheSameBytes)
{
    // A value of -0 and a control character in a label (what the fuzzer once found).
    const ChartModel odd = chartOf({ QStringLiteral("1\x18-24") }, { "s" }, { { -0.0 } });
    // An empty chart, a full one and the odd one share one path, so from the second on the save
    // also has to replace an existing file.
    for (const ChartModel& chart : { ChartModel(), richChart(), odd }) {
        const QString path = TestEnv::root() + QStringLiteral("/slide.tmp");
        ASSERT_TRUE(operations().cfx_FileSave(chart, path, ChartFileContent::Chart));
        const QByteArray first = TestEnv::readBytes(path);
        EXPECT_TRUE(
            first.startsWith(kHeader + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<chart content=\"chart\">"));

        // Starting from other data shows that opening replaces everything; with an empty target, a
        // value the reader skipped could pass as read.
        ChartModel read = chartOf({ "other" }, { "data" }, { { 1 } });
        ASSERT_TRUE(operations().cfx_FileOpen(read, path, ChartFileContent::Chart));
        EXPECT_EQ(read, chart);
        ASSERT_TRUE(operations().cfx_FileSave(read, path, ChartFileContent::Chart));
        // Comparing bytes finds what comparing numbers cannot: -0.0 == 0.0 is true in C++, so a
        // sign lost in reading could pass the check of the charts but would show in the second
        // file.
        EXPECT_EQ(TestEnv::readBytes(path), first);
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(ChartFile, AFormatFileChangesTheLookAndKeepsTheData)
{
    const QString path = TestEnv::root() + QStringLiteral("/look.chf");
    const ChartModel format = richChart();
    ASSERT_TRUE(operations().cfx_FileSave(format, path, ChartFileContent::Format));
    // A format file leaves the data element out altogether, which is what lets a template be
    // applied to a chart with other points and series.
    EXPECT_FALSE(TestEnv::readBytes(path).contains("<data"));
    EXPECT_TRUE(TestEnv::readBytes(path).startsWith(kHeader));

    const ChartModel data = chartOf({ "Yes", "No" }, { "Count" }, { { 40, 2 } });
    ChartModel chart = data;
    // Applying takes gallery, stacking, titles, looks, fonts and value scale from the file. The
    // titles count as format here, so the chart gets those of richChart too.
    ASSERT_TRUE(operations().cfx_ApplyTemplate(chart, path));
    EXPECT_EQ(chart.gallery(), ChartGallery::Area);
    EXPECT_EQ(chart.stacking(), ChartStacking::Stacked100);
    EXPECT_EQ(chart.title(ChartTitle::Top), QStringLiteral("Age & sex"));
    EXPECT_EQ(chart.title(ChartTitle::Bottom), QStringLiteral("Line one\r\nline two"));
    EXPECT_EQ(chart.look(1), format.look(1));
    EXPECT_EQ(chart.font(ChartElement::Values), format.font(ChartElement::Values));
    EXPECT_EQ(chart.valueScale(), format.valueScale());
    // The data text holds legends, labels and values together, so this one comparison shows that
    // the template changed none of them.
    EXPECT_EQ(chart.dataText(), data.dataText());
    EXPECT_EQ(status, QStringList { QStringLiteral("The template was applied to the current slide.") });

    // The format alone, read as a whole chart, is a chart without data.
    ChartModel whole = data;
    // The target begins with two points and one series. Counts of 0 afterwards show that opening
    // replaces the data, where applying the same file as a template kept it.
    ASSERT_TRUE(operations().cfx_FileOpen(whole, path, ChartFileContent::Chart));
    EXPECT_EQ(whole.pointCount(), 0);
    EXPECT_EQ(whole.seriesCount(), 0);
}

TEST_F(ChartFile, AChartSlideOnItsOwnCarriesItsTitleAndTemplateCode)
{
    // A template code holds line ends, tabs, quotes and tags; they all come back.
    const ChartSlideFacts facts { QStringLiteral("Age \"groups\" & <more>"),
        QStringLiteral("<slide> \r<chart type=\"pie\" top='Age'>\r\n<table>\t<tr><td>x</td></tr>\r</table>\r</chart>\r"
                       "</slide>") };
    // The bytes are made and read in memory first, without a file, so that the slide's title and
    // code can be looked at; cfx_FileOpen below hands back just a chart.
    const QByteArray bytes = ChartFile_SlideBytes(richChart(), facts);
    EXPECT_TRUE(bytes.startsWith(kHeader));
    const ChartFileRead read = ChartFile_Read(bytes);
    // This has to stop the test on failure, because the next line dereferences the optional, which
    // is undefined when it is empty. The same holds for the slide below.
    ASSERT_TRUE(read.chart.has_value());
    EXPECT_EQ(*read.chart, richChart());
    ASSERT_TRUE(read.slide.has_value());
    // XML readers turn a plain CR or CR LF into a single LF. The code mixes lone \r with \r\n, so
    // it comes back equal only if the writer stores these characters in a form that survives
    // reading.
    EXPECT_EQ(*read.slide, facts);
    EXPECT_EQ(ChartFile_SlideBytes(*read.chart, *read.slide), bytes);

    // Any other chart file carries none, and a chart slide's file reads as its chart.
    EXPECT_FALSE(ChartFile_Read(ChartFile_Bytes(richChart(), ChartFileContent::Chart)).slide.has_value());
    const QString path = TestEnv::root() + QStringLiteral("/slide.slx");
    TestEnv::writeBytes(path, bytes);
    ChartModel chart;
    // The extra title and template code do not disturb an ordinary open: the file is accepted as a
    // chart and its chart part is complete.
    ASSERT_TRUE(operations().cfx_FileOpen(chart, path, ChartFileContent::Chart));
    EXPECT_EQ(chart, richChart());
}

TEST_F(ChartFile, AnythingElseAfterTheHeaderIsRefusedWithItsName)
{
    const QString path = TestEnv::freshDir(QStringLiteral("Old Slides")) + QStringLiteral("/CHART1.TMP");
    // The problem is a fragment looked for inside the message, not the full text, so a row may
    // give just the words that tell its refusal from the others.
    struct Refused {
        const char* name;
        QByteArray bytes;
        const char* problem;
    };
    // After the header, anything without a chart element counts as a file of an earlier version,
    // while a chart element with bad content counts as damaged. One value for two points is a
    // short series, 1e999 lies beyond the range of a double (about 1.8e308), and "12" has two
    // digits where eight are needed. The first row gives its length, 7, because a plain string
    // would end at the zero byte.
    const QList<Refused> cases = {
        { "an earlier chart component's chart",
            kHeader + QByteArray("\x01\x00\x07\x00\xff\xfe\x10", 7) + QByteArray(200, 'A'),
            "saved by an earlier version of the program" },
        { "a header alone", kHeader, "saved by an earlier version of the program" },
        { "another XML document", kHeader + "<?xml version=\"1.0\"?><slide/>", "saved by an earlier version" },
        { "no header", "<?xml version=\"1.0\"?><chart/>", "The file is not a chart file." },
        { "a text slide", "VELMORA TX5 FILE FORMAT<chart/>", "The file is not a chart file." },
        { "an unknown kind of chart", kHeader + "<chart><type gallery=\"RADAR\" style=\"00000000\"/></chart>",
            "damaged: the kind of chart is unknown" },
        { "a series short of a value",
            kHeader + "<chart><data><point label=\"a\"/><point/><series values=\"1\"/></data></chart>",
            "damaged: a series does not have one value for every point" },
        { "a value that is no number", kHeader + "<chart><data><point/><series values=\"1e999\"/></data></chart>",
            "damaged: a value is not a number" },
        { "a style of other digits", kHeader + "<chart><type gallery=\"BAR\" style=\"12\"/></chart>",
            "damaged: the style flags are not eight hexadecimal digits" },
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages add up in the prompter; without clearing, the count of one below would fail
        // from the second row on.
        prompter.clear();
        TestEnv::writeBytes(path, c.bytes);
        // A full chart is the target, so a reader that changed it before finding the damage would
        // be noticed.
        ChartModel chart = richChart();
        EXPECT_FALSE(operations().cfx_FileOpen(chart, path, ChartFileContent::Chart));
        EXPECT_EQ(chart, richChart());
        ASSERT_EQ(prompter.messages().size(), 1);
        const QString text = prompter.messages().first().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("An error occurred while opening a Velmora Chart file /")))
            << text.toStdString();
        // The message shows the all-capitals CHART1.TMP as Chart1.tmp and leaves the mixed-case
        // folder as it is. This concerns the shown name alone: the file itself was found, or the
        // problem would not be about its contents.
        EXPECT_TRUE(text.contains(QStringLiteral("/Old Slides/Chart1.tmp"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.problem))) << text.toStdString();
        EXPECT_EQ(prompter.messages().first().icon, PromptIcon::Critical);
    }
    // A format that cannot be read is not applied, and nothing says it was.
    ChartModel chart = richChart();
    // The path still holds the bytes of the last row, the chart with the two-digit style, so
    // applying it as a template fails in the reader.
    EXPECT_FALSE(operations().cfx_ApplyTemplate(chart, path));
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(ChartFile, AMissingFileIsNamedInTheMessage)
{
    ChartModel chart;
    EXPECT_FALSE(
        operations().cfx_FileOpen(chart, TestEnv::root() + QStringLiteral("/gone.cht"), ChartFileContent::Chart));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.contains(QStringLiteral("Chart file /")));
    // A file that cannot be opened is described by an error number, where a file that was read and
    // refused gets a worded problem.
    EXPECT_TRUE(prompter.messages().first().text.contains(QStringLiteral("ERROR 53")));
}

TEST_F(ChartFile, PathsWithCapitalsAreUsedAsTheyAre)
{
    // Folders and names with capitals name other files than their lower-case forms here.
    const QString folder = TestEnv::freshDir(QStringLiteral("Survey Results/Q1 Charts"));
    const QString path = folder + QStringLiteral("/Age Chart.CHT");
    const ChartModel chart = richChart();
    ASSERT_TRUE(operations().cfx_FileSave(chart, path, ChartFileContent::Chart));
    EXPECT_TRUE(QFileInfo::exists(path));
    // The list must hold exactly this one name, so a save that left a second file beside the
    // chart, or changed the spelling, fails here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("Age Chart.CHT") });
    // toLower changes the folders as well as the file name. On a file system that ignores case
    // both paths would find the same file and this check would fail.
    EXPECT_FALSE(QFileInfo::exists(path.toLower()));
    ChartModel read;
    ASSERT_TRUE(operations().cfx_FileOpen(read, path, ChartFileContent::Chart));
    EXPECT_EQ(read, chart);
}

TEST_F(ChartFile, AFailedSaveKeepsTheFileThatWasThere)
{
    const QString path = TestEnv::root() + QStringLiteral("/kept.cht");
    const ChartModel small = chartOf({ "a" }, { "s" }, { { 1 } });
    ASSERT_TRUE(operations().cfx_FileSave(small, path, ChartFileContent::Chart));
    const QByteArray before = TestEnv::readBytes(path);
    {
        // The limit is the size of the small chart's file plus 100 bytes, too little for
        // richChart, so the save has to fail on the way. The inner block ends the limit object
        // before the file is read back and the next save is tried.
        TestEnv::FileSizeLimit limit(before.size() + 100);
        EXPECT_FALSE(operations().cfx_FileSave(richChart(), path, ChartFileContent::Chart));
    }
    // Writing straight over the old file would leave it cut off or mixed here; the old bytes must
    // be complete after a failure.
    EXPECT_EQ(TestEnv::readBytes(path), before);
    EXPECT_TRUE(ReportsTest::reported(QStringLiteral("cfx_FileSave"), 61));
    // A folder that is not there.
    EXPECT_FALSE(
        operations().cfx_FileSave(small, TestEnv::root() + QStringLiteral("/no/such/x.cht"), ChartFileContent::Chart));
    // The count covers the whole test: one report for each of the two failed saves and none for
    // the first, successful one.
    EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("cfx_FileSave")), 2);
}

} // namespace
