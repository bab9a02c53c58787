// The control's RTF and native format: a document using every feature goes out and comes back
// the same, a second save gives the same bytes, RTF as other programs write it is read, and RTF
// nested without end is read flat in memory proportional to the file.
#include "RichTextTestSupport.h"

#include "richtext/RichText.h"
#include "richtext/RichTextDocx.h"
#include "richtext/RichTextModel.h"
#include "richtext/RichTextNative.h"
#include "richtext/RichTextRtf.h"

#include "host/Debug.h"
#include "richtext/RichTextLook.h"
#include "testsupport/TestHelpers.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTextTable>
#include <atomic>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, while Clang answers through __has_feature. The
// Clang test stands in an #if of its own because a preprocessor without __has_feature could not
// parse the call, even behind a defined() in the same condition.
#define QUORVEX_HEAP_PEAK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEX_HEAP_PEAK 1
#endif
#endif
#ifdef QUORVEX_HEAP_PEAK
// The sanitizer's allocator interface (its header does not come with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
// The free hook is handed only a pointer, so the size to take off the count has to be asked for
// here.
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace {

#ifdef QUORVEX_HEAP_PEAK
// The most the heap held at once while a piece of work ran, through the sanitizer's allocation
// hooks (installed once; they count only while a measurement runs).
std::atomic<bool> gMeasuring { false };
// Net bytes since the measurement began, not the size of the whole heap. A block allocated earlier
// and freed during the work is subtracted too, so the value can fall below zero.
std::atomic<long long> gLive { 0 };
std::atomic<long long> gPeak { 0 };

// Runs inside the allocator, on whichever thread allocates. It must not allocate memory itself, or
// it would call itself again; hence plain atomics and no lock or container.
void countMalloc(const volatile void*, size_t size)
{
    if (!gMeasuring)
        return;
    // The atomic += returns the total just after this thread's own addition, so no rise is missed
    // between adding and a separate read.
    const long long live = gLive += (long long)size;
    long long peak = gPeak;
    // A failed exchange reloads peak with the value another thread stored. With live 300 and peak
    // 200, if another thread stores 350 first, the exchange fails, peak becomes 350 and the loop
    // ends; the peak never goes down.
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) { }
}

// The hook runs before the block is released, so its size can still be asked for. Freeing null is
// legal and is passed over.
void countFree(const volatile void* ptr)
{
    if (gMeasuring && ptr)
        gLive -= (long long)__sanitizer_get_allocated_size(ptr);
}

// Runs the work once and gives the highest net number of bytes held meanwhile, or -1 when it could
// not be measured. The counters are global, so two measurements must not overlap, and what other
// threads allocate meanwhile is counted as well.
long long heapPeakOf(const std::function<void()>& work)
{
    // A static local, so that the hooks go in at the first call only; a second installation would
    // count each allocation twice. The installer returns 0 when it fails.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree) != 0;
    if (!installed)
        return -1;
    // The counters are cleared before the switch goes on; the other way round, an allocation
    // counted in between would be lost.
    gLive = 0;
    gPeak = 0;
    gMeasuring = true;
    work();
    gMeasuring = false;
    return gPeak;
}
#else
// Without the sanitizer the work still runs, because callers use what it produces; -1 tells them
// that there is no figure to compare.
long long heapPeakOf(const std::function<void()>& work)
{
    work();
    return -1;
}
#endif

