/*
 * Turns a ChartModel into a Qt Charts chart and paints it to a painter or an image. A Builder maps
 * the model's gallery to one of a few drawing kinds, adds the series, then the axes, then the side
 * titles; that order matters, because axes are attached to the series already in the chart. The
 * value axis is worked out from the data first and the model's fixed scale second, so that values
 * stay visible. Rendering puts the finished chart into a temporary scene and scales it to the
 * target, and the picture function is that rendering on a white image.
 */
#include "presentations/charts/ChartDrawing.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPolarChart>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// The kinds Qt Charts draws, and what each gallery is drawn as.
enum class Drawn { Bars, Area, Line, Spline, Scatter, Pie, Polar };

// Several galleries share a kind, so code that must tell them apart asks the model again: bars()
// for the horizontal layout, pies() for the doughnut's hole. The switch has no default, which lets
// a compiler warn about a gallery that was added and not mapped; the return after it serves values
// outside the enumeration.
Drawn drawnAs(ChartGallery gallery)
{
    switch (gallery) {
    case ChartGallery::Bar:
    case ChartGallery::Cube:
    case ChartGallery::Pareto:
        return Drawn::Bars;
    case ChartGallery::Area:
    case ChartGallery::Surface:
        return Drawn::Area;
    case ChartGallery::Line:
    case ChartGallery::HiLow:
        return Drawn::Line;
    case ChartGallery::Spline:
        return Drawn::Spline;
    case ChartGallery::Scatter:
        return Drawn::Scatter;
    case ChartGallery::Pie:
    case ChartGallery::Doughnut:
        return Drawn::Pie;
    case ChartGallery::Polar:
        return Drawn::Polar;
    }
    return Drawn::Bars;
}

