/*
 * Shows a RichText control's document through a text item in a graphics scene and passes user
 * input to it. The item and the control share one document but have separate selections: input
 * handlers let the item act, then takeItemSelection copies its cursor to the control, while
 * showControlSelection carries the control's changes back. mSyncing keeps the first copy from
 * bouncing back, and mAnnounced remembers the last selection reported. applyLayout places the item
 * and sizes the scene, with or without a page, and zoom is the view's transform. Editing commands
 * go to the control.
 */
#include "RichTextView.h"

#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QtMath>
#include <memory>

using RichTextUnits::fromTwips;
using RichTextUnits::toTwips;

namespace {

// Grey around a page, and the room left around the sheet.
constexpr int kSheetGap = 12;
constexpr int kBottomRoom = 6;
// The white left and right of the text without a page.
constexpr qreal kTextInset = 6;

// Packs the modifiers as bits that add up: Shift is 1, Control 2 and Alt 4, so Shift with Alt
// gives 5.
int shiftOf(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

// Each known button has its own bit; note that the middle one is 4, not 3. Other buttons give 0.
int buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

constexpr int kEnterCode = 13;

// The character code a key types, 0 for a key that types nothing (arrows, function keys, keys
// with Control).
int typedCode(const QKeyEvent* event)
{
    // These keys are matched before the Control test below, so Control with Enter still yields 13
    // while Control with a letter yields 0.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    if (event->modifiers() & Qt::ControlModifier)
        return 0;
    const QString text = event->text();
    // Only the first UTF-16 unit is examined; a key giving nothing printable still reaches the
    // item, just without a code.
    if (text.isEmpty() || !text.at(0).isPrint())
        return 0;
    return text.at(0).unicode();
}

// The key event that types `code`.
std::unique_ptr<QKeyEvent> retyped(const QKeyEvent* event, int code)
{
    // An ordinary character needs no key of its own: the item inserts the event's text. Enter,
    // Escape, Backspace and Tab are recognised by their key, so they get the real one.
    int key = Qt::Key_unknown;
    QString text { QChar(char16_t(code)) };
    switch (code) {
    case 13:
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
        break;
    case 27:
        key = Qt::Key_Escape;
        break;
    case 8:
        key = Qt::Key_Backspace;
        break;
    case 9:
        key = Qt::Key_Tab;
        text = QStringLiteral("\t");
        break;
    default:
        break;
    }
    // Control is removed so that the replacement counts as typing and not as a shortcut.
    return std::make_unique<QKeyEvent>(
        event->type(), key, event->modifiers() & ~Qt::ControlModifier, text, event->isAutoRepeat());
}

bool isPictureAt(QTextDocument* doc, int position)
{
    // The character count includes the closing paragraph mark: "abc" counts 4, so positions 0 to 2
    // can be tested.
    if (position < 0 || position >= doc->characterCount() - 1)
        return false;
    QTextCursor c(doc);
    c.setPosition(position);
    // A cursor reports the format of the character before its position, so it must step over the
    // one being asked about.
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return c.charFormat().isImageFormat();
}

// The document's item, drawn without the dashed frame an item with the focus gets.
class DocumentItem final : public QGraphicsTextItem {
public:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        // The option is const and belongs to the caller, so the states are cleared in a copy.
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QGraphicsTextItem::paint(painter, &plain, widget);
    }
};

} // namespace

