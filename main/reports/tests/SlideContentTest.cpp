// Slides' content files and slide files: each kind saved and loaded back, the table's layout by
// its template code, slides inserted from slide files and the files refused, text slides whose
// title needs escaping in RTF, the text that is no RTF, and the chart of a chart slide by type.
#include "PresentationTestSupport.h"

#include "answers/SlideMarkup.h"
#include "files/FileHeader.h"
#include "host/Win1252.h"
#include "reports/ChartFile.h"

#include <QFileInfo>

namespace {

using PresentationTest::Fixture;
using ReportsTest::richChart;

using SlideContentTest = Fixture;

// Short names keep the expected slide sequences readable, as in the list { T, X, C } that the
// slide file test compares with kinds().
constexpr SlideKind T = SlideKind::Table;
constexpr SlideKind C = SlideKind::Chart;
constexpr SlideKind X = SlideKind::Text;

// Each kind goes through the same round: display the slide, fill its view, save, and keep the
// bytes of the content file. Only when all three are saved is each slide displayed again, and then
// both the view and the bytes are compared, so a loss in either direction shows.
TEST_F(SlideContentTest, ContentFilesOfEachKindSaveAndLoadBackEqual)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Table"));
    addSlide(C, QStringLiteral("Chart"));
    addSlide(X, QStringLiteral("Text"));

    // A table of texts in and beyond Windows-1252, with an empty cell and an empty last row.
    Preso_DspSld(p, 1, true, false);
    // A reference to the view's own grid, not a copy: whatever is displayed later changes what it
    // reads.
    GridStore& table = views.table();
    table.resize(5, 4);
    const QStringList cells = { "Q1", "Men", "Women", "caf\u00e9 \u00bd", "12", "", "\u4e2d\u6587", "0.5", "7" };
    // The nine texts fill rows 1 to 3 and columns 1 to 3, leaving row 0 and column 0 alone. The
    // empty text has index 5 and lands in row 1 + 5 / 3 = 2, column 1 + 5 % 3 = 3; row 4 gets no
    // text at all.
    for (int i = 0; i < cells.size(); ++i)
        table.setText(1 + i / 3, 1 + i % 3, cells.at(i));
    // The expected table has to be held apart from the live grid, which the later displays reuse.
    // Only the size and the texts are copied, so cell formats take no part in the comparison.
    const GridStore savedTable = [&] {
        GridStore copy;
        copy.resize(table.rows(), table.cols());
        for (int r = 0; r < table.rows(); ++r)
            for (int c = 0; c < table.cols(); ++c)
                copy.setText(r, c, table.text(r, c));
        return copy;
    }();
    Preso_SaveCurSld(p);
    const QByteArray tableBytes = content(1);
    // The three bytes are the UTF-8 byte order mark. The Chinese cell has no code in Windows-1252,
    // so the file must be in Unicode to keep it.
    EXPECT_TRUE(tableBytes.startsWith("\xEF\xBB\xBF")) << "characters beyond Windows-1252 are kept";

    // The chart with every part of its look.
    Preso_DspSld(p, 2, true, false);
    views.chart() = richChart();
    Preso_SaveCurSld(p);
    const QByteArray chartBytes = content(2);

    // Rich text: a bold word, a second paragraph, characters beyond Windows-1252.
    Preso_DspSld(p, 3, true, false);
    // The backslash and the braces are control characters of RTF and come back as typed only if
    // they are escaped on saving and unescaped on loading.
    views.text().setText(QStringLiteral("Bold start\nsecond paragraph \u00e9 \u4e2d \\ {braces}"));
    // Covers the four letters of "Bold", so the formatting ends inside the first paragraph.
    views.text().select(0, 4);
    views.text().setFontBold(true);
    Preso_SaveCurSld(p);
    const QByteArray textBytes = content(3);
    ASSERT_TRUE(textBytes.startsWith("{\\rtf"));

