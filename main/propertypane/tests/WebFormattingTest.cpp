// The Web Formatting view by the user's keys and clicks, with a designer that records the pane's
// calls: texts stored at every keystroke and completed when the box is left, boxes and options
// completed at once, the style sheet's two sources, and the style-sheet editor started through a
// recording starter.
#include "PaneTestSupport.h"

#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace PaneTest;

namespace {

// The tests share a questionnaire with one fill-in question, already bound and shown in view 1.
// They drive the widgets and then compare the stored settings and the exact list of calls the pane
// made to its host.
class WebFormattingTest : public PaneFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the lines below use its document and pane. The
        // recorded calls are cleared last, so that those made while binding do not count in a
        // test.
        PaneFixture::SetUp();
        added(fillIn({ "Name" }), QStringLiteral("1"));
        pane->Af_Connect(doc());
        pane->SetView(1);
        host.calls.clear();
    }
    // The user types into the box, replacing its text.
    void typeInto(const char* box, const QString& text)
    {
        auto& edit = the<QLineEdit>(box);
        // With everything selected, the first key replaces the old text. An empty text sends no
        // key and would leave the box as it was.
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }
    // Sends the focus-out event straight to the box, so the box need not have the focus nor the
    // window be active. The event is handled before the call returns, and its effects can be
    // checked at once.
    void leave(const char* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(&the<QLineEdit>(box), &out);
    }
};

TEST_F(WebFormattingTest, TextsAreStoredAtOnceAndCompletedWhenTheBoxIsLeft)
{
    // Pairs a box with a function that reads its stored text. The function asks the document again
    // at each call, so it sees the value after each key.
    struct Case {
        const char* box;
        std::function<QString()> stored;
    };
    const Case cases[] = {
        { "SubmitCaption", [this] { return doc().Labels()->SubmitCaption; } },
        { "ResetCaption", [this] { return doc().Labels()->ResetCaption; } },
        { "NextCaption", [this] { return doc().Labels()->NextCaption; } },
        { "BackCaption", [this] { return doc().Labels()->BackCaption; } },
        { "SaveCaption", [this] { return doc().Labels()->SaveCaption; } },
        { "SurveyTitle", [this] { return doc().Properties()->SurveyTitle; } },
    };
    for (const Case& c : cases) {
        // Names the box in a failure message, since the same checks run for each case.
        SCOPED_TRACE(c.box);
        doc().IsDirty = false;
        host.calls.clear();
        auto& edit = the<QLineEdit>(c.box);
        // A disabled box ignores keys, and some caption boxes are disabled while their button is
        // not shown, so each is enabled by hand.
        edit.setEnabled(true);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_G);
        // The very first key is already stored, and it has replaced the whole old text.
        EXPECT_EQ(c.stored(), QStringLiteral("g"));
        QTest::keyClicks(&edit, QStringLiteral("o on"));
        EXPECT_EQ(c.stored(), QStringLiteral("go on"));
        // Changed, and saved with the questionnaire, as the user types; the views are produced
        // again when the box is left.
        EXPECT_TRUE(doc().IsDirty);
        EXPECT_FALSE(host.calls.contains(QStringLiteral("QD_Refresh")));
        EXPECT_TRUE(host.calls.contains(QStringLiteral("UpdateFileMenu")));
        // Cleared again so that the exact comparison below covers leaving the box alone: one
        // refresh, then one update of the file menu.
        host.calls.clear();
        leave(c.box);
        EXPECT_TRUE(doc().IsDirty);
        EXPECT_EQ(host.calls, QStringList({ "QD_Refresh", "UpdateFileMenu" }));
    }
}

