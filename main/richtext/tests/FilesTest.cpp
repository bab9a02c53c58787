// Document files by extension: which format each opens and saves in, the messages on the way,
// the access code of scrambled files, the refusal of binary data as text and of the earlier
// editor's documents; and TX9_PublishWithWord.
#include "RichTextTestSupport.h"

#include "richtext/RichText.h"
#include "richtext/RichTextNative.h"
#include "richtext/TX9_Editing.h"
#include "richtext/tx_Files.h"

#include "appenv/ApplicationData.h"
#include "files/File_Backup.h"
#include "files/Shell_Execute.h"
#include "files/ZipArchive.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "testsupport/OfficePackageCheck.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Exactly 23 bytes, so a native document put after it starts at byte 23. The with.que case opens
// that way; old.que puts 19 bytes of other data behind the same header and is refused, so the
// header alone does not decide whether a file opens.
const QByteArray kEarlierHeader("VELMORA TX5 FILE FORMAT");

// Gives the tests loaded branding, initialised application data and a folder for their files. A
// test writes its bytes with file(), opens the path in a new control with tx_FileOpen, and reads
// the outcome from the control and from a ScriptedPrompter, which records the messages and input
// requests instead of showing them.
class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here leaves SetUp at once and GoogleTest then skips the test body, so
        // no test runs with an empty product name or an unset temporary folder.
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter()));
        appData().Initialize(prompter());
        mDir = TestEnv::freshDir(QStringLiteral("documents"));
    }

    // Writes the bytes under the test's folder and returns the full path, which the expected
    // messages also quote. A name used twice is written again in place, as data.txt is in a loop
    // below.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = mDir + u'/' + name;
        TestEnv::writeBytes(path, bytes);
        return path;
    }

    // A native document holding the text.
    static QByteArray native(const QString& text)
    {
        RichText tx;
        tx.setText(text);
        // Makes the first four characters bold, so the bytes carry formatting that plain text
        // would lose. OpenedBoldStaysBold relies on this exact range.
        tx.select(0, 4);
        tx.setFontBold(true);
        return tx.toNative();
    }

    QString mDir;
};

// A Case initialised with {} leaves message null, which stands for no message at all. In message
// and title, %1 is the file's path and %2 the long product name, both filled in during the check.
struct Expected {
    const char* message; // the start of the one message shown, or none
    PromptIcon icon;
    const char* title;
};

