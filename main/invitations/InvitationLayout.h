// The invitation window's layout, in twips: the header of the message and preview pages with its
// three labelled boxes, the editors below it and the preview's record bar.
#pragma once

#include "richtext/RichTextUnits.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace InvitationLayout {

inline constexpr int kMargin = 60;
inline constexpr int kLabelLeft = 120;
inline constexpr int kLabelWidth = 840;
inline constexpr int kBoxLeft = 1000;
inline constexpr int kBoxHeight = 375;
inline constexpr int kRowStep = 435;
inline constexpr int kHeaderHeight = 3 * kRowStep + 120;
inline constexpr int kRecordBarHeight = 555;
inline constexpr int kRecordBarFromBottom = 655;
inline constexpr int kBoxRightGap = 320;
inline constexpr int kFrameGap = 120;

inline int px(int twips)
{
    return qRound(RichTextUnits::fromTwips(twips));
}

inline int twips(int pixels)
{
    return RichTextUnits::toTwips(pixels);
}

// A labelled box of the header, in its row (0 the first).
inline QLineEdit* headerBox(QWidget* header, const char* name, int row, const QString& label)
{
    auto* caption = new QLabel(label, header);
    caption->setGeometry(px(kLabelLeft), px(kMargin + row * kRowStep), px(kLabelWidth), px(kBoxHeight));
    auto* box = new QLineEdit(header);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(px(kBoxLeft), px(kMargin + row * kRowStep), px(4000), px(kBoxHeight));
    caption->setBuddy(box);
    return box;
}

// A box of the header widened to the window's right edge.
inline void widenBox(QLineEdit* box, QWidget* window)
{
    const int left = twips(box->mapTo(window, QPoint(0, 0)).x());
    box->resize(std::max(px(twips(window->width()) - left - kBoxRightGap), 1), box->height());
}

} // namespace InvitationLayout
