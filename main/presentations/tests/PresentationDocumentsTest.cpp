// A presentation as documents: the HTML page line by line against a stored page (escaped texts,
// ASCII with character references), its title, the page without slides; the RTF and Word
// documents read back, one page a slide with the question line, the cells, the chart picture at
// its scale and the text; printing, the print preview and Publish With Word; Format All Charts
// Like This One.
#include "PresentationDocumentsFixture.h"

#include "files/ZipArchive.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedProgress.h"
#include "platform/PlatformUi.h"
#include "platform/ProgressDialog.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/ChartFormatAll.h"
#include "presentations/PresentationDocuments.h"
#include "richtext/RichTextRtf.h"
#include "richtextui/TxPrint.h"
#include "richtextui/frmPrintPreview.h"
#include "testsupport/OfficePackageCheck.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The directory comes in as a string literal macro, joined to the slash at compile time. Latin-1
// turns each byte into one character, so a stored page compares byte for byte with a written page
// decoded the same way.
QString golden(const QString& name)
{
    return QString::fromLatin1(TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + name));
}

// --- The HTML page -----------------------------------------------------------------------------

TEST_F(PresentationDocumentsTest, HtmlPageOfThreeSlidesLineByLine)
{
    makePresentation();
    state().Path = TestEnv::root() + QStringLiteral("/my results.pre");
    const QString path = dir() + QStringLiteral("/page.htm");
    ASSERT_TRUE(Preso_FileSaveHTM(context(), path));
    const QByteArray bytes = TestEnv::readBytes(path);
    // The cast matters where char is signed: a byte of 128 or more would be negative there and
    // pass the comparison. The check comes before decoding, so the lines below hold plain ASCII.
    for (const char c : bytes)
        ASSERT_TRUE(uchar(c) < 128) << "the page is ASCII";
    // Splitting at the full CR LF pair leaves a lone line feed inside its line, where it shows up
    // as a difference.
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    const QStringList expected = golden(QStringLiteral("three-slides.htm")).split(QStringLiteral("\r\n"));
    // The sizes must agree before the loop, because it indexes both lists with the same i.
    ASSERT_EQ(lines.size(), expected.size()) << bytes.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i), expected.at(i)) << "line " << i + 1;
    EXPECT_EQ(state().CurrentSlide, 2) << "the noted slide is shown again";
    EXPECT_EQ(TestEnv::diagnostics(), QString());
}

// The title is built from the file name alone: folder and extension go, whatever the extension's
// case, and each word gets a capital and small letters after it. Escaping has to follow the
// capitals: "<b>&co" becomes "<B>&Co" and then "&lt;B&gt;&amp;Co", with the entity names still in
// small letters.
TEST_F(PresentationDocumentsTest, HtmlTitleAndThePageWithoutSlides)
{
    struct Case {
        const char* path;
        const char* title;
    };
    // clang-format off
    const Case cases[] = {
        { "", "Survey Results" },
        { "/data/my results.pre", "Survey Results - My Results" },
        { "/data/MY RESULTS.PRE", "Survey Results - My Results" },
        { "/data/<b>&co.pre", "Survey Results - &lt;B&gt;&amp;Co" },
    };
    // clang-format on
    newPresentation();
    for (const Case& c : cases) {
        state().Path = QString::fromUtf8(c.path);
        const QString path = dir() + QStringLiteral("/empty.htm");
        ASSERT_TRUE(Preso_FileSaveHTM(context(), path));
        const QString t = QString::fromUtf8(c.title);
        // Whole files are compared, so the line ends and the mixed case of the closing tags are
        // part of what is held fixed. The same escaped title has to appear in both the title
        // element and the heading.
        EXPECT_EQ(TestEnv::readBytes(path),
            (QStringLiteral("<html><head><title>") + t + QStringLiteral("</title></head><body>\r\n<h1>") + t
                + QStringLiteral("</h1>\r\n</BODY></HTML>\r\n"))
                .toLatin1())
            << c.path;
    }
}

