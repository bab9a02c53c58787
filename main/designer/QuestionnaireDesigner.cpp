#include "QuestionnaireDesigner.h"

#include "DesignerModelHistory.h"
#include "DesignerOutput.h"
#include "DesignerServices.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/FileName.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/RecentFiles.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireOpening.h"
#include "richtext/RichTextFileKinds.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextUnits.h"
#include "richtext/TX9_TextHelpers.h"
#include "richtextui/RichTextRuler.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SpellingDialogs.h"
#include "webgen/RichTextViews.h"
#include "websettings/WebEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kFileAccessError = 75;

// Page sizes and margins of the views, in twips.
constexpr int kLetterWidth = 12240;
constexpr int kLetterHeight = 15840;
constexpr int kInch = 1440;
// The part of its width the Paper view's page fills.
constexpr double kPaperFill = 0.9;

QString procedure(const char* name)
{
    return QLatin1String("frmQstWri_Ex.") + QLatin1String(name);
}

// The tab stops of the Normal view and the paper form: a half inch, three quarters, then every
// half inch from an inch and a half.
QList<int> normalTabStops()
{
    QList<int> stops { 720, 1080 };
    for (int n = 3; n <= 14; ++n)
        stops << 720 * n;
    return stops;
}

void tellInUse(Prompter& prompts, const QString& fileName)
{
    prompts.message({ QLatin1String("The document ") + fileName
            + QLatin1String(" is in use by another application and cannot be accessed."),
        appBranding().ProductNameBase, PromptIcon::Warning });
}

} // namespace

