#include "designer/DesignerTyping.h"

#include "designer/DesignerMenuState.h"
#include "designer/DesignerServices.h"
#include "designer/DesignerViewSet.h"

#include "answers/SurveyImage.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "mainwindow/QuickStyleCombo.h"
#include "model/Questionnaire.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/TX9_TextHelpers.h"
#include "richtextui/AutoCorrect.h"
#include "richtextui/ImageProperties.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SpellingDialogs.h"
#include "richtextui/TxEditing.h"
#include "styledtext/StyledTextReaders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

QString procedure(const char* name)
{
    return QLatin1String("frmQstWri_Ex.") + QLatin1String(name);
}

// One step of the key-press handling: an error in it is reported and the next step runs.
template <typename F> void step(const char* name, F&& f)
{
    guarded(procedure(name), std::forward<F>(f));
}

// The laid-out line that holds the caret; the last line when the caret is past the text.
int caretLine(RichText& tx)
{
    const int line = tx.LineFromPosition(tx.SelStart());
    return line < 0 ? tx.LineCount() - 1 : line;
}

// The text of the caret's paragraph, wrapped lines joined.
QString caretParagraph(RichText& tx)
{
    int line = caretLine(tx);
    return line < 0 ? QString() : TX9_GetLineText(tx, line).text;
}

} // namespace

DesignerTyping::DesignerTyping(const DesignerServices& services, DesignerViewSet& views, RichText& normal,
    DesignerMenuState& menus, DesignerTypingOwner owner)
    : mServices(services)
    , mViews(views)
    , mTXNormal(normal)
    , mMenus(menus)
    , mOwner(std::move(owner))
{
    RichTextView* normalView = mViews.TXNormalView();
    connect(normalView, &RichTextView::textChanged, this, &DesignerTyping::onNormalTextChanged);
    // The questions the user types reach the model (and the pane's list) once the typing pauses.
    mFollowTyping = new QTimer(mOwner.window);
    mFollowTyping->setObjectName(QStringLiteral("followTyping"));
    mFollowTyping->setSingleShot(true);
    mFollowTyping->setInterval(kFollowTypingMs);
    connect(mFollowTyping, &QTimer::timeout, this, [this] { followTyping(); });
    // Typing in the Normal view: the window's key press (autocorrect first) before the view's own
    // key handling; the caret, the mouse and the pictures of the views.
    connect(normalView, &RichTextView::keyTyped, this, [this](int& code) { TXNormal_KeyPress(code); });
    connect(normalView, &RichTextView::selectionMoved, this, [this] { TXNormal_SelChange(); });
    connect(normalView, &RichTextView::mouseReleased, this,
        [this](int button, int shift, int x, int y) { TXNormal_MouseUp(button, shift, x, y); });
    connect(normalView, &RichTextView::fieldNotification, this, [this](int) { TXNormal_EditRefresh(); });
    connect(normalView, &RichTextView::pictureDoubleClicked, this,
        [this](int position) { TXNormal_PictureDoubleClick(position); });
    connect(normalView, &RichTextView::fieldActivated, this, [this](int) { TXNormal_FieldActivated(); });
    for (RichTextView* view : { mViews.TXEmailView(), mViews.TXSourceView() }) {
        connect(view, &RichTextView::mouseReleased, this,
            [this, view](int button, int, int x, int y) { TXOther_MouseUp(view, button, x, y); });
    }
}

// --- The text changed -----------------------------------------------------------------------------

void DesignerTyping::onNormalTextChanged()
{
    // Changes the window makes itself run under the bracket switch and are not the user's.
    if (mTXNormal.Bracket())
        return;
    mOwner.changed();
    mFollowTyping->start();
}

void DesignerTyping::markChanged()
{
    mOwner.changed();
    mFollowTyping->start();
}

void DesignerTyping::followTyping()
{
    // Only the active designer's questions are listed, and only while its text is what the user
    // works on; a parse that gives nothing leaves the text marked as changed.
    if (!mOwner.isChanged() || mOwner.unloading() || !mOwner.active()
        || mViews.TabView()->currentIndex() != DesignerViewSet::NormalView)
        return;
    // A dialog that is open works on the questionnaire as it stands: the parse waits for it.
    if (QApplication::activeModalWidget()) {
        mFollowTyping->start();
        return;
    }
    guarded(procedure("QD_Parse"), [&] { mOwner.parse(); });
}

void DesignerTyping::showStyle(int style)
{
    if (CommandBar* commandBar = mOwner.active() ? mOwner.bar() : nullptr)
        QStyleEx_ShowStyle(*commandBar, style);
}

// --- The caret moved ------------------------------------------------------------------------------