// A table slide whose cells hold no text still gets a body, an empty pre element, instead of being
// left out of the page.
TEST_F(PresentationDocumentsTest, AnEmptyTableIsWrittenAsPreformattedText)
{
    newPresentation();
    addSlide(SlideKind::Table, QStringLiteral("Empty"));
    views.table().resize(2, 2);
    views.table().setText(1, 1, QString());
    views.table().setText(1, 2, QString());
    Preso_SaveCurSld(context());
    const QStringList lines = Preso_HtmlLines(context());
    // A page without slides has three lines: the head, the heading and the closing tags. One slide
    // adds one line, so its body is at index 2.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(2), QStringLiteral("<pre></pre><p />"));
}

// Each code point above 127 becomes one decimal reference: U+00E9 is 233 and U+20AC is 8364.
// U+1F600 takes two UTF-16 units in a QString but must give the single number 128512, not one for
// each surrogate. The "<" passes unchanged, since this step handles a finished page whose tags
// must survive; texts have to be escaped before it.
TEST_F(PresentationDocumentsTest, HtmlBytesAreAsciiWithCharacterReferences)
{
    EXPECT_EQ(Preso_HtmlBytes(QStringLiteral("a\u00e9\u20ac\U0001F600<")), QByteArray("a&#233;&#8364;&#128512;<"));
}

TEST_F(PresentationDocumentsTest, APageThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    makePresentation();
    const QString folder = dir();
    // The missing folder makes the write fail. The failure must come back as false with the
    // function's name in the diagnostics, and the folder must not be created to make room for the
    // page.
    const QString path = folder + QStringLiteral("/no such folder/page.htm");
    EXPECT_FALSE(Preso_FileSaveHTM(context(), path));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("Preso_FileSaveHTM")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PresentationDocumentsTest, PreviewInBrowserOpensATemporaryPage)
{
    makePresentation();
    QStringList opened;
    // The callback takes the place of the browser: it notes the file it is given and checks that
    // the flag passed to the call arrives unchanged.
    Preso_PreviewInBrowser(context(), true, [&](const QString& file, bool choose) {
        opened << file;
        EXPECT_TRUE(choose);
    });
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(appData().TempDir)) << opened.first().toStdString();
    EXPECT_TRUE(opened.first().endsWith(QLatin1String(".htm")));
    // The heading closes straight after "Survey Results" because this presentation has no path, so
    // no file name is added. The file is still readable here, after the call has returned.
    EXPECT_TRUE(TestEnv::readBytes(opened.first()).contains("<h1>Survey Results</h1>"));
}

// --- RTF and Word documents --------------------------------------------------------------------