RichTextView::RichTextView(RichText* control, QWidget* parent)
    : QGraphicsView(parent)
    , mControl(control)
    , mScene(new QGraphicsScene(this))
    , mItem(new DocumentItem)
{
    setScene(mScene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::TextAntialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);

    // The item takes the control's document; the document keeps the layout device the control
    // gave it, so lines break the same in the view as everywhere else.
    QTextDocument* doc = control->document();
    QPaintDevice* device = doc->documentLayout()->paintDevice();
    mItem->setDocument(doc);
    doc->documentLayout()->setPaintDevice(device);
    mItem->setFlag(QGraphicsItem::ItemIsFocusable);
    mItem->setCursor(Qt::IBeamCursor);
    mScene->addItem(mItem);
    mScene->setFocusItem(mItem);
    showControlSelection();

    // Layout comes first, so slots of textChanged find the item and the scene already fitted to
    // the new text.
    connect(control, &RichText::textChanged, this, [this] {
        applyLayout();
        emit textChanged();
        if (mControl)
            emit fieldNotification(mControl->fields().FieldAtCaret());
    });
    // While mSyncing is set the change came from the item, which already has this selection; it
    // still has to be announced.
    connect(control, &RichText::selectionChanged, this, [this] {
        if (!mSyncing)
            showControlSelection();
        announceSelection();
    });
    connect(control, &RichText::zoomChanged, this, [this] { applyZoom(); });
    connect(control, &RichText::readOnlyChanged, this, [this] { applyReadOnly(); });
    connect(control, &RichText::pageLayoutChanged, this, [this] { applyLayout(); });
    connect(control, &RichText::displaySwitchesChanged, this, [this] { viewport()->update(); });
    // The document's height can change without a text change, for example when lines wrap anew,
    // and the scene must follow.
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { applyLayout(); });

    // Bits 1 and 2 together: both bars. These three calls bring the view to the control's present
    // state, since the connections above report later changes only.
    setScrollBars(3);
    applyReadOnly();
    applyZoom();
}

// Cuts the layout's signals to this view first, so a later size change of the surviving document
// cannot run applyLayout on a view being destroyed.
RichTextView::~RichTextView()
{
    // The document belongs to the control, which may outlive the view: the item lets go of it
    // without deleting it (a document the item did not create is never the item's).
    if (mControl)
        mControl->document()->documentLayout()->disconnect(this);
}

