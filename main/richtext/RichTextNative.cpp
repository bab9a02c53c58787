/*
 * Turns a rich-text model into a file of a signature line and an XML document, and turns such a
 * file back into a model. Writing walks the model recursively, blocks to tables to cells to
 * blocks, and leaves out most values that equal the model's defaults; reading supplies those
 * defaults again, so both sides must agree on names and defaults. Both walks share one
 * forward-only XML stream, which makes call order matter: attributes go out before content, and
 * each reading step must consume its element to the end tag. Numbers read from a file are mostly
 * clamped or replaced by a default, while a broken XML stream rejects the whole document.
 */
#include "richtext/RichTextNative.h"
#include "richtext/RichTextLook.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace RichTextNative {

namespace {

// Bounds the column count, the column span of a cell and the number of widths read from a file, so
// a few digits in it cannot ask for a huge table.
constexpr int kMaxColumns = 64;
// The same bound for the row count and the row span.
constexpr int kMaxRows = 4096;
// Tables inside table cells deeper than this are read as empty cells.
constexpr int kMaxDepth = 8;

// Must use the words that Reader::paragraph compares with; a word it does not know reads back as
// left.
const char* alignName(RichTextAlign align)
{
    switch (align) {
    case RichTextAlign::Right:
        return "right";
    case RichTextAlign::Center:
        return "center";
    case RichTextAlign::Justify:
        return "justify";
    case RichTextAlign::Left:
        break;
    }
    return "left";
}

// Joins with single spaces, the form that Reader::integers splits: {720, 1440} becomes "720 1440".
QString numbers(const QList<int>& values)
{
    QStringList parts;
    for (int value : values)
        parts << QString::number(value);
    return parts.join(u' ');
}

// Gives the shortest text that reads back as the same double, so 10.5 is written "10.5" and sizes
// do not drift over repeated saves. The decimal sign is a point whatever the user's locale.
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Gives "#rrggbb", which Reader::look parses with QColor and turns back into a colour value.
QString colorName(int value)
{
    return RichText_ColorOf(value).name(QColor::HexRgb);
}

// XML 1.0 cannot carry every character: the few it cannot become U+FFFD.
QString xmlText(const QString& text)
{
    // Each replacement is one code unit for one, so the length and the index stay valid while the
    // copy is changed.
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
        // allows.
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        const bool high = out.at(i).isHighSurrogate();
        const bool paired = high && i + 1 < out.size() && out.at(i + 1).isLowSurrogate();
        // A low surrogate met here has no partner, because the low half of a valid pair is stepped
        // over below. For D83D DE00 both units stay; for D83D followed by "a" the first becomes
        // U+FFFD.
        if (control || c == 0xFFFE || c == 0xFFFF || (high && !paired) || (out.at(i).isLowSurrogate()))
            out[i] = QChar::ReplacementCharacter;
        if (paired)
            ++i;
    }
    return out;
}

// Writes one model through a single XML stream. The element methods open and close their own
// elements, while look() only adds attributes to the element its caller has just opened.
class Writer {
public:
    Writer(QByteArray& out, const PictureData& pictures)
        : mXml(&out)
        , mPictures(pictures)
    {
        mXml.setAutoFormatting(true);
        mXml.setAutoFormattingIndent(1);
    }