QuestionnaireDesigner::QuestionnaireDesigner(std::shared_ptr<const DesignerServices> services, QWidget* parent)
    : QWidget(parent)
    , mServices(std::move(services))
    , mViews(std::make_unique<DesignerViewSet>(*mServices, mTXNormal, this))
    , mMenus(
          *mViews, mTXNormal, [this] { return mSpellCheck ? bar() : nullptr; }, [this] { return mQuestionnaire.get(); })
{
    setWindowTitle(QStringLiteral("Questionnaire"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mViews->TabView());

    // Every change of the current tab, by code or by a click, produces the new view.
    connect(mViews->TabView(), &QTabWidget::currentChanged, this, [this](int tab) {
        TabView_Switch(mViews->followShownTab(tab), tab);
        TabView_Click();
    });
    // The keys of the tab strip, the Normal view and the Paper view reach the window's handler.
    mViews->TabView()->tabBar()->installEventFilter(this);
    mViews->TXNormalView()->installEventFilter(this);
    mViews->TXPaperView()->installEventFilter(this);

    // Typing in the Normal view: the window's key press (autocorrect first) before the view's own
    // key handling, then the spelling checker with its typing-error handler; the caret, the mouse
    // and the pictures of the views.
    DesignerTypingOwner owner;
    owner.window = this;
    owner.bar = [this] { return bar(); };
    owner.active = [this] { return mSpellCheck; };
    owner.unloading = [this] { return mUnloading; };
    owner.spelling = [this] { return mSpelling; };
    owner.questionnaire = [this] { return mQuestionnaire.get(); };
    owner.changed = [this] {
        mTextChanged = true;
        UpdateFileMenu();
    };
    owner.questionnaireChanged = [this] {
        if (mQuestionnaire)
            mQuestionnaire->IsDirty = true;
        UpdateFileMenu();
    };
    owner.isChanged = [this] { return mTextChanged; };
    owner.parse = [this] { parseNow(); };
    mTyping = std::make_unique<DesignerTyping>(*mServices, *mViews, mTXNormal, mMenus, std::move(owner));
    mSpelling = new SpellAsYouType(prompts(), mViews->TXNormalView());
    connect(mSpelling, &SpellAsYouType::typingError, this,
        [this](TypingError& error, bool& handled) { mSpellCheck_TypingError(error, handled); });
    DesignerModelHistory::Hooks history;
    history.prompts = &prompts();
    history.questionnaire = [this] { return mUnloading ? nullptr : mQuestionnaire.get(); };
    history.restore = [this](std::shared_ptr<Questionnaire> questionnaire, bool followsText) {
        takeBack(std::move(questionnaire), followsText);
    };
    mHistory = std::make_unique<DesignerModelHistory>(mTXNormal, std::move(history));
    // The tables follow the Normal view's width, which the view sets as it is laid out.
    connect(&mTXNormal, &RichText::pageLayoutChanged, this, [this] {
        if (!mUnloading)
            mViews->fitNormalTablesToNewWidth();
    });
}

QuestionnaireDesigner::~QuestionnaireDesigner()
{
    mHistory.reset();
    releaseSpelling();
    // The views go before the controls they show.
    mViews.reset();
}

// --- Opening -----------------------------------------------------------------------------------

bool QuestionnaireDesigner::Af_OpenFile(const QString& FileName, bool IsTemplate)
{
    try {
        if (!FileName.isEmpty() && !QFileInfo::exists(FileName)) {
            prompts().message({ QLatin1String("Can not locate the file. Please select 'Open other file...' and "
                                              "choose another file.\r\n\r\n")
                    + FileName,
                QStringLiteral("File Error"), PromptIcon::Warning });
            discard();
            return false;
        }
        // Every opening makes sure there is a default web environment (the first use sets it up).
        CreateDefaultEnvironment(*services().environmentSetup, *services().opening->services.webEnvironments);

        const QString ext = FileName_Ext(FileName).toUpper();
        if (DesignerIsQuestionnaireExtension(ext)) {
            std::shared_ptr<Questionnaire> read;
            QString path = FileName;
            if (!OpenQuestionnaire(prompts(), *mServices->opening, read, path) || !read) {
                discard();
                return false;
            }
            if (IsTemplate)
                read->QueFilepath.clear();
            else
                RecentFiles_Add(FileName);
            Af_Open(read, false);
            return true;
        }
        if (const std::optional<RichTextFormat> format = RichText_FormatOfExtension(ext)) {
            mQuestionnaire = Questionnaire::New(prompts(), services().opening->services);
            Form_Load();
            const RichText::LoadResult loaded = [&] {
                RichTextBracket quiet(mTXNormal);
                return mTXNormal.Load(FileName, 0, *format);
            }();
            if (loaded.error == RichText::LoadError::Unreadable) {
                tellInUse(prompts(), FileName);
            } else if (!loaded) {
                Questionnaire_TellCannotOpen(prompts(), FileName, loaded.detail);
                discard();
                return false;
            }
            Af_Open(mQuestionnaire, true);
            return true;
        }
        if (ext.isEmpty()) {
            Af_Open(Questionnaire::New(prompts(), services().opening->services), false);
            return true;
        }
        prompts().message(
            { QStringLiteral("Unrecognized Format"), QStringLiteral("Open Questionnaire"), PromptIcon::Warning });
        discard();
        return false;
    } catch (const AppError& e) {
        if (e.number() == kFileAccessError)
            tellInUse(prompts(), FileName);
        Debug_Log(e.number(), e.text(), procedure("Af_OpenFile"));
        return !mDiscarded;
    }
}

void QuestionnaireDesigner::Af_Open(std::shared_ptr<Questionnaire> questionnaire, bool Parse)
{
    try {
        mViews->startPreviewFiles();
        // Where the questions stand is known again at the next parse.
        mPlaces.reset();
        mQuestionnaire = std::move(questionnaire);
        Form_Load();
        setCaption(mQuestionnaire ? mQuestionnaire->QueFilepath : QString());
        // What is rendered into the working copy is laid out for the window.
        mTXTemp.setPageSize(RichTextUnits::toTwips(std::max(width(), 1)), mTXTemp.PageHeight());
        if (Parse) {
            mTextChanged = true;
            QD_Parse();
        } else if (mQuestionnaire) {
            GenTX_Normal(*mQuestionnaire, mTXTemp);
            RichTextBracket quiet(mTXNormal);
            mTXNormal.LoadFromMemory(mTXTemp.SaveToMemory(RichTextFormat::Copy));
            mTXNormal.setSelStart(0);
            mViews->fitNormalTables();
        }
        if (mQuestionnaire)
            mQuestionnaire->IsDirty = false;
        // Undo starts from the text as it is now, which the questionnaire follows.
        mHistory->start();
        // A designer opened into the active window was activated before it had a questionnaire:
        // the property pane is bound to the one it now shows (a parse above has bound it already).
        if (!Parse && mQuestionnaire && isActiveDesigner()) {
            services().paneConnect(*mQuestionnaire);
        }
        mTextChanged = false;
        UpdateFileMenu();
        UpdateMenus();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("Af_Open"));
    }
}

