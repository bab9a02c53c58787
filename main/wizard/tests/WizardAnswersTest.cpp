// Answer files byte for byte and back, the reader's edge cases, answers of another script set
// aside, the name=value export by kind, lookups by name, and the start-up clean-up.
#include "wizard/WizardAnswers.h"
#include "WizardTestSupport.h"
#include "appenv/LastWizardAnswers.h"
#include "host/ScriptedPrompter.h"
#include "wizard/WizardRun.h"
#include "wizard/WizardScript.h"
#include "wizard/frmWizard.h"

using namespace WizardTest;

namespace {

// Runs the answer-file and answer-table functions against small scripts and files and compares the
// resulting bytes, fields, return codes and prompter messages. Many of the tests work on the
// program-wide table behind wizardTable() and the run parameters behind wizardRun(), so a test
// fills these before it calls a function that takes no table of its own. Where a window is
// involved, the script and answer paths must be set before Form_Load, which reads both. Questions
// are numbered from 1 throughout. The fixture adds nothing to WizardFixture except the name of the
// suite.
class WizardAnswers : public WizardFixture { };

// Serves as both the input of a save and the expected result of reading it back, so a change here
// must also be made in the literal bytes of FileBytesAndReadBack.
void fillTwoRecords(WizardTable& table)
{
    table.resetToOne();
    table.growTo(2);
    WizardQuestion& a = table.at(1);
    a.QstNam = QStringLiteral("Pick");
    // Holds a line break, a tab, quotes and a caret, which the file writes as ^p, ^t, ^q and ^^.
    // The escapes keep the value on a single line of the file.
    a.QstTxt = QStringLiteral("Line1\r\nLine2\t\"q\" ^");
    a.ChoiceSer = QStringLiteral("a|b|");
    a.AnsTyp = WizChooseOne;
    a.AnsFlg = true;
    a.AnsTxt = QStringLiteral("b");
    a.AnsVal = QStringLiteral(" 1");
    a.JmpSer = QStringLiteral("J2:End|");
    // A marker for a field that is not stored: it must be absent from the saved bytes and empty
    // after reading back.
    a.DefKey = QStringLiteral("NotWritten");
    table.at(2).QstNam = QStringLiteral("End");
}

TEST_F(WizardAnswers, FileBytesAndReadBack)
{
    fillTwoRecords(wizardTable());
    wizardRun().ScriptFile = QStringLiteral("/s/x.wzu");
    const QString path = TestEnv::freshDir(QStringLiteral("ans")) + QStringLiteral("/x.wzf");
    // Starts at -1 so that a save which never sets the error fails the assertion below.
    int32_t error = -1;
    Wizard_SaveAns(path, error);
    ASSERT_EQ(error, 0);
    // Numbers keep a leading place for the sign, so kind 3 is written " 3", true "-1" and false "
    // 0". AnsVal is text that already carries its own blank, hence "AnsVal= 1". Empty fields still
    // get their line.
    EXPECT_EQ(TestEnv::readBytes(path),
        QByteArray("[Overview]\r\nWizDatFilVer=3\r\nWizScpFil=/s/x.wzu\r\nQstCnt=2\r\n\r\n"
                   "[Question 1]\r\nQstNam=Pick\r\nQstTxt=Line1^pLine2^t^qq^q ^^\r\nChoiceSer=a|b|\r\n"
                   "AnsTyp= 3\r\nAnsFlg=-1\r\nAnsTxt=b\r\nAnsVal= 1\r\nJmpSer=J2:End|\r\n\r\n"
                   "[Question 2]\r\nQstNam=End\r\nQstTxt=\r\nChoiceSer=\r\nAnsTyp= 0\r\nAnsFlg= 0\r\nAnsTxt=\r\n"
                   "AnsVal=\r\nJmpSer=\r\n\r\n"));

    // Empties the table so that the records compared below can only have come from the file.
    wizardTable().clear();
    Wizard_OpenAns(prompter(), path, error);
    ASSERT_EQ(error, 0);
    WizardTable expected;
    fillTwoRecords(expected);
    ASSERT_EQ(wizardTable().count(), 2);
    for (int i = 1; i <= 2; ++i) {
        const WizardQuestion& got = wizardTable().at(i);
        const WizardQuestion& want = expected.at(i);
        EXPECT_EQ(got.QstNam, want.QstNam);
        EXPECT_EQ(got.QstTxt, want.QstTxt);
        EXPECT_EQ(got.ChoiceSer, want.ChoiceSer);
        EXPECT_EQ(got.AnsTyp, want.AnsTyp);
        EXPECT_EQ(got.AnsFlg, want.AnsFlg);
        EXPECT_EQ(got.AnsTxt, want.AnsTxt);
        EXPECT_EQ(got.AnsVal, want.AnsVal);
        EXPECT_EQ(got.JmpSer, want.JmpSer);
        // Checked apart from the other fields because the expected record holds "NotWritten" here.
        EXPECT_TRUE(got.DefKey.isEmpty());
    }
}

TEST_F(WizardAnswers, ReaderEdgeCases)
{
    // Collects messages across the whole test, so the check for no messages has to come before the
    // later-version case, which adds the first.
    ScriptedPrompter prompts;
    WizardTable table;
    // A skipped record number leaves an empty record.
    EXPECT_EQ(WizardAnswers_Parse(prompts,
                  QStringLiteral("[Overview]\r\n[Question 1]\r\nQstNam=a\r\n[Question 3]\r\n"
                                 "QstNam=c\r\nAnsTyp= 6\r\n"),
                  QStringLiteral("f.wzf"), table),
        0);
    // The highest record number sets the count: records 1 and 3 give three, with record 2 left at
    // its defaults.
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(table.at(2).QstNam, QString());
    EXPECT_EQ(table.at(2).AnsTyp, 0);
    EXPECT_EQ(table.at(3).AnsTyp, 6);
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A later format version is read, with its message once, told to the prompter handed in and
    // not to the one installed for the program.
    ScriptedPrompter installed;
    // Wizard_SaveAns writes version 3, so 4 is the first later one. The result is still 0 because
    // the message does not stop the reading.
    EXPECT_EQ(
        WizardAnswers_Parse(prompts, QStringLiteral("[Overview]\r\nWizDatFilVer=4\r\n[Question 1]\r\nQstNam=a\r\n"),
            QStringLiteral("later.wzf"), table),
        0);
    EXPECT_TRUE(installed.messages().isEmpty());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Open Wizard Data File"));
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(QStringLiteral("The file later.wzf was created by a later")));
    EXPECT_EQ(table.at(1).QstNam, QStringLiteral("a"));

