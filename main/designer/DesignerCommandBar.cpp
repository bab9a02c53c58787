// The designer in the main window's command bar: what it shows and enables when it becomes the
// active window, the File tool states, the menu bands and combos it answers, and its keys.
#include "DesignerServices.h"
#include "QuestionnaireDesigner.h"

#include "appenv/App_Spelling.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/QuickStyleCombo.h"
#include "mainwindow/WindowActivation.h"
#include "model/Questionnaire.h"
#include "platform/CommonDialogs.h"
#include "platform/TextSelection.h"
#include "richtext/QuickStyle.h"
#include "richtext/QuickStyles.h"
#include "richtext/TX9_TextHelpers.h"
#include "richtextui/RichTextView.h"
#include "styledtext/QuickStyleApply.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <iterator>

namespace {

constexpr int kCtrl = 2;
constexpr int kKeyD = 68;
constexpr int kKeyW = 87;
constexpr int kKeyF12 = 123;

// The shift state of a key event as the window's key handler counts it: 1 Shift, 2 Ctrl, 4 Alt.
int shiftOf(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= kCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

// The key code of a key event: letters by their capital, F12 as 123.
int keyCodeOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key == Qt::Key_F12)
        return kKeyF12;
    return 0;
}

// "QD.Show Source Tab" and "QD.Show XML Tab": 0 or 1, anything else 0.
bool tabSetting(const char* key)
{
    return AppCon_GetInt(QLatin1String(key), 0, 0, 1) != 0;
}

} // namespace

void QuestionnaireDesigner::releaseSpelling()
{
    mSpellCheck = false;
    if (services().spellingOwner->designer != this)
        return;
    services().spellingOwner->designer = nullptr;
}

CommandBar* QuestionnaireDesigner::bar() const
{
    return mServices->mainBar();
}

// --- Activation --------------------------------------------------------------------------------

void QuestionnaireDesigner::followActivation()
{
    // The designer's own menu bar shows while it is the active window.
    const bool active
        = Win_FollowActivation(this, mFollowingActivation, bar(), WindowKind::Designer, [this](bool mine) {
              if (!mine && mSpellCheck) {
                  // A closing window only lets go: a designer that follows it takes the spelling
                  // checker, else the closing one gives it up when it is deleted.
                  if (mUnloading)
                      mSpellCheck = false;
                  else
                      Form_Deactivate();
              } else if (mine && !mSpellCheck && !mUnloading) {
                  Form_Activate();
              }
          });
    if (active && !mSpellCheck)
        Form_Activate();
}

void QuestionnaireDesigner::Form_Activate()
{
    try {
        // The designer that was active lets go first, so that it keeps the pane's view it left
        // and not the one this designer is about to show (the windows hear of the change in the
        // order they were opened).
        if (QuestionnaireDesigner* before = services().spellingOwner->designer;
            before && before != this && before->mSpellCheck) {
            if (before->mUnloading)
                before->mSpellCheck = false;
            else
                before->Form_Deactivate();
        }
        if (CommandBar* b = bar()) {
            MenuState(*b, InstallationFacts::current()).ActivateWindowKind(WindowKind::Designer);
            b->tool(QStringLiteral("miFPublishToWeb")).setEnabled(true);
            CommandBarBand& own = b->band(QStringLiteral("tbQstWri"));
            own.setVisible(true);
            own.setFlags(MenuState::kToolbarFlags);
            CommandBarBand& pane = b->band(QStringLiteral("tbQstProp"));
            pane.setFlags(MenuState::kPaneFlags);
            pane.setVisible(b->tool(QStringLiteral("miVTaskPane")).checked());
            for (const char* name : { "miFPreviewInBrowser", "miTOfficeLinks", "miFVersions" })
                b->tool(QLatin1String(name)).setEnabled(true);
            b->recalcLayout();
        }
        // The spelling checker's events come to this window only (its Normal view is checked as
        // the user types by the watcher the window made for it).
        mSpellCheck = true;
        services().spellingOwner->designer = this;
        if (mQuestionnaire)
            SetDictionaryLanguage(*services().spelling, DesignerLanguageName(mQuestionnaire->Properties()->Language));
        Af_Update();
        if (!isVisible())
            show();
        if (mViews->TabView()->currentIndex() == DesignerViewSet::NormalView)
            mViews->TXNormalView()->setFocus();
        UpdateMenus();
        if (mQuestionnaire) {
            services().paneConnect(*mQuestionnaire);
        }
        QCoreApplication::processEvents();
        Form_Resize();
        services().paneSetView(mPaneView);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("frmQstWri_Ex.Form_Activate"));
    }
}

