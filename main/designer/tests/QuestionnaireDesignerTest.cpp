// The designer window: opening by file type (questionnaire, template, text, RTF, Word and native
// documents, nothing, a missing file, an unknown extension), closing with the save prompt,
// typing in the Normal view, the parse that keeps the questionnaire when the parser gives
// nothing, and the resize.
//
// The styled-text parser is a fake here: it makes a questionnaire whose header holds the text it
// was given, so a test sees which text was parsed.
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the designer on a rich questionnaire.
#include "matrix/tests/MatrixTestSupport.h"

#include "answers/AnswerClasses.h"
#include "designer/DesignerServices.h"
#include "designer/QuestionnaireDesigner.h"
#include "designer/tests/DesignerTestServices.h"
#include "host/ScriptedPrompter.h"
#include "mainwindow/RecentFiles.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextUnits.h"
#include "richtextui/AutoCorrect.h"
#include "richtextui/RichTextRuler.h"
#include "richtextui/RichTextView.h"
#include "websettings/WebEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// Fixture for tests that drive real designer windows with scripted services. Each window shares
// mServices, whose parse and askSaveName lambdas read and write this object's fields: a test sets
// parserWorks or saveName beforehand and reads parsedTexts or suggestedNames afterwards. Because
// the lambdas hold a plain pointer to the fixture, windows have to be gone before it is, which
// TearDown sees to. Make windows with newDesigner, or add them to mWindows by hand, so that they
// are deleted.
class Designer : public MatrixTest::MatrixFixture {
protected:
    // Saves the registry's makers, builds the service set and replaces two of its calls with
    // fakes. The base SetUp runs first because prompts(), which the service set is built on, comes
    // from it.
    void SetUp() override
    {
        MatrixTest::MatrixFixture::SetUp();
        // Questionnaire files hold answer parts and pictures, made by the answer classes.
        mImageMaker = QuestionRegistry::imageMaker();
        // Both makers have to be read before registerAnswerClasses() below, which registers the
        // program's own; read later, TearDown would put back the wrong ones.
        mAnswerParts = QuestionRegistry::answerParts();
        registerAnswerClasses();
        // The call list passed here is not kept, so tests see what this set was asked through
        // suggestedNames and parsedTexts. A test that wants the list makes its own set, as
        // EachWindowUsesTheServicesItWasMadeWith does.
        mServices = DesignerTest::recordingServices(prompts(), std::make_shared<QStringList>());
        // Every opening makes sure of a default web environment; with one there the first-run
        // set-up does not run.
        WebEnvironmentManager& environments = this->environments();
        if (!environments.DefaultEnvironment) {
            auto env = std::make_shared<WebEnvironment>();
            env->Name = QStringLiteral("Test");
            environments.DefaultEnvironment = env;
        }
        // The text is recorded before parserWorks is looked at, so a parse that gives nothing
        // still leaves an entry. The empty result carries no questionnaire.
        mServices->parse = [this](RichText& text, Questionnaire*) -> DesignerParse {
            parsedTexts << text.Text();
            if (!parserWorks)
                return {};
            // Each successful parse makes a new object, which lets a test tell by comparing
            // pointers whether the window took the parser's result or kept what it had.
            auto q = std::make_shared<Questionnaire>(mServices->opening->services);
            q->Header = text.Text();
            return { q, {} };
        };
        // Stands for the save dialog: it notes the name the window suggested and answers with
        // saveName, where an empty string means that the user cancelled.
        mServices->askSaveName = [this](const QString& suggested) {
            suggestedNames << suggested;
            return saveName;
        };
        // The recent files list is shared by the whole process, so it is emptied here and again in
        // TearDown to keep one test's entries out of another's checks.
        RecentFiles_Clear();
        ASSERT_TRUE(mDir.isValid());
    }
    // The web environments the designers' questionnaires are made with (the opening's).
    WebEnvironmentManager& environments() { return *mServices->opening->services.webEnvironments; }
    // Undoes SetUp in an order that matters: windows first, then deletions still queued, then the
    // registry's makers, and the base fixture last.
    void TearDown() override
    {
        // A window that discarded itself has already turned its QPointer null, and deleting null
        // does nothing, so discarded and kept windows can share the list.
        for (const QPointer<QuestionnaireDesigner>& w : mWindows)
            delete w.data();
        // No event loop runs between tests, so objects given to deleteLater() would linger. Naming
        // the DeferredDelete type makes Qt deliver those events now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RecentFiles_Clear();
        QuestionRegistry::registerImage(mImageMaker);
        QuestionRegistry::registerAnswerParts(mAnswerParts);
        MatrixTest::MatrixFixture::TearDown();
    }