    // A field before the first record ends the reading with the failure's number.
    EXPECT_EQ(WizardAnswers_Parse(prompts, QStringLiteral("QstNam=x\r\n"), QStringLiteral("bad.wzf"), table), 9);
    // Record numbers beyond 16 bits are refused rather than allocated.
    EXPECT_EQ(
        WizardAnswers_Parse(prompts, QStringLiteral("[Question 99999999]\r\n"), QStringLiteral("big.wzf"), table), 6);

    // A missing file leaves the table untouched.
    fillTwoRecords(wizardTable());
    // Starts at 0, so the 53 expected below must have been set by the call.
    int32_t error = 0;
    Wizard_OpenAns(prompts, TestEnv::root() + QStringLiteral("/none.wzf"), error);
    EXPECT_EQ(error, 53);
    EXPECT_EQ(wizardTable().count(), 2);
}

// F8: answers whose records do not match the script's questions are set aside.
TEST_F(WizardAnswers, AnswersOfAnotherScriptAreSetAside)
{
    // Each case breaks the match differently: one record against the script's two, a second record
    // named "Other" instead of "Second", and a field before any record, which cannot be read at
    // all.
    struct Case {
        const char* label;
        QByteArray answers;
    };
    // clang-format off
    const Case cases[] = {
        {"fewer records", "[Question 1]\r\nQstNam=First\r\nAnsTxt=old\r\nAnsTyp= 1\r\n"},
        {"other names", "[Question 1]\r\nQstNam=First\r\nAnsTxt=old\r\n[Question 2]\r\nQstNam=Other\r\n"},
        {"unreadable", "QstNam=First\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Restarts the diagnostics for each case, since the count of one report below would
        // otherwise include those of earlier cases.
        freshDiagnostics();
        const QString dir = TestEnv::freshDir(QStringLiteral("f8"));
        wizardRun().ScriptFile
            = writeScript(dir, QStringLiteral("two.wzu"), { "Q:First", "A:TEXT", "V:fresh", "Q:Second", "A:TEXT" });
        wizardRun().AnswerFile = dir + QStringLiteral("/two.wzf");
        TestEnv::writeBytes(wizardRun().AnswerFile, c.answers);
        frmWizard window(windowServices());
        ASSERT_TRUE(window.Form_Load());
        EXPECT_FALSE(QFile::exists(wizardRun().AnswerFile));
        // Setting aside keeps the user's bytes under the same base name with the extension .wze;
        // nothing is rewritten or lost.
        EXPECT_EQ(TestEnv::readBytes(dir + QStringLiteral("/two.wze")), c.answers);
        EXPECT_EQ(reportsUnder(QStringLiteral("frmWizard.Form_Load")), 1) << TestEnv::diagnostics().toStdString();
        ASSERT_EQ(wizardTable().count(), 2);
        // The script's V: default wins over the "old" that two of the files hold for question 1,
        // so no part of a mismatched file is taken over.
        EXPECT_EQ(wizardTable().at(1).AnsTxt, QStringLiteral("fresh"));
        EXPECT_EQ(window.txtOneAnswer->text(), QStringLiteral("fresh"));
    }
}

// The stored name "first" matches the script's "First", so case does not count. The file needs no
// [Overview] section, and its "kept" replaces the script's default "fresh".
TEST_F(WizardAnswers, MatchingAnswersArePreloaded)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("preload"));
    wizardRun().ScriptFile = writeScript(dir, QStringLiteral("one.wzu"), { "Q:First", "A:TEXT", "V:fresh" });
    wizardRun().AnswerFile = dir + QStringLiteral("/one.wzf");
    TestEnv::writeBytes(wizardRun().AnswerFile, "[Question 1]\r\nQstNam=first\r\nAnsTxt=kept\r\nAnsTyp= 1\r\n");
    frmWizard window(windowServices());
    ASSERT_TRUE(window.Form_Load());
    EXPECT_TRUE(QFile::exists(wizardRun().AnswerFile));
    EXPECT_EQ(window.txtOneAnswer->text(), QStringLiteral("kept"));
}

