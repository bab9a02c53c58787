// The fill-in tab over a code-built questionnaire of the real question classes, with a designer
// that records the pane's calls and a scripted prompter: bounds typed with their forced texts and
// colours, the input-type change, the piping placeholders and the specify field of a choice.
#include "PaneTestSupport.h"

#include "propertypane/FillInTabHandlers.h"

#include "answers/InputType.h"
#include "appenv/ApplicationData.h"
#include "host/ScriptedPrompter.h"
#include "websettings/WebProperties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace PaneTest;

namespace {

// Colours are packed with red in the low byte, green eight bits up and blue sixteen bits up, the
// order colorOf builds. 0x00C00000 is therefore blue 192 with no red or green, and 0x000000FF is
// full red.
constexpr int32_t kBlue = 0x00C00000;
constexpr int32_t kRed = 0x000000FF;

class FillInTabTest : public PaneFixture {
protected:
    // Builds one field per entry of types, labelled from "Field 1", and adds the question before
    // the input types are set from the document's own list. Fields count from 1 while the list
    // counts from 0, so { "text", "int" } makes field 1 text and field 2 int.
    std::shared_ptr<QFillIn> fillInAt(const QString& heading, const QStringList& types)
    {
        QStringList labels;
        for (int i = 0; i < types.size(); ++i)
            labels << QStringLiteral("Field %1").arg(i + 1);
        auto q = added(fillIn(labels), heading);
        for (int i = 0; i < types.size(); ++i)
            field(*q, i + 1)->setInputType(doc().InputTypes()->Item(types.at(i)));
        return q;
    }
    static std::shared_ptr<TextResponse> field(IQuestion& q, int n)
    {
        return q.Topics()->Item(n).value<std::shared_ptr<TextResponse>>();
    }
    // Selects the row of the question's choice or field (fillIn 1 for a choice's specify field).
    void select(const QString& heading, int choice, int fillIn = 0)
    {
        // Columns 0, 1 and 2 hold the heading, the choice or field number and the fill-in number.
        // An asterisk in the heading cell is dropped before comparing, so a marked heading is
        // still found by its plain name.
        const PaneRowList& rows = pane->headingRows();
        for (int r = 0; r < rows.Rows(); ++r)
            if (rows.cell(r, 0).remove(u'*') == heading && rows.cell(r, 1).toInt() == choice
                && rows.cell(r, 2).toInt() == fillIn) {
                pane->selectRow(r);
                // Selecting a row may itself call the designer. Clearing the record here lets a
                // test compare host.calls with exactly what its next action caused.
                host.calls.clear();
                return;
            }
        // A missing row is recorded as a failure but does not stop the test, which goes on with
        // whatever row was selected before.
        ADD_FAILURE() << "no row " << heading.toStdString() << " " << choice;
    }
    // The user replaces the box's text by typing `text` (nothing typed: the box is emptied).
    void retype(const char* box, const QString& text)
    {
        auto& edit = the<QLineEdit>(box);
        // With everything selected, the first key replaces the old text. The keys arrive one by
        // one, so the change handling sees each partial text: "300" passes through "3" and "30".
        edit.selectAll();
        // Typing an empty string would send no key and leave the old text standing, so the
        // selection is deleted with Backspace instead.
        if (text.isEmpty())
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(&edit, text);
    }
    // The box's text colour as shown: its own style rule, which comes before the pane's.
    int32_t colorOf(const char* box)
    {
        auto& edit = the<QLineEdit>(box);
        // Takes what follows the first colon of the style rule and drops the semicolon, so "color:
        // red;" would yield "red". The palette must agree with the rule, otherwise the box would
        // be painted in a colour other than the one returned.
        const QColor c(edit.styleSheet().section(u':', 1).remove(u';').trimmed());
        EXPECT_EQ(c, edit.palette().color(QPalette::Text)) << box;
        return c.red() | (c.green() << 8) | (c.blue() << 16);
    }
    QTreeWidgetItem* typeRow(const QString& key, const QString& text)
    {
        // Walks the whole tree and compares both key and text, because a category row and a type
        // row can share the text "Text". The category row is the one with an empty key.
        for (QTreeWidgetItemIterator it(&the<QTreeWidget>("TRType")); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key && (*it)->text(0) == text)
                return *it;
        ADD_FAILURE() << "no type row " << text.toStdString();
        return nullptr;
    }
    void clickType(const QString& key, const QString& text)
    {
        auto& tree = the<QTreeWidget>("TRType");
        tree.setCurrentItem(typeRow(key, text));
        // Setting the current item from code does not emit itemClicked, so the signal is sent by
        // hand to reach the handling of a user's click.
        emit tree.itemClicked(tree.currentItem(), 0);
    }
};

TEST_F(FillInTabTest, TypedBoundsAreForcedStoredOnceAndColoured)
{
    auto q = fillInAt(QStringLiteral("Age"), { "text", "int" });
    pane->Af_Connect(doc());
    select(QStringLiteral("Age"), 1);
    const auto text = field(*q, 1);

    // A letter is no valid length, so the box is put back to 255 and that value is stored. Writing
    // the forced text into the box could set off the change handling again, which would show as a
    // second UpdateFileMenu.
    retype("TRMaxNum", QStringLiteral("x"));
    EXPECT_EQ(the<QLineEdit>("TRMaxNum").text(), QStringLiteral("255"));
    EXPECT_EQ(text->Maximum, QStringLiteral("255"));
    EXPECT_EQ(host.calls, QStringList { "UpdateFileMenu" }); // stored once, no nested run
    EXPECT_TRUE(doc().IsDirty);

    // An emptied minimum is forced to "0" rather than left blank.
    retype("TRMinNum", QString());
    EXPECT_EQ(the<QLineEdit>("TRMinNum").text(), QStringLiteral("0"));
    retype("TRMinNum", QStringLiteral("3"));
    EXPECT_EQ(text->Minimum, QStringLiteral("3"));
    EXPECT_EQ(text->Validation, QStringLiteral("chrmin"));
    // 300 is above the 255 limit for the length of a text field, so both the box and the stored
    // maximum end at 255.
    retype("TRMaxNum", QStringLiteral("300"));
    EXPECT_EQ(the<QLineEdit>("TRMaxNum").text(), QStringLiteral("255"));
    EXPECT_EQ(text->Maximum, QStringLiteral("255"));

    select(QStringLiteral("Age"), 2);
    const auto number = field(*q, 2);
    // On a number field, a minimum above the maximum is not corrected: 10 and 5 are stored as
    // typed and the validation becomes "range". The conflict is shown by turning both boxes red.
    retype("TRMinNum", QStringLiteral("10"));
    retype("TRMaxNum", QStringLiteral("5"));
    EXPECT_EQ(number->Minimum, QStringLiteral("10"));
    EXPECT_EQ(number->Maximum, QStringLiteral("5"));
    EXPECT_EQ(number->Validation, QStringLiteral("range"));
    EXPECT_EQ(colorOf("TRMinNum"), kRed);
    EXPECT_EQ(colorOf("TRMaxNum"), kRed);
    // These are the largest 32-bit signed value and its negative. Both must be taken as valid
    // numbers in the right order, which turns the two boxes blue again.
    retype("TRMinNum", QStringLiteral("-2147483647"));
    retype("TRMaxNum", QStringLiteral("2147483647"));
    EXPECT_EQ(colorOf("TRMinNum"), kBlue);
    EXPECT_EQ(colorOf("TRMaxNum"), kBlue);
    // The loading flag must be down after all this typing, since a flag left up would make the
    // tab's handlers ignore the next edit.
    EXPECT_FALSE(pane->IsLoading);
    // Index 2 is the third page, the one shown in brackets as [Validation] in the expected
    // picture. The picture is taken with the minimum at 10 and the maximum at 5, so it shows the
    // conflicting bounds.
    the<QTabWidget>("TabFillin").setCurrentIndex(2);
    retype("TRMaxNum", QStringLiteral("5"));
    retype("TRMinNum", QStringLiteral("10"));
    picture(QStringLiteral("fill-in-tab.png"),
        kQuestionViewTop
            + QStringList { "Type | Appearance | [Validation]", "[ ] Answer Required", "Minimum Value:", "<10>", "...",
                "Maximum Value:", "<5>", "..." });
}

TEST_F(FillInTabTest, APlaceholderMinimumOnAFieldNeitherTextNorNumberIsStoredAndMarked)
{
    auto q = fillInAt(QStringLiteral("1"), { "text" });
    // The date type is made by hand and put in place of the text type, giving a field that is
    // neither text nor a number. Its validation starts as "chrmin" so that the later empty value
    // proves it was cleared.
    auto date = std::make_shared<InputType>();
    date->XMLType = QStringLiteral("date");
    date->FieldCode = QStringLiteral("D");
    field(*q, 1)->setInputType(date);
    field(*q, 1)->Validation = QStringLiteral("chrmin");
    pane->Af_Connect(doc());
    select(QStringLiteral("1"), 1);
    retype("TRMinNum", QStringLiteral("%Q1_1%"));
    EXPECT_EQ(field(*q, 1)->Minimum, QStringLiteral("%Q1_1%"));
    EXPECT_EQ(field(*q, 1)->Validation, QString());
    EXPECT_TRUE(doc().IsDirty);
    // The placeholder "%Q1_1%" has six characters and each key is stored on its own, which gives
    // six calls to the designer.
    EXPECT_EQ(host.calls.size(), 6);
}

TEST_F(FillInTabTest, ATypeRowChangesTheFieldAndRefillsTheTab)
{
    auto q = fillInAt(QStringLiteral("1"), { "int" });
    const auto f = field(*q, 1);
    // Bounds and a validation are set first so that the change of type has something to reset:
    // "range" must be gone and the boxes must show 0 and 255 instead of 1 and 9.
    f->Minimum = QStringLiteral("1");
    f->Maximum = QStringLiteral("9");
    f->Validation = QStringLiteral("range");
    pane->Af_Connect(doc());
    select(QStringLiteral("1"), 1);

    clickType(QStringLiteral("text"), QStringLiteral("Text"));
    EXPECT_EQ(f->XMLType(), QStringLiteral("text"));
    EXPECT_EQ(f->DropdownFile, QStringLiteral("(None)"));
    EXPECT_EQ(f->Validation, QString());
    EXPECT_EQ(the<QLineEdit>("TRMinNum").text(), QStringLiteral("0"));
    EXPECT_EQ(the<QLineEdit>("TRMaxNum").text(), QStringLiteral("255"));
    EXPECT_EQ(the<QLabel>("TRMaxLabel").text(), QStringLiteral("Maximum Length:"));
    EXPECT_EQ(host.calls, QStringList { "UpdateFileMenu" });
    EXPECT_FALSE(pane->IsLoading);

    // Going back to a whole number does not bring back the earlier 9. The maximum box shows 0 and
    // its label speaks of a value again instead of a length.
    clickType(QStringLiteral("int"), QStringLiteral("Whole number"));
    EXPECT_EQ(the<QLineEdit>("TRMaxNum").text(), QStringLiteral("0"));
    EXPECT_EQ(the<QLabel>("TRMaxLabel").text(), QStringLiteral("Maximum Value:"));

    // A category row changes no field but still refills the tab and marks the questionnaire.
    doc().IsDirty = false;
    host.calls.clear();
    clickType(QString(), QStringLiteral("Text"));
    EXPECT_EQ(f->XMLType(), QStringLiteral("int"));
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_EQ(host.calls, QStringList { "UpdateFileMenu" });
    // The refill moves the selection from the clicked category back to the row of the field's
    // actual type, which is still int.
    EXPECT_EQ(the<QTreeWidget>("TRType").currentItem()->text(0), QStringLiteral("Whole number"));
}

TEST_F(FillInTabTest, PipingOffersEarlierNumericAnswersAndPanelFields)
{
    fillInAt(QStringLiteral("Age"), { "int", "text" });
    fillInAt(QStringLiteral("Q5"), { "text", "text", "float" });
    auto later = fillInAt(QStringLiteral("7"), { "int", "text" });
    pane->Af_Connect(doc());
    ScriptedPrompter& prompter = prompts();
    prompter.clear();

    // The first question has no question before it, so there is nothing to offer. The user gets a
    // message and no list is opened.
    select(QStringLiteral("Age"), 1);
    the<QPushButton>("CmdMinPipe").click();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).text, QStringLiteral("No Valid Topics Available for Piping"));
    EXPECT_TRUE(prompter.lists().isEmpty());

    select(QStringLiteral("7"), 1);
    // The queued answer counts from 1, so 2 takes the second entry. A placeholder is %Q, the
    // heading, an underscore, the field number and %: field 3 of heading "Q5" gives "%QQ5_3%". The
    // text fields of the earlier questions and the fields of question 7 itself are left out.
    prompter.queueChoice(2);
    the<QPushButton>("CmdMaxPipe").click();
    ASSERT_EQ(prompter.lists().size(), 1);
    EXPECT_EQ(prompter.lists().at(0).choices, QStringList({ "%QAge_1%", "%QQ5_3%" }));
    EXPECT_EQ(prompter.lists().at(0).title, QStringLiteral("Insert Placeholder for Piped Answer"));
    EXPECT_EQ(prompter.lists().at(0).picture, 19);
    EXPECT_EQ(the<QLineEdit>("TRMaxNum").text(), QStringLiteral("%QQ5_3%"));
    EXPECT_EQ(field(*later, 1)->Maximum, QStringLiteral("%QQ5_3%"));
    EXPECT_EQ(colorOf("TRMaxNum"), kBlue);
    EXPECT_EQ(host.calls, QStringList { "UpdateFileMenu" });

    // Field 2 is a text field, so piping a bound is refused with a warning and the minimum stays
    // at "0".
    select(QStringLiteral("7"), 2);
    prompter.clear();
    the<QPushButton>("CmdMinPipe").click();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).text, QStringLiteral("Input Type must be numeric"));
    EXPECT_EQ(prompter.messages().at(0).icon, PromptIcon::Warning);
    EXPECT_EQ(field(*later, 2)->Minimum, QStringLiteral("0"));

    // The preselected text takes a panel field only on a master-panel survey storing to a table.
    WebProperties& properties = *doc().Properties();
    host.panelField = QStringLiteral("EMAIL");
    // Each case meets just one of the two conditions: an open survey that stores to a table, then
    // a master-panel survey that does not. Both must be refused before the designer is asked for a
    // panel field.
    for (const auto& [type, table] : { std::pair { int(WebProperties::SurveyOpen), true },
             std::pair { int(WebProperties::SurveyMasterPanel), false } }) {
        properties.SurveyType = type;
        properties.StoreToTable = table;
        prompter.clear();
        host.calls.clear();
        the<QPushButton>("CmdTRPipe").click();
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().at(0).text,
            QStringLiteral("This feature is only available with Master Panel Surveys."));
        EXPECT_TRUE(host.calls.isEmpty());
        EXPECT_EQ(field(*later, 2)->Preselection, QString());
    }
    properties.SurveyType = WebProperties::SurveyMasterPanel;
    properties.StoreToTable = true;
    prompter.clear();
    the<QPushButton>("CmdTRPipe").click();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(the<QLineEdit>("TRPreselectedText").text(), QStringLiteral("%MPT_EMAIL%"));
    EXPECT_EQ(field(*later, 2)->Preselection, QStringLiteral("%MPT_EMAIL%"));
    // The designer is asked for the field first, and the result is stored once. The answer "EMAIL"
    // is wrapped as "%MPT_EMAIL%".
    EXPECT_EQ(host.calls, QStringList({ "QD_PromptPipedPanelField", "UpdateFileMenu" }));
}

