// Printing plain text: wrap, tabs, line feeds and pages on a recording surface with fixed
// metrics, and a real document through QPrinter.
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/PrintSurface.h"
#include "host/RecordingPrintSurface.h"
#include "host/gui/QtPrintSurface.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/String_Print.h"

#include <QPrinter>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Line = RecordingPrintSurface::Line;
using Entry = RecordingPrintSurface::Entry;

// 100 twips a character: between the 1000-twip margins of a 4000-twip page there is room for
// exactly 20 characters; a 2440-twip page holds two lines (at 1000 and 1240) before the bottom
// margin.
constexpr double kCharWidth = 100;
constexpr double kLineHeight = 240;

QStringList texts(const QList<Line>& lines)
{
    QStringList out;
    for (const Line& l : lines)
        out << l.text;
    return out;
}

// Records the status texts the main window would show.
class StatusRecorder {
public:
    StatusRecorder()
        : mInstalled(recordingInto(mTexts))
    {
    }
    const QStringList& texts() const { return mTexts; }

private:
    static AppUi recordingInto(QStringList& texts)
    {
        AppUi ui;
        ui.setStatusMessage = [&texts](const QString& s) { texts << s; };
        return ui;
    }
    QStringList mTexts;
    const AppUiInstall mInstalled;
};

} // namespace

TEST(StringPrint, WrapsAtBlanksInsideTheMargins)
{
    const struct {
        const char* what;
        const char* text;
        QStringList lines;
    } cases[] = {
        { "fits", "one two three", { "one two three" } },
        { "exactly full", "aaaaaaaaa bbbbbbbbbb", { "aaaaaaaaa bbbbbbbbbb" } },
        { "wraps, trailing blank printed", "aaaaaaaaa bbbbbbbbbbb", { "aaaaaaaaa ", "bbbbbbbbbbb" } },
        { "paragraph", "the quick brown fox jumps over the lazy dog",
            { "the quick brown fox ", "jumps over the lazy ", "dog" } },
        { "line feed", "a\nb", { "a", "b" } },
        { "CR LF is one line end", "a\r\nb", { "a", "b" } },
        { "empty line", "a\n\nb", { "a", "", "b" } },
        { "long word leaves an empty line", "abcdefghijklmnopqrstuvwxyz", { "", "abcdefghijklmnopqrstuvwxyz" } },
    };
    for (const auto& c : cases) {
        RecordingPrintSurface surface(4000, 100000, kCharWidth, kLineHeight);
        String_Print(c.text, surface);
        const QList<Line> lines = surface.lines();
        EXPECT_EQ(texts(lines), c.lines) << c.what;
        for (const Line& l : lines) {
            if (!l.text.isEmpty()) {
                EXPECT_EQ(l.x, 1000) << c.what << ": " << l.text.toStdString();
            }
        }
        EXPECT_EQ(surface.endDocCount(), 1) << c.what;
    }
}

TEST(StringPrint, TabsMoveToTheNextStopOfTenDigitWidths)
{
    const struct {
        const char* text;
        double secondX; // where the text after the tab starts
    } cases[] = {
        { "\tb", 2000 }, // at the margin: the stop after it
        { "a\tb", 2000 },
        { "aaaaaaaaa\tb", 2000 },
        { "aaaaaaaaaa\tb", 3000 }, // on a stop: moves to the next one
        { "aaaaaaaaaaaaaaa\tb", 3000 },
        { "a\t\tb", 3000 },
    };
    for (const auto& c : cases) {
        RecordingPrintSurface surface(100000, 100000, kCharWidth, kLineHeight);
        String_Print(c.text, surface);
        const Entry& last = surface.entries().at(surface.entries().size() - 2);
        ASSERT_EQ(last.kind, Entry::Text) << c.text;
        EXPECT_EQ(last.text, "b") << c.text;
        EXPECT_EQ(last.x, c.secondX) << c.text;
    }
}

TEST(StringPrint, BreaksPagesAtTheBottomMarginAndSaysSo)
{
    StatusRecorder status;
    RecordingPrintSurface surface(4000, 2440, kCharWidth, kLineHeight);
    String_Print("l1\nl2\nl3\nl4\nl5", surface);

    const QList<Line> lines = surface.lines();
    ASSERT_EQ(texts(lines), QStringList({ "l1", "l2", "l3", "l4", "l5" }));
    const int pages[] = { 1, 1, 2, 2, 3 };
    const double ys[] = { 1000, 1240, 1000, 1240, 1000 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines.at(i).page, pages[i]) << i;
        EXPECT_EQ(lines.at(i).y, ys[i]) << i;
    }
    EXPECT_EQ(status.texts(), QStringList({ "Sending page 2 to printer", "Sending page 3 to printer" }));
    EXPECT_EQ(surface.entries().last().kind, Entry::EndDoc);
}

TEST(StringPrint, APrinterFailureReachesTheCaller)
{
    // A printer that cannot start the job.
    FailingPrintSurface failing;
    try {
        String_Print("x", failing);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 482);
    }

    RecordingPrintSurface surface;
    String_Print("x", surface);
    EXPECT_EQ(texts(surface.lines()), QStringList({ "x" }));
}

TEST(StringPrint, ProducesARealPdfThroughQPrinter)
{
    const QString path = TestEnv::freshDir("print") + "/out.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QtPrintSurface surface(printer);
    EXPECT_GT(surface.scaleWidth(), 8000); // a Letter or A4 page in twips
    EXPECT_GT(surface.textWidth("0"), 0);

    QString text;
    for (int i = 1; i <= 150; ++i)
        text += QString("Line %1\tof a text long enough to wrap and to need more than one page.\n").arg(i);
    String_Print(text, surface);
    EXPECT_EQ(surface.page(), 1); // the document has ended

    const QByteArray pdf = TestEnv::readBytes(path);
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(16).toStdString();
    EXPECT_GT(pdf.size(), 2000);
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
}

// The program's surface asks for its printer only when first used, and once: making a printer
// loads the system's print support, which start-up should not pay for.
TEST(StringPrint, TheSurfaceMakesItsPrinterWhenFirstUsed)
{
    const QString path = TestEnv::freshDir("print-late") + "/out.pdf";
    int asked = 0;
    std::unique_ptr<QPrinter> printer;
    QtPrintSurface surface([&]() -> QPrinter& {
        ++asked;
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return *printer;
    });
    surface.setCurrentX(10);
    EXPECT_EQ(asked, 0);
    EXPECT_GT(surface.scaleWidth(), 8000);
    String_Print("Line one\nLine two\n", surface);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(TestEnv::readBytes(path).startsWith("%PDF"));
}

TEST(StringPrint, AnUnwritableDocumentIsAPrinterError)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(TestEnv::freshDir("print-bad") + "/no/such/folder/out.pdf");
    QtPrintSurface surface(printer);
    try {
        String_Print("x", surface);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 482);
    }
}