void QuestionnaireDesigner::Form_Load()
{
    if (mLoaded)
        return;
    mLoaded = true;
    auto attempt = [](const auto& step) {
        try {
            step();
        } catch (const AppError&) {
        }
    };
    attempt([this] { DocumentWindows::setKind(this, kKind); });
    const QString font = RichText_DefaultFamily();
    for (RichText* tx : { &mTXNormal, &mTXTemp }) {
        attempt([&] {
            RichTextBracket quiet(*tx);
            tx->setFontName(font);
            tx->setPageSize(0, kLetterHeight);
            tx->setPageMargins(0, tx->PageMarginT(), 0, tx->PageMarginB());
            tx->setTableGridLines(true);
            tx->setReadOnly(false);
            tx->paragraphs().setTabStops(normalTabStops());
        });
    }
    // The working copy is only written into and read (the parse reads a copy of the Normal
    // view there); nothing shows it, so a whole copy loaded into it is not laid out.
    mTXTemp.setLaysOutLoads(false);
    DesignerViewSet& views = *mViews;
    views.TXNormalView()->setScrollBars(2);
    attempt([&views] {
        RichText& email = views.TXEmail();
        RichText& paper = views.TXPaper();
        RichText& source = views.TXSource();
        for (RichText* tx : { &email, &source }) {
            tx->setFontName(QStringLiteral("Courier"));
            tx->setFontSize(10);
            tx->setReadOnly(true);
        }
        email.setPageSize(kLetterWidth, kLetterHeight);
        source.setPageSize(2 * kLetterWidth, kLetterHeight);
        paper.setFontName(RichText_DefaultFamily());
        paper.setPageSize(kLetterWidth, kLetterHeight);
        paper.setTableGridLines(false);
        paper.setReadOnly(true);
        paper.paragraphs().setTabStops(normalTabStops());
        for (RichText* tx : { &email, &paper, &source })
            tx->setPageMargins(kInch, tx->PageMarginT(), kInch, tx->PageMarginB());
    });
    views.TXEmailView()->setScrollBars(3);
    views.TXPaperView()->setScrollBars(2);
    views.TXSourceView()->setScrollBars(3);
    for (DesignerBrowser* b : { views.WebPreview(), views.XMLPreview() }) {
        if (b)
            attempt([b] { b->navigate(QStringLiteral("about:")); });
    }
    mTyping->setStyleComboLive(true);
}

void QuestionnaireDesigner::discard()
{
    mDiscarded = true;
    mUnloading = true;
    mQuestionnaire.reset();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}

// --- Parsing and the views ---------------------------------------------------------------------

void QuestionnaireDesigner::QD_Parse()
{
    if (!mTextChanged)
        return;
    parseNow();
}

bool QuestionnaireDesigner::parseNow()
{
    // The parse works on a copy, so the Normal view's caret and selection stay as they are.
    mTXTemp.LoadFromMemory(mTXNormal.SaveToMemory(RichTextFormat::Copy));
    // The questionnaire replaced is read first: Undo gives back what the parse leaves behind.
    DesignerModelHistory::Parse mark = mHistory->beforeParse(mQuestionnaire.get());
    DesignerParse parsed = services().parse(mTXTemp, mQuestionnaire.get());
    // A parse that gives nothing keeps the questionnaire the window has, and the text stays
    // marked as changed, so the next parse tries again.
    if (!parsed.questionnaire)
        return false;
    mQuestionnaire = std::move(parsed.questionnaire);
    mPlaces = std::make_shared<QList<DesignerHeadingPlace>>(std::move(parsed.places));
    verifyRules(*mQuestionnaire);
    mHistory->afterParse(std::move(mark), *mQuestionnaire);
    services().paneConnect(*mQuestionnaire);
    mQuestionnaire->IsDirty = true;
    mTextChanged = false;
    UpdateFileMenu();
    return true;
}

