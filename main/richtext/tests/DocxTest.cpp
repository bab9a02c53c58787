// Word documents (.docx) the control writes: a sound package whose document holds the runs with
// their look, the table, the picture at its scaled size, the page break and the page; texts
// that are markup or that XML cannot hold; and the same bytes for the same document.
#include "RichTextTestSupport.h"

#include "richtext/RichText.h"
#include "richtext/RichTextDocx.h"

#include "files/ZipArchive.h"
#include "richtext/RichTextLook.h"
#include "testsupport/OfficePackageCheck.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A letter page in landscape, a bold red title with markup characters, a centred line, a table
// of two rows, a picture at 50 % and a page break before the last line.
void fill(RichText& tx, const QString& picture)
{
    // Sizes are in twentieths of a point, 1440 to the inch, so this page is 11 by 8.5 inches. The
    // width exceeding the height is what makes the expected output say landscape.
    tx.setPageSize(15840, 12240);
    // The order is left, top, right, bottom. Left and right differ from each other and from the
    // other two, so a mix-up would show in the expected margins.
    tx.setPageMargins(720, 1440, 1080, 1440);
    tx.setText(QStringLiteral("Q1 <Age> & \"more\"\x01\nCentred\n"));
    // The 17 characters end with the closing quote, so the control character after it stays
    // outside the formatted run.
    tx.select(0, 17);
    tx.setFontBold(true);
    tx.setTextColor(RichText_ColorValue(QColor(255, 0, 0)));
    // The file format counts font sizes in half points, so 14 is expected there as 28.
    tx.setFontSize(14);
    tx.setFontName(QStringLiteral("Liberation Serif"));
    tx.setSelStart(int(tx.Text().indexOf(QLatin1String("Centred"))));
    tx.paragraphs().setAlignment(RichTextAlign::Center);
    tx.setSelStart(tx.TextLength());
    const int table = tx.tables().TableInsert(2, 2);
    // This kind of assertion returns from the function it stands in, which is why fill has to
    // return void.
    ASSERT_NE(table, 0);
    // CellStart counts from 1 and the caret from 0, hence the minus one.
    tx.setSelStart(tx.tables().CellStart(table, 1, 1) - 1);
    tx.setSelText(QStringLiteral("18-24"));
    tx.setSelStart(tx.tables().CellStart(table, 2, 2) - 1);
    tx.setSelText(QStringLiteral("caf\u00e9 \U0001F600"));
    // The caret is still inside the last cell, so it is moved behind the table before the picture
    // goes in.
    tx.setSelStart(tx.TextLength());
    // Scaling to 50 % turns the 200 by 100 picture into 100 by 50, which the expected extent gives
    // as 952500 by 476250.
    ASSERT_TRUE(tx.pictures().ImageInsert(picture, 50, 50));
    EXPECT_EQ(tx.pictures().Images().size(), 1) << "a picture right after a table is a picture";
    tx.setSelStart(tx.TextLength());
    // One insertion covers two conversions: the form feed has to come out as a page break element
    // and the tab as a tab element between two pieces of text.
    tx.setSelText(QStringLiteral("\fLast page\tend"));
}

// Opens the package anew for each call and decodes the named entry as UTF-8, so the checks read
// what was really written to disk.
QString part(const QString& path, const QString& name)
{
    ZipArchive zip;
    zip.openRead(path);
    return QString::fromUtf8(zip.read(name));
}

// Writes the filled control to disk and reads it back from the package, first for soundness, then
// for the elements each formatting step should leave, and last for the picture and the
// relationship that names it.
TEST(Docx, DocumentHoldsWhatTheControlHolds)
{
    RichText tx;
    fill(tx, RichTextTest::pictureFile(QStringLiteral("chart.png"), 200, 100));
    const QString path = TestEnv::freshDir(QStringLiteral("docx")) + QStringLiteral("/out.docx");
    tx.SaveWordDocument(path);
    EXPECT_EQ(TestEnv::officePackageFaults(path), QStringList());

    const QString document = part(path, QStringLiteral("word/document.xml"));
    // clang-format off
    const char* const expected[] = {
        "<w:t xml:space=\"preserve\">Q1 &lt;Age&gt; &amp; &quot;more&quot;</w:t>",
        "<w:rFonts w:ascii=\"Liberation Serif\"",
        "<w:b/>",
        "<w:color w:val=\"FF0000\"/>",
        "<w:sz w:val=\"28\"/>",
        "<w:jc w:val=\"center\"/>",
        "<w:tbl>",
        "<w:gridCol w:w=",
        ">18-24</w:t>",
        "caf\u00e9 \U0001F600",
        "<wp:extent cx=\"952500\" cy=\"476250\"/>", // 100 x 50 units at 9525 EMU each
        "r:embed=\"rId2\"",
        "<w:br w:type=\"page\"/>",
        "Last page</w:t><w:tab/>",
        "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>",
        "<w:pgMar w:top=\"1440\" w:right=\"1080\" w:bottom=\"1440\" w:left=\"720\"",
    };
    // clang-format on
    for (const char* piece : expected)
        EXPECT_TRUE(document.contains(QString::fromUtf8(piece))) << piece << "\n" << document.toStdString();
    EXPECT_FALSE(document.contains(QChar(1))) << "a character XML cannot hold is left out";
    // The picture was inserted after the table, so its drawing has to follow the table in the
    // output too.
    EXPECT_LT(document.indexOf(QLatin1String("<w:tbl>")), document.indexOf(QLatin1String("<w:drawing>")));

    ZipArchive zip;
    zip.openRead(path);
    EXPECT_TRUE(zip.entryNames().contains(QStringLiteral("word/media/image1.png")));
    // Decoding the stored bytes shows that the entry holds a real image and not merely a file of
    // the right name.
    EXPECT_FALSE(QImage::fromData(zip.read(QStringLiteral("word/media/image1.png"))).isNull());
    EXPECT_TRUE(part(path, QStringLiteral("word/_rels/document.xml.rels")).contains(QLatin1String("media/image1.png")));
}

