/*
 * Stores a chart as a fixed-width file header followed by an XML document, and reads it back.
 * Writing builds the document from a ChartModel, with or without its data, optionally adds the
 * facts of a slide, and puts the header in front. Reading checks the header and the root element,
 * then fills a fresh model from the child elements. The helpers throw Damaged at the first
 * unacceptable value, and ChartFile_Read turns that into a problem text without a chart. Element
 * names, attribute names and number formats must agree between the two halves.
 */
#include "reports/ChartFile.h"

#include "files/FileHeader.h"
#include "host/AppError.h"
#include "host/xml/XmlDocument.h"

#include <QLocale>
#include <cmath>

namespace {

const QString kRoot = QStringLiteral("chart");
// The position is the model's title index, used for both writing and reading: title 0 is stored as
// "left" and title 3 as "bottom". Reordering the names would move the titles of existing files.
const QString kTitleNames[4]
    = { QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"), QStringLiteral("bottom") };

// A refusal of the file's content, with what is wrong in it.
struct Damaged {
    // Worded as a part of a sentence: ChartFile_Read puts "The chart file is damaged: " before it
    // and a full stop after it.
    QString what;
};

// Writes the fewest digits that still read back as the same double, so 0.1 becomes "0.1" and loses
// nothing. The decimal sign is a point whatever the user's locale, as numberOf expects.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Gives "#" and six digits without the alpha part, for example "#FF8000", which is the
// seven-character form readPalette insists on.
QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toUpper();
}

// ---- Writing ---------------------------------------------------------------------------------

void writeFonts(XmlNode parent, const ChartModel& chart)
{
    // The fonts carry no index; their order alone tells which chart element each belongs to, and
    // readFonts counts them the same way.
    XmlNode fonts = parent.appendElement(QStringLiteral("fonts"));
    for (int i = 0; i < kChartElementCount; ++i) {
        const ChartFont& f = chart.font(i);
        XmlNode font = fonts.appendElement(QStringLiteral("font"));
        font.setAttribute(QStringLiteral("family"), f.family);
        font.setAttribute(QStringLiteral("size"), numberText(f.pointSize));
        font.setAttribute(QStringLiteral("bold"), flagText(f.bold));
        font.setAttribute(QStringLiteral("italic"), flagText(f.italic));
        font.setAttribute(QStringLiteral("underline"), flagText(f.underline));
    }
}

// Each series holds its values in one attribute, in the order of the points: three points give a
// text like "10 2.5 0". A chart without points gives an empty text, which readData takes as no
// values.
void writeData(XmlNode parent, const ChartModel& chart)
{
    XmlNode data = parent.appendElement(QStringLiteral("data"));
    for (int p = 0; p < chart.pointCount(); ++p)
        data.appendElement(QStringLiteral("point")).setAttribute(QStringLiteral("label"), chart.pointLabel(p));
    for (int s = 0; s < chart.seriesCount(); ++s) {
        XmlNode series = data.appendElement(QStringLiteral("series"));
        series.setAttribute(QStringLiteral("legend"), chart.seriesLegend(s));
        QString values;
        for (int p = 0; p < chart.pointCount(); ++p) {
            // Exactly one space between values and none at the ends, because the reader splits at
            // every space and refuses an empty piece as a number.
            if (p > 0)
                values += u' ';
            values += numberText(chart.value(s, p));
        }
        series.setAttribute(QStringLiteral("values"), values);
    }
}

// ---- Reading ---------------------------------------------------------------------------------

QString attributeOf(const XmlNode& element, const QString& name)
{
    // A missing attribute and an empty one look alike here; where the difference counts,
    // hasAttribute is asked first.
    return element.attribute(name).value_or(QString());
}

bool hasAttribute(const XmlNode& element, const QString& name)
{
    return element.hasAttribute(name);
}

// Refuses empty text and also "inf" and "nan", so no value that is not finite gets from a file
// into the model. The second argument names the value in the message.
double numberOf(const QString& text, const QString& what)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        throw Damaged { what + QLatin1String(" is not a number") };
    return value;
}

// The fallback stands in for a missing attribute only. One that is present but empty, not a whole
// number or outside the bounds is damage; both bounds are themselves allowed.
int wholeNumberOf(const XmlNode& element, const QString& name, int low, int high, int fallback)
{
    if (!hasAttribute(element, name))
        return fallback;
    bool ok = false;
    const int value = attributeOf(element, name).toInt(&ok);
    if (!ok || value < low || value > high)
        throw Damaged { QLatin1String("the value of \"") + name + QLatin1String("\" is out of range") };
    return value;
}