// Runs a table of small files through tx_FileOpen and compares result, text, read-only state,
// formatting switch and message. Refused files expect an empty text and the switch on, which is
// the state of a new control.
TEST_F(Files, OpenRoutesByExtension)
{
    const QByteArray doc = native(QStringLiteral("Styled text\nsecond"));
    // The first space after \b0 ends the control word and the second is text, hence "Bold plain"
    // with one space. The closing \par accounts for the line end in the expected text.
    const QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0\\fs24\\b Bold\\b0  plain\\par}");
    const QString product = appBranding().ProductNameLong;
    struct Case {
        QString name;
        QByteArray bytes;
        bool result;
        QString text; // what the control holds afterwards
        Expected said;
        // The defaults describe a formatted, editable document, so just the plain-text, web page
        // and read-only rows spell these two out.
        bool readOnly = false;
        bool formatted = true;
    };
    // clang-format off
    const Case cases[] = {
        // A web page opens as its source and in plain text.
        { "report.htm", "<html><body><b>Hi</b></body></html>", true, "<html><body><b>Hi</b></body></html>", {}, false, false },
        { "page.HTML", "<p>a</p>", true, "<p>a</p>", {}, false, false },
        // The native family: with the header from byte 23, without it from the start.
        { "with.que", kEarlierHeader + doc, true, "Styled text\nsecond", {} },
        { "without.que", doc, true, "Styled text\nsecond", {} },
        { "form.TXM", doc, true, "Styled text\nsecond", {} },
        // Empty: a REP is imported as text after its message; a QUE or TEM opens empty.
        { "empty.rep", "", true, "", { "The file %1 is not in the proper format or has been corrupted in some way.\r\rIt is being "
                                      "opened as a text file.  You may have lost formatting information (bold, italic, "
                                      "underline, etc.) and may need to re-format the file.", PromptIcon::Warning, "Open File" },
          false, false },
        { "empty.que", "", true, "", {} },
        { "empty.tem", "", true, "", {} },
        { "notes.rdr", doc, true, "Styled text\nsecond", { "This file is read only and its text cannot be changed.",
                                                          PromptIcon::Warning, "%2" }, true },
        // RTF: translated; empty or not RTF: refused.
        { "letter.rtf", rtf, true, "Bold plain\n", { "The file has been translated into %2 format and has been opened into "
                                                  "a new, untitled window.", PromptIcon::Information, "Open File" } },
        { "empty.rtf", "", false, "", { "The file %1 was either empty or not in the RTF format.  It was not opened.",
                                        PromptIcon::Information, "Open File" } },
        { "text.rtf", "only text", false, "", { "The file %1 was either empty or not in the RTF format.  It was not opened.",
                                                PromptIcon::Information, "Open File" } },
        // A Word document that is RTF inside needs no LibreOffice.
        { "saved.doc", rtf, true, "Bold plain\n", {} },
        // A document of the earlier editor is never opened as an empty questionnaire.
        { "old.que", kEarlierHeader + QByteArray("\x01\x02\x00\x07old editor data", 19), false, "",
          { "The file %1 was saved by an earlier version of the questionnaire editor", PromptIcon::Warning, "Open File" } },
        // Other extensions are plain text, the formatting switch off.
        { "notes.txt", "one\r\ntwo\fthree", true, "one\ntwo\fthree", {}, false, false },
        { "list.csv", "a,b\r\n", true, "a,b\n", {}, false, false },
    };
    // clang-format on
    const auto fill = [&](const char* text, const QString& path) {
        // Replaces the markers by name. QString::arg would fill the lowest marker present, so the
        // title "%2" of the read-only case would receive the path instead of the product name.
        return QString::fromLatin1(text).replace(QLatin1String("%1"), path).replace(QLatin1String("%2"), product);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = file(c.name, c.bytes);
        RichText tx;
        // A new control and prompter for each case keep the text and the message count free of
        // what the case before left behind.
        ScriptedPrompter prompts;
        EXPECT_EQ(tx_FileOpen(prompts, tx, path), c.result);
        EXPECT_EQ(tx.Text(), c.text);
        EXPECT_EQ(tx.ReadOnly(), c.readOnly);
        EXPECT_EQ(tx.Formatted(), c.formatted);
        // None of these extensions leads to the question for an access code; that belongs to
        // ScrambledFilesAskForTheAccessCode.
        EXPECT_TRUE(prompts.inputs().isEmpty());
        if (!c.said.message) {
            EXPECT_TRUE(prompts.messages().isEmpty());
            continue;
        }
        // Has to be an ASSERT, because first() on an empty list is undefined. The price is that a
        // failure here ends the loop and the later cases do not run.
        ASSERT_EQ(prompts.messages().size(), 1);
        const PromptMessage& m = prompts.messages().first();
        // Compares the beginning alone, so a row may give a shortened message, as old.que does.
        EXPECT_TRUE(m.text.startsWith(fill(c.said.message, path))) << m.text.toStdString();
        EXPECT_EQ(m.icon, c.said.icon);
        EXPECT_EQ(m.title, fill(c.said.title, path));
    }
    // Checked once after the loop: the refusals above are answers to the user and leave no entry
    // naming a tx_ function in the diagnostics.
    EXPECT_FALSE(TestEnv::diagnostics().contains(QLatin1String("tx_")));
}

// The table above compares bare text and would pass if formatting were lost. Here characters 0 to
// 3 must come back bold and 5 to 7, the word "and", not bold.
TEST_F(Files, OpenedBoldStaysBold)
{
    const QString path = file(QStringLiteral("bold.que"), native(QStringLiteral("Bold and plain")));
    RichText tx;
    ScriptedPrompter prompts;
    ASSERT_TRUE(tx_FileOpen(prompts, tx, path));
    tx.select(0, 4);
    EXPECT_EQ(tx.FontBold(), 1);
    tx.select(5, 3);
    EXPECT_EQ(tx.FontBold(), 0);
}