    // Each slide loads back into an emptied view as it was saved, and saves the same bytes.
    Preso_DspSld(p, 1, true, false);
    // The size is asserted, not just expected, because the loop below runs over the size of one
    // grid while it indexes both.
    ASSERT_EQ(table.rows(), savedTable.rows());
    ASSERT_EQ(table.cols(), savedTable.cols());
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.cols(); ++c)
            EXPECT_EQ(table.text(r, c), savedTable.text(r, c)) << r << "," << c;
    EXPECT_EQ(content(1), tableBytes);

    // The view is blanked first, so that the equality below can come only from loading the content
    // file.
    views.chart() = ChartModel();
    Preso_DspSld(p, 2, false, false);
    EXPECT_EQ(views.chart(), richChart());
    EXPECT_EQ(content(2), chartBytes);

    views.text().setText(QStringLiteral("something else"));
    Preso_DspSld(p, 3, false, false);
    EXPECT_EQ(views.text().Text(), QStringLiteral("Bold start\nsecond paragraph \u00e9 \u4e2d \\ {braces}"));
    // Comparing the plain text says nothing of formatting, so a place within the bold word is
    // looked at separately.
    views.text().select(1, 1);
    EXPECT_EQ(views.text().FontBold(), 1);
    EXPECT_EQ(content(3), textBytes);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST_F(SlideContentTest, ATablesTemplateCodeDecidesHowItIsLaidOut)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Table"));
    struct LayoutCase {
        const char* code;
        bool editable;
        bool fitColumns; // every computed table shows its columns whole
        bool boldHeading; // a question's table starts with its question line in bold
    };
    // The first code has an empty title and heading and counts as a table to be typed in, despite
    // the blanks and carriage returns around its tags. The type is matched with its case: "banner"
    // and "gap" drop the bold heading, while "BANNER" is not recognised and is laid out like a
    // question's table without a type.
    const LayoutCase cases[] = {
        { "<slide> \r<table title=\"\" heading=\"\"> </table>\r</slide>", true, false, false },
        { "<slide><table title=\"Age\" heading=\"Q3\"><tr><th>Age</th></tr></table></slide>", false, true, true },
        { "<slide><table title=\"Age\" heading=\"Q3\" type=\"banner\"></table></slide>", false, true, false },
        { "<slide><table title=\"Age\" heading=\"Q3\" type=\"gap\"></table></slide>", false, true, false },
        { "<slide><table title=\"Age\" heading=\"Q3\" type=\"BANNER\"></table></slide>", false, true, true },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.code);
        // All cases run on the same slide, so each load must set every layout flag anew and not
        // leave what the previous case set.
        Preso_SetCurSldTemCde(p, QLatin1String(c.code));
        ASSERT_TRUE(Preso_LoadCurSld(p));
        EXPECT_EQ(views.tableEditable, c.editable);
        EXPECT_EQ(views.tableFitColumns, c.fitColumns);
        const GridCellFormat* first = views.table().format(1, 1);
        // A cell may have no format, or one that does not set bold; both count as not bold. The
        // order of the tests matters, as the pointer is read only once it is known not to be null.
        EXPECT_EQ(first && first->isSet(GridCellFormat::Bold) && first->bold, c.boldHeading);
        // The template code changes the layout only: the slide's own text stays in the cell in all
        // the cases.
        EXPECT_EQ(views.table().text(1, 1), QStringLiteral("Table"));
        EXPECT_EQ(state().LoadedSlide, 1);
    }
}

TEST_F(SlideContentTest, SlideFilesBecomeTextAndChartSlides)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("First"));
    const QString folder = TestEnv::freshDir(QStringLiteral("slides"));

    // A text slide file: the header, then the rich-text control's own format.
    RichText source;
    source.setText(QStringLiteral("Findings\nMost respondents answered \u00e9"));
    const QString textFile = folder + QLatin1String("/findings.sld");
    // The length is given, so exactly the header's width is taken from the constant, and the
    // control's format starts right after it.
    TestEnv::writeBytes(textFile, QByteArray(kFileHeaderTx5.data(), kFileHeaderWidth) + source.toNative());
    ASSERT_TRUE(Preso_InsSldFil(p, textFile));
    // The new slide goes in after the current one and becomes current itself, which is why the
    // chart inserted next ends up third.
    EXPECT_EQ(state().SlideCount, 2);
    EXPECT_EQ(state().CurrentSlide, 2);
    EXPECT_EQ(state().slide(2).Kind, X);
    // Neither a title nor a template code is made up for an inserted slide, not even from the
    // file's name.
    EXPECT_EQ(state().slide(2).Title, QString());
    EXPECT_EQ(code(2), QString());
    EXPECT_EQ(views.text().Text(), source.Text());
    EXPECT_EQ(view.shown.last(), int16_t(X));

    // A chart slide file: the chart file.
    const QString chartFile = folder + QLatin1String("/ages.sld");
    // Unlike the text slide above, nothing is put in front here: the bytes of the chart file are
    // the whole slide file.
    TestEnv::writeBytes(chartFile, ChartFile_Bytes(richChart(), ChartFileContent::Chart));
    ASSERT_TRUE(Preso_InsSldFil(p, chartFile));
    EXPECT_EQ(kinds(), QList<SlideKind>({ T, X, C }));
    EXPECT_EQ(state().CurrentSlide, 3);
    EXPECT_EQ(state().slide(3).Title, QString());
    EXPECT_EQ(code(3), QString());
    EXPECT_EQ(views.chart(), richChart());
    EXPECT_EQ(content(3), ChartFile_Bytes(richChart(), ChartFileContent::Chart));
    EXPECT_EQ(state().LoadedSlide, 3);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(state().Modified);
}

