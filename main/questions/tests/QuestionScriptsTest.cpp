// The page-script statements of the single questions: golden scripts of the worked examples
// (count rule, required allocation of 100, skip lines of a choose-one and a choose-many
// question), the count-rule cases, destinations that name no question, totals that are no
// number; then the checks and jumps run in QJSEngine against a stand-in of the form and of the
// survey script's functions.
#include "QuestionWebSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/xml/TextDictionary.h"
#include "model/ChoiceCondition.h"
#include "testsupport/TestHelpers.h"

#include <QJSEngine>
#include <QRegularExpression>

using namespace QuestionWebTest;

namespace {

// Tests put questions on pages of the document, give them rules or destinations and compare the
// generated statements with the expected script text. Generation takes its wording from the
// document's validation messages, and problems are noted in the diagnostics, so both are put into
// a known state before each test.
class QuestionScripts : public QuestionWebFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since useMessages() writes to the document. The
        // diagnostics are cleared last, so that only reports made by the test itself are found.
        QuestionWebFixture::SetUp();
        useMessages();
        TestEnv::clearDiagnostics();
    }
    void useMessages()
    {
        // Short texts of the tests' own, so the expected scripts do not depend on the program's
        // wording. %Q becomes the question's heading and %1 the number of the rule; %2 stays in
        // the script and is filled in by the page, because the sum is known only there.
        auto messages = std::make_shared<TextDictionary>();
        // clang-format off
        messages->setItem("ReqAns", "Please answer question %Q.");
        messages->setItem("ChkMin", "Choose at least %1 in question %Q.");
        messages->setItem("ChkMax", "Choose at most %1 in question %Q.");
        messages->setItem("ChkExc", "Choose exactly %1 in question %Q.");
        // The apostrophe is there on purpose: the message ends up in a single-quoted script string
        // and has to be escaped.
        messages->setItem("ReqSum", "Question %Q's answers must add up to %1, they add up to %2.");
        messages->setItem("ReqSpecify", "Please say what you mean in question %Q.");
        // clang-format on
        doc().setValidationMessages(messages);
    }
    void resetAll()
    {
        // The messages are set again after reset(), so a loop can build question 5 anew for each
        // case with the same wording.
        reset();
        useMessages();
    }
    // The labels count from 1, as do the element ids: choice 2 of question 5 is "Choice 2" and
    // Q5_2. The page number decides which page file a jump to the question leads to.
    std::shared_ptr<QChooseMany> many(const QString& heading, int choices, int page = 1)
    {
        QStringList labels;
        for (int i = 1; i <= choices; ++i)
            labels << QStringLiteral("Choice %1").arg(i);
        auto q = chooseMany(labels);
        q->setHeading(heading);
        return place(q, page);
    }
    std::shared_ptr<QChooseOne> one(const QString& heading, int choices, int page = 1)
    {
        QStringList labels;
        for (int i = 1; i <= choices; ++i)
            labels << QStringLiteral("Choice %1").arg(i);
        auto q = chooseOne(labels);
        q->setHeading(heading);
        return place(q, page);
    }
    // The total is passed as text because the tests also need empty and unreadable ones. No
    // heading is set here; the scripts expected from this question use Q5.
    std::shared_ptr<QFillIn> allocation(const QString& total, bool required)
    {
        auto q = place(fillIn({ "Rent", "Food", "Other" }));
        q->Properties()->Validation = QStringLiteral("allocation");
        q->Properties()->ForcedTotal = total;
        q->Properties()->setRequiredFlag(required);
        return q;
    }
    // A destination question on the page.
    void target(const QString& heading, int page) { essay(heading, page); }
};

TEST_F(QuestionScripts, CountRuleOfTheWorkedExample)
{
    auto q = many("5", 3);
    // The count is a word in the rule and a digit in the script: "Two" becomes <2 in the test and
    // "at least 2" in the message.
    q->Properties()->Validation = QStringLiteral("Choose At Least Two Choices");
    EXPECT_EQ(validation(*q),
        "if(VlmSelectedCount('Q5_1', 'Q5_2', 'Q5_3')<2) {\n"
        "  VlmJumpToQuestion('#Q5', 'Choose at least 2 in question 5.');\n"
        "  return false;\n"
        "}\n");
}