    // Fields go out in rising id order because the map is sorted, which helps equal models give
    // equal bytes. The page and the field list are left out when absent; the body is written even
    // when it is empty.
    void document(const RtDocument& model)
    {
        mXml.writeStartDocument();
        mXml.writeStartElement(QStringLiteral("richtext"));
        mXml.writeAttribute(QStringLiteral("version"), QString::number(kVersion));
        if (model.page) {
            mXml.writeEmptyElement(QStringLiteral("page"));
            mXml.writeAttribute(QStringLiteral("width"), QString::number(model.page->width));
            mXml.writeAttribute(QStringLiteral("height"), QString::number(model.page->height));
            mXml.writeAttribute(QStringLiteral("left"), QString::number(model.page->left));
            mXml.writeAttribute(QStringLiteral("top"), QString::number(model.page->top));
            mXml.writeAttribute(QStringLiteral("right"), QString::number(model.page->right));
            mXml.writeAttribute(QStringLiteral("bottom"), QString::number(model.page->bottom));
        }
        if (!model.fields.isEmpty()) {
            mXml.writeStartElement(QStringLiteral("fields"));
            for (auto it = model.fields.cbegin(); it != model.fields.cend(); ++it) {
                mXml.writeEmptyElement(QStringLiteral("field"));
                mXml.writeAttribute(QStringLiteral("id"), QString::number(it.key()));
                mXml.writeAttribute(QStringLiteral("kind"), QString::number(it->kind));
                if (!it->data.isEmpty())
                    mXml.writeAttribute(QStringLiteral("data"), xmlText(it->data));
                if (!it->tag.isEmpty())
                    mXml.writeAttribute(QStringLiteral("tag"), xmlText(it->tag));
                if (it->editable)
                    mXml.writeAttribute(QStringLiteral("editable"), QStringLiteral("1"));
                if (it->deletable)
                    mXml.writeAttribute(QStringLiteral("deletable"), QStringLiteral("1"));
                // Zero is left out here, and likewise the false flags and empty strings above,
                // since the reader falls back to the same values.
                if (it->attribute != 0)
                    mXml.writeAttribute(QStringLiteral("attribute"), QString::number(it->attribute));
            }
            mXml.writeEndElement();
        }
        mXml.writeStartElement(QStringLiteral("body"));
        blocks(model.blocks);
        mXml.writeEndElement();
        mXml.writeEndElement();
        mXml.writeEndDocument();
    }

private:
    void blocks(const QList<RtBlock>& blocks)
    {
        for (const RtBlock& block : blocks) {
            // The table pointer alone decides the kind of block; the paragraph part of a table
            // block is ignored.
            if (block.table)
                table(*block.table);
            else
                paragraph(block.paragraph);
        }
    }

    // Must be called while the start tag of a run or picture is still open, before any text or
    // further element is written, as attributes can no longer be added after that.
    void look(const RtLook& look)
    {
        if (!look.family.isEmpty())
            mXml.writeAttribute(QStringLiteral("font"), xmlText(look.family));
        if (look.points > 0)
            mXml.writeAttribute(QStringLiteral("size"), number(look.points));
        // Zero is a colour value like the others, so only negative values count as not set.
        if (look.color >= 0)
            mXml.writeAttribute(QStringLiteral("color"), colorName(look.color));
        if (look.bold)
            mXml.writeAttribute(QStringLiteral("b"), QStringLiteral("1"));
        if (look.italic)
            mXml.writeAttribute(QStringLiteral("i"), QStringLiteral("1"));
        if (look.underline)
            mXml.writeAttribute(QStringLiteral("u"), QStringLiteral("1"));
        if (look.strike)
            mXml.writeAttribute(QStringLiteral("s"), QStringLiteral("1"));
        if (look.field != 0)
            mXml.writeAttribute(QStringLiteral("field"), QString::number(look.field));
    }

    void paragraph(const RtParagraph& p)
    {
        mXml.writeStartElement(QStringLiteral("p"));
        if (p.align != RichTextAlign::Left)
            mXml.writeAttribute(QStringLiteral("align"), QLatin1String(alignName(p.align)));
        if (p.left != 0)
            mXml.writeAttribute(QStringLiteral("left"), QString::number(p.left));
        if (p.right != 0)
            mXml.writeAttribute(QStringLiteral("right"), QString::number(p.right));
        if (p.first != 0)
            mXml.writeAttribute(QStringLiteral("first"), QString::number(p.first));
        if (!p.tabs.isEmpty())
            mXml.writeAttribute(QStringLiteral("tabs"), numbers(p.tabs));
        if (p.bullet)
            mXml.writeAttribute(QStringLiteral("bullet"), QStringLiteral("1"));
        if (p.pageBreak)
            mXml.writeAttribute(QStringLiteral("break"), QStringLiteral("page"));
        for (const RtRun& run : p.runs) {
            if (run.picture) {
                // An empty element still takes attributes until the next element or text is
                // written, so the look, size and data of the picture can all follow.
                mXml.writeEmptyElement(QStringLiteral("img"));
                mXml.writeAttribute(QStringLiteral("src"), xmlText(run.source));
                // A size of 0 means the picture's own size and is expressed by leaving the
                // attribute out; width and height are treated separately.
                if (run.width > 0)
                    mXml.writeAttribute(QStringLiteral("width"), number(run.width));
                if (run.height > 0)
                    mXml.writeAttribute(QStringLiteral("height"), number(run.height));
                look(run.look);
                // Calling an empty std::function would throw, so a missing callback counts as no
                // data. The bytes come from the callback and not from the run's own data; when it
                // returns nothing, the file names only the source.
                const QByteArray data = mPictures ? mPictures(run) : QByteArray();
                if (!data.isEmpty())
                    mXml.writeAttribute(QStringLiteral("data"), QString::fromLatin1(data.toBase64()));
                continue;
            }
            mXml.writeStartElement(QStringLiteral("r"));
            look(run.look);
            mXml.writeCharacters(xmlText(run.text));
            mXml.writeEndElement();
        }
        mXml.writeEndElement();
    }

