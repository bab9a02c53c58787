// The publishing wizard's rules without its window: file names and extensions, the hidden
// password's transform, the command line and the folder, the checks of the profile panels, and
// the test hook's answers to the message boxes.
#include "publishwizard/CommonRoutines.h"
#include "publishwizard/ScriptedUi.h"
#include "publishwizard/SendwrightRules.h"

#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace CommonRoutines;
using SendwrightRules::Field;

// The name begins after the last slash or backslash, whatever the platform. The extension is taken
// from that name alone, after its last point and in capitals, so archive.tar.gz gives GZ, and
// .hidden counts as all extension.
TEST(CommonRoutinesTest, NamesAndExtensions)
{
    // clang-format off
    const struct { const char* path; const char* name; const char* extension; } cases[] = {
        { "/tmp/pub/index.htm",       "index.htm",  "HTM" },
        { "C:\\pub\\Logo.GIF",        "Logo.GIF",   "GIF" },
        { "/tmp/pub/script.Js",       "script.Js",  "JS" },
        { "/tmp/pub.v2/README",       "README",     "" },   // the folder's point is not the file's
        { "/tmp/pub/archive.tar.gz",  "archive.tar.gz", "GZ" },
        { "plain",                    "plain",      "" },
        { "/tmp/pub/.hidden",         ".hidden",    "HIDDEN" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNameFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
        EXPECT_EQ(UpperCaseExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension));
    }
    // The result is the number of finds times the length of the text looked for, which for a
    // single character is simply the count. A caller that looks for a longer text has to divide.
    EXPECT_EQ(CountOccurrences(QStringLiteral("-fiwnup \"/tmp/a\""), QStringLiteral("\""), true), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("aAa"), QStringLiteral("a"), true), 3);
    // The last argument set to true ignores case. With false the capital A is passed over, so 2
    // are found instead of 3.
    EXPECT_EQ(CountOccurrences(QStringLiteral("aAa"), QStringLiteral("a"), false), 2);
    // "ab" is found twice and is two characters long: 2 times 2 gives 4.
    EXPECT_EQ(CountOccurrences(QStringLiteral("abab"), QStringLiteral("ab"), false), 4); // length times count
}

// Codes from 32 to 255 are mirrored: the new code is 287 minus the old one, so 65 becomes 222 and
// 222 becomes 65 again. As 287 is odd, no code in that range maps to itself. The codes are those
// of Windows-1252, where the euro sign is 128, and 287 - 128 = 159 is the capital Y with two dots.
TEST(CommonRoutinesTest, ThePasswordTransformIsItsOwnInverseAndKeepsWhatTheCodePageCannotHold)
{
    // clang-format off
    const struct { QString plain; QString hidden; } cases[] = {
        { QStringLiteral(" "),          QString(QChar(0xFF)) },             // 32 <-> 255
        { QStringLiteral("A"),          QString(QChar(0xDE)) },             // 65 <-> 222
        { QStringLiteral("\t"),         QStringLiteral("\t") },             // below 32: as it is
        { QStringLiteral("\u0142"),     QStringLiteral("\u0142") },         // outside the code page
        { QStringLiteral("\u20ac"),     QStringLiteral("\u0178") },         // code 128 <-> 159
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(String_Endecode(c.plain), c.hidden);
        // The way back uses the same function, since there is no separate one to decode. Passwords
        // already stored could not be read if the two directions came to differ.
        EXPECT_EQ(String_Endecode(c.hidden), c.plain);
    }
    // Mixes the kinds of characters in one text: letters, blanks and digits that change, the euro
    // sign that goes through the code page, and a Polish letter that stays as it is.
    const QString password = QStringLiteral("Ha\u0142as \u20ac 12!");
    EXPECT_NE(String_Endecode(password), password);
    EXPECT_EQ(String_Endecode(String_Endecode(password)), password);
}

// An argument with a blank is put in quotes and one without is left bare, with a single blank
// between them. checkCommandLine() later finds the folder by those quotes.
TEST(SendwrightRulesTest, TheCommandLineIsJoinedAsTheMainProgramsTextWasWritten)
{
    EXPECT_EQ(SendwrightRules::CommandLineText({ QStringLiteral("-fiwnup"), QStringLiteral("/tmp/My Survey.PUB") }),
        QStringLiteral("-fiwnup \"/tmp/My Survey.PUB\""));
    EXPECT_EQ(SendwrightRules::CommandLineText({}), QString());
    // A quote inside an argument is neither doubled nor escaped, and without a blank no quotes are
    // added around it.
    EXPECT_EQ(SendwrightRules::CommandLineText({ QStringLiteral("a\"b") }), QStringLiteral("a\"b"));
}