// Everything the RTF subset carries: runs of every look, aligned and indented paragraphs, line
// breaks and tabs, a page break, a hyperlink, a table, PNG and JPEG pictures, characters of the
// code page and beyond it, and the characters RTF must escape.
void everything(RichText& tx, const QString& png, const QString& jpeg)
{
    tx.setPageSize(12240, 15840);
    tx.setPageMargins(1440, 1080, 1440, 1080);
    tx.setSelText(QStringLiteral("Title"));
    tx.select(0, 5);
    tx.paragraphs().setAlignment(RichTextAlign::Center);
    tx.setFontSize(18);
    tx.setFontBold(true);
    tx.setSelStart(5);
    tx.setSelText(QStringLiteral("\nPlain, "));
    // Types the text, selects exactly that text, applies the look and puts the caret behind it.
    // The start is read before typing, since typing moves the caret, and the selection has to be
    // collapsed at the end or the next setSelText would replace the styled word.
    const auto styled = [&](const QString& text, const std::function<void()>& look) {
        const int start = tx.SelStart();
        tx.setSelText(text);
        tx.select(start, int(text.size()));
        look();
        tx.setSelStart(start + int(text.size()));
    };
    styled(QStringLiteral("bold"), [&] { tx.setFontBold(true); });
    tx.setSelText(QStringLiteral(" "));
    styled(QStringLiteral("italic"), [&] { tx.setFontItalic(true); });
    tx.setSelText(QStringLiteral(" "));
    styled(QStringLiteral("under"), [&] { tx.setFontUnderline(true); });
    tx.setSelText(QStringLiteral(" "));
    styled(QStringLiteral("struck"), [&] { tx.setFontStrikeThru(true); });
    tx.setSelText(QStringLiteral(" "));
    styled(QStringLiteral("red"), [&] { tx.setTextColor(RichText_ColorValue(Qt::red)); });
    tx.setSelText(QStringLiteral(" "));
    styled(QStringLiteral("courier 10.5"), [&] {
        tx.setFontName(QStringLiteral("Courier New"));
        tx.document()->findBlock(tx.SelStart()); // sizes of half points
        QTextCharFormat half;
        // RTF counts font sizes in half points, so 10.5 points becomes the 21 of the \fs21 that
        // the round trip looks for. A whole size would not show whether the half survives.
        half.setFontPointSize(10.5);
        tx.selectionCursor().mergeCharFormat(half);
    });
    tx.setSelText(QStringLiteral("\vafter a line break\tand a tab {braces} \\ caf\u00e9 \u20ac \u03a9 \U0001F600\n"));
    const int indented = tx.SelStart();
    tx.setSelText(QStringLiteral("Indented and right "));
    tx.select(indented, 1);
    // Left, right and first line, in twips. The first line is relative to the left indent, so it
    // hangs: 720 - 360 = 360.
    tx.paragraphs().setIndents(720, 360, -360);
    tx.paragraphs().setAlignment(RichTextAlign::Right);
    tx.paragraphs().setTabStops({ 1440, 2880 });
    tx.setSelStart(tx.TextLength());
    const int link = tx.fields().FieldInsert(QStringLiteral("the site"));
    tx.fields().setFieldKind(link, RichTextFields::FieldHyperlink);
    // The quotes and the ampersand are deliberate: quotes also delimit the address in an RTF field
    // instruction, and an ampersand is special in the XML of the native format.
    tx.fields().setFieldData(link, QStringLiteral("http://example.com/a?b=\"c\"&d"));
    tx.setSelText(QStringLiteral(" and "));
    styled(QStringLiteral("m"), [&] { tx.setFontName(QStringLiteral("Wingdings")); });
    tx.setSelText(QStringLiteral("\fAfter the page break "));
    EXPECT_TRUE(tx.pictures().ImageInsert(png));
    tx.setSelText(QStringLiteral(" "));
    EXPECT_TRUE(tx.pictures().ImageInsert(jpeg, 50, 50));
    tx.setSelText(QStringLiteral("\nBefore the table"));
    const int table = tx.tables().TableInsert(2, 3);
    // This width is what the round trip finds as \cellx2000, the right edge of the first column.
    tx.tables().setCellAttribute(table, 0, 0, TableCellAttribute::Width, 2000);
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 3; ++column) {
            // CellStart counts positions from 1 and setSelStart from 0, hence the - 1. The start
            // is asked for anew for each cell because the text typed into earlier cells has moved
            // the later ones.
            tx.setSelStart(tx.tables().CellStart(table, row, column) - 1);
            tx.setSelText(QStringLiteral("r%1c%2").arg(row).arg(column));
        }
    // The caret goes in front of the r2c2 already there, so the cell ends up with two paragraphs,
    // "two" and "paragraphs r2c2".
    tx.setSelStart(tx.tables().CellStart(table, 2, 2) - 1);
    tx.setSelText(QStringLiteral("two\nparagraphs "));
    // The end of the text lies behind the table, so what follows is not typed into a cell.
    tx.setSelStart(tx.TextLength());
    tx.setSelText(QStringLiteral("The end"));
}