// Exactly one message, titled "File Not Found": the open must stop there and not add a second one
// about a wrong format.
TEST_F(Files, AMissingFileIsToldByItsCheckAlone)
{
    RichText tx;
    ScriptedPrompter prompts;
    EXPECT_FALSE(tx_FileOpen(prompts, tx, mDir + QLatin1String("/missing.que")));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().title, "File Not Found");
}

// Pins the limit from both sides: 8,000 characters left of 10,000 bytes are still accepted, 7,999
// are refused.
TEST_F(Files, TextThatIsNoTextIsRefused)
{
    // 10,000 bytes; the NULs are dropped on import: 2,001 of them leave 7,999 characters.
    struct Case {
        int nuls;
        bool accepted;
    };
    for (const Case c : { Case { 2001, false }, Case { 2000, true }, Case { 0, true } }) {
        QByteArray bytes(10000, 'x');
        // The NULs go to indexes 0, 4, 8 and so on; 2,001 of them end at index 8,000. More than
        // 2,500 would run past the 10,000 bytes.
        for (int i = 0; i < c.nuls; ++i)
            bytes[i * 4] = '\0';
        const QString path = file(QStringLiteral("data.txt"), bytes);
        RichText tx;
        ScriptedPrompter prompts;
        EXPECT_EQ(tx_FileOpen(prompts, tx, path), c.accepted) << c.nuls;
        // Holds for the refused case too: the 7,999 characters are in the control although
        // tx_FileOpen returned false. A caller cannot take false to mean that the control is
        // untouched.
        EXPECT_EQ(tx.TextLength(), 10000 - c.nuls);
        EXPECT_EQ(prompts.messages().size(), c.accepted ? 0 : 1) << c.nuls;
        if (!c.accepted) {
            EXPECT_EQ(prompts.messages().first().text,
                "The file " + path
                    + " does not appear to be an ASCII text file. The data in it could not be imported as is.");
        }
    }
    // Above 32,767 characters the test is not made.
    QByteArray large(60000, 'y');
    // Drops a third of the bytes, leaving 40,000 of 60,000. That is a smaller share than the 7,999
    // of 10,000 refused above, so acceptance here shows that the size switched the test off.
    for (int i = 0; i < 20000; ++i)
        large[i * 3] = '\x01';
    RichText tx;
    ScriptedPrompter prompts;
    EXPECT_TRUE(tx_FileOpen(prompts, tx, file(QStringLiteral("large.txt"), large)));
    EXPECT_EQ(tx.TextLength(), 40000);
}