// Accepts only 0 and 1, so "2" or "true" is damage rather than a set flag.
bool flagOf(const XmlNode& element, const QString& name, bool fallback)
{
    return wholeNumberOf(element, name, 0, 1, fallback ? 1 : 0) == 1;
}

void readType(const XmlNode& element, ChartModel& chart)
{
    const std::optional<ChartGallery> gallery = chartGalleryFromName(attributeOf(element, QStringLiteral("gallery")));
    if (!gallery)
        throw Damaged { QStringLiteral("the kind of chart is unknown") };
    chart.setGallery(*gallery);
    // The bounds are checked before the cast, so no number outside 0 to 2 becomes a stacking
    // value; a missing attribute means 0.
    chart.setStacking(ChartStacking(wholeNumberOf(element, QStringLiteral("stacking"), 0, 2, 0)));
    bool ok = false;
    const QString style = attributeOf(element, QStringLiteral("style"));
    const uint bits = style.toUInt(&ok, 16);
    // The length is checked as well, because the conversion alone would accept a shortened text
    // such as "1A". A missing style fails the conversion, so the attribute is required.
    if (!ok || style.size() != 8)
        throw Damaged { QStringLiteral("the style flags are not eight hexadecimal digits") };
    chart.setStyle(bits);
}

// A limit that is absent stays unset, which is not the same as 0. The scale is built completely
// and checked before the model receives it.
void readScale(const XmlNode& element, ChartModel& chart)
{
    ChartValueScale scale;
    const auto read = [&](const QString& name) -> std::optional<double> {
        if (!hasAttribute(element, name))
            return std::nullopt;
        return numberOf(attributeOf(element, name), QLatin1String("the scale's ") + name);
    };
    scale.minimum = read(QStringLiteral("minimum"));
    scale.maximum = read(QStringLiteral("maximum"));
    scale.step = read(QStringLiteral("step"));
    // A step of 0 or below is refused; a missing step is fine and skips the check.
    if (scale.step && *scale.step <= 0)
        throw Damaged { QStringLiteral("the scale's step is not above 0") };
    chart.setValueScale(scale);
}

// Fonts are assigned by position. Surplus ones are ignored, and when there are fewer, the
// remaining elements keep the fonts the model already has.
void readFonts(const XmlNode& element, ChartModel& chart)
{
    int index = 0;
    for (XmlNode font = element.firstChildElement(QStringLiteral("font")); font && index < kChartElementCount;
         font = font.nextSibling()) {
        // The next sibling can be any node, such as text or a comment. It is passed over without
        // advancing the index, so it cannot shift the fonts that follow.
        if (!font.isElement(QStringLiteral("font")))
            continue;
        ChartFont f;
        f.family = attributeOf(font, QStringLiteral("family"));
        f.pointSize = numberOf(attributeOf(font, QStringLiteral("size")), QStringLiteral("a font size"));
        // Sizes from 1 to 1638 are accepted, both ends included; a font without a family name is
        // refused too.
        if (f.family.isEmpty() || f.pointSize < 1 || f.pointSize > 1638)
            throw Damaged { QStringLiteral("a font has no name or no possible size") };
        f.bold = flagOf(font, QStringLiteral("bold"), false);
        f.italic = flagOf(font, QStringLiteral("italic"), false);
        f.underline = flagOf(font, QStringLiteral("underline"), false);
        chart.setFont(index++, f);
    }
}

void readPalette(const XmlNode& element, ChartModel& chart)
{
    int index = 0;
    for (XmlNode look = element.firstChildElement(QStringLiteral("look")); look && index < kChartPaletteSize;
         look = look.nextSibling()) {
        if (!look.isElement(QStringLiteral("look")))
            continue;
        const QString colour = attributeOf(look, QStringLiteral("colour"));
        bool ok = false;
        // The conversion runs only for seven characters starting with "#"; otherwise ok stays
        // false and the colour is refused. "#FF8000" is converted from "FF8000".
        const uint rgb = colour.size() == 7 && colour.at(0) == u'#' ? colour.mid(1).toUInt(&ok, 16) : 0;
        if (!ok)
            throw Damaged { QStringLiteral("a colour is not written as #RRGGBB") };
        // The bounds are Qt's brush styles 1 to 14, so no brush at all (0), gradients and textures
        // are refused. A missing pattern means solid.
        const int pattern = wholeNumberOf(
            look, QStringLiteral("pattern"), int(Qt::SolidPattern), int(Qt::DiagCrossPattern), int(Qt::SolidPattern));
        // This QColor constructor ignores the alpha byte and makes the colour opaque, so the six
        // digits are enough.
        chart.setLook(index++, ChartLook { QColor(QRgb(rgb)), Qt::BrushStyle(pattern) });
    }
}

