// Loading scripts into the wizard window: every keyword and line code, the default forms, the
// finish points, the two ENDSCRIPT forms and the scripts that cannot run; the placeholders and
// the output lines.
#include "wizard/WizardScript.h"
#include "WizardTestSupport.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "wizard/WizardAnswers.h"
#include "wizard/frmWizard.h"

using namespace WizardTest;

namespace {

// Checks how script text becomes question records, output lines and exported answers, by comparing
// each result with literal expected values. The first three tests write a script file, name it in
// the shared wizardRun() and call Form_Load() on a real window, which fills the shared
// wizardTable() that they then read. ScriptFile therefore has to be set before the load, and the
// fixture empties both shared objects around each of these tests. The output and number tests need
// no window and work on a local WizardTable, though the number test also reads the shared
// diagnostics file.
struct LoadCase {
    const char* label;
    QStringList lines;
    // Questions are counted from 1, so at(1) is the first Q line of the script.
    int question; // the question whose record is checked
    // Compared with AnsTyp after the load; 0 is expected where no A line gave a known keyword.
    int kind;
    QString ansTxt;
    // Choices are stored from zero: V:3 on a choose-one question is expected as " 2" with a
    // leading blank, while a choose-all series such as "0|2|" is kept as written.
    QString ansVal;
    int count; // questions read
    // Next is expected in the opposite state, so one flag covers both buttons.
    bool finishOnFirst; // Finish enabled on question 1
    // An empty text is a check too: the log must then hold no "Unknown Wizard" line.
    QString diagnostic; // a text the diagnostics file must hold ("" for none expected)
};

// clang-format off
const LoadCase kLoadCases[] = {
    {"FILLONEBLANK", {"Q:a", "A:FILLONEBLANK", "Q:b"}, 1, 1, "", "", 2, false, ""},
    {"FILL1BLANK", {"Q:a", "A:fill1blank", "Q:b"}, 1, 1, "", "", 2, false, ""},
    {"LINE", {"Q:a", "A:LINE", "Q:b"}, 1, 1, "", "", 2, false, ""},
    {"TEXTLINE", {"Q:a", "A:TEXTLINE", "Q:b"}, 1, 1, "", "", 2, false, ""},
    {"TEXT", {"Q:a", "A:Text", "Q:b"}, 1, 1, "", "", 2, false, ""},
    {"ESSAY", {"Q:a", "A:ESSAY", "Q:b"}, 1, 2, "", "", 2, false, ""},
    {"ESSAYQST", {"Q:a", "A:ESSAYQST", "Q:b"}, 1, 2, "", "", 2, false, ""},
    {"BOX", {"Q:a", "A:BOX", "Q:b"}, 1, 2, "", "", 2, false, ""},
    {"TEXTBOX", {"Q:a", "A:TEXTBOX", "Q:b"}, 1, 2, "", "", 2, false, ""},
    {"LIST is a text box", {"Q:a", "A:LIST", "Q:b"}, 1, 2, "", "", 2, false, ""},
    {"CHOOSEONE", {"Q:a", "A:CHOOSEONE", "Q:b"}, 1, 3, "", "", 2, false, ""},
    {"CHOOSE1", {"Q:a", "A:CHOOSE1", "Q:b"}, 1, 3, "", "", 2, false, ""},
    {"CHOOSEALL", {"Q:a", "A:CHOOSEALL", "Q:b"}, 1, 4, "", "", 2, false, ""},
    {"FILENAME", {"Q:a", "A:FILENAME", "Q:b"}, 1, 5, "", "", 2, false, ""},
    {"FILLNUMBER", {"Q:a", "A:FILLNUMBER", "Q:b"}, 1, 6, "", "", 2, false, ""},
    {"FILLPASSWORD", {"Q:a", "A:FILLPASSWORD", "Q:b"}, 1, 8, "", "", 2, false, ""},
    {"empty keyword", {"Q:a", "A:TEXT", "A:", "Q:b"}, 1, 0, "", "", 2, false, ""},
    {"no A line", {"Q:a", "E:Just text", "Q:b"}, 1, 0, "", "", 2, false, ""},
    {"blank after the colon", {"Q:a", "A: TEXT", "Q:b"}, 1, 0, "", "", 2, false,
        "Unknown Wizard type of Answer:  TEXT"},
    {"$ default before the C lines", {"Q:a", "A:CHOOSEONE", "V:$Colour", "C:Red", "C: Green ", "C:Blue", "Q:b"},
        1, 3, "Green", " 1", 2, false, ""},
    {"$ default among choices holding the separator", {"Q:a", "A:CHOOSEONE", "V:$Colour", "C:Red|Pink", "C:Green", "Q:b"},
        1, 3, "Green", " 2", 2, false, ""},
    {"$ default after the C lines", {"Q:a", "A:CHOOSEONE", "C:Red", "C:Green", "V:$Colour", "Q:b"},
        1, 3, "Green", "", 2, false, ""},
    {"number on choose-one", {"Q:a", "A:CHOOSEONE", "C:x", "C:y", "C:z", "V:3", "Q:b"}, 1, 3, "", " 2", 2, false, ""},
    {"number on a number question", {"Q:a", "A:FILLNUMBER", "V:7", "Q:b"}, 1, 6, "", " 6", 2, false, ""},
    {"series after the A line", {"Q:a", "A:CHOOSEALL", "V:0|2|", "Q:b"}, 1, 4, "", "0|2|", 2, false, ""},
    {"series before the A line", {"Q:a", "V:0|2|", "A:CHOOSEALL", "Q:b"}, 1, 4, "", "-1", 2, false, ""},
    {"text default", {"Q:a", "A:TEXT", "V:hello  there", "Q:b"}, 1, 1, "hello  there", "", 2, false, ""},
    {"X: last makes a finish point", {"Q:a", "J:b", "X:", "Q:b", "Q:c"}, 1, 0, "", "", 3, true, ""},
    {"X: followed by a J line", {"Q:a", "X:", "J:b", "Q:b", "Q:c"}, 1, 0, "", "", 3, false, ""},
    {"X: with text", {"Q:a", "X:now", "Q:b", "Q:c"}, 1, 0, "", "", 3, false, ""},
    {"single question is last", {"Q:a", "A:TEXT"}, 1, 1, "", "", 1, true, ""},
    {"ENDSCRIPT comment with more before the colon", {"Q:a", "'stop:ENDSCRIPT", "Q:b"}, 1, 0, "", "", 1, true, ""},
    {"':ENDSCRIPT", {"Q:a", "':ENDSCRIPT", "Q:b"}, 1, 0, "", "", 1, true, ""},
    {"other comment", {"Q:a", "'note:endscript", "Q:b"}, 1, 0, "", "", 2, false, ""},
    {"blank-led line", {"Q:a", " Q:b"}, 1, 0, "", "", 1, true, "Unknown Wizard command in line 2:   Q:b"},
    {"unknown code", {"Q:a", "Z", "Q:b"}, 1, 0, "", "", 2, false, "Unknown Wizard command in line 2:  Z:"},
    {"Q name trimmed, N O T I W ignored",
        {"N:Demo", "I:Loading", "O:x", "T:y", "Q:\t a \t", "W:out", "Q:b"}, 1, 0, "", "", 2, false, ""},
};
// clang-format on

class WizardLoad : public WizardFixture { };

// The cases share one table and one script path without clearing them in between, so the question
// count also proves that each load replaces the records of the case before it.
TEST_F(WizardLoad, FixtureScriptsLoadAsTheLinesSay)
{
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.label);
        // Without this, an "Unknown Wizard" line from an earlier case would fail the later cases
        // that expect none.
        freshDiagnostics();
        // This is the value V:$Colour reads. Green is the second of Red, Green and Blue, hence "
        // 1"; with the choices "Red|Pink" and "Green" the bar splits the first into two entries,
        // so Green is expected at " 2".
        resetSettings({ QStringLiteral("Colour=Green") });
        wizardRun().ScriptFile = writeScript(TestEnv::root() + "/load", QStringLiteral("case.wzu"), c.lines);
        frmWizard window(windowServices());
        // A failed load has to end the test here, because the checks below index records that
        // might not exist.
        ASSERT_TRUE(window.Form_Load());
        // A run counts as cancelled from the moment it is loaded, so closing the window in
        // whatever way other than Finish leaves the right result.
        EXPECT_TRUE(wizardRun().Cancelled);
        EXPECT_EQ(window.questionCount(), c.count);
        const WizardQuestion& q = wizardTable().at(c.question);
        EXPECT_EQ(q.AnsTyp, c.kind);
        EXPECT_EQ(q.AnsTxt, c.ansTxt);
        EXPECT_EQ(q.AnsVal, c.ansVal);
        // A default from a V line fills the answer but does not mark it as accepted.
        EXPECT_FALSE(q.AnsFlg);
        EXPECT_EQ(window.cmdFinish->isEnabled(), c.finishOnFirst);
        EXPECT_EQ(window.cmdNext->isEnabled(), !c.finishOnFirst);
        if (QString(c.diagnostic).isEmpty())
            EXPECT_FALSE(TestEnv::diagnostics().contains(QLatin1String("Unknown Wizard")));
        else
            EXPECT_TRUE(TestEnv::diagnostics().contains(c.diagnostic)) << TestEnv::diagnostics().toStdString();
    }
}

