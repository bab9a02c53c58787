// The designer in the program's real command bar (the installation's layout): the bands and
// tools it sets when it becomes active, the tools that follow the brand and the variant, the File
// tool states by view and changes, its combos and keys, and two designers taking turns at the
// property pane and the spelling checker.
#include "designer/tests/DesignerCommandBarSupport.h"

#include "appenv/tests/RecordingSpelling.h"
#include "designer/DesignerOutput.h"
#include "designer/DesignerServices.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/QuickStyles.h"

#include <QFontDialog>
#include <QKeyEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace DesignerTest;

namespace {

// Activation shows the designer's toolbar with the child-window flags, the pane band as the Task
// Pane tool says, the File tools the designer offers, and binds the pane and the spelling
// checker; the Source and XML tabs follow their settings.
TEST_F(DesignerCommandBar, ActivationSetsTheBandsToolsPaneAndSpelling)
{
    QuestionnaireDesigner* w = start({ QStringLiteral("QD.Show Source Tab=1"), QStringLiteral("QD.Show XML Tab=7") });
    EXPECT_TRUE(w->isActiveDesigner());
    ASSERT_TRUE(bar().activeMenuBar());
    EXPECT_EQ(bar().activeMenuBar()->name(), "barQstWri");
    EXPECT_TRUE(band("tbQstWri").visible());
    EXPECT_EQ(band("tbQstWri").flags(), 115);
    EXPECT_EQ(band("tbQstProp").flags(), 28);
    EXPECT_EQ(band("tbQstProp").visible(), tool("miVTaskPane").checked());
    for (const char* name : { "miFPublishToWeb", "miFPreviewInBrowser", "miTOfficeLinks", "miFVersions" })
        EXPECT_TRUE(tool(name).enabled()) << name;
    EXPECT_TRUE(w->isActiveDesigner());
    EXPECT_TRUE(w->views().TabView()->isTabVisible(DesignerViewSet::SourceView));
    // Out of range reads as 0.
    EXPECT_FALSE(w->views().TabView()->isTabVisible(DesignerViewSet::XmlView));

    // With the Task Pane tool ticked the pane band shows at the next activation; the pane is
    // bound to the questionnaire and shows the view the window left it with.
    QuestionnaireDesigner* other = openAnother();
    EXPECT_FALSE(w->isActiveDesigner());
    tool("miVTaskPane").setChecked(true);
    pane.clear();
    activate(w);
    EXPECT_TRUE(band("tbQstProp").visible());
    EXPECT_EQ(pane, (QStringList { "Connect", "SetView 0" }));
    (void)other;
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty()) {
        program->window->resize(1100, 800);
        program->window->show();
        QCoreApplication::processEvents();
        program->window->grab().save(QDir(out).filePath(QStringLiteral("designer-commandbar.png")));
    }
    // Nothing of the activation failed (the program's start writes its trace lines).
    EXPECT_FALSE(TestEnv::diagnostics().contains(QLatin1String("frmQstWri_Ex")))
        << TestEnv::diagnostics().toStdString();
}

