// Undo and Redo in the designer's Normal view, typed with the program's real command bar on the
// rich questionnaire: a step that takes questions, choices or headings out of the text comes back
// with every setting the questionnaire had (the file saved before the step and the one saved
// after its Undo are the same), Redo takes them out again, and a quick style chosen in the style
// box goes away with one Undo.
#include "designer/tests/DesignerCommandBarSupport.h"

#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "richtext/QuickStyles.h"
#include "testsupport/TestEnvironment.h"

#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace DesignerTest;

namespace {

class DesignerUndo : public DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        services().askSaveName = [this](const QString&) { return mSaveAs; };
        mFolder = TestEnv::freshDir(QStringLiteral("saved"));
        w = start();
        program->window->show();
        program->window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(program->window.get()));
        showNormalView(w);
    }

    // The window the user works in: active, its Normal view with the keyboard. The pause after
    // which the typing is read into the questionnaire is short; the tests wait for the reading.
    void showNormalView(QuestionnaireDesigner* window)
    {
        w = window;
        activate(w);
        w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
        view()->setFocus();
        if (QTimer* pause = w->findChild<QTimer*>(QStringLiteral("followTyping")))
            pause->setInterval(1);
    }
    RichTextView* view() { return w->views().TXNormalView(); }
    RichText& tx() { return w->TXNormal(); }
    void press(QKeySequence::StandardKey key) { QTest::keySequence(view(), QKeySequence(key)); }
    void type(const QString& text) { QTest::keyClicks(view(), text); }
    // The user stops typing: the questionnaire follows the text once the pause is over.
    void pause()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !w->textChanged(); }, 60000));
    }
    // File > Save As under the name, in the test's folder: the bytes written.
    QByteArray saveAs(const QString& name)
    {
        mSaveAs = mFolder + u'/' + name;
        program->click("miFSaveAs");
        return TestEnv::readBytes(mSaveAs);
    }
    // The start of the paragraph that holds the text.
    int paragraphOf(const QString& text)
    {
        const QString all = tx().Text();
        const int at = int(all.indexOf(text));
        EXPECT_GE(at, 0) << text.toStdString() << " in " << all.toStdString();
        return int(all.lastIndexOf(u'\n', at)) + 1;
    }
    // The paragraph that holds the text, with its end.
    void selectParagraph(const QString& text)
    {
        const int start = paragraphOf(text);
        const QString all = tx().Text();
        const int end = int(all.indexOf(u'\n', start));
        tx().select(start, (end < 0 ? int(all.size()) : end + 1) - start);
    }
    bool firstQuestionRequired()
    {
        const std::shared_ptr<IQuestion> first = w->questionnaire()->GetQuestion(QStringLiteral("1"));
        return first && first->Properties()->Required();
    }

    QuestionnaireDesigner* w = nullptr;

private:
    QString mFolder;
    QString mSaveAs;
};

// Each step, typed with the keys after a pause in which the questionnaire followed the text, is
// undone with Ctrl+Z: the questionnaire saved then is the one saved before the step, byte for
// byte (the first question required, its skip and choice settings, the skip rule and the
// triggers that name it, the conditions that ask for it, the validation of the fill-in fields).
TEST_F(DesignerUndo, UndoBringsTheQuestionnaireBackAsItWasBeforeTheStep)
{
    struct Case {
        const char* what;
        std::function<void()> step;
        int undos;
    };
    const Case cases[] = {
        { "every line replaced by one character",
            [this] {
                press(QKeySequence::SelectAll);
                type(QStringLiteral("x"));
            },
            1 },
        { "the first question's heading line deleted, then the window made narrower",
            [this] {
                selectParagraph(QStringLiteral("Do you agree?"));
                QTest::keyClick(view(), Qt::Key_Delete);
                // The tables of the text follow the window's width.
                QWidget* frame = w->parentWidget();
                frame->resize(frame->width() - 120, frame->height());
                QCoreApplication::processEvents();
            },
            1 },
        { "a choice of the first question deleted",
            [this] {
                selectParagraph(QStringLiteral("Yes"));
                QTest::keyClick(view(), Qt::Key_Delete);
            },
            1 },
        { "the first question renumbered by a digit typed into its heading",
            [this] {
                tx().setSelStart(paragraphOf(QStringLiteral("Do you agree?")) + 1);
                type(QStringLiteral("7"));
            },
            1 },
        { "a word typed, then every line replaced",
            [this] {
                tx().setSelStart(paragraphOf(QStringLiteral("Designer note")) + 1);
                type(QStringLiteral("new "));
                press(QKeySequence::SelectAll);
                type(QStringLiteral("x"));
            },
            2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showNormalView(openAnother());
        // The questionnaire as the designer reads it from its text: a character typed and taken
        // back, then the pause.
        tx().setSelStart(tx().TextLength());
        type(QStringLiteral("x"));
        QTest::keyClick(view(), Qt::Key_Backspace);
        pause();
        ASSERT_TRUE(firstQuestionRequired());
        const QByteArray before = saveAs(QStringLiteral("before.que"));
        ASSERT_FALSE(before.isEmpty());

        c.step();
        pause();
        EXPECT_NE(saveAs(QStringLiteral("edited.que")), before) << "the step changes the questionnaire";

        for (int n = 0; n < c.undos; ++n)
            press(QKeySequence::Undo);
        pause();
        EXPECT_TRUE(firstQuestionRequired());
        EXPECT_EQ(saveAs(QStringLiteral("undone.que")), before);
    }
}

// Redo after Undo takes the step again, settings and all; Undo then brings them back once more.
TEST_F(DesignerUndo, RedoTakesTheStepAgainAndUndoBringsItBackAgain)
{
    tx().setSelStart(tx().TextLength());
    type(QStringLiteral("x"));
    QTest::keyClick(view(), Qt::Key_Backspace);
    pause();
    const QByteArray before = saveAs(QStringLiteral("before.que"));

    press(QKeySequence::SelectAll);
    type(QStringLiteral("x"));
    pause();
    const QByteArray edited = saveAs(QStringLiteral("edited.que"));
    EXPECT_EQ(w->questionnaire()->Questions()->Count(), 0);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press(QKeySequence::Undo);
        pause();
        EXPECT_TRUE(firstQuestionRequired());
        EXPECT_EQ(saveAs(QStringLiteral("undone.que")), before);
        EXPECT_TRUE(tool("miERedo").enabled());

        press(QKeySequence::Redo);
        pause();
        EXPECT_EQ(tx().Text(), QStringLiteral("x"));
        EXPECT_EQ(w->questionnaire()->Questions()->Count(), 0);
        EXPECT_EQ(saveAs(QStringLiteral("redone.que")), edited);
    }
}