// Follows one text through its two stages: the load turns the caret codes into characters but
// keeps the placeholders, and showing the question puts the answers in.
TEST_F(WizardLoad, NameCaptionQuestionTextAndPlaceholders)
{
    // Q1 is a prefix of Q10, so a search that took the shorter name first would turn _Q10 into
    // "one0" instead of "ten".
    wizardRun().ScriptFile = writeScript(TestEnv::root() + "/load", QStringLiteral("names.wzu"),
        { "N:Demo Wizard", "Q: Q1 ", "V:one", "A:TEXT", "Q:Q10", "V:ten", "A:TEXT",
            "E:End.  Then^pline^tTab ^q_Q10^q & _AppTtlAbr / _AppTtl", "J:Q1" });
    frmWizard window(windowServices());
    ASSERT_TRUE(window.Form_Load());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Demo Wizard"));
    EXPECT_EQ(wizardTable().at(1).QstNam, QStringLiteral("Q1"));
    // In the record ^p has become CR LF, ^t a tab and ^q a quotation mark, and the two blanks
    // after "End." have shrunk to one. The names behind the underscores are still unexpanded.
    EXPECT_EQ(wizardTable().at(2).QstTxt, QStringLiteral("End. Then\r\nline\tTab \"_Q10\" & _AppTtlAbr / _AppTtl"));
    // The longest name fits: "_Q10" is Q10's placeholder, "_Q1" before another character Q1's;
    // an answer is never searched again.
    EXPECT_EQ(ExpandedAnswers(QStringLiteral("[_Q10|_Q1|_Q1x|_Q100|_Q|__Q1]")),
        QStringLiteral("[ten|one|onex|ten0|_Q|_one]"));
    // Q1's answer now looks like a placeholder itself. The _Q10 it brings in stays as text, while
    // the one written after the slash becomes "ten".
    wizardTable().at(1).AnsTxt = QStringLiteral("see _Q10");
    EXPECT_EQ(ExpandedAnswers(QStringLiteral("_Q1/_Q10")), QStringLiteral("see _Q10/ten"));
    wizardTable().at(1).AnsTxt = QStringLiteral("one");
    // Question 2 is expanded when it is shown, so its label can use the answer given to a question
    // before it.
    window.cmdNext->click();
    EXPECT_EQ(window.currentQuestion(), 2);
    // The label shows the tab as five blanks. Taking _AppTtl before the longer _AppTtlAbr would
    // give the long product name followed by "Abr".
    EXPECT_EQ(window.lblQuestion->text(),
        QStringLiteral("End. Then\r\nline     Tab \"ten\" & ") + appEnv().productNameShort() + QStringLiteral(" / ")
            + appEnv().productNameLong());
}