    void table(const RtTable& t)
    {
        mXml.writeStartElement(QStringLiteral("table"));
        // Ids of 0 or less are not written, and the reader gives 0 for a missing id.
        if (t.id > 0)
            mXml.writeAttribute(QStringLiteral("id"), QString::number(t.id));
        mXml.writeAttribute(QStringLiteral("rows"), QString::number(t.rows));
        mXml.writeAttribute(QStringLiteral("columns"), QString::number(t.columns));
        if (!t.widths.isEmpty())
            mXml.writeAttribute(QStringLiteral("widths"), numbers(t.widths));
        // Padding of 0 is a real setting and is written; only a negative value means not set. The
        // same holds for the left padding of a cell.
        if (t.padding >= 0)
            mXml.writeAttribute(QStringLiteral("padding"), QString::number(t.padding));
        for (const RtCell& cell : t.cells) {
            mXml.writeStartElement(QStringLiteral("cell"));
            mXml.writeAttribute(QStringLiteral("row"), QString::number(cell.row));
            mXml.writeAttribute(QStringLiteral("column"), QString::number(cell.column));
            if (cell.rowSpan > 1)
                mXml.writeAttribute(QStringLiteral("rowspan"), QString::number(cell.rowSpan));
            if (cell.columnSpan > 1)
                mXml.writeAttribute(QStringLiteral("colspan"), QString::number(cell.columnSpan));
            if (cell.paddingLeft >= 0)
                mXml.writeAttribute(QStringLiteral("padding-left"), QString::number(cell.paddingLeft));
            // Cell content goes through the same method as the body, so a cell can hold paragraphs
            // and further tables.
            blocks(cell.blocks);
            mXml.writeEndElement();
        }
        mXml.writeEndElement();
    }

    QXmlStreamWriter mXml;
    // Held by reference, so the callback must outlive the writer; write() uses the writer within
    // one statement.
    const PictureData& mPictures;
};

// Reads one document by recursive descent over a single stream. Each method starts with the stream
// on its element's start tag and must leave it on the matching end tag; otherwise the caller's
// loop would take the remaining children for its own or stop too early.
class Reader {
public:
    explicit Reader(const QByteArray& xml)
        : mXml(xml)
    {
    }

    // Checks the root and its version before anything else, then takes the sections in whatever
    // order they come. Unknown elements are skipped with all their content, and a repeated page or
    // body replaces the earlier one.
    ReadResult run()
    {
        ReadResult result;
        RtDocument document;
        if (!mXml.readNextStartElement() || mXml.name() != QLatin1String("richtext")) {
            result.error = QStringLiteral("The file holds no rich text.");
            return result;
        }
        // A missing or unreadable version gives 0 and is refused by the test below.
        const int version = mXml.attributes().value(QLatin1String("version")).toInt();
        if (version < 1 || version > kVersion) {
            result.error = QStringLiteral("The file was written by a later version of the program.");
            return result;
        }
        while (mXml.readNextStartElement()) {
            const QStringView name = mXml.name();
            if (name == QLatin1String("page")) {
                const QXmlStreamAttributes a = mXml.attributes();
                RtPage page;
                page.width = integer(a, "width");
                page.height = integer(a, "height");
                page.left = integer(a, "left");
                page.top = integer(a, "top");
                page.right = integer(a, "right");
                page.bottom = integer(a, "bottom");
                document.page = page;
                mXml.skipCurrentElement();
            } else if (name == QLatin1String("fields")) {
                fields(document);
            } else if (name == QLatin1String("body")) {
                document.blocks = blocks(0);
            } else {
                mXml.skipCurrentElement();
            }
        }
        // The loops end in the same way at an end tag and at a stream error, so the error is asked
        // for once, here. What was read until then is dropped, so no partial document is returned.
        if (mXml.hasError()) {
            result.error = QStringLiteral("The file is damaged: %1.").arg(mXml.errorString());
            return result;
        }
        result.document = std::move(document);
        return result;
    }

private:
    // A missing attribute, text that is no number and a number too large for int all give the
    // fallback; other values are clamped. So "20000000" gives 10000000, while "3000000000" gives
    // the fallback.
    static int integer(const QXmlStreamAttributes& a, const char* name, int fallback = 0)
    {
        bool ok = false;
        const int value = a.value(QLatin1String(name)).toInt(&ok);
        return ok ? std::clamp(value, -10000000, 10000000) : fallback;
    }

