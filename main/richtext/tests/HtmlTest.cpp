// The control's HTML: fragments of the question model go in through TX9_InsertHTML and come
// back, selected and exported, through the question library's clean-up as the same fragment;
// the whole document carries the writer's marker; pictures a fragment names are read only from
// regular files.
#include "RichTextTestSupport.h"

#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"

#include "questions/CleanTxHtml.h"
#include "testsupport/TestHelpers.h"

#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The fragment the model would hold after the fragment went into a control and was selected
// and exported again.
QString roundTrip(const QString& fragment)
{
    RichText tx;
    TX9_InsertHTML(tx, fragment);
    tx.select(0, tx.SelStart());
    return CleanTxHtml(tx.SelectionHtml());
}

TEST(Html, FragmentsComeBackAsTheyWent)
{
    const QString picture = RichTextTest::pictureFile(QStringLiteral("chart.png"));
    struct Case {
        QString fragment;
        QString back; // what the first round gives; empty: the fragment itself
    };
    // clang-format off
    const Case cases[] = {
        { "plain text", {} },
        { "<b>bold</b> and <i>italic</i> and <u>underlined</u>", {} },
        { "<font style=\"color:#ff0000;\">red</font>", {} },
        { "<font style=\"font-size:14pt;\">large</font>", {} },
        { "<font face=\"Courier New\">typed</font>", {} },
        { "<font face=\"Courier New\" style=\"font-size:14pt;color:#0000ff;\"><b><i>all of them</i></b></font>", {} },
        { "see <a href=\"http://example.com/?a=1&amp;b=2\">the site</a> now", {} },
        { "a <img src=\"" + picture + "\"> b", {} },
        // A paragraph end of files written before paragraph ends became line breaks.
        { "one<p />two", "one<br />two" },
        { "one<br />two", {} },
        { "one<br /><br />two", {} },
        { "Under &lt;5 years &amp; more", {} },
        // What older files hold: the font of the old writer, upper-case tags, Courier.
        { "<font face=\"Arial\" style=\"font-size:12pt;\">older</font>", "older" },
        { "<B>Loud</B> <FONT face=\"Courier\">c</FONT>", "<b>Loud</b> <font face=\"Courier\">c</font>" },
        { "<span style=\"font-size:12pt;\">spanned</span>", "spanned" },
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString expected = c.back.isEmpty() ? c.fragment : c.back;
        const QString first = roundTrip(c.fragment);
        EXPECT_EQ(first, expected) << c.fragment.toStdString();
        EXPECT_EQ(roundTrip(first), first) << "second round of " << c.fragment.toStdString();
    }
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST(Html, TheDocumentCarriesTheMarkerAndItsBody)
{
    RichText tx;
    tx.setText(QStringLiteral("one\ntwo"));
    const QString html = tx.DocumentHtml();
    EXPECT_TRUE(html.contains(QLatin1String("TX_HTML32 9")));
    EXPECT_EQ(CleanTxHtml(html), "one<br />two");
    EXPECT_EQ(TX9_HTMLBody(tx),
        "<font style=\"font-family:Arial;font-size:12pt;\">one</font><p>"
        "<font style=\"font-family:Arial;font-size:12pt;\">two</font>");
    tx.select(0, -1);
    EXPECT_EQ(tx.SelectionHtml(), html);
    EXPECT_EQ(tx.SaveToMemory(RichTextFormat::Html).text, html);
}

TEST(Html, TablesAreWrittenCellByCell)
{
    RichText tx;
    tx.setSelText(QStringLiteral("before"));
    const int id = tx.tables().TableInsert(2, 2);
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 2; ++column) {
            tx.setSelStart(tx.tables().CellStart(id, row, column) - 1);
            tx.setSelText(QStringLiteral("r%1c%2").arg(row).arg(column));
        }
    const QString clean = CleanTxHtml(tx.DocumentHtml());
    EXPECT_EQ(clean,
        "before<table border=\"1\"><tr><td>r1c1</td><td>r1c2</td></tr><tr><td>r2c1</td><td>r2c2</td></tr></table>");
    // Read back as HTML, the table is one again.
    RichText back;
    ASSERT_TRUE(back.insertHtml(tx.DocumentHtml()));
    EXPECT_EQ(back.Text(), tx.Text());
    back.select(back.tables().CellStart(1, 2, 2) - 1, 0);
    EXPECT_EQ(back.tables().TableAtCaret(), 1);
}