// Covers two kinds of failure: a file that is missing or empty is told to the user in a box, while
// a script with unusable contents goes to the diagnostics without a box.
TEST_F(WizardLoad, ScriptsThatCannotRunEndTheRunNotFinished)
{
    struct Case {
        const char* label;
        bool create;
        QStringList lines;
        QString title; // the box's title, "" for none
        // Read only by the cases whose title is empty.
        QString diagnostic;
    };
    // clang-format off
    const Case cases[] = {
        {"missing", false, {}, "Missing Wizard File", ""},
        {"empty", true, {}, "Unavailable Wizard File", ""},
        {"no Q line", true, {"N:x", "W:out"}, "", "has no questions"},
        {"a line before the first Q", true, {"E:text", "Q:a"}, "", "'frmWizard.Form_Load', 9,"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        freshDiagnostics();
        // A new folder for each case keeps the "missing" case from finding a file left by another
        // one.
        const QString dir = TestEnv::freshDir(QStringLiteral("cannot"));
        const QString path = dir + QStringLiteral("/broken.wzu");
        // crlf() of an empty list still yields one CR LF, so the empty file is written from an
        // empty byte array instead.
        if (c.create)
            TestEnv::writeBytes(path, c.lines.isEmpty() ? QByteArray() : Win1252::encode(crlf(c.lines)));
        wizardRun().ScriptFile = path;
        // Declared before the window because the services hold its address; locals are destroyed
        // in reverse order, so the prompter outlives the window.
        ScriptedPrompter prompts;
        frmWizard window(windowServices(prompts));
        EXPECT_FALSE(window.Form_Load());
        EXPECT_TRUE(wizardRun().Cancelled);
        if (QString(c.title).isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_TRUE(TestEnv::diagnostics().contains(c.diagnostic)) << TestEnv::diagnostics().toStdString();
        } else {
            // Asserted, not just expected, since the next lines index the first message.
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages()[0].title, c.title);
            EXPECT_EQ(prompts.messages()[0].icon, PromptIcon::Warning);
            EXPECT_TRUE(prompts.messages()[0].text.contains(path));
        }
    }
}

