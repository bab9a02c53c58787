// Where the presentation window's splitter between the slide list and the slide view may go, in
// twips. A drag is taken only while the list stays wider than 1800 twips and, going right, while
// more than 3000 twips are right of the splitter (a drag to the left is then still taken); the
// splitter never comes nearer than 300 twips to either edge.
#pragma once

class PresentationSplitter {
public:
    static constexpr int kMinListWidth = 1800;
    static constexpr int kMinViewWidth = 3000;
    static constexpr int kEdgeMargin = 300;
    // The list's width as the window is designed.
    static constexpr int kDesignedLeft = 2040;
    static constexpr int kWidth = 60;

    // The splitter's new left edge after the pointer moved `offset` twips from the splitter's
    // left edge `left` in an inner area `innerWidth` wide; `left` when the drag is refused.
    static int dragTo(int left, int offset, int innerWidth);

    // View > Slide Titles: hiding the list puts the splitter at the left edge and keeps the width
    // it had; showing it again gives that width back.
    int hideList(int left);
    int showList() const { return mSavedWidth > 0 ? mSavedWidth : kDesignedLeft; }

private:
    int mSavedWidth = 0;
};