    // Makes a window on the shared service set and lists it for deletion in TearDown; the caller
    // must not delete it. The fixed size keeps results that depend on the window's width the same
    // from run to run.
    QuestionnaireDesigner* newDesigner()
    {
        auto* w = DesignerTest::makeDesigner(mServices);
        w->resize(700, 500);
        mWindows << w;
        return w;
    }

    // Whether the window was thrown away (deleted once the event loop runs).
    static bool gone(QPointer<QuestionnaireDesigner>& w)
    {
        // Asks Qt for the deferred deletions explicitly, since the test is not inside a running
        // event loop that would carry them out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

    // Writes the bytes to a file of that name in the test's own folder and returns its path,
    // replacing an earlier file of the same name. The QFile closes as it goes out of scope, so the
    // content is on disk before a window opens it. A failed open is reported but the path is still
    // returned.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = mDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Gives a copy of the shared fixture under the wanted name, so that a test opens, and may save
    // over, a file in its own folder and leaves the source data alone. The name also decides the
    // caption that the window shows.
    QString richQuestionnaire(const QString& name)
    {
        // The model tests' questionnaire with every kind of element.
        QFile fixture(QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que")));
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        return file(name, fixture.readAll());
    }

    // One entry for each call of the fake parser, in order; a test that expects no parse checks
    // that it is empty.
    QStringList parsedTexts;
    // Set to false to make the fake parser return no questionnaire.
    bool parserWorks = true;
    // The answer of the fake save dialog; empty, as it starts out, means cancelled.
    QString saveName;
    // The names the window offered to the save dialog, one for each time it was asked.
    QStringList suggestedNames;
    // A folder of its own for each test, removed with its files when the fixture is destroyed.
    QTemporaryDir mDir;
    // The services the fixture's designers are made with, and the windows it deletes after.
    std::shared_ptr<DesignerServices> mServices;
    QList<QPointer<QuestionnaireDesigner>> mWindows;

private:
    // What the registry held before SetUp, put back by TearDown because the registry outlives the
    // fixture.
    QuestionRegistry::ImageMaker mImageMaker;
    AnswerParts mAnswerParts;
};

// Runs one table through Af_OpenFile with a new window for each row, then checks what every kept
// window has in common before the part that depends on the outcome.
TEST_F(Designer, OpensEachKindOfFileOrDiscardsTheWindow)
{
    const QString que = richQuestionnaire(QStringLiteral("survey.que"));
    const QString nativePath = mDir.filePath(QStringLiteral("native.wrd"));
    {
        // The native file is made by the program's own writer, as its format is not plain text
        // that could be spelled out here like the RTF below.
        RichText doc;
        doc.setText(QStringLiteral("Native text"));
        doc.Save(nativePath, RichTextFormat::Native);
    }
    // One RTF text serves three rows, which differ only in the file's extension: the usual one,
    // one in mixed case, and a Word one.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Rich text\\par}";

    // Rendered means the file already is a questionnaire and is shown without the parser. Parsed
    // means its text went through the parser. Empty means neither happened. Discarded means that
    // Af_OpenFile returned false and the window deletes itself.
    enum Outcome { Rendered, Parsed, Empty, Discarded };
    struct Case {
        const char* name;
        QString path;
        bool asTemplate;
        Outcome outcome;
        QString parsed; // the text the parser was given
        bool titled; // captioned by the file's name and in the recent files
        QString message; // the message shown, its beginning
    };
    // The first two rows open the same path and differ only in asTemplate: a template is shown
    // alike but stays untitled, with no file path and no recent entry. In the parsed texts a line
    // end is a single \n: "Plain line\r\nSecond line\r\n" arrives as "Plain line\nSecond line\n",
    // and the RTF \par gives the \n after "Rich text".
    const QList<Case> cases = {
        { "questionnaire", que, false, Rendered, {}, true, {} },
        { "template", que, true, Rendered, {}, false, {} },
        { "text", file(QStringLiteral("plain.txt"), "Plain line\r\nSecond line\r\n"), false, Parsed,
            QStringLiteral("Plain line\nSecond line\n"), false, {} },
        { "RTF", file(QStringLiteral("styled.rtf"), rtf), false, Parsed, QStringLiteral("Rich text\n"), false, {} },
        { "RTF in mixed case", file(QStringLiteral("mixed.Rtf"), rtf), false, Parsed, QStringLiteral("Rich text\n"),
            false, {} },
        { "Word document holding RTF", file(QStringLiteral("word.doc"), rtf), false, Parsed,
            QStringLiteral("Rich text\n"), false, {} },
        { "native document", nativePath, false, Parsed, QStringLiteral("Native text"), false, {} },
        { "no name", QString(), false, Empty, {}, false, {} },
        { "missing file", mDir.filePath(QStringLiteral("gone.que")), false, Discarded, {}, false,
            QStringLiteral(
                "Can not locate the file. Please select 'Open other file...' and choose another file.\r\n\r\n")
                + mDir.filePath(QStringLiteral("gone.que")) },
        { "unknown extension", file(QStringLiteral("notes.xyz"), "x"), false, Discarded, {}, false,
            QStringLiteral("Unrecognized Format") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        parsedTexts.clear();
        RecentFiles_Clear();
        // Held through a QPointer because in the Discarded rows the window is deleted during the
        // test; a plain pointer would be left dangling.
        QPointer<QuestionnaireDesigner> w = newDesigner();
        const bool kept = w->Af_OpenFile(c.path, c.asTemplate);

        if (c.outcome == Discarded) {
            EXPECT_FALSE(kept);
            // The deletion is deferred, so the window still exists when Af_OpenFile returns, and
            // gone() has to deliver the pending deletion before the pointer can read null.
            EXPECT_TRUE(gone(w));
            ASSERT_EQ(prompts().messages().size(), 1);
            EXPECT_EQ(prompts().messages()[0].text, c.message);
            EXPECT_EQ(prompts().messages()[0].title,
                c.path.endsWith(QLatin1String(".xyz")) ? QStringLiteral("Open Questionnaire")
                                                       : QStringLiteral("File Error"));
            // The window no longer exists here, so none of the checks below may run for this row.
            continue;
        }
        ASSERT_TRUE(kept);
        // Delivering deferred deletions here also catches a window that reported success yet had
        // scheduled its own deletion.
        ASSERT_FALSE(gone(w));
        EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().value(0).text.toStdString();
        ASSERT_TRUE(w->questionnaire());
        EXPECT_FALSE(w->hasUnsavedChanges()) << "a window just opened has nothing to save";
        EXPECT_FALSE(w->textChanged());
        EXPECT_EQ(w->typing().styleComboLive(), true);
        EXPECT_TRUE(w->views().htmlFile().endsWith(QLatin1String(".htm")));
        EXPECT_TRUE(w->views().xmlFile().endsWith(QLatin1String(".xml")));
        if (c.titled) {
            EXPECT_EQ(w->caption(), QStringLiteral("survey.que"));
            // The list was emptied at the start of the row, so exactly this one entry shows that
            // the opening itself added the file.
            EXPECT_EQ(RecentFiles::entries(), QStringList { c.path });
            EXPECT_EQ(w->questionnaire()->QueFilepath, c.path);
        } else {
            // Only the beginning is compared, since the number after it depends on how many
            // untitled windows came before.
            EXPECT_TRUE(w->caption().startsWith(QLatin1String("Untitled Questionnaire ")))
                << w->caption().toStdString();
            EXPECT_TRUE(RecentFiles::entries().isEmpty());
            EXPECT_TRUE(w->questionnaire()->QueFilepath.isEmpty());
        }
        switch (c.outcome) {
        case Rendered:
            EXPECT_TRUE(parsedTexts.isEmpty());
            EXPECT_FALSE(w->TXNormal().Text().trimmed().isEmpty()) << "the questionnaire is shown";
            break;
        case Parsed:
            // Comparing the whole list checks the text and also that the parser ran exactly once
            // for the opening.
            EXPECT_EQ(parsedTexts, QStringList { c.parsed });
            // The fake parser puts the text it was given into Header, so finding it here shows
            // that the window adopted the parser's result.
            EXPECT_EQ(w->questionnaire()->Header, c.parsed) << "the parsed questionnaire is the window's";
            break;
        case Empty:
            EXPECT_TRUE(parsedTexts.isEmpty());
            EXPECT_TRUE(w->TXNormal().Text().trimmed().isEmpty());
            break;
        case Discarded:
            break;
        }
    }
}

// The set-up gives each text view its font, page, editing and grid lines.
TEST_F(Designer, TheViewsAreSetUpForTheirUse)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    struct Case {
        const char* name;
        RichText& tx;
        QString font;
        int pageWidth;
        int margin;
        bool readOnly;
    };
    const QString normalFont = RichText_DefaultFamily();
    // Page sizes and margins are in twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches
    // with margins of one inch, and the Source view's 24480 is twice that width. The working
    // copy's width is computed from the window's, so it follows the size newDesigner sets.
    const QList<Case> cases = {
        { "Normal", w->TXNormal(), normalFont, 0, 0, false },
        { "working copy", w->TXTemp(), normalFont, RichTextUnits::toTwips(w->width()), 0, false },
        { "E-mail", w->views().TXEmail(), QStringLiteral("Courier"), 12240, 1440, true },
        { "Paper", w->views().TXPaper(), normalFont, 12240, 1440, true },
        { "Source", w->views().TXSource(), QStringLiteral("Courier"), 24480, 1440, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tx.FontName(), c.font);
        EXPECT_EQ(c.tx.PageWidth(), c.pageWidth);
        EXPECT_EQ(c.tx.PageHeight(), 15840);
        EXPECT_EQ(c.tx.PageMarginL(), c.margin);
        EXPECT_EQ(c.tx.PageMarginR(), c.margin);
        EXPECT_EQ(c.tx.ReadOnly(), c.readOnly);
    }
    EXPECT_TRUE(w->TXNormal().TableGridLines());
    EXPECT_FALSE(w->views().TXPaper().TableGridLines()) << "the paper form shows only the rules it draws";
    // The stops are not evenly spaced: half an inch (720), three quarters (1080), then every half
    // inch from 1.5 (2160) to 7 inches (10080).
    const QList<int> stops = { 720, 1080, 2160, 2880, 3600, 4320, 5040, 5760, 6480, 7200, 7920, 8640, 9360, 10080 };
    EXPECT_EQ(w->TXNormal().paragraphs().TabStops(), stops);
    EXPECT_EQ(w->views().TabView()->count(), 6);
    // The Normal view has to stay the first tab: the typing tests select it by index 0.
    EXPECT_EQ(w->views().TabView()->widget(0), w->views().ElasticNormal());
    // Qt uses "[*]" in a window title as the place for the unsaved-changes mark; caption() is the
    // title without it.
    EXPECT_EQ(w->caption(), w->windowTitle().remove(QStringLiteral("[*]")));
}

// Each designer saves through the services it was made with: two windows with two sets ask their
// own set for the name, and each hands its own set on.
TEST_F(Designer, EachWindowUsesTheServicesItWasMadeWith)
{
    QuestionnaireDesigner* first = newDesigner();
    const auto otherCalls = std::make_shared<QStringList>();
    const std::shared_ptr<DesignerServices> other = DesignerTest::recordingServices(prompts(), otherCalls);
    // The second set borrows the fake parser but keeps its own askSaveName, which writes to
    // otherCalls. That difference shows which set a save went to.
    other->parse = mServices->parse;
    auto* second = DesignerTest::makeDesigner(other);
    // This window was not made by newDesigner, so it is listed by hand for TearDown to delete.
    mWindows << second;
    ASSERT_TRUE(first->Af_OpenFile(QString()));
    ASSERT_TRUE(second->Af_OpenFile(QString()));
    suggestedNames.clear();
    // The save returns false because no name comes back from the dialog; what counts is which set
    // was asked.
    EXPECT_FALSE(second->QD_FileSave(QString()));
    EXPECT_TRUE(suggestedNames.isEmpty()) << "the first window's set was asked";
    EXPECT_EQ(otherCalls->count(QStringLiteral("askSaveName")), 1);
    EXPECT_FALSE(first->QD_FileSave(QString()));
    // One entry holding an empty string: the dialog was asked once, and an untitled window
    // suggests no name.
    EXPECT_EQ(suggestedNames, QStringList { QString() });
    // Still 1 after the first window's save, so the sets do not leak into each other in this
    // direction either.
    EXPECT_EQ(otherCalls->count(QStringLiteral("askSaveName")), 1);
    EXPECT_EQ(second->sharedServices(), other);
}

// While no default web environment exists, every opening shows the first-run set-up page the
// window was handed; closed without answers, nothing is chosen and the next opening asks again.
TEST_F(Designer, OpeningWithoutADefaultEnvironmentShowsTheSetUpPageItWasHanded)
{
    // Takes away the environment that SetUp put there to keep the set-up page from showing.
    environments().DefaultEnvironment.reset();
    // The cast is unchecked and holds only while recordingServices() really makes a
    // RecordingServices; change both together.
    auto* handed = static_cast<DesignerTest::RecordingServices*>(mServices.get());
    QuestionnaireDesigner* first = newDesigner();
    ASSERT_TRUE(first->Af_OpenFile(QString()));
    EXPECT_EQ(handed->setupPage.shown, 1);
    // Both windows share one service set and so one page, which is why the count goes on from 1 to
    // 2.
    QuestionnaireDesigner* second = newDesigner();
    ASSERT_TRUE(second->Af_OpenFile(QString()));
    EXPECT_EQ(handed->setupPage.shown, 2);
    EXPECT_FALSE(environments().DefaultEnvironment);
}

// A designer asks the user through the prompter it was made with: a prompter installed after
// the window was made hears none of its questions, and the answers that count are the ones the
// window's own prompter gives.
TEST_F(Designer, AsksThroughThePrompterItWasMadeWithNotTheInstalledOne)
{
    // Each row makes the window ask exactly one question. An empty title means that the title is
    // not compared. An ASSERT inside act leaves only that lambda, so the checks in the loop still
    // run for the row.
    struct Case {
        const char* name;
        std::function<void(QuestionnaireDesigner&)> act;
        QString title;
        PromptButtons buttons;
    };
    const QString missing = mDir.filePath(QStringLiteral("missing.que"));
    const QString unknown = file(QStringLiteral("survey.xyz"), "x");
    const QString emptyOutput = file(QStringLiteral("wizard.txt"), "");
    const QList<Case> cases = {
        { "a file that is not there", [&](QuestionnaireDesigner& w) { EXPECT_FALSE(w.Af_OpenFile(missing)); },
            QStringLiteral("File Error"), PromptButtons::Ok },
        { "a file of no known format", [&](QuestionnaireDesigner& w) { EXPECT_FALSE(w.Af_OpenFile(unknown)); },
            QStringLiteral("Open Questionnaire"), PromptButtons::Ok },
        { "renumbering the questions",
            [](QuestionnaireDesigner& w) {
                ASSERT_TRUE(w.Af_OpenFile(QString()));
                w.QD_RenumberQuestions();
            },
            QStringLiteral("Renumber Questions"), PromptButtons::YesNo },
        { "a wizard that wrote nothing",
            [&](QuestionnaireDesigner& w) {
                ASSERT_TRUE(w.Af_OpenFile(QString()));
                w.QD_InsertFromWizard(emptyOutput);
            },
            QStringLiteral("Insert From Wizard"), PromptButtons::Ok },
        { "closing with changes: the window's prompter cancels, the installed one would not",
            [](QuestionnaireDesigner& w) {
                ASSERT_TRUE(w.Af_OpenFile(QString()));
                w.TXNormal().setSelText(QStringLiteral("Q1. A question"));
                bool cancel = false;
                // Nothing is queued on the window's own prompter, and its answer then counts as
                // Cancel. The installed prompter has No waiting, which would let the window close,
                // so cancel tells which of the two was heard.
                w.Af_Unload(cancel);
                EXPECT_TRUE(cancel) << "the window stays open on its own prompter's Cancel";
            },
            QString(), PromptButtons::YesNoCancel },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionnaireDesigner* w = newDesigner();
        prompts().clear();
        // Made after the window on purpose: a window that looked up the current prompter when it
        // asks, and not when it was made, would reach this one and fail the row.
        ScriptedPrompter installed;
        installed.queueAnswer(PromptAnswer::No);
        c.act(*w);
        // The text after << is evaluated only when the check fails, that is when the list has an
        // entry, so first() is never called on an empty list.
        EXPECT_TRUE(installed.messages().isEmpty()) << installed.messages().first().text.toStdString();
        EXPECT_EQ(prompts().messages().size(), 1);
        // The count was checked without ending the test; this skips the row's remaining checks,
        // which read the first message, and lets later rows run.
        if (prompts().messages().size() != 1)
            continue;
        if (!c.title.isEmpty()) {
            EXPECT_EQ(prompts().messages().first().title, c.title);
        }
        EXPECT_EQ(prompts().messages().first().buttons, c.buttons);
    }
}

// Compares the two numbers with each other and not with a fixed value: if the first window is 3,
// the second must be 4. toInt() gives 0 when the caption has no number, which the check for more
// than 0 catches.
TEST_F(Designer, UntitledWindowsAreNumbered)
{
    QuestionnaireDesigner* first = newDesigner();
    QuestionnaireDesigner* second = newDesigner();
    ASSERT_TRUE(first->Af_OpenFile(QString()));
    ASSERT_TRUE(second->Af_OpenFile(QString()));
    const int n = first->caption().mid(QStringLiteral("Untitled Questionnaire ").size()).toInt();
    EXPECT_GT(n, 0);
    EXPECT_EQ(second->caption(), QStringLiteral("Untitled Questionnaire %1").arg(n + 1));
}

// Unlike a missing file, a file that exists but can't be read does not discard the window:
// Af_OpenFile returns true and leaves an empty, unchanged questionnaire behind the message.
TEST_F(Designer, AFileThatCannotBeReadIsInUse)
{
    // A folder under a document's name: there, but no file can be read from it.
    const QString locked = mDir.filePath(QStringLiteral("locked.txt"));
    ASSERT_TRUE(QDir().mkpath(locked));
    QPointer<QuestionnaireDesigner> w = newDesigner();
    EXPECT_TRUE(w->Af_OpenFile(locked));
    ASSERT_FALSE(gone(w)) << "the window opens with an empty Normal view";
    // More messages may follow; only the first is fixed by this test.
    ASSERT_GE(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages()[0].text,
        QLatin1String("The document ") + locked
            + QLatin1String(" is in use by another application and cannot be accessed."));
    EXPECT_TRUE(w->TXNormal().Text().isEmpty());
    ASSERT_TRUE(w->questionnaire());
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// Closing: the prompt appears only with unsaved changes, and the window closes only when the
// user says No or the questionnaire file was written.
TEST_F(Designer, ClosingAsksToSaveAndStaysOpenUnlessSaved)
{
    // Each row opens an untitled window, edits it or not, and calls Af_Unload with the scripted
    // answers. The cancel flag, isUnloading() and closeCancelled() must all agree on whether it
    // closed.
    struct Case {
        const char* name;
        bool edit;
        QList<PromptAnswer> answers;
        QString saveAs; // the name chosen in the save dialog ("" cancels it)
        bool closes;
        bool fileWritten;
    };
    const QString saved = mDir.filePath(QStringLiteral("saved.que"));
    const QString page = mDir.filePath(QStringLiteral("page.htm"));
    const QList<Case> cases = {
        { "unchanged", false, {}, {}, true, false },
        { "Yes, saved", true, { PromptAnswer::Yes }, saved, true, true },
        { "Yes, the save dialog cancelled", true, { PromptAnswer::Yes }, QString(), false, false },
        { "Yes, a web page chosen in the save dialog", true, { PromptAnswer::Yes }, page, false, false },
        { "No", true, { PromptAnswer::No }, {}, true, false },
        { "Cancel", true, { PromptAnswer::Cancel }, {}, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        // The row that saves leaves this file behind, and later rows expect it to be absent.
        QFile::remove(saved);
        saveName = c.saveAs;
        QPointer<QuestionnaireDesigner> w = newDesigner();
        ASSERT_TRUE(w->Af_OpenFile(QString()));
        // setSelText outside a RichTextBracket counts as an edit, so this alone makes the window
        // have unsaved changes.
        if (c.edit)
            w->TXNormal().setSelText(QStringLiteral("Q1. A question"));
        for (PromptAnswer a : c.answers)
            prompts().queueAnswer(a);
        // Read before closing, because the prompt names the window as it was then and a successful
        // save may give it a new caption.
        const QString caption = w->caption();

        bool cancel = false;
        w->Af_Unload(cancel);
        EXPECT_EQ(cancel, !c.closes);
        EXPECT_EQ(prompts().messages().size(), c.edit ? 1 : 0);
        if (c.edit && !prompts().messages().isEmpty()) {
            const PromptMessage& m = prompts().messages()[0];
            EXPECT_EQ(m.text, QLatin1String("Do you want to save the changes you made to ") + caption + "?");
            EXPECT_EQ(m.buttons, PromptButtons::YesNoCancel);
        }
        EXPECT_EQ(QFile::exists(saved), c.fileWritten);
        if (c.saveAs == page) {
            // The web page is an export: written, yet the questionnaire is still unsaved.
            EXPECT_TRUE(QFileInfo::exists(page));
        }
        EXPECT_EQ(w->isUnloading(), c.closes);
        EXPECT_EQ(w->closeCancelled(), !c.closes);
        if (c.closes) {
            EXPECT_FALSE(w->questionnaire()) << "the questionnaire is released";
        } else {
            EXPECT_TRUE(w->hasUnsavedChanges());
        }
    }
}

// A cancelled close must leave nothing behind that answers the next request: the same window is
// asked to close three times and has to prompt each time.
TEST_F(Designer, ACancelledCloseAsksAgainAtTheNextRequest)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    w->TXNormal().setSelText(QStringLiteral("changed"));
    prompts().queueAnswer(PromptAnswer::Cancel);
    bool cancel = false;
    w->Af_Unload(cancel);
    EXPECT_TRUE(cancel);

    // The main window's exit afterwards: the window asks again and reports what happened.
    prompts().queueAnswer(PromptAnswer::Cancel);
    cancel = false;
    w->Af_Unload(cancel);
    EXPECT_TRUE(cancel) << "a window that stays open never reports itself closed";
    prompts().queueAnswer(PromptAnswer::No);
    // cancel still holds true from the call before, so this also checks that Af_Unload sets it to
    // false when the window closes and does not merely leave it alone.
    w->Af_Unload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(prompts().messages().size(), 3);
}

TEST_F(Designer, TypingMarksTheTextChangedAndTheProgramsChangesDoNot)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    w->show();
    w->views().TabView()->setCurrentIndex(0);
    w->views().TXNormalView()->setFocus();
    {
        // Changes made while the bracket lives do not count as typing. The inner scope ends it
        // before the checks and before the key press, which has to be noticed.
        RichTextBracket quiet(w->TXNormal());
        w->TXNormal().setSelText(QStringLiteral("inserted by the program "));
    }
    EXPECT_FALSE(w->textChanged());
    EXPECT_FALSE(w->isWindowModified());

    // A key without Shift types a small letter, hence the 'x' expected at the end of the text.
    QTest::keyClick(w->views().TXNormalView(), Qt::Key_X);
    EXPECT_TRUE(w->TXNormal().Text().endsWith(QLatin1Char('x')));
    EXPECT_TRUE(w->textChanged());
    EXPECT_TRUE(w->isWindowModified()) << "the unsaved-changes mark follows";
}

TEST_F(Designer, AParseThatGivesNothingKeepsTheQuestionnaireAndTriesAgain)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    // Kept only for comparing addresses; once a parse succeeds the window may have released this
    // object, so it must not be read through.
    Questionnaire* before = w->questionnaire();
    w->TXNormal().setSelText(QStringLiteral("Q1. Name?"));
    ASSERT_TRUE(w->textChanged());

    parserWorks = false;
    // The failed parse must leave both halves of the state alone: the old questionnaire, and the
    // changed mark that makes the next QD_Parse do its work.
    w->QD_Parse();
    EXPECT_EQ(w->questionnaire(), before);
    EXPECT_TRUE(w->textChanged()) << "the next parse tries again";

    parserWorks = true;
    w->QD_Parse();
    ASSERT_NE(w->questionnaire(), before);
    EXPECT_EQ(w->questionnaire()->Header, QStringLiteral("Q1. Name?"));
    // A successful parse moves the unsaved state from the text to the questionnaire: textChanged()
    // goes off while IsDirty goes on, so the edit is still known to need saving.
    EXPECT_TRUE(w->questionnaire()->IsDirty);
    EXPECT_FALSE(w->textChanged());

    // Without a change nothing is parsed.
    parsedTexts.clear();
    w->QD_Parse();
    EXPECT_TRUE(parsedTexts.isEmpty());
}

TEST_F(Designer, ResizeFitsThePaperPageUnlessUnloading)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    // A Paper view 6000 twips wide shows the 12240-twip page at 44 %.
    w->views().TXPaperView()->resize(400, 300);
    w->Form_Resize();
    EXPECT_EQ(w->views().TXPaper().ZoomFactor(), 44);