TEST_F(QuestionScripts, CountRules)
{
    // Only the first line is compared, since it holds the ids, the comparison and the count. The
    // cases cover "at most" as >, "exactly" as != and "at least" as <. Outer blanks are ignored
    // and digits are accepted, a count word that cannot be read becomes 0, and a rule in lower
    // case is not recognised.
    struct Case {
        const char* validation;
        int hidden; // a choice with Visibility 1, 0 for none
        const char* firstLine; // "" for no check
    };
    // clang-format off
    const Case cases[] = {
        { "Choose At Most Two Choices",     0, "if(VlmSelectedCount('Q5_1', 'Q5_2', 'Q5_3')>2) {" },
        { "  Choose Exactly 12 Choices ",   0, "if(VlmSelectedCount('Q5_1', 'Q5_2', 'Q5_3')!=12) {" },
        { "Choose At Least Two Choices",    2, "if(VlmSelectedCount('Q5_1', 'Q5_3')<2) {" },
        { "Choose Exactly Several Choices", 0, "if(VlmSelectedCount('Q5_1', 'Q5_2', 'Q5_3')!=0) {" },
        { "choose at least two choices",    0, "" },
        { "Pick Two",                       0, "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        resetAll();
        auto q = many("5", 3);
        q->Properties()->Validation = QString::fromLatin1(c.validation);
        // A hidden choice drops out of the id list without renumbering the others: hiding choice 2
        // leaves Q5_1 and Q5_3.
        if (c.hidden)
            q->Choices()->Item(c.hidden)->Visibility = 1;
        EXPECT_EQ(validation(*q).section(u'\n', 0, 0), QString::fromLatin1(c.firstLine)) << c.validation;
        // This holds for the rules that give no check, too, so a true result does not promise that
        // any script is written.
        EXPECT_TRUE(q->UsesValidation()) << c.validation;
    }
}

TEST_F(QuestionScripts, RequiredAllocationOfTheWorkedExample)
{
    auto q = allocation(QStringLiteral("100"), true);
    EXPECT_TRUE(q->UsesValidation());
    // The outer test separates "nothing answered" from "wrong sum". Only a matching sum fills the
    // empty fields with zeros, and %2 is still in the message because the page puts in its own
    // Total.
    EXPECT_EQ(validation(*q),
        "if (VlmAnyAnswered('Q5_1', 'Q5_2', 'Q5_3')) {\n"
        "  var Total=VlmFieldTotal('Q5_1', 'Q5_2', 'Q5_3');\n"
        "  if (Total == 100) {\n"
        "    VlmZeroNotAnswered('Q5_1', 'Q5_2', 'Q5_3');\n"
        "  } else {\n"
        "    var message = 'Question 5\\'s answers must add up to 100, they add up to %2.';\n"
        "    VlmJumpToQuestion('#Q5', message.replace(/%2/, Total));\n"
        "    return false;\n"
        "  }\n"
        "} else {\n"
        "  VlmJumpToQuestion('#Q5', 'Please answer question 5.');\n"
        "  return false;\n"
        "}\n");
    // Without the required flag the outer else branch goes away, so the script ends after the
    // inner block and a question left wholly empty passes.
    q->Properties()->setRequiredFlag(false);
    EXPECT_TRUE(validation(*q).endsWith("  }\n}\n"));
}

TEST_F(QuestionScripts, ATotalThatIsNoNumberIsReportedAndNotChecked)
{
    // clang-format off
    const struct { const char* total; bool required; const char* script; } cases[] = {
        { "",     false, "" },
        { "lots", false, "" },
        { "",     true,  "if (!VlmAnyAnswered('Q5_1', 'Q5_2', 'Q5_3')) {\n"
                         "  VlmJumpToQuestion('#Q5', 'Please answer question 5.');\n"
                         "  return false;\n"
                         "}\n" },
    };
    // clang-format on
    for (const auto& c : cases) {
        resetAll();
        // Each case must make its own report; one left over from the case before would satisfy the
        // check below.
        TestEnv::clearDiagnostics();
        auto q = allocation(QString::fromLatin1(c.total), c.required);
        // A total that cannot be used takes away only the sum check. A required question is still
        // tested for an answer, with the condition turned round because there is no sum branch.
        EXPECT_EQ(validation(*q), QString::fromLatin1(c.script)) << c.total;
        EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report("GenerateValidationScript", 13))) << c.total;
    }
    resetAll();
    // Blanks around the total are dropped and decimals are kept, so " 99.5 " is compared as 99.5.
    EXPECT_TRUE(validation(*allocation(QStringLiteral(" 99.5 "), false)).contains("if (Total == 99.5) {"));
}