// A setting changed after the step stays when the step is undone: the questions the step left
// alone keep what the user changed since, the others come back as they were.
TEST_F(DesignerUndo, ASettingChangedAfterTheStepStaysWhenTheStepIsUndone)
{
    tx().setSelStart(tx().TextLength());
    type(QStringLiteral("x"));
    QTest::keyClick(view(), Qt::Key_Backspace);
    pause();
    ASSERT_FALSE(w->questionnaire()->GetQuestion(QStringLiteral("2"))->Properties()->Required());

    selectParagraph(QStringLiteral("Do you agree?"));
    QTest::keyClick(view(), Qt::Key_Delete);
    pause();
    ASSERT_FALSE(w->questionnaire()->GetQuestion(QStringLiteral("1")));
    // The property pane ticks Answer Required of the second question.
    w->questionnaire()->GetQuestion(QStringLiteral("2"))->Properties()->setRequired(true);
    w->questionnaire()->IsDirty = true;

    press(QKeySequence::Undo);
    pause();
    EXPECT_TRUE(firstQuestionRequired());
    EXPECT_TRUE(w->questionnaire()->GetQuestion(QStringLiteral("2"))->Properties()->Required());
}

// A quick style chosen in the style box writes as the quick styles say (with the caret inside a
// line: the line broken at the caret and an item with its placeholder selected; with lines
// selected: the lines re-styled), marks the questionnaire changed, and goes away with one Ctrl+Z:
// the text and the questionnaire read from it are the ones before.
TEST_F(DesignerUndo, AStyleChosenInTheStyleBoxIsOneStepForUndo)
{
    auto* styleBox = program->window->findChild<QComboBox*>(QStringLiteral("cbStyle"));
    ASSERT_NE(styleBox, nullptr);
    const QString mark = QuickStyles().at(QuickStyleNo::ChooseOne).Symbol;
    struct Case {
        const char* what;
        std::function<void()> place;
        int style;
        std::function<void(const QString& before, const QString& after)> check;
    };
    const Case cases[] = {
        { "the caret inside a question's line",
            [this] { tx().setSelStart(int(tx().Text().indexOf(QStringLiteral(" agree?")))); }, QuickStyleNo::ChooseOne,
            [&](const QString& before, const QString& after) {
                QString expected = before;
                expected.replace(QStringLiteral("Do you agree?"),
                    QStringLiteral("Do you\n\t") + mark + QStringLiteral("\tChoice agree?"));
                EXPECT_EQ(after, expected);
                EXPECT_EQ(tx().SelText(), QStringLiteral("Choice"));
            } },
        { "two choice lines selected",
            [this] {
                const int start = paragraphOf(QStringLiteral("Red"));
                tx().select(start, paragraphOf(QStringLiteral("Green")) + 2 - start);
            },
            QuickStyleNo::ChooseOne,
            [&](const QString& before, const QString& after) {
                EXPECT_NE(after, before);
                for (const char* choice : { "Red", "Green" }) {
                    const int at = int(after.indexOf(QLatin1String(choice)));
                    EXPECT_EQ(QStyleEx_GetTextStyle(after.mid(after.lastIndexOf(u'\n', at) + 1)),
                        int(QuickStyleNo::ChooseOne))
                        << choice << " in " << after.toStdString();
                }
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showNormalView(openAnother());
        const QString before = tx().Text();
        QStringList headings;
        for (const auto& entry : *w->questionnaire()->Questions())
            headings << entry.item->Heading();
        ASSERT_FALSE(tool("miFSave").enabled());

        c.place();
        QCoreApplication::processEvents();
        const int entry = styleBox->findText(QuickStyles().at(size_t(c.style)).Name);
        ASSERT_GE(entry, 0);
        styleBox->setCurrentIndex(entry);
        emit styleBox->activated(entry);
        c.check(before, tx().Text());
        EXPECT_TRUE(w->textChanged());
        EXPECT_TRUE(tool("miFSave").enabled()) << "the style's edit can be saved";

        view()->setFocus();
        press(QKeySequence::Undo);
        EXPECT_EQ(tx().Text(), before);
        pause();
        QStringList after;
        for (const auto& entry : *w->questionnaire()->Questions())
            after << entry.item->Heading();
        EXPECT_EQ(after, headings);
    }
}

} // namespace