// A conditional line Wn is produced when choice n, counted from 1, is picked in the nearest
// question above it, whereas the stored answers count from 0.
TEST(WizardOutput, ConditionalLinesFollowTheChoiceOfTheQuestionAbove)
{
    WizardTable table;
    // The head line stands before the question it names and still gets its answer, as the output
    // is built after all answers are known. Wx has no usable number and yields nothing, and lines
    // after the end comment are ignored.
    const QString script = crlf({ "W:head _Name", "Q:Name", "A:TEXT", "W:name=_Name", "Q:Pick", "A:CHOOSEONE", "C:a",
        "C:b", "W1:picked a", "W2:picked b", "Wx:bad number", "Q:Many", "A:CHOOSEALL", "W1:many 1", "W3:many 3",
        "':ENDSCRIPT", "W:after the end" });
    // Parsing creates the three records, so the answers can be set only after it.
    WizardScript_Parse(script, table);
    table.at(1).AnsTxt = QStringLiteral("Ann");
    table.at(2).AnsFlg = true;
    // Position 1 is the second choice, so W2 is written and W1 is not.
    table.at(2).AnsVal = QStringLiteral(" 1");
    // Position 2 is the third choice, which selects W3 even though this question is not marked as
    // accepted here.
    table.at(3).AnsVal = QStringLiteral("2|");
    EXPECT_EQ(WizardOutput_Build(script, table, 3), QStringLiteral("head Ann\r\nname=Ann\r\npicked b\r\nmany 3\r\n"));
    // A conditional line before the first question refers to no question: nothing is produced.
    EXPECT_THROW(WizardOutput_Build(crlf({ "W1:x", "Q:a" }), table, 3), AppError);
}

