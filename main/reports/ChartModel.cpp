/*
 * Stores a chart's labels, legends and values beside its look, and checks every index that reaches
 * them. The number of legends and labels defines the data's size, so resetData must set all three
 * lists together before the setters can fill them. Values lie in one flat array that value and
 * setValue address the same way. Formats move between charts through applyFormat, which leaves the
 * data alone.
 */
#include "reports/ChartModel.h"

#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/Runtime.h"

#include <QLocale>
#include <cmath>

namespace {

// The names are matched letter for letter in both directions, so each gallery needs exactly one
// row here.
struct GalleryName {
    ChartGallery gallery;
    const char* name;
};

// clang-format off
constexpr GalleryName kGalleryNames[] = {
    { ChartGallery::Line, "LINE" },       { ChartGallery::Bar, "BAR" },         { ChartGallery::Spline, "SPLINE" },
    { ChartGallery::Scatter, "SCATTER" }, { ChartGallery::Pie, "PIE" },         { ChartGallery::Area, "AREA" },
    { ChartGallery::Pareto, "PARETO" },   { ChartGallery::HiLow, "HILOW" },     { ChartGallery::Surface, "SURFACE" },
    { ChartGallery::Polar, "POLAR" },     { ChartGallery::Cube, "CUBE" },       { ChartGallery::Doughnut, "DOUGHNUT" },
};

// The palette a new chart starts with: strong colours first, so that the few series of most
// survey charts stand well apart.
constexpr QRgb kPalette[kChartPaletteSize] = {
    0x1F4E9A, 0xC0392B, 0xE0A800, 0x2E8B57, 0x8E44AD, 0x17A2B8, 0xE67E22, 0x7F8C8D,
    0x5B8DEF, 0xF08080, 0xF4D03F, 0x82E0AA, 0xC39BD3, 0x76D7EA, 0xF5B041, 0x34495E,
};
// clang-format on

ChartFont defaultFont(int element)
{
    // Elements without a case keep ChartFont's own 8 points, so only the titles stand out: 12 bold
    // at the top, 10 at the sides.
    ChartFont font;
    switch (ChartElement(element)) {
    case ChartElement::TopTitle:
        font.pointSize = 12;
        font.bold = true;
        break;
    case ChartElement::LeftTitle:
    case ChartElement::RightTitle:
    case ChartElement::BottomTitle:
        font.pointSize = 10;
        break;
    default:
        break;
    }
    return font;
}

// A text as one cell of the data text: no tab, no line break.
QString cellText(const QString& text)
{
    QString cell;
    cell.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\t') {
            cell += u' ';
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            cell += QLatin1String(" \\ ");
        } else {
            cell += c;
        }
    }
    return cell;
}

} // namespace

QString chartGalleryName(ChartGallery gallery)
{
    for (const GalleryName& g : kGalleryNames) {
        if (g.gallery == gallery)
            return QLatin1String(g.name);
    }
    // A code without a row, such as 8, which the enum leaves out, gives an empty name rather than
    // an error.
    return QString();
}

// The comparison is case-sensitive: "BAR" is found, "Bar" is not.
std::optional<ChartGallery> chartGalleryFromName(const QString& name)
{
    for (const GalleryName& g : kGalleryNames) {
        if (name == QLatin1String(g.name))
            return g.gallery;
    }
    return std::nullopt;
}

ChartModel::ChartModel()
{
    for (int i = 0; i < kChartElementCount; ++i)
        mFonts[size_t(i)] = defaultFont(i);
    for (int i = 0; i < kChartPaletteSize; ++i)
        mLooks[size_t(i)] = defaultLook(i);
}

// The index must not be negative, as it is not checked here; entry 17 takes colour 1. QColor
// ignores the alpha byte of these numbers, so the colours come out opaque.
ChartLook ChartModel::defaultLook(int index)
{
    return ChartLook { QColor(kPalette[index % kChartPaletteSize]), Qt::SolidPattern };
}

void ChartModel::resetData(int seriesCount, int pointCount)
{
    if (seriesCount < 0 || pointCount < 0)
        throw AppError(Rt::ErrInvalidCall);
    // Both counts are widened before multiplying, since 65536 x 65536 would overflow an int. 1024
    // x 1024 is exactly the limit and passes. The checks come before anything is cleared, so a
    // refused call leaves the old data in place.
    if (qint64(seriesCount) * qint64(pointCount) > kMaxValues)
        throw AppError(Rt::ErrOutOfMemory,
            QStringLiteral("A chart holds at most %1 values; this one would need %2 series of %3.")
                .arg(kMaxValues)
                .arg(seriesCount)
                .arg(CountedText(pointCount, u"point", u"points")));
    mLegends = QStringList();
    mLabels = QStringList();
    mValues = QVector<double>();
    for (int s = 0; s < seriesCount; ++s)
        mLegends.append(QString());
    for (int p = 0; p < pointCount; ++p)
        mLabels.append(QString());
    mValues.fill(0.0, qsizetype(seriesCount) * pointCount);
}

