// The chart view drawing every kind of chart offscreen, what the model's titles, legends, values
// and grid flags become, printing on a PDF printer and the picture of a given size.
#include "PresentationsTestSupport.h"

#include "mainwindow/RecentFiles.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/ChartModule.h"
#include "presentations/ChartOutput.h"
#include "presentations/ChartView.h"
#include "presentations/charts/ChartDrawing.h"
#include "reports/ChartFile.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QValueAxis>
#include <QXYSeries>

namespace {

using PresentationsTest::chartOfType;
using PresentationsTest::pixelsNear;

// The charts drawn as the program draws them: by the module beside the test program.
class ChartViewTest : public ReportsTest::Fixture {
protected:
    // Shows the chart in a real view and returns what the widget painted. The view lives only for
    // this call, while the image is returned by value and outlives it.
    QImage viewPicture(const ChartModel& chart)
    {
        ChartView view(charts);
        cfx_SetPreferredDisplay(view);
        // A fixed size makes pixel counts comparable between charts and lets the caller check the
        // size of the picture.
        view.resize(640, 480);
        view.showChart(chart);
        view.show();
        // Layout and painting happen in the event loop, so pending events are handled before the
        // view is grabbed.
        QApplication::processEvents();
        return view.grab().toImage();
    }

    // Shared by the views, which take the pointer, and the print, save and copy functions, which
    // take a reference. Each test has its own fixture object and therefore its own module object.
    std::shared_ptr<ChartEngine> charts = std::make_shared<ChartModule>();
};

// Judges the drawing by its pixels: whatever the kind of chart, the colours the model holds for
// its first two looks must be found in the picture.
TEST_F(ChartViewTest, DrawsEveryKindOfChart)
{
    // Each name also becomes the name of a screenshot file, so two names must not differ only in
    // capitals or a percent sign.
    const char* const names[] = { "Area", "Bar", "Horizontal Bar", "Column", "Doughnut", "Line", "Pie", "Polar",
        "Scatter", "Spline", "Fit To Curve", "Stacked Column", "Stacked Bar", "Stacked Columns To 100%",
        "Stacked Bars To 100%", "Cube", "Surface", "High-Low", "Pareto" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const ChartModel chart = chartOfType(QLatin1String(name));
        const QImage picture = viewPicture(chart);
        ASSERT_EQ(picture.size(), QSize(640, 480));
        // Both series (a pie's first two slices) show in their own colours (areas side by side
        // let the white behind them show through).
        for (int s = 0; s < 2; ++s) {
            const QColor c = chart.look(s).colour;
            // The colour as it looks when drawn over white at 170/255, or two thirds, opacity. A
            // channel of 30 becomes (30 * 170 + 255 * 85) / 255 = 105, while 255 stays 255.
            const QColor onWhite((c.red() * 170 + 255 * 85) / 255, (c.green() * 170 + 255 * 85) / 255,
                (c.blue() * 170 + 255 * 85) / 255);
            // Either the full or the lightened colour will do, whichever covers more. The limit of
            // 100 out of 640 x 480 pixels keeps a few stray edge pixels from passing as a series.
            EXPECT_GT(std::max(pixelsNear(picture, c), pixelsNear(picture, onWhite)), 100) << s;
        }
        // "Stacked Columns To 100%" gives chart-stacked-columns-to-100.png.
        QString file = QString::fromLatin1(name).toLower().replace(u' ', u'-').remove(u'%') + QStringLiteral(".png");
        PresentationsTest::keepScreenshot(picture, QStringLiteral("chart-") + file);
    }
}

// Looks at the QChart objects instead of pixels, so titles, fonts, legend and grid can be compared
// exactly. ChartDrawing_Make is called again after each change, since a drawn chart does not
// follow its model.
TEST_F(ChartViewTest, TitlesLegendsValuesAndGridFollowTheModel)
{
    ChartModel chart = chartOfType(QStringLiteral("Stacked Column"));
    chart.setTitle(ChartTitle::Left, QStringLiteral("Respondents"));
    chart.setTitle(ChartTitle::Bottom, QStringLiteral("Age group"));
    chart.setTitle(ChartTitle::Right, QStringLiteral("Wave 2"));
    chart.setStyleBits(ChartStyle::ShowValues, true);
    // Vertical grid lines rise from the horizontal axis. That is why the left axis is expected
    // below to have its grid off and the bottom axis to have it on.
    chart.setGrid(ChartGrid::Vertical);
    chart.setFont(ChartElement::TopTitle, ChartFont { QStringLiteral("DejaVu Serif"), 15, true, false, false });
    std::unique_ptr<QChart> drawn = ChartDrawing_Make(chart);
    // The top title was not set here: it comes from chartOfType, which writes the type name into
    // it.
    EXPECT_EQ(drawn->title(), QStringLiteral("Respondents by age (Stacked Column)"));
    EXPECT_EQ(drawn->titleFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(drawn->titleFont().pointSizeF(), 15);
    EXPECT_TRUE(drawn->legend()->isVisible()); // stacked charts show their series legend
    const QList<QAbstractAxis*> left = drawn->axes(Qt::Vertical);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_EQ(left.first()->titleText(), QStringLiteral("Respondents"));
    EXPECT_FALSE(left.first()->isGridLineVisible());
    const QList<QAbstractAxis*> bottom = drawn->axes(Qt::Horizontal);
    // Titles are gathered from all the axes of a direction, because a side may have more than one.
    // The right title needs this most: the first vertical axis already carries "Respondents".
    QStringList horizontalTitles;
    for (QAbstractAxis* axis : bottom)
        horizontalTitles.append(axis->titleText());
    EXPECT_TRUE(horizontalTitles.contains(QStringLiteral("Age group")));
    EXPECT_TRUE(bottom.first()->isGridLineVisible());
    QStringList verticalTitles;
    for (QAbstractAxis* axis : drawn->axes(Qt::Vertical))
        verticalTitles.append(axis->titleText());
    EXPECT_TRUE(verticalTitles.contains(QStringLiteral("Wave 2")));
    // Value labels of bars are switched on the series through the common base class of the bar
    // series, so the cast need not name the stacked kind.
    EXPECT_TRUE(static_cast<QAbstractBarSeries*>(drawn->series().first())->isLabelsVisible());

    // A line chart without the flags: no legend, no values; the horizontal grid on.
    chart = chartOfType(QStringLiteral("Line"));
    chart.setGrid(ChartGrid::Horizontal);
    // Assigning the new chart destroys the old one along with its axes. The pointers in left and
    // bottom are dangling from here on, so the axes are asked for again.
    drawn = ChartDrawing_Make(chart);
    EXPECT_FALSE(drawn->legend()->isVisible());
    // Lines keep their value labels under a different property from bars, that of QXYSeries.
    EXPECT_FALSE(static_cast<QXYSeries*>(drawn->series().first())->pointLabelsVisible());
    // The reverse of the stacked chart above: horizontal lines belong to the vertical axis.
    EXPECT_TRUE(drawn->axes(Qt::Vertical).first()->isGridLineVisible());
    EXPECT_FALSE(drawn->axes(Qt::Horizontal).first()->isGridLineVisible());

    // A pie's legend names its slices when the point legend is on.
    chart = chartOfType(QStringLiteral("Pie"));
    drawn = ChartDrawing_Make(chart);
    EXPECT_TRUE(drawn->legend()->isVisible());
    // The type name switched the point legend on. Clearing that one flag must be enough to hide
    // the legend, with the type unchanged.
    chart.setStyleBits(ChartStyle::PointLegend, false);
    EXPECT_FALSE(ChartDrawing_Make(chart)->legend()->isVisible());
}

// The chart has two points, two series and a title on three sides, each text holding markup or an
// ampersand. Every place that shows a text has to escape it, and exactly once.
TEST_F(ChartViewTest, TextsShowAsTypedNeverAsMarkup)
{
    // Qt Charts reads its texts as rich text: what respondents and authors typed is escaped, and
    // a line break in a title breaks the line.
    ChartModel chart
        = ReportsTest::chartOf({ "<b>bold</b> & <18", "plain" }, { "<i>it</i>", "A&amp;B" }, { { 3, 4 }, { 5, 6 } });
    // The pair \r\n must come out as a single <br>. The break has to go in after the escaping, or
    // its own angle brackets would be escaped and shown as text.
    chart.setTitle(ChartTitle::Top, QStringLiteral("Top <u>u</u> & <18\r\nsecond line"));
    chart.setTitle(ChartTitle::Left, QStringLiteral("Left <b>x</b>"));
    // This text looks escaped already but must appear as it was typed, so its ampersand is escaped
    // too and the axis gets "&amp;amp;".
    chart.setTitle(ChartTitle::Bottom, QStringLiteral("Bottom &amp;"));
    chart.setStyleBits(ChartStyle::SeriesLegend, true);
    std::unique_ptr<QChart> drawn = ChartDrawing_Make(chart);
    EXPECT_EQ(drawn->title(), QStringLiteral("Top &lt;u&gt;u&lt;/u&gt; &amp; &lt;18<br>second line"));
    EXPECT_EQ(drawn->axes(Qt::Vertical).first()->titleText(), QStringLiteral("Left &lt;b&gt;x&lt;/b&gt;"));
    EXPECT_EQ(drawn->axes(Qt::Horizontal).first()->titleText(), QStringLiteral("Bottom &amp;amp;"));
    // The category axis holds the names of the points, which take a different way into the chart
    // from the titles.
    auto* categories = static_cast<QBarCategoryAxis*>(drawn->axes(Qt::Horizontal).first());
    EXPECT_EQ(categories->categories().first(), QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; &lt;18"));
    // With the series legend on, the markers carry the names of the series in their order.
    QStringList legend;
    for (QLegendMarker* marker : drawn->legend()->markers())
        legend.append(marker->label());
    EXPECT_EQ(legend, (QStringList { "&lt;i&gt;it&lt;/i&gt;", "A&amp;amp;B" }));
    PresentationsTest::keepScreenshot(ChartDrawing_Picture(chart, QSize(640, 480)), QStringLiteral("chart-texts.png"));

    // The same model as a pie: the legend now names the points, so the escaping is checked on the
    // slices as well.
    cfx_SetTypeFromStr(chart, QStringLiteral("Pie"));
    drawn = ChartDrawing_Make(chart);
    legend.clear();
    // Limited to the markers of the first series. Each series is drawn as a pie of its own, so the
    // whole legend could list the points more than once.
    for (QLegendMarker* marker : drawn->legend()->markers(drawn->series().first()))
        legend.append(marker->label());
    EXPECT_EQ(legend, (QStringList { "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;18", "plain" }));
}

// A fixed end of the value axis is a wish that the data can overrule: the axis is widened until
// each value fits. Both ends are tried, the minimum with -7 and the maximum with 20.
TEST_F(ChartViewTest, AFixedEndOfTheScaleHidesNoValue)
{
    ChartModel chart = chartOfType(QStringLiteral("Column"));
    chart.setValue(0, 0, -7);
    // Building the chart again from its own data text is what fixes the minimum here, with -7
    // already among the values.
    cfx_CreateChartFromData(chart, chart.dataText(), false); // the value axis starts at 0
    // Without a minimum fixed at 0, the checks that follow would prove nothing about a fixed end
    // giving way.
    ASSERT_EQ(chart.valueScale().minimum, 0.0);
    std::unique_ptr<QChart> drawn = ChartDrawing_Make(chart);
    const auto* axis = static_cast<QValueAxis*>(drawn->axes(Qt::Vertical).first());
    // An inequality, because the axis may go on to a round number below -7.
    EXPECT_LE(axis->min(), -7);
    EXPECT_GE(axis->max(), 31);

    // Without a value below it, the axis starts at the fixed 0 and ends at a round number.
    chart.setValue(0, 0, 12);
    // The fixed 0 is still in the model and holds again as soon as no value lies below it. The
    // largest value, 31, is rounded up to 40, and five ticks put the steps at 0, 10, 20, 30 and
    // 40.
    drawn = ChartDrawing_Make(chart);
    axis = static_cast<QValueAxis*>(drawn->axes(Qt::Vertical).first());
    EXPECT_EQ(axis->min(), 0);
    EXPECT_EQ(axis->max(), 40);
    EXPECT_EQ(axis->tickCount(), 5);
    // A fixed maximum below the largest value gives way to it.
    chart.setValueScale({ 0.0, 20.0, std::nullopt });
    drawn = ChartDrawing_Make(chart);
    axis = static_cast<QValueAxis*>(drawn->axes(Qt::Vertical).first());
    EXPECT_GE(axis->max(), 31);
}

// Pictures for looking at, with titles, values and legends all switched on. The check on the first
// colour only makes sure that a chart was drawn at all.
TEST_F(ChartViewTest, ScreenshotsOfTheCommonCharts)
{
    for (const char* name : { "Column", "Stacked Bars", "Pie", "Line" }) {
        SCOPED_TRACE(name);
        ChartModel chart = chartOfType(QLatin1String(name));
        chart.setTitle(ChartTitle::Left, QStringLiteral("Respondents"));
        chart.setTitle(ChartTitle::Bottom, QStringLiteral("Age group"));
        chart.setStyleBits(ChartStyle::ShowValues, true);
        chart.setStyleBits(ChartStyle::SeriesLegend, true);
        const QImage picture = viewPicture(chart);
        EXPECT_GT(pixelsNear(picture, chart.look(0).colour), 100);
        // The prefix chart-view- keeps these files apart from those of DrawsEveryKindOfChart,
        // which also has a "Column", a "Pie" and a "Line".
        PresentationsTest::keepScreenshot(
            picture, QStringLiteral("chart-view-") + QString::fromLatin1(name).toLower().replace(u' ', u'-') + ".png");
    }
}

// Prints to a PDF file and then examines its bytes, so no printer is needed.
TEST_F(ChartViewTest, PrintsOnePageHoldingTheChart)
{
    const QString pdf = TestEnv::freshDir(QStringLiteral("Printed Charts")) + QStringLiteral("/Chart.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ChartModel chart = chartOfType(QStringLiteral("Column"));
    // A title of several lines, one of them blank, takes height from the chart but must not push
    // anything onto a second page.
    chart.setTitle(ChartTitle::Bottom, QStringLiteral("All respondents\r\n\r\n1"));
    ASSERT_TRUE(cfx_FilePrint(*charts, chart, printer));
    // A PDF is complete only once painting on the printer has ended, so cfx_FilePrint must have
    // ended it before it returns.
    const QByteArray content = TestEnv::readBytes(pdf);
    // The copy for looking at is made only when the environment names a folder for it.
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        QFile::copy(pdf, out + QStringLiteral("/chart-print.pdf"));
    // The page tree is marked /Type /Pages, so the pattern asks for a character other than s after
    // /Page and counts only real pages.
    EXPECT_EQ(QString::fromLatin1(content).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
    // The chart is drawn, not pasted as a picture: no image in the page.
    EXPECT_FALSE(content.contains("/Subtype /Image"));
    // Guards against a page that exists but has nothing drawn on it.
    EXPECT_GT(content.size(), 2000);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST_F(ChartViewTest, APictureHasTheSizeAskedFor)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("Export Pictures"));
    const ChartModel chart = chartOfType(QStringLiteral("Stacked Bars"));
    // Both sizes are saved to the same path, so the second must replace the first. The tall, odd
    // 333 x 777 shows that neither the shape nor the numbers are adjusted.
    for (const QSize size : { QSize(600, 400), QSize(333, 777) }) {
        const QString path = folder + QStringLiteral("/Export.BMP");
        ASSERT_TRUE(ChartPicture_Save(*charts, chart, path, size));
        // Exactly one file, with its name as given: nothing is left beside it, and the ending in
        // capitals is accepted and kept.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("Export.BMP") });
        const QImage read(path, "BMP");
        EXPECT_EQ(read.size(), size);
        EXPECT_GT(pixelsNear(read, chart.look(0).colour), 100);
    }
    const QImage png = ChartDrawing_Picture(chart, QSize(200, 150));
    EXPECT_EQ(png.size(), QSize(200, 150));
    // The folder does not exist and is not created: saving returns false and reports the failure
    // under its own name.
    EXPECT_FALSE(ChartPicture_Save(*charts, chart, folder + QStringLiteral("/missing/x.png"), QSize(10, 10)));
    EXPECT_TRUE(ReportsTest::reported(QStringLiteral("ChartPicture_Save"), 75));
}

TEST_F(ChartViewTest, CopyPutsThePictureOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is shared by the whole test program, so its text is put back at the end.
    const QString before = clipboard->text();
    // Replaces whatever an earlier test left there, so a picture found afterwards can only come
    // from this copy.
    clipboard->setText(QStringLiteral("earlier text"));
    const ChartModel chart = chartOfType(QStringLiteral("Column"));
    ChartPicture_Copy(*charts, chart);
    const QImage picture = clipboard->image();
    // The caller gives no size, so this is the one ChartPicture_Copy chooses itself.
    EXPECT_EQ(picture.size(), QSize(800, 600));
    EXPECT_GT(pixelsNear(picture, chart.look(0).colour), 100);
    clipboard->setText(before);
}

// A module that cannot be loaded draws no chart: the view says why in place of the chart, naming
// the file, and printing, saving and copying the chart fail as reported errors, writing nothing.
TEST_F(ChartViewTest, AModuleThatCannotBeLoadedIsToldInPlaceOfTheChart)
{
    // The folder is a fresh one, which makes sure that the first case's library is absent.
    const QString dir = TestEnv::freshDir(QStringLiteral("modules"));
    // The second case gets past the check for a missing file and fails at loading instead.
    TestEnv::writeBytes(dir + QStringLiteral("/notalibrary.so"), "not a library");
    struct Case {
        const char* name;
        QString path;
        // QString() leaves the ending open, as every text ends with an empty one. For that case
        // the start of the message, with the path, is what counts.
        QString reason; // how the problem ends
    };
    const Case cases[] = {
        { "missing", dir + QStringLiteral("/libquorvexcharts.so"),
            QStringLiteral("the file is missing; reinstalling the program brings it back.") },
        { "not a library", dir + QStringLiteral("/notalibrary.so"), QString() },
    };
    const ChartModel chart = chartOfType(QStringLiteral("Column"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString before = clipboard->text();
    // Cleared once, ahead of the loop, so that the checks after it see the reports of both cases.
    TestEnv::clearDiagnostics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new module for each path, because the module keeps its problem. The test holds on to
        // it beside the view, to compare its text with the label's.
        const auto module = std::make_shared<ChartModule>(c.path);
        ChartView view(module);
        cfx_SetPreferredDisplay(view);
        view.resize(640, 480);
        // A snapshot instead of another clearing, which would throw away the reports of the case
        // before.
        const QString reportedBefore = TestEnv::diagnostics();
        view.showChart(chart);
        view.show();
        // The view shows either a chart or the label. With no chart widget there must be a label,
        // and the ASSERT comes first because its text is read next.
        EXPECT_EQ(view.chartWidget(), nullptr);
        ASSERT_NE(view.problemLabel(), nullptr);
        const QString told = view.problemLabel()->text();
        EXPECT_TRUE(told.startsWith(QLatin1String("The charts could not be loaded (") + c.path + QLatin1String("): ")))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(c.reason)) << told.toStdString();
        // Qt calls a child visible only when its parents are shown too, so this needs the show()
        // above.
        EXPECT_TRUE(view.problemLabel()->isVisible());
        // Showing the next chart tells the same, once.
        view.showChart(chart);
        // Counted by object name: a second showChart must not add another label to the first.
        EXPECT_EQ(view.findChildren<QLabel*>(QStringLiteral("chartProblem")).size(), 1);
        EXPECT_EQ(module->problem(), told);
        EXPECT_EQ(TestEnv::diagnostics(), reportedBefore) << "the view tells it; nothing is reported";

        const QString pdf = dir + QStringLiteral("/Chart.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Starting to paint on the printer would already create the file, so the failure has to be
        // noticed before that.
        EXPECT_FALSE(cfx_FilePrint(*module, chart, printer));
        EXPECT_FALSE(QFileInfo::exists(pdf)) << "no blank page printed";
        const QString picture = dir + QStringLiteral("/Chart.png");
        EXPECT_FALSE(ChartPicture_Save(*module, chart, picture, QSize(200, 150)));
        EXPECT_FALSE(QFileInfo::exists(picture));
        // The text serves as a mark: a copy that emptied the clipboard or put a blank picture
        // there would remove it.
        clipboard->setText(QStringLiteral("earlier text"));
        ChartPicture_Copy(*module, chart);
        EXPECT_EQ(clipboard->text(), QStringLiteral("earlier text"));
    }
    // Each failure is reported once, with the reason (the error channel counts the repeats).
    for (const char* procedure : { "cfx_FilePrint", "ChartPicture_Save", "ChartPicture_Copy" })
        EXPECT_TRUE(ReportsTest::reported(QLatin1String(procedure), 429)) << procedure;
    // The report has to name the file that could not be loaded, just as the label does.
    EXPECT_TRUE(TestEnv::diagnostics().contains(cases[0].path));
    clipboard->setText(before);
}

// Saves through the real dialog, then reads the file back with ChartFile_Read. It also checks the
// two things a successful save leaves behind, a status message and an entry in the recent files.
TEST_F(ChartViewTest, SaveFormatAsksForAFileAndAddsItToTheRecentFiles)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("My Formats"));
    QStringList filters;
    // Arranged beforehand, since cfx_ExportTemplate_Dlg does not return until its dialog is
    // closed. The references captured stay valid because the handler runs during that call.
    DialogTest::whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Chart Format"));
        filters = dialog->nameFilters();
        dialog->setDirectory(folder);
        // fileNameEdit is the name Qt gives the input line of its own file dialog, so this works
        // with that dialog and not with a native one.
        w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Blue Bars.chf"));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    const ChartModel chart = ReportsTest::richChart();
    cfx_ExportTemplate_Dlg(prompter, chart, operations());
    const QString path = folder + QStringLiteral("/Blue Bars.chf");
    const ChartFileRead read = ChartFile_Read(TestEnv::readBytes(path));
    ASSERT_TRUE(read.chart);
    // A format keeps the look of a chart without its data: the gallery comes back, but no points
    // do.
    EXPECT_EQ(read.chart->pointCount(), 0);
    EXPECT_EQ(read.chart->gallery(), chart.gallery());
    EXPECT_EQ(filters.first(), QStringLiteral("Chart Format Files (*.chf)"));
    EXPECT_EQ(status, QStringList { QLatin1String("The slide format was saved to the file ") + path + u'.' });
    // The newest entry comes first. On an empty list value(0) gives an empty text, so the check
    // fails cleanly instead of reading past the end.
    EXPECT_EQ(RecentFiles::entries().value(0), path);

    // Cancel saves nothing.
    status.clear();
    DialogTest::whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    cfx_ExportTemplate_Dlg(prompter, chart, operations());
    EXPECT_TRUE(status.isEmpty());
}

} // namespace