// Bit 1 stands for the horizontal bar and bit 2 for the vertical one; 0 hides both.
void RichTextView::setScrollBars(int which)
{
    mScrollBars = which;
    setHorizontalScrollBarPolicy((which & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The vertical bar is always there when wanted, so the width the lines wrap at does not
    // change with the length of the text.
    setVerticalScrollBarPolicy((which & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A bar that comes or goes changes the viewport's width, and without a page that is the width
    // the lines wrap at.
    applyLayout();
}

void RichTextView::applyZoom()
{
    if (!mControl)
        return;
    const qreal scale = mControl->ZoomFactor() / 100.0;
    setTransform(QTransform::fromScale(scale, scale));
    // The order matters: the scene is fitted at the new scale before the caret's place is worked
    // out and scrolled to.
    applyLayout();
    ensureCaretVisible();
}

void RichTextView::applyReadOnly()
{
    if (!mControl)
        return;
    // A read-only text can still be selected by mouse and keyboard, so copying from it keeps
    // working.
    mItem->setTextInteractionFlags(
        mControl->ReadOnly() ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::TextEditorInteraction);
}

// A null rectangle means there is no page, which drawBackground relies on. Text longer than one
// page stretches the sheet, so several pages appear as one long sheet.
QRectF RichTextView::sheetRect() const
{
    if (!mControl || mControl->PageWidth() <= 0)
        return {};
    const qreal width = fromTwips(mControl->PageWidth());
    const qreal height = std::max(fromTwips(mControl->PageHeight()),
        mItem->boundingRect().height() + fromTwips(mControl->PageMarginT() + mControl->PageMarginB()));
    return QRectF(kSheetGap, kSheetGap, width, height);
}

void RichTextView::applyLayout()
{
    if (!mControl)
        return;
    // The viewport is measured in screen pixels, the scene in unscaled units: 612 pixels at 150 %
    // are 408 units, leaving 396 for the text after both insets.
    const qreal scale = mControl->ZoomFactor() / 100.0;
    if (mControl->PageWidth() <= 0) {
        // Lines wrap at the view's width over the zoom.
        const int twips = toTwips(std::max(viewport()->width() / scale - 2 * kTextInset, 1.0));
        // This method also runs when the document's size changes, which a new width can cause;
        // skipping an unchanged width ends that circle.
        if (twips != mControl->ViewWidth())
            mControl->setViewWidth(twips);
        mItem->setPos(kTextInset, kTextInset / 2);
        // Read after the width is set, so it measures the text as newly wrapped.
        const QRectF text = mItem->boundingRect();
        // A little room below the last line, so its caret can be scrolled fully into view.
        mScene->setSceneRect(0, 0, std::max(text.width() + 2 * kTextInset, viewport()->width() / scale),
            text.height() + kTextInset / 2 + kBottomRoom);
    } else {
        const QRectF sheet = sheetRect();
        mItem->setPos(
            sheet.left() + fromTwips(mControl->PageMarginL()), sheet.top() + fromTwips(mControl->PageMarginT()));
        // The gap added on each side equals the sheet's offset, so the scene starts at 0, 0.
        mScene->setSceneRect(sheet.adjusted(-kSheetGap, -kSheetGap, kSheetGap, kSheetGap));
    }
    viewport()->update();
}

void RichTextView::showControlSelection()
{
    if (!mControl)
        return;
    const QTextCursor c = mControl->selectionCursor();
    QTextCursor mine = mItem->textCursor();
    // Anchor and position are compared separately, because the same range selected backwards has
    // its caret at the other end.
    if (mine.anchor() == c.anchor() && mine.position() == c.position())
        return;
    // Anchor first, then the caret with the anchor kept, which preserves the direction of a
    // backward selection.
    mine.setPosition(c.anchor());
    mine.setPosition(c.position(), QTextCursor::KeepAnchor);
    mItem->setTextCursor(mine);
}

void RichTextView::announceSelection()
{
    if (mControl) {
        const QTextCursor c = mControl->selectionCursor();
        // Recorded before the signals, so a slot that leads back into takeItemSelection does not
        // announce the same selection twice.
        mAnnounced = { c.anchor(), c.position() };
    }
    emit selectionMoved();
    if (mControl)
        emit fieldNotification(mControl->fields().FieldAtCaret());
}

void RichTextView::takeItemSelection()
{
    if (!mControl)
        return;
    // Reads the item's cursor after it has handled input. Each handler that lets the item move its
    // caret must call this, or the control goes on working with the old selection.
    const QTextCursor mine = mItem->textCursor();
    const QTextCursor c = mControl->selectionCursor();
    // For example, with the caret announced at 4, one typed letter can move both cursors to 5:
    // they agree, yet mAnnounced still says 4.
    if (mine.anchor() == c.anchor() && mine.position() == c.position()) {
        // The control's caret followed the text typed through the item without a notification:
        // the caret moved all the same.
        if (mAnnounced != std::pair { c.anchor(), c.position() })
            announceSelection();
        return;
    }
    // The control's selectionChanged handler runs inside this call; the flag makes it announce the
    // selection without writing it back to the item.
    mSyncing = true;
    mControl->setSelectionCursor(mine);
    mSyncing = false;
}

// Returns true when it has handled Enter itself. On false nothing has changed, and the caller
// passes the key on to the item.
bool RichTextView::startParagraphOnEmptyLine()
{
    QTextCursor mine = mItem->textCursor();
    if (!mControl || readOnly() || mine.hasSelection() || !mine.block().text().isEmpty())
        return false;
    // The item would only clear the format of an empty paragraph that has one: Enter always
    // starts a new paragraph, in the format of the one it follows.
    mine.insertBlock(mine.blockFormat(), mine.charFormat());
    // The cursor is a copy, so the item has to be given the moved one before its selection is
    // passed to the control.
    mItem->setTextCursor(mine);
    takeItemSelection();
    ensureCaretVisible();
    return true;
}

// Called just before a printable character reaches the item, so that it is typed in the control's
// current format. With a selection on either side it does nothing.
void RichTextView::takeTypingFormat()
{
    if (!mControl || readOnly())
        return;
    QTextCursor mine = mItem->textCursor();
    if (mine.hasSelection() || mControl->SelLength() != 0)
        return;
    // Only what differs from the format the item would type in is set, so ordinary typing keeps
    // the format of the text before it as it is.
    const QTextCharFormat current = mine.charFormat();
    const QFont base = mControl->document()->defaultFont();
    // Starts as a copy of the present format, so properties that need no change stay as they are
    // and the comparison at the end can detect that nothing differs.
    QTextCharFormat format = current;
    const QTextCharFormat wanted = charFormat();
    if (wanted.hasProperty(QTextFormat::FontFamilies)) {
        // Text without a family or size of its own is shown in the document's default font, so
        // that is what the wanted value is compared with.
        const QStringList families = current.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? base.family() : families.first();
        const QStringList named = wanted.fontFamilies().toStringList();
        if (named.value(0) != family)
            format.setFontFamilies(named);
    }
    if (wanted.hasProperty(QTextFormat::FontPointSize)) {
        const qreal size = current.fontPointSize() > 0 ? current.fontPointSize() : base.pointSizeF();
        // Compared in whole points: text of 11.6 points is left alone when 12 is wanted.
        if (qRound(size) != qRound(wanted.fontPointSize()))
            format.setFontPointSize(wanted.fontPointSize());
    }
    // Weights are compared as bold or not bold, so demi-bold text is not rewritten when bold is
    // wanted.
    if (wanted.hasProperty(QTextFormat::FontWeight)
        && (wanted.fontWeight() >= QFont::DemiBold) != (current.fontWeight() >= QFont::DemiBold))
        format.setFontWeight(wanted.fontWeight());
    if (wanted.hasProperty(QTextFormat::FontItalic) && wanted.fontItalic() != current.fontItalic())
        format.setFontItalic(wanted.fontItalic());
    if (wanted.hasProperty(QTextFormat::FontUnderline) && wanted.fontUnderline() != current.fontUnderline())
        format.setFontUnderline(wanted.fontUnderline());
    // A negative colour sets nothing. Text without a brush is compared as colour 0, so wanting 0
    // there leaves it without one.
    if (const int color = mControl->TextColor(); color >= 0) {
        const QBrush brush = current.foreground();
        const int shown = brush.style() == Qt::NoBrush ? 0 : RichText_ColorValue(brush.color());
        if (shown != color)
            format.setForeground(RichText_ColorOf(color));
    }
    if (format == current)
        return;
    // Without a selection this alters no existing text, just the format the cursor types in; the
    // item takes it over with the cursor.
    mine.setCharFormat(format);
    mItem->setTextCursor(mine);
}

// Finds the caret from the document's layout: the block's rectangle, plus the line's offset and
// the x within that line, mapped through the scene to viewport pixels. The result is null when
// there is no control or no block layout.
QRect RichTextView::caretRect() const
{
    const QTextCursor c = mItem->textCursor();
    const QTextBlock block = c.block();
    const QTextLayout* layout = block.layout();
    if (!layout || !mControl)
        return {};
    const QRectF blockRect = mControl->document()->documentLayout()->blockBoundingRect(block);
    const int inBlock = c.position() - block.position();
    QTextLine line = layout->lineForTextPosition(inBlock);
    QRectF rect;
    // A block that has no valid line yet gets a caret as tall as the block, at its left edge.
    if (line.isValid())
        rect = QRectF(blockRect.left() + line.cursorToX(inBlock), blockRect.top() + line.y(), 1, line.height());
    else
        rect = QRectF(blockRect.topLeft(), QSizeF(1, blockRect.height()));
    const QRectF inView = viewportTransform().mapRect(mItem->mapRectToScene(rect));
    // Rounded outwards to cover partly touched pixels. QRect corners are inclusive, hence the -1:
    // edges at 10.2 and 11.2 become pixels 10 to 11.
    return QRect(QPoint(qFloor(inView.left()), qFloor(inView.top())),
        QPoint(qCeil(inView.right()) - 1, qCeil(inView.bottom()) - 1));
}

int RichTextView::positionAt(const QPoint& viewportPoint) const
{
    if (!mControl)
        return -1;
    const QPointF inItem = mItem->mapFromScene(mapToScene(viewportPoint));
    // The fuzzy hit gives the nearest position for a point beside the text.
    return mControl->document()->documentLayout()->hitTest(inItem, Qt::FuzzyHit);
}

void RichTextView::ensureCaretVisible()
{
    const QRect caret = caretRect();
    if (caret.isNull())
        return;
    // caretRect answers in viewport pixels but ensureVisible takes scene coordinates, so the
    // rectangle is mapped back; 8 pixels are kept free around it.
    const QRectF inScene = mapToScene(caret).boundingRect();
    ensureVisible(inScene, 8, 8);
}

// --- Events ------------------------------------------------------------------------------------

void RichTextView::keyPressEvent(QKeyEvent* event)
{
    // Sent for each key press, before keyTyped and before the text changes, including keys that
    // type nothing.
    emit keyDown(event->key(), shiftOf(event->modifiers()));
    int code = typedCode(event);
    if (code != 0) {
        // Keeps the code as it was, because slots of keyTyped may change it: 0 swallows the key,
        // another value is typed in its place.
        const int typed = code;
        emit keyTyped(code);
        if (code == 0) {
            event->accept();
            return;
        }
        // Codes below 32 are control keys such as Backspace, Tab and Enter, which leave the typing
        // format alone.
        if (code >= 32)
            takeTypingFormat();
        // Enter with Shift or Control keeps its own meaning and goes to the item.
        if (code == kEnterCode && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            && startParagraphOnEmptyLine()) {
            event->accept();
            return;
        }
        if (code != typed) {
            const std::unique_ptr<QKeyEvent> other = retyped(event, code);
            // The item gets the replacement in place of the original, so only one character is
            // typed.
            QGraphicsView::keyPressEvent(other.get());
            takeItemSelection();
            ensureCaretVisible();
            return;
        }
    }
    QGraphicsView::keyPressEvent(event);
    takeItemSelection();
    ensureCaretVisible();
}

void RichTextView::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text arrives here and not as key presses, so it is inserted without keyTyped being
    // sent.
    QGraphicsView::inputMethodEvent(event);
    takeItemSelection();
    ensureCaretVisible();
}

void RichTextView::mousePressEvent(QMouseEvent* event)
{
    // A click on the paper beside or below the text would leave the text without the focus: the
    // caret goes to the nearest place instead (below the last line: the end of the document).
    const QPointF inItem = mItem->mapFromScene(mapToScene(event->position().toPoint()));
    if (mControl && event->button() == Qt::LeftButton && !mItem->boundingRect().contains(inItem)) {
        const QTextDocument* doc = mControl->document();
        int position = doc->documentLayout()->hitTest(inItem, Qt::FuzzyHit);
        // For "abc" the character count is 4 and the last caret position 3, behind the c. An empty
        // document gives 0.
        if (inItem.y() >= mItem->boundingRect().bottom() || position < 0)
            position = std::max(doc->characterCount() - 1, 0);
        QTextCursor mine = mItem->textCursor();
        // With Shift the anchor stays, so the click extends the selection as it would inside the
        // text.
        mine.setPosition(
            position, (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        mItem->setTextCursor(mine);
        // The base handler is skipped on this path, so both the view's focus and the scene's focus
        // item are set by hand.
        setFocus(Qt::MouseFocusReason);
        mScene->setFocusItem(mItem);
        takeItemSelection();
        ensureCaretVisible();
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
    takeItemSelection();
}

void RichTextView::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    // Moving without the left button drags no selection, so there is nothing to pass on.
    if (event->buttons() & Qt::LeftButton)
        takeItemSelection();
}

void RichTextView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    takeItemSelection();
    // At 96 dots per inch a pixel is 15 twips, so x 100 is reported as 1500. The point is relative
    // to the viewport, without regard to zoom or scrolling.
    const qreal twipsPerPixel = 1440.0 / std::max(logicalDpiX(), 1);
    const QPoint at = event->position().toPoint();
    emit mouseReleased(buttonOf(event->button()), shiftOf(event->modifiers()), qRound(at.x() * twipsPerPixel),
        qRound(at.y() * twipsPerPixel));
}

void RichTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    // The control must have the new caret before FieldAtCaret is asked below.
    takeItemSelection();
    if (!mControl || event->button() != Qt::LeftButton)
        return;
    // The hit position lies before or after the picture, by the half of it clicked.
    const int p = positionAt(event->position().toPoint());
    QTextDocument* doc = mControl->document();
    // For a picture at position 7, a click on its left half hits 7 and one on its right half hits
    // 8, so p - 1 finds it. A picture takes precedence over a field.
    if (isPictureAt(doc, p))
        emit pictureDoubleClicked(p);
    else if (isPictureAt(doc, p - 1))
        emit pictureDoubleClicked(p - 1);
    else if (const int field = mControl->fields().FieldAtCaret(); field != 0)
        emit fieldActivated(field);
}

void RichTextView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // Without a page the new width changes where the lines break; with one, the item's place is
    // simply set again.
    applyLayout();
}

void RichTextView::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    // Keys reach the text through the scene's focus item, so it is set again each time the view
    // gains the focus.
    mScene->setFocusItem(mItem);
}

// --- Drawing -----------------------------------------------------------------------------------

void RichTextView::drawBackground(QPainter* painter, const QRectF& rect)
{
    const QRectF sheet = sheetRect();
    if (sheet.isNull()) {
        painter->fillRect(rect, Qt::white);
        return;
    }
    painter->fillRect(rect, QColor(0xa0, 0xa0, 0xa0));
    // The shadow is drawn 3 units down and right before the sheet, which then covers all but its
    // edge.
    painter->fillRect(sheet.translated(3, 3), QColor(0x60, 0x60, 0x60));
    painter->fillRect(sheet, Qt::white);
    // Where one page of the text ends and the next begins.
    const qreal pageText = mControl ? mControl->document()->pageSize().height() : -1;
    // A height that is not positive means the document is not divided into pages; it would also
    // keep the loop below from ending.
    if (pageText > 0) {
        painter->save();
        // A pen of width 0 is cosmetic: it stays one pixel wide at any zoom.
        painter->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DashLine));
        for (qreal y = mItem->pos().y() + pageText; y < sheet.bottom(); y += pageText)
            painter->drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
        painter->restore();
    }
}