// The model is taken once and written twice, so a difference can only arise in the writing, for
// example from a time stamp or an unstable order.
TEST(Docx, TheSameDocumentGivesTheSameParts)
{
    RichText tx;
    fill(tx, RichTextTest::pictureFile(QStringLiteral("chart.png")));
    RtDocument model = RichTextModel_FromDocument(*tx.document());
    // Stands in for the control's picture source: it ignores the run it is given, returns the same
    // small blue image for each and sets the flag to say that the bytes are PNG.
    const auto pictures = [](const RtRun&, bool* png) {
        *png = true;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    const QList<RichTextDocx::Part> first = RichTextDocx::parts(model, QStringLiteral("Arial"), pictures);
    const QList<RichTextDocx::Part> second = RichTextDocx::parts(model, QStringLiteral("Arial"), pictures);
    // The loop indexes both lists by the size of the first, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(first.size(), second.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first.at(i).name, second.at(i).name);
        EXPECT_EQ(first.at(i).bytes, second.at(i).bytes) << first.at(i).name.toStdString();
    }
}

TEST(Docx, AnEmptyDocumentAndOneEndingInATableAreSound)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("docx"));
    RichText empty;
    empty.SaveWordDocument(dir + QStringLiteral("/empty.docx"));
    EXPECT_EQ(TestEnv::officePackageFaults(dir + QStringLiteral("/empty.docx")), QStringList());
    EXPECT_TRUE(part(dir + QStringLiteral("/empty.docx"), QStringLiteral("word/document.xml"))
                    .contains(QLatin1String("<w:pgSz w:w=\"12240\" w:h=\"15840\"/>")))
        << "a control without a page is written on letter paper";

    RichText table;
    ASSERT_NE(table.tables().TableInsert(3, 2), 0);
    table.SaveWordDocument(dir + QStringLiteral("/table.docx"));
    EXPECT_EQ(TestEnv::officePackageFaults(dir + QStringLiteral("/table.docx")), QStringList());
    const QString document = part(dir + QStringLiteral("/table.docx"), QStringLiteral("word/document.xml"));
    // Three rows of two columns make six cells. The tag is matched with its closing bracket, so
    // the cells' property elements are not counted.
    EXPECT_EQ(document.count(QLatin1String("<w:tc>")), 6);
    // Even when the table is the last thing in the control, a paragraph has to follow it in the
    // body.
    EXPECT_TRUE(document.contains(QLatin1String("</w:tbl><w:p")));
}

// The model is built by hand, without a control, to reach three levels of nesting. Only the
// outermost table is written as a table; the text of the inner ones has to survive as paragraphs
// in its cells.
TEST(Docx, TablesInsideTableCellsKeepTheirText)
{
    // A table in a cell of a table in a cell of the outer table.
    const auto tableOf = [](const RtBlock& inner, const QString& text) {
        // Each call makes one row of two cells, with the given block in the first and the text in
        // the second. Columns count from 0, so the first cell can keep its default.
        auto table = std::make_shared<RtTable>();
        table->rows = 1;
        table->columns = 2;
        RtCell first;
        first.blocks << inner;
        RtCell second;
        second.column = 1;
        RtBlock paragraph;
        paragraph.paragraph.runs << textRun(text, {});
        second.blocks << paragraph;
        table->cells << first << second;
        RtBlock block;
        block.table = table;
        return block;
    };
    RtBlock deepest;
    deepest.paragraph.runs << textRun(QStringLiteral("deepest"), {});
    RtDocument model;
    // Built from the inside out: the table with "third" holds the deepest paragraph, the one with
    // "second" holds that table, and the one with "first" holds them both.
    model.blocks << tableOf(
        tableOf(tableOf(deepest, QStringLiteral("third")), QStringLiteral("second")), QStringLiteral("first"));
    // The model has no pictures, so an empty picture function is enough.
    const QList<RichTextDocx::Part> parts = RichTextDocx::parts(model, QStringLiteral("Arial"), {});
    const QString document = QString::fromUtf8(parts.at(2).bytes);
    // The document is taken by its place in the list, so its name is checked to catch a change in
    // the order of the parts.
    ASSERT_EQ(parts.at(2).name, QStringLiteral("word/document.xml"));
    for (const char* text : { "deepest", "third", "second", "first" })
        EXPECT_TRUE(document.contains(QLatin1String(text))) << text;
    EXPECT_EQ(document.count(QLatin1String("<w:tbl>")), 1) << "the tables inside flow as paragraphs";
}

} // namespace
