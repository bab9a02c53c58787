/*
 * Stores page measures and works out how much of the margins can be honoured. Margins are kept as
 * given, negative ones too, and are limited only when effectiveMargins is read, which textArea
 * builds on.
 */
#include "richtext/RichTextPageSetup.h"

#include <algorithm>

namespace {

// The narrowest text a page keeps, whatever its margins say, and the lowest text height, in
// twips.
constexpr int kMinTextWidth = 144;
constexpr int kMinTextHeight = 288;

} // namespace

void RichTextPageSetup::setSize(int width, int height)
{
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
}

void RichTextPageSetup::setMargins(int left, int top, int right, int bottom)
{
    mLeft = left;
    mTop = top;
    mRight = right;
    mBottom = bottom;
}

bool RichTextPageSetup::setZoom(int percent)
{
    const int zoom = std::clamp(percent, 10, 400);
    // Compared after clamping, so asking for 500 at a zoom of 400 reports no change.
    if (zoom == mZoom)
        return false;
    mZoom = zoom;
    return true;
}

QMargins RichTextPageSetup::effectiveMargins() const
{
    if (mWidth <= 0)
        return QMargins();
    int left = std::max(mLeft, 0), right = std::max(mRight, 0);
    const int room = std::max(mWidth - kMinTextWidth, 0);
    // The left margin is served first. On a width of 12240 with 7200 on both sides, room is 12096:
    // left stays 7200, right shrinks to 4896 and the text keeps 144.
    if (left + right > room) {
        left = std::min(left, room);
        right = room - left;
    }
    int top = std::max(mTop, 0), bottom = std::max(mBottom, 0);
    if (mHeight > 0) {
        const int height = std::max(mHeight - kMinTextHeight, 0);
        if (top + bottom > height) {
            top = std::min(top, height);
            bottom = height - top;
        }
    }
    return QMargins(left, top, right, bottom);
}

QSize RichTextPageSetup::textArea() const
{
    if (mWidth <= 0)
        return QSize(mViewWidth, 0);
    const QMargins margins = effectiveMargins();
    // A page narrower than the minimum has no margins left, yet its text still gets 144 twips and
    // runs past the page edge.
    const int width = std::max(mWidth - margins.left() - margins.right(), kMinTextWidth);
    const int height = mHeight > 0 ? std::max(mHeight - margins.top() - margins.bottom(), kMinTextHeight) : 0;
    return QSize(width, height);
}