void RichTextView::drawForeground(QPainter* painter, const QRectF& rect)
{
    // Both helpers use the control without testing it, so these conditions are their guard.
    if (mControl && mControl->TableGridLines())
        drawGridLines(painter);
    if (mControl && mControl->FormattingMarks())
        drawMarks(painter, rect);
}

void RichTextView::drawGridLines(QPainter* painter) const
{
    QTextDocument* doc = mControl->document();
    QAbstractTextDocumentLayout* docLayout = doc->documentLayout();
    const QPointF origin = mItem->pos();
    painter->save();
    painter->setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 0, Qt::DotLine));
    // Only frames directly in the root are visited; a table inside another table's cell gets no
    // lines here.
    for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        // A cell spans from its row's top to its bottom and from its column's left to its right;
        // rows and columns are found from the text the cells hold.
        const int rows = table->rows();
        const int columns = table->columns();
        // The starting values lie far outside any real edge, so the first block found replaces
        // them, and a row or column without text can be recognised later.
        QList<qreal> top(rows, 1e9), bottom(rows, -1e9), left(columns, 1e9), right(columns, -1e9);
        const qreal padding = table->format().cellPadding() + table->format().cellSpacing();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A merged cell is returned for each position it covers; it is handled once, at
                // its first row and column.
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock block = it.currentBlock();
                    if (!block.isValid())
                        continue;
                    const QRectF b = docLayout->blockBoundingRect(block);
                    top[r] = std::min(top[r], b.top() - padding);
                    // A cell's bottom belongs to the last row it spans: one starting in row 1 and
                    // spanning two sets top[1] and bottom[2]. Columns work the same way.
                    bottom[r + cell.rowSpan() - 1] = std::max(bottom[r + cell.rowSpan() - 1], b.bottom() + padding);
                    left[c] = std::min(left[c], b.left() - padding);
                    right[c + cell.columnSpan() - 1] = std::max(right[c + cell.columnSpan() - 1], b.right() + padding);
                }
            }
        }
        // The table's columns are as wide as their widest text; its frame gives the last edge.
        const QRectF whole = docLayout->frameBoundingRect(table);
        // Each right edge is moved to the next column's left one, so neighbouring cells share a
        // line.
        for (int c = 0; c + 1 < columns; ++c)
            right[c] = left[c + 1];
        if (columns > 0)
            right[columns - 1] = std::max(right[columns - 1], whole.right());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                const int lastRow = r + cell.rowSpan() - 1;
                const int lastColumn = c + cell.columnSpan() - 1;
                // Edges still at their starting values are reversed, which marks a cell with no
                // measured text.
                if (top[r] > bottom[lastRow] || left[c] > right[lastColumn])
                    continue;
                // The layout's rectangles are relative to the item, so its position is added to
                // reach scene coordinates.
                painter->drawRect(
                    QRectF(QPointF(left[c], top[r]), QPointF(right[lastColumn], bottom[lastRow])).translated(origin));
            }
        }
    }
    painter->restore();
}