// Each run as text with its look, the defaults spelled out, and each paragraph's format.
QStringList describe(const RichText& tx)
{
    QStringList lines;
    const QString family = tx.document()->defaultFont().family();
    const RtDocument model = RichTextModel_FromDocument(*tx.document());
    // A std::function and not a plain auto lambda, because it calls itself for the blocks inside
    // each table cell.
    std::function<void(const QList<RtBlock>&)> blocks = [&](const QList<RtBlock>& list) {
        for (const RtBlock& block : list) {
            if (block.table) {
                // Only the first column's width is listed; value(0) gives 0 instead of failing
                // when the table has no widths.
                lines << QStringLiteral("table %1x%2 widths %3")
                             .arg(block.table->rows)
                             .arg(block.table->columns)
                             .arg(QString::number(block.table->widths.value(0)));
                for (const RtCell& cell : block.table->cells) {
                    lines << QStringLiteral("cell %1,%2").arg(cell.row).arg(cell.column);
                    blocks(cell.blocks);
                }
                continue;
            }
            const RtParagraph& p = block.paragraph;
            QStringList tabs;
            for (int tab : p.tabs)
                tabs << QString::number(tab);
            lines << QStringLiteral("p align %1 indents %2 %3 %4 tabs %5 break %6")
                         .arg(int(p.align))
                         .arg(p.left)
                         .arg(p.right)
                         .arg(p.first)
                         .arg(tabs.join(u','))
                         .arg(p.pageBreak);
            for (const RtRun& run : p.runs) {
                const RtLook& l = run.look;
                // Only the presence and place of a picture are listed, not its size or bytes, so a
                // test that cares about those must check them separately.
                if (run.picture) {
                    lines << QStringLiteral("  picture");
                    continue;
                }
                // An empty family, a size of 0 or less and a negative colour stand for "not said"
                // and are written as the default font, 12 points and black. A run that leaves a
                // default unsaid thus equals one that names it. For a field the data is listed,
                // not its number.
                lines << QStringLiteral("  [%1] %2 %3 b%4 i%5 u%6 s%7 c%8 link %9")
                             .arg(run.text, l.family.isEmpty() ? family : l.family)
                             .arg(l.points > 0 ? l.points : 12)
                             .arg(l.bold)
                             .arg(l.italic)
                             .arg(l.underline)
                             .arg(l.strike)
                             .arg(l.color < 0 ? 0 : l.color)
                             .arg(model.fields.value(l.field).data);
            }
        }
    };
    blocks(model.blocks);
    return lines;
}