void DesignerTyping::TXNormal_SelChange()
{
    // The program's own series of changes, and the handling's own changes below, are not the
    // user's moves.
    if (mTXNormal.Bracket() || mInSelChange || mOwner.unloading())
        return;
    mInSelChange = true;
    mStyleComboLive = false;
    guarded(procedure("TXNormal_SelChange"), [&] {
        if (const int field = mTXNormal.fields().FieldAtCaret(); field != 0)
            QD_ClearPlaceholder(field);
        // The style is read with the caret at its line's start; the user's selection comes back
        // as it was, its anchor included, so a selection being dragged goes on.
        const QTextCursor selection = mTXNormal.selectionCursor();
        mCurrentStyle = QD_GetStyle();
        if (mTXNormal.selectionCursor() != selection) {
            const RichTextBracket quiet(mTXNormal);
            mTXNormal.setSelectionCursor(selection);
        }
        // The line a list was ended on shows no name until the user types on it or leaves it.
        mListEnded = mListEnded && mTXNormal.SelLength() == 0 && caretParagraph(mTXNormal).isEmpty();
        showStyle(mListEnded ? QuickStyleNo::Plain : mCurrentStyle);
        mMenus.UpdateEditMenu();
        mMenus.UpdateInsertMenu();
        mMenus.UpdateFormatMenu();
    });
    mStyleComboLive = true;
    mInSelChange = false;
}

void DesignerTyping::QD_ClearPlaceholder(int field)
{
    if (mTXNormal.fields().FieldTag(field) != QLatin1String("Place Holder"))
        return;
    mTXNormal.fields().setCurrentField(field);
    // The grey prompt goes with its field: the cell is left empty for the user's text.
    mTXNormal.fields().FieldRemove(field, false);
    mTXNormal.setSelLength(0);
    mTXNormal.setTextColor(0);
}

int DesignerTyping::QD_GetStyle()
{
    RichTextBracket quiet(mTXNormal);
    int line = mTXNormal.LineFromPosition(mTXNormal.SelStart());
    if (line < 0)
        line = mTXNormal.LineCount() - 1;
    if (line < 0)
        return 0;
    // Up to the paragraph's first line: a soft-wrapped line follows a line that does not end in a
    // paragraph end, line break or page break.
    auto hardEnd = [](QChar c) {
        return c == QChar(10) || c == QChar(11) || c == QChar(12) || c == QChar(13) || c == QChar::ParagraphSeparator
            || c == QChar::LineSeparator;
    };
    while (line > 0) {
        const int start = mTXNormal.LineFirstPosition(line);
        if (start <= 0 || hardEnd(RichTextPlainText::charAt(*mTXNormal.document(), start - 1)))
            break;
        --line;
    }
    // The style is read with the caret at the line's start; the selection is put back.
    const int selStart = mTXNormal.SelStart();
    const int selLength = mTXNormal.SelLength();
    mTXNormal.setSelStart(std::max(0, mTXNormal.LineFirstPosition(line)));
    const int style = QStyleEx_GetLineStyle(mTXNormal, line);
    mTXNormal.setSelStart(selStart);
    mTXNormal.setSelLength(selLength);
    return style;
}

// --- Keys ---------------------------------------------------------------------------------------

void DesignerTyping::TXNormal_KeyPress(int& KeyAscii)
{
    RichText& tx = mTXNormal;
    step("TXNormal_KeyPress", [&] { AutoCorrect_TextBox_KeyPress(mViews.TXNormalView(), KeyAscii); });

    if (KeyAscii == kEscape) {
        step("TXNormal_KeyPress", [this] { mServices.formatPainter->end(); });
        return;
    }
    if (KeyAscii != kEnter) {
        // A key typed straight after a choice symbol is written in the default font.
        step("TXNormal_KeyPress", [&] {
            if (tx.FontName() == QLatin1String("Wingdings"))
                tx.setFontName(RichText_DefaultFamily());
        });
        return;
    }

    const int style = mCurrentStyle >= 0 && mCurrentStyle < kQuickStyleSlots ? mCurrentStyle : QuickStyleNo::Plain;
    const QuickStyle& quick = QuickStyles().at(style);
    // Whatever the Enter cases change under the bracket switch is the user's typing all the same:
    // the text counts as changed, so the next parse and the save see it.
    bool changed = false;
    step("TXNormal_KeyPress", [&] {
        if (!quick.Placeholder.isEmpty() && tx.SelText() == quick.Placeholder) {
            // Enter on an item inserted and not typed into: the item goes, the key starts a new
            // paragraph, and the list ends.
            const RichTextBracket quiet(tx);
            changed = true;
            int line = caretLine(tx);
            const int start = tx.LineFirstPosition(line);
            const QString text = TX9_GetLineText(tx, line).text;
            tx.select(start, int(text.size()));
            tx.setSelText(QString());
            showStyle(QuickStyleNo::Plain);
            mListEnded = true;
            return;
        }
        if (tx.SelLength() > 0) {
            tx.setSelText(QString());
            return;
        }
        if (!quick.ContinuesOnEnter)
            return;
        const int line = caretLine(tx);
        const int caret = tx.SelStart();
        if (line < 0 || caret == tx.LineFirstPosition(line))
            return;

        const RichTextBracket quiet(tx);
        // The line split and the new item go away with one Undo.
        const RichTextUndoStep oneStep(tx);
        changed = true;
        // The key is swallowed whatever happens below: the new item or the split is its work.
        KeyAscii = 0;
        const int next = tx.LineFirstPosition(line + 1);
        const int lineEnd = next < 0 ? tx.TextLength() : next - 1;
        if (caret >= lineEnd) {
            QStyleEx_Insert(tx, style, QString(), true);
            return;
        }
        const QString rest = RichTextPlainText::range(*tx.document(), caret, lineEnd);
        static const QRegularExpression kText(QStringLiteral("[^\\s_]+"));
        if (!kText.match(rest).hasMatch()) {
            // Only blanks and a specify item's underscores follow: they stay on the old line.
            tx.setSelStart(lineEnd);
            QStyleEx_Insert(tx, style, QString(), true);
        } else if (style == QuickStyleNo::FillInLabelFirst || style == QuickStyleNo::FillInBlankFirst) {
            tx.setSelText(QStringLiteral("\r\n"));
        } else {
            // The rest moves to a new item as the formatted text it is: its HTML, never its plain
            // text read as HTML (a typed "<" or "&" stays what it was).
            TxText reader(tx);
            const QString html = reader.html(caret, lineEnd);
            tx.select(caret, lineEnd - caret);
            tx.setSelText(QString());
            QStyleEx_Insert(tx, style, html, false);
        }
    });
    if (changed)
        markChanged();
}