// The right code is accepted with spaces around it and in either letter case. A wrong code or a
// cancelled question still opens the file, showing its stored characters.
TEST_F(Files, ScrambledFilesAskForTheAccessCode)
{
    const QByteArray plain("Wizard script line\r\nsecond line");
    const QString source = file(QStringLiteral("plain.txt"), plain);
    const QString scrambled = mDir + QLatin1String("/survey.wzd");
    File_Endecode(source, scrambled);
    const QByteArray scrambledBytes = TestEnv::readBytes(scrambled);
    // What the control should show without the right code: the scrambled bytes read as
    // Windows-1252, with line ends turned into the control's single line feed.
    const QString stored
        = Win1252::decode(TestEnv::readBytes(scrambled)).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Two files with the same extension, told apart by name: this one brings up the question,
    // settings.vlm does not.
    const QString diagnostics = file(QStringLiteral("TuneUp.Vlm"), "12/01/24 10:00:00, 'x', 5, \"report\"\r\n");
    const QString other = file(QStringLiteral("settings.vlm"), "key=value\r\n");

    struct Case {
        QString path;
        // With asked set, no value means that the user cancels; without it the field is not used.
        std::optional<QString> code;
        bool asked;
        QString text;
    };
    // clang-format off
    const Case cases[] = {
        { scrambled, QStringLiteral(" polkan "), true, "Wizard script line\nsecond line" },
        { scrambled, QStringLiteral("POLKAN"), true, "Wizard script line\nsecond line" },
        { scrambled, QStringLiteral("wrong"), true, stored },   // opened as stored, nothing said
        { scrambled, std::nullopt, true, stored },              // cancelled: the same
        // The diagnostics file is written plain: with the code it opens as it is.
        { diagnostics, QStringLiteral("polkan"), true, "12/01/24 10:00:00, 'x', 5, \"report\"\n" },
        { diagnostics, QStringLiteral("no"), true, "12/01/24 10:00:00, 'x', 5, \"report\"\n" },
        { other, std::nullopt, false, "key=value\n" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE((c.path + u' ' + c.code.value_or(QStringLiteral("<cancel>"))).toStdString());
        RichText tx;
        ScriptedPrompter prompts;
        // An answer is queued just for the files that should ask; the count of inputs below then
        // catches both a missing and an unexpected question.
        if (c.asked)
            prompts.queueInput(c.code);
        EXPECT_TRUE(tx_FileOpen(prompts, tx, c.path));
        EXPECT_EQ(tx.Text(), c.text);
        ASSERT_EQ(prompts.inputs().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(prompts.inputs().first().prompt, "Please enter the decryption code:");
            EXPECT_EQ(prompts.inputs().first().title, "File Open");
            EXPECT_EQ(prompts.inputs().first().defaultText, "");
        }
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_FALSE(tx.Formatted());
    }
    // Opening unscrambles in memory and not on disk. The first four cases also depend on this,
    // since they open the same file one after another.
    EXPECT_EQ(TestEnv::readBytes(scrambled), scrambledBytes) << "the scrambled file stays as it was";
}

TEST_F(Files, SaveRoutesByExtensionAndTheFormattingSwitch)
{
    RichText tx;
    tx.setText(QStringLiteral("Bold text\nsecond"));
    tx.select(0, 4);
    tx.setFontBold(true);
    // Runs from character 2 to 5, across the end of the bold at 4, so a save that moves the
    // selection while writing and does not restore it is noticed.
    tx.select(2, 3);
    struct Case {
        const char* name;
        // Compared as a prefix, since the rest of a formatted file is not fixed here. "PK" is the
        // start of a ZIP archive, the container of a DOCX file.
        const char* starts; // the file's first bytes
        bool formattedAfter;
    };
    // clang-format off
    const Case cases[] = {
        { "out.que", "QUORVEX RICHTEXT\r\n", true },
        { "out.REP", "QUORVEX RICHTEXT\r\n", true },
        { "out.rtf", "{\\rtf1", true },
        { "out.doc", "{\\rtf1", true },
        { "out.docx", "PK", true },
        { "out.htm", "<html>", true },
        { "out.html", "<html>", true },
        { "out.txt", "Bold text\r\nsecond", false },
        // The switch is off now: everything is plain text.
        { "after.rtf", "Bold text\r\nsecond", false },
        { "after.doc", "Bold text\r\nsecond", false },
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString path = mDir + u'/' + QLatin1String(c.name);
        ASSERT_TRUE(tx_FileSave(tx, path)) << c.name;
        EXPECT_TRUE(TestEnv::readBytes(path).startsWith(c.starts))
            << c.name << ": " << TestEnv::readBytes(path).left(40).toStdString();
        EXPECT_EQ(tx.Formatted(), c.formattedAfter) << c.name;
        EXPECT_EQ(tx.SelStart(), 2) << "the selection is put back";
        EXPECT_EQ(tx.SelLength(), 3);
    }
    // A plain-text import turns the switch off: saved as RTF, the file is plain text.
    RichText imported;
    ScriptedPrompter prompts;
    ASSERT_TRUE(tx_FileOpen(prompts, imported, file(QStringLiteral("report.htm"), "<b>source</b>")));
    ASSERT_TRUE(tx_FileSave(imported, mDir + QLatin1String("/report.htm")));
    // With the switch on, this name would give generated HTML starting with "<html>", as out.htm
    // does above; here the source comes back byte for byte.
    EXPECT_EQ(TestEnv::readBytes(mDir + QLatin1String("/report.htm")), "<b>source</b>");
    ASSERT_TRUE(tx_FileSave(imported, mDir + QLatin1String("/report.rtf")));
    EXPECT_EQ(TestEnv::readBytes(mDir + QLatin1String("/report.rtf")), "<b>source</b>");
}

TEST_F(Files, AFailedSaveKeepsThePreviousFileAndSaysSo)
{
    const QString path = file(QStringLiteral("kept.txt"), "previous");
    RichText tx;
    tx.setText(QString(200000, u'z'));
    // Not passed to tx_FileSave, yet the message arrives here, so the prompter has to exist before
    // the save is made.
    ScriptedPrompter prompts;
    {
        // The 200,000 characters need at least as many bytes, well over the 65,536 allowed, so the
        // write fails partway. The limit is confined to this block, and the checks run after it.
        TestEnv::FileSizeLimit limit(64 * 1024); // room for the diagnostics, not for the text
        EXPECT_FALSE(tx_FileSave(tx, path));
    }
    EXPECT_EQ(TestEnv::readBytes(path), "previous");
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report("tx_FileSave", 57)));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.contains(
        QLatin1String("trying to save the file ") + path, Qt::CaseInsensitive));
}

