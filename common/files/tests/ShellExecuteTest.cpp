// Opening files and addresses and waiting for programs: the shell's messages, the event loop
// running during the wait, and program paths and arguments that never pass through a shell.
#include "files/Shell_Execute.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The directory name with blanks ends up in the paths used here, so a path put into a command line
// without quotes falls apart into several arguments. GoogleTest makes a new fixture object for
// each test, so recorded messages do not carry over.
class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override { mDir = TestEnv::freshDir(QStringLiteral("shell dir with blanks")); }

    // Adds the owner's execute bit to the permissions the file already has; without it the system
    // refuses to start the script.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = mDir + u'/' + name;
        TestEnv::writeBytes(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }

    // Escapes nothing, so it suits text without a double quote of its own.
    static QString quoted(const QString& s) { return u'"' + s + u'"'; }

    QString mDir;
    ScriptedPrompter mPrompts; // for the runs that show no message
};

TEST_F(ShellExecuteTest, ExecuteWaitRunsTheEventLoopUntilTheProgramEnds)
{
    // The program ends once the event loop has let it go (or gives up after half a minute): a
    // timer of this process writes the release file after a few ticks, so the wait must run the
    // loop, and must last until the program's own last step.
    const QString out = mDir + QLatin1String("/out file");
    const QString release = mDir + QLatin1String("/release");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Equality, not "at least", so that the release file is written once, at the third tick,
        // some 30 ms after the start.
        if (++ticks == 3)
            TestEnv::writeBytes(release, "go");
    });
    timer.start(10);

    // The "sh" after the command text becomes $0, so "a b c" is $1, the output file $2 and the
    // release file $3. 600 rounds of 0.05 s make the half minute. The text goes to a ".part" file
    // that is then renamed, so the output file appears with its whole content, in the program's
    // last step.
    EXPECT_TRUE(Shell_ExecuteWait(mPrompts, QStringLiteral("/bin/sh"),
        QStringList { QStringLiteral("-c"),
            QStringLiteral("i=0; while [ ! -e \"$3\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; "
                           "printf '%s' \"$1\" > \"$2\".part; mv \"$2\".part \"$2\""),
            QStringLiteral("sh"), QStringLiteral("a b c"), out, release },
        SW_SHOWNORMAL));
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(QFile::exists(release)) << "the program was let go by the event loop, not by its own time-out";
    EXPECT_EQ(TestEnv::readBytes(out), QByteArray("a b c")) << "the wait ended before the program's last step";
}