void QuestionnaireDesigner::verifyRules(Questionnaire& questionnaire)
{
    questionnaire.VerifyDestinations();
    questionnaire.VerifyBranching();
    questionnaire.VerifyTriggers();
    questionnaire.VerifyChoiceConditions();
    if (appData().IsDOZedorid)
        questionnaire.VerifyLooping();
}

void QuestionnaireDesigner::takeBack(std::shared_ptr<Questionnaire> questionnaire, bool followsText)
{
    mQuestionnaire = std::move(questionnaire);
    mPlaces.reset();
    // The rules are checked against the questions of the text they were read from; any other
    // text is read into the questionnaire at the next parse, which checks them then.
    if (followsText)
        verifyRules(*mQuestionnaire);
    mQuestionnaire->IsDirty = true;
    mTextChanged = !followsText;
    services().paneConnect(*mQuestionnaire);
    UpdateFileMenu();
}

void QuestionnaireDesigner::setCaption(const QString& path)
{
    Win_SetCaption(this, kKind, path);
    setWindowTitle(windowTitle() + QLatin1String("[*]"));
}

QString QuestionnaireDesigner::caption() const
{
    return windowTitle().remove(QStringLiteral("[*]"));
}

bool QuestionnaireDesigner::hasUnsavedChanges() const
{
    return mTextChanged || (mQuestionnaire && mQuestionnaire->IsDirty);
}

// --- Resizing and closing ----------------------------------------------------------------------

void QuestionnaireDesigner::Form_Resize()
{
    if (mUnloading)
        return;
    try {
        RichText& paper = mViews->TXPaper();
        const int pageWidth = paper.PageWidth();
        const int controlWidth = RichTextUnits::toTwips(mViews->TXPaperView()->width());
        if (pageWidth > 0 && controlWidth > 0)
            paper.setZoomFactor(int(std::nearbyint(controlWidth * kPaperFill / pageWidth * 100.0)));
    } catch (const AppError&) {
    }
    mViews->fitNormalTables();
}

void QuestionnaireDesigner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void QuestionnaireDesigner::Form_Unload(bool& Cancel)
{
    try {
        Cancel = false;
        if (hasUnsavedChanges()) {
            const QString shown = caption();
            switch (prompts().message(
                { QLatin1String("Do you want to save the changes you made to ") + shown + QLatin1String("?"),
                    appBranding().ProductNameBase, PromptIcon::Warning, PromptButtons::YesNoCancel })) {
            case PromptAnswer::Yes:
                // Only the questionnaire file itself counts: an export chosen in the save dialog
                // leaves the questionnaire unsaved, and the window open.
                Cancel = !QD_FileSave(mQuestionnaire ? mQuestionnaire->QueFilepath : QString()) || hasUnsavedChanges();
                break;
            case PromptAnswer::No:
                break;
            default:
                Cancel = true;
                break;
            }
        }
        // The outcome of this request only; the next request asks again.
        mCloseCancelled = Cancel;
        if (Cancel)
            return;
        mUnloading = true;
        mQuestionnaire.reset();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("Form_Unload"));
    }
}

void QuestionnaireDesigner::closeEvent(QCloseEvent* event)
{
    Win_CloseEvent(event, mUnloading, [this](bool& cancel) { Form_Unload(cancel); });
}

void QuestionnaireDesigner::Af_Unload(bool& Cancel)
{
    // The window's own close (or its MDI frame's, which closes the window first) runs the prompt;
    // Cancel says whether the window is still there.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool closed = sub ? sub->close() : close();
    Cancel = !closed;
    QCoreApplication::processEvents();
}