void RichTextView::drawMarks(QPainter* painter, const QRectF& rect) const
{
    QTextDocument* doc = mControl->document();
    QAbstractTextDocumentLayout* docLayout = doc->documentLayout();
    const QPointF origin = mItem->pos();
    painter->save();
    painter->setPen(QColor(0x40, 0x70, 0xc0));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = docLayout->blockBoundingRect(block).translated(origin);
        // Paragraphs outside the exposed area are skipped, as are those without a laid-out line to
        // attach a mark to.
        if (!blockRect.intersects(rect) || !block.layout() || block.layout()->lineCount() == 0)
            continue;
        const QTextLayout* layout = block.layout();
        // Draws a mark centred vertically on its line, in a font of four fifths of the line's
        // ascent: an ascent of 15 gives 12 pixels, and 4 is the least.
        auto drawMark = [&](const QTextLine& line, qreal x, qreal width, const QString& mark) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(std::max(4, qRound(line.ascent() * 0.8)));
            painter->setFont(font);
            const QRectF box(blockRect.left() + x, blockRect.top() + line.y(), width, line.height());
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, mark);
        };
        const QString text = block.text();
        for (int i = text.indexOf(QLatin1Char('\t')); i >= 0; i = text.indexOf(QLatin1Char('\t'), i + 1)) {
            const QTextLine line = layout->lineForTextPosition(i);
            // The arrow's box is the space the tab takes up, from its own x to that of the next
            // character.
            if (line.isValid())
                drawMark(line, line.cursorToX(i), line.cursorToX(i + 1) - line.cursorToX(i), QStringLiteral("\u2192"));
        }
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        const bool pageBreak = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        // The mark goes just behind the last line's text, in a box wide enough for the page break
        // label too.
        drawMark(last, last.x() + last.naturalTextWidth() + 1, 200,
            pageBreak ? QStringLiteral("\u00b6 \u2500\u2500 page \u2500\u2500") : QStringLiteral("\u00b6"));
    }
    painter->restore();
}