// Collects everything first, then checks it, and only then resizes and fills the model. Points and
// series may therefore be mixed in the file, as only the order within each kind counts.
void readData(const XmlNode& element, ChartModel& chart)
{
    QStringList labels;
    QStringList legends;
    QList<QVector<double>> series;
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement(QStringLiteral("point"))) {
            labels.append(attributeOf(child, QStringLiteral("label")));
        } else if (child.isElement(QStringLiteral("series"))) {
            legends.append(attributeOf(child, QStringLiteral("legend")));
            QVector<double> values;
            const QString text = attributeOf(child, QStringLiteral("values"));
            // Splitting an empty text would give one empty piece, which numberOf refuses, so a
            // series without values has to skip the split.
            if (!text.isEmpty()) {
                for (const QStringView piece : QStringView(text).split(u' '))
                    values.append(numberOf(piece.toString(), QStringLiteral("a value")));
            }
            series.append(values);
        }
    }
    // Three points with the values "1 2" are refused here. The filling loop below relies on this
    // check when it indexes each series by point.
    for (const QVector<double>& values : series) {
        if (values.size() != labels.size())
            throw Damaged { QStringLiteral("a series does not have one value for every point") };
    }
    // ChartFile_Read catches only Damaged, so a size the model refuses is converted here;
    // otherwise the AppError would leave the reader as an exception.
    try {
        chart.resetData(int(legends.size()), int(labels.size()));
    } catch (const AppError& e) {
        throw Damaged { e.text() };
    }
    // Labels, legends and values follow resetData, which gives the model the number of series and
    // points they are set into.
    for (int p = 0; p < labels.size(); ++p)
        chart.setPointLabel(p, labels.at(p));
    for (int s = 0; s < legends.size(); ++s) {
        chart.setSeriesLegend(s, legends.at(s));
        for (int p = 0; p < labels.size(); ++p)
            chart.setValue(s, p, series.at(s).at(p));
    }
}

} // namespace

namespace {

// Builds the part common to all chart files. The content attribute records which kind was written,
// and only the full kind gets a data element.
XmlDocument chartDocument(const ChartModel& chart, ChartFileContent content)
{
    XmlDocument doc;
    doc.appendDeclaration(QStringLiteral("1.0"), QStringLiteral("UTF-8"));
    XmlNode root = doc.appendChild(doc.createElement(kRoot));
    root.setAttribute(QStringLiteral("content"),
        content == ChartFileContent::Chart ? QStringLiteral("chart") : QStringLiteral("format"));

    XmlNode type = root.appendElement(QStringLiteral("type"));
    type.setAttribute(QStringLiteral("gallery"), chartGalleryName(chart.gallery()));
    type.setAttribute(QStringLiteral("stacking"), QString::number(int(chart.stacking())));
    // Pads the flags to eight hexadecimal digits, which readType requires: a style of 26 is
    // written as "0000001A".
    type.setAttribute(QStringLiteral("style"),
        QStringLiteral("%1").arg(qulonglong(chart.style()), 8, 16, QLatin1Char('0')).toUpper());

    XmlNode titles = root.appendElement(QStringLiteral("titles"));
    for (int i = 0; i < 4; ++i)
        titles.setAttribute(kTitleNames[i], chart.title(i));

    XmlNode view = root.appendElement(QStringLiteral("view3d"));
    view.setAttribute(QStringLiteral("shown"), flagText(chart.view3D()));
    view.setAttribute(QStringLiteral("angle-x"), QString::number(chart.angleX()));
    view.setAttribute(QStringLiteral("angle-y"), QString::number(chart.angleY()));

    root.appendElement(QStringLiteral("grid")).setAttribute(QStringLiteral("lines"), QString::number(chart.grid()));

    XmlNode scale = root.appendElement(QStringLiteral("scale"));
    // An unset limit writes no attribute at all, so that it comes back unset; writing 0 would turn
    // it into a real limit.
    const ChartValueScale& s = chart.valueScale();
    if (s.minimum)
        scale.setAttribute(QStringLiteral("minimum"), numberText(*s.minimum));
    if (s.maximum)
        scale.setAttribute(QStringLiteral("maximum"), numberText(*s.maximum));
    if (s.step)
        scale.setAttribute(QStringLiteral("step"), numberText(*s.step));

    writeFonts(root, chart);
    XmlNode palette = root.appendElement(QStringLiteral("palette"));
    for (int i = 0; i < kChartPaletteSize; ++i) {
        XmlNode look = palette.appendElement(QStringLiteral("look"));
        look.setAttribute(QStringLiteral("colour"), colourText(chart.look(i).colour));
        look.setAttribute(QStringLiteral("pattern"), QString::number(int(chart.look(i).pattern)));
    }
    if (content == ChartFileContent::Chart)
        writeData(root, chart);
    return doc;
}

// Puts exactly kFileHeaderWidth bytes in front, the same number ChartFile_Read compares and then
// cuts off before parsing.
QByteArray withHeader(const XmlDocument& doc)
{
    return QByteArray(kFileHeaderChartFx3.data(), kFileHeaderWidth) + doc.toBytes();
}

} // namespace