QString jpegFile()
{
    const QString dir = TestEnv::freshDir(QStringLiteral("jpeg"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString file = dir + QLatin1String("/photo.jpg");
    image.save(TestEnv::insideRoot(file), "JPEG");
    return file;
}

TEST(Rtf, EveryFeatureGoesOutAndComesBack)
{
    RichText tx;
    everything(tx, RichTextTest::pictureFile(QStringLiteral("chart.png")), jpegFile());
    const QByteArray rtf = tx.toRtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    // The blank closes a control word, so that "\b " is not satisfied by the \blue of the colour
    // table, nor "\cf1 " by \cf10.
    for (const char* word : { "\\b ", "\\i ", "\\ul ", "\\strike ", "\\cf1 ", "\\fs21", "\\qc",
             "\\li720\\ri360\\fi-360", "\\tx1440\\tx2880", "\\line ", "\\tab ", "\\page", "HYPERLINK", "\\trowd",
             "\\cellx2000", "\\intbl", "\\cell", "\\row", "\\pngblip", "\\jpegblip", "\\'e9", "\\'80", "\\u937?",
             "\\{braces\\}", "\\\\", "\\paperw12240", "\\margt1080" })
        EXPECT_TRUE(rtf.contains(word)) << word;

    RichText back;
    back.setPageSize(1000, 1000); // a control with a page takes the file's page
    ASSERT_TRUE(back.loadRtf(rtf, false));
    EXPECT_EQ(back.Text(), tx.Text());
    EXPECT_EQ(describe(back), describe(tx));
    EXPECT_EQ(back.PageWidth(), 12240);
    EXPECT_EQ(back.PageMarginT(), 1080);
    EXPECT_EQ(back.pictures().Images().size(), 2);
    EXPECT_EQ(back.Text().count(u'\f'), 1);
    back.setSelStart(back.tables().CellStart(1, 1, 1) - 1);
    EXPECT_EQ(back.tables().TableAtCaret(), 1);
    EXPECT_EQ(back.tables().TableRows(1), 2);
    EXPECT_EQ(back.tables().TableColumns(1), 3);
    // The field's number is taken from the list and not assumed to be the one it had in the first
    // control.
    const QList<int> fields = back.fields().Fields();
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(back.fields().FieldText(fields.first()), "the site");
    EXPECT_EQ(back.fields().FieldData(fields.first()), "http://example.com/a?b=\"c\"&d");

    // The second save is the same, byte for byte.
    EXPECT_EQ(back.toRtf(), rtf);
}

TEST(Rtf, EachAlignmentIsWrittenInRtfAndWordAndReadBack)
{
    struct Case {
        RichTextAlign align;
        const char* rtf; // none for left, which is what a paragraph takes when nothing is said
        // None for left, as in RTF. WordprocessingML calls justified text "both".
        const char* word;
    };
    const Case cases[] = {
        { RichTextAlign::Left, nullptr, nullptr },
        { RichTextAlign::Right, "\\qr", "<w:jc w:val=\"right\"/>" },
        { RichTextAlign::Center, "\\qc", "<w:jc w:val=\"center\"/>" },
        { RichTextAlign::Justify, "\\qj", "<w:jc w:val=\"both\"/>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        RichText tx;
        tx.setSelText(QStringLiteral("aligned"));
        tx.paragraphs().setAlignment(c.align);
        EXPECT_EQ(tx.paragraphs().Alignment(), c.align);
        const QByteArray rtf = tx.toRtf();
        // All four words are tried each time, so a second alignment word beside the right one
        // fails too. For left c.rtf is null, which makes the expected value false for each word,
        // \ql included.
        for (const char* word : { "\\ql", "\\qr", "\\qc", "\\qj" })
            EXPECT_EQ(rtf.contains(word), c.rtf && qstrcmp(word, c.rtf) == 0) << word << "\n" << rtf.constData();
        RichText back;
        ASSERT_TRUE(back.loadRtf(rtf, false));
        EXPECT_EQ(back.paragraphs().Alignment(), c.align);

        QString xml;
        // The writer asks this callback for picture bytes; the text holds no picture, so empty
        // bytes will do.
        const auto noPictures = [](const RtRun&, bool*) { return QByteArray(); };
        for (const RichTextDocx::Part& part :
            RichTextDocx::parts(RichTextModel_FromDocument(*tx.document()), QStringLiteral("Arial"), noPictures))
            if (part.name == QLatin1String("word/document.xml"))
                xml = QString::fromUtf8(part.bytes);
        // The bare element start matches any alignment, so this also proves that a left paragraph
        // writes no w:jc at all.
        EXPECT_EQ(xml.contains(QLatin1String("<w:jc ")), c.word != nullptr) << xml.toStdString();
        if (c.word) {
            EXPECT_TRUE(xml.contains(QLatin1String(c.word))) << xml.toStdString();
        }
    }
}

TEST(Rtf, NativeFormatKeepsEverythingAndSavesTheSameBytes)
{
    RichText tx;
    everything(tx, RichTextTest::pictureFile(QStringLiteral("chart.png")), jpegFile());
    // The caret is still at the end of the text, so this field comes last. Its tag, editable
    // switch and attribute, and the list type below, are not part of what describe compares and
    // are checked one by one.
    const int placeholder = tx.fields().FieldInsert(QStringLiteral("Insert Choices"));
    tx.fields().setFieldTag(placeholder, QStringLiteral("Place Holder"));
    tx.fields().setFieldEditable(placeholder, true);
    tx.fields().setFieldAttribute(placeholder, 161);
    tx.select(0, 1);
    tx.paragraphs().setListType(2);
    const QByteArray native = tx.toNative();
    EXPECT_TRUE(RichTextNative::hasSignature(native));
    RichText back;
    back.setPageSize(1, 1);
    const QString path = TestEnv::freshDir(QStringLiteral("native")) + QLatin1String("/document.que");
    tx.Save(path, RichTextFormat::Native);
    ASSERT_TRUE(back.Load(path, 0, RichTextFormat::Native));
    EXPECT_EQ(back.Text(), tx.Text());
    EXPECT_EQ(describe(back), describe(tx));
    // The number from the first control is used on the second: the native format keeps field
    // numbers.
    EXPECT_EQ(back.fields().FieldTag(placeholder), "Place Holder");
    EXPECT_TRUE(back.fields().FieldEditable(placeholder));
    EXPECT_EQ(back.fields().FieldAttribute(placeholder), 161);
    back.setSelStart(0);
    EXPECT_EQ(back.paragraphs().ListType(), 2);
    EXPECT_EQ(back.toNative(), native);
    // The load given only a path finds the format by the content.
    RichText sniffed;
    ASSERT_TRUE(sniffed.Load(path));
    EXPECT_EQ(sniffed.Text(), tx.Text());
}

// The signature is judged first: without it the file is NotThisFormat. With it, version 2 is
// LaterVersion, while XML that is cut short or absent is Damaged.
TEST(Rtf, NativeFilesTellWhyTheyCannotBeRead)
{
    struct Case {
        QByteArray bytes;
        RichText::LoadError error;
    };
    // clang-format off
    const Case cases[] = {
        { "QUORVEX RICHTEXT\r\n<?xml version=\"1.0\"?><richtext version=\"2\"><body/></richtext>", RichText::LoadError::LaterVersion },
        { "QUORVEX RICHTEXT\r\n<?xml version=\"1.0\"?><richtext version=\"1\"><body><p><r>cut", RichText::LoadError::Damaged },
        { "QUORVEX RICHTEXT\r\nno xml", RichText::LoadError::Damaged },
        { "plain words", RichText::LoadError::NotThisFormat },
    };
    // clang-format on
    const QString dir = TestEnv::freshDir(QStringLiteral("native"));
    for (const Case& c : cases) {
        TestEnv::writeBytes(dir + QLatin1String("/file.que"), c.bytes);
        RichText tx;
        tx.setText(QStringLiteral("kept"));
        EXPECT_EQ(tx.Load(dir + QLatin1String("/file.que"), 0, RichTextFormat::Native).error, c.error)
            << c.bytes.toStdString();
        EXPECT_EQ(tx.Text(), "kept") << "a file that cannot be read leaves the document as it was";
    }
    RichText tx;
    // A path that does not exist is Missing; the folder itself exists but cannot be read as a
    // file, so it is Unreadable.
    EXPECT_EQ(tx.Load(dir + QLatin1String("/none.que"), 0, RichTextFormat::Native).error, RichText::LoadError::Missing);
    EXPECT_EQ(tx.Load(dir).error, RichText::LoadError::Unreadable);
}

TEST(Rtf, WhatOtherProgramsWrite)
{
    struct Case {
        const char* rtf;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        // Characters by code page and by Unicode value with their fallbacks, symbols.
        { "{\\rtf1\\ansi\\uc1 caf\\'e9 \\u8364?\\uc2\\u937\\'3f\\'3f!\\~\\{x\\}\\\\ \\emdash\\ldblquote q\\rdblquote}",
          "caf\u00e9 \u20ac\u03a9!\u00a0{x}\\ \u2014\u201cq\u201d" },
        // Destinations to pass over, \bin data inside them, unknown words, a stylesheet.
        { "{\\rtf1{\\*\\generator x;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\unknown\\bin3 }}}}a\\zzz b}",
          "ab" },
        // Paragraphs; "\par\page", "\page\par" and \pagebb each make one page break.
        { "{\\rtf1 one\\par two\\par\\page three\\page\\par four\\par\\pard\\pagebb five}", "one\ntwo\fthree\ffour\ffive" },
        // A line break, the escaped line end, tabs.
        { "{\\rtf1 a\\line b\\\nc\\tab d}", "a\vb\nc\td" },
        // A table of two rows; then text.
        { "{\\rtf1\\trowd\\cellx1000\\cellx2000 \\pard\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000 "
          "\\intbl c\\par d\\cell e\\cell\\row\\pard after}", "\na\nb\nc\nd\ne\nafter" },
        // Braces that do not match, a file that stops in the middle, blanks before the group.
        { "{\\rtf1 a}}}b{", "a" }, // nothing outside the document's group is text
        { "{\\rtf1 x{\\b y", "xy" },
        { "  {\\rtf1 \\'", "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        RichText tx;
        ASSERT_TRUE(tx.loadRtf(QByteArray(c.rtf), false)) << c.rtf;
        EXPECT_EQ(tx.Text(), QString::fromUtf8(c.text)) << c.rtf;
    }
    RichText none;
    EXPECT_FALSE(none.loadRtf("no rtf at all", false));
}

// \deff1 makes Arial the font of text that names none. Colour 0 is the empty entry before the
// first semicolon, so \cf1 is the green; \fs40 is 20 points. Of the hyperlink instruction only the
// address becomes the field's data, not the \o switch with its tip.
TEST(Rtf, FontsColoursAndFieldsOfAnotherWriter)
{
    const QByteArray rtf("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                         "{\\f1\\fswiss Arial{\\*\\panose 020b0604020202020204}}{\\f2 Courier New;}}"
                         "{\\colortbl;\\red0\\green128\\blue0;\\red0\\green0\\blue255;}"
                         "\\pard\\plain default {\\f2\\fs40\\cf1 green} {\\field{\\*\\fldinst HYPERLINK "
                         "\"http://a.example/\" \\\\o \"tip\"}"
                         "{\\fldrslt{\\ul\\cf2 link}}} {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}\\par}");
    RichText tx;
    ASSERT_TRUE(tx.loadRtf(rtf, false));
    EXPECT_EQ(tx.Text(), "default green link 7\n");
    tx.select(0, 7);
    EXPECT_EQ(tx.FontName(), "Arial");
    EXPECT_EQ(tx.FontSize(), 12);
    tx.select(8, 5);
    EXPECT_EQ(tx.FontName(), "Courier New");
    EXPECT_EQ(tx.FontSize(), 20);
    EXPECT_EQ(tx.TextColor(), RichText_ColorValue(QColor(0, 128, 0)));
    // "default green " takes 14 positions, so 15 is inside "link".
    tx.setSelStart(15);
    const int link = tx.fields().FieldAtCaret();
    ASSERT_NE(link, 0);
    EXPECT_EQ(tx.fields().FieldData(link), "http://a.example/");
    EXPECT_EQ(tx.fields().FieldText(link), "link");
    EXPECT_EQ(tx.fields().Fields().size(), 1) << "a page number is text";
}

TEST(Rtf, IntoTheSelection)
{
    RichText tx;
    tx.setText(QStringLiteral("before after"));
    tx.select(7, 0);
    // Position 7 is just before "after". The blank behind the inner group belongs to the inserted
    // text, which is why the result reads "new after" with a space.
    ASSERT_TRUE(tx.LoadFromMemory({ RichTextFormat::Rtf, QStringLiteral("{\\rtf1 {\\b new} }"), nullptr }, true));
    EXPECT_EQ(tx.Text(), "before new after");
    tx.select(7, 3);
    EXPECT_EQ(tx.FontBold(), 1);
    EXPECT_EQ(tx.SaveToMemory(RichTextFormat::Rtf).text.left(6), "{\\rtf1");
}

} // namespace

namespace {

TEST(Rtf, FixturesOfBothFormats)
{
    // The RTF LibreOffice Writer wrote from tests/data/letter.odt: styles, \hich and \loch
    // runs, its own stylesheet and information.
    RichText letter;
    ASSERT_TRUE(
        letter.Load(QStringLiteral(QUORVEX_TEST_DATA_DIR "/letter-from-libreoffice.rtf"), 0, RichTextFormat::Rtf));
    const QString expected = QStringLiteral("Survey letter\nDear respondent, thank you for taking part in our caf")
        + QChar(0xE9) + QStringLiteral(" survey.\nIt takes five minutes.");
    EXPECT_EQ(letter.Text().trimmed(), expected);
    letter.select(0, 6);
    EXPECT_EQ(letter.FontBold(), 1);
    // The index comes from the expected text but is used as a position in the control, which holds
    // only as long as trimming removed nothing from the front.
    letter.select(int(expected.indexOf(QLatin1String("five"))), 4);
    EXPECT_EQ(letter.FontItalic(), 1);

    // A native file written by hand from the format's description.
    RichText sample;
    sample.setPageSize(1, 1);
    ASSERT_TRUE(sample.Load(QStringLiteral(QUORVEX_TEST_DATA_DIR "/sample.que")));
    EXPECT_EQ(sample.Text(),
        QStringLiteral("Customer Survey\nVisit our site first.\fm\tYes\nInsert Choices\nleft\nright\nThe end"));
    EXPECT_EQ(sample.PageMarginT(), 1440);
    // "Customer Survey" and its paragraph end take 16 positions; 8 further is inside "our" in the
    // second paragraph.
    sample.setSelStart(8 + 16);
    const int link = sample.fields().FieldAtCaret();
    EXPECT_EQ(sample.fields().FieldData(link), "http://example.com/");
    EXPECT_EQ(sample.fields().FieldAttribute(link), 161);
    sample.setSelStart(int(sample.Text().indexOf(QLatin1String("Insert"))));
    EXPECT_EQ(sample.fields().FieldTag(sample.fields().FieldAtCaret()), "Place Holder");
    // ListType answers for the caret's paragraph, the one with "Insert Choices" selected just
    // above.
    EXPECT_EQ(sample.paragraphs().ListType(), 2);
    EXPECT_EQ(sample.tables().TableColumns(1), 2);
    EXPECT_EQ(sample.tables().CellAttribute(1, 1, 2, TableCellAttribute::Width), 2880);
}

TEST(Rtf, GroupsNestedWithoutEndAreReadFlatInMemoryProportionalToTheFile)
{
    // Puts the text inside depth pairs of braces within the document's own group. With 250 and a
    // bold group inside, the innermost text is 252 levels deep.
    const auto nested = [](int depth, const QByteArray& inside) {
        return QByteArray("{\\rtf1 ") + QByteArray(depth, '{') + inside + QByteArray(depth, '}') + "}";
    };
    struct Case {
        const char* what;
        QByteArray rtf;
        QString text;
        int reports;
    };
    const Case cases[] = {
        { "deep, but as deep as a writer goes", nested(250, "{\\b kept}"), QStringLiteral("kept"), 0 },
        { "deeper than any writer: read as plain text", nested(1000, "{\\b flat} text"), QStringLiteral("flat text"),
            1 },
        { "ends before its groups close", QByteArray("{\\rtf1 ") + QByteArray(5000, '{') + "open",
            QStringLiteral("open"), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to exist before the load, since it counts the reports made from here on. Text too
        // deeply nested is still read, with a single report however many groups are over the
        // limit.
        Debug_ReportCounter reports;
        RichText tx;
        ASSERT_TRUE(tx.loadRtf(c.rtf, false));
        EXPECT_EQ(tx.Text(), c.text);
        EXPECT_EQ(reports.count(), c.reports);
    }

    // A file of 4 MB of braces.
    const QByteArray braces = nested(2 * 1024 * 1024 - 8, QByteArray());
    Debug_ReportCounter reports;
    std::optional<RtDocument> document;
    // The input is built beforehand, so its own 4 MB stay out of the figure, and the reader is
    // called directly to leave out the control's document and layout. The result lives outside the
    // lambda so that it can be checked afterwards.
    const long long peak = heapPeakOf([&] { document = RichTextRtf::read(braces); });
    ASSERT_TRUE(document);
    EXPECT_EQ(reports.count(), 1);
    // The skip leaves the test here, so it comes after the checks that hold in every build.
    if (peak < 0)
        GTEST_SKIP() << "the heap's peak is measured in builds with AddressSanitizer only";
    // The file opens about 2 million groups, so 50 MB allows some 25 bytes for each. A reader that
    // kept a full formatting state per open group would go over it.
    EXPECT_LT(peak, 50LL * 1024 * 1024) << peak;
}

} // namespace