TEST_F(SlideContentTest, FilesThatHoldNoSlideAreRefusedWithTheirMessage)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("First"));
    const QString folder = TestEnv::freshDir(QStringLiteral("slides"));
    const QString questionnaire = folder + QLatin1String("/survey.vqx");
    TestEnv::writeBytes(questionnaire, "<?xml version=\"1.0\"?>\r\n<questionnaire/>\r\n");
    const QString earlier = folder + QLatin1String("/earlier.sld");
    TestEnv::writeBytes(earlier, QByteArray("VELMORA TX5 FILE FORMAT") + QByteArray("\x01\x02\x00binary", 9));
    const QString damagedChart = folder + QLatin1String("/damaged.sld");
    // The start passes for a chart file but next to nothing follows, so the refusal comes from
    // reading the chart and shows the chart operations' dialog.
    TestEnv::writeBytes(damagedChart, QByteArray("VELMORA CHARTFX3 FORMAT") + "\x07\x00\x01");
    const QString missing = folder + QLatin1String("/missing.sld");

    struct RefusalCase {
        QString path;
        QString message; // empty: the chart operations' error dialog
    };
    // A folder exists but is no file, and gets the message for a wrong format, not the one for a
    // missing file.
    const RefusalCase cases[] = {
        { questionnaire,
            QLatin1String("The file ") + questionnaire
                + QLatin1String(" is not in the expected format or has become damaged in some way.") },
        { missing, QLatin1String("The file ") + missing + QLatin1String(" could not be found.") },
        { folder,
            QLatin1String("The file ") + folder
                + QLatin1String(" is not in the expected format or has become damaged in some way.") },
        { earlier,
            QLatin1String("The file ") + earlier
                + QLatin1String(" holds a text slide saved by an earlier version of the program, whose text format "
                                "this version cannot read. It was not inserted.") },
        { damagedChart, QString() },
    };
    // One copy serves all the cases, since a refused file must leave the slides as they were.
    const PresentationState before = state();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Without this the count of one message below would include those of the earlier cases.
        prompter.clear();
        EXPECT_FALSE(Preso_InsSldFil(p, c.path));
        ASSERT_EQ(prompter.messages().size(), 1);
        if (c.message.isEmpty()) {
            const QString text = prompter.messages().first().text;
            // The dialog shows the name with a capital first letter: damaged.sld appears as
            // Damaged.sld.
            EXPECT_TRUE(text.contains(QStringLiteral(" Chart file ")) && text.contains(QStringLiteral("Damaged.sld"))
                && text.contains(QStringLiteral("ERROR 321")))
                << text.toStdString();
        } else {
            EXPECT_EQ(prompter.messages().first().text, c.message);
            EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Insert Slide From File"));
            EXPECT_EQ(prompter.messages().first().icon, PromptIcon::Information);
        }
        EXPECT_EQ(state().Slides, before.Slides);
        EXPECT_EQ(state().SlideCount, 1);
        EXPECT_EQ(state().CurrentSlide, 1);
    }
}