TEST_F(QuestionScripts, EssayAndChooseOneChecks)
{
    auto e = essay(QStringLiteral("7"), 1);
    // An essay has nothing to check until it is required.
    EXPECT_EQ(validation(*e), "");
    e->Properties()->setRequiredFlag(true);
    EXPECT_EQ(validation(*e),
        "if(document.VlmSurvey.Q7.value == '') {\n"
        "  VlmJumpToQuestion('#Q7', 'Please answer question 7.');\n"
        "  return false;\n"
        "}\n");
    auto q = one("8", 2);
    EXPECT_EQ(validation(*q), "");
    // The rule about specifies needs both the flag and a choice that has a text field.
    q->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    q->Properties()->RequireSpecifies = true;
    EXPECT_TRUE(q->UsesValidation());
    EXPECT_FALSE(validation(*q).isEmpty());
    // As a dropdown the same question writes no check, although UsesValidation() goes on returning
    // true.
    q->Properties()->Appearance = QStringLiteral("combobox");
    EXPECT_EQ(validation(*q), "");
    EXPECT_TRUE(q->UsesValidation());
}

TEST_F(QuestionScripts, ChooseOneSkipLines)
{
    auto q = one("5", 3, 1);
    // Page 3 appears in the jump as survey003.htm, with the page number padded to three digits.
    target("Q9", 3);
    q->Choices()->Item(2)->Destination = QStringLiteral("Q9");
    q->Choices()->Item(3)->Destination = QStringLiteral("End");
    // "End" has no page to go to. Its line empties the next button's name and the next page
    // instead, and both kinds of line return, so the first choice that matches decides.
    EXPECT_EQ(skips(*q),
        "// if Choice #2 of question 5 selected then go to question 9.\n"
        "if(VlmAnyButtonSelected('Q5_2')){document.VlmSurvey.VlmNextPage.value=\"survey003.htm\"; return;}\n"
        "\n"
        "// if Choice #3 of question 5 selected then go to question End.\n"
        "if(VlmAnyButtonSelected('Q5_3')){document.VlmSurvey.next.name='';"
        "document.VlmSurvey.VlmNextPage.value='';return;}\n"
        "\n");
    // A select box compares its selected answer code; so does an on-command survey, whose boxes
    // store the code in the question's field.
    q->Choices()->Item(3)->Destination.clear();
    // The code differs from the choice number, so the expected "7" shows that the stored code is
    // compared and not the position 2.
    q->Choices()->Item(2)->setDbValue(7);
    q->Properties()->Appearance = QStringLiteral("combobox");
    EXPECT_EQ(skips(*q).section(u'\n', 1, 1),
        "if(document.VlmSurvey.Q5.options[document.VlmSurvey.Q5.selectedIndex].value==\"7\")"
        "{document.VlmSurvey.VlmNextPage.value=\"survey003.htm\"; return;}");
    // The appearance is still "combobox", so the on-command style takes precedence over the select
    // box form.
    doc().Properties()->StyleSheet = QStringLiteral("OnCommand");
    EXPECT_EQ(skips(*q).section(u'\n', 1, 1),
        "if(document.VlmSurvey.Q5.value==\"7\"){document.VlmSurvey.VlmNextPage.value=\"survey003.htm\"; return;}");
}