TEST_F(Files, PlainTextImportRepairsAFileOnce)
{
    // A file the import cannot read is reported after the repair found nothing to do.
    RichText tx;
    tx.setText(QStringLiteral("kept"));
    // Calls the import directly, because tx_FileOpen would already stop at its own check for a
    // missing file. The control must keep its old text.
    tx_TextImport(tx, mDir + QLatin1String("/absent.txt"));
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report("tx_TextImport", 53)));
    EXPECT_EQ(tx.Text(), "kept");
    // A readable file: its text, control characters but tab and form feed dropped, in the typing
    // format; the switch off.
    tx.setFontSize(9);
    // The 14 bytes are the 13 written ones and the literal's closing NUL, which is dropped along
    // with \x01 and \x1b. CR LF, a lone CR and a lone LF each become one line end.
    tx_TextImport(tx, file(QStringLiteral("import.txt"), QByteArray("a\tb\x01\x1b\fc\r\nd\re\n", 14)));
    EXPECT_EQ(tx.Text(), "a\tb\fc\nd\ne\n");
    EXPECT_FALSE(tx.Formatted());
    tx.select(0, 1);
    EXPECT_EQ(tx.FontSize(), 9);
}

TEST_F(Files, WordDocumentsNeedLibreOffice)
{
    // Unlike saved.doc above, the content is not RTF, so it cannot be opened without a converter.
    const QString path
        = file(QStringLiteral("binary.doc"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(500, '\0'));
    // Points the program search at a folder made for this test, so an installed LibreOffice is not
    // found and the result is the same on any machine. It must stay in scope until the file has
    // been opened.
    const TestEnv::ScopedEnv noPrograms("PATH", TestEnv::freshDir(QStringLiteral("no-programs")));
    RichText tx;
    tx.setText(QStringLiteral("kept"));
    ScriptedPrompter prompts;
    EXPECT_FALSE(tx_FileOpen(prompts, tx, path));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text,
        "The file " + path
            + " is a Word document. Word documents open here only when LibreOffice is installed.\r\r"
              "Save the document in your word processor as RTF (Rich Text Format); an RTF copy opens everywhere.");
    EXPECT_EQ(prompts.messages().first().title, "Open File");
    // This refusal comes before the control is changed, unlike that of binary data in a text file,
    // whose characters remain in it.
    EXPECT_EQ(tx.Text(), "kept");
}

TEST_F(Files, PublishWithWordOpensAWordFileFromTheTemporaryFolder)
{
    QList<QUrl> opened;
    // Stands in for the system's opener: it records the address and reports success, so no word
    // processor starts during the test.
    const ShellUrlOpener previous = Shell_SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    RichText tx;
    tx.setText(QStringLiteral("For the word processor"));
    ScriptedPrompter prompts;
    TX9_PublishWithWord(prompts, tx);
    // Put back before the first ASSERT, which may leave the test early. The replacement refers to
    // the local list of addresses and must not outlive it.
    Shell_SetUrlOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    const QString doc = opened.first().toLocalFile();
    EXPECT_TRUE(doc.startsWith(appData().TempDir)) << doc.toStdString();
    EXPECT_TRUE(doc.endsWith(QLatin1String(".docx")));
    EXPECT_EQ(TestEnv::officePackageFaults(doc), QStringList());
    ZipArchive zip;
    zip.openRead(doc);
    // Searches the raw XML for the whole phrase, which works because the text has one look
    // throughout; a change of format inside it could split it into several runs.
    EXPECT_TRUE(zip.read(QStringLiteral("word/document.xml")).contains("For the word processor"));
}

} // namespace