    // Stops after `most` values. An unreadable part counts as 0 instead of being dropped, so later
    // values keep their positions: "1440 x 720" gives 1440, 0, 720, and the third width still
    // belongs to the third column.
    static QList<int> integers(const QXmlStreamAttributes& a, const char* name, int most)
    {
        QList<int> values;
        for (const QStringView part : a.value(QLatin1String(name)).split(u' ', Qt::SkipEmptyParts)) {
            if (values.size() >= most)
                break;
            values << std::clamp(part.toInt(), -10000000, 10000000);
        }
        return values;
    }

    void fields(RtDocument& document)
    {
        while (mXml.readNextStartElement()) {
            if (mXml.name() == QLatin1String("field")) {
                const QXmlStreamAttributes a = mXml.attributes();
                const int id = integer(a, "id");
                RtField field;
                field.kind = integer(a, "kind");
                field.data = a.value(QLatin1String("data")).toString();
                field.tag = a.value(QLatin1String("tag")).toString();
                field.editable = integer(a, "editable") != 0;
                field.deletable = integer(a, "deletable") != 0;
                field.attribute = integer(a, "attribute");
                // Id 0 means no field in a run's look, so only positive ids are kept. If an id
                // occurs twice, the later entry replaces the earlier.
                if (id > 0)
                    document.fields.insert(id, field);
            }
            mXml.skipCurrentElement();
        }
    }

    // Takes the attributes of either a run or a picture. A size or colour that is missing or
    // unreadable leaves the "not set" value of RtLook in place.
    RtLook look(const QXmlStreamAttributes& a) const
    {
        RtLook look;
        look.family = a.value(QLatin1String("font")).toString();
        bool ok = false;
        const double points = a.value(QLatin1String("size")).toDouble(&ok);
        // Larger sizes are cut to 1638 points; zero and negative sizes stay not set.
        if (ok && points > 0)
            look.points = std::min(points, 1638.0);
        if (a.hasAttribute(QLatin1String("color"))) {
            const QColor color = QColor::fromString(a.value(QLatin1String("color")));
            if (color.isValid())
                look.color = RichText_ColorValue(color);
        }
        look.bold = integer(a, "b") != 0;
        look.italic = integer(a, "i") != 0;
        look.underline = integer(a, "u") != 0;
        look.strike = integer(a, "s") != 0;
        look.field = std::max(integer(a, "field"), 0);
        return look;
    }

    // Reads the children of the body or of a cell; the body is depth 0 and each table adds one for
    // its cells. Tables are accepted at depths 0 to 7, so in cells at depth 8 a further table is
    // skipped whole while paragraphs are still read.
    QList<RtBlock> blocks(int depth)
    {
        QList<RtBlock> out;
        while (mXml.readNextStartElement()) {
            if (mXml.name() == QLatin1String("p")) {
                out.append({ paragraph(), nullptr });
            } else if (mXml.name() == QLatin1String("table") && depth < kMaxDepth) {
                out.append({ {}, table(depth) });
            } else {
                mXml.skipCurrentElement();
            }
        }
        return out;
    }

