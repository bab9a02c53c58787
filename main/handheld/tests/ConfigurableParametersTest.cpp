// The configurable-parameters file read and written: what each kind of file loads as and what
// the user is told about a file that cannot be used.
#include "ScannerTestSupport.h"

#include "handheld/ACConfigParams.h"
#include "host/AppEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives both tests a one-line form of a parameter set, so that a whole set can be compared in one
// expectation.
class ConfigurableParameters : public ScannerTest::ScannerFixture {
protected:
    // Joins the entries as key=value in the order of Keys(), so a comparison checks their order as
    // well as their values.
    static QString entries(const TextDictionary& d)
    {
        QStringList list;
        for (const QString& key : d.Keys())
            list.append(key + QLatin1Char('=') + d.Item(key));
        return list.join(QLatin1Char(' '));
    }
};

// In the first case the length of 300 is kept, the empty Admin entry is filled with 504 in its
// place, and the absent Trig and Paper entries are appended; the element that is not a Property is
// ignored. The last two cases cannot be used and must fail.
TEST_F(ConfigurableParameters, EachKindOfFileLoadsAsItShould)
{
    // clang-format off
    const struct { const char* name; const char* bytes; bool loads; const char* parameters; const char* box; } cases[] = {
        { "a file without the question-and-answer lengths gets them, and nothing else",
          "<?xml version='1.0' encoding='windows-1252'?><ConfigurableParameters>"
          "<Property name=\"TrigLenTitle\">40</Property><Property name=\"EsurvLenQuestionAnswers\">300</Property>"
          "<Property name=\"AdminLenQuestionAnswers\"></Property><Other name=\"x\">1</Other>"
          "</ConfigurableParameters>",
          true, "TrigLenTitle=40 EsurvLenQuestionAnswers=300 AdminLenQuestionAnswers=504 "
                "TrigLenQuestionAnswers=504 PaperLenQuestionAnswers=504", "" },
        { "a name that occurs twice gives an empty set and the defaults",
          "<?xml version='1.0' encoding='windows-1252'?><ConfigurableParameters>"
          "<Property name=\"TrigLenTitle\">40</Property><Property name=\"TrigLenTitle\">50</Property>"
          "</ConfigurableParameters>",
          true, "TrigLenQuestionAnswers=504 EsurvLenQuestionAnswers=504 AdminLenQuestionAnswers=504 "
                "PaperLenQuestionAnswers=504", "" },
        { "not XML", "TrigLenTitle=40", false, "", "File Error" },
        { "another root", "<?xml version='1.0'?><Messages><Property name=\"a\">1</Property></Messages>", false, "",
          "File Error: This file is not a valid {product} Configurable Parameters file." },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv::writeBytes(path(QStringLiteral("limits.xml")), c.bytes);
        // The prompter is shared by all cases; without this a message of an earlier case would
        // count in the next.
        prompts().clear();
        ACConfigParams params;
        // An entry from before the load shows what happens to the old set: a successful load
        // replaces it, a failed one leaves it in place.
        params.Parameters.Add(QStringLiteral("Before"), QStringLiteral("1"));
        EXPECT_EQ(params.XmlLoad(path(QStringLiteral("limits.xml")), prompts()), c.loads);
        EXPECT_EQ(entries(params.Parameters), c.loads ? QLatin1String(c.parameters) : QLatin1String("Before=1"));
        // An empty box means that no message may appear at all.
        if (*c.box) {
            ASSERT_EQ(prompts().messages().size(), 1);
            const PromptMessage& m = prompts().messages().at(0);
            // The product name is put in at run time, so the table does not depend on it.
            const QString shown
                = QString::fromLatin1(c.box).replace(QLatin1String("{product}"), appEnv().productNameShort());
            // A box of "File Error" matches by the title alone, whatever the text says; a longer
            // one must equal the title, a colon and the text together.
            EXPECT_TRUE(shown == m.title || shown == m.title + QLatin1String(": ") + m.text) << m.text.toStdString();
        } else {
            EXPECT_TRUE(prompts().messages().isEmpty());
        }
    }
}

// Writes a set, checks the start of the file byte by byte, reads it back, and then tries a save
// that must fail.
TEST_F(ConfigurableParameters, SavedFileReadsBackTheSameAndAFailedSaveSaysSo)
{
    ACConfigParams params;
    params.Parameters.Add(QStringLiteral("TrigNumUPCs"), QStringLiteral("100"));
    // All four question-and-answer lengths are given, because a load adds the missing ones and the
    // set read back would then differ from the one saved.
    params.Parameters.Add(QStringLiteral("TrigLenQuestionAnswers"), QStringLiteral("600"));
    params.Parameters.Add(QStringLiteral("EsurvLenQuestionAnswers"), QStringLiteral("504"));
    params.Parameters.Add(QStringLiteral("AdminLenQuestionAnswers"), QStringLiteral("504"));
    params.Parameters.Add(QStringLiteral("PaperLenQuestionAnswers"), QStringLiteral("504"));
    params.Parameters.Add(QStringLiteral("PaperLenTitle"), QString()); // a field left empty
    // The accented letter tests the windows-1252 encoding, and the ampersand and angle brackets
    // test the escaping.
    params.Parameters.Add(QStringLiteral("EsurvLenTitle"), QStringLiteral("caf\u00e9 & <co>"));
    const QString file = path(QStringLiteral("limits.xml"));
    ASSERT_TRUE(params.XmlSave(file));
    const QByteArray bytes = FileTest::fileBytes(file);
    // Fixes the declaration, the CRLF line ends, the two-space indent and that the first parameter
    // added is written first.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<ConfigurableParameters>\r\n"
                                 "  <Property name=\"TrigNumUPCs\">100</Property>\r\n"))
        << bytes.toStdString();
    ACConfigParams read;
    ASSERT_TRUE(read.XmlLoad(file, prompts()));
    // Compares the whole set, so the empty PaperLenTitle must come back as an entry too.
    EXPECT_EQ(read.Parameters, params.Parameters);

    // A save that cannot be made says so.
    ACConfigParams other;
    other.Parameters.Add(QStringLiteral("TrigNumUPCs"), QStringLiteral("1"));
    // Emptied so that the XmlSave text found below can come from this save alone.
    TestEnv::clearDiagnostics();
    // XmlSave is given no prompter: the failure shows in the return value and in the diagnostics.
    EXPECT_FALSE(other.XmlSave(path(QStringLiteral("no-such-folder/limits.xml"))));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("XmlSave"))) << TestEnv::diagnostics().toStdString();
}

} // namespace
