// The page a rich-text document is laid out on: its size and margins in twips, the width the view
// shows the text in when there is no page, and the zoom. It knows how much room the margins leave
// for the text; the control lays its document out in that room.
#pragma once

#include <QMargins>
#include <QSize>
#include <algorithm>

class RichTextPageSetup {
public:
    // A page width of 0 means no page layout: lines wrap at the view width (0: not at all).
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int marginL() const { return mLeft; }
    int marginT() const { return mTop; }
    int marginR() const { return mRight; }
    int marginB() const { return mBottom; }
    bool hasPage() const { return mWidth > 0; }
    // Width and height both set: the document breaks into pages.
    bool paged() const { return mWidth > 0 && mHeight > 0; }
    // A negative size counts as 0.
    void setSize(int width, int height);
    void setMargins(int left, int top, int right, int bottom);

    int viewWidth() const { return mViewWidth; }
    void setViewWidth(int twips) { mViewWidth = std::max(twips, 0); }

    // Percent, 10 to 400; false when the zoom stays as it was.
    int zoom() const { return mZoom; }
    bool setZoom(int percent);

    // The margins as the text gets them: margins that leave no room (5" + 5" on 8.5") give way so
    // the text keeps a narrow column; the margins as set stay what width() and the margin
    // readings give. No margins without a page.
    QMargins effectiveMargins() const;
    // The room the text is laid out in, in twips: with a page, its width and height less the
    // effective margins (height 0 for a page without height); without, the view width (0: lines
    // do not wrap) and height 0.
    QSize textArea() const;

private:
    int mWidth = 0, mHeight = 0;
    int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    int mViewWidth = 0;
    int mZoom = 100;
};