// F10: the export keeps every answer on one line.
TEST_F(WizardAnswers, ExportByKind)
{
    struct Row {
        const char* name;
        int16_t kind;
        bool flag;
        const char* text;
        const char* value;
    };
    // clang-format off
    const Row rows[] = {
        {"Page", WizNoAnswer, true, "", ""},
        {"Line", WizTextLine, true, "one line", ""},
        {"Essay", WizTextBox, true, "first\r\nQ3=injected\nx=y\rend", ""},
        {"Pick", WizChooseOne, true, "b", " 1"},
        {"Many", WizChooseAll, true, "", "0|2|"},
        {"None", WizChooseAll, true, "", ""},
        {"File", WizFileName, true, "/home/ann/Survey.que", ""},
        {"Num", WizNumber, true, "12", ""},
        {"Pass", WizPassword, true, "secret", ""},
        {"Skipped", WizTextLine, false, "not accepted", ""},
        {"Odd", 7, true, "x", ""},
        {"a^b", WizTextLine, true, "caret name", ""},
    };
    // clang-format on
    WizardTable table;
    table.resetToOne();
    table.growTo(int(std::size(rows)));
    // The rows count from 0 and the table from 1, hence the i + 1.
    for (int i = 0; i < int(std::size(rows)); ++i) {
        WizardQuestion& q = table.at(i + 1);
        q.QstNam = QLatin1String(rows[i].name);
        q.AnsTyp = rows[i].kind;
        q.AnsFlg = rows[i].flag;
        q.AnsTxt = QLatin1String(rows[i].text);
        q.AnsVal = QLatin1String(rows[i].value);
    }
    // Stored choices count from 0 and exported ones from 1: " 1" becomes Pick=2, and "0|2|"
    // becomes Many_1=1 and Many_3=1. Each kind of line break in Essay turns into four spaces, so
    // "Q3=injected" cannot pass for a line of its own. Page, None, Skipped and Odd yield no line:
    // no answer kind, nothing ticked, flag not set, unknown kind.
    EXPECT_EQ(WizardExport_Build(table, QStringLiteral("6.0.001")),
        QStringLiteral("VlmProjectID=\r\nVlmAppVer=6.0.001\r\nLine=one line\r\n"
                       "Essay=first    Q3=injected    x=y    end\r\nPick=2\r\nMany_1=1\r\nMany_3=1\r\n"
                       "File=/home/ann/Survey.que\r\nNum=12\r\nPass=secret\r\na^^b=caret name\r\n"));

    // Wizard_ExportNamVal takes no table, so the rows have to be in the program-wide one.
    wizardTable() = table;
    const QString path = TestEnv::freshDir(QStringLiteral("export")) + QStringLiteral("/out.txt");
    int32_t error = -1;
    Wizard_ExportNamVal(path, error);
    EXPECT_EQ(error, 0);
    // Two header lines plus nine answer lines, Many giving two of them.
    EXPECT_EQ(TestEnv::readBytes(path).count("\r\n"), 11);
}