// --- TextSelection -----------------------------------------------------------------------------

int RichTextView::SelStart() const
{
    return mControl ? mControl->SelStart() : 0;
}

void RichTextView::setSelStart(int start)
{
    if (mControl)
        mControl->setSelStart(start);
    ensureCaretVisible();
}

int RichTextView::SelLength() const
{
    return mControl ? mControl->SelLength() : 0;
}

void RichTextView::setSelLength(int length)
{
    // A negative length is taken as 0, which leaves a caret without a selection.
    if (mControl)
        mControl->setSelLength(std::max(length, 0));
}

QString RichTextView::SelText() const
{
    return mControl ? mControl->SelText() : QString();
}

void RichTextView::setSelText(const QString& text)
{
    if (mControl)
        mControl->setSelText(text);
    ensureCaretVisible();
}

QString RichTextView::Text() const
{
    return mControl ? mControl->Text() : QString();
}

bool RichTextView::readOnly() const
{
    // A view without a control counts as read-only, so callers that return on this need no null
    // test of their own.
    return !mControl || mControl->ReadOnly();
}

void RichTextView::undo()
{
    if (readOnly())
        return;
    mControl->Undo();
    ensureCaretVisible();
}

void RichTextView::redo()
{
    if (readOnly())
        return;
    mControl->Redo();
    ensureCaretVisible();
}