// The tools that depend on the brand and the variant.
TEST_F(DesignerCommandBar, TheBrandAndVariantDecideSomeTools)
{
    struct Case {
        bool velmora, scanner, handheld, rdc;
    };
    const Case cases[] = {
        { true, false, false, false },
        { false, false, true, false },
        { true, true, true, true },
        { false, true, false, false },
    };
    QuestionnaireDesigner* w = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("own %1 scanner %2 handheld %3 rdc %4")
                         .arg(c.velmora)
                         .arg(c.scanner)
                         .arg(c.handheld)
                         .arg(c.rdc)
                         .toStdString());
        facts.velmora = c.velmora;
        facts.scanner = c.scanner;
        facts.handheld = c.handheld;
        appData().IsDOZedoridRDC = c.rdc;
        // Tools left unchanged by the table keep a state the test can recognise.
        tool("miQGlossary").setEnabled(!c.handheld);
        w->Af_Update();
        for (const char* name : { "miIPipedAnswer", "miIPipedPanelField", "miIPipedChoices", "miQBranching",
                 "miQTHeadingInsert", "miQTHeadingDelete", "miQTCategoryInsert", "miQTCategoryDelete", "miQTSideDelete",
                 "miQTSideLeft", "miQTSideRight" })
            EXPECT_EQ(tool(name).visible(), c.velmora) << name;
        EXPECT_EQ(tool("miQTriggers").visible(), c.velmora);
        EXPECT_EQ(tool("miQTriggers").enabled(), c.velmora);
        EXPECT_TRUE(tool("miFCreateDataDictionary").enabled());
        EXPECT_EQ(tool("miFTransferToHandheld").enabled(), c.handheld);
        EXPECT_EQ(tool("miFTransferToScanner").visible(), c.scanner);
        EXPECT_EQ(tool("miFTransferToScanner").enabled(), c.scanner);
        EXPECT_EQ(tool("miQQuestionLooping").visible(), c.scanner);
        EXPECT_EQ(tool("miQGlossary").visible(), c.velmora);
        EXPECT_EQ(tool("miQGlossary").enabled(), c.handheld);
        // Greyed for want of the handheld product, both say so and where to set it up.
        const QString reason = c.handheld ? QString()
                                          : "Fieldtally, the handheld software, is not set up on this computer. To "
                                            "use a Pocket PC, choose its device folder in Tools, Options, Fieldtally.";
        EXPECT_EQ(tool("miFTransferToHandheld").disabledReason(), reason);
        EXPECT_EQ(tool("miQGlossary").disabledReason(), reason);
        EXPECT_EQ(tool("miQRDCProperties").visible(), c.rdc);
    }
}