QFont qtFont(const ChartFont& f)
{
    QFont font(f.family);
    // The size must be above 0: Qt refuses any other with a warning and the font keeps its default
    // size.
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

QBrush brushOf(const ChartLook& look)
{
    // With a hatch pattern the colour paints the lines of the hatch and the gaps stay transparent.
    return QBrush(look.colour, look.pattern);
}

// Qt Charts shows every title, label and legend as rich text: a respondent's "<18" or "A & B"
// must reach it escaped, and line breaks become breaks of the rich text.
QString shown(const QString& text)
{
    // Escaping comes first, or the break tags put in below would be escaped themselves. The
    // carriage return and line feed pair is replaced before the single characters, so that it
    // gives one break and not two.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(u'\r', QLatin1String("<br>"));
    html.replace(u'\n', QLatin1String("<br>"));
    return html;
}

QString valueText(double value)
{
    // The shortest text that reads back as the same number: 0.1 stays 0.1 and 12 has no decimals.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

struct Range {
    double low = 0;
    double high = 0;
};

// The values the value axis must reach: each value, or with stacking each point's totals above
// and below 0.
Range dataRange(const ChartModel& model, bool stacked)
{
    Range r;
    bool first = true;
    const auto take = [&](double v) {
        // The first value sets both ends. Starting from the zeros of Range instead would stretch
        // data of 40 to 60 down to 0.
        if (first) {
            r = { v, v };
            first = false;
        }
        r.low = std::min(r.low, v);
        r.high = std::max(r.high, v);
    };
    for (int p = 0; p < model.pointCount(); ++p) {
        double above = 0;
        double below = 0;
        for (int s = 0; s < model.seriesCount(); ++s) {
            // Stacked values of 30, -10 and 20 at one point give 50 above and -10 below. Both
            // totals are taken even when one of them is 0, so a stacked range includes 0 as soon
            // as there is a point.
            const double v = model.value(s, p);
            if (!stacked)
                take(v);
            else if (v >= 0)
                above += v;
            else
                below += v;
        }
        if (stacked) {
            take(above);
            take(below);
        }
    }
    return r;
}

// The value axis: the data's range with 0 where bars and areas stand on it, in nice numbers.
// A fixed end of the model's scale is kept exactly unless a value lies beyond it: a fixed end
// never cuts a value off.
void setValueRange(QValueAxis* axis, const ChartModel& model, bool stacked, bool fromZero)
{
    // Works with two ranges: data, what the values need, and r, that range widened by the fixed
    // ends. With bars from 12 to 87 data becomes 0 to 87; a fixed maximum of 100 makes r 0 to 100,
    // while one of 80 leaves the top at 87.
    const ChartValueScale& scale = model.valueScale();
    Range data = dataRange(model, stacked);
    if (fromZero) {
        data.low = std::min(data.low, 0.0);
        data.high = std::max(data.high, 0.0);
    }
    Range r = data;
    if (scale.minimum)
        r.low = std::min(r.low, *scale.minimum);
    if (scale.maximum)
        r.high = std::max(r.high, *scale.maximum);
    // An axis needs some length. Equal values of 5 with no fixed minimum give 4 to 5; a model
    // without values, measured from zero, gives 0 to 1.
    if (r.high <= r.low) {
        if (scale.minimum || fromZero)
            r.high = r.low + 1;
        else
            r.low = r.high - 1;
    }
    axis->setRange(r.low, r.high);
    // The limit keeps a tiny step from filling the axis with thousands of ticks. A step of 0 makes
    // the quotient infinite, so it fails the test too and the nice numbers are used.
    if (scale.step && (r.high - r.low) / *scale.step <= 1000) {
        axis->setTickType(QValueAxis::TicksDynamic);
        // Ticks are counted from the low end and the range is not rounded: 0 to 87 with a step of
        // 10 has its last tick at 80, and the axis still ends at 87.
        axis->setTickAnchor(r.low);
        axis->setTickInterval(*scale.step);
    } else {
        // Rounding moves the ends outward to even steps, so a fixed end has to be put back
        // afterwards. It is put back if the data lies within it: data.low already holds the 0 of
        // bars and areas, so a fixed minimum of 5 does not apply to them.
        axis->applyNiceNumbers();
        if (scale.minimum && data.low >= *scale.minimum)
            axis->setMin(*scale.minimum);
        if (scale.maximum && data.high <= *scale.maximum)
            axis->setMax(*scale.maximum);
    }
    // Up to ten significant digits and no trailing zeros, so 0.5 shows as 0.5 and 20 as 20.
    axis->setLabelFormat(QStringLiteral("%.10g"));
}

// An axis that carries only a title (the right title, and the side titles of a pie).
QValueAxis* titleAxis(const QString& title, const QFont& font)
{
    auto* axis = new QValueAxis;
    axis->setLineVisible(false);
    // Labels there but not seen: without them the chart gives the title no room.
    axis->setLabelsColor(Qt::transparent);
    axis->setLabelFormat(QStringLiteral(" "));
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setTickCount(2);
    axis->setTitleText(shown(title));
    axis->setTitleFont(font);
    return axis;
}

// Holds the state of one chart under construction: the chart, its two main axes once placeAxes has
// set them, and the line that carries title axes. It serves for a single build(), because axes and
// line belong to that chart. The model is held by reference and must outlive it.
class Builder {
public:
    explicit Builder(const ChartModel& model)
        : m(model)
        , mDrawn(drawnAs(model.gallery()))
    {
    }

    std::unique_ptr<QChart> build()
    {
        // The chart's class is settled here, and polar() relies on it for its cast.
        std::unique_ptr<QChart> chart(mDrawn == Drawn::Polar ? new QPolarChart : new QChart);
        // A plain pointer for the helpers; ownership stays with the local unique_ptr, so a throw
        // while building frees the chart.
        mChart = chart.get();
        // The chart is rendered once, right after it is built, and an animation would be caught at
        // its first frame.
        mChart->setAnimationOptions(QChart::NoAnimation);
        mChart->setBackgroundRoundness(0);
        mChart->setTitle(shown(m.title(ChartTitle::Top)));
        mChart->setTitleFont(qtFont(m.font(ChartElement::TopTitle)));
        mChart->legend()->setFont(qtFont(m.font(ChartElement::LegendBox)));
        mChart->legend()->setAlignment(Qt::AlignBottom);
        const bool showValues = m.hasStyle(ChartStyle::ShowValues);
        switch (mDrawn) {
        case Drawn::Bars:
            bars(showValues);
            break;
        case Drawn::Pie:
            pies(showValues);
            break;
        case Drawn::Polar:
            polar(showValues);
            break;
        default:
            xy(showValues);
            break;
        }
        // Last, because the titles go on the axes that the calls above may have set, and because
        // the line added for title axes must not be among the series placeAxes attaches.
        sideTitles();
        return chart;
    }

private:
    QBarCategoryAxis* categoryAxis()
    {
        auto* axis = new QBarCategoryAxis;
        QStringList labels;
        for (int p = 0; p < m.pointCount(); ++p) {
            // Categories are told apart by their text: a repeated label gets an invisible mark.
            QString label = shown(m.pointLabel(p));
            // QBarCategoryAxis drops a label it already holds, which would move the later points
            // one category to the left. Three points named "A" become "A", "A" with one zero-width
            // space and "A" with two.
            while (labels.contains(label))
                label += QChar(0x200B);
            labels.append(label);
        }
        axis->append(labels);
        axis->setLabelsFont(qtFont(m.font(ChartElement::PointLegend)));
        return axis;
    }

    QValueAxis* valueAxis()
    {
        auto* axis = new QValueAxis;
        axis->setLabelsFont(qtFont(m.font(ChartElement::SeriesLegend)));
        return axis;
    }

    // The category axis along the bottom (or the left for horizontal bars), the value axis across.
    void placeAxes(QAbstractAxis* category, QValueAxis* value, bool horizontal)
    {
        // The two members name positions on the page, not roles: for horizontal bars the value
        // axis is the horizontal one. sideTitles() depends on this to put the left and bottom
        // titles where they belong.
        mHorizontalAxis = horizontal ? static_cast<QAbstractAxis*>(value) : category;
        mVerticalAxis = horizontal ? category : static_cast<QAbstractAxis*>(value);
        // An axis must be in the chart before a series can be attached to it, and the series must
        // have been added before this call, since the loop walks those in the chart.
        mChart->addAxis(mHorizontalAxis, Qt::AlignBottom);
        mChart->addAxis(mVerticalAxis, Qt::AlignLeft);
        for (QAbstractSeries* series : mChart->series()) {
            series->attachAxis(mHorizontalAxis);
            series->attachAxis(mVerticalAxis);
        }
        // An axis's grid lines run across it, so the vertical lines belong to the horizontal axis,
        // whichever data it carries.
        mHorizontalAxis->setGridLineVisible(m.grid() & ChartGrid::Vertical);
        mVerticalAxis->setGridLineVisible(m.grid() & ChartGrid::Horizontal);
        mChart->legend()->setVisible(m.hasStyle(ChartStyle::SeriesLegend));
    }

    void bars(bool showValues)
    {
        // The horizontal layout applies to the Bar gallery alone; Cube and Pareto are drawn
        // upright even when the model says horizontal.
        const bool horizontal = m.gallery() == ChartGallery::Bar && m.horizontal();
        QAbstractBarSeries* series = nullptr;
        switch (m.stacking()) {
        case ChartStacking::None:
            series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
            break;
        case ChartStacking::Stacked:
            series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                                : new QStackedBarSeries;
            break;
        case ChartStacking::Stacked100:
            series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalPercentBarSeries)
                                : new QPercentBarSeries;
            break;
        }
        for (int s = 0; s < m.seriesCount(); ++s) {
            auto* set = new QBarSet(shown(m.seriesLegend(s)));
            for (int p = 0; p < m.pointCount(); ++p)
                set->append(m.value(s, p));
            set->setBrush(brushOf(m.look(s)));
            // Records on the set the index its look was taken from. Pies record the point's index
            // instead, because there the slices carry the looks.
            set->setProperty(kChartLookProperty, s);
            set->setPen(QPen(m.look(s).colour.darker(130)));
            set->setLabelFont(qtFont(m.font(ChartElement::Values)));
            set->setLabelColor(Qt::black);
            series->append(set);
        }
        series->setLabelsVisible(showValues);
        // In a stack the outer end of one bar is where the next begins, so the labels go to the
        // middle of the bars.
        series->setLabelsPosition(m.stacking() == ChartStacking::None ? QAbstractBarSeries::LabelsOutsideEnd
                                                                      : QAbstractBarSeries::LabelsCenter);
        // Qt labels percent bars with their share by default; this format shows the model's value
        // instead.
        if (m.stacking() == ChartStacking::Stacked100)
            series->setLabelsFormat(QStringLiteral("@value"));
        mChart->addSeries(series);
        QValueAxis* value = valueAxis();
        if (m.stacking() == ChartStacking::Stacked100) {
            // The shares always fill 0 to 100, so neither the data nor a fixed scale is consulted.
            // The axis's five default ticks fall on 0, 25, 50, 75 and 100.
            value->setRange(0, 100);
            value->setLabelFormat(QStringLiteral("%g%%"));
        } else {
            setValueRange(value, m, m.stacking() == ChartStacking::Stacked, true);
        }
        placeAxes(categoryAxis(), value, horizontal);
    }

    QXYSeries* xySeries()
    {
        switch (mDrawn) {
        case Drawn::Spline:
            return new QSplineSeries;
        case Drawn::Scatter: {
            auto* scatter = new QScatterSeries;
            scatter->setMarkerSize(10);
            return scatter;
        }
        default:
            return new QLineSeries;
        }
    }

    void styleXY(QXYSeries* series, int s, bool showValues)
    {
        series->setName(shown(m.seriesLegend(s)));
        series->setProperty(kChartLookProperty, s);
        series->setColor(m.look(s).colour);
        QPen pen(m.look(s).colour);
        pen.setWidthF(2);
        // A scatter series uses its pen for the outline of the markers, not for a line, so it
        // keeps its own; the colour set above fills the markers.
        if (mDrawn != Drawn::Scatter)
            series->setPen(pen);
        series->setPointLabelsVisible(showValues);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        series->setPointLabelsFont(qtFont(m.font(ChartElement::Values)));
        series->setPointLabelsClipping(false);
    }

    void xy(bool showValues)
    {
        const bool area = mDrawn == Drawn::Area;
        const bool stacked = area && m.stacking() != ChartStacking::None;
        const bool percent = area && m.stacking() == ChartStacking::Stacked100;
        // The height reached so far at each point; each stacked series starts there and raises it.
        // Without stacking it stays at 0 and is not used.
        QVector<double> base(m.pointCount(), 0.0);
        QVector<double> totals(m.pointCount(), 0.0);
        if (percent) {
            for (int p = 0; p < m.pointCount(); ++p) {
                for (int s = 0; s < m.seriesCount(); ++s)
                    totals[p] += std::fabs(m.value(s, p));
            }
        }
        for (int s = 0; s < m.seriesCount(); ++s) {
            if (!area) {
                QXYSeries* series = xySeries();
                // The x value is the point's index, which is where QBarCategoryAxis puts the
                // middle of that category.
                for (int p = 0; p < m.pointCount(); ++p)
                    series->append(p, m.value(s, p));
                styleXY(series, s, showValues);
                mChart->addSeries(series);
                continue;
            }
            auto* upper = new QLineSeries;
            QLineSeries* lower = stacked ? new QLineSeries : nullptr;
            for (int p = 0; p < m.pointCount(); ++p) {
                double v = m.value(s, p);
                // A point whose values are all 0 has no shares to give and stays at 0 rather than
                // being divided by 0.
                if (percent)
                    v = totals[p] == 0 ? 0 : 100 * std::fabs(v) / totals[p];
                // The lower line takes the base before it is raised below, so each area begins
                // exactly where the one under it ends.
                if (lower)
                    lower->append(p, base[p]);
                const double top = stacked ? base[p] + v : v;
                upper->append(p, top);
                if (stacked)
                    base[p] = top;
            }
            auto* series = new QAreaSeries(upper, lower);
            // The area does not take its lines over: they go with it.
            upper->setParent(series);
            if (lower)
                lower->setParent(series);
            series->setName(shown(m.seriesLegend(s)));
            // Areas side by side overlap: each lets the ones behind it show through.
            QBrush brush = brushOf(m.look(s));
            if (!stacked) {
                QColor colour = brush.color();
                colour.setAlpha(170);
                brush.setColor(colour);
            }
            series->setBrush(brush);
            series->setProperty(kChartLookProperty, s);
            series->setPen(QPen(m.look(s).colour.darker(130)));
            series->setPointLabelsVisible(showValues);
            series->setPointLabelsFormat(QStringLiteral("@yPoint"));
            series->setPointLabelsFont(qtFont(m.font(ChartElement::Values)));
            mChart->addSeries(series);
        }
        QValueAxis* value = valueAxis();
        if (percent) {
            value->setRange(0, 100);
            value->setLabelFormat(QStringLiteral("%g%%"));
        } else {
            // Lines and points may float, so 0 is forced into the range for areas alone.
            setValueRange(value, m, stacked, area);
        }
        // Called once after the loop, when all the series are in the chart.
        placeAxes(categoryAxis(), value, false);
    }

    void pies(bool showValues)
    {
        const int count = std::max(m.seriesCount(), 1);
        const bool doughnut = m.gallery() == ChartGallery::Doughnut;
        for (int s = 0; s < m.seriesCount(); ++s) {
            auto* series = new QPieSeries;
            series->setName(shown(m.seriesLegend(s)));
            // Side by side, each small enough to leave room for the values beside its slices.
            const double size = std::min(0.85, 0.95 / count) * (showValues ? 0.75 : 1.0);
            series->setHorizontalPosition((s + 0.5) / count);
            series->setPieSize(size);
            // Qt measures the hole against the plot area as the pie itself is measured, so it has
            // to be scaled with the pie's size.
            if (doughnut)
                series->setHoleSize(size * 0.45);
            for (int p = 0; p < m.pointCount(); ++p) {
                // A slice's size cannot be below 0; its value beside it is the model's.
                auto* slice = new QPieSlice(shown(m.pointLabel(p)), std::max(m.value(s, p), 0.0));
                // Slices are told apart by colour, so the look is the point's and not the series';
                // a point then has the same colour in each pie.
                slice->setBrush(brushOf(m.look(p)));
                slice->setProperty(kChartLookProperty, p);
                slice->setPen(QPen(Qt::white));
                slice->setLabelFont(qtFont(m.font(ChartElement::Values)));
                if (showValues) {
                    // This replaces the point's label given to the slice, and the legend takes its
                    // text from the slice; that is why the markers are named again below.
                    slice->setLabel(valueText(m.value(s, p)));
                    slice->setLabelVisible(true);
                }
                series->append(slice);
            }
            mChart->addSeries(series);
            // The legend names the points once, whatever the slices show beside them.
            const QList<QLegendMarker*> markers = mChart->legend()->markers(series);
            for (int p = 0; p < markers.size(); ++p) {
                // Each pie has a marker for each of its slices; those of the first pie are kept
                // and the rest hidden, or the points would be listed once per series.
                markers.at(p)->setLabel(shown(m.pointLabel(p)));
                markers.at(p)->setVisible(s == 0);
            }
        }
        mChart->legend()->setVisible(m.hasStyle(ChartStyle::PointLegend));
        mChart->legend()->setAlignment(Qt::AlignRight);
    }

    void polar(bool showValues)
    {
        auto* chart = static_cast<QPolarChart*>(mChart);
        const int n = m.pointCount();
        for (int s = 0; s < m.seriesCount(); ++s) {
            auto* series = new QLineSeries;
            for (int p = 0; p < n; ++p)
                series->append(p, m.value(s, p));
            // The extra point sits at x = n, which on a range of 0 to n is the same direction as
            // 0. Four points lie at 0 to 3, a quarter turn apart, and the fifth at 4 covers the
            // first. Without points there is no value to repeat.
            if (n > 0)
                series->append(n, m.value(s, 0)); // the line goes round to where it began
            styleXY(series, s, showValues);
            chart->addSeries(series);
        }
        auto* angular = new QCategoryAxis;
        // Each label stands at its point's direction instead of in the middle of the section that
        // ends there.
        angular->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (int p = 0; p < n; ++p) {
            QString label = shown(m.pointLabel(p));
            // QCategoryAxis ignores a label it already has, so repeated ones are told apart here
            // as in categoryAxis().
            while (angular->categoriesLabels().contains(label))
                label += QChar(0x200B);
            angular->append(label, p);
        }
        // With no points the range would have no length, so it is at least 1.
        angular->setRange(0, std::max(n, 1));
        angular->setLabelsFont(qtFont(m.font(ChartElement::PointLegend)));
        angular->setGridLineVisible(m.grid() & ChartGrid::Vertical);
        QValueAxis* radial = valueAxis();
        setValueRange(radial, m, false, true);
        radial->setGridLineVisible(m.grid() & ChartGrid::Horizontal);
        chart->addAxis(angular, QPolarChart::PolarOrientationAngular);
        chart->addAxis(radial, QPolarChart::PolarOrientationRadial);
        // This does for the polar chart what placeAxes does for the others; the two main axis
        // members stay null.
        for (QAbstractSeries* series : chart->series()) {
            series->attachAxis(angular);
            series->attachAxis(radial);
        }
        mChart->legend()->setVisible(m.hasStyle(ChartStyle::SeriesLegend));
    }

    // The left and bottom titles on the axes there (on axes of their own for a pie), the right
    // title on an axis of its own.
    void sideTitles()
    {
        // An angular and a radial axis have no left or bottom side, so a polar chart is drawn
        // without side titles.
        if (mDrawn == Drawn::Polar)
            return;
        const QString left = m.title(ChartTitle::Left);
        const QString bottom = m.title(ChartTitle::Bottom);
        const QString right = m.title(ChartTitle::Right);
        const QFont leftFont = qtFont(m.font(ChartElement::LeftTitle));
        const QFont bottomFont = qtFont(m.font(ChartElement::BottomTitle));
        // Null for pies, which have no axes of their own; a title there gets one, and an empty
        // title gets none, so it takes no room.
        if (mVerticalAxis) {
            mVerticalAxis->setTitleText(shown(left));
            mVerticalAxis->setTitleFont(leftFont);
        } else if (!left.isEmpty()) {
            addTitleAxis(titleAxis(left, leftFont), Qt::AlignLeft);
        }
        if (mHorizontalAxis) {
            mHorizontalAxis->setTitleText(shown(bottom));
            mHorizontalAxis->setTitleFont(bottomFont);
        } else if (!bottom.isEmpty()) {
            addTitleAxis(titleAxis(bottom, bottomFont), Qt::AlignBottom);
        }
        if (!right.isEmpty())
            addTitleAxis(titleAxis(right, qtFont(m.font(ChartElement::RightTitle))), Qt::AlignRight);
    }

    // A chart lays out only the axes that a series uses: a title axis is given an empty line of
    // its own, which neither draws nor shows in the legend.
    void addTitleAxis(QAbstractAxis* axis, Qt::Alignment alignment)
    {
        mChart->addAxis(axis, alignment);
        // One empty line serves all the title axes: it is made for the first and attached to the
        // later ones as well.
        if (!mTitleHolder) {
            mTitleHolder = new QLineSeries;
            mChart->addSeries(mTitleHolder);
            for (QLegendMarker* marker : mChart->legend()->markers(mTitleHolder))
                marker->setVisible(false);
        }
        // Both the axis and the line have to be in the chart by now, or Qt refuses the attachment.
        mTitleHolder->attachAxis(axis);
    }

    const ChartModel& m;
    Drawn mDrawn;
    QChart* mChart = nullptr;
    QAbstractAxis* mHorizontalAxis = nullptr;
    QAbstractAxis* mVerticalAxis = nullptr;
    // Owned by the chart once added, like the axes above.
    QLineSeries* mTitleHolder = nullptr;
};

} // namespace

std::unique_ptr<QChart> ChartDrawing_Make(const ChartModel& model)
{
    return Builder(model).build();
}

// The chart is laid out at layoutSize and then scaled to the target, fonts and line widths
// included: a layout of 640 by 480 painted into 1280 by 960 doubles the text. Different
// proportions stretch the chart. Render hints are left to the caller, whose painter is used as it
// is.
void ChartDrawing_Render(const ChartModel& model, QPainter& painter, const QRectF& target, const QSizeF& layoutSize)
{
    QGraphicsScene scene;
    QChart* chart = ChartDrawing_Make(model).release();
    scene.addItem(chart); // the scene owns it from here on
    const QRectF source(QPointF(0, 0), layoutSize);
    // The layout follows from this size, so it is set before rendering; the scene rectangle is the
    // same, so one covers the other exactly.
    chart->setGeometry(source);
    scene.setSceneRect(source);
    scene.render(&painter, target, source, Qt::IgnoreAspectRatio);
}

QImage ChartDrawing_Picture(const ChartModel& model, const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage is not initialised, so it is filled before anything is painted.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Layout and target have the same size here, so nothing is scaled and one layout unit is one
    // pixel.
    ChartDrawing_Render(model, painter, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
    return picture;
}