TEST_F(QuestionScripts, ChooseManySkipLinesNearestPageFirstEndLast)
{
    // Question 5 is on page 1 and its targets are on pages 6, 4 and 1. Choice order and page order
    // differ on purpose, so that the sorting can be seen.
    auto q = many("5", 5, 1);
    target("Q20", 6);
    target("Q30", 4);
    target("Q40", 1);
    q->Choices()->Item(1)->Destination = QStringLiteral("Q20");
    q->Choices()->Item(2)->Destination = QStringLiteral("Q30");
    q->Choices()->Item(3)->Destination = QStringLiteral("End");
    q->Choices()->Item(4)->Destination = QStringLiteral("Q40"); // the question's own page
    q->Choices()->Item(5)->Destination = QStringLiteral("Q20");
    // Choice 5 has a valid destination and is left out only because it is hidden.
    q->Choices()->Item(5)->Visibility = 1;
    // Several boxes can be checked and each line returns, so the order decides: with choices 1 and
    // 2 both checked, page 4 is taken before page 6. "End" comes last and applies only when no
    // page jump did. Choice 4 is missing, as its target is on the page being left.
    EXPECT_EQ(skips(*q),
        "// if Choice #2 of question 5 selected then go to question 30.\n"
        "if(document.VlmSurvey.Q5_2.checked){document.VlmSurvey.VlmNextPage.value=\"survey004.htm\"; return;}\n"
        "\n"
        "// if Choice #1 of question 5 selected then go to question 20.\n"
        "if(document.VlmSurvey.Q5_1.checked){document.VlmSurvey.VlmNextPage.value=\"survey006.htm\"; return;}\n"
        "\n"
        "// if Choice #3 of question 5 selected then go to question End.\n"
        "if(document.VlmSurvey.Q5_3.checked)\n"
        "  {document.VlmSurvey.next.name='';document.VlmSurvey.VlmNextPage.value='';return;}\n"
        "\n");
}

TEST_F(QuestionScripts, ADestinationWithoutQuestionOrPageIsReportedNotFollowed)
{
    auto q = one("5", 3, 1);
    target("Q9", 3);
    auto floating = make<QEssay>(QStringLiteral("textarea"));
    floating->setHeading(QStringLiteral("12"));
    // The question can be found by its heading but has no page, which is a different failure from
    // Q77, a heading that no question has.
    doc().AddQuestion(floating); // on no page
    q->Choices()->Item(1)->Destination = QStringLiteral("Q9");
    q->Choices()->Item(2)->Destination = QStringLiteral("Q77");
    q->Choices()->Item(3)->Destination = QStringLiteral("Q9");
    const QString written = skips(*q);
    EXPECT_TRUE(written.startsWith("// if Choice #1")) << written.toStdString();
    EXPECT_FALSE(written.contains("Choice #2")) << written.toStdString();
    // The choose-one question reports from GenerateSkipLogic, while the choose-many question below
    // reports from its page search.
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report("QChooseOne.GenerateSkipLogic", 91)));

    // A choose-many question leaves out only the choices whose destination cannot be placed.
    TestEnv::clearDiagnostics();
    auto m = many("6", 4, 1);
    // Choices 1 and 3 cover both failures, a question on no page and no such question. Choices 2
    // and 4 must still be written.
    m->Choices()->Item(1)->Destination = QStringLiteral("Q12");
    m->Choices()->Item(2)->Destination = QStringLiteral("Q9");
    m->Choices()->Item(3)->Destination = QStringLiteral("Q77");
    m->Choices()->Item(4)->Destination = QStringLiteral("End");
    EXPECT_EQ(skips(*m),
        "// if Choice #2 of question 6 selected then go to question 9.\n"
        "if(document.VlmSurvey.Q6_2.checked){document.VlmSurvey.VlmNextPage.value=\"survey003.htm\"; return;}\n"
        "\n"
        "// if Choice #4 of question 6 selected then go to question End.\n"
        "if(document.VlmSurvey.Q6_4.checked)\n"
        "  {document.VlmSurvey.next.name='';document.VlmSurvey.VlmNextPage.value='';return;}\n"
        "\n");
    // One report for each of the two bad destinations; the diagnostics were cleared before, so the
    // report of the choose-one question is not counted.
    EXPECT_EQ(TestEnv::diagnostics().count(TestEnv::report("QChooseMany.FindPagePosition", 91)), 2);
}

