// A presentation's table slides in a workbook opened by LibreOffice Calc: two table slides, a
// chart slide and a text slide give two sheets named after the titles, holding the tables' cells.
// Skips where soffice is not installed.
#include "reports/tests/PresentationTestSupport.h"

#include "host/xml/XmlDocument.h"
#include "platform/VLMExcel.h"
#include "presentations/PresentationToWorkbook.h"
#include "testsupport/OfficeConvert.h"

#include <gtest/gtest.h>

namespace {

class AnalyzeWithExcelOfficeTest : public PresentationTest::Fixture { };

} // namespace

TEST_F(AnalyzeWithExcelOfficeTest, CalcOpensTheTableSlidesWorkbook)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    newPresentation();
    addSlide(SlideKind::Table, QStringLiteral("Satisfaction"));
    addSlide(SlideKind::Chart, QStringLiteral("Ages"));
    addSlide(SlideKind::Table, QStringLiteral("Loyalty"));
    addSlide(SlideKind::Text, QStringLiteral("Notes"));
    // Taken once the four slides exist; it is a reference, so the markup assigned below goes
    // straight into the registry's record, with codes[n] belonging to slide n.
    TemplateCodeRecord& codes = registry.TemplateCodes(view.index);
    codes[1]
        = QStringLiteral("<slide type=\"table\" title=\"Satisfaction\"><table><tr><td>Answer</td><td>Count</td></tr>"
                         "<tr><td>Caf\u00e9 &amp; more</td><td>12</td></tr></table></slide>");
    // The chart slide holds a table too, so an export that looked for table elements and not for
    // the kind of slide would give a third sheet.
    codes[2] = QStringLiteral(
        "<slide type=\"chart\" title=\"Ages\"><chart><table><tr><td>18</td></tr></table></chart></slide>");
    codes[3] = QStringLiteral(
        "<slide type=\"table\" title=\"Loyalty\"><table><tr><td>Stay</td><td>0.75</td></tr></table></slide>");
    codes[4] = QStringLiteral("<slide type=\"text\" title=\"Notes\"><p>Text</p></slide>");

    QStringList shown;
    // The second function notes the path it is handed and reports success, so the workbook reaches
    // the test without being opened on the desktop.
    const WorkbookDesktop desktop { [](const QString&) { return true; },
        [&](const QString& file) {
            shown << file;
            return true;
        } };
    prompter.queueChoice(1);
    Preso_AnalyzeWithExcel(context(), desktop);
    // Must stop the test on failure, because shown.at(0) is read next.
    ASSERT_EQ(shown.size(), 1);

    const QString dir = TestEnv::freshDir(QStringLiteral("calc"));
    QString log;
    // Flat ODS is one plain XML file and not a zip archive, so XmlDocument can load it directly.
    const QString flat = TestEnv::convertWithOffice(shown.at(0), QStringLiteral("fods"), dir, &log);
    ASSERT_FALSE(flat.isEmpty()) << log.toStdString();
    XmlDocument document;
    ASSERT_TRUE(document.load(flat));
    QStringList names;
    QStringList texts;
    // Sheets and their paragraphs come in document order, so both lists also check the order of
    // sheets, rows and cells.
    for (const XmlNode& table : document.documentElement().descendantElements(QStringLiteral("table:table"))) {
        names << table.attribute(QStringLiteral("table:name")).value_or(QString());
        for (const XmlNode& paragraph : table.descendantElements(QStringLiteral("text:p")))
            texts << paragraph.text();
    }
    EXPECT_EQ(names, (QStringList { QStringLiteral("Satisfaction"), QStringLiteral("Loyalty") }));
    // These are the texts Calc displays, not the stored values: 0.75 shown as 75% would fail. The
    // &amp; of the markup must arrive as a single &.
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("Answer"), QStringLiteral("Count"), QStringLiteral("Caf\u00e9 & more"),
            QStringLiteral("12"), QStringLiteral("Stay"), QStringLiteral("0.75") }));
}
