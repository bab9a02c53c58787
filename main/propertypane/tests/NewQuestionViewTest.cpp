// The pane's New Question view with a recording designer: a refused form tells the user and adds
// nothing (the designer is not even asked to parse); a passing one has the designer parse first,
// then appends the question and an empty text block, marks the questionnaire changed, rebuilds the
// designer's Normal text from the model and lists the question. Picking a type sets the choices
// area without clearing its text.
#include "PaneTestSupport.h"

#include "host/ScriptedPrompter.h"
#include "model/TextBlock.h"
#include "questions/QChooseOne.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace PaneTest;

namespace {

// Each test starts with the New Question view open over a questionnaire holding one question with
// heading "1". The helpers fill the form as a user would and read back the listed headings.
class NewQuestionViewTest : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        added(chooseOne({ QStringLiteral("Yes"), QStringLiteral("No") }), QStringLiteral("1"));
        // The changed flag is reset after the question is added, and the recorded calls are
        // cleared after the view opens. What a test finds in either then comes from its own
        // actions.
        doc().IsDirty = false;
        pane->Af_Connect(doc());
        pane->SetView(3);
        host.calls.clear();
    }
    void type(const QString& heading, int typeIndex, const QString& text, const QString& choices)
    {
        the<QLineEdit>("HeadingTextField").setText(heading);
        pick(typeIndex);
        the<QPlainTextEdit>("QuestionTextField").setPlainText(text);
        the<QPlainTextEdit>("ChoicesTextField").setPlainText(choices);
    }
    // The user picks the entry of the type list (none for -1).
    void pick(int typeIndex)
    {
        auto& types = the<QComboBox>("QuestionTypeCombo");
        // Setting the index from code does not emit activated, so it is sent by hand for a real
        // entry. With -1 there is no entry a user could have picked, and no signal is sent.
        types.setCurrentIndex(typeIndex);
        if (typeIndex >= 0)
            emit types.activated(typeIndex);
    }
    void add() { QTest::mouseClick(&the<QPushButton>("CmdAddQuestion"), Qt::LeftButton); }
    QStringList listed()
    {
        QStringList headings;
        // Starts at 1 to skip the first row. Rows of level 2 stand for the questions, and the
        // heading is the part of the row's text before the first tab.
        for (int r = 1; r < pane->headingRows().Rows(); ++r)
            if (pane->headingRows().row(r).level == 2)
                headings << pane->headingRows().row(r).text.section(u'\t', 0, 0);
        return headings;
    }
};

TEST_F(NewQuestionViewTest, ARefusedFormIsToldAndAddsNothing)
{
    struct Case {
        const char* what;
        QString heading;
        int type;
        QString choices;
        QString message;
        const char* focus; // the box that has the focus afterwards, or nullptr
    };
    // Each case breaks one rule and is otherwise filled in, so its message can be tied to that
    // rule. Types 1 and 2 differ in wording: the first asks for a choice, the second for a topic.
    const QList<Case> cases {
        { "empty heading", "", 0, "Red", "Please specify a question heading.", "HeadingTextField" },
        { "invalid heading", "Q 1", 0, "Red",
            "Invalid Question Heading: Q 1\r\nQuestion headings may only contain characters A-Z and 0-9", nullptr },
        { "no choices", "Q2", 1, "", "Please enter at least one choice.", "ChoicesTextField" },
        { "no topics", "Q2", 2, "", "Please enter at least one topic.", "ChoicesTextField" },
        { "no type", "Q2", -1, "Red", "Please choose a question type.", nullptr },
    };
    pane->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts().clear();
        // The focus is put on the button first, so a refusal that moves no focus has a known
        // outcome. A null focus entry in a case therefore means the button still has it.
        the<QPushButton>("CmdAddQuestion").setFocus();
        type(c.heading, c.type, QStringLiteral("Colour?"), c.choices);
        add();
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().at(0).text, c.message);
        EXPECT_EQ(prompts().messages().at(0).icon, PromptIcon::Information);
        // This asks for the focus within the pane, which does not depend on the window being the
        // active one on the desktop.
        QWidget* focused = pane->focusWidget();
        EXPECT_EQ(
            focused ? focused->objectName() : QString(), QString::fromLatin1(c.focus ? c.focus : "CmdAddQuestion"));
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(u',').toStdString();
        // The one question left is the one added in SetUp.
        EXPECT_EQ(doc().Questions()->Count(), 1);
        EXPECT_FALSE(doc().IsDirty);
    }
}

// The pane tells the user through the prompter it was made with, not through one installed after.
TEST_F(NewQuestionViewTest, ARefusalIsToldThroughThePanesPrompterNotTheInstalledOne)
{
    pane->show();
    prompts().clear();
    const ScriptedPrompter installed;
    type(QString(), 0, QStringLiteral("Colour?"), QStringLiteral("Red"));
    add();
    // The streamed text is evaluated when the check fails, which is when the list has a first
    // message, so first() is not called on an empty list.
    EXPECT_TRUE(installed.messages().isEmpty()) << installed.messages().first().text.toStdString();
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text, QStringLiteral("Please specify a question heading."));
}