TEST_F(QuestionScripts, PipedLabelsAndDynamicQuestions)
{
    auto q = one("5", 2);
    // The ampersand has to be escaped because the label is written into an HTML attribute.
    q->Choices()->Item(1)->Label = QStringLiteral("Tom & Jerry");
    // Visibility 1 hides the choice, but its label field is still written and the question does
    // not become dynamic.
    q->Choices()->Item(2)->Visibility = 1;
    CoreStringBuilder b;
    q->GeneratePipedLabels(b);
    EXPECT_EQ(lf(b),
        "<input type=\"hidden\" name=\"Q5LBL_1\" value=\"Tom &amp; Jerry\" />\n"
        "<input type=\"hidden\" name=\"Q5LBL_2\" value=\"Choice 2\" />\n");
    EXPECT_FALSE(q->IsDynamicQuestion());
    // A conditional choice (Visibility 2) needs a condition before the question counts as
    // dynamic, and then only in the list layout.
    q->Choices()->Item(2)->Visibility = 2;
    EXPECT_FALSE(q->IsDynamicQuestion());
    // A condition with nothing set is enough, so what counts is that one exists and not what it
    // says.
    q->Choices()->Item(2)->Conditions()->Add(std::make_shared<ChoiceCondition>());
    EXPECT_TRUE(q->IsDynamicQuestion());
    q->ChoiceList()->Layout = 1;
    EXPECT_FALSE(q->IsDynamicQuestion());
}

// ---- in QJSEngine ------------------------------------------------------------------------------

// The form and the survey script's functions, as far as the checks and jumps use them: every
// field is one object in the form and under its element id.
const char* const standIn = R"(
var jumped = [];
var elements = {};
var document = { VlmSurvey: { VlmNextPage: { value: 'following.htm' }, next: { name: 'next' } } };
function field(name, value) {
    var f = { value: value === undefined ? '' : value, checked: false, innerHTML: '' };
    elements[name] = f;
    document.VlmSurvey[name] = f;
    return f;
}
function VlmJumpToQuestion(anchor, message) { jumped.push(anchor + ' ' + message); }
function VlmSelectedCount() {
    var n = 0;
    for (var i = 0; i < arguments.length; i++) if (elements[arguments[i]] && elements[arguments[i]].checked) n++;
    return n;
}
function VlmAnyButtonSelected(id) { return !!(elements[id] && elements[id].checked); }
function VlmAnyAnswered() {
    for (var i = 0; i < arguments.length; i++) if (elements[arguments[i]].value !== '') return true;
    return false;
}
function VlmFieldTotal() {
    var t = 0;
    for (var i = 0; i < arguments.length; i++) if (elements[arguments[i]].value !== '') t += Number(elements[arguments[i]].value);
    return t;
}
function VlmZeroNotAnswered() {
    for (var i = 0; i < arguments.length; i++) if (elements[arguments[i]].value === '') elements[arguments[i]].value = '0';
}
function VlmGetElement(id) { return elements[id]; }
)";

// Runs the generated statements instead of comparing their text. A test calls load() once, changes
// the fields with run() and then calls the page functions; the engine keeps its state between
// calls, so a box checked in one step is still checked in the next.
class PageScripts : public QuestionScripts {
protected:
    // Loads the stand-in and the page functions of the questions; false when the script does
    // not compile as strict script.
    bool load(const QList<IQuestion*>& questions, const QString& fields)
    {
        const TextDictionary& messages = *doc().ValidationMessages();
        CoreStringBuilder b;
        // The checks contain return statements, which are valid only inside a function, so they
        // are wrapped as the body of one.
        b.AppendLine("function VlmValidateQuestions(){");
        b.Indent();
        for (IQuestion* q : questions)
            q->GenerateValidationScript(b, messages);
        // Reached only when no check has returned false, so true means that every question passed.
        b.AppendLine("return true;");
        b.Outdent();
        b.AppendLine("}");
        b.AppendLine("function VlmNextPage(){");
        // The skip lines of all questions share one function, and the first one that matches
        // returns from it.
        for (IQuestion* q : questions)
            q->GenerateSkipLogic(b, doc());
        b.AppendLine("}");
        mScript = b.Text();
        const QJSValue result = mEngine.evaluate(
            QStringLiteral("'use strict';\n") + QString::fromLatin1(standIn) + fields + QStringLiteral("\n") + mScript);
        // A non-fatal check, as the fatal ones can be used only in functions that return void. The
        // callers wrap load() in ASSERT_TRUE to stop instead.
        EXPECT_FALSE(result.isError()) << result.toString().toStdString() << "\n" << mScript.toStdString();
        return !result.isError();
    }
    // The list of jumps is emptied first, so that afterwards it holds only the messages of this
    // run.
    bool validates() { return mEngine.evaluate("jumped = []; VlmValidateQuestions()").toBool(); }
    QString run(const char* js) { return mEngine.evaluate(QString::fromLatin1(js)).toString(); }