// The File tools by view and unsaved changes (the Normal view prints on its own paper); print
// preview of a browser view only once a page has loaded.
TEST_F(DesignerCommandBar, TheFileToolsFollowTheViewAndTheChanges)
{
    QuestionnaireDesigner* w = start();
    struct Case {
        int view;
        bool pageSetup, print, previewBeforeAPage;
    };
    const Case cases[] = {
        { DesignerViewSet::NormalView, true, true, true },
        { DesignerViewSet::EmailView, false, true, true },
        { DesignerViewSet::PaperView, true, true, true },
        { DesignerViewSet::SourceView, false, true, true },
        { DesignerViewSet::NormalView, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        w->views().TabView()->setCurrentIndex(c.view);
        EXPECT_EQ(tool("miFPageSetup").enabled(), c.pageSetup);
        EXPECT_EQ(tool("miFPrint").enabled(), c.print);
        EXPECT_EQ(tool("miFPrintShortcut").enabled(), c.print);
        EXPECT_EQ(tool("miFPrintPreview").enabled(), c.previewBeforeAPage);
        EXPECT_FALSE(tool("miFSave").enabled());
    }
    // The browser views: no print preview before a page has loaded (the recording browser loads
    // at once, so the pane view switch to Web enables it).
    EXPECT_FALSE(w->views().canPrintPreview());
    w->views().TabView()->setCurrentIndex(DesignerViewSet::XmlView);
    EXPECT_TRUE(w->views().canPrintPreview());
    EXPECT_TRUE(tool("miFPageSetup").enabled());
    EXPECT_TRUE(tool("miFPrintPreview").enabled());
    w->views().TabView()->setCurrentIndex(DesignerViewSet::WebView);
    EXPECT_TRUE(tool("miFPrintPreview").enabled());
    EXPECT_TRUE(tool("miFPageSetup").enabled());

    // Typing enables Save; the parse at the next switch keeps it enabled (dirty).
    w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
    w->TXNormal().setSelText(QStringLiteral("x"));
    EXPECT_TRUE(tool("miFSave").enabled());
    w->views().TabView()->setCurrentIndex(DesignerViewSet::PaperView);
    EXPECT_FALSE(w->textChanged());
    EXPECT_TRUE(tool("miFSave").enabled());
}

// A questionnaire without a file (from a template): File > Save and Ctrl+S are on while nothing
// has changed yet and ask for its name; a name typed without an extension in the program's save
// dialog is saved as a questionnaire file of the type chosen there, and replacing a file of that
// name is asked first.
TEST_F(DesignerCommandBar, AnUntitledQuestionnaireIsSavedAsANamedQuestionnaireFile)
{
    startProgram();
    QuestionnaireDesigner* w = newDesigner();
    program->window->addDocumentWindow(w);
    ASSERT_TRUE(w->Af_OpenFile(richQuestionnaire(), true));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->questionnaire()->QueFilepath.isEmpty());
    ASSERT_FALSE(w->hasUnsavedChanges());
    EXPECT_TRUE(tool("miFSave").enabled());

    program->click("miFSave");
    EXPECT_EQ(saveAsked, 1) << "File > Save asks for the name";
    program->window->activateWindow();
    QApplication::setActiveWindow(program->window.get());
    QTest::keyClick(w->views().TXNormalView(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saveAsked, 2) << "Ctrl+S asks for the name";
    EXPECT_TRUE(w->questionnaire()->QueFilepath.isEmpty());

    // The program's own save dialog.
    services().askSaveName
        = [this](const QString& suggested) { return Designer_AskSaveName(program->prompts, suggested); };
    const QString folder = TestEnv::freshDir(QStringLiteral("saved"));
    DialogTest::whenFileDialogChooses(folder + QStringLiteral("/Spring survey"));
    program->click("miFSave");
    const QString saved = folder + QStringLiteral("/Spring survey.que");
    EXPECT_TRUE(QFileInfo(saved).isFile());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Spring survey")));
    EXPECT_EQ(w->questionnaire()->QueFilepath, saved);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Spring survey.que[*]"));
    EXPECT_FALSE(tool("miFSave").enabled()) << "saved: nothing left to save";
    for (const PromptMessage& m : program->prompts.messages())
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();

    // Save As to that name again, typed without its extension: replacing it is asked, and No
    // leaves the file as it was and the dialog open for another name.
    program->prompts.clear();
    const QByteArray before = TestEnv::readBytes(saved);
    w->TXNormal().setSelText(QStringLiteral("x"));
    program->prompts.queueAnswer(PromptAnswer::No);
    {
        const DialogTest::FileDialogTurns dialog({ folder + QStringLiteral("/Spring survey"), QString() });
        program->click("miFSaveAs");
    }
    ASSERT_EQ(program->prompts.messages().size(), 1);
    EXPECT_EQ(program->prompts.messages().first().text,
        QStringLiteral("Spring survey.que already exists.\rDo you want to replace it?"));
    EXPECT_EQ(TestEnv::readBytes(saved), before);
    EXPECT_TRUE(tool("miFSave").enabled());
}

// The combos: a quick style applied to a selection or inserted at the caret (insertable styles
// only) while the combo is live; the font acting on the Normal view from the Paper view; the
// zoom of text views only; an unknown combo reported.
TEST_F(DesignerCommandBar, TheCombosActOnTheNormalView)
{
    QuestionnaireDesigner* w = start();
    CommandBarTool& style = tool("cbStyle");
    auto choose = [&](int number) {
        style.setText(QuickStyles().at(size_t(number)).Name);
        return w->ComboBoxSelectionChange(style);
    };
    int insertable = -1, notInsertable = -1;
    for (int n = 1; n < kQuickStyleSlots && (insertable < 0 || notInsertable < 0); ++n) {
        if (style.list().indexOf(QuickStyles().at(size_t(n)).Name) < 0)
            continue;
        (QuickStyles().at(size_t(n)).Insertable ? insertable : notInsertable) = n;
    }
    ASSERT_GT(insertable, 0);
    ASSERT_GT(notInsertable, 0);

    // Not live: only the current style changes.
    const QString before = w->TXNormal().Text();
    w->typing().setStyleComboLive(false);
    EXPECT_TRUE(choose(insertable));
    EXPECT_EQ(w->typing().currentStyle(), insertable);
    EXPECT_EQ(w->TXNormal().Text(), before);
    // Live, no selection: an insertable style inserts an item, another does nothing.
    w->typing().setStyleComboLive(true);
    w->TXNormal().setSelStart(0);
    w->TXNormal().setSelLength(0);
    EXPECT_TRUE(choose(notInsertable));
    EXPECT_EQ(w->typing().currentStyle(), notInsertable);
    EXPECT_EQ(w->TXNormal().Text(), before);
    EXPECT_TRUE(choose(insertable));
    EXPECT_GT(w->TXNormal().TextLength(), before.size());
    // Live with a selection: the selected lines take the style.
    w->TXNormal().setText(QStringLiteral("Red\nBlue"));
    w->TXNormal().setSelStart(0);
    w->TXNormal().setSelLength(8);
    EXPECT_TRUE(choose(QuickStyleNo::ChooseOne));
    EXPECT_EQ(QStyleEx_GetTextStyle(w->TXNormal().Text().section(QChar::ParagraphSeparator, 0, 0)),
        int(QuickStyleNo::ChooseOne))
        << w->TXNormal().Text().toStdString();
    EXPECT_EQ(style.text(), QuickStyles().at(QuickStyleNo::ChooseOne).Name);

    // The font from the Paper view goes to the Normal view's selection.
    w->views().TabView()->setCurrentIndex(DesignerViewSet::PaperView);
    w->TXNormal().setSelStart(0);
    w->TXNormal().setSelLength(3);
    tool("cbFont").setText(QStringLiteral("Courier"));
    EXPECT_TRUE(w->ComboBoxSelectionChange(tool("cbFont")));
    EXPECT_EQ(w->TXNormal().FontName(), "Courier");

    // Zoom: the Paper view's control; in the Web and XML views nothing.
    tool("miVZoomCombo").setText(QStringLiteral("150%"));
    EXPECT_TRUE(w->ComboBoxSelectionChange(tool("miVZoomCombo")));
    EXPECT_EQ(w->views().TXPaper().ZoomFactor(), 150);
    w->views().TabView()->setCurrentIndex(DesignerViewSet::WebView);
    const int zooms[] = { w->TXNormal().ZoomFactor(), w->views().TXEmail().ZoomFactor(),
        w->views().TXPaper().ZoomFactor(), w->views().TXSource().ZoomFactor() };
    tool("miVZoomCombo").setText(QStringLiteral("75%"));
    EXPECT_TRUE(w->ComboBoxSelectionChange(tool("miVZoomCombo")));
    EXPECT_EQ(w->TXNormal().ZoomFactor(), zooms[0]);
    EXPECT_EQ(w->views().TXEmail().ZoomFactor(), zooms[1]);
    EXPECT_EQ(w->views().TXPaper().ZoomFactor(), zooms[2]);
    EXPECT_EQ(w->views().TXSource().ZoomFactor(), zooms[3]);

    // A combo the designer does not know.
    TestEnv::clearDiagnostics();
    CommandBarTool& unknown = bar().addTool(9901, QStringLiteral("cbMystery"), QStringLiteral("Format"), "Mystery");
    EXPECT_TRUE(w->ComboBoxSelectionChange(unknown));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("QD combo box: cbMystery")))
        << TestEnv::diagnostics().toStdString();
    // The table menus open without a change to the opening.
    bool cancel = false;
    EXPECT_TRUE(w->BandOpen(band("mnuTXTable"), cancel));
    EXPECT_FALSE(cancel);
}