TEST_F(FillInTabTest, PipingInTheRdcVariantAlsoOffersTheQuestionsOwnEarlierFields)
{
    fillInAt(QStringLiteral("Age"), { "int" });
    fillInAt(QStringLiteral("3"), { "int", "float", "int" });
    // The variant flag belongs to application data shared beyond this test, so its value is kept
    // and put back at the end.
    const bool before = appData().IsDOZedoridRDC;
    appData().IsDOZedoridRDC = true;
    pane->Af_Connect(doc());
    select(QStringLiteral("3"), 3);
    {
        ScriptedPrompter& prompter = prompts();
        prompter.clear();
        // An answer of 0 picks nothing from the list. The offered choices can then be checked
        // without changing the field, which is why the questionnaire must still be unchanged at
        // the end.
        prompter.queueChoice(0);
        the<QPushButton>("CmdMinPipe").click();
        ASSERT_EQ(prompter.lists().size(), 1);
        // With field 3 selected, the question's own numeric fields 1 and 2 follow those of the
        // earlier question, but field 3 itself is not offered.
        EXPECT_EQ(prompter.lists().at(0).choices, QStringList({ "%QAge_1%", "%Q3_1%", "%Q3_2%" }));
    }
    appData().IsDOZedoridRDC = before;
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(FillInTabTest, EditingAChoicesSpecifyFieldLeavesTheFillInFieldsAlone)
{
    auto q = fillInAt(QStringLiteral("1"), { "int", "text" });
    auto one = added(chooseOne({ "Yes", "Other" }), QStringLiteral("2"));
    auto specify = std::make_shared<TextResponse>();
    specify->Parent = one;
    one->Choices()->Item(2)->TextField = specify;
    // Joins eight values of each field into one line, so a stray write to either fill-in field
    // shows up as a difference between two string lists.
    auto snapshot = [&] {
        QStringList out;
        for (int n = 1; n <= 2; ++n) {
            const auto f = field(*q, n);
            out << (QStringList { f->XMLType(), f->Minimum, f->Maximum, f->Validation, f->Preselection, f->alignment,
                        f->DropdownFile, f->Required ? "required" : "" })
                       .join(u'|');
        }
        return out;
    };
    pane->Af_Connect(doc());
    const QStringList before = snapshot();
    // The list has no row of its own for a specify field yet: the choice's row is selected and
    // the field's view shown as the pane shows it.
    select(QStringLiteral("2"), 2);
    pane->CurrentFillIn = 1;
    // The flag is up while the view fills the boxes, so that the handlers do not store the values
    // being loaded as if the user had typed them.
    pane->IsLoading = true;
    one->SetItemView(*pane, doc(), 2, 1);
    pane->IsLoading = false;
    ASSERT_TRUE(tabShown("TabFillin"));
    retype("TRMinNum", QStringLiteral("4"));
    retype("TRPreselectedText", QStringLiteral("Other reason"));
    auto& align = the<QComboBox>("TRAlignment");
    align.setCurrentIndex(2);
    // Changing the index from code does not emit activated, so the signal is sent by hand. Index 2
    // is stored as "Center".
    emit align.activated(2);
    the<QCheckBox>("TRRequiredCheckbox").click();
    EXPECT_EQ(specify->Minimum, QStringLiteral("4"));
    EXPECT_EQ(specify->Validation, QStringLiteral("chrmin"));
    EXPECT_EQ(specify->Preselection, QStringLiteral("Other reason"));
    EXPECT_EQ(specify->alignment, QStringLiteral("Center"));
    EXPECT_TRUE(specify->Required);
    EXPECT_EQ(snapshot(), before);
}

} // namespace