void QuestionnaireDesigner::Form_Deactivate()
{
    mPaneView = services().paneCurrentView();
    mSpellCheck = false;
}

void QuestionnaireDesigner::Af_Update()
{
    mViews->TabView()->setTabVisible(DesignerViewSet::EmailView, true);
    mViews->TabView()->setTabVisible(DesignerViewSet::PaperView, true);
    mViews->TabView()->setTabVisible(DesignerViewSet::SourceView, tabSetting("QD.Show Source Tab"));
    mViews->TabView()->setTabVisible(DesignerViewSet::XmlView, tabSetting("QD.Show XML Tab"));
    CommandBar* b = bar();
    if (!b)
        return;
    InstallationFacts& facts = InstallationFacts::current();
    const bool own = facts.isVelmora();
    const bool scanner = facts.isDOZedorid();
    const bool handheld = facts.isFieldtallyInstalled();
    for (const char* name : { "miIPipedAnswer", "miIPipedPanelField", "miIPipedChoices", "miQBranching",
             "miQTHeadingInsert", "miQTHeadingDelete", "miQTCategoryInsert", "miQTCategoryDelete", "miQTSideDelete",
             "miQTSideLeft", "miQTSideRight" })
        b->tool(QLatin1String(name)).setVisible(own);
    CommandBarTool& triggers = b->tool(QStringLiteral("miQTriggers"));
    triggers.setVisible(own);
    triggers.setEnabled(own);
    b->tool(QStringLiteral("miFCreateDataDictionary")).setEnabled(true);
    const QString handheldReason = handheld ? QString() : ApplicationData::FieldtallyMissingReason();
    CommandBarTool& toHandheld = b->tool(QStringLiteral("miFTransferToHandheld"));
    toHandheld.setEnabled(handheld);
    toHandheld.setDisabledReason(handheldReason);
    CommandBarTool& toScanner = b->tool(QStringLiteral("miFTransferToScanner"));
    toScanner.setVisible(scanner);
    toScanner.setEnabled(scanner);
    b->tool(QStringLiteral("miQQuestionLooping")).setVisible(scanner);
    CommandBarTool& glossary = b->tool(QStringLiteral("miQGlossary"));
    glossary.setVisible(own);
    glossary.setEnabled(handheld);
    glossary.setDisabledReason(handheldReason);
    b->tool(QStringLiteral("miQRDCProperties")).setVisible(appData().IsDOZedoridRDC);
    b->recalcLayout();
    mMenus.UpdateViewMenu();
}

// --- Tool states -------------------------------------------------------------------------------

void QuestionnaireDesigner::UpdateFileMenu()
{
    setWindowModified(hasUnsavedChanges());
    // Only the active designer sets the shared tools.
    if (!mSpellCheck)
        return;
    CommandBar* b = bar();
    if (!b)
        return;
    const int view = mViews->TabView()->currentIndex();
    // The Normal view prints on its own paper, as the other text views do.
    b->tool(QStringLiteral("miFPageSetup"))
        .setEnabled(view == DesignerViewSet::NormalView || view == DesignerViewSet::WebView
            || view == DesignerViewSet::PaperView || view == DesignerViewSet::XmlView);
    // A questionnaire without a file can always be saved: Save asks for its name.
    b->tool(QStringLiteral("miFSave"))
        .setEnabled(hasUnsavedChanges() || (mQuestionnaire && mQuestionnaire->QueFilepath.isEmpty()));
    b->tool(QStringLiteral("miFPrint")).setEnabled(true);
    b->tool(QStringLiteral("miFPrintShortcut")).setEnabled(true);
    b->tool(QStringLiteral("miFPrintPreview"))
        .setEnabled(
            ((view == DesignerViewSet::WebView || view == DesignerViewSet::XmlView) && mViews->canPrintPreview())
            || view == DesignerViewSet::NormalView || view == DesignerViewSet::EmailView
            || view == DesignerViewSet::PaperView || view == DesignerViewSet::SourceView);
}

void QuestionnaireDesigner::UpdateMenus()
{
    UpdateFileMenu();
    mMenus.UpdateEditMenu();
    mMenus.UpdateViewMenu();
    mMenus.UpdateInsertMenu();
    mMenus.UpdateFormatMenu();
    mMenus.UpdateToolsMenu();
    mMenus.UpdateQDTableMenu();
    mMenus.UpdateQuestionnaireMenu();
}

