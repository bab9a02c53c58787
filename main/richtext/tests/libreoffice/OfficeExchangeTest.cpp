// Documents the control writes (RTF, Word as RTF and .docx), opened by LibreOffice Writer (converted to plain text and
// HTML by soffice in headless mode), and documents LibreOffice wrote, opened by the control: the text and the bold runs
// come through. Skips where soffice is not installed.
#include "richtext/RichText.h"
#include "richtext/tx_Files.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/OfficeConvert.h"
#include "testsupport/TestEnvironment.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The accented é and the Cyrillic Ж share no 8-bit Windows code page, and braces and the backslash
// are RTF's own control characters, so this text comes back whole only when the writers both
// encode and escape it.
const QString kTyped = QStringLiteral("Plain words, ") + QChar(0xE9) + QStringLiteral("t") + QChar(0xE9)
    + QStringLiteral(" and ") + QChar(0x20AC) + QChar(0x0416) + QStringLiteral(" {braces} \\ back");

// What LibreOffice makes of a file, with the given filter, as text.
QString converted(const QString& file, const QString& filter, const QString& outName)
{
    const QString out = TestEnv::freshDir(outName);
    QString log;
    const QString result = TestEnv::convertWithOffice(file, filter, out, &log);
    // A function that returns a value cannot use ASSERT, so a failed conversion is recorded with
    // soffice's log and the caller still gets a string to compare.
    EXPECT_FALSE(result.isEmpty()) << log.toStdString();
    // A byte order mark at the start of the export has to go here: trimmed() in the caller does
    // not count U+FEFF as a blank, and the comparison would fail on it.
    QString text = QString::fromUtf8(TestEnv::readBytes(result));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The bold runs of LibreOffice's HTML, in order.
QStringList boldRuns(const QString& html)
{
    QStringList runs;
    // The lazy match keeps two bold runs of one paragraph apart, and the dot matches line ends
    // because the HTML may wrap inside a run; simplified() then turns such a wrap into one space.
    static const QRegularExpression bold(
        QStringLiteral("<b>(.*?)</b>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = bold.globalMatch(html); it.hasNext();)
        runs << it.next().captured(1).simplified();
    return runs;
}

// Each format is exported twice, as text to show that every character survived and as HTML to show
// that bold covers just the two chosen words.
TEST(OfficeExchange, OurRtfAndWordFilesOpenInLibreOffice)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    RichText tx;
    tx.setText(QStringLiteral("Survey title\n") + kTyped + QStringLiteral("\fOn page two"));
    tx.select(0, 6);
    tx.setFontBold(true);
    // The offset is looked up in the control's own text, so it holds however the control counts
    // the paragraph end and the page break before it.
    tx.select(int(tx.Text().indexOf(QLatin1String("page two"))), 4);
    tx.setFontBold(true);
    const QString dir = TestEnv::freshDir(QStringLiteral("ours"));
    for (const char* name : { "letter.rtf", "letter.doc", "letter.docx" }) {
        SCOPED_TRACE(name);
        const QString file = dir + u'/' + QLatin1String(name);
        if (QString::fromLatin1(name).endsWith(QLatin1String(".docx")))
            tx.SaveWordDocument(file);
        else
            tx.Save(file,
                QString::fromLatin1(name).endsWith(QLatin1String(".doc")) ? RichTextFormat::Word : RichTextFormat::Rtf);
        const QString text
            = converted(file, QStringLiteral("txt:Text (encoded):UTF8"), QLatin1String(name) + QLatin1String("-text"));
        // The form feed set above is expected back as a plain line break, and trimming drops the
        // line ends after the last paragraph.
        EXPECT_EQ(text.trimmed(), QStringLiteral("Survey title\n") + kTyped + QStringLiteral("\nOn page two"));
        const QString html = converted(file, QStringLiteral("html"), QLatin1String(name) + QLatin1String("-html"));
        EXPECT_EQ(boldRuns(html), QStringList({ "Survey", "page" })) << html.toStdString();
    }
}

TEST(OfficeExchange, WhatLibreOfficeWroteOpensHere)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    // Opening relies on both: the RTF branch of tx_FileOpen_Engine asks appData() for the reserved
    // path and puts the product name from appBranding() into its notice.
    ASSERT_TRUE(appBranding().LoadBrandingXML(prompter()));
    appData().Initialize(prompter());
    const QString fixture = QStringLiteral(QUORVEX_TEST_DATA_DIR "/letter.odt");
    const QString dir = TestEnv::freshDir(QStringLiteral("theirs"));
    QString log;
    const QString rtf = TestEnv::convertWithOffice(fixture, QStringLiteral("rtf:Rich Text Format"), dir, &log);
    ASSERT_FALSE(rtf.isEmpty()) << log.toStdString();
    const QString doc = TestEnv::convertWithOffice(fixture, QStringLiteral("doc:MS Word 97"), dir, &log);
    ASSERT_FALSE(doc.isEmpty()) << log.toStdString();
    const QString expected = QStringLiteral("Survey letter\nDear respondent, thank you for taking part in our caf")
        + QChar(0xE9) + QStringLiteral(" survey.\nIt takes five minutes.");
    for (const QString& file : { rtf, doc }) {
        SCOPED_TRACE(file.toStdString());
        RichText tx;
        ScriptedPrompter prompts;
        ASSERT_TRUE(tx_FileOpen(prompts, tx, file));
        EXPECT_EQ(tx.Text().trimmed(), expected);
        tx.select(0, 6);
        EXPECT_EQ(tx.FontBold(), 1);
        // This offset comes from the expected text, so it fits the control only while the loaded
        // text has no extra blanks in front.
        tx.select(int(expected.indexOf(QLatin1String("five"))), 4);
        EXPECT_EQ(tx.FontItalic(), 1);
    }
}

} // namespace
