// A choice question's share of the page scripts: the required-answer and specify checks and the
// load-script statements that hide conditional choices.
#include "WebTestSupport.h"

#include "host/xml/TextDictionary.h"
#include "model/ChoiceCondition.h"

using namespace WebTest;

namespace {

class ChoiceScripts : public WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        mMessages.Add("ReqAns", "Answer %Q, it's needed");
        mMessages.Add("ReqSpecify", "Say more");
    }

    QString required(ListQuestion& q)
    {
        CoreStringBuilder b;
        q.list->GenerateRequiredAnswer(b, mMessages);
        return b.Text();
    }

    QString specifies(ListQuestion& q)
    {
        CoreStringBuilder b;
        q.list->GenerateRequiredSpecifies(b, mMessages);
        return b.Text();
    }

    QString conditional(ListQuestion& q)
    {
        CoreStringBuilder b;
        q.list->GenerateConditionalChoiceScript(doc(), b);
        return b.Text();
    }

    // A condition on the earlier question Q1 (page 1): its answer is 2.
    void hideWhenQ1Is2(ChoiceResponse& choice)
    {
        auto condition = std::make_shared<ChoiceCondition>();
        auto c = std::make_shared<BranchCriteria>();
        c->Heading = "Q1";
        c->value = "2";
        condition->Criteria().Add(c);
        choice.Conditions()->Add(condition);
    }

    TextDictionary mMessages;
};

TEST_F(ChoiceScripts, RequiredAnswer)
{
    auto buttons = question("5", "single", "radio", { "A", "B", "C" });
    choice(*buttons, 2).Visibility = 1;
    EXPECT_EQ(required(*buttons),
        "if (VlmSelectedCount('Q5_1', 'Q5_3') == 0) {\r\n"
        "  VlmJumpToQuestion('#Q5', 'Answer 5, it\\'s needed');\r\n"
        "  return false;\r\n"
        "}\r\n");

    // Nothing can be answered when every choice is hidden: no check, so the page can be sent.
    auto hidden = question("6", "multiple", "checkbox", { "A" });
    choice(*hidden, 1).Visibility = 1;
    EXPECT_EQ(required(*hidden), "");

    auto box = question("7.1", "single", "combobox", { "A" });
    EXPECT_EQ(required(*box),
        "var optionArray = document.VlmSurvey['Q7.1'].options;\r\n"
        "var selectedIndex = VlmSelectedOption(optionArray);\r\n"
        "if ((selectedIndex == 0) || (optionArray[selectedIndex].value == 0)) {\r\n"
        "  VlmJumpToQuestion('#Q7.1', 'Answer 7.1, it\\'s needed');\r\n"
        "  return false;\r\n"
        "}\r\n");

    // A choose-many drop-down is written as check boxes, and checked as such.
    auto many = question("8", "multiple", "combobox", { "A", "B" });
    EXPECT_TRUE(required(*many).startsWith("if (VlmSelectedCount('Q8_1', 'Q8_2') == 0) {"));
}

TEST_F(ChoiceScripts, RequiredSpecifies)
{
    auto q = question("5", "multiple", "checkbox", { "A", "Other", "Hidden other" });
    choice(*q, 2).TextField = std::make_shared<TextResponse>();
    choice(*q, 3).TextField = std::make_shared<TextResponse>();
    choice(*q, 3).Visibility = 1;
    EXPECT_EQ(specifies(*q),
        "if ((VlmSelectedCount('Q5_2') != 0) && (document.VlmSurvey.Q5Specified_2.value=='')) {\r\n"
        "  VlmJumpToQuestion('#Q5', 'Say more');\r\n"
        "  return false;\r\n"
        "}\r\n");
}