QByteArray ChartFile_Bytes(const ChartModel& chart, ChartFileContent content)
{
    return withHeader(chartDocument(chart, content));
}

// Always writes the full chart with its data, and adds the slide's title and template code as one
// more child of the root.
QByteArray ChartFile_SlideBytes(const ChartModel& chart, const ChartSlideFacts& slide)
{
    XmlDocument doc = chartDocument(chart, ChartFileContent::Chart);
    XmlNode element = doc.documentElement().appendElement(QStringLiteral("slide"));
    element.setAttribute(QStringLiteral("title"), slide.title);
    element.setAttribute(QStringLiteral("code"), slide.templateCode);
    return withHeader(doc);
}

// Bad content is reported through the problem text, and the chart is set only when the whole
// document was accepted.
ChartFileRead ChartFile_Read(const QByteArray& bytes)
{
    ChartFileRead result;
    // The size is tested first, so the comparison never reads past the end of a short file.
    if (bytes.size() < kFileHeaderWidth || QLatin1String(bytes.constData(), kFileHeaderWidth) != kFileHeaderChartFx3) {
        result.problem = QStringLiteral("The file is not a chart file.");
        return result;
    }
    XmlDocument doc;
    // A body that does not parse, or has another root, gets the message about an earlier version
    // and is not called damaged.
    if (!doc.loadBytes(bytes.mid(kFileHeaderWidth)) || !doc.documentElement().isElement(kRoot)) {
        result.problem = QStringLiteral("The chart in this file was saved by an earlier version of the program, whose "
                                        "charts this version cannot read.");
        return result;
    }
    try {
        ChartModel chart;
        const XmlNode root = doc.documentElement();
        // Elements are recognised by name in any order, and unknown ones are ignored. An element
        // that is missing leaves that part of the new model as it was constructed; this is how a
        // file without data is read.
        for (XmlNode child = root.firstChild(); child; child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            const QString name = child.name();
            if (name == QLatin1String("type")) {
                readType(child, chart);
            } else if (name == QLatin1String("titles")) {
                // All four titles are set, so one whose attribute is missing becomes empty.
                for (int i = 0; i < 4; ++i)
                    chart.setTitle(i, attributeOf(child, kTitleNames[i]));
            } else if (name == QLatin1String("view3d")) {
                chart.setView3D(flagOf(child, QStringLiteral("shown"), false));
                chart.setAngles(wholeNumberOf(child, QStringLiteral("angle-x"), -360, 360, 30),
                    wholeNumberOf(child, QStringLiteral("angle-y"), -360, 360, 30));
            } else if (name == QLatin1String("grid")) {
                chart.setGrid(wholeNumberOf(child, QStringLiteral("lines"), 0, 3, ChartGrid::Horizontal));
            } else if (name == QLatin1String("scale")) {
                readScale(child, chart);
            } else if (name == QLatin1String("fonts")) {
                readFonts(child, chart);
            } else if (name == QLatin1String("palette")) {
                readPalette(child, chart);
            } else if (name == QLatin1String("data")) {
                readData(child, chart);
            } else if (name == QLatin1String("slide")) {
                result.slide = ChartSlideFacts {
                    attributeOf(child, QStringLiteral("title")),
                    attributeOf(child, QStringLiteral("code")),
                };
            }
        }
        // Reached only after every child was read without damage, so a half-filled chart is never
        // handed out.
        result.chart = chart;
    } catch (const Damaged& damaged) {
        // The slide facts may have been read before a later element turned out damaged; clearing
        // them keeps a failed result from carrying part of the file.
        result.slide.reset();
        result.problem = QLatin1String("The chart file is damaged: ") + damaged.what + u'.';
    }
    return result;
}