    // The engine belongs to the fixture, which is created anew for each test, so no fields or
    // functions carry over.
    QJSEngine mEngine;
    QString mScript;
};

TEST_F(PageScripts, ARequiredChooseOneBlocksUntilAnswered)
{
    auto q = one("5", 3);
    q->Properties()->setRequiredFlag(true);
    // The names must be the ids used by the generated script, Q5_1 to Q5_3 for three choices.
    ASSERT_TRUE(load({ q.get() }, "field('Q5_1'); field('Q5_2'); field('Q5_3');"));
    EXPECT_FALSE(validates());
    EXPECT_EQ(run("jumped.join()"), "#Q5 Please answer question 5.");
    run("elements.Q5_2.checked = true;");
    EXPECT_TRUE(validates());
}

TEST_F(PageScripts, TheCountRuleCounts)
{
    auto q = many("5", 3);
    q->Properties()->Validation = QStringLiteral("Choose At Least Two Choices");
    ASSERT_TRUE(load({ q.get() }, "field('Q5_1'); field('Q5_2'); field('Q5_3');"));
    // One checked box is below the minimum of two; checking Q5_1 as well reaches it.
    run("elements.Q5_3.checked = true;");
    EXPECT_FALSE(validates());
    EXPECT_EQ(run("jumped.join()"), "#Q5 Choose at least 2 in question 5.");
    run("elements.Q5_1.checked = true;");
    EXPECT_TRUE(validates());
}

TEST_F(PageScripts, AnAllocationMustReachItsTotal)
{
    auto q = allocation(QStringLiteral("100"), true);
    ASSERT_TRUE(load({ q.get() }, "field('Q5_1'); field('Q5_2'); field('Q5_3');"));
    EXPECT_FALSE(validates());
    EXPECT_EQ(run("jumped.join()"), "#Q5 Please answer question 5.");
    // 50 and 40 make 90, and the empty third field adds nothing. The message shows that %2 was
    // replaced when the script ran.
    run("elements.Q5_1.value = '50'; elements.Q5_2.value = '40';");
    EXPECT_FALSE(validates());
    EXPECT_EQ(run("jumped.join()"), "#Q5 Question 5's answers must add up to 100, they add up to 90.");
    run("elements.Q5_3.value = '10';");
    EXPECT_TRUE(validates());
    // Now 50 and 50 reach 100 with the third field empty. The check passes and also changes the
    // form, writing "0" into the empty field.
    run("elements.Q5_3.value = ''; elements.Q5_2.value = '50';");
    EXPECT_TRUE(validates());
    EXPECT_EQ(run("elements.Q5_3.value"), "0");
}

TEST_F(PageScripts, AnEmptyForcedTotalCompilesAndChecksNothing)
{
    auto q = allocation(QString(), false);
    // Loading is the real test here: a comparison with nothing after the == would be a syntax
    // error and stop the whole page script. The 7 shows that an answer is then accepted without
    // any sum check.
    ASSERT_TRUE(load({ q.get() }, "field('Q5_1', '7'); field('Q5_2'); field('Q5_3');"));
    EXPECT_TRUE(validates());
}

TEST_F(PageScripts, BothBoxesCheckedLeadToTheNearerPage)
{
    auto q = many("5", 2, 1);
    target("Q20", 6);
    target("Q30", 4);
    q->Choices()->Item(1)->Destination = QStringLiteral("Q20");
    q->Choices()->Item(2)->Destination = QStringLiteral("Q30");
    ASSERT_TRUE(load({ q.get() }, "field('Q5_1'); field('Q5_2');"));
    // With only the first box checked, the line for page 4 does not match and the one for page 6
    // is reached.
    run("elements.Q5_1.checked = true; VlmNextPage();");
    EXPECT_EQ(run("document.VlmSurvey.VlmNextPage.value"), "survey006.htm");
    // Both boxes are checked now. The line for page 4 stands first and returns, so the farther
    // page is not set again.
    run("elements.Q5_2.checked = true; VlmNextPage();");
    EXPECT_EQ(run("document.VlmSurvey.VlmNextPage.value"), "survey004.htm");
}