TEST_F(SlideContentTest, ATextSlidesTitleShowsAsTyped)
{
    newPresentation();
    const PresentationContext p = context();
    // The title as the markup writers put it: "&", "<", ">" and the double quote as references.
    const QString title = QStringLiteral("Costs \\ {net} & \"<3>\" and caf\u00e9 \u4e2d");
    // No quotes are added around the value here, so they have to come from slideAttribute.
    const QString tag = QLatin1String("<text title=") + slideAttribute(title) + QLatin1String(">");
    // The title passes through two notations: the references of the tag are decoded for the
    // slide's title, then backslash and braces are escaped for the RTF text.
    ASSERT_TRUE(Preso_InsTxtSld(p, tag, QStringLiteral("Body with {braces} and \\ too")));
    EXPECT_EQ(state().slide(1).Title, title);
    const QStringList paragraphs = views.text().Text().split(u'\n');
    ASSERT_GE(paragraphs.size(), 3);
    EXPECT_EQ(paragraphs.at(0), title);
    EXPECT_TRUE(views.text().Text().contains(QStringLiteral("Body with {braces} and \\ too")));
    // Written into the content file at once, and read back the same.
    views.text().setText(QString());
    // The view was blanked and the test never saves, so the title can return only if inserting the
    // slide wrote the content file itself.
    ASSERT_TRUE(Preso_LoadCurSld(p));
    EXPECT_EQ(views.text().Text().split(u'\n').at(0), title);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST_F(SlideContentTest, TextThatIsNoRtfIsReportedAndShownPlain)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(X, QStringLiteral("Notes"));
    // The text lacks the RTF opening, which is reported in the diagnostics but does not stop the
    // update: the words are shown as plain text.
    Preso_UpdateText(p, QStringLiteral("Just words, no rich text"));
    EXPECT_TRUE(ReportsTest::reported(QStringLiteral("Preso_UpdateText"), 0)) << "the assertion";
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("RTF text expected: Just words, no rich text")));
    EXPECT_EQ(views.text().Text(), QStringLiteral("Just words, no rich text"));
    views.text().setText(QString());
    // Loading into the blanked view shows that the plain text was also stored, not merely
    // displayed.
    ASSERT_TRUE(Preso_LoadCurSld(p));
    EXPECT_EQ(views.text().Text(), QStringLiteral("Just words, no rich text"));
}

TEST_F(SlideContentTest, TheChartOfAChartSlideByTypeName)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(C, QStringLiteral("Chart"));
    // Tab-separated lines: the first has an empty corner and the series' legend, each further one
    // a choice and its count.
    const QString fourChoices = QStringLiteral("\tCount\r\nYes\t4\r\nNo\t3\r\nMaybe\t2\r\nNever\t1\r\n");
    // A fifth choice goes just past the limit of four that the pie type names.
    const QString fiveChoices = fourChoices + QStringLiteral("Always\t5\r\n");
    struct TypeCase {
        const char* type;
        QString data;
        ChartGallery gallery;
        bool horizontal;
    };
    // The same type gives a pie for four choices and horizontal bars for five. Its name is matched
    // whatever its capitals and outer blanks. Columns share the gallery Bar with horizontal bars,
    // so only the horizontal flag tells them apart.
    const TypeCase cases[] = {
        { "Pie (for 2, 3 or 4 choices) otherwise horizontal bars", fourChoices, ChartGallery::Pie, false },
        { " PIE (FOR 2, 3 OR 4 CHOICES) OTHERWISE HORIZONTAL BARS ", fiveChoices, ChartGallery::Bar, true },
        { "pie (For 2, 3 Or 4 Choices) Otherwise Horizontal Bars", fiveChoices, ChartGallery::Bar, true },
        { "Columns", fiveChoices, ChartGallery::Bar, false },
        { "Line", fourChoices, ChartGallery::Line, false },
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        // The slide is reused, so each call must replace the whole chart: the "Columns" case fails
        // if the horizontal flag of the case before it remains.
        Preso_SetCurSldCht(p, QStringLiteral("Would you recommend us?"), QLatin1String(c.type), c.data,
            QStringLiteral("All respondents"));
        const ChartModel& chart = views.chart();
        EXPECT_EQ(chart.gallery(), c.gallery);
        EXPECT_EQ(chart.horizontal(), c.horizontal);
        EXPECT_EQ(chart.title(ChartTitle::Top), QStringLiteral("Would you recommend us?"));
        EXPECT_EQ(chart.title(ChartTitle::Bottom), QStringLiteral("All respondents"));
        EXPECT_EQ(chart.seriesLegend(0), QStringLiteral("Count"));
        // Points count from 0 and the heading line is not one of them, so the first is "Yes".
        EXPECT_EQ(chart.pointLabel(0), QStringLiteral("Yes"));
        // The question serves twice, as the chart's top title and as the slide's title, where it
        // replaces "Chart".
        EXPECT_EQ(state().slide(1).Title, QStringLiteral("Would you recommend us?"));
    }
}

} // namespace
