// The e-mail survey text: each element's text with the installation's instructions, and no
// survey at all without them.
#include "PageTestSupport.h"

#include "host/ScriptedPrompter.h"
#include "webgen/TextOutputs.h"

#include <QFile>

using namespace WebGenTest;

namespace {

// A question whose e-mail text names the instruction it was given.
class TextElement : public ModelTest::StandInQuestion {
public:
    using StandInQuestion::StandInQuestion;
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override
    {
        // AppendLine ends the text with CRLF. For heading 1 and the instruction "Mark one answer."
        // the line is "1: Mark one answer.", with " (profile)" behind it when the profile flag is
        // passed on.
        Buffer.AppendLine(Heading() + QLatin1String(": ") + Instructions.Item(QStringLiteral("Choose One"))
            + (IsProfileReport ? QLatin1String(" (profile)") : QLatin1String("")));
    }
};

// Tests supply instructions through a file in the settings folder. It is removed after each test,
// since a leftover would be found by the test of the shipped instructions, which writes none.
class EmailText : public Fixture {
protected:
    void TearDown() override
    {
        QFile::remove(userFile());
        Fixture::TearDown();
    }
    static QString userFile() { return appData().SettingsDir + QLatin1String("email instructions.xml"); }
    void instructions(const QByteArray& xml) { TestEnv::writeBytes(userFile(), xml); }
};

TEST_F(EmailText, ElementsWriteWithTheInstructions)
{
    instructions("<Messages><Property name=\"Choose One\" value=\"Mark one answer.\"/></Messages>");
    // Instructions alone produce no text: the result is empty until the questionnaire has an
    // element.
    EXPECT_EQ(GenText(prompts(), doc(), false), QString()) << "no elements";
    doc().AddQuestion(std::make_shared<TextElement>(QStringLiteral("1")));
    doc().AddPageBreak();
    doc().AddQuestion(std::make_shared<TextElement>(QStringLiteral("2")));
    // The page break writes its own dashed line between the two questions and takes no
    // instruction.
    EXPECT_EQ(GenText(prompts(), doc(), false),
        QStringLiteral("1: Mark one answer.\r\n----------------------\r\n2: Mark one answer.\r\n"));
    EXPECT_EQ(GenText(prompts(), doc(), true),
        QStringLiteral("1: Mark one answer. (profile)\r\n----------------------\r\n2: Mark one answer. (profile)\r\n"));
}

TEST_F(EmailText, NoInstructionsGiveNoSurvey)
{
    ScriptedPrompter prompter;
    doc().AddQuestion(std::make_shared<TextElement>(QStringLiteral("1")));
    // Well-formed XML, but without the Messages element, so loading fails on the content and not
    // on a missing file. The question added above would otherwise have produced text.
    instructions("<Other/>");
    EXPECT_EQ(GenText(prompter, doc(), false), QString());
    EXPECT_FALSE(LoadEmailInstructions(prompter));
}

TEST_F(EmailText, TheInstallationShipsThem)
{
    ScriptedPrompter prompter;
    // With no user file in place the load has to find the installation's own instructions, and to
    // do so without a message.
    const auto shipped = LoadEmailInstructions(prompter);
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

} // namespace
