// The look of the presentation window's slide list: each row's picture of its slide's kind (the
// image list's pictures, in the order text, table, chart) and, while the user drags the list's
// scroll bar, a tip with the text of the row at the top.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class Grid;

class SlideKindIcons {
public:
    SlideKindIcons();
    // The picture of the slide kind (0 table, 1 chart, 2 text); a null icon for any other.
    QIcon forKind(int kind) const;
    // The pictures in their order: 1 text slide, 2 table slide, 3 chart slide.
    const QList<QIcon>& images() const { return mImages; }

private:
    QList<QIcon> mImages;
};

// Gives the list its pictures and its scroll tips. `kindOfRow` tells the kind of the row's slide
// (-1: none), `textOfRow` its text; both are asked when the row is drawn or the tip shown.
void SlideList_Decorate(Grid& list, const SlideKindIcons& icons, std::function<int(int row)> kindOfRow,
    std::function<QString(int row)> textOfRow);