    // Nothing was edited, so the unload asks no question and goes straight through, leaving the
    // window object in place for the resize below.
    bool cancel = false;
    w->Af_Unload(cancel);
    ASSERT_TRUE(w->isUnloading());
    // Twice the width would call for a larger zoom, so a factor that stays at 44 shows that
    // Form_Resize returned without fitting the page.
    w->views().TXPaperView()->resize(800, 300);
    w->Form_Resize();
    EXPECT_EQ(w->views().TXPaper().ZoomFactor(), 44) << "a resize while unloading does nothing";
}

// A check that a questionnaire with many kinds of element can be laid out and painted. Pictures
// are written only when the environment variable names a folder; otherwise the test leaves no
// files there.
TEST_F(Designer, ShowsARichQuestionnaire)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(richQuestionnaire(QStringLiteral("rich.que"))))
        << prompts().messages().value(0).text.toStdString() << TestEnv::diagnostics().toStdString();
    w->resize(900, 1100);
    w->show();
    // Lets the pending layout and paint events run, so that the picture shows the window at its
    // new size.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->TXNormal().Text().isEmpty());
    const QImage shot = w->grab().toImage();
    EXPECT_GT(shot.width(), 800);
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        shot.save(QDir(out).filePath(QStringLiteral("designer-rich.png")));
        // The second picture is of the same window with formatting marks on, for comparing the two
        // by eye.
        w->TXNormal().setFormattingMarks(true);
        QCoreApplication::processEvents();
        w->grab().save(QDir(out).filePath(QStringLiteral("designer-rich-marks.png")));
    }
}

