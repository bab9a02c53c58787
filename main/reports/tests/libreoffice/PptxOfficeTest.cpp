// Our slide shows opened by LibreOffice Impress: a presentation of every slide kind becomes a PDF
// of one page a slide with the titles and table texts, and an ODP presentation with the same
// slides, titles, table texts and chart values. Skips where soffice (or pdftotext) is missing.
#include "files/ZipArchive.h"
#include "reports/PowerPointExport.h"
#include "reports/PptxWriter.h"
#include "testsupport/OfficeConvert.h"
#include "testsupport/TestEnvironment.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Puts the cells into the markup as they stand, without escaping, so a cell holding & or < has to
// come already escaped. The row { "Yes", "31" } becomes <tr><td>Yes</td><td>31</td></tr>, and an
// empty cell stays as an empty td, which keeps the later columns in place.
QString table(const QList<QStringList>& rows)
{
    QString out;
    for (const QStringList& row : rows)
        out += QStringLiteral("<tr><td>") + row.join(QLatin1String("</td><td>")) + QStringLiteral("</td></tr>");
    return out;
}

// Shared by the gap chart and the gap table. Price gives the gap 4.25 - 3.5 = 0.75 that the test
// looks for; Service gives a negative one, 3 - 3.5 = -0.5.
const QList<QStringList> kGapRows { { "Topic", "Importance", "Satisfaction" }, { "Price", "4.25", "3.5" },
    { "Service", "3", "3.5" } };

// The order matters: the test reads the PDF by page index, and the overview slide comes first, so
// the entry at index i here is the page at index i + 1.
QStringList fixture()
{
    return { QStringLiteral("<slide><text title=\"Comments &amp; notes\"><p>\u2022 Fast service</p>"
                            "<p>\u2022 Caf\u00e9 &lt;closed&gt;</p></text></slide>"),
        QStringLiteral("<slide><table title=\"Ages\"><table>") + table({ { "Age", "Count" }, { "18-25", "12" } })
            + QStringLiteral("</table></slide>"),
        QStringLiteral("<slide><chart type=\"COLUMNS\" top=\"Visits\"><table>")
            + table({ { "", "Men", "Women" }, { "Weekly", "17", "23" }, { "Monthly", "5", "9" } })
            + QStringLiteral("</table></chart></slide>"),
        QStringLiteral("<slide><chart type=\"Pie\" top=\"Share\"><table>") + table({ { "", "N" }, { "Yes", "31" } })
            + QStringLiteral("</table></chart></slide>"),
        QStringLiteral("<slide><chart type=\"COLUMNS\" top=\"Gap chart\"><table type=\"gap\">") + table(kGapRows)
            + QStringLiteral("</table></chart></slide>"),
        QStringLiteral("<slide><table title=\"Gap table\" type=\"gap\">") + table(kGapRows)
            + QStringLiteral("</table></slide>") };
}

TEST(PptxOfficeTest, ImpressShowsEverySlide)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    Pptx::Presentation presentation;
    // The 7 passed here is the number of responses shown on the overview slide; the 7 slides
    // expected below are that overview plus the six of the fixture.
    ASSERT_TRUE(PowerPoint_CreatePresentation(
        presentation, fixture(), PowerPointOverview { QStringLiteral("Survey results"), 7, QDate(2026, 12, 14) }, 0));
    ASSERT_EQ(presentation.slides.size(), 7);
    const QString folder = TestEnv::freshDir(QStringLiteral("pptx"));
    const QString path = folder + QStringLiteral("/show.pptx");
    Pptx::write(presentation, path);

    QString log;
    const QString odp
        = TestEnv::convertWithOffice(path, QStringLiteral("odp"), TestEnv::freshDir(QStringLiteral("odp")), &log);
    ASSERT_FALSE(odp.isEmpty()) << log.toStdString();
    ZipArchive zip;
    zip.openRead(odp);
    const QString content = QString::fromUtf8(zip.read(QStringLiteral("content.xml")));
    // The space after the name keeps longer element names, such as draw:page-thumbnail, out of the
    // count.
    EXPECT_EQ(content.count(QStringLiteral("<draw:page ")), 7);
    // The search runs over raw XML, so & and < are looked for in their escaped form.
    for (const char* text : { "Survey results", "Analyzing 7 responses.", "December 14, 2026", "Comments &amp; notes",
             "Caf\u00e9 &lt;closed&gt;", "Ages", "18-25", "Visits", "Gap table",
             ".75", // a leading space is written as <text:s/>
             "Column Totals", "Gap: 0.75" })
        EXPECT_TRUE(content.contains(QString::fromUtf8(text))) << text;
    // The charts' own data: series names and values.
    QString charts;
    // Each embedded chart is a document of its own in an "Object ..." folder of the package, so
    // its data is not in the main content.xml.
    for (const QString& name : zip.entryNames())
        if (name.startsWith(QLatin1String("Object ")) && name.endsWith(QLatin1String("/content.xml")))
            charts += QString::fromUtf8(zip.read(name));
    for (const char* text :
        { "Women", "Monthly", "office:value=\"23\"", "office:value=\"31\"", "Satisfaction", "office:value=\"4.25\"" })
        EXPECT_TRUE(charts.contains(QString::fromUtf8(text))) << text;

    const QString pdf
        = TestEnv::convertWithOffice(path, QStringLiteral("pdf"), TestEnv::freshDir(QStringLiteral("pdf")), &log);
    ASSERT_FALSE(pdf.isEmpty()) << log.toStdString();
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // By now the ODP checks and the PDF conversion have run; only the page texts go unchecked.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess run;
    // The "-" sends the text to standard output instead of a file.
    run.start(pdftotext, { pdf, QStringLiteral("-") });
    ASSERT_TRUE(run.waitForFinished(120000));
    // pdftotext ends each page with a form feed, so seven pages split into eight pieces, the last
    // one empty and dropped below.
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Has to stop the test on a mismatch, since the fixed indexes below would otherwise run past
    // the list.
    ASSERT_EQ(pages.size(), 7);
    // Page text is rendered text, so the entities of the fixture appear here as plain characters.
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Caf\u00e9 <closed>")));
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("18-25")));
    // "Averages" is in none of the fixture's rows; it shows that the gap table's computed lines
    // reached the page.
    EXPECT_TRUE(pages.at(6).contains(QStringLiteral("Averages")));
}

} // namespace