// The fill-in tab's handlers called on their own, as the pane's signals call them: from the All
// row or while the pane loads they write nothing; from a field's row they write that field only.
TEST_F(FillInTabTest, TheTabsHandlersWriteOnlyTheSelectedFieldAndNotWhileLoading)
{
    auto q = fillInAt(QStringLiteral("1"), { "text", "text" });
    pane->Af_Connect(doc());
    FillInTabHandlers& tab = pane->fillInTab();
    auto& text = the<QLineEdit>("TRPreselectedText");

    select(QStringLiteral("1"), 0); // the question's own row: no field
    text.setText(QStringLiteral("from the question row"));
    tab.TRPreselectedText_Change();
    select(QStringLiteral("1"), 2);
    // The text is set before the flag goes up, and the empty values below show that setText stores
    // nothing by itself. The direct handler call is the one being tested.
    text.setText(QStringLiteral("while loading"));
    pane->IsLoading = true;
    tab.TRPreselectedText_Change();
    pane->IsLoading = false;
    // Both fields are checked because the handler ran once with no field selected and once while
    // loading. The record of calls was cleared by the second select, so it covers the loading run
    // alone.
    EXPECT_EQ(field(*q, 1)->Preselection, QString());
    EXPECT_EQ(field(*q, 2)->Preselection, QString());
    EXPECT_TRUE(host.calls.isEmpty());

    // With the flag down and the row of field 2 selected, the same handler call stores the text
    // there, leaves field 1 empty and tells the designer once.
    text.setText(QStringLiteral("second"));
    tab.TRPreselectedText_Change();
    EXPECT_EQ(field(*q, 1)->Preselection, QString());
    EXPECT_EQ(field(*q, 2)->Preselection, QStringLiteral("second"));
    EXPECT_EQ(host.calls, QStringList { "UpdateFileMenu" });
    EXPECT_TRUE(doc().IsDirty);
}