bool QuestionnaireDesigner::BandOpen(CommandBarBand& Band, bool&)
{
    if (Band.name() == QLatin1String("mnuTXTable"))
        mMenus.UpdateTxTableMenu();
    else if (Band.name() == QLatin1String("mnuQDTable"))
        mMenus.UpdateQDTableMenu();
    return true;
}

bool QuestionnaireDesigner::ComboBoxSelectionChange(CommandBarTool& Tool)
{
    const QString& name = Tool.name();
    if (name == QLatin1String("cbStyle")) {
        auto chosenStyle = [&Tool] { return Tool.itemData(int(Tool.list().indexOf(Tool.text()))); };
        mTyping->setCurrentStyle(chosenStyle());
        if (mTyping->styleComboLive()) {
            const int steps = mTXNormal.UndoCount();
            {
                // The lines re-styled, or the item inserted, go away with one Undo.
                const RichTextUndoStep step(mTXNormal);
                if (mTXNormal.SelLength() != 0) {
                    QStyleEx_Apply(prompts(), mTXNormal, mTyping->currentStyle());
                    mTyping->setCurrentStyle(chosenStyle());
                    if (CommandBar* b = bar())
                        QStyleEx_ShowStyle(*b, mTyping->currentStyle());
                } else if (mTyping->currentStyle() >= 0 && mTyping->currentStyle() < kQuickStyleSlots
                    && QuickStyles()[size_t(mTyping->currentStyle())].Insertable) {
                    QStyleEx_Insert(mTXNormal, mTyping->currentStyle(), QString(), true);
                }
            }
            // The style writes under the bracket switch; what it wrote is the user's edit all
            // the same (a refused style wrote nothing).
            if (mTXNormal.UndoCount() != steps)
                mTyping->markChanged();
        }
    } else if (name == QLatin1String("cbFont")) {
        // The Normal view's selection, whatever view is shown.
        mTXNormal.setFontName(Tool.text());
    } else if (name == QLatin1String("cbFontSize")) {
        TX9_SetFontSize(prompts(), mTXNormal, Tool.text());
    } else if (name == QLatin1String("miVZoomCombo")) {
        QString text = Tool.text();
        text.remove(QLatin1Char('%'));
        bool ok = false;
        const int zoom = text.trimmed().toInt(&ok);
        if (!ok)
            throw AppError(13, QStringLiteral("Type mismatch"));
        switch (mViews->TabView()->currentIndex()) {
        case DesignerViewSet::NormalView:
            mTXNormal.setZoomFactor(zoom);
            break;
        case DesignerViewSet::EmailView:
            mViews->TXEmail().setZoomFactor(zoom);
            break;
        case DesignerViewSet::PaperView:
            mViews->TXPaper().setZoomFactor(zoom);
            break;
        case DesignerViewSet::SourceView:
            mViews->TXSource().setZoomFactor(zoom);
            break;
        default:
            break;
        }
    } else {
        Debug_ConditionFailure(QLatin1String("QD combo box: ") + name);
    }
    mMenus.UpdateFormatMenu();
    // The user goes on typing where the text was, not in the box just used.
    mViews->focusCurrentText();
    return true;
}

// --- Keys --------------------------------------------------------------------------------------

bool QuestionnaireDesigner::Form_KeyDown(int KeyCode, int Shift)
{
    if (KeyCode == kKeyD && Shift == kCtrl) {
        if (mViews->TabView()->currentIndex() != DesignerViewSet::NormalView)
            return false;
        try {
            std::unique_ptr<TextSelection> text = TextSelection::of(mViews->TXNormalView());
            QFont font = text->charFormat().font();
            if (Prompt_FontDialog(font)) {
                QTextCharFormat format;
                format.setFont(font);
                text->mergeCharFormat(format);
            }
        } catch (const AppError&) {
        }
        return true;
    }
    if (KeyCode == kKeyW && Shift == kCtrl) {
        // Later in the event loop: the window may be gone after its close.
        QMetaObject::invokeMethod(
            this,
            [this] {
                bool cancel = false;
                Af_Unload(cancel);
            },
            Qt::QueuedConnection);
        return true;
    }
    if (KeyCode == kKeyF12) {
        QD_FileSave(QString());
        return true;
    }
    return false;
}

bool QuestionnaireDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == mViews->TabView()->tabBar() || watched == mViews->TXNormalView()
            || watched == mViews->TXPaperView())) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(keyCodeOf(key->key()), shiftOf(key->modifiers())))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QuestionnaireDesigner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followActivation();
}