    RtParagraph paragraph()
    {
        // Copied before the children are read, because the stream holds only the attributes of the
        // current element.
        const QXmlStreamAttributes a = mXml.attributes();
        RtParagraph p;
        const QStringView align = a.value(QLatin1String("align"));
        p.align = align == QLatin1String("right") ? RichTextAlign::Right
            : align == QLatin1String("center")    ? RichTextAlign::Center
            : align == QLatin1String("justify")   ? RichTextAlign::Justify
                                                  : RichTextAlign::Left;
        p.left = integer(a, "left");
        p.right = integer(a, "right");
        p.first = integer(a, "first");
        p.tabs = integers(a, "tabs", 64);
        p.bullet = integer(a, "bullet") != 0;
        p.pageBreak = a.value(QLatin1String("break")) == QLatin1String("page");
        while (mXml.readNextStartElement()) {
            const QXmlStreamAttributes run = mXml.attributes();
            if (mXml.name() == QLatin1String("r")) {
                RtRun r;
                r.look = look(run);
                // Also moves the stream to the end tag, so this branch needs no skip. Text inside
                // child elements is left out, while text around them is kept.
                r.text = mXml.readElementText(QXmlStreamReader::SkipChildElements);
                p.runs << r;
            } else if (mXml.name() == QLatin1String("img")) {
                RtRun r;
                r.picture = true;
                r.look = look(run);
                r.source = run.value(QLatin1String("src")).toString();
                bool ok = false;
                const double width = run.value(QLatin1String("width")).toDouble(&ok);
                r.width = ok && width > 0 ? std::min(width, 100000.0) : 0;
                const double height = run.value(QLatin1String("height")).toDouble(&ok);
                r.height = ok && height > 0 ? std::min(height, 100000.0) : 0;
                // Without the attribute this is an empty array, which means the picture is known
                // by its source only.
                r.data = QByteArray::fromBase64(run.value(QLatin1String("data")).toLatin1());
                p.runs << r;
                mXml.skipCurrentElement();
            } else {
                mXml.skipCurrentElement();
            }
        }
        return p;
    }

    // `depth` is that of the block list holding this table; its cells are read one level deeper.
    std::shared_ptr<RtTable> table(int depth)
    {
        const QXmlStreamAttributes a = mXml.attributes();
        auto t = std::make_shared<RtTable>();
        t->id = std::max(integer(a, "id"), 0);
        t->rows = std::clamp(integer(a, "rows"), 0, kMaxRows);
        t->columns = std::clamp(integer(a, "columns"), 0, kMaxColumns);
        t->widths = integers(a, "widths", kMaxColumns);
        // The fallback is -1 and not 0, since 0 would be an explicit padding of nothing.
        t->padding = integer(a, "padding", -1);
        while (mXml.readNextStartElement()) {
            if (mXml.name() != QLatin1String("cell")) {
                mXml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes c = mXml.attributes();
            RtCell cell;
            cell.row = integer(c, "row");
            cell.column = integer(c, "column");
            // A missing span means 1, as the writer leaves that value out; 0 and negative spans
            // are raised to 1.
            cell.rowSpan = std::clamp(integer(c, "rowspan", 1), 1, kMaxRows);
            cell.columnSpan = std::clamp(integer(c, "colspan", 1), 1, kMaxColumns);
            cell.paddingLeft = integer(c, "padding-left", -1);
            cell.blocks = blocks(depth + 1);
            t->cells << cell;
        }
        return t;
    }

    QXmlStreamReader mXml;
};

} // namespace

// If fewer bytes remain after the offset than the signature has, the shorter piece compares
// unequal and the result is false.
bool hasSignature(const QByteArray& bytes, qsizetype offset)
{
    return offset >= 0 && bytes.mid(offset, kSignature.size()) == QByteArrayView(kSignature.data(), kSignature.size());
}

QByteArray write(const RtDocument& model, const PictureData& pictures)
{
    // The signature stands outside the XML, so the XML is built in a buffer of its own and
    // appended after the line break.
    QByteArray out = QByteArray(kSignature.data(), kSignature.size()) + "\r\n";
    QByteArray xml;
    Writer(xml, pictures).document(model);
    return out + xml;
}

ReadResult read(const QByteArray& bytes)
{
    if (!hasSignature(bytes))
        return { std::nullopt, QStringLiteral("The file is no rich-text file of this program.") };
    // An XML declaration must be the first thing in its document, so the line break after the
    // signature has to be removed before parsing. Any run of CR and LF is accepted, including
    // none. A file that ends here gives the reader no root element and so an error.
    qsizetype start = kSignature.size();
    while (start < bytes.size() && (bytes.at(start) == '\r' || bytes.at(start) == '\n'))
        ++start;
    return Reader(bytes.mid(start)).run();
}

} // namespace RichTextNative
