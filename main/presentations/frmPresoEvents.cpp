// The presentation window's activation, the events of its text view, its pop-up menus and the
// find of the main window in its text.
#include "presentations/frmPreso.h"

#include "appenv/App_Spelling.h"
#include "datastores/VlmSurvey.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/MenuState.h"
#include "model/Questionnaire.h"
#include "platform/SearchDescription.h"
#include "presentations/PresentationActivation.h"
#include "presentations/SlideListLook.h"
#include "reports/PresentationRegistry.h"
#include "richtext/RichText.h"
#include "richtextui/AutoCorrect.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SpellingDialogs.h"
#include "richtextui/TxEditing.h"
#include "websettings/WebProperties.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>

namespace {

constexpr int kLeftButton = 1;
constexpr int kEscape = 27;

QString procedure(const char* name)
{
    return QStringLiteral("Preso__s.") + QLatin1String(name);
}

// A step whose failure is not told: the next one runs.
template <typename F> void quietly(F&& f)
{
    try {
        f();
    } catch (const AppError&) {
    }
}

// Hands a press of the right mouse button on a control to the window.
class RightButtonFilter final : public QObject {
public:
    RightButtonFilter(std::function<void(const QPoint&)> pressed, QObject* parent)
        : QObject(parent)
        , mPressed(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                mPressed(mouse->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }

private:
    std::function<void(const QPoint&)> mPressed;
};

} // namespace

CommandBar* frmPreso::bar() const
{
    return mServices.commandBar ? mServices.commandBar() : nullptr;
}

void frmPreso::connectViewEvents()
{
    ImageList1 = std::make_unique<SlideKindIcons>();
    SlideList_Decorate(
        *lstTitles, *ImageList1,
        [this](int row) {
            if (mIndex == 0 || !mServices.registry)
                return -1;
            try {
                const PresentationState& state = mServices.registry->Presentations(mIndex);
                if (row < 0 || row >= state.SlideCount)
                    return -1;
                return int(state.slide(row + 1).Kind);
            } catch (const AppError&) {
                return -1;
            }
        },
        [this](int row) { return row < lstTitles->store().rows() ? lstTitles->store().text(row, 0) : QString(); });

    lstTitles->view()->viewport()->installEventFilter(
        new RightButtonFilter([this](const QPoint& at) { lstTitles_MouseDown(at); }, this));
    ctlDtaGrd->view()->viewport()->installEventFilter(
        new RightButtonFilter([this](const QPoint& at) { ctlDtaGrd_MouseDown(at); }, this));

    // A change the user makes in a slide is something to save.
    const auto changed = [this] {
        if (mIndex == 0)
            return;
        quietly([&] { mServices.registry->Presentations(mIndex).Modified = true; });
    };
    connect(ctlDtaGrd, &Grid::afterEdit, this, changed);

    // Every typed character through autocorrect; Esc also ends the format painter.
    connect(PresoTxControl, &RichTextView::keyTyped, this, [this, changed](int& code) {
        quietly([&] { AutoCorrect_TextBox_KeyPress(PresoTxControl, code); });
        if (code == kEscape) {
            quietly([this] { mServices.formatPainter->end(); });
            return;
        }
        if (code != 0)
            changed();
    });
    connect(PresoTxControl, &RichTextView::keyDown, this, [changed](int key, int) {
        if (key == Qt::Key_Delete)
            changed();
    });
    // The painter's format onto the selection when the left button comes up.
    connect(PresoTxControl, &RichTextView::mouseReleased, this, [this](int button, int, int, int) {
        if (button == kLeftButton && mServices.formatPainter->active())
            quietly([&] { mServices.formatPainter->apply(mViews.text()); });
    });
    // The font combos follow the caret: the name and size of the text there (none where mixed).
    connect(PresoTxControl, &RichTextView::selectionMoved, this, [this] {
        CommandBar* b = mActive ? bar() : nullptr;
        if (!b)
            return;
        quietly([&] {
            const RichText& tx = mViews.text();
            if (CommandBarTool* font = b->findTool(QStringLiteral("cbFont")))
                font->setText(tx.FontName());
            if (CommandBarTool* size = b->findTool(QStringLiteral("cbFontSize")))
                size->setText(tx.FontSize() == 0 ? QString() : QString::number(tx.FontSize()));
        });
    });
    connect(PresoTxControl, &RichTextView::textChanged, this, [this] { PresoTxControl->viewport()->update(); });
    // An edit the main window makes in the text (Cut, Paste, Clear, Undo, Insert ...) is something
    // to save too. Loading a slide also changes the text, but leaves no undo or redo step behind,
    // so the text counts as edited when steps are there once the change is over.
    connect(PresoTxControl, &RichTextView::textChanged, this, [this, changed] {
        QTimer::singleShot(0, this, [this, changed] {
            const QTextDocument* document = mViews.text().document();
            if (document && document->availableUndoSteps() + document->availableRedoSteps() > 0)
                changed();
        });
    });

    // Spelling while typing, told to this window while it is the active one.
    mSpelling = new SpellAsYouType(mPresentationServices.prompter, PresoTxControl);
    connect(mSpelling, &SpellAsYouType::typingError, this,
        [this](TypingError& error, bool& handled) { onTypingError(error, handled); });
}

void frmPreso::onTypingError(TypingError& error, bool& handled)
{
    if (mActive)
        quietly([&] { SpellCheckTypingError(PresoTxControl, error, handled); });
}

// --- activation -----------------------------------------------------------------------------

void frmPreso::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followActivation();
}