// Item 1 addresses AnsTxt and item 2 AnsVal; another item number, such as 3, reads as empty. Names
// match in any case.
TEST_F(WizardAnswers, LookupsByName)
{
    WizardTable& table = wizardTable();
    WizardScript_Parse(crlf({ "Q:Pick", "A:CHOOSEONE", "Q:Many", "A:CHOOSEALL" }), table);
    table.at(1).AnsTxt = QStringLiteral("b");
    table.at(1).AnsVal = QStringLiteral(" 1");
    table.at(2).AnsVal = QStringLiteral("0|2|");
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("pick"), 1), QStringLiteral("b"));
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("PICK"), 2), QStringLiteral(" 1"));
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Many"), 2), QStringLiteral("0|2|"));
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Many"), 1), QString());
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Many"), 3), QString());
    // An unknown name addresses no question, with a programmer report: reading gives nothing and
    // setting changes no answer (question 1 stands in for nobody).
    EXPECT_EQ(Qst_GetNum(QStringLiteral("Nobody")), 0);
    // The report shows the name in capitals, although it was asked for as "Nobody".
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("The question NOBODY was referenced")));
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Nobody"), 1), QString());
    Wizard_SetAns(QStringLiteral("Nobody"), 1, QStringLiteral("overwritten"));
    Wizard_SetAns(QStringLiteral("Nobody"), 2, QStringLiteral(" 9"));
    EXPECT_EQ(table.at(1).AnsTxt, QStringLiteral("b"));
    EXPECT_EQ(table.at(1).AnsVal, QStringLiteral(" 1"));
    // Shows that the unknown number 0 was not used as an index into the table.
    EXPECT_FALSE(TestEnv::diagnostics().contains(QStringLiteral("Subscript")));

    Wizard_SetAns(QStringLiteral("Many"), 2, QStringLiteral("1|"));
    // Setting the value of a choose-all question has no effect: "0|2|" stays.
    EXPECT_EQ(table.at(2).AnsVal, QStringLiteral("0|2|"));
    Wizard_SetAns(QStringLiteral("Pick"), 2, QStringLiteral(" 0"));
    Wizard_SetAns(QStringLiteral("Pick"), 1, QStringLiteral("a"));
    EXPECT_EQ(table.at(1).AnsVal, QStringLiteral(" 0"));
    EXPECT_EQ(table.at(1).AnsTxt, QStringLiteral("a"));
    // Setting an answer does not mark it as accepted, and the export leaves out records without
    // that flag.
    EXPECT_FALSE(table.at(1).AnsFlg);

    // With no questions at all, a lookup still returns an empty string.
    table.clear();
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Pick"), 1), QString());
}