TEST_F(PageScripts, EndClearsTheNextButton)
{
    auto q = one("5", 2, 1);
    q->Choices()->Item(2)->Destination = QStringLiteral("End");
    ASSERT_TRUE(load({ q.get() }, "field('Q5_1'); field('Q5_2');"));
    // Choice 1 has no destination, so no line matches and the button keeps its name.
    run("elements.Q5_1.checked = true; VlmNextPage();");
    EXPECT_EQ(run("document.VlmSurvey.next.name"), "next");
    run("elements.Q5_2.checked = true; VlmNextPage();");
    EXPECT_EQ(run("document.VlmSurvey.next.name"), "");
    EXPECT_EQ(run("document.VlmSurvey.VlmNextPage.value"), "");
}

TEST_F(PageScripts, AQuestionHeadedWithADotValidatesAndJumps)
{
    // With a dot in the heading, a name such as Q5.1_1 cannot be written after document.VlmSurvey.
    // as a plain property, so the generated script has to reach its fields in another way.
    auto q = many("5.1", 3, 1);
    target("Q9", 3);
    q->Properties()->Validation = QStringLiteral("Choose At Least Two Choices");
    q->Choices()->Item(3)->Destination = QStringLiteral("Q9");
    auto e = essay(QStringLiteral("5.2"), 1);
    e->Properties()->setRequiredFlag(true);
    // The essay field starts with "x", so its required check passes and the first failure can come
    // only from the count rule.
    ASSERT_TRUE(load({ q.get(), e.get() }, "field('Q5.1_1'); field('Q5.1_2'); field('Q5.1_3'); field('Q5.2', 'x');"));
    run("elements['Q5.1_3'].checked = true;");
    EXPECT_FALSE(validates());
    EXPECT_EQ(run("jumped.join()"), "#Q5.1 Choose at least 2 in question 5.1.");
    run("elements['Q5.1_1'].checked = true;");
    EXPECT_TRUE(validates());
    run("elements['Q5.2'].value = '';");
    EXPECT_FALSE(validates());
    EXPECT_EQ(run("jumped.join()"), "#Q5.2 Please answer question 5.2.");
    // Q5.1_3 is still checked from the first step, so its jump to page 3 applies.
    run("VlmNextPage();");
    EXPECT_EQ(run("document.VlmSurvey.VlmNextPage.value"), "survey003.htm");
}

TEST_F(PageScripts, TheTotalOfAFillInHeadedWithADotIsKeptUpToDate)
{
    auto q = allocation(QStringLiteral("100"), false);
    // The heading is changed after the question has been placed, and the names in the page must
    // follow it: the fields become Q5.1_1 to Q5.1_3.
    q->setHeading(QStringLiteral("5.1"));
    // Asks for the running total, whose script and onchange call are taken from the generated HTML
    // below.
    q->IncludeTotal = true;
    const QString page = html(*q);
    // Takes the script between its comment marks. The text may span several lines, hence the
    // option, and the lazy match stops at the first end mark.
    static const QRegularExpression element(
        QStringLiteral("<!--(.*?)// --></script>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression onchange(QStringLiteral("onchange=\"([^\"]*)\""));
    const QString script = element.match(page).captured(1);
    const QString call = onchange.match(page).captured(1);
    // An empty call would evaluate without an error, so a missing handler has to be caught here.
    ASSERT_FALSE(call.isEmpty()) << page.toStdString();
    ASSERT_TRUE(
        load({ q.get() }, "field('Q5.1_1', '10'); field('Q5.1_2', '20'); field('Q5.1_3'); field('Q5.1TOTAL');"));
    // First the page's own script is run to define what it needs, then the text of the onchange
    // attribute is run as the browser would do after an edit.
    const QJSValue defined = mEngine.evaluate(script);
    ASSERT_FALSE(defined.isError()) << defined.toString().toStdString() << "\n" << script.toStdString();
    const QJSValue called = mEngine.evaluate(call);
    ASSERT_FALSE(called.isError()) << called.toString().toStdString() << "\n" << call.toStdString();
    // 10 and 20 give 30, and the empty third field is skipped. String() makes the comparison
    // independent of whether a number or a text was stored.
    EXPECT_EQ(run("String(elements['Q5.1TOTAL'].innerHTML)"), "30");
}

} // namespace
