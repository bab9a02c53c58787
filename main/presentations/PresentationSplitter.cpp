/*
 * Does the splitter's arithmetic: dragTo refuses or clamps a drag, and hideList stores the width
 * that showList gives back.
 */
#include "presentations/PresentationSplitter.h"

int PresentationSplitter::dragTo(int left, int offset, int innerWidth)
{
    const int edge = left + offset;
    if (edge <= kMinListWidth || !(innerWidth - left > kMinViewWidth || offset < 0))
        return left;
    int shadow = edge;
    if (shadow + kEdgeMargin > innerWidth)
        shadow = innerWidth - kEdgeMargin;
    // Comes second so that the left margin wins: with innerWidth 500 the first clamp gives 200,
    // raised here to 300.
    if (shadow - kEdgeMargin < 0)
        shadow = kEdgeMargin;
    return shadow;
}

int PresentationSplitter::hideList(int left)
{
    mSavedWidth = left;
    return 0;
}
