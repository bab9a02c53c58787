// A chart as a slide shows it: the points with their labels, the series with their legends and
// one value per point, and everything that decides how it is drawn (the kind of chart, stacking,
// the style flags, the four titles, 3-D view, grid lines, the fonts of the chart's elements, the
// colours and fill patterns, and the value axis's scale). It holds no widget: the chart view
// draws it, the chart file stores it, and the chart operations (ChartOperations.h) change it.
//
// The kind of chart and the style flags keep the codes that slide files and menus have always
// used, so that a type name read from slide markup maps to the same chart as before.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

// The kind of chart, by its stored code. Column and horizontal bar charts are both Bar; the
// style flag HorizontalBars tells them apart.
enum class ChartGallery : int {
    Line = 1,
    Bar = 2,
    Spline = 3,
    Scatter = 4,
    Pie = 5,
    Area = 6,
    Pareto = 7,
    HiLow = 9,
    Surface = 10,
    Polar = 11,
    Cube = 12,
    Doughnut = 13,
};

// The name a gallery is stored under ("BAR", "HILOW" ...), and back; no value for another name.
QString chartGalleryName(ChartGallery gallery);
std::optional<ChartGallery> chartGalleryFromName(const QString& name);

// How the series of a bar or area chart stand: side by side, on each other, or on each other as
// shares of the point's total.
enum class ChartStacking : int { None = 0, Stacked = 1, Stacked100 = 2 };

// The style flags, one bit each, as menus and slide files know them. Bits not named here are kept
// as they were read.
namespace ChartStyle {
constexpr uint32_t HorizontalBars = 0x200;
constexpr uint32_t Toolbar = 0x400; // the chart's own toolbar
constexpr uint32_t PaletteBar = 0x800;
constexpr uint32_t PointLegend = 0x1000; // the point labels as a legend (pies: the slices)
constexpr uint32_t ClusterIn3D = 0x20000;
constexpr uint32_t PatternBar = 0x100000;
constexpr uint32_t ShowValues = 0x200000; // each point's value beside it
constexpr uint32_t SeriesLegend = 0x40000000;
} // namespace ChartStyle

// The grid flags: lines across the chart at the value steps, and lines up from the points.
namespace ChartGrid {
constexpr int Horizontal = 1;
constexpr int Vertical = 2;
} // namespace ChartGrid

// The four titles by their index.
enum class ChartTitle : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// The elements with a font of their own, by their index.
enum class ChartElement : int {
    LeftTitle = 0,
    RightTitle = 1,
    TopTitle = 2,
    BottomTitle = 3,
    PointLegend = 4, // the point labels along the category axis (X legend)
    SeriesLegend = 5, // the value axis's labels (Y legend)
    LegendBox = 6,
    Values = 7, // the values shown beside the points
    ConstantLegend = 8,
};
constexpr int kChartElementCount = 9;

struct ChartFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const ChartFont&, const ChartFont&) = default;
};

// The colour and fill pattern of one entry of the chart's palette: series s is drawn with entry
// s, the slices of a pie with the entry of their point (both modulo the palette's size).
struct ChartLook {
    QColor colour;
    // One of Qt's fill patterns from SolidPattern to DiagCrossPattern.
    Qt::BrushStyle pattern = Qt::SolidPattern;

    friend bool operator==(const ChartLook& a, const ChartLook& b)
    {
        return a.colour.rgb() == b.colour.rgb() && a.pattern == b.pattern;
    }
};
constexpr int kChartPaletteSize = 16;

// The value axis: each end and the step between its marks either fixed or found from the data.
struct ChartValueScale {
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<double> step;

    friend bool operator==(const ChartValueScale&, const ChartValueScale&) = default;
};

class ChartModel {
public:
    // The most values (series times points) a chart holds; a larger chart is refused.
    static constexpr qint64 kMaxValues = qint64(1) << 20;

    // An empty bar chart: no series, no points, the default look.
    ChartModel();