TEST_F(WizardAnswers, ShowOrLoadReadsAnExistingFileWithoutAWindow)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("showorload"));
    const QString script = writeScript(dir, QStringLiteral("s.wzu"), { "Q:First", "A:TEXT" });
    TestEnv::writeBytes(dir + "/s.wzf", "[Question 1]\r\nQstNam=First\r\nAnsTxt=stored\r\n");
    // Starts false so that the true below must come from the call.
    bool ok = false;
    Wizard_ShowOrLoad(windowServices(), script, dir + "/s.wzf", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("First"), 1), QStringLiteral("stored"));
}

TEST_F(WizardAnswers, StartUpRemovesAnswersOfChangedReservedScripts)
{
    // The path ends in a separator: file names are appended to it directly, while writeScript is
    // given it with that last character chopped off.
    const QString reserved = appEnv().reservedDir();
    QDir().mkpath(reserved);
    const QString script = writeScript(reserved.chopped(1), QStringLiteral("demo.wzu"), { "Q:a" });
    // The capital extension checks that MAIL.WZU is still paired with MAIL.wzf. The third answer
    // file, keep.wzf, has no script and must survive.
    const QString upper = writeScript(reserved.chopped(1), QStringLiteral("MAIL.WZU"), { "Q:b" });
    const QString answers = reserved + QStringLiteral("demo.wzf");
    const QString upperAnswers = reserved + QStringLiteral("MAIL.wzf");
    const QString other = reserved + QStringLiteral("keep.wzf");
    for (const QString& f : { answers, upperAnswers, other })
        TestEnv::writeBytes(f, "x");

    // First met: the length is remembered and the answers go.
    Wizard_DelAnsIfChanged();
    EXPECT_FALSE(QFile::exists(answers));
    EXPECT_FALSE(QFile::exists(upperAnswers));
    EXPECT_TRUE(QFile::exists(other));
    // "Q:a" and its line end make 3 + 2 = 5 bytes, the length remembered under the script's full
    // path.
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("Wizard FileLen.") + script + QStringLiteral("=5")));

    // Unchanged: kept over restarts.
    TestEnv::writeBytes(answers, "x");
    // Each further call stands for another program start; the remembered length still equals the
    // file's, so the answers stay.
    Wizard_DelAnsIfChanged();
    EXPECT_TRUE(QFile::exists(answers));

    // Another length: removed at the next start.
    writeScript(reserved.chopped(1), QStringLiteral("demo.wzu"), { "Q:a", "Q:b" });
    Wizard_DelAnsIfChanged();
    EXPECT_FALSE(QFile::exists(answers));

    // The reserved directory is not one made by freshDir, so the test removes what it left there.
    // The two other answer files are already gone by now.
    for (const QString& f : { script, upper, other })
        QFile::remove(f);
}

TEST_F(WizardAnswers, TheLookUpBelowTheEngineReachesItsAnswers)
{
    // Receives the lookup as a function pointer and is built before the script is parsed, so the
    // text found below shows that the table is read at the time of asking. The V: default counts
    // as the answer right after parsing.
    const LastWizardAnswers answers(&Wizard_LookUpAnswer);
    WizardScript_Parse(crlf({ "Q:Title", "A:TEXT", "V:My slides" }), wizardTable());
    EXPECT_EQ(answers.text(QStringLiteral("Title")), QStringLiteral("My slides"));
}

} // namespace