// The ruler above the Normal view takes no room until it is shown; shown, it is 375 twips high
// and its marks sit over the Normal view's text.
TEST_F(Designer, TheRulerShowsAboveTheNormalViewWhenAskedTo)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(richQuestionnaire(QStringLiteral("rich.que"))));
    w->resize(900, 700);
    w->show();
    // Geometry is settled by queued layout events, so they have to run before a height is read,
    // here and after each change of the ruler.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->views().TXNormalRuler()->height(), 0);
    EXPECT_FALSE(w->views().rulerShown());

    w->views().setRulerShown(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->views().rulerShown());
    // The height is in pixels: 375 twips at 15 twips to the pixel make 25.
    EXPECT_EQ(w->views().TXNormalRuler()->height(), 25);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge: a
    // ruler from 0 with height 25 has its bottom at 24, and the view must start at 25.
    EXPECT_EQ(w->views().TXNormalRuler()->geometry().bottom() + 1, w->views().TXNormalView()->geometry().top());
    w->TXNormal().setSelStart(0);
    RichTextView* view = w->views().TXNormalView();
    // The caret and the ruler live in different widgets, so both positions are mapped to their
    // common container before they are compared.
    const QPoint caret = view->viewport()->mapTo(w->views().ElasticNormal(), view->caretRect().topLeft());
    const QPoint rulerOrigin = w->views().TXNormalRuler()->mapTo(w->views().ElasticNormal(), QPoint(0, 0));
    // The ruler's mark for the left indent has to stand over the caret at the start of the text;
    // one pixel of difference is allowed for rounding from twips.
    EXPECT_NEAR(
        rulerOrigin.x() + w->views().TXNormalRuler()->xOf(w->TXNormal().paragraphs().IndentL()), caret.x(), 1.0);
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        w->grab().save(QDir(out).filePath(QStringLiteral("designer-ruler.png")));

    w->views().setRulerShown(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->views().TXNormalRuler()->height(), 0);
    EXPECT_FALSE(w->views().rulerShown());
}

} // namespace

namespace {

TEST_F(Designer, TypingInTheNormalViewIsAutocorrected)
{
    // autoCorrector() hands out a shared object by reference, so its settings are copied here and
    // written back at the end. In between a default one is used, so the result does not depend on
    // settings made earlier.
    const AutoCorrector before = autoCorrector();
    autoCorrector() = AutoCorrector();
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    w->show();
    w->views().TabView()->setCurrentIndex(0);
    w->views().TXNormalView()->setFocus();
    // Real key events are needed, as correction belongs to typing. The last space ends the word:
    // "tHE" becomes "The", while the lone "a" before it stays small.
    QTest::keyClicks(w->views().TXNormalView(), QStringLiteral("a tHE "));
    EXPECT_TRUE(w->TXNormal().Text().endsWith(QStringLiteral("a The "))) << w->TXNormal().Text().toStdString();
    autoCorrector() = before;
}

} // namespace