TEST_F(NewQuestionViewTest, TheQuestionIsAppendedAfterTheParseAndTheTextRebuilt)
{
    // The line break in the question text becomes "<br />". Of the three choice lines the empty
    // one is dropped, leaving two choices, and "[Go to question 1]" is cut from the label "Blue"
    // and kept as the destination "Q1".
    type(QStringLiteral("Colour"), 0, QStringLiteral("Which colour?\nPick one."),
        QStringLiteral("Red\n\nBlue [Go to question 1]"));
    add();
    EXPECT_TRUE(prompts().messages().isEmpty());
    ASSERT_FALSE(host.calls.isEmpty());
    EXPECT_EQ(host.calls.first(), "QD_Parse");

    const auto& elements = doc().PageElements();
    // The first question, the new one and its text block make at least three elements. Elements
    // count from 1, so the last is the text block and the one before it is the question.
    ASSERT_GE(elements->Count(), 3);
    auto question = std::dynamic_pointer_cast<QChooseOne>(elements->Item(elements->Count() - 1));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->Heading(), "Colour");
    EXPECT_EQ(question->Body(), "Which colour?<br />Pick one.");
    ASSERT_EQ(question->Choices()->Count(), 2);
    EXPECT_EQ(question->Choices()->Item(2)->Label, "Blue");
    EXPECT_EQ(question->Choices()->Item(2)->Destination, "Q1");
    EXPECT_TRUE(std::dynamic_pointer_cast<TextBlock>(elements->Item(elements->Count())));
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_EQ(listed(), QStringList({ "1", "Colour" }));

    // The Normal text is the model's, copied whole from the working copy.
    const QString normal = host.TXNormal().Text();
    EXPECT_TRUE(normal.contains(QStringLiteral("Colour"))) << normal.toStdString();
    EXPECT_TRUE(normal.contains(QStringLiteral("Blue"))) << normal.toStdString();
    // Both texts must be equal as a whole, so a rebuild that changed just part of the Normal text
    // would fail here even if the heading and choice were found.
    EXPECT_EQ(normal, host.TXTemp().Text());

    // A second question with the same heading is numbered by the model.
    type(QStringLiteral("Colour"), 3, QStringLiteral("Why?"), QString());
    add();
    // The repeated heading is not refused by the form. The question is added and listed as
    // "DuplicateHeading1", while the first "Colour" keeps its name.
    EXPECT_EQ(listed(), QStringList({ "1", "Colour", "DuplicateHeading1" }));
}

TEST_F(NewQuestionViewTest, PickingATypeSetsTheChoicesAreaAndKeepsItsText)
{
    auto& choices = the<QPlainTextEdit>("ChoicesTextField");
    // The view opens with no type picked, which is the state the "no type" refusal relies on.
    EXPECT_EQ(the<QComboBox>("QuestionTypeCombo").currentIndex(), -1);
    EXPECT_EQ(the<QLabel>("LblChoiceInstructions").text(), "(Type each choice on a separate line)");
    choices.setPlainText(QStringLiteral("Red"));
    pick(2);
    EXPECT_EQ(the<QLabel>("LblChoices").text(), "Topics");
    EXPECT_EQ(the<QLabel>("LblChoiceInstructions").text(), "(Type each topic on a seperate line)");
    EXPECT_TRUE(choices.isEnabled());
    // Type 3 takes no choices, so the box and its label are disabled. The label still reads
    // "Topics" from the pick before, and "Red" stays in the box, ready for when type 1 enables it
    // again.
    pick(3);
    EXPECT_FALSE(choices.isEnabled());
    EXPECT_FALSE(the<QLabel>("LblChoices").isEnabled());
    EXPECT_EQ(the<QLabel>("LblChoices").text(), "Topics");
    EXPECT_EQ(choices.toPlainText(), "Red");
    pick(1);
    EXPECT_TRUE(choices.isEnabled());
    EXPECT_EQ(the<QLabel>("LblChoices").text(), "Choices");
    EXPECT_EQ(the<QLabel>("LblChoiceInstructions").text(), "(Type each choice on a seperate line)");
}

TEST_F(NewQuestionViewTest, PictureOfTheView)
{
    type(QStringLiteral("Colour"), 0, QStringLiteral("Which colour do you like best?"),
        QStringLiteral("Red\nGreen\nBlue [Go to question 5]"));
    // The expected texts show a box's content in angle brackets, with a bar where the typed text
    // has a line break. Type index 0 appears as "Choose One", and the instruction line is the one
    // set by the pick.
    picture(QStringLiteral("pane-new-question.png"),
        { "Back", "Foward~", "Add New Question", "Close", "Add New Question", "Question Heading", "<Colour>",
            "Question Type", "<Choose One>", "Question Text", "<Which colour do you like best?>", "Choices",
            "(Type each choice on a seperate line)", "<Red|Green|Blue [Go to question 5]>", "Add Question" });
}

} // namespace