TEST_F(ChoiceScripts, ConditionalChoicesAreHiddenByTheirSpanOrRemovedFromTheSelectBox)
{
    question("1", "single", "radio", { "x", "y" });
    auto q = question("5", "single", "radio", { "A", "B", "C" }, 2);
    hideWhenQ1Is2(choice(*q, 1));
    choice(*q, 1).Visibility = 2;
    // Shown again in the pane but still holding its condition: it has no span to hide.
    hideWhenQ1Is2(choice(*q, 2));
    EXPECT_EQ(conditional(*q),
        "if(((document.VlmSurvey.Q1.value==2) && (document.VlmSurvey.Q1.value>0))) {\r\n"
        "  VlmGetElement(\"Q5C1\").style.display=\"none\"; }\r\n");

    auto box = question("6", "single", "list", { "A", "B" }, 2);
    choice(*box, 2).setDbValue(4);
    hideWhenQ1Is2(choice(*box, 2));
    EXPECT_EQ(conditional(*box),
        "if(((document.VlmSurvey.Q1.value==2) && (document.VlmSurvey.Q1.value>0))) {\r\n"
        "  VlmRemoveOption(\"Q6\",\"4\"); }\r\n");

    // A condition on a question of the same page cannot be tested when the page loads.
    auto same = question("7", "single", "radio", { "A" });
    choice(*same, 1).Visibility = 2;
    hideWhenQ1Is2(choice(*same, 1));
    EXPECT_EQ(conditional(*same), "");
}

} // namespace

namespace {

class ChoicePieces : public WebFixture { };

// An exclusive box clears every other shown box; any other box clears the shown exclusive ones.
// The whole list writes the same scripts as each box written on its own.
TEST_F(ChoicePieces, CheckBoxesClearTheirExclusiveCounterparts)
{
    auto q = question("5", "multiple", "checkbox", { "A", "B", "C", "D", "E" });
    choice(*q, 1).Exclusive = true;
    choice(*q, 3).Exclusive = true;
    choice(*q, 3).Visibility = 1;
    choice(*q, 4).Exclusive = true;
    const QString list = html(*q);
    // clang-format off
    const struct { int box; const char* cleared; } cases[] = {
        { 1, "'Q5_2', 'Q5_4', 'Q5_5'" },
        { 2, "'Q5_1', 'Q5_4'" },
        { 4, "'Q5_1', 'Q5_2', 'Q5_5'" },
        { 5, "'Q5_1', 'Q5_4'" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        CoreStringBuilder button;
        choice(*q, c.box).GenerateButton(button, doc(), *q, false, false, true);
        const QString script
            = QStringLiteral("id=\"Q5_%1\" onclick=\"VlmClearCheckboxes(%2)\"").arg(c.box).arg(c.cleared);
        EXPECT_TRUE(button.Text().contains(script)) << button.Text().toStdString();
        EXPECT_TRUE(list.contains(script)) << list.toStdString();
    }
}

TEST_F(ChoicePieces, ButtonsOptionsAndTableInputs)
{
    auto q = question("5", "multiple", "checkbox", { "Alone [Go to question 6]", "Hidden" });
    question("6", "single", "radio", { "x" });
    doc().Labels()->GotoText = "go to %Q";
    choice(*q, 1).Exclusive = true;
    choice(*q, 2).Visibility = 1;
    q->Properties()->Preselection = "Alone [Go to question 6]";

    // An exclusive box whose other choices are all hidden clears nothing; without its label shown
    // the go-to link still follows, and the box is named by its label for a reader.
    CoreStringBuilder button;
    bool showLabel = false;
    choice(*q, 1).GenerateButton(button, doc(), *q, false, false, showLabel);
    EXPECT_EQ(button.Text(),
        "<label class=\"choice-text\"><input type=\"checkbox\" name=\"Q5_1\" value=\"1\" id=\"Q5_1\" "
        "aria-label=\"5, Alone\" onclick=\"VlmClearCheckboxes()\" />  <a href=\"#Q6\">go to 6</a></label>");

    // The question's preselection text ticks a button but selects no option.
    choice(*q, 1).Label = "Alone";
    q->Properties()->Preselection = "Alone";
    CoreStringBuilder option;
    choice(*q, 1).GenerateListItem(option);
    EXPECT_EQ(option.Text(), "<option value=\"1\">Alone</option>\r\n");
    CoreStringBuilder cell;
    choice(*q, 1).GenerateMatrixButton(cell, *q, "Q5", "radio", "Q5_1");
    EXPECT_EQ(cell.Text(), "<input type=\"radio\" name=\"Q5\" value=\"1\" checked=\"checked\" id=\"Q5_1\" />");
}

} // namespace
