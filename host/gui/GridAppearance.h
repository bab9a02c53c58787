// How a grid's view looks apart from its cells: the colours of the data cells and of the fixed
// ones, the colours of the lines between the cells, whether the lines are drawn, and the font
// that cells without their own fall back on. Every change is shown at once. Colours are 0x00BBGGRR
// integers or system colours (GridColor.h).
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>

class GridModel;
class QStyle;
class QTableView;

class GridAppearance {
public:
    // Paints `view` (and later views handed the style) over `model`. The views go before it: it
    // owns the style they paint with.
    GridAppearance(QTableView* view, GridModel* model);
    ~GridAppearance();
    GridAppearance(const GridAppearance&) = delete;
    GridAppearance& operator=(const GridAppearance&) = delete;

    int32_t backColor() const { return mBackColor; }
    void setBackColor(int32_t color);
    int32_t foreColor() const { return mForeColor; }
    void setForeColor(int32_t color);
    int32_t backColorFixed() const { return mBackColorFixed; }
    void setBackColorFixed(int32_t color);
    int32_t foreColorFixed() const { return mForeColorFixed; }
    void setForeColorFixed(int32_t color);
    int32_t gridColor() const { return mGridColor; }
    void setGridColor(int32_t color);
    int32_t gridColorFixed() const { return mGridColorFixed; }
    void setGridColorFixed(int32_t color);

    QFont font() const;
    void setFont(const QFont& font);
    QString fontName() const;
    void setFontName(const QString& name);

    bool gridLines() const;
    void setGridLines(bool on);

    // The style the views paint with: the view's own with the grid's line colour.
    QStyle* style() const;

private:
    class LineStyle;

    void apply();

    QTableView* mView;
    GridModel* mModel;
    std::unique_ptr<LineStyle> mStyle;
    int32_t mBackColor;
    int32_t mForeColor;
    int32_t mBackColorFixed;
    int32_t mForeColorFixed;
    int32_t mGridColor = 0x00C0C0C0;
    int32_t mGridColorFixed = 0x00808080;
};