    // ---- Data ------------------------------------------------------------------------------
    // Empties the data and makes room for the series and points: legends and labels empty,
    // values 0. AppError(7) when series x points is more than kMaxValues, AppError(5) for a
    // negative count.
    void resetData(int seriesCount, int pointCount);
    int seriesCount() const { return int(mLegends.size()); }
    int pointCount() const { return int(mLabels.size()); }
    // Series and points count from 0; AppError(9) outside the data.
    QString seriesLegend(int series) const;
    void setSeriesLegend(int series, const QString& legend);
    QString pointLabel(int point) const;
    void setPointLabel(int point, const QString& label);
    double value(int series, int point) const;
    // A value that is not a finite number is refused (AppError 5).
    void setValue(int series, int point, double value);
    // The greatest value, no value without any.
    std::optional<double> largestValue() const;

    // The data as text, the chart's own clipboard form: a first line of an empty cell and the
    // series legends, then one line per point of its label and its values, cells separated by
    // tabs, lines by CR LF (none after the last). Tabs in a text show as blanks and its line
    // breaks as " \ ", so the text always splits back into the same cells.
    QString dataText() const;

    // ---- Look ------------------------------------------------------------------------------
    ChartGallery gallery() const { return mGallery; }
    void setGallery(ChartGallery gallery) { mGallery = gallery; }
    ChartStacking stacking() const { return mStacking; }
    void setStacking(ChartStacking stacking) { mStacking = stacking; }
    uint32_t style() const { return mStyle; }
    void setStyle(uint32_t style) { mStyle = style; }
    bool hasStyle(uint32_t bits) const { return (mStyle & bits) == bits; }
    void setStyleBits(uint32_t bits, bool on);
    // Bar charts whose bars lie across (style HorizontalBars).
    bool horizontal() const { return hasStyle(ChartStyle::HorizontalBars); }

    // Titles by index 0 to 3 (ChartTitle); AppError(9) for another index.
    QString title(int index) const;
    void setTitle(int index, const QString& text);
    QString title(ChartTitle which) const { return title(int(which)); }
    void setTitle(ChartTitle which, const QString& text) { setTitle(int(which), text); }

    bool view3D() const { return mView3D; }
    void setView3D(bool on) { mView3D = on; }
    // The rotation of the 3-D view about the horizontal and the vertical axis, in degrees.
    int angleX() const { return mAngleX; }
    int angleY() const { return mAngleY; }
    void setAngles(int angleX, int angleY);

    // ChartGrid flags.
    int grid() const { return mGrid; }
    void setGrid(int flags) { mGrid = flags & (ChartGrid::Horizontal | ChartGrid::Vertical); }

    // Fonts by element index 0 to 8 (ChartElement); AppError(9) for another index.
    const ChartFont& font(int element) const;
    void setFont(int element, const ChartFont& font);
    const ChartFont& font(ChartElement element) const { return font(int(element)); }
    void setFont(ChartElement element, const ChartFont& font) { setFont(int(element), font); }

    // Palette entry i modulo the palette's size (a negative index is refused, AppError 9).
    const ChartLook& look(int index) const;
    void setLook(int index, const ChartLook& look);
    static ChartLook defaultLook(int index);

    const ChartValueScale& valueScale() const { return mScale; }
    void setValueScale(const ChartValueScale& scale) { mScale = scale; }

    // Everything but the data (the points, series and values) of `format`: what a chart format
    // file carries.
    void applyFormat(const ChartModel& format);

    friend bool operator==(const ChartModel&, const ChartModel&) = default;

private:
    void checkSeries(int series) const;
    void checkPoint(int point) const;

    QStringList mLabels;
    QStringList mLegends;
    // Series by series, pointCount() values each.
    QVector<double> mValues;

    ChartGallery mGallery = ChartGallery::Bar;
    ChartStacking mStacking = ChartStacking::None;
    uint32_t mStyle = 0;
    std::array<QString, 4> mTitles;
    bool mView3D = false;
    int mAngleX = 30;
    int mAngleY = 30;
    int mGrid = ChartGrid::Horizontal;
    std::array<ChartFont, kChartElementCount> mFonts;
    std::array<ChartLook, kChartPaletteSize> mLooks;
    ChartValueScale mScale;
};