TEST_F(PresentationDocumentsTest, RtfDocumentReadBackOnePageASlide)
{
    makePresentation();
    const QString path = dir() + QStringLiteral("/slides.rtf");
    ASSERT_TRUE(Preso_SaveAsRtf(context(), tools, path));
    // Saving clears the shared control, so everything below is checked on the file read into a
    // second control, not on target.
    EXPECT_EQ(target.TextLength(), 0) << "the off-screen control is empty afterwards";

    const std::optional<RtDocument> model = RichTextRtf::read(TestEnv::readBytes(path));
    ASSERT_TRUE(model.has_value());
    RichText back;
    ASSERT_TRUE(back.loadRtf(TestEnv::readBytes(path), false));
    // Three breaks split the text into four pieces, the last one being what follows the final
    // break. That is why the page count below is only held to at least three.
    EXPECT_EQ(pageBreaks(back), 3) << "every slide ends with a page break, the last one too";
    const QStringList pages = pagesOf(back.Text());
    ASSERT_GE(pages.size(), 3);
    // The title holds a backslash and braces, which are control characters in RTF. Reading it back
    // unchanged shows that they were escaped when written.
    EXPECT_TRUE(pages.at(0).startsWith(QStringLiteral("Q.Q1  ") + kTitle)) << pages.at(0).toStdString();
    EXPECT_TRUE(pages.at(0).contains(kLabel));
    EXPECT_TRUE(pages.at(0).contains(QLatin1String("Count")));
    EXPECT_FALSE(pages.at(0).contains(QLatin1String("Q1\n"))) << "the grid's question row is not repeated";
    EXPECT_EQ(back.pictures().Images().size(), 1);
    // A picture takes up one object replacement character in the control's text, so this finds the
    // chart on its own page, the second.
    EXPECT_TRUE(pages.at(1).contains(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(pages.at(2).contains(kText));

    // The question line is bold, the cells are not.
    back.select(0, 5);
    // The five characters selected are "Q.Q1 ", the start of the question line. The selection
    // further down covers "Under", the start of the label cell.
    EXPECT_EQ(back.FontBold(), 1);
    back.select(int(back.Text().indexOf(kLabel)), 5);
    EXPECT_EQ(back.FontBold(), 0);
    EXPECT_EQ(TestEnv::diagnostics(), QString());
}

// The scale is the text width as a percentage of the picture width, rounded and then held between
// 10 and 250. The widths in the cases count 15 units a pixel: 640 pixels are 9600, and 936000 /
// 9600 = 97.5 gives 98.
TEST_F(PresentationDocumentsTest, ChartPictureScaledToTheTextWidth)
{
    struct Case {
        QSize picture;
        int scale; // percent
    };
    // clang-format off
    const Case cases[] = {
        { { 640, 480 }, 98 },   // 100 x 9360 / 9600: the text width
        { { 20000, 300 }, 10 }, // a wide chart: 3.1 held to 10
        { { 30, 30 }, 250 },    // a narrow one: 2080 held to 250
    };
    // clang-format on
    makePresentation();
    for (const Case& c : cases) {
        // The fixture's picture function reads chartSize when it is called, so setting it here is
        // enough to change the next picture.
        chartSize = c.picture;
        // Unlike the calls that save a file, this one leaves the built document in target, where
        // the checks read it. Exactly one image in every round shows that each build replaces the
        // last one.
        Preso_SaveSlidesUsingRTF(context(), tools, 2, 2);
        const QList<RichTextImage> images = target.pictures().Images();
        ASSERT_EQ(images.size(), 1);
        EXPECT_TRUE(images.first().file.startsWith(appData().TempDir)) << images.first().file.toStdString();
        EXPECT_FALSE(QFile::exists(images.first().file)) << "the picture's file is deleted after";
        const RtDocument model = RichTextModel_FromDocument(*target.document());
        // Only one slide is built and it holds one picture, so the last picture run found is the
        // chart's.
        const RtRun* run = nullptr;
        for (const RtBlock& block : model.blocks)
            for (const RtRun& r : block.paragraph.runs)
                if (r.picture)
                    run = &r;
        ASSERT_NE(run, nullptr);
        // The expected widths are 627.2, 2000 and 75. The tolerance of 1 allows for rounding to
        // whole units.
        EXPECT_NEAR(run->width, c.picture.width() * c.scale / 100.0, 1) << c.picture.width();
    }
    // clang-format off
    const int scales[][3] = { // text width, picture width, percent
        { 9360, 9600, 98 }, { 125, 1000, 12 }, { 135, 1000, 14 }, { 9360, 1, 250 }, { 1, 9360, 10 },
    };
    // clang-format on
    for (const auto& s : scales)
        EXPECT_EQ(SlidePages_PictureScale(s[0], s[1]), s[2]) << s[0] << " / " << s[1];
}

// The package is checked as a whole first, then the main document part is read from the zip as
// UTF-8. Texts must be escaped for XML there, quotation marks included, while the accented letter
// stands as itself.
TEST_F(PresentationDocumentsTest, WordDocumentIsASoundPackageOnePageASlide)
{
    makePresentation();
    const QString path = dir() + QStringLiteral("/slides.docx");
    ASSERT_TRUE(Preso_SaveAsWordDocument(context(), tools, path));
    EXPECT_EQ(target.TextLength(), 0);
    EXPECT_EQ(TestEnv::officePackageFaults(path), QStringList());
    ZipArchive zip;
    zip.openRead(path);
    const QString document = QString::fromUtf8(zip.read(QStringLiteral("word/document.xml")));
    EXPECT_EQ(document.count(QLatin1String("<w:br w:type=\"page\"/>")), 3);
    EXPECT_TRUE(document.contains(QLatin1String("Age &lt;18 &amp; over \\ {x}")));
    EXPECT_TRUE(document.contains(QLatin1String("Under &lt;18 &amp; &quot;young&quot;")));
    EXPECT_TRUE(document.contains(QLatin1String("<w:drawing>")));
    EXPECT_TRUE(document.contains(QStringLiteral("Caf\u00e9 notes &lt;b&gt;")));
}

TEST_F(PresentationDocumentsTest, SaveAsChoosesTheDocumentByExtension)
{
    makePresentation();
    const PresentationOutputs outputs = Preso_DocumentOutputs(tools);
    const QString folder = dir();
    // The name "d.doc" is written as "d.docx", which is why that file is looked for below. Its
    // first bytes "PK" are the signature of a zip archive, as "{\rtf1" is the start of an RTF
    // file.
    for (const char* name : { "a.htm", "b.html", "c.rtf", "d.doc" }) {
        EXPECT_TRUE(Preso_FileSaveAsPath(context(), outputs, folder + u'/' + QLatin1String(name))) << name;
    }
    EXPECT_TRUE(TestEnv::readBytes(folder + QStringLiteral("/a.htm")).startsWith("<html>"));
    EXPECT_TRUE(TestEnv::readBytes(folder + QStringLiteral("/b.html")).startsWith("<html>"));
    EXPECT_TRUE(TestEnv::readBytes(folder + QStringLiteral("/c.rtf")).startsWith("{\\rtf1"));
    EXPECT_TRUE(TestEnv::readBytes(folder + QStringLiteral("/d.docx")).startsWith("PK"));
    EXPECT_TRUE(state().Path.isEmpty()) << "only a presentation file becomes the presentation's file";
}

TEST_F(PresentationDocumentsTest, ASlideThatFailsIsReportedAndTheBuildGoesOn)
{
    makePresentation();
    // An invalid size makes a null QImage, and filling a null image does nothing, so the picture
    // function returns an empty picture for slide 2. The text of slide 3 then shows that the walk
    // went on past it.
    chartSize = QSize(); // the chart gives no picture
    Preso_SaveSlidesUsingRTF(context(), tools, 1, 3);
    EXPECT_EQ(pageBreaks(target), 3) << "the failed slide still ends its page";
    EXPECT_TRUE(target.Text().contains(kText));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("Preso_SaveSlidesUsingRTF")));
}