void ChartModel::checkSeries(int series) const
{
    if (series < 0 || series >= seriesCount())
        throw AppError(Rt::ErrSubscript);
}

void ChartModel::checkPoint(int point) const
{
    if (point < 0 || point >= pointCount())
        throw AppError(Rt::ErrSubscript);
}

QString ChartModel::seriesLegend(int series) const
{
    checkSeries(series);
    return mLegends.at(series);
}

void ChartModel::setSeriesLegend(int series, const QString& legend)
{
    checkSeries(series);
    mLegends[series] = legend;
}

QString ChartModel::pointLabel(int point) const
{
    checkPoint(point);
    return mLabels.at(point);
}

void ChartModel::setPointLabel(int point, const QString& label)
{
    checkPoint(point);
    mLabels[point] = label;
}

double ChartModel::value(int series, int point) const
{
    checkSeries(series);
    checkPoint(point);
    // With 5 points, series 2 and point 1 are at 2 * 5 + 1 = 11. The flat index alone would not
    // catch a point past its series' end, as it would land in the next series; hence both checks
    // first.
    return mValues.at(qsizetype(series) * pointCount() + point);
}

void ChartModel::setValue(int series, int point, double value)
{
    checkSeries(series);
    checkPoint(point);
    if (!std::isfinite(value))
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("A chart value must be a finite number."));
    // A chart draws and writes -0 as 0: it holds it as 0, so a chart read back equals itself.
    mValues[qsizetype(series) * pointCount() + point] = value == 0 ? 0.0 : value;
}

// Starts from no value instead of 0, so a chart of -5 and -2 gives -2.
std::optional<double> ChartModel::largestValue() const
{
    std::optional<double> largest;
    for (const double v : mValues) {
        if (!largest || v > *largest)
            largest = v;
    }
    return largest;
}

// One series "A" with one point "P" of 2.5 gives TAB, "A", CR LF, "P", TAB, "2.5". Numbers are
// written with the fewest digits that read back as the same double, always with a decimal point
// whatever the locale.
QString ChartModel::dataText() const
{
    QString text;
    for (const QString& legend : mLegends)
        text += u'\t' + cellText(legend);
    for (int p = 0; p < pointCount(); ++p) {
        text += QLatin1String("\r\n") + cellText(mLabels.at(p));
        for (int s = 0; s < seriesCount(); ++s)
            text += u'\t' + QString::number(value(s, p), 'g', QLocale::FloatingPointShortest);
    }
    return text;
}

// The argument may hold several bits at once; bits outside it stay as they were.
void ChartModel::setStyleBits(uint32_t bits, bool on)
{
    if (on)
        mStyle |= bits;
    else
        mStyle &= ~bits;
}

QString ChartModel::title(int index) const
{
    if (index < 0 || index > 3)
        throw AppError(Rt::ErrSubscript);
    return mTitles[size_t(index)];
}

void ChartModel::setTitle(int index, const QString& text)
{
    if (index < 0 || index > 3)
        throw AppError(Rt::ErrSubscript);
    mTitles[size_t(index)] = text;
}

void ChartModel::setAngles(int angleX, int angleY)
{
    mAngleX = angleX;
    mAngleY = angleY;
}

const ChartFont& ChartModel::font(int element) const
{
    if (element < 0 || element >= kChartElementCount)
        throw AppError(Rt::ErrSubscript);
    return mFonts[size_t(element)];
}

void ChartModel::setFont(int element, const ChartFont& font)
{
    if (element < 0 || element >= kChartElementCount)
        throw AppError(Rt::ErrSubscript);
    mFonts[size_t(element)] = font;
}

const ChartLook& ChartModel::look(int index) const
{
    // The remainder of a negative number is negative in C++, so without this check -1 would become
    // a huge array index.
    if (index < 0)
        throw AppError(Rt::ErrSubscript);
    return mLooks[size_t(index % kChartPaletteSize)];
}

void ChartModel::setLook(int index, const ChartLook& look)
{
    if (index < 0)
        throw AppError(Rt::ErrSubscript);
    mLooks[size_t(index % kChartPaletteSize)] = look;
}

// The data is set aside, the whole model assigned, and the data put back. A new look member is
// therefore carried over without a change here, whereas a new data member must be saved and
// restored like these three.
void ChartModel::applyFormat(const ChartModel& format)
{
    const QStringList labels = mLabels;
    const QStringList legends = mLegends;
    const QVector<double> values = mValues;
    *this = format;
    mLabels = labels;
    mLegends = legends;
    mValues = values;
}