// The ids of fields and tables stay distinct whatever HTML goes in and wherever: text splitting a
// field makes its second stretch a field of its own, links and tables brought in take the next
// free ids, and text beside a field leaves every id as it was.
TEST(Html, InsertedTextKeepsFieldAndTableIdsDistinct)
{
    RichText tx;
    tx.setSelText(QStringLiteral("a "));
    const int field = tx.fields().FieldInsert(QStringLiteral("Insert Choices"));
    tx.setSelText(QStringLiteral(" b"));

    tx.setSelStart(tx.fields().FieldEnd(field) + 1);
    ASSERT_TRUE(tx.insertHtml(QStringLiteral("<b>beside</b>")));
    EXPECT_EQ(tx.fields().Fields(), QList<int>({ field }));

    tx.setSelStart(tx.fields().FieldStart(field) + 6);
    ASSERT_TRUE(tx.insertHtml(QStringLiteral("<i>inside</i>")));
    const QList<int> split = tx.fields().Fields();
    ASSERT_EQ(split.size(), 2);
    EXPECT_EQ(split.first(), field);
    EXPECT_NE(split.last(), field);
    EXPECT_EQ(tx.fields().FieldText(field), "Insert");
    EXPECT_EQ(tx.fields().FieldText(split.last()), " Choices");

    for (int i = 0; i < 2; ++i) {
        tx.setSelStart(tx.TextLength());
        ASSERT_TRUE(tx.insertHtml(QStringLiteral("<a href=\"http://example.com/\">site</a>")));
    }
    QList<int> ids = tx.fields().Fields();
    EXPECT_EQ(ids.size(), 4);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());

    for (int i = 0; i < 2; ++i) {
        tx.setSelStart(tx.TextLength());
        ASSERT_TRUE(tx.insertHtml(QStringLiteral("<table><tr><td>cell</td></tr></table>")));
    }
    ASSERT_NE(tx.tables().table(1), nullptr);
    ASSERT_NE(tx.tables().table(2), nullptr);
    EXPECT_NE(tx.tables().table(1), tx.tables().table(2));
}

TEST(Html, NothingFromADocumentBecomesScriptOrStyleOfAPage)
{
    // The pages take this HTML as the designer's own markup: a link that would run a script is
    // its text alone, a family name cannot add declarations, text and values stay text.
    RichText tx;
    tx.setSelText(QStringLiteral("<script>x</script> "));
    const int bad = tx.fields().FieldInsert(QStringLiteral("click"));
    tx.fields().setFieldKind(bad, RichTextFields::FieldHyperlink);
    tx.fields().setFieldData(bad, QStringLiteral(" JavaScript:alert(1)"));
    tx.setSelText(QStringLiteral(" "));
    const int good = tx.fields().FieldInsert(QStringLiteral("site"));
    tx.fields().setFieldKind(good, RichTextFields::FieldHyperlink);
    tx.fields().setFieldData(good, QStringLiteral("http://a.example/?q=\"x\" onmouseover=\"y"));
    tx.setSelText(QStringLiteral(" "));
    const int start = tx.SelStart();
    tx.setSelText(QStringLiteral("styled"));
    tx.select(start, 6);
    tx.setFontName(QStringLiteral("Evil;background:url(javascript:alert(1))\"><b"));
    tx.select(0, -1);
    const QString raw = tx.SelectionHtml();
    // The clean-up drops style attributes: the writer's own declaration keeps the name whole.
    EXPECT_TRUE(raw.contains("style=\"font-family:Evilbackgroundurljavascriptalert1b;font-size:")) << raw.toStdString();
    const QString clean = CleanTxHtml(raw);
    EXPECT_EQ(clean,
        "&lt;script&gt;x&lt;/script&gt; click <a href=\"http://a.example/?q=&quot;x&quot; "
        "onmouseover=&quot;y\">site</a> "
        "<font face=\"Evilbackgroundurljavascriptalert1b\">styled</font>");
}

TEST(Html, PicturesAreReadOnlyFromRegularFiles)
{
    RichText tx;
    // A device that never ends, a folder and an address: none is read, each shows the empty frame.
    ASSERT_TRUE(
        tx.insertHtml(QStringLiteral("<img src=\"/dev/zero\"><img src=\"%1\"><img src=\"http://127.0.0.1:9/x.png\">")
                          .arg(TestEnv::root())));
    tx.document()->pageCount(); // lays out, which asks for every picture
    const QList<RichTextImage> images = tx.pictures().Images();
    ASSERT_EQ(images.size(), 3);
    for (const RichTextImage& image : images) {
        const QImage shown = tx.document()->resource(QTextDocument::ImageResource, QUrl(image.file)).value<QImage>();
        EXPECT_EQ(shown.size(), QSize(32, 32)) << image.file.toStdString();
    }
    EXPECT_EQ(tx.SelectionHtml().count(QLatin1String("<img")), 0); // nothing selected
    EXPECT_EQ(tx.DocumentHtml().count(QLatin1String("<img src=\"/dev/zero\">")), 1);
}

} // namespace