TEST_F(WebFormattingTest, BoxesAreStoredAndCompletedWhenClicked)
{
    struct Case {
        const char* box;
        std::function<bool()> stored;
        // Tells whether a click also refreshes the views. Of these boxes only the progress
        // indicator does without the refresh and just updates the file menu.
        bool refreshed;
    };
    const Case cases[] = {
        { "AddResetButton", [this] { return doc().Labels()->ShowResetButton; }, true },
        { "AddBackButton", [this] { return doc().Labels()->ShowBackButton; }, true },
        { "AddSaveButton", [this] { return doc().Labels()->ShowSaveButton; }, true },
        { "AccessibleHtml", [this] { return doc().Properties()->AccessibleHtml; }, true },
        { "ShowProgressBar", [this] { return doc().Properties()->ShowProgressBar; }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto& box = the<QCheckBox>(c.box);
        box.setEnabled(true);
        // Both values are taken before the first click. A box that starts unticked is expected to
        // be true and then false, so two clicks test both directions and leave it as it began.
        for (bool ticked : { !box.isChecked(), box.isChecked() }) {
            doc().IsDirty = false;
            host.calls.clear();
            box.click();
            EXPECT_EQ(c.stored(), ticked);
            EXPECT_TRUE(doc().IsDirty);
            EXPECT_EQ(host.calls,
                c.refreshed ? QStringList({ "QD_Refresh", "UpdateFileMenu" }) : QStringList { "UpdateFileMenu" });
        }
    }
}

TEST_F(WebFormattingTest, UntickingTheTitleKeepsItsText)
{
    doc().Properties()->ShowSurveyTitle = true;
    doc().Properties()->SurveyTitle = QStringLiteral("Staff survey");
    // The properties were set on the document directly, so it is bound again to bring them into
    // the widgets. Binding alone must not mark it changed.
    pane->Af_Connect(doc());
    EXPECT_FALSE(doc().IsDirty);
    the<QCheckBox>("ShowSurveyTitle").click();
    EXPECT_FALSE(doc().Properties()->ShowSurveyTitle);
    EXPECT_EQ(doc().Properties()->SurveyTitle, QStringLiteral("Staff survey"));
    // Unticking only disables the title box; the text stays in the box and in the document, so
    // ticking it again brings back the same title.
    EXPECT_FALSE(the<QLineEdit>("SurveyTitle").isEnabled());
    EXPECT_EQ(the<QLineEdit>("SurveyTitle").text(), QStringLiteral("Staff survey"));
    the<QCheckBox>("ShowSurveyTitle").click();
    EXPECT_TRUE(the<QLineEdit>("SurveyTitle").isEnabled());
    picture(QStringLiteral("web-formatting.png"),
        { "Back", "Foward", "Web Formatting", "Close", "General", "[x] Show Survey Title", "<Staff survey>",
            "Cascading Style Sheets", "(o) Local File", "<default>", "Edit", "( ) URL", "<>~", "Button Options",
            "Caption", "Show", "Submit", "<>", "Reset", "<>", "[ ] ", "Next", "<>", "Back~", "<>~", "[ ] ~", "Save~",
            "<>~", "[ ] ~", "Advanced Options", "[ ] Show progress indicator", "[ ] Generate 508 Compliant HTML",
            "[ ] Enable last-page resume~" });
}

// The list and the address box each keep their own text while the other is in use. Switching the
// option stores the text of the side that becomes active and enables only that side.
TEST_F(WebFormattingTest, LocalFileAndUrlSwapTheStyleSheetAtOnce)
{
    auto& combo = the<QComboBox>("CssCombo");
    // The list is filled by hand, so the test does not depend on which style sheets are present.
    combo.clear();
    combo.addItems({ QStringLiteral("Default"), QStringLiteral("Ocean") });
    combo.setCurrentIndex(1);
    auto& address = the<QLineEdit>("CssField");
    the<QRadioButton>("CssOption(1)").click();
    EXPECT_EQ(doc().Properties()->StyleSheet, QString()); // the empty address box too
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_TRUE(address.isEnabled());
    typeInto("CssField", QStringLiteral("http://127.0.0.1/site"));
    EXPECT_EQ(doc().Properties()->StyleSheet, QStringLiteral("http://127.0.0.1/site"));
    the<QRadioButton>("CssOption(0)").click();
    // "Ocean" comes from the list's current entry, which was kept while the address was in use.
    EXPECT_EQ(doc().Properties()->StyleSheet, QStringLiteral("Ocean"));
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_FALSE(address.isEnabled());
    the<QRadioButton>("CssOption(1)").click();
    EXPECT_EQ(doc().Properties()->StyleSheet, QStringLiteral("http://127.0.0.1/site"));
    EXPECT_TRUE(doc().IsDirty);

    // A style sheet chosen in the list.
    the<QRadioButton>("CssOption(0)").click();
    // Switching the option has made calls of its own; they are dropped so that the last check
    // counts only the choice from the list.
    host.calls.clear();
    combo.setCurrentIndex(0);
    EXPECT_EQ(doc().Properties()->StyleSheet, QStringLiteral("Ocean")); // set in code: nothing stored
    emit combo.activated(0);
    EXPECT_EQ(doc().Properties()->StyleSheet, QStringLiteral("Default"));
    EXPECT_EQ(host.calls, QStringList({ "QD_Refresh", "UpdateFileMenu" }));
}

TEST_F(WebFormattingTest, BindingWritesNothingIntoTheQuestionnaire)
{
    // Writing to the document's fields directly leaves the changed flag alone, so a flag set at
    // the end could only come from the binding. The web address makes the binding select the URL
    // option.
    doc().Properties()->StyleSheet = QStringLiteral("http://127.0.0.1/look");
    doc().Labels()->SubmitCaption = QStringLiteral("Send");
    pane->Af_Connect(doc());
    EXPECT_TRUE(the<QRadioButton>("CssOption(1)").isChecked());
    // Bound again with a local style sheet that the list does not show: the address box's and the
    // list's texts stay out of the questionnaire.
    doc().Properties()->StyleSheet = QString();
    pane->Af_Connect(doc());
    EXPECT_EQ(doc().Properties()->StyleSheet, QString());
    EXPECT_EQ(doc().Labels()->SubmitCaption, QStringLiteral("Send"));
    EXPECT_FALSE(doc().IsDirty);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(WebFormattingTest, EditStartsTheEditorOnTheStyleSheetAsOneArgument)
{
    // Both the editor's path and the style sheet's name contain a space, to show that neither is
    // split into several arguments.
    const QString editor = TestEnv::root() + QStringLiteral("/css editor");
    TestEnv::writeBytes(editor, "#!/bin/sh\n");
    // A real, executable file stands at the path, so the view accepts it as the editor; with no
    // file there it shows a message instead.
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AppCon_SetVal(QStringLiteral("CSS Editor"), editor);
    doc().Properties()->StyleSheet = QStringLiteral("Site Look");
    the<QPushButton>("CmdEditStyle").click();
    EXPECT_EQ(events, QStringList { QStringLiteral("start ") + editor });
    // An ASSERT, because the lines below read the first entry and need it to exist.
    ASSERT_EQ(started.size(), 1);
    // The argument list holds exactly one entry, the full path that StyleFile gives for the stored
    // name with ".css" added.
    EXPECT_EQ(started.at(0), QStringList { appData().StyleFile(QStringLiteral("Site Look.css")) });
    EXPECT_TRUE(started.at(0).at(0).endsWith(QStringLiteral("/Site Look.css")));
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(WebFormattingTest, AMissingEditorIsToldAndTheOptionsOpenOnItsTab)
{
    ScriptedPrompter& prompter = prompts();
    // Earlier messages are dropped, so the count below is that of this click.
    prompter.clear();
    AppCon_SetVal(QStringLiteral("CSS Editor"), TestEnv::root() + QStringLiteral("/no such editor"));
    the<QPushButton>("CmdEditStyle").click();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, QStringLiteral("Missing CSS Editor"));
    EXPECT_EQ(prompter.messages().at(0).text,
        QStringLiteral("The CSS editor you specifed was not found. Please edit the location in the Options dialog."));
    // After the message the options open, recorded with the number 1, and no program is started.
    EXPECT_EQ(events, QStringList { QStringLiteral("options 1") });
    EXPECT_TRUE(started.isEmpty());
}

// With the editor setting blank there is no message and no program start of the pane's own: the
// style sheet's path goes to the separate "edit" route, recorded under that word.
TEST_F(WebFormattingTest, WithoutAnEditorSetTheDesktopsEditorOpensTheStyleSheet)
{
    AppCon_SetVal(QStringLiteral("CSS Editor"), QString());
    doc().Properties()->StyleSheet = QStringLiteral("Default");
    the<QPushButton>("CmdEditStyle").click();
    EXPECT_EQ(events, QStringList { QStringLiteral("edit ") + appData().StyleFile(QStringLiteral("Default.css")) });
}

} // namespace