TEST_F(PresentationDocumentsTest, AWalkBlocksTheOtherWindowsWhileItRuns)
{
    makePresentation();
    // The program's own progress window instead of the tests' recording one.
    AppUi ui = installedAppUi();
    // Only the five progress functions are taken from the platform. The rest of the copy stays as
    // the tests installed it, so prompts are still answered by the tests.
    const AppUi platform = platformUi();
    ui.openProgress = platform.openProgress;
    ui.setProgress = platform.setProgress;
    ui.setProgressMessage = platform.setProgressMessage;
    ui.progressCancelled = platform.progressCancelled;
    ui.hideProgress = platform.hideProgress;
    const AppUiInstall installed(std::move(ui));
    // Asked while the walk is at the chart slide.
    QStringList modal;
    // The picture function is called in the middle of the walk, which makes it a probe for the
    // state at that moment. It runs once, for the one chart slide, so the list must hold exactly
    // one name.
    tools.chartPicture = [&](const ChartModel&) {
        QWidget* window = QApplication::activeModalWidget();
        modal << (window ? window->objectName() : QStringLiteral("none"));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        return picture;
    };
    Preso_SaveSlidesUsingRTF(context(), tools, 1, 3);
    EXPECT_EQ(modal, QStringList { QStringLiteral("ProgressDialog") });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window is modeless again";
    EXPECT_EQ(ProgressDialog::instance().windowModality(), Qt::NonModal);
    delete &ProgressDialog::instance();
}