// Ctrl+D opens the font dialog only in the Normal view; F12 saves under a new name from the
// Normal and Paper views and the tab strip, not from the E-mail or Source view; Ctrl+W closes.
TEST_F(DesignerCommandBar, TheKeysByView)
{
    QuestionnaireDesigner* w = start();
    int dialogs = 0;
    auto expectFontDialog = [&dialogs] {
        QTimer::singleShot(0, [&dialogs] {
            if (auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
                ++dialogs;
                dialog->reject();
            }
        });
    };
    QWidget* normal = w->views().TXNormalView();
    QWidget* paper = w->views().TXPaperView();
    QWidget* tabs = w->views().TabView()->tabBar();
    QWidget* email = w->findChild<QWidget*>(QStringLiteral("TXEmail"));

    expectFontDialog();
    press(normal, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 1);
    w->views().TabView()->setCurrentIndex(DesignerViewSet::PaperView);
    EXPECT_FALSE(w->Form_KeyDown(68, 2));
    press(paper, Qt::Key_D, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs, 1);

    struct Case {
        QWidget* where;
        int view;
        bool saves;
    };
    const Case cases[] = {
        { normal, DesignerViewSet::NormalView, true },
        { paper, DesignerViewSet::PaperView, true },
        { tabs, DesignerViewSet::SourceView, true },
        { email, DesignerViewSet::EmailView, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        w->views().TabView()->setCurrentIndex(c.view);
        saveAsked = 0;
        press(c.where, Qt::Key_F12, Qt::ShiftModifier);
        EXPECT_EQ(saveAsked, c.saves ? 1 : 0);
    }

    QPointer<QuestionnaireDesigner> guard(w);
    w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
    press(normal, Qt::Key_W, Qt::ControlModifier);
    for (int i = 0; i < 5 && guard; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(guard.isNull());
}

// Two designers: the active one has the spelling checker and the pane, and each gets back the
// pane view it left with.
TEST_F(DesignerCommandBar, TwoDesignersTakeTurns)
{
    QuestionnaireDesigner* first = start();
    paneShows = 2;
    QuestionnaireDesigner* second = openAnother();
    EXPECT_EQ(first->paneView(), 2);
    EXPECT_TRUE(second->isActiveDesigner());
    EXPECT_FALSE(first->isActiveDesigner());

    paneShows = 1;
    pane.clear();
    activate(first);
    EXPECT_EQ(second->paneView(), 1);
    EXPECT_TRUE(first->isActiveDesigner());
    EXPECT_FALSE(second->isActiveDesigner());
    EXPECT_EQ(pane, (QStringList { "Connect", "SetView 2" }));

    pane.clear();
    activate(second);
    EXPECT_TRUE(second->isActiveDesigner());
    EXPECT_FALSE(first->isActiveDesigner());
    EXPECT_EQ(pane, (QStringList { "Connect", "SetView 1" }));

    // Closing the active one hands the spelling checker to the one that follows.
    QPointer<QuestionnaireDesigner> closing(second);
    bool cancel = false;
    second->Af_Unload(cancel);
    ASSERT_FALSE(cancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(closing.isNull());
    EXPECT_TRUE(first->isActiveDesigner());
    first->Af_Unload(cancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The designer the spelling checker follows belongs to the service set: a designer takes the
// checker from the one of its own set that had it, never from a designer made with another set (as
// another program's root makes), and one that is deleted leaves its set with nobody to tell.
TEST_F(DesignerCommandBar, TheSpellingCheckerPassesBetweenDesignersOfOneSet)
{
    QuestionnaireDesigner* first = openRich();
    QPointer<QuestionnaireDesigner> second = openRich();
    auto otherSet = std::make_shared<DesignerServices>(services());
    otherSet->spellingOwner = std::make_shared<DesignerSpellingOwner>();
    const std::unique_ptr<QuestionnaireDesigner> elsewhere(makeDesigner(otherSet));
    ASSERT_TRUE(elsewhere->Af_OpenFile(richQuestionnaire()));

    first->Form_Activate();
    elsewhere->Form_Activate();
    EXPECT_TRUE(first->isActiveDesigner()) << "a designer of another set took the checker";
    EXPECT_TRUE(elsewhere->isActiveDesigner());

    second->Form_Activate();
    EXPECT_FALSE(first->isActiveDesigner());
    EXPECT_TRUE(second->isActiveDesigner());
    EXPECT_TRUE(elsewhere->isActiveDesigner());

    delete second.data();
    first->Form_Activate();
    EXPECT_TRUE(first->isActiveDesigner());
    EXPECT_TRUE(elsewhere->isActiveDesigner());
}

// The questionnaire's language, as its file gives it, chooses the spelling dictionary at
// activation; a name with a path in it stays in the dictionary folder.
TEST_F(DesignerCommandBar, ALanguageFromTheFileStaysInTheDictionaryFolder)
{
    QuestionnaireDesigner* w = start();
    const QString dictionaries = appData().DictionaryDir;
    ASSERT_TRUE(QDir().mkpath(dictionaries));
    ASSERT_TRUE(QDir::cleanPath(dictionaries).startsWith(QDir::cleanPath(QDir::tempPath())));
    const QString inside = QDir(dictionaries).filePath(QStringLiteral("x.DCT"));
    const QString outside = QDir::cleanPath(QDir(dictionaries).filePath(QStringLiteral("../x.DCT")));
    for (const QString& path : { inside, outside }) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RecordingSpelling spelling;
    SpellingComponent* before = services().spelling;
    services().spelling = &spelling;
    w->questionnaire()->Properties()->Language = QStringLiteral("../x");
    openAnother();
    activate(w);
    services().spelling = before;
    QFile::remove(inside);
    QFile::remove(outside);
    ASSERT_FALSE(spelling.mainDictionaries().isEmpty());
    EXPECT_EQ(QDir::cleanPath(spelling.mainDictionaries().last()), QDir::cleanPath(inside));
}

} // namespace