// The folder is the text between the two quotes of the command line, and what stands before or
// after them is ignored. The cases with no quote, with one and with three are refused with the
// same message as an empty line.
TEST(SendwrightRulesTest, TheFolderOfTheCommandLine)
{
    // The blank in the name makes sure that the folder is read up to the closing quote and not up
    // to the first blank.
    const QString folder = TestEnv::freshDir(QStringLiteral("Survey Folder"));
    // b.htm is written before a.htm, so the order of the result cannot come from the order in
    // which the files were made.
    TestEnv::writeBytes(folder + QLatin1String("/b.htm"), "b");
    TestEnv::writeBytes(folder + QLatin1String("/a.htm"), "a");
    TestEnv::writeBytes(folder + QLatin1String("/images/c.gif"), "c");
    // Its one file lies in a subfolder, and subfolders are not looked into, so the folder counts
    // as having nothing to publish.
    const QString onlySub = TestEnv::freshDir(QStringLiteral("Only Sub"));
    TestEnv::writeBytes(onlySub + QLatin1String("/images/c.gif"), "c");
    const QString missing = TestEnv::root() + QLatin1String("/missing");
    const QString noDirectory = QStringLiteral("A directory to publish must be passed on the command line to "
                                               "Sendwright in order to publish files to the web.");
    struct Case {
        QString text;
        QString message;
    };
    // A pair of quotes with nothing between them passes the count of quotes and fails only at the
    // check of the folder. The message then names an empty folder, which explains its two blanks
    // in a row.
    const Case cases[] = {
        { QString(), noDirectory },
        { QStringLiteral("   "), noDirectory },
        { QStringLiteral("-fiwnup"), noDirectory },
        { QStringLiteral("-fiwnup \"") + folder, noDirectory },
        { QStringLiteral("-fiwnup \"") + folder + QLatin1String("\" \""), noDirectory },
        { QStringLiteral("-fiwnup \"\""), QStringLiteral("The publishing directory  does not exist.") },
        { QStringLiteral("-fiwnup \"") + missing + u'"',
            QStringLiteral("The publishing directory ") + missing + QLatin1String(" does not exist.") },
        { QStringLiteral("-fiwnup \"") + onlySub + u'"',
            QStringLiteral("No files found in ") + onlySub + QLatin1String(" to publish") },
        { QStringLiteral("before \"") + folder + QLatin1String("\" after"), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SendwrightRules::Start start = SendwrightRules::checkCommandLine(c.text);
        // An empty message means that the command line was accepted.
        EXPECT_EQ(start.message, c.message);
    }
    const SendwrightRules::Start good
        = SendwrightRules::checkCommandLine(QStringLiteral(" -fiwnup \"") + folder + u'"');
    EXPECT_EQ(good.folder, folder);
    // In name order; files in subfolders are not published.
    EXPECT_EQ(good.files, (QStringList { folder + QLatin1String("/a.htm"), folder + QLatin1String("/b.htm") }));
}

TEST(SendwrightRulesTest, TheChecksOfTheProfilePanels)
{
    const QStringList others { QStringLiteral("Web"), QStringLiteral("Office") };
    struct NameCase {
        QString name;
        std::optional<QString> message;
    };
    const QString taken = QStringLiteral("A Web Server Profile with that name already exists.");
    const QString badName = QStringLiteral("A Web Server Profile name cannot hold a backslash (\\) or a control "
                                           "character. Please specify another name.");
    // A backslash separates the levels of a registry key, so it cannot be part of a name that is
    // stored as one key. A forward slash has no such meaning there and is allowed.
    const NameCase names[] = {
        { QString(), QStringLiteral("Please specify the name of the server you are adding.") },
        { QStringLiteral("Web"), taken },
        { QStringLiteral("web"), taken }, // the registry's keys ignore case
        { QStringLiteral("Home\\Office"), badName },
        { QStringLiteral("Home\tOffice"), badName },
        { QStringLiteral("Home/Office"), std::nullopt },
        { QStringLiteral("Home"), std::nullopt },
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name.toStdString());
        const auto refusal = SendwrightRules::checkName(c.name, others);
        // Turns the refusal into an optional text, so one comparison covers both outcomes: the
        // right message, or no refusal where none is expected.
        EXPECT_EQ(refusal ? std::optional<QString>(refusal->message) : std::nullopt, c.message);
        if (refusal) {
            EXPECT_EQ(refusal->field, Field::Name);
        }
    }

    // The values are texts, as typed into the panel. A null message stands for input that is
    // accepted, and the field in that row is then not looked at. A timeout of 40000 is over 32767
    // and gets the same message as "soon", while a port of 40000 gets the message about the range.
    struct ServerCase {
        const char* server;
        const char* timeout;
        const char* port;
        const char* message;
        Field field;
    };
    // clang-format off
    const ServerCase servers[] = {
        { "  ",           "60",    "21",    "Please specify the name of the FTP server you would like to connect to.", Field::Server },
        { "ftp.example",  "",      "21",    "Please specify the timeout time to use when connecting to the server.", Field::Timeout },
        { "ftp.example",  "soon",  "21",    "Please specify the timeout time to use when connecting to the server.", Field::Timeout },
        { "ftp.example",  "40000", "21",    "Please specify the timeout time to use when connecting to the server.", Field::Timeout },
        { "ftp.example",  "0",     "21",    "Please specify a positive timeout time to use when connecting to the server.", Field::Timeout },
        { "ftp.example",  "-5",    "21",    "Please specify a positive timeout time to use when connecting to the server.", Field::Timeout },
        { "ftp.example",  "60",    "",      "Please specify a port number for use when connecting to the server.", Field::Port },
        { "ftp.example",  "60",    "ftp",   "Please specify a port number for use when connecting to the server.", Field::Port },
        { "ftp.example",  "60",    "0",     "Please specify a port number in the range of 1 and 32767.", Field::Port },
        { "ftp.example",  "60",    "40000", "Please specify a port number in the range of 1 and 32767.", Field::Port },
        { "ftp.example",  "60",    "21",    nullptr, Field::Server },
    };
    // clang-format on
    for (const ServerCase& c : servers) {
        SCOPED_TRACE(std::string(c.server) + "/" + c.timeout + "/" + c.port);
        const auto refusal = SendwrightRules::checkServer(
            QString::fromUtf8(c.server), QString::fromUtf8(c.timeout), QString::fromUtf8(c.port));
        // Stops the test when only one of the two is there, so that the lines below do not build
        // on a mismatch.
        ASSERT_EQ(bool(refusal), c.message != nullptr);
        if (refusal) {
            EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
            EXPECT_EQ(refusal->field, c.field);
        }
    }

    const QString mismatch
        = QStringLiteral("Your two entries for your password did not match. Please re-enter your passwords.");
    // The two passwords agree here, so the blank user name is the only reason left to refuse.
    EXPECT_EQ(SendwrightRules::checkUser(QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("a"))->field,
        Field::UserName);
    // The passwords are compared with case: "Secret" and "secret" do not match.
    EXPECT_EQ(
        SendwrightRules::checkUser(QStringLiteral("web"), QStringLiteral("Secret"), QStringLiteral("secret"))->message,
        mismatch);
    // A letter outside the code page is no reason to refuse a password, since the transform keeps
    // such a letter as it is.
    EXPECT_FALSE(
        SendwrightRules::checkUser(QStringLiteral("web"), QStringLiteral("s\u0142"), QStringLiteral("s\u0142")));
    // Two empty passwords match, so a profile can be saved without one.
    EXPECT_FALSE(SendwrightRules::checkUser(QStringLiteral("web"), QString(), QString()));
}

