// The presentation writer: the template's parts written from code, the slides and their charts.
#include "reports/PptxWriter.h"
#include "textlib/String_Escape.h"

#include "files/ZipArchive.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace Pptx {

namespace {

// One point is 1/72 inch and an inch is 914400 EMU, so a point is 12700. Positions are kept in
// points throughout and turned into EMU by emu() as the XML is written.
constexpr qint64 kEmuPerPoint = 12700;
// The text insets of a frame, in points: 7.2 is 91440 EMU and 3.6 is 45720, the DrawingML
// defaults. The bodyPr elements below name no insets, so the defaults hold in the file and
// boundHeight() must subtract the same amounts.
constexpr double kInsetX = 7.2;
constexpr double kInsetY = 3.6;

// The placeholders of the template: the title and the area under it.
constexpr double kTitleLeft = 36, kTitleTop = 21.6, kTitleWidth = 648, kTitleHeight = 90;
// In points on a slide of 720 by 540. Title and body share their left edge and width: 36 + 648 =
// 684 leaves the same 36 points on the right. The body ends at 126 + 356.4 = 482.4. The master,
// the layouts and addSlide() all read these constants, so they have to be changed here and not in
// one of them.
constexpr double kBodyLeft = 36, kBodyTop = 126, kBodyWidth = 648, kBodyHeight = 356.4;

// Put before each part's body by utf8(), so the part builders start at their root element.
const QLatin1String kXmlHead("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
const QLatin1String kNsA("http://schemas.openxmlformats.org/drawingml/2006/main");
const QLatin1String kNsR("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QLatin1String kNsP("http://schemas.openxmlformats.org/presentationml/2006/main");
const QLatin1String kNsC("http://schemas.openxmlformats.org/drawingml/2006/chart");
// relationships() joins this to the short type names such as "slide" or "chart"; a name has to be
// spelled as the standard spells the end of its URI.
const QLatin1String kRelBase("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Common start of the content types given to over() in contentTypes(). The "rels" type is from
// another family and is written out in full there.
const QLatin1String kTypeBase("application/vnd.openxmlformats-officedocument.");

// The attributes take whole numbers only, and products such as 21.6 * 12700 need not come out
// whole in a double; rounding gives 274320 where cutting off could lose one.
QString emu(double points)
{
    return QString::number(qint64(std::llround(points * kEmuPerPoint)));
}
// Fifteen significant digits bring a decimal such as 0.1 back as "0.1" without binary noise.
// QString::number ignores the user's locale, so the separator is a point, as XML numbers need.
QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// The bytes must be UTF-8 because the head declares that encoding.
QByteArray utf8(const QString& body)
{
    return (kXmlHead + body).toUtf8();
}

// One link from a part to another: the type without kRelBase, and the target relative to the
// folder of the part that owns the link (to the package root for "_rels/.rels").
struct Relationship {
    QString type;
    QString target;
};

// Ids are given by position, the first entry being rId1. The XML of the parts names those ids
// directly, so the order of a list passed in is part of its meaning: inserting an entry shifts all
// that follow.
QByteArray relationships(const QList<Relationship>& list)
{
    QString out
        = QLatin1String("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (qsizetype i = 0; i < list.size(); ++i)
        out += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2%3\" Target=\"%4\"/>")
                   .arg(i + 1)
                   .arg(kRelBase, list.at(i).type, list.at(i).target);
    out += QLatin1String("</Relationships>");
    return utf8(out);
}

// The element is a:xfrm inside a shape's properties but p:xfrm in a graphic frame, hence the tag.
// Extents may not be negative in the format, so a negative width or height is written as 0;
// offsets are passed on as they are.
QString xfrm(const Shape& shape, const char* tag = "a:xfrm")
{
    return QStringLiteral("<%1><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></%1>")
        .arg(QLatin1String(tag), emu(shape.left), emu(shape.top), emu(std::max(0.0, shape.width)),
            emu(std::max(0.0, shape.height)));
}

// Paragraphs of the text (split at CR LF; a final line break gives an empty last paragraph, as a
// text frame shows it), each a run at the size.
QString paragraphs(const QString& text, double fontSize)
{
    QString out;
    // Font sizes are in hundredths of a point: 18 becomes "1800", 10.5 becomes "1050".
    const QString size = QString::number(qint64(std::llround(fontSize * 100)));
    // Splitting an empty text still yields one empty line, so the result holds at least one
    // paragraph, which a text body must have.
    const QStringList lines = text.split(QLatin1String("\r\n"));
    for (const QString& line : lines) {
        // An empty paragraph has no run to carry the size; endParaRPr carries it instead, so the
        // blank line is as tall as its neighbours. In the other case both values go into one arg()
        // call: a second call would also replace a "%1" that the text itself contains. The callers
        // keep to the same rule and insert text in their last arg().
        if (line.isEmpty())
            out += QStringLiteral("<a:p><a:endParaRPr lang=\"en-US\" sz=\"%1\"/></a:p>").arg(size);
        else
            out += QStringLiteral("<a:p><a:r><a:rPr lang=\"en-US\" sz=\"%1\"/><a:t>%2</a:t></a:r></a:p>")
                       .arg(size, EscapeXml(line));
    }
    return out;
}

// The type of a layout's content placeholder. It only serves the layouts: a slide's body names no
// type and is tied to this placeholder by idx 1.
QString layoutTypeName(int layout)
{
    switch (layout) {
    case LayoutTable:
        return QStringLiteral("tbl");
    case LayoutObject:
        return QStringLiteral("chart");
    default:
        return QStringLiteral("body");
    }
}

// The package's writer: one pass over the slides, numbering charts as they come.
class Writer {
public:
    // Keeps a reference, not a copy, so the presentation has to outlive the writer. The chart
    // counter is not reset, so parts() is to be called once per writer.
    explicit Writer(const Presentation& presentation)
        : mPresentation(presentation)
    {
    }

    QList<Part> parts()
    {
        // The slides are built first, into a list of their own, because building them counts the
        // charts and contentTypes() needs the final count. They are appended to the package list
        // at the end.
        QList<Part> slides;
        for (qsizetype i = 0; i < mPresentation.slides.size(); ++i)
            slide(int(i + 1), mPresentation.slides.at(i), slides);

        QList<Part> out;
        out.append({ QStringLiteral("[Content_Types].xml"), contentTypes() });
        // The package's entry point: a reader finds the main part through this relationship.
        out.append({ QStringLiteral("_rels/.rels"),
            relationships({ { QStringLiteral("officeDocument"), QStringLiteral("ppt/presentation.xml") } }) });
        out.append({ QStringLiteral("ppt/presentation.xml"), presentationPart() });
        // The order fixes the ids that presentationPart() writes: rId1 is the master, rId2 the
        // theme, and the slides follow from rId3.
        QList<Relationship> rels { { QStringLiteral("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml") },
            { QStringLiteral("theme"), QStringLiteral("theme/theme1.xml") } };
        for (qsizetype i = 0; i < mPresentation.slides.size(); ++i)
            rels.append({ QStringLiteral("slide"), QStringLiteral("slides/slide%1.xml").arg(i + 1) });
        out.append({ QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(rels) });
        out.append({ QStringLiteral("ppt/theme/theme1.xml"), theme() });
        out.append({ QStringLiteral("ppt/slideMasters/slideMaster1.xml"), master() });
        // The three layouts come first so that they get rId1 to rId3, the ids in the master's
        // layout list; the theme then takes rId4 and is found by its type.
        QList<Relationship> masterRels;
        for (int i = 1; i <= 3; ++i)
            masterRels.append(
                { QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout%1.xml").arg(i) });
        masterRels.append({ QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml") });
        out.append({ QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"), relationships(masterRels) });
        // This order gives the layout files their numbers: text 1, table 2, object 3. slide()
        // repeats the same mapping when it links a slide to its layout, so the two must change
        // together.
        const int layouts[] = { LayoutText, LayoutTable, LayoutObject };
        for (int i = 1; i <= 3; ++i) {
            out.append({ QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(i), layout(layouts[i - 1]) });
            out.append({ QStringLiteral("ppt/slideLayouts/_rels/slideLayout%1.xml.rels").arg(i),
                relationships(
                    { { QStringLiteral("slideMaster"), QStringLiteral("../slideMasters/slideMaster1.xml") } }) });
        }
        out += slides;
        return out;
    }

private:
    // May only run after all slides are built, since mCharts decides how many chart entries are
    // written. Without an Override, a part would count as plain application/xml by its extension
    // and not be known as a slide or chart.
    QByteArray contentTypes() const
    {
        QString out = QLatin1String("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                    "<Default Extension=\"rels\" "
                                    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
        // Part names here start at the package root with a slash, while the names in the part list
        // have none; the slash is added in this one place.
        const auto over = [&](const QString& part, const QString& type) {
            out += QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2%3\"/>").arg(part, kTypeBase, type);
        };
        over(QStringLiteral("ppt/presentation.xml"), QStringLiteral("presentationml.presentation.main+xml"));
        over(QStringLiteral("ppt/theme/theme1.xml"), QStringLiteral("theme+xml"));
        over(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), QStringLiteral("presentationml.slideMaster+xml"));
        for (int i = 1; i <= 3; ++i)
            over(QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(i),
                QStringLiteral("presentationml.slideLayout+xml"));
        for (qsizetype i = 0; i < mPresentation.slides.size(); ++i)
            over(QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1), QStringLiteral("presentationml.slide+xml"));
        // Charts are numbered through the whole presentation from 1 without gaps, so the count
        // alone gives all their names.
        for (int i = 1; i <= mCharts; ++i)
            over(QStringLiteral("ppt/charts/chart%1.xml").arg(i), QStringLiteral("drawingml.chart+xml"));
        out += QLatin1String("</Types>");
        return utf8(out);
    }

    QByteArray presentationPart() const
    {
        // Master ids start at 2147483648 in the format and share their range with the layout ids;
        // master() therefore goes on with the next three numbers for its layouts.
        QString out = QStringLiteral("<p:presentation xmlns:a=\"%1\" xmlns:r=\"%2\" xmlns:p=\"%3\">"
                                     "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
                                     "</p:sldMasterIdLst>")
                          .arg(kNsA, kNsR, kNsP);
        if (!mPresentation.slides.isEmpty()) {
            out += QLatin1String("<p:sldIdLst>");
            // Slide ids start at 256, the lowest the format allows. The relationship id is the
            // index plus 3, behind master and theme: the second slide (i = 1) gets id 257 and
            // rId4.
            for (qsizetype i = 0; i < mPresentation.slides.size(); ++i)
                out += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(256 + i).arg(i + 3);
            out += QLatin1String("</p:sldIdLst>");
        }
        // 9144000 by 6858000 EMU is 720 by 540 points, the area the placeholder constants are laid
        // out for.
        out += QLatin1String("<p:sldSz cx=\"9144000\" cy=\"6858000\" type=\"screen4x3\"/>"
                             "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>");
        return utf8(out);
    }

    static QByteArray theme()
    {
        // One family serves as heading and as body font; the text styles of the master refer to it
        // as +mj-lt and +mn-lt. boundHeight() measures with the same family, so heights worked out
        // there fit what the slides ask for.
        const QString font = EscapeXml(templateFontFamily());
        // The format scheme requires at least three entries in each of its lists, so a single
        // plain fill, line and effect is repeated three times. phClr stands for the colour given
        // by whoever refers to the style, as the master's background does with bg1.
        QString fill = QLatin1String("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
        QString line = QLatin1String("<a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>");
        QString effect = QLatin1String("<a:effectStyle><a:effectLst/></a:effectStyle>");
        return utf8(
            QStringLiteral("<a:theme xmlns:a=\"%1\" name=\"Survey\"><a:themeElements>"
                           "<a:clrScheme name=\"Survey\">"
                           "<a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
                           "<a:dk2><a:srgbClr val=\"1F3864\"/></a:dk2><a:lt2><a:srgbClr val=\"E7E6E6\"/></a:lt2>"
                           "<a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1>"
                           "<a:accent2><a:srgbClr val=\"ED7D31\"/></a:accent2>"
                           "<a:accent3><a:srgbClr val=\"A5A5A5\"/></a:accent3>"
                           "<a:accent4><a:srgbClr val=\"FFC000\"/></a:accent4>"
                           "<a:accent5><a:srgbClr val=\"5B9BD5\"/></a:accent5>"
                           "<a:accent6><a:srgbClr val=\"70AD47\"/></a:accent6>"
                           "<a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink>"
                           "<a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink></a:clrScheme>"
                           "<a:fontScheme name=\"Survey\">"
                           "<a:majorFont><a:latin typeface=\"%2\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
                           "</a:majorFont><a:minorFont><a:latin typeface=\"%2\"/><a:ea typeface=\"\"/>"
                           "<a:cs typeface=\"\"/></a:minorFont></a:fontScheme>"
                           "<a:fmtScheme name=\"Survey\"><a:fillStyleLst>%3%3%3</a:fillStyleLst>"
                           "<a:lnStyleLst>%4%4%4</a:lnStyleLst><a:effectStyleLst>%5%5%5</a:effectStyleLst>"
                           "<a:bgFillStyleLst>%3%3%3</a:bgFillStyleLst></a:fmtScheme>"
                           "</a:themeElements></a:theme>")
                .arg(kNsA, font, fill, line, effect));
    }

    // An empty placeholder box for the master and the layouts. The name and type go into the XML
    // unescaped, so they have to be fixed texts without markup characters.
    static QString placeholder(int id, const QString& name, const QString& type, int index, double left, double top,
        double width, double height)
    {
        Shape box;
        box.left = left;
        box.top = top;
        box.width = width;
        box.height = height;
        // Index 0 means no idx attribute, as for titles, which are matched by type. The content
        // box has idx 1, the value slide() writes for a body shape.
        const QString idx = index ? QStringLiteral(" idx=\"%1\"").arg(index) : QString();
        return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"%2\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/>"
                              "</p:cNvSpPr><p:nvPr><p:ph type=\"%3\"%4/></p:nvPr></p:nvSpPr><p:spPr>%5</p:spPr>"
                              "<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p></p:txBody>"
                              "</p:sp>")
            .arg(id)
            .arg(name, type, idx, xfrm(box));
    }

    // The group properties that a shape tree has to begin with. They use up shape id 1, which is
    // why the shapes beside them are numbered from 2.
    static QString emptyTree()
    {
        return QLatin1String("<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                             "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
                             "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>");
    }

    static QByteArray master()
    {
        // Level 1 of the body text: 342900 EMU is 27 points, and the equal negative indent hangs
        // the bullet at the left edge while wrapped lines align with the text. Body shapes on the
        // slides name no bullet of their own and inherit this one.
        const QString level
            = QLatin1String("<a:lvl1pPr marL=\"342900\" indent=\"-342900\"><a:buFont typeface=\"Arial\"/>"
                            "<a:buChar char=\"&#8226;\"/><a:defRPr sz=\"3200\"><a:solidFill>"
                            "<a:schemeClr val=\"tx1\"/></a:solidFill><a:latin typeface=\"+mn-lt\"/>"
                            "</a:defRPr></a:lvl1pPr>");
        // The colour map ties the logical names to the theme: bg1 is lt1 (white), tx1 is dk1
        // (black). The title size 4400 and the body size 3200 are the 44 and 32 points that
        // addSlide() starts its shapes with.
        return utf8(QStringLiteral("<p:sldMaster xmlns:a=\"%1\" xmlns:r=\"%2\" xmlns:p=\"%3\"><p:cSld><p:bg><p:bgRef "
                                   "idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg><p:spTree>%4%5%6</p:spTree>"
                                   "</p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" "
                                   "accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" "
                                   "accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
                                   "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
                                   "<p:sldLayoutId id=\"2147483650\" r:id=\"rId2\"/>"
                                   "<p:sldLayoutId id=\"2147483651\" r:id=\"rId3\"/></p:sldLayoutIdLst>"
                                   "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"4400\">"
                                   "<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:latin typeface=\"+mj-lt\"/>"
                                   "</a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle>%7</p:bodyStyle>"
                                   "<p:otherStyle><a:lvl1pPr><a:defRPr sz=\"1800\"><a:solidFill><a:schemeClr "
                                   "val=\"tx1\"/></a:solidFill><a:latin typeface=\"+mn-lt\"/></a:defRPr></a:lvl1pPr>"
                                   "</p:otherStyle></p:txStyles></p:sldMaster>")
                        .arg(kNsA, kNsR, kNsP, emptyTree(),
                            placeholder(2, QStringLiteral("Title Placeholder 1"), QStringLiteral("title"), 0,
                                kTitleLeft, kTitleTop, kTitleWidth, kTitleHeight),
                            placeholder(3, QStringLiteral("Text Placeholder 2"), QStringLiteral("body"), 1, kBodyLeft,
                                kBodyTop, kBodyWidth, kBodyHeight),
                            level));
    }

    // Codes other than LayoutText and LayoutTable are treated as the object layout here, whereas
    // slide() sends unknown codes to the text layout; a new layout code needs a case in both, and
    // in layoutTypeName().
    static QByteArray layout(int code)
    {
        const QString name = code == LayoutText ? QStringLiteral("Title and Text")
            : code == LayoutTable               ? QStringLiteral("Title and Table")
                                                : QStringLiteral("Title and Object");
        const QString type = code == LayoutText ? QStringLiteral("obj")
            : code == LayoutTable               ? QStringLiteral("tbl")
                                                : QStringLiteral("chart");
        return utf8(
            QStringLiteral("<p:sldLayout xmlns:a=\"%1\" xmlns:r=\"%2\" xmlns:p=\"%3\" type=\"%4\" preserve=\"1\">"
                           "<p:cSld name=\"%5\"><p:spTree>%6%7%8</p:spTree></p:cSld>"
                           "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>")
                .arg(kNsA, kNsR, kNsP, type, name, emptyTree(),
                    placeholder(2, QStringLiteral("Title 1"), QStringLiteral("title"), 0, kTitleLeft, kTitleTop,
                        kTitleWidth, kTitleHeight),
                    placeholder(3, QStringLiteral("Content Placeholder 2"), layoutTypeName(code), 1, kBodyLeft,
                        kBodyTop, kBodyWidth, kBodyHeight)));
    }

    // Appends the slide's chart parts to `out` as it meets them, then the slide itself and its
    // relationships. Advances mCharts, so slides have to be built in order for charts to be
    // numbered in order.
    void slide(int number, const Slide& slide, QList<Part>& out)
    {
        // The layout is always rId1 of a slide; charts add theirs behind it.
        QList<Relationship> rels { { QStringLiteral("slideLayout"),
            QStringLiteral("../slideLayouts/slideLayout%1.xml")
                .arg(slide.layout == LayoutTable       ? 2
                        : slide.layout == LayoutObject ? 3
                                                       : 1) } };
        QString tree;
        // Id 1 belongs to the shape tree's root. The name is one less than the id, so the first
        // shape is "Shape 1", in line with the 1-based shape numbers used by the slide builders.
        int id = 2;
        for (const Shape& shape : slide.shapes) {
            const QString name = QStringLiteral("Shape %1").arg(id - 1);
            switch (shape.kind) {
            case Shape::Title:
            case Shape::Body:
            case Shape::TextBox: {
                // Title and body become placeholders and take bullets, alignment and colour from
                // the layout and master: the title by its type, the body by idx 1. A text box
                // stands on its own, without such a link.
                const QString nv = shape.kind == Shape::TextBox
                    ? QStringLiteral("<p:cNvSpPr txBox=\"1\"/><p:nvPr/>")
                    : QStringLiteral("<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr>%1</p:nvPr>")
                          .arg(shape.kind == Shape::Title ? QStringLiteral("<p:ph type=\"title\"/>")
                                                          : QStringLiteral("<p:ph idx=\"1\"/>"));
                // Position and font size are written even for placeholders, so a shape that was
                // moved or resized keeps its own values over the layout's. Only a text box needs
                // its geometry, lack of fill and wrapping stated, as it inherits none.
                tree += QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"%2\"/>%3</p:nvSpPr>"
                                       "<p:spPr>%4%5</p:spPr><p:txBody><a:bodyPr%6/><a:lstStyle/>%7</p:txBody></p:sp>")
                            .arg(id)
                            .arg(name, nv, xfrm(shape),
                                shape.kind == Shape::TextBox ? QStringLiteral("<a:prstGeom prst=\"rect\"><a:avLst/>"
                                                                              "</a:prstGeom><a:noFill/>")
                                                             : QString(),
                                shape.kind == Shape::TextBox ? QStringLiteral(" wrap=\"square\"") : QString(),
                                paragraphs(shape.text, shape.fontSize));
                break;
            }
            case Shape::TableShape:
                // Tables and charts are graphic frames; the uri tells the reader what kind of
                // content the frame holds, and the transform must be in the p: namespace.
                tree += QStringLiteral("<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"%1\" name=\"%2\"/>"
                                       "<p:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr>"
                                       "<p:nvPr/></p:nvGraphicFramePr>%3<a:graphic><a:graphicData "
                                       "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">%4"
                                       "</a:graphicData></a:graphic></p:graphicFrame>")
                            .arg(id)
                            .arg(name, xfrm(shape, "p:xfrm"), table(shape));
                break;
            case Shape::ChartShape: {
                // Counted up before use, so the first chart is chart1.xml. The count runs over all
                // slides, not per slide.
                ++mCharts;
                // Has to come before the frame is written: the frame takes rels.size() as its
                // relationship id. With the layout as rId1, the first chart of a slide is rId2 and
                // the second rId3.
                rels.append({ QStringLiteral("chart"), QStringLiteral("../charts/chart%1.xml").arg(mCharts) });
                tree
                    += QStringLiteral("<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"%1\" name=\"%2\"/>"
                                      "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>%3<a:graphic><a:graphicData "
                                      "uri=\"%4\"><c:chart xmlns:c=\"%4\" r:id=\"rId%5\"/></a:graphicData></a:graphic>"
                                      "</p:graphicFrame>")
                           .arg(id)
                           .arg(name, xfrm(shape, "p:xfrm"), kNsC)
                           .arg(rels.size());
                out.append({ QStringLiteral("ppt/charts/chart%1.xml").arg(mCharts), chart(shape.chart) });
                break;
            }
            }
            ++id;
        }
        // Written after the loop, when the tree and the relationships are complete. The tree holds
        // user text, so it is inserted in a single arg() call that leaves percent signs in it
        // alone.
        out.append({ QStringLiteral("ppt/slides/slide%1.xml").arg(number),
            utf8(QStringLiteral("<p:sld xmlns:a=\"%1\" xmlns:r=\"%2\" xmlns:p=\"%3\"><p:cSld><p:spTree>%4%5</p:spTree>"
                                "</p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>")
                     .arg(kNsA, kNsR, kNsP, emptyTree(), tree)) });
        out.append({ QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(number), relationships(rels) });
    }

    static QString table(const Shape& shape)
    {
        const Table& t = shape.table;
        QString out = QLatin1String("<a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"/><a:tblGrid>");
        // The grid needs as many columns as each row has cells. Nothing is checked here;
        // Table::addColumn() extends both sides together.
        for (double width : t.columnWidths)
            out += QStringLiteral("<a:gridCol w=\"%1\"/>").arg(emu(width));
        out += QLatin1String("</a:tblGrid>");
        // The rows share the shape's height evenly: 356.4 points over 4 rows give 89.1 points, or
        // 1131570 EMU, each. A table without rows gets 0 and avoids a division by zero.
        const double rowHeight = t.rows.isEmpty() ? 0 : shape.height / t.rows.size();
        for (const QList<TableCell>& row : t.rows) {
            out += QStringLiteral("<a:tr h=\"%1\">").arg(emu(rowHeight));
            // Each cell draws its own four borders, 6350 EMU or half a point wide, in black. The
            // order of the elements (left, right, top, bottom) is fixed by the schema.
            for (const TableCell& cell : row)
                out += QStringLiteral("<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>%1</a:txBody>"
                                      "<a:tcPr><a:lnL w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                                      "</a:lnL><a:lnR w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                                      "</a:lnR><a:lnT w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                                      "</a:lnT><a:lnB w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                                      "</a:lnB></a:tcPr></a:tc>")
                           .arg(paragraphs(cell.text, cell.fontSize));
            out += QLatin1String("</a:tr>");
        }
        out += QLatin1String("</a:tbl>");
        return out;
    }

    // The texts are stored in the chart part itself, not as references to a workbook. Points are
    // indexed from 0, and empty texts keep their place so that categories and values stay aligned
    // by index.
    static QString stringLiteral(const QStringList& texts)
    {
        QString out = QStringLiteral("<c:strLit><c:ptCount val=\"%1\"/>").arg(texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            out += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(i).arg(EscapeXml(texts.at(i)));
        return out + QLatin1String("</c:strLit>");
    }

    // The counterpart for values, with the same 0-based indexes: value i belongs to category i.
    // The count comes from the values, so a series may be shorter than the category list.
    static QString numberLiteral(const QList<double>& values)
    {
        QString out = QStringLiteral("<c:numLit><c:formatCode>General</c:formatCode><c:ptCount val=\"%1\"/>")
                          .arg(values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            out += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(i).arg(number(values.at(i)));
        return out + QLatin1String("</c:numLit>");
    }

    // Works in steps: the series elements, which are nearly the same for all kinds, then the plot
    // element around them, then the axes, then the surrounding chart space. The schema prescribes
    // the order of child elements throughout, so pieces cannot be moved freely.
    static QByteArray chart(const Chart& chart)
    {
        const ChartKind kind = chart.kind;
        const bool scatter = kind == ChartKind::Scatter;
        QString series;
        // The values decide how many series there are. A series without a matching name gets an
        // empty one, and surplus names are not written.
        for (qsizetype s = 0; s < chart.values.size(); ++s) {
            const QString name = s < chart.seriesNames.size() ? chart.seriesNames.at(s) : QString();
            series += QStringLiteral("<c:ser><c:idx val=\"%1\"/><c:order val=\"%1\"/><c:tx><c:v>%2</c:v></c:tx>")
                          .arg(s)
                          .arg(EscapeXml(name));
            // These kinds are drawn as bare lines; the marker element has to stand before the
            // categories and values.
            if (kind == ChartKind::Line || kind == ChartKind::SmoothLine || kind == ChartKind::Radar)
                series += QLatin1String("<c:marker><c:symbol val=\"none\"/></c:marker>");
            // A scatter series has no categories; the same texts are given as its x values
            // instead, and the numbers as y values.
            if (scatter)
                series += QStringLiteral("<c:xVal>%1</c:xVal><c:yVal>%2</c:yVal>")
                              .arg(stringLiteral(chart.categories), numberLiteral(chart.values.at(s)));
            else
                series += QStringLiteral("<c:cat>%1</c:cat><c:val>%2</c:val>")
                              .arg(stringLiteral(chart.categories), numberLiteral(chart.values.at(s)));
            // Smooth and plain lines use the same lineChart element, so this flag is what tells
            // them apart. Scatter series state 0 to keep straight segments.
            if (kind == ChartKind::SmoothLine || scatter)
                series += QStringLiteral("<c:smooth val=\"%1\"/>").arg(kind == ChartKind::SmoothLine ? 1 : 0);
            series += QLatin1String("</c:ser>");
        }
        // These ids link the plot to the axis elements built further down; each must appear there
        // once.
        const QString axes = QLatin1String("<c:axId val=\"1001\"/><c:axId val=\"1002\"/>");
        QString plot;
        QString axisXml;
        // Fills `plot` for the six flat bar and column kinds, which differ only in direction and
        // grouping. Stacked groupings need an overlap of 100, otherwise the segments of one
        // category would be set beside each other instead of in one bar. The series must be
        // complete before this runs, as they are captured by reference.
        const auto barChart = [&](const char* tag, const char* dir, const char* grouping) {
            const bool stacked = QLatin1String(grouping) != QLatin1String("clustered");
            plot = QStringLiteral("<c:%1><c:barDir val=\"%2\"/><c:grouping val=\"%3\"/><c:varyColors val=\"0\"/>%4"
                                  "<c:gapWidth val=\"150\"/>%5%6</c:%1>")
                       .arg(QLatin1String(tag), QLatin1String(dir), QLatin1String(grouping), series,
                           stacked ? QStringLiteral("<c:overlap val=\"100\"/>") : QString(), axes);
        };
        switch (kind) {
        case ChartKind::Area:
            plot = QStringLiteral("<c:areaChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>%1%2"
                                  "</c:areaChart>")
                       .arg(series, axes);
            break;
        case ChartKind::Bar:
            barChart("barChart", "bar", "clustered");
            break;
        case ChartKind::StackedBar:
            barChart("barChart", "bar", "stacked");
            break;
        case ChartKind::PercentBar:
            barChart("barChart", "bar", "percentStacked");
            break;
        case ChartKind::Column:
            barChart("barChart", "col", "clustered");
            break;
        case ChartKind::StackedColumn:
            barChart("barChart", "col", "stacked");
            break;
        case ChartKind::PercentColumn:
            barChart("barChart", "col", "percentStacked");
            break;
        // The 3-D form names a third axis, 1003, which is added with the other axes below.
        case ChartKind::Column3D:
            plot = QStringLiteral("<c:bar3DChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"
                                  "<c:varyColors val=\"0\"/>%1<c:gapWidth val=\"150\"/><c:shape val=\"box\"/>%2"
                                  "<c:axId val=\"1003\"/></c:bar3DChart>")
                       .arg(series, axes);
            break;
        // Pie and doughnut have no axes. varyColors is 1 because colours tell the slices of one
        // series apart, while in the other kinds a series keeps one colour.
        case ChartKind::Pie:
            plot = QStringLiteral("<c:pieChart><c:varyColors val=\"1\"/>%1<c:firstSliceAng val=\"0\"/></c:pieChart>")
                       .arg(series);
            break;
        case ChartKind::Doughnut:
            plot = QStringLiteral("<c:doughnutChart><c:varyColors val=\"1\"/>%1<c:firstSliceAng val=\"0\"/>"
                                  "<c:holeSize val=\"50\"/></c:doughnutChart>")
                       .arg(series);
            break;
        case ChartKind::Line:
        case ChartKind::SmoothLine:
            plot = QStringLiteral("<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>%1"
                                  "<c:marker val=\"1\"/>%2</c:lineChart>")
                       .arg(series, axes);
            break;
        case ChartKind::Radar:
            plot = QStringLiteral("<c:radarChart><c:radarStyle val=\"marker\"/><c:varyColors val=\"0\"/>%1%2"
                                  "</c:radarChart>")
                       .arg(series, axes);
            break;
        case ChartKind::Scatter:
            plot = QStringLiteral("<c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:varyColors val=\"0\"/>%1%2"
                                  "</c:scatterChart>")
                       .arg(series, axes);
            break;
        }
        const bool round = kind == ChartKind::Pie || kind == ChartKind::Doughnut;
        if (!round) {
            // Horizontal bars swap the axis positions: categories go to the left and values to the
            // bottom.
            const bool horizontal
                = kind == ChartKind::Bar || kind == ChartKind::StackedBar || kind == ChartKind::PercentBar;
            const QString catPos = horizontal ? QStringLiteral("l") : QStringLiteral("b");
            const QString valPos = horizontal ? QStringLiteral("b") : QStringLiteral("l");
            // The axis with id 1001. A scatter plot has numbers in both directions, so this one is
            // a value axis there and a category axis otherwise. Each of the two axes names the
            // other in crossAx.
            const QString first = scatter
                ? QStringLiteral("<c:valAx><c:axId val=\"1001\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
                                 "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:numFmt formatCode=\"General\" "
                                 "sourceLinked=\"0\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"1002\"/>"
                                 "<c:crosses val=\"autoZero\"/></c:valAx>")
                : QStringLiteral("<c:catAx><c:axId val=\"1001\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
                                 "<c:delete val=\"0\"/><c:axPos val=\"%1\"/><c:tickLblPos val=\"nextTo\"/>"
                                 "<c:crossAx val=\"1002\"/><c:crosses val=\"autoZero\"/><c:auto val=\"1\"/>"
                                 "<c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/></c:catAx>")
                      .arg(catPos);
            // The value axis, 1002, is the one that carries the gridlines. crossBetween "between"
            // sets the categories between the tick marks, so that the outer columns are not cut by
            // the axis; scatter plots have no categories and leave it out.
            axisXml = first
                + QStringLiteral("<c:valAx><c:axId val=\"1002\"/><c:scaling><c:orientation val=\"minMax\"/>"
                                 "</c:scaling><c:delete val=\"0\"/><c:axPos val=\"%1\"/><c:majorGridlines/>"
                                 "<c:numFmt formatCode=\"General\" sourceLinked=\"0\"/><c:tickLblPos val=\"nextTo\"/>"
                                 "<c:crossAx val=\"1001\"/><c:crosses val=\"autoZero\"/>%2</c:valAx>")
                      .arg(valPos,
                          kind == ChartKind::Scatter ? QString() : QStringLiteral("<c:crossBetween val=\"between\"/>"));
            // The plot refers to axis 1003, so it has to exist; it is marked deleted and therefore
            // not drawn.
            if (kind == ChartKind::Column3D)
                axisXml += QLatin1String("<c:serAx><c:axId val=\"1003\"/><c:scaling><c:orientation val=\"minMax\"/>"
                                         "</c:scaling><c:delete val=\"1\"/><c:axPos val=\"b\"/>"
                                         "<c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"1002\"/>"
                                         "<c:crosses val=\"autoZero\"/></c:serAx>");
        }
        const QString view3D = kind == ChartKind::Column3D
            ? QStringLiteral("<c:view3D><c:rotX val=\"15\"/><c:rotY val=\"20\"/><c:rAngAx val=\"1\"/></c:view3D>")
            : QString();
        const QString legend = chart.hasLegend
            ? QStringLiteral("<c:legend><c:legendPos val=\"r\"/><c:overlay val=\"0\"/></c:legend>")
            : QString();
        // autoTitleDeleted keeps a chart with a single series from showing the series name as its
        // title; the slide has a title shape for that.
        return utf8(QStringLiteral("<c:chartSpace xmlns:c=\"%1\" xmlns:a=\"%2\" xmlns:r=\"%3\">"
                                   "<c:roundedCorners val=\"0\"/><c:chart><c:autoTitleDeleted val=\"1\"/>%4"
                                   "<c:plotArea><c:layout/>%5%6</c:plotArea>%7<c:plotVisOnly val=\"1\"/></c:chart>"
                                   "</c:chartSpace>")
                        .arg(kNsC, kNsA, kNsR, view3D, plot, axisXml, legend));
    }

    const Presentation& mPresentation;
    // Raised by slide() for each chart and read by contentTypes(); it serves as the number of the
    // latest chart and, after the last slide, as the total.
    int mCharts = 0;
};

} // namespace

void Table::addColumn()
{
    // The new column is as wide as the last one and the others keep their widths, so the grid
    // grows: two columns of 300 become three, 900 in all. Callers that want the old total have to
    // set the widths again.
    const double width = columnWidths.isEmpty() ? 0 : columnWidths.constLast();
    columnWidths.append(width);
    // Every row gets one more empty cell to match the grid. It takes the font size of the row's
    // last cell, or 18 points in a row that had none.
    for (QList<TableCell>& row : rows)
        row.append(TableCell { QString(), row.isEmpty() ? 18 : row.constLast().fontSize });
}

// Adds a slide with its title as the first shape and its body as the second, an order that callers
// addressing shapes by number rely on. The reference points into the slide list and may no longer
// hold after another addSlide(), so finish with one slide before adding the next.
Slide& Presentation::addSlide(int layout)
{
    Slide slide;
    slide.layout = layout;
    Shape title;
    title.kind = Shape::Title;
    title.left = kTitleLeft;
    title.top = kTitleTop;
    title.width = kTitleWidth;
    title.height = kTitleHeight;
    title.fontSize = 44;
    Shape body;
    body.kind = Shape::Body;
    body.left = kBodyLeft;
    body.top = kBodyTop;
    body.width = kBodyWidth;
    body.height = kBodyHeight;
    body.fontSize = 32;
    slide.shapes << title << body;
    slides.append(slide);
    return slides.last();
}

// Shared by the theme and by boundHeight(); changing it changes both the look of the slides and
// the measured heights that text is fitted by.
QString templateFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

// Height in points that the text takes in a frame of this width, insets included. It lays the text
// out with Qt's fonts, so a QGuiApplication must exist. The line breaks are those of paragraphs(),
// CR LF only.
double boundHeight(const QString& text, double fontSize, double width)
{
    QFont font(templateFontFamily());
    // Qt accepts only whole pixel sizes above 0, so the size is rounded and kept at 1 or more:
    // 10.5 is measured as 11.
    font.setPixelSize(std::max(1, int(std::lround(fontSize)))); // one pixel stands for one point
    // The insets on both sides are not available to the text: 648 points leave 633.6. At least 1
    // is kept so that a very narrow frame still gives a usable line width.
    const double lineWidth = std::max(1.0, width - 2 * kInsetX);
    double height = 0;
    const QStringList lines = text.split(QLatin1String("\r\n"));
    for (const QString& line : lines) {
        // An empty line is measured as a single space, so it counts with the full height of a
        // line, as the empty paragraph does on the slide.
        QTextLayout layout(line.isEmpty() ? QStringLiteral(" ") : line, font);
        QTextOption option;
        // Breaks between words where possible, and inside a word that is wider than the whole
        // line, so that long words add height and do not run past the frame.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine textLine = layout.createLine();
            if (!textLine.isValid())
                break;
            // Setting the width is what fills the line with text; only then is its height valid
            // and does the next createLine() know where to go on.
            textLine.setLineWidth(lineWidth);
            height += textLine.height();
        }
        layout.endLayout();
    }
    return height + 2 * kInsetY;
}

// A new writer for each call, so chart numbers start at 1 again and the presentation is left
// unchanged.
QList<Part> parts(const Presentation& presentation)
{
    return Writer(presentation).parts();
}

void write(const Presentation& presentation, const QString& path)
{
    // All parts are built in memory before the archive is created. commit() comes last, after the
    // final part has been added; nothing is caught here, so an exception from the archive would
    // reach the caller.
    const QList<Part> list = parts(presentation);
    ZipArchive archive;
    archive.create(path);
    for (const Part& part : list)
        archive.add(part.name, part.bytes);
    archive.commit();
}

} // namespace Pptx