// --- Mouse and the further notifications ---------------------------------------------------------

void DesignerTyping::popupEditMenu(RichTextView* view, int X, int Y, SpellAsYouType* spelling)
{
    CommandBar* commandBar = mOwner.bar();
    if (!commandBar || !view)
        return;
    CommandBarBand* band = commandBar->findBand(QStringLiteral("mnuEdit"));
    if (!band)
        return;
    const qreal pixelsPerTwip = std::max(view->logicalDpiX(), 1) / 1440.0;
    const QPoint at(qRound(X * pixelsPerTwip), qRound(Y * pixelsPerTwip));
    const QPoint global = view->viewport()->mapToGlobal(at);
    if (spelling) {
        // A word the spelling checker marked: its suggestions first, then the Edit menu's tools.
        auto* menu = new QMenu(view);
        menu->setObjectName(QStringLiteral("SpellingMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QMenu* edit = band->menu())
            menu->addActions(edit->actions());
        if (spelling->addSpellingChoices(*menu, view->positionAt(at))) {
            emit band->aboutToOpen(band);
            menu->popup(global);
            return;
        }
        delete menu;
    }
    band->popup(global);
}

void DesignerTyping::TXNormal_MouseUp(int Button, int, int X, int Y)
{
    guarded(procedure("TXNormal_MouseUp"), [&] {
        if (Button == kRightButton)
            popupEditMenu(mViews.TXNormalView(), X, Y, mOwner.spelling());
        else if (Button == kLeftButton && mServices.formatPainter->active())
            mServices.formatPainter->apply(mTXNormal);
    });
}

void DesignerTyping::TXOther_MouseUp(RichTextView* view, int Button, int X, int Y)
{
    guarded(procedure("TXOther_MouseUp"), [&] {
        mMenus.UpdateEditMenu();
        if (Button == kRightButton)
            popupEditMenu(view, X, Y);
    });
}

void DesignerTyping::TXNormal_EditRefresh()
{
    if (mOwner.unloading())
        return;
    guarded(procedure("TXNormal_EditRefresh"), [&] { mMenus.UpdateEditMenu(); });
}

void DesignerTyping::TXNormal_PictureDoubleClick(int position)
{
    try {
        const QString file = mTXNormal.pictures().ImageFile(position);
        Questionnaire* questionnaire = mOwner.questionnaire();
        if (file.isEmpty() || !questionnaire)
            return;
        ImageProperties dialog(*mServices.prompter, mOwner.window);
        const std::shared_ptr<SurveyImage> image = dialog.Af_Open(*questionnaire, file);
        if (image && image->ImagePath() != file)
            mTXNormal.pictures().setImageFile(position, image->ImagePath());
        // The picture's settings OK stored are the questionnaire's: they can be saved at once.
        if (dialog.result() == QDialog::Accepted)
            mOwner.questionnaireChanged();
    } catch (const AppError&) {
        // The picture stays as it was.
    }
}

void DesignerTyping::TXNormal_FieldActivated()
{
    guarded(procedure("TXNormal_FieldActivated"), [&] { TX9_InsertHyperlink(mTXNormal); });
}
