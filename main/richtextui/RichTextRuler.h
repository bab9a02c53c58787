// A horizontal ruler above a RichTextView: the page's width in centimetres or inches, the page's
// left and right margins (grey beyond them) and the indents of the paragraph at the caret (the
// first line's marker at the top, the left and right indents' markers at the bottom). It follows
// the view's zoom and horizontal scrolling, the caret and the page layout. Without a page width
// the ruler spans the view's text width. The ruler only shows; it takes no mouse input.
//
// The ruler draws nothing while its height is 0: the window that holds it shows or hides it by
// giving it a height.
#pragma once

#include <QPointer>
#include <QWidget>

class RichTextView;

class RichTextRuler : public QWidget {
    Q_OBJECT
public:
    enum class Unit { Centimetres, Inches };

    explicit RichTextRuler(RichTextView* view, QWidget* parent = nullptr);

    // Centimetres where the system's measurement system is metric, else inches.
    static Unit localeUnit();
    Unit unit() const { return mUnit; }
    void setUnit(Unit unit);

    // The ruler's x (its own pixels) of a point `twips` right of the page's left margin (without
    // a page width: of the text's left edge). Follows the zoom and the horizontal scroll.
    qreal xOf(int twips) const;
    // The width the text area spans between the margins, in twips.
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<RichTextView> mView;
    Unit mUnit;
};
