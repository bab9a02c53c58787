// The launcher's rules without windows: the tool's arguments, the FTP site, the macro, the
// post-processor run and the question-type pictures.
#include "PageTestSupport.h"

#include "host/ScriptedPrompter.h"
#include "host/SettingsStore.h"
#include "webgen/PublishLauncher.h"

#include <QFile>

using namespace WebGenTest;

namespace {

TEST(PublishRules, ArgumentsKeepTheFolderAsItIs)
{
    // The path holds a space and capitals, yet the expected list carries it unchanged as an
    // element of its own, with no quotes around it.
    EXPECT_EQ(PublishArguments(QStringLiteral("/tmp/My Temp/AbC.PUB")),
        (QStringList { QStringLiteral("-fiwnup"), QStringLiteral("/tmp/My Temp/AbC.PUB") }));
}

TEST(PublishRules, FtpSiteFromThePublishLocation)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        { "http://www.example.com/surveys/", "www.example.com" },
        { "HTTP://www.example.com/a/b",      "www.example.com" },
        { "https://secure.example.com/x",    "secure.example.com" },
        { "ftp.example.com",                  "ftp.example.com" },
        { "www.example.com/surveys",          "www.example.com" },
        { "http://intranet",                  "intranet" },
        { "surveys",                          "" },
        { "",                                 "" },
    };
    // clang-format on
    for (const auto& [location, site] : cases)
        EXPECT_EQ(FtpSiteFromLocation(QString::fromLatin1(location)), QString::fromLatin1(site)) << location;
}

TEST(PublishRules, FiveFilesGiveTheFifteenLineMacro)
{
    // Seven opening lines, one LocalSelect line for each of these five files and three closing
    // lines make the fifteen.
    const QStringList files { "a.htm", "a002.htm", "a.vlm", "velmora6.js", "pic.gif" };
    const QStringList lines = CuteFtpMacro("ftp.example.com", "/surveys", "/tmp/x.PUB", files).split('\n');
    // Splitting after the last line break leaves an empty sixteenth entry. The size is asserted
    // because the indexed reads below need those entries to exist.
    ASSERT_EQ(lines.size(), 16); // fifteen lines, each ended by a line break
    EXPECT_EQ(lines.last(), QString());
    EXPECT_EQ(lines.mid(0, 7),
        (QStringList { "Host ftp.example.com", "FilterLocal", "Login Normal", "Connect", "RemoteCwd /surveys",
            "LocalCwd /tmp/x.PUB", "LocalClearSelection" }));
    EXPECT_EQ(lines.at(7), QStringLiteral("LocalSelect a.htm"));
    EXPECT_EQ(lines.at(11), QStringLiteral("LocalSelect pic.gif"));
    EXPECT_EQ(lines.mid(12, 3), (QStringList { "Upload", "Disconnect", "SHUTDOWN" }));
}

class PostProcess : public PageFixture { };

TEST_F(PostProcess, RunsOncePerPageInOrderAndOnlyWhenConfigured)
{
    HtmlPageList pages { page(1), page(2), page(3) };
    const QString log = TestEnv::root() + QLatin1String("/post.log");
    const QString program = TestEnv::root() + QLatin1String("/post.sh");
    // Each run appends its arguments as one line, so the log shows both how often the program ran
    // and in which order.
    TestEnv::writeBytes(program, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '") + log.toUtf8() + "'\n");
    // A freshly written file has no execute permission, and the script could not be started as a
    // program without it.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ScriptedPrompter prompts;
    QD_PostProcess(prompts, pages);
    EXPECT_FALSE(QFile::exists(log)) << "no post-processor is set";
    EXPECT_TRUE(appData().settings().isPresent(QStringLiteral("Web Formatting Postprocessor")));

    appData().settings().setVal(QStringLiteral("Web Formatting Postprocessor"), program);
    // The log is read as soon as this call returns, so every run must have finished by then.
    QD_PostProcess(prompts, pages);
    EXPECT_EQ(QString::fromUtf8(TestEnv::readBytes(log)),
        mOut + "/survey.htm\n" + mOut + "/survey002.htm\n" + mOut + "/survey003.htm\n");
    appData().settings().setVal(QStringLiteral("Web Formatting Postprocessor"), QString());
}

} // namespace
