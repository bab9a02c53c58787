// Printing a control: pages and copies in order on a recording sink, the cancelled dialog, a
// page range from the dialog, and one real run through the printer into a PDF file.
#include "richtextui/TxPrint.h"

#include "RecordingPageSink.h"
#include "platform/CommonDialog.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using DialogTest::whenModal;

class TxPrintTest : public ::testing::Test {
protected:
    TxPrintTest()
    {
        tx.setPageSize(12240, 15840);
        tx.setPageMargins(1440, 1440, 1440, 1440);
        // A form feed starts a new page, so the text makes three.
        tx.setText(QStringLiteral("one\ftwo\fthree"));
    }
    // Answers the print dialog with the copies and, when `from` is set, a page range.
    static void answerDialog(int copies, int from = 0, int to = 0)
    {
        // The values are captured by copy because this function returns before the dialog is
        // opened; references to its parameters would be dead by then.
        whenModal([=](QWidget* w) {
            auto* dlg = qobject_cast<QPrintDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            if (auto* box = dlg->findChild<QSpinBox*>(QStringLiteral("copies")))
                box->setValue(copies);
            if (from > 0) {
                // The dialog's widgets are found by their object names. The range button has to be
                // on for the two page numbers to count.
                dlg->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
                dlg->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(from);
                dlg->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(to);
            }
            dlg->accept();
        });
    }
    RichText tx;
};

TEST_F(TxPrintTest, CopiesRepeatTheRangeWithASheetBetweenPages)
{
    ASSERT_EQ(tx.PageCount(), 3);
    const struct {
        const char* what;
        bool dialog;
        int copies, from, to;
        QList<int> pages;
        // Sheets are the breaks between printed pages, one fewer than the pages: two copies of
        // three pages make six pages and five breaks.
        int sheets;
    } cases[] = {
        { "no dialog", false, 0, 0, 0, { 1, 2, 3 }, 2 },
        { "two copies", true, 2, 0, 0, { 1, 2, 3, 1, 2, 3 }, 5 },
        { "pages 2 to 3", true, 1, 2, 3, { 2, 3 }, 1 },
        { "one page twice", true, 2, 3, 3, { 3, 3 }, 1 },
    };
    for (const auto& c : cases) {
        RecordingPageSink sink;
        if (c.dialog)
            answerDialog(c.copies, c.from, c.to);
        TX9_Print(tx, c.dialog, sink);
        EXPECT_EQ(sink.pages(), c.pages) << c.what;
        EXPECT_EQ(sink.sheets(), c.sheets) << c.what;
        ASSERT_FALSE(sink.events.isEmpty()) << c.what;
        EXPECT_EQ(sink.events.last(), QStringLiteral("end")) << c.what;
        // A break just before the end would give an empty last page.
        EXPECT_NE(sink.events.at(sink.events.size() - 2), QStringLiteral("sheet")) << c.what;
    }
}

TEST_F(TxPrintTest, ACancelledDialogPrintsNothing)
{
    RecordingPageSink sink;
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    TX9_Print(tx, true, sink);
    EXPECT_TRUE(sink.events.isEmpty());
    // CmnDlg() is shared, so the flag must not stay set for its next user.
    EXPECT_FALSE(CmnDlg().CancelError);
}

TEST_F(TxPrintTest, TwoCopiesOfThreePagesMakeASixPagePdf)
{
    const QString pdf = TestEnv::root() + QStringLiteral("/printed.pdf");
    QPrinter& printer = CmnDlg().printer();
    const QString previousFile = printer.outputFileName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    answerDialog(2);
    TX9_Print(tx, true);
    // The shared printer is put back before the ASSERT below, which leaves the test at once when
    // it fails and would otherwise skip this step.
    printer.setOutputFileName(previousFile);
    if (previousFile.isEmpty())
        printer.setOutputFormat(QPrinter::NativeFormat);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    // Page objects are counted, and [^s] keeps out the /Pages node that groups them. fromLatin1
    // turns each byte into one character, so the binary parts of the file can't upset the text
    // around them.
    EXPECT_EQ(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 6);
}

} // namespace