// A script that is out of step with the boxes has to be noticed. Taking Ok for Yes, for example,
// would hide that and let the test go on with a choice nobody wrote.
TEST(ScriptedUiTest, AnAnswerTheBoxDoesNotOfferIsRefusedAndNotReadAsAnother)
{
    const QString script = TestEnv::freshDir(QStringLiteral("ui")) + QLatin1String("/steps");
    // The line with # is a remark and uses up no box. The three answers are meant for three boxes,
    // and the first and the last do not fit theirs.
    TestEnv::writeBytes(script, "# restore?\nanswer Ok\nanswer No\nanswer Yes\n");
    QStringList refused;
    ScriptedUi ui(script, [&](const QString& why) { refused << why; });
    const PromptMessage restore { QStringLiteral("Publishing was unsuccessful."), QStringLiteral("VelmoraSendwright"),
        PromptIcon::Question, PromptButtons::YesNo };
    // Ok is refused but still used up by this box, so the No after it goes to the next one. What
    // the call returns is left open here.
    ui.message(restore);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first(),
        QStringLiteral("VelmoraSendwright | Publishing was unsuccessful. | refused Ok: the box offers Yes, No"));
    // The next answers go to the next boxes as written.
    EXPECT_EQ(ui.message(restore), PromptAnswer::No);
    EXPECT_EQ(ui.message({ QStringLiteral("Done."), QString(), PromptIcon::Information, PromptButtons::Ok }),
        PromptAnswer::Ok); // Yes is no button of an OK box either
    EXPECT_EQ(refused.size(), 2);
    // The log lies beside the script and has one line for each box: title, text, and the answer or
    // the refusal. The last box has no title, so its line begins with the separator.
    EXPECT_EQ(TestEnv::readBytes(script + QLatin1String(".log")),
        QByteArray("VelmoraSendwright | Publishing was unsuccessful. | refused Ok: the box offers Yes, No\n"
                   "VelmoraSendwright | Publishing was unsuccessful. | No\n"
                   " | Done. | refused Yes: the box offers Ok\n"));
}

} // namespace
