/*
 * Keeps a table view's colours, font and grid lines, and pushes them to the places Qt and the
 * model paint from. Colour setters store the raw integer and call apply(), which spreads the
 * stored values over the view's palette, the LineStyle and the model's Look. The font and the grid
 * switch have no copy here: the view itself holds them.
 */
#include "host/gui/GridAppearance.h"

#include "host/gui/GridColor.h"
#include "host/gui/GridModel.h"

#include <QProxyStyle>
#include <QTableView>

// The view's style with the grid's own line colour.
class GridAppearance::LineStyle final : public QProxyStyle {
public:
    QColor lineColor;

    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        // QTableView reads this hint back as a QRgb, so the colour travels as an int: 0x00C0C0C0
        // goes out as 0xFFC0C0C0.
        if (hint == SH_Table_GridLineColor && lineColor.isValid())
            return int(lineColor.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

GridAppearance::GridAppearance(QTableView* view, GridModel* model)
    : mView(view)
    , mModel(model)
    , mStyle(std::make_unique<LineStyle>())
    , mBackColor(GridColor::kWindowBackground)
    , mForeColor(GridColor::kWindowText)
    , mBackColorFixed(GridColor::kButtonFace)
    , mForeColorFixed(GridColor::kButtonText)
{
    // QWidget::setStyle takes no ownership, so mStyle has to outlive the view's use of it.
    mView->setStyle(mStyle.get());
    apply();
}

// Defined here because unique_ptr needs the complete LineStyle to delete it.
GridAppearance::~GridAppearance() = default;

QStyle* GridAppearance::style() const
{
    return mStyle.get();
}

void GridAppearance::setBackColor(int32_t color)
{
    mBackColor = color;
    apply();
}

void GridAppearance::setForeColor(int32_t color)
{
    mForeColor = color;
    apply();
}

void GridAppearance::setBackColorFixed(int32_t color)
{
    mBackColorFixed = color;
    apply();
}

void GridAppearance::setForeColorFixed(int32_t color)
{
    mForeColorFixed = color;
    apply();
}

void GridAppearance::setGridColor(int32_t color)
{
    mGridColor = color;
    apply();
}

void GridAppearance::setGridColorFixed(int32_t color)
{
    mGridColorFixed = color;
    apply();
}

QFont GridAppearance::font() const
{
    return mView->font();
}

void GridAppearance::setFont(const QFont& font)
{
    mView->setFont(font);
    apply();
}

QString GridAppearance::fontName() const
{
    return mView->font().family();
}

void GridAppearance::setFontName(const QString& name)
{
    QFont font = mView->font();
    font.setFamily(name);
    setFont(font);
}

bool GridAppearance::gridLines() const
{
    return mView->showGrid();
}

void GridAppearance::setGridLines(bool on)
{
    mView->setShowGrid(on);
}

void GridAppearance::apply()
{
    QPalette palette = mView->palette();
    palette.setColor(QPalette::Base, GridColor::toQColor(mBackColor));
    palette.setColor(QPalette::Text, GridColor::toQColor(mForeColor));
    mView->setPalette(palette);
    mStyle->lineColor = GridColor::toQColor(mGridColor);
    // The Look is fetched, changed and put back so that its other fields keep their values.
    GridModel::Look look = mModel->look();
    look.font = mView->font();
    look.backColorFixed = mBackColorFixed;
    look.foreColorFixed = mForeColorFixed;
    mModel->setLook(look);
    // Changing lineColor alone triggers no repaint.
    mView->viewport()->update();
}