TEST_F(ShellExecuteTest, ArgumentTextReachesTheProgramAsSeparateArguments)
{
    // The program's own path has blanks; each argument arrives as the program sees it.
    const QString program = script(QStringLiteral("print args.sh"),
        "out=\"$1\"; shift\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$out\"\n");
    const QString out = mDir + QLatin1String("/args out.txt");
    struct Case {
        QString arguments;
        QByteArray expected;
    };
    // Blanks separate arguments, double quotes hold one together and are dropped, backslashes
    // stay. In the last case the characters a shell would act on must arrive as plain text: "x;rm"
    // is one argument and "$(id)" is not replaced.
    const Case cases[] = {
        { QString(), "" },
        { QStringLiteral("plain \"a b c\""), "[plain][a b c]" },
        { QStringLiteral("  two   blanks  "), "[two][blanks]" },
        { QStringLiteral("-fiwnup \"C:\\My Surveys\\Web\""), "[-fiwnup][C:\\My Surveys\\Web]" },
        { QStringLiteral("x;rm $(id) `id` | cat > y"), "[x;rm][$(id)][`id`][|][cat][>][y]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        // Removed first, or the output of the case before could pass for that of a program that
        // did not run.
        QFile::remove(out);
        EXPECT_TRUE(Shell_ExecuteWait(mPrompts, program, quoted(out) + u' ' + c.arguments, SW_SHOWNORMAL));
        EXPECT_TRUE(QFile::exists(out));
        EXPECT_EQ(TestEnv::readBytes(out), c.expected);
    }
}

TEST_F(ShellExecuteTest, AProgramThatCannotStartIsReported)
{
    // "my" exists: a command line split at the first blank would run it instead of "my prog".
    const QString marker = mDir + QLatin1String("/marker");
    script(QStringLiteral("my"), "touch \"" + marker.toUtf8() + "\"\n");
    // A name whose first word is a real script, a file that does not exist, and an empty name, for
    // which the message ends after its fixed text.
    const QString programs[] = { mDir + QLatin1String("/my prog"), mDir + QLatin1String("/missing"), QString() };
    for (const QString& program : programs) {
        SCOPED_TRACE(program.toStdString());
        ScriptedPrompter prompts;
        // Nothing to wait for: the event loop does not run (a zero timer would tick in it).
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(0);
        EXPECT_FALSE(Shell_ExecuteWait(prompts, program, QStringLiteral("arg"), SW_SHOWNORMAL));
        EXPECT_EQ(ticks, 0);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().at(0).text, QLatin1String("Unable to launch application ") + program);
        EXPECT_EQ(prompts.messages().at(0).title, appEnv().productNameLong());
        EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Warning);
    }
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(ShellExecuteTest, ExecuteOpensTargetsOrSaysWhyNot)
{
    // "#" and "%" have a meaning of their own in an address, so the right file is opened only if
    // the path is converted as a local file and not parsed as address text.
    const QString document = mDir + QLatin1String("/report #1 100%.txt");
    TestEnv::writeBytes(document, "text");
    const QString executableText = mDir + QLatin1String("/notes.txt");
    TestEnv::writeBytes(executableText, "echo not a program\n");
    QFile::setPermissions(executableText, QFile::permissions(executableText) | QFile::ExeOwner);
    const QString program = script(QStringLiteral("tool.sh"), "exit 0\n");

    bool openerAnswer = true;
    QList<QUrl> opened;
    const ShellUrlOpener previous = Shell_SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return openerAnswer;
    });
    // An empty message means that no message may appear, an empty opened that the opener must not
    // be called.
    struct Case {
        const char* what;
        QString target;
        const char* verb;
        bool openerAnswer;
        bool result;
        QString message;
        QUrl opened;
    };
    const QString noAssociation = QStringLiteral("No Application associated for the Selected File Type");
    // Two cases share a message but differ in the opener: "no associated program" reaches it and
    // is turned down, "unknown verb" fails without a call although the opener would agree.
    const Case cases[] = {
        { "document", document, "open", true, true, QString(), QUrl::fromLocalFile(document) },
        { "missing file", mDir + QLatin1String("/missing.txt"), "open", true, false, QStringLiteral("File Not Found"),
            QUrl() },
        { "missing folder", mDir + QLatin1String("/none/x.txt"), "open", true, false, QStringLiteral("Path Not Found"),
            QUrl() },
        { "no associated program", document, "", false, false, noAssociation, QUrl::fromLocalFile(document) },
        { "unknown verb", document, "print", true, false, noAssociation, QUrl() },
        { "web address", QStringLiteral("https://example.com/a?b=c"), "", true, true, QString(),
            QUrl(QStringLiteral("https://example.com/a?b=c")) },
        { "file address", QUrl::fromLocalFile(document).toString(), "", true, true, QString(),
            QUrl::fromLocalFile(document) },
        { "folder", mDir, "explore", true, true, QString(), QUrl::fromLocalFile(mDir) },
        { "program to edit", program, "edit", true, true, QString(), QUrl::fromLocalFile(program) },
        { "executable bit on a document", executableText, "open", true, true, QString(),
            QUrl::fromLocalFile(executableText) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompts;
        opened.clear();
        openerAnswer = c.openerAnswer;
        EXPECT_EQ(Shell_Execute(prompts, c.target, QString(), QString::fromLatin1(c.verb), SW_SHOWNORMAL), c.result);
        EXPECT_EQ(opened, c.opened.isEmpty() ? QList<QUrl>() : QList<QUrl> { c.opened });
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages().at(0).text, c.message);
            EXPECT_EQ(prompts.messages().at(0).title, appEnv().productNameLong());
            EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Warning);
        }
    }

    ScriptedPrompter prompts;
    opened.clear();
    EXPECT_FALSE(Shell_OpenFile(prompts, mDir + QLatin1String("/gone.que")));
    // openerAnswer still has the last case's value, true, so this call and the next succeed; the
    // missing file before them must add nothing to opened.
    EXPECT_TRUE(Shell_EditFile(prompts, program));
    EXPECT_TRUE(Shell_OpenURL(prompts, QStringLiteral("mailto:someone@example.com")));
    EXPECT_EQ(
        opened, (QList<QUrl> { QUrl::fromLocalFile(program), QUrl(QStringLiteral("mailto:someone@example.com")) }));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("File Not Found"));
    // The installed opener refers to local variables of this test, so the former one goes back
    // before they end.
    Shell_SetUrlOpener(previous);
}

TEST_F(ShellExecuteTest, ExecuteStartsAProgramWithItsParameters)
{
    const QString program = script(QStringLiteral("start me.sh"), "printf '%s' \"$2\" > \"$1\"\n");
    const QString out = mDir + QLatin1String("/started out");
    // This opener refuses every address, so a success has to come from starting the program
    // itself.
    const ShellUrlOpener previous = Shell_SetUrlOpener([](const QUrl&) { return false; });
    EXPECT_TRUE(Shell_Execute(
        mPrompts, program, u'"' + out + QLatin1String("\" \"two words\""), QStringLiteral("open"), SW_SHOWNORMAL));
    // The program runs on its own: wait for what it writes (at most a minute, for a hang).
    for (int i = 0; i < 3000 && TestEnv::readBytes(out).isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_EQ(TestEnv::readBytes(out), QByteArray("two words"));
    Shell_SetUrlOpener(previous);
}

} // namespace