// A choice number beyond 64 bits, in a script's default or in a stored answer: the default is an
// overflow (error 6); an answer that large is no choice of a list, and the answers' export reports
// it as invalid, leaves it out and writes the other answers.
TEST(WizardNumbers, BeyondSixtyFourBitsAreOverflowsNotCasts)
{
    struct Case {
        const char* number;
        // Whether the number fits in a signed 64-bit integer. 9223372036854775808 is one more than
        // the largest such value, so it is the smallest positive number that does not.
        bool fits;
    };
    // clang-format off
    const Case cases[] = {
        {"3", true},
        {"9007199254740993", true},
        {"-9007199254740993", true},
        {"12345678901234567890", false},
        {"-99999999999999999999", false},
        {"9223372036854775808", false},
        {"1" "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromLatin1(c.number);
        WizardTable table;
        const QString script = QStringLiteral("Q:Pick\r\nA:CHOOSEONE\r\nC:x\r\nV:") + number
            + QStringLiteral("\r\nW1:first\r\nQ:Many\r\nA:CHOOSEALL\r\n");
        // Stays 0 when the parser does not throw, which is what the fitting numbers expect.
        int error = 0;
        try {
            WizardScript_Parse(script, table);
        } catch (const AppError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.fits ? 0 : 6);

        // The same number as a stored answer of each kind.
        table.resetToOne();
        // Parsing may have stopped halfway with an error, so the three records are rebuilt by hand
        // and do not depend on how far it came.
        table.growTo(3);
        table.at(1).QstNam = QStringLiteral("Pick");
        table.at(1).AnsTyp = WizChooseOne;
        table.at(1).AnsFlg = true;
        table.at(1).AnsVal = number;
        table.at(2).QstNam = QStringLiteral("Many");
        table.at(2).AnsTyp = WizChooseAll;
        table.at(2).AnsFlg = true;
        // A valid choice stands beside the number under test, to show that one bad entry does not
        // drop the rest of the series.
        table.at(2).AnsVal = QStringLiteral("1|") + number + u'|';
        // A plain answer behind the two doubtful ones shows that the export carries on to the end.
        table.at(3).QstNam = QStringLiteral("After");
        table.at(3).AnsTyp = WizTextLine;
        table.at(3).AnsFlg = true;
        table.at(3).AnsTxt = QStringLiteral("kept");
        // No number in the table means the first choice; even 3, counted from zero, is the fourth.
        EXPECT_FALSE(Qst_AnsIsChoice(table, 1, 1));
        // The W1 line is therefore left out, and a number that is too large must not throw here as
        // it does in the parser.
        EXPECT_EQ(WizardOutput_Build(script, table, 3), QString());
        Debug_ResetRun(); // each case's reports counted afresh, repeats included
        TestEnv::clearDiagnostics();
        QString exported;
        EXPECT_EQ(TestEnv::errorOf([&] { exported = WizardExport_Build(table, QStringLiteral("6.0")); }), 0);
        const QString head = QStringLiteral("VlmProjectID=\r\nVlmAppVer=6.0\r\n");
        if (c.fits) {
            // The export counts choices from 1, so 3 becomes 4. 9007199254740993 has no exact
            // double and is read as 9007199254740992, and adding 1 gives 9007199254740993 again.
            const QString choice = QString::number(qint64(number.toDouble()) + 1); // read as a double
            EXPECT_EQ(exported,
                head + QStringLiteral("Pick=") + choice + QStringLiteral("\r\nMany_2=1\r\nMany_") + choice
                    + QStringLiteral("=1\r\nAfter=kept\r\n"));
            EXPECT_FALSE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("Wizard_ExportNamVal"), 6)));
        } else {
            // Many_2 comes from the valid entry "1|"; Pick and the second entry of Many are gone.
            EXPECT_EQ(exported, head + QStringLiteral("Many_2=1\r\nAfter=kept\r\n"));
            const QString lines = TestEnv::diagnostics();
            // One report for Pick and one for the bad entry of Many.
            EXPECT_EQ(lines.count(TestEnv::report(QStringLiteral("Wizard_ExportNamVal"), 6)), 2) << lines.toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("of the question Pick is no valid choice")))
                << lines.toStdString();
        }
    }
}

// A lone LF or CR stays inside its line, so the sample gives two lines and E:b does not become a
// line of its own.
TEST(WizardScriptLines, SplitAtCrLfOnly)
{
    EXPECT_EQ(WizardScript_Lines(QStringLiteral("Q:a\nE:b\rc\r\nQ:d")),
        (QStringList { QStringLiteral("Q:a\nE:b\rc"), QStringLiteral("Q:d") }));
}

} // namespace
