// The window of a rich-text control: shows a RichText and edits it. The document is shown by an
// editable QGraphicsTextItem in a QGraphicsView, so the zoom is the view's scale and a font of
// any explicit point size grows and shrinks with it; the document itself stays laid out in its
// own units, the same at every zoom.
//
// With a page width of 0 the lines wrap at the view's width over the zoom; with a page width
// the view shows a sheet of that size with the text inside its margins. With the control's grid
// lines switched on, the edges of table cells show dotted; with formatting marks, paragraph ends
// and tabs show as marks.
//
// The view raises the control's notifications for the window that holds it:
//  - keyTyped(code): a character key, before the control inserts it; the handler may change the
//    code (the control then inserts that character) or set it to 0, which swallows the key.
//    Enter is 13, Escape 27, Backspace 8, Tab 9.
//  - keyDown(key, shift): every key as it goes down, before keyTyped.
//  - textChanged(), selectionMoved(): after any change of the text or of the caret or selection,
//    also those the program makes through the control.
//  - mouseReleased(button, shift, x, y): button 1 left, 2 right, 4 middle; shift 1 Shift,
//    2 Control, 4 Alt; x and y in twips from the view's top left corner.
//  - pictureDoubleClicked(position): a double click on a picture, its position in the text.
//  - fieldActivated(field): a double click on a text field that is no picture (its id).
//  - fieldNotification(field): after a change that can change the Edit tools' states (the text,
//    the selection, undo), with the field at the caret (0 none).
#pragma once

#include "platform/TextSelection.h"
#include "richtext/RichText.h"

#include <QGraphicsView>
#include <QPointer>
#include <utility>

class QGraphicsTextItem;

class RichTextView : public QGraphicsView, public TextSelection {
    Q_OBJECT
public:
    explicit RichTextView(RichText* control, QWidget* parent = nullptr);
    ~RichTextView() override;

    RichText* control() const { return mControl; }
    QGraphicsTextItem* textItem() const { return mItem; }

    // Which scroll bars show: 0 none, 1 horizontal, 2 vertical, 3 both (each only when needed).
    int ScrollBars() const { return mScrollBars; }
    void setScrollBars(int which);

    // The caret's rectangle in the view's (viewport's) pixels.
    QRect caretRect() const;
    // The text position of a point of the viewport; -1 off the text.
    int positionAt(const QPoint& viewportPoint) const;
    // Scrolls so that the caret shows.
    void ensureCaretVisible();

    // TextSelection: the control's selection, lines ending in "\n".
    int SelStart() const override;
    void setSelStart(int start) override;
    int SelLength() const override;
    void setSelLength(int length) override;
    QString SelText() const override;
    void setSelText(const QString& text) override;
    QString Text() const override;
    QString lineBreak() const override { return QStringLiteral("\n"); }
    QWidget* widget() const override { return const_cast<RichTextView*>(this); }
    // The edit commands of the control; a read-only control only copies and selects.
    bool readOnly() const override;
    void undo() override;
    void redo() override;
    void cut() override;
    void copy() const override;
    void paste() override;
    void selectAll() override;
    // The control's character format: a property that is mixed across the selection is left
    // out of charFormat().
    bool hasCharFormat() const override { return true; }
    QTextCharFormat charFormat() const override;
    void mergeCharFormat(const QTextCharFormat& format) override;

signals:
    void keyTyped(int& code);
    void keyDown(int key, int shift);
    void textChanged();
    void selectionMoved();
    void mouseReleased(int button, int shift, int x, int y);
    void pictureDoubleClicked(int position);
    void fieldActivated(int field);
    void fieldNotification(int field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void applyZoom();
    void applyLayout();
    void applyReadOnly();
    // The item's caret and selection become the control's (after the user moved them).
    void takeItemSelection();
    // The caret moved: selectionMoved and fieldNotification, the selection remembered.
    void announceSelection();
    // A typed character takes the control's format at the caret (one the program set there, a
    // font or colour for what is typed next, included).
    void takeTypingFormat();
    // Enter on an empty paragraph: a new paragraph after it (true), whatever format it has.
    bool startParagraphOnEmptyLine();
    // The control's selection becomes the item's (after the program moved it).
    void showControlSelection();
    QRectF sheetRect() const;
    void drawMarks(QPainter* painter, const QRectF& rect) const;
    // The edges of table cells, dotted, for the tables' grid lines.
    void drawGridLines(QPainter* painter) const;

    QPointer<RichText> mControl;
    QGraphicsScene* mScene;
    QGraphicsTextItem* mItem;
    int mScrollBars = 3;
    bool mSyncing = false;
    // The selection (anchor, position) the last selectionMoved told of.
    std::pair<int, int> mAnnounced { -1, -1 };
};
