// A presentation's documents opened by LibreOffice Writer: the HTML page's text holds the table's
// cells and the accented text; the RTF and Word documents become PDF files of one page a slide
// (and the empty page after the last slide's page break), with the question line, the cells, the
// chart's picture and the text slide; the Word document also becomes an ODT document; the slide
// show opened by Impress holds the text slide typed in the window and the list of answers of an
// open question. Skips where soffice is not installed; the PDF's pages are read with pdftotext
// and pdfimages, and skipped where those are not installed.
#include "presentations/tests/PresentationDocumentsFixture.h"

#include "files/ZipArchive.h"
#include "presentations/PowerPointOutput.h"
#include "presentations/PresentationDocuments.h"
#include "testsupport/OfficeConvert.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class PresentationDocumentsOfficeTest : public PresentationDocumentsTest {
protected:
    void SetUp() override
    {
        PresentationDocumentsTest::SetUp();
        if (TestEnv::sofficePath().isEmpty())
            GTEST_SKIP() << "soffice is not installed";
        makePresentation();
        tools.chartPicture = nullptr; // the chart as the chart view draws it
    }

    QString convert(const QString& file, const QString& filter, const QString& inFilter = QString())
    {
        QString log;
        const QString folder = TestEnv::freshDir(QStringLiteral("office-") + filter.section(u':', 0, 0));
        const QString out = TestEnv::convertWithOffice(file, filter, folder, &log, inFilter);
        EXPECT_FALSE(out.isEmpty()) << log.toStdString();
        return out;
    }

    // Output of a program of poppler-utils over the file; no value when it is not installed.
    static std::optional<QString> poppler(const QString& program, const QStringList& arguments)
    {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return std::nullopt;
        QProcess run;
        run.start(path, arguments);
        EXPECT_TRUE(run.waitForFinished(120000));
        return QString::fromUtf8(run.readAllStandardOutput());
    }

    // The PDF's pages: their text, and the page of every picture.
    void expectSlidePages(const QString& pdf)
    {
        const std::optional<QString> text = poppler(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
        const std::optional<QString> images = poppler(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf });
        if (!text || !images)
            GTEST_SKIP() << "pdftotext or pdfimages is not installed";
        QStringList pages = text->split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast(); // pdftotext ends every page with a form feed
        ASSERT_EQ(pages.size(), 4) << text->toStdString();
        EXPECT_TRUE(pages.at(0).simplified().startsWith(QStringLiteral("Q.Q1 ") + kTitle)) << pages.at(0).toStdString();
        EXPECT_TRUE(pages.at(0).contains(kLabel)) << pages.at(0).toStdString();
        EXPECT_TRUE(pages.at(0).contains(QLatin1String("Count")));
        EXPECT_TRUE(pages.at(2).contains(kText)) << pages.at(2).toStdString();
        EXPECT_EQ(pages.at(3).trimmed(), QString()) << "the page after the last slide's page break is empty";
        // "page num type width height ...": one picture, on the chart slide's page.
        QStringList pictures = images->split(u'\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_GE(pictures.size(), 1) << images->toStdString();
        EXPECT_EQ(pictures.first().simplified().section(u' ', 0, 0), QStringLiteral("2")) << images->toStdString();
    }
};

} // namespace

TEST_F(PresentationDocumentsOfficeTest, WriterOpensTheWebPage)
{
    const QString page = dir() + QStringLiteral("/slides.htm");
    ASSERT_TRUE(Preso_FileSaveHTM(context(), page));
    const QString out = convert(page, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("HTML (StarWriter)"));
    ASSERT_FALSE(out.isEmpty());
    const QString text = QString::fromUtf8(TestEnv::readBytes(out));
    for (const QString& expected : { kLabel, kTitle, QStringLiteral("Count"), kText })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(PresentationDocumentsOfficeTest, RtfDocumentBecomesOnePageASlide)
{
    const QString rtf = dir() + QStringLiteral("/slides.rtf");
    ASSERT_TRUE(Preso_SaveAsRtf(context(), tools, rtf));
    const QString pdf = convert(rtf, QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    expectSlidePages(pdf);
}

TEST_F(PresentationDocumentsOfficeTest, WordDocumentBecomesOnePageASlideAndAnOdtDocument)
{
    const QString docx = dir() + QStringLiteral("/slides.docx");
    ASSERT_TRUE(Preso_SaveAsWordDocument(context(), tools, docx));
    const QString odt = convert(docx, QStringLiteral("odt"));
    EXPECT_FALSE(odt.isEmpty());
    const QString pdf = convert(docx, QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    expectSlidePages(pdf);
}

TEST_F(PresentationDocumentsOfficeTest, ImpressShowsTheTextSlideOfTheSlideShow)
{
    // The text slide was typed in the window: it has no markup of its own.
    const QString pptx = dir() + QStringLiteral("/slides.pptx");
    ASSERT_TRUE(Preso_FileSaveAsPath(context(), Preso_SlideShowOutputs(), pptx));
    const QString odp = convert(pptx, QStringLiteral("odp"));
    ASSERT_FALSE(odp.isEmpty());
    ZipArchive zip;
    zip.openRead(odp);
    const QString content = QString::fromUtf8(zip.read(QStringLiteral("content.xml")));
    EXPECT_TRUE(content.contains(QLatin1String(">Notes<"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("Caf\u00e9 notes &lt;b&gt;not bold&lt;/b&gt; &amp; more")))
        << content.toStdString();
    EXPECT_EQ(content.count(QLatin1String("<draw:page ")), 2) << "the table slide and the text slide";
}

TEST_F(PresentationDocumentsOfficeTest, ImpressShowsTheListOfAnswersOfAnOpenAnswerSlide)
{
    // An open question's frequency slide as the automatic presentation computes it.
    addSlide(SlideKind::Text, QStringLiteral("Question Q5_1"));
    Preso_SetCurSldTemCde(context(),
        QStringLiteral("<slide><text title=\"Question Q5_1\">\r\n<b>Q.5_1 Pets - Name</b><p><lookup field=\"Q5_1\" "
                       "type=\"frequency\">Question Q5_1 Frequency List <p> Hermes: 6 <p> Fish &amp; Chips: 2 <p> "
                       "</lookup><p><i>Sample Answering: <calc field=\"Q5_1\" stat=\"smpans\" format=\"0\">8</calc> "
                       "responses</i></text></slide>"));
    const QString pptx = dir() + QStringLiteral("/answers.pptx");
    ASSERT_TRUE(Preso_FileSaveAsPath(context(), Preso_SlideShowOutputs(), pptx));
    const QString odp = convert(pptx, QStringLiteral("odp"));
    ASSERT_FALSE(odp.isEmpty());
    ZipArchive zip;
    zip.openRead(odp);
    const QString content = QString::fromUtf8(zip.read(QStringLiteral("content.xml")));
    for (const char* line : { ">Question Q5_1<", ">Q.5_1 Pets - Name<", ">Question Q5_1 Frequency List<", ">Hermes: 6<",
             ">Fish &amp; Chips: 2<", ">Sample Answering: 8 responses<" })
        EXPECT_TRUE(content.contains(QLatin1String(line))) << line << "\n" << content.toStdString();
}
