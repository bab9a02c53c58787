// The RTF the text library writes, opened by LibreOffice Writer: each document is converted to
// plain text by soffice in headless mode, and the texts typed into it come back as typed. Skips
// where soffice is not installed.
#include "host/AppEnvironment.h"
#include "testsupport/OfficeConvert.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/HtmlTables.h"
#include "textlib/MatrixText.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kHostile = QStringLiteral("C:\\temp {x} \\par caf") + QChar(0xE9) + QStringLiteral(" na") + QChar(0xEF)
    + QStringLiteral("ve ") + QChar(0x20AC) + QChar(0x0416);

// The RTF written as a file (the 8-bit form RTF readers expect: the escaping leaves only ASCII)
// and LibreOffice's plain text of it, in UTF-8.
QString officeTextOf(const QString& rtf, const QString& name)
{
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](QChar c) { return c.unicode() < 0x80; })) << rtf.toStdString();
    const QString dir = TestEnv::freshDir(name);
    const QString path = dir + u'/' + name + QLatin1String(".rtf");
    TestEnv::writeBytes(path, rtf.toLatin1());
    QString log;
    const QString text = TestEnv::convertWithOffice(path, QStringLiteral("txt:Text (encoded):UTF8"), dir, &log);
    EXPECT_FALSE(text.isEmpty()) << log.toStdString();
    QString read = QString::fromUtf8(TestEnv::readBytes(text));
    if (read.startsWith(QChar(0xFEFF)))
        read.remove(0, 1);
    return read;
}

} // namespace

TEST(RtfReadBack, LibreOfficeShowsTheTypedTexts)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    setQuoteChar(QStringLiteral("\""));

    // A slide's text, with bold, a table and a preformatted part.
    const QString slide = HTM_ToRTF(QStringLiteral("<body>") + kHostile
        + QStringLiteral("<p><b>Bold {y}</b><tr><td>C:\\temp</td><td>{x}</td></tr>"
                         "<p><pre>one\r\ntwo</pre>"));
    const QString slideText = officeTextOf(slide, QStringLiteral("slide"));
    EXPECT_TRUE(slideText.contains(kHostile)) << slideText.toStdString();
    EXPECT_TRUE(slideText.contains(QStringLiteral("Bold {y}"))) << slideText.toStdString();
    EXPECT_TRUE(slideText.contains(QStringLiteral("C:\\temp"))) << slideText.toStdString();
    EXPECT_TRUE(slideText.contains(QStringLiteral("one\ntwo"))) << slideText.toStdString();

    // A one-page document with a table of matrix text inside its body group.
    QString page = RTFStr_Page(QStringLiteral("Title {t}"), kHostile, 12);
    page.insert(
        page.size() - 1, String_MatrixToRTF(QStringLiteral("C:\\temp\t{x}\r\n") + kHostile + QStringLiteral("\tz")));
    const QString pageText = officeTextOf(page, QStringLiteral("page"));
    EXPECT_TRUE(pageText.contains(QStringLiteral("Title {t}"))) << pageText.toStdString();
    EXPECT_TRUE(pageText.contains(kHostile)) << pageText.toStdString();
    EXPECT_TRUE(pageText.contains(QStringLiteral("C:\\temp"))) << pageText.toStdString();
    EXPECT_TRUE(pageText.contains(QStringLiteral("{x}"))) << pageText.toStdString();
}