// --- Printing and the preview ------------------------------------------------------------------

TEST_F(PresentationDocumentsTest, PrintingAndPreviewShowEveryPage)
{
    makePresentation();
    // On a PDF printer: a page for each slide and the empty page after the last break.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir() + QStringLiteral("/slides.pdf");
    printer.setOutputFileName(pdf);
    {
        // The block ends the sink's life before the file is read, because a PDF is complete only
        // once painting on the printer has ended.
        TxPrinterPageSink sink(printer);
        Preso_FilePrint(context(), tools, false, &sink);
    }
    // The character after "/Page" must not be an "s", so the "/Pages" node of the page tree is not
    // counted as a page. Latin-1 keeps the binary parts of the file from upsetting the decoding.
    const int printed = int(
        QString::fromLatin1(TestEnv::readBytes(pdf)).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    EXPECT_EQ(printed, 4) << "three slides and the empty page after the last page break";
    EXPECT_EQ(target.TextLength(), 0);

    int previewed = 0;
    QString text;
    // The count and the text are copied out inside the callback, because the control is empty
    // again once the call returns.
    Preso_PrintPreview(context(), tools, [&](const RichText& document) {
        previewed = document.PageCount();
        text = document.Text();
    });
    EXPECT_EQ(previewed, printed) << "the preview shows the pages printed";

    // The program's print preview window pages through all of them.
    int windowPages = 0;
    // The handler is set up before the call, since the modal window holds up this function until
    // it is closed; reject() lets it return. A failed assertion leaves only the lambda, but
    // windowPages then stays 0 and the comparison below fails too.
    DialogTest::whenModal([&](QWidget* dialog) {
        auto* preview = qobject_cast<frmPrintPreview*>(dialog);
        ASSERT_NE(preview, nullptr);
        windowPages = preview->pageCount();
        preview->reject();
    });
    Preso_PrintPreview(context(), tools, Preso_ShowPrintPreview);
    EXPECT_EQ(windowPages, printed);
    EXPECT_EQ(text.count(u'\f'), 3);
    EXPECT_EQ(target.TextLength(), 0);
    EXPECT_EQ(TestEnv::diagnostics(), QString());
}

// --- Publish With Word -------------------------------------------------------------------------

TEST_F(PresentationDocumentsTest, PublishWithWordEndsEverySlideWithAPageBreak)
{
    // The presentation is made once with slide 2 current, and each case relies on the one before
    // having restored that slide and emptied the control.
    makePresentation();
    ScriptedProgress progress;
    struct Case {
        int choice;
        int published; // documents handed on
        int breaks;
        bool progressShown;
    };
    // clang-format off
    const Case cases[] = {
        { 1, 1, 3, true },  // All Slides
        { 2, 1, 1, false }, // Current Slide
        { 0, 0, 0, false }, // Cancel
    };
    // clang-format on
    for (const Case& c : cases) {
        // The progress recorder is shared by all cases, so each one compares with the count before
        // it ran. Only the walk over all slides may open a progress window.
        const qsizetype openings = progress.openings().size();
        QList<int> breaks;
        prompter.queueChoice(c.choice);
        // The breaks are counted while the document is handed over, before the control is emptied.
        // After Cancel the callback is not called and the list stays empty, so first() below is
        // reached only when something was published.
        Preso_PublishWithWord(context(), tools, [&](RichText& document) { breaks << pageBreaks(document); });
        ASSERT_EQ(breaks.size(), c.published) << c.choice;
        if (c.published) {
            EXPECT_EQ(breaks.first(), c.breaks) << c.choice;
        }
        EXPECT_EQ(progress.openings().size() > openings, c.progressShown) << c.choice;
        EXPECT_EQ(state().CurrentSlide, 2) << "the noted slide is current again";
        EXPECT_EQ(target.TextLength(), 0);
    }
    const PromptList& list = prompter.lists().at(0);
    EXPECT_EQ(list.title, QStringLiteral("Publish With Word..."));
    EXPECT_EQ(list.choices, (QStringList { QStringLiteral("All Slides"), QStringLiteral("Current Slide") }));
    EXPECT_EQ(list.picture, 14);
}

// --- Format All Charts Like This One -----------------------------------------------------------

class FormatAllChartsTest : public PresentationDocumentsTest {
protected:
    // Five chart slides; the third is current and has a look of its own.
    void makeCharts()
    {
        newPresentation();
        // The chart in the view goes back to a default one before any slide is added. The last
        // test calls this a second time with a Line chart still loaded, and its checks need slides
        // 4 and 5 to start with another gallery.
        views.chart() = ChartModel();
        for (int i = 1; i <= 5; ++i)
            addSlide(SlideKind::Chart, QStringLiteral("Chart %1").arg(i));
        Preso_DspSld(context(), 3, true, false);
        views.chart().setGallery(ChartGallery::Line);
        // The minimum 2.4 and the step 10.6 are deliberately not whole numbers: formatting all
        // charts has to bring them to 2 and 11.
        views.chart().setValueScale({ 2.4, 90, 10.6 });
        Preso_SaveCurSld(context());
    }
    // Asking has a side effect: the slide becomes current and its chart is loaded into the view.
    // Checks of the current slide must therefore come before the first call, and views.chart()
    // afterwards is the chart of the slide asked for.
    ChartGallery galleryOf(int slide)
    {
        Preso_DspSld(context(), int16_t(slide), true, false);
        return views.chart().gallery();
    }
};

// No stores the look in the paintcan file and leaves the slides alone, so the presentation's
// contents must equal the copy taken before. The first message is the question, with No as its
// default, and the second follows the answer.
TEST_F(FormatAllChartsTest, NoRecordsTheFormatOnly)
{
    makeCharts();
    const auto before = contents();
    prompter.queueAnswer(PromptAnswer::No);
    Preso_FmtAllCht(context());
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().at(0).title, QStringLiteral("Format All Charts Like This One"));
    EXPECT_EQ(prompter.messages().at(0).defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(prompter.messages().at(1).title, QStringLiteral("Format Charts"));
    EXPECT_TRUE(QFile::exists(charts.paintcanPath()));
    EXPECT_EQ(contents(), before);
}

TEST_F(FormatAllChartsTest, YesFormatsEveryChartAndCancelLeavesTheRest)
{
    makeCharts();
    ScriptedProgress progress;
    prompter.queueAnswer(PromptAnswer::Yes);
    Preso_FmtAllCht(context());
    EXPECT_EQ(state().CurrentSlide, 3);
    for (int slide = 1; slide <= 5; ++slide) {
        // This call also loads the slide's chart, which the two scale checks below then read.
        // Slide 3, the model for the others, is included: its own scale must be rounded as well.
        EXPECT_EQ(galleryOf(slide), ChartGallery::Line) << slide;
        EXPECT_EQ(views.chart().valueScale().minimum, 2.0) << slide;
        EXPECT_EQ(views.chart().valueScale().step, 11.0) << slide;
    }

    makeCharts();
    // The cancel comes when slides 1 and 2 are done and 4 and 5 are not. Slides already formatted
    // keep the new look; nothing is rolled back.
    progress.cancelAfter(3);
    prompter.queueAnswer(PromptAnswer::Yes);
    Preso_FmtAllCht(context());
    EXPECT_EQ(state().CurrentSlide, 3) << "the noted slide is current again";
    // Read straight from the view, before galleryOf loads another slide, so it shows that the
    // return to slide 3 loaded its chart and did not just set the number.
    EXPECT_EQ(views.chart().gallery(), ChartGallery::Line) << "and loaded";
    EXPECT_EQ(galleryOf(1), ChartGallery::Line);
    EXPECT_EQ(galleryOf(2), ChartGallery::Line);
    EXPECT_NE(galleryOf(4), ChartGallery::Line);
    EXPECT_NE(galleryOf(5), ChartGallery::Line);
}

} // namespace