void RichTextView::cut()
{
    if (readOnly())
        return;
    mControl->Cut();
    ensureCaretVisible();
}

void RichTextView::copy() const
{
    // Unlike cut and paste, copying changes nothing and is allowed on read-only text.
    if (mControl)
        mControl->Copy();
}

void RichTextView::paste()
{
    if (readOnly())
        return;
    mControl->Paste();
    ensureCaretVisible();
}

void RichTextView::selectAll()
{
    if (mControl)
        mControl->select(0, mControl->TextLength());
}

// Returns just the properties the whole selection shares; mixed ones stay unset, so callers must
// ask hasProperty before using a value.
QTextCharFormat RichTextView::charFormat() const
{
    QTextCharFormat format;
    if (!mControl)
        return format;
    // A switch reads 2 and the name "" or the size 0 where the selection mixes them.
    if (const QString name = mControl->FontName(); !name.isEmpty())
        format.setFontFamilies({ name });
    if (const int size = mControl->FontSize(); size > 0)
        format.setFontPointSize(size);
    // The values are 0, 1 or 2, so a mixed switch has to be ruled out before it is read as on or
    // off.
    if (const int bold = mControl->FontBold(); bold != 2)
        format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    if (const int italic = mControl->FontItalic(); italic != 2)
        format.setFontItalic(italic != 0);
    if (const int underline = mControl->FontUnderline(); underline != 2)
        format.setFontUnderline(underline != 0);
    if (const int strike = mControl->FontStrikeThru(); strike != 2)
        format.setFontStrikeOut(strike != 0);
    return format;
}

void RichTextView::mergeCharFormat(const QTextCharFormat& format)
{
    // Passing this test also proves there is a control, which the reference below depends on.
    if (readOnly())
        return;
    RichText& tx = *mControl;
    // Each property is applied only when the given format has it; the others keep what the
    // selection has, mixed values included.
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        if (const QStringList families = format.fontFamilies().toStringList(); !families.isEmpty())
            tx.setFontName(families.first());
    }
    // The control takes whole points, so 10.6 becomes 11.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        tx.setFontSize(qRound(format.fontPointSize()));
    // The control knows only bold or not: demi-bold and heavier turn it on, lighter weights turn
    // it off.
    if (format.hasProperty(QTextFormat::FontWeight))
        tx.setFontBold(format.fontWeight() >= QFont::DemiBold);
    if (format.hasProperty(QTextFormat::FontItalic))
        tx.setFontItalic(format.fontItalic());
    // An underline can be given as a style or as the plain switch, so either property is enough to
    // apply it.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline))
        tx.setFontUnderline(format.fontUnderline());
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        tx.setFontStrikeThru(format.fontStrikeOut());
}