void frmPreso::followActivation()
{
    if (mFollowing)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    mFollowing = true;
    if (CommandBar* b = bar()) {
        quietly([&] {
            b->registerMenuBar(this, MenuState::menuBarOf(WindowKind::Presentation));
            if (area->activeSubWindow() == sub)
                b->showMenuBarFor(this);
        });
    }
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        const bool mine = active && active->widget() == this;
        if (mine && !mActive && !mUnloading)
            Form_Activate();
        else if (!mine && mActive)
            Form_Deactivate();
    });
    if (area->activeSubWindow() == sub)
        Form_Activate();
}

void frmPreso::Form_Activate()
{
    mActive = true;
    const auto step = [](const auto& run) { guarded(procedure("Form_Activate"), run); };
    if (CommandBar* b = bar()) {
        InstallationFacts& facts = mServices.installation ? *mServices.installation : InstallationFacts::current();
        step([&] { PresentationWindow_ActivateTools(*b, facts); });
    }
    // The speller checks the text view in the language of the survey's questionnaire.
    step([&] {
        const std::shared_ptr<Questionnaire> questionnaire = mSurvey ? mSurvey->GetQuestionnaire() : nullptr;
        if (questionnaire && questionnaire->Properties())
            SetDictionaryLanguage(*mServices.spelling, questionnaire->Properties()->Language);
    });
    // The tools of the slide on view, then the menu state.
    step([&] {
        if (mIndex != 0)
            applyToolStates(PresentationMenu_VisibleSlideTools(Preso_CurPresoOrSlideTyp(context())));
    });
    UpdateMenus();
}

void frmPreso::Form_Deactivate()
{
    mActive = false;
}

// --- pop-up menus ---------------------------------------------------------------------------

void frmPreso::lstTitles_MouseDown(const QPoint& global)
{
    guarded(procedure("lstTitles_MouseDown"), [&] {
        if (CommandBar* b = bar())
            b->band(QStringLiteral("mnuListTitles")).popup(global);
    });
}

void frmPreso::ctlDtaGrd_MouseDown(const QPoint& global)
{
    guarded(QStringLiteral("ctlDtaGrd_MouseDown"), [&] {
        if (CommandBar* b = bar())
            b->band(QStringLiteral("mnuPresoTable")).popup(global);
    });
}

// --- find -----------------------------------------------------------------------------------

int frmPreso::Af_Find(SearchDescription& search)
{
    return mServices.findInText(search);
}

bool frmPreso::Af_Replace(SearchDescription& search)
{
    const int before = search.ReplaceCount;
    if (!mServices.replaceInText(search))
        return false;
    if (search.ReplaceCount != before && mIndex != 0)
        quietly([&] { mServices.registry->Presentations(mIndex).Modified = true; });
    return true;
}

void frmPreso::Af_ReplaceAll(SearchDescription& search)
{
    const int before = search.ReplaceCount;
    if (!mServices.replaceAllInText(search))
        return;
    if (search.ReplaceCount != before && mIndex != 0)
        quietly([&] { mServices.registry->Presentations(mIndex).Modified = true; });
}
