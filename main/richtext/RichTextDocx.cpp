// The Word document writer of the rich-text control.
#include "richtext/RichTextDocx.h"
#include "textlib/String_Escape.h"

#include "files/ZipArchive.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextUnits.h"

#include <QImage>
#include <QMap>
#include <QSet>

namespace RichTextDocx {

namespace {

// Text of a default table column when the table gives no widths: 6.5 inches shared out.
constexpr int kDefaultTableWidth = 9360;
// English Metric Units of one document unit (914400 to the inch, 96 units to the inch).
constexpr qint64 kEmuPerUnit = 9525;

// Declared once on the root of document.xml: picture() writes wp:, a:, pic: and r: names without
// declaring them, so a prefix removed here leaves the part invalid XML.
const char* const kMainNamespaces
    = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

// Made from a literal and so ended by a zero byte, which lets parts() build a QByteArray from
// data() alone.
const QLatin1String kXmlHead("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");

// Turns one document model into the parts of a Word package. The body is written first and
// collects its pictures in mMedia on the way; the content types, the relationships and the media
// parts are then made from that list. A picture's place in the list settles its file name and its
// relationship id, so a Writer serves for one call of parts(): a second call would append the same
// pictures again.
class Writer {
public:
    // The model and the picture bytes are kept by reference and must outlive the Writer; only the
    // family name is copied.
    Writer(const RtDocument& model, const QString& defaultFamily, const RichTextRtf::PictureBytes& pictures)
        : mModel(model)
        , mFamily(defaultFamily)
        , mPictures(pictures)
    {
    }

    // Gives the parts in the order they go into the archive, the content types first.
    QList<Part> parts()
    {
        QString body;
        // Has to run before contentTypes() and documentRelationships(), which read the mMedia that
        // this call fills.
        blocks(mModel.blocks, body);
        if (mModel.blocks.isEmpty() || mModel.blocks.constLast().table)
            body += QLatin1String("<w:p/>"); // a document (and a table) ends with a paragraph
        // The section properties of the whole document must be the last element of the body, after
        // the closing paragraph.
        body += section();

        QList<Part> out;
        out.append({ QStringLiteral("[Content_Types].xml"), contentTypes() });
        out.append({ QStringLiteral("_rels/.rels"),
            QByteArray(kXmlHead.data())
                + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                  "Target=\"word/document.xml\"/></Relationships>" });
        out.append({ QStringLiteral("word/document.xml"),
            (kXmlHead + QLatin1String("<w:document ") + QLatin1String(kMainNamespaces) + QLatin1String("><w:body>")
                + body + QLatin1String("</w:body></w:document>"))
                .toUtf8() });
        out.append({ QStringLiteral("word/styles.xml"), styles() });
        out.append({ QStringLiteral("word/_rels/document.xml.rels"), documentRelationships() });
        for (const Media& media : std::as_const(mMedia))
            out.append({ QStringLiteral("word/media/") + media.name, media.bytes });
        return out;
    }

private:
    // The name is the bare file name, such as image1.png. It is the relationship target under
    // media/, the part name under word/media/, and its extension chooses the content type.
    struct Media {
        QString name;
        QByteArray bytes;
    };

    QByteArray contentTypes() const
    {
        QString out = kXmlHead
            + QLatin1String("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                            "<Default Extension=\"rels\" "
                            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
        bool png = false, jpeg = false;
        // The conditional picks which of the two flags to set, so an extension is declared once
        // however many pictures use it; a name without .png counts as jpeg.
        for (const Media& media : mMedia)
            (media.name.endsWith(QLatin1String(".png")) ? png : jpeg) = true;
        if (png)
            out += QLatin1String("<Default Extension=\"png\" ContentType=\"image/png\"/>");
        if (jpeg)
            out += QLatin1String("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>");
        out += QLatin1String(
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
            "</Types>");
        return out.toUtf8();
    }

    QByteArray documentRelationships() const
    {
        QString out = kXmlHead
            + QLatin1String("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" "
                            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                            "Target=\"styles.xml\"/>");
        // rId1 is taken by the styles, so the picture at index i gets i + 2. This must agree with
        // picture(), which embeds number + 1: the first picture has index 0 and number 1, and both
        // come to rId2.
        for (qsizetype i = 0; i < mMedia.size(); ++i)
            out += QStringLiteral("<Relationship Id=\"rId%1\" "
                                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                  "Target=\"media/%2\"/>")
                       .arg(i + 2)
                       .arg(mMedia.at(i).name);
        out += QLatin1String("</Relationships>");
        return out.toUtf8();
    }

    // The document's defaults: its family at 12 points, paragraphs without spacing.
    QByteArray styles() const
    {
        // Escaped because the name goes into attribute values, where an ampersand or a quote would
        // break the XML.
        const QString family = EscapeXml(mFamily);
        return (kXmlHead
            + QLatin1String("<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                            "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"")
            + family + QLatin1String("\" w:hAnsi=\"") + family + QLatin1String("\" w:cs=\"") + family
            + QLatin1String("\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr></w:rPrDefault>"
                            "<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr></w:pPrDefault>"
                            "</w:docDefaults>"
                            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                            "<w:name w:val=\"Normal\"/></w:style></w:styles>"))
            .toUtf8();
    }

    QString section() const
    {
        // Without a page, or with a page width of 0 (no page layout), the file still needs a paper
        // size: US Letter, 8.5 by 11 inches, with margins of one inch.
        if (!mModel.page || mModel.page->width <= 0)
            return QStringLiteral("<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
                                  "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
                                  "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>");
        const RtPage& page = *mModel.page;
        // Width and height are written as they are; the orientation is only added when the page is
        // wider than high, as for 15840 by 12240.
        return QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>"
                              "<w:pgMar w:top=\"%4\" w:right=\"%5\" w:bottom=\"%6\" w:left=\"%7\" "
                              "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>")
            .arg(page.width)
            .arg(page.height)
            .arg(page.width > page.height ? QStringLiteral(" w:orient=\"landscape\"") : QString())
            .arg(page.top)
            .arg(page.right)
            .arg(page.bottom)
            .arg(page.left);
    }

    // Writes the top-level blocks. Blocks inside a cell go through cellBlocks() instead, which
    // flattens nested tables and drops page breaks.
    void blocks(const QList<RtBlock>& list, QString& out)
    {
        for (const RtBlock& block : list) {
            if (block.table)
                table(*block.table, out);
            else
                paragraph(block.paragraph, out);
        }
    }

    // A table's paragraphs in reading order, however deep its tables nest.
    static void flatten(const QList<RtBlock>& list, QList<RtParagraph>& out)
    {
        for (const RtBlock& block : list) {
            if (!block.table) {
                out << block.paragraph;
                continue;
            }
            for (const RtCell& cell : block.table->cells)
                flatten(cell.blocks, out);
        }
    }

    // The blocks of a cell: a table inside flows as its paragraphs; at least one paragraph.
    void cellBlocks(const QList<RtBlock>& list, QString& out)
    {
        QList<RtParagraph> flat;
        flatten(list, flat);
        // Each paragraph is taken by value, so that clearing its page break leaves the list
        // untouched.
        for (RtParagraph p : std::as_const(flat)) {
            p.pageBreak = false; // no page break inside a table
            paragraph(p, out);
        }
        if (flat.isEmpty())
            out += QLatin1String("<w:p/>");
    }

    // The properties are gathered first, so a paragraph without any gets no w:pPr. Their order
    // (tabs, indents, justification) is the one the schema prescribes; a new property has to go in
    // at its own place.
    void paragraph(const RtParagraph& p, QString& out)
    {
        out += QLatin1String("<w:p>");
        QString props;
        if (!p.tabs.isEmpty()) {
            props += QLatin1String("<w:tabs>");
            for (int tab : p.tabs)
                props += QStringLiteral("<w:tab w:val=\"left\" w:pos=\"%1\"/>").arg(tab);
            props += QLatin1String("</w:tabs>");
        }
        // WordprocessingML has no negative first-line indent: a first of -360 is written as a
        // hanging indent of 360, a first of 360 as firstLine. All three at 0 match the defaults
        // and are left out.
        if (p.left != 0 || p.right != 0 || p.first != 0) {
            props += QStringLiteral("<w:ind w:left=\"%1\" w:right=\"%2\"").arg(p.left).arg(p.right);
            if (p.first >= 0)
                props += QStringLiteral(" w:firstLine=\"%1\"/>").arg(p.first);
            else
                props += QStringLiteral(" w:hanging=\"%1\"/>").arg(-p.first);
        }
        const QLatin1String justification = RichTextModel_AlignmentWord(
            p.align, QLatin1String("right"), QLatin1String("center"), QLatin1String("both"));
        if (!justification.isEmpty())
            props += QLatin1String("<w:jc w:val=\"") + justification + QLatin1String("\"/>");
        if (!props.isEmpty())
            out += QLatin1String("<w:pPr>") + props + QLatin1String("</w:pPr>");
        for (const RtRun& run : p.runs) {
            if (run.picture)
                picture(run, out);
            else
                text(run, out);
        }
        // The break is a run of its own after the paragraph's content, so what follows this
        // paragraph starts on the new page.
        if (p.pageBreak)
            out += QLatin1String("<w:r><w:br w:type=\"page\"/></w:r>");
        out += QLatin1String("</w:p>");
    }

    // Gives the run properties, or an empty string when the look sets none, so the run then takes
    // the document defaults. The elements stand in schema order, which is why underline comes
    // after the size and not beside bold and italic.
    static QString look(const RtLook& look)
    {
        QString out;
        if (!look.family.isEmpty()) {
            const QString family = EscapeXml(look.family);
            out += QLatin1String("<w:rFonts w:ascii=\"") + family + QLatin1String("\" w:hAnsi=\"") + family
                + QLatin1String("\" w:cs=\"") + family + QLatin1String("\"/>");
        }
        if (look.bold)
            out += QLatin1String("<w:b/>");
        if (look.italic)
            out += QLatin1String("<w:i/>");
        if (look.strike)
            out += QLatin1String("<w:strike/>");
        // A negative colour means none is set; 0 is black and is written. name() gives "#rrggbb",
        // and the attribute takes the six digits without the "#".
        if (look.color >= 0) {
            const QColor c = RichText_ColorOf(look.color);
            out += QStringLiteral("<w:color w:val=\"%1\"/>").arg(c.name().mid(1).toUpper());
        }
        if (look.points > 0) {
            // Word counts font sizes in half points, so 10.5 points become 21. The clamp keeps the
            // result between 2 and 3276, that is 1 to 1638 points.
            const int half = std::clamp(qRound(look.points * 2), 2, 3276);
            out += QStringLiteral("<w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/>").arg(half);
        }
        if (look.underline)
            out += QLatin1String("<w:u w:val=\"single\"/>");
        return out.isEmpty() ? out : QLatin1String("<w:rPr>") + out + QLatin1String("</w:rPr>");
    }

    // Writes one run, split where a tab or a line break needs an element of its own: "a", tab, "b"
    // becomes a w:t, a w:tab and a w:t inside the same w:r, sharing one look.
    void text(const RtRun& run, QString& out) const
    {
        if (run.text.isEmpty())
            return;
        out += QLatin1String("<w:r>") + look(run.look);
        QString piece;
        // Closes the text gathered so far. It has to run before each tab or break, to keep the
        // order, and once after the loop for the rest. The preserve attribute keeps leading and
        // trailing spaces, which Word would otherwise drop.
        const auto flush = [&] {
            if (!piece.isEmpty())
                out += QLatin1String("<w:t xml:space=\"preserve\">") + EscapeXml(piece) + QLatin1String("</w:t>");
            piece.clear();
        };
        for (const QChar c : run.text) {
            if (c == u'\t') {
                flush();
                out += QLatin1String("<w:tab/>");
            } else if (c == QChar::LineSeparator || c == u'\n' || c == u'\r' || c == u'\v') {
                flush();
                // Each of these characters makes its own break, so a "\r\n" within a run gives
                // two.
                out += QLatin1String("<w:br/>");
            } else if (c != QChar::ObjectReplacementCharacter) {
                piece += c;
            }
        }
        flush();
        out += QLatin1String("</w:r>");
    }

    void picture(const RtRun& run, QString& out)
    {
        // A run whose picture cannot be had writes nothing and uses up no number, so the numbering
        // stays without gaps.
        const std::optional<RichTextRtf::RunPicture> picture = RichTextRtf::runPicture(run, mPictures);
        if (!picture)
            return;
        // 96 units make 96 * 9525 = 914400 EMU, one inch. The minimum of 1 keeps a picture of no
        // size from getting an empty extent.
        const qint64 cx = std::max<qint64>(1, qRound64(picture->width * kEmuPerUnit));
        const qint64 cy = std::max<qint64>(1, qRound64(picture->height * kEmuPerUnit));
        // Taken before the append below, so it counts from 1 and equals the picture's index in
        // mMedia plus one.
        const int number = int(mMedia.size()) + 1;
        const QString name
            = QStringLiteral("image%1.%2").arg(number).arg(picture->png ? QLatin1String("png") : QLatin1String("jpeg"));
        mMedia.append({ name, picture->data });
        out += QStringLiteral(
            "<w:r>%1<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
            "<wp:extent cx=\"%2\" cy=\"%3\"/><wp:docPr id=\"%4\" name=\"Picture %4\"/>"
            "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
            "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%4\" name=\"%5\"/><pic:cNvPicPr/></pic:nvPicPr>"
            "<pic:blipFill><a:blip r:embed=\"rId%6\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
            "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%2\" cy=\"%3\"/></a:xfrm>"
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
            "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>")
                   .arg(look(run.look))
                   .arg(cx)
                   .arg(cy)
                   .arg(number)
                   .arg(name)
                   .arg(number + 1);
    }

    // Lays the cells out on the table's grid. Word wants every row written out in full, including
    // the places covered by a cell from a row above, so the cells are first indexed by place and
    // the grid is then walked row by row.
    void table(const RtTable& t, QString& out)
    {
        if (t.rows <= 0 || t.columns <= 0)
            return;
        QList<int> widths;
        for (int c = 0; c < t.columns; ++c) {
            const int width = c < t.widths.size() ? t.widths.at(c) : 0;
            // A missing or zero width takes an equal share of the default: 2340 for each of 4
            // columns. The division drops the remainder, so 7 columns get 1337 each.
            widths << (width > 0 ? width : kDefaultTableWidth / t.columns);
        }
        // Which cell starts where, and which grid places a cell spanning rows covers.
        QMap<std::pair<int, int>, const RtCell*> starts;
        // Only the first column of a spanning cell is entered. A cell at row 0, column 1 with 3
        // rows and 2 columns gives (1,1) and (2,1); column 2 is skipped by the column span in the
        // walk below.
        QMap<std::pair<int, int>, const RtCell*> merged; // covered from above: place -> the cell
        for (const RtCell& cell : t.cells) {
            // A cell that starts outside the grid is left out, text included. Of two cells at the
            // same place the later one replaces the earlier.
            if (cell.row < 0 || cell.row >= t.rows || cell.column < 0 || cell.column >= t.columns)
                continue;
            starts.insert({ cell.row, cell.column }, &cell);
            // A row span running past the last row ends at the table's end.
            for (int r = cell.row + 1; r < std::min(t.rows, cell.row + cell.rowSpan); ++r)
                merged.insert({ r, cell.column }, &cell);
        }
        out += QLatin1String("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>");
        // The same thin black lines go on every table, outside and between cells; a w:sz of 4 is
        // in eighths of a point, so half a point.
        for (const char* side : { "top", "left", "bottom", "right", "insideH", "insideV" })
            out += QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>")
                       .arg(QLatin1String(side));
        out += QLatin1String("</w:tblBorders></w:tblPr><w:tblGrid>");
        for (int width : std::as_const(widths))
            out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(width);
        out += QLatin1String("</w:tblGrid>");
        for (int r = 0; r < t.rows; ++r) {
            out += QLatin1String("<w:tr>");
            // The step is at the end of the body, as a cell can take several columns.
            for (int c = 0; c < t.columns;) {
                const RtCell* cell = starts.value({ r, c });
                // A cell that starts here wins over one reaching down from above, should the model
                // hold both.
                const RtCell* above = cell ? nullptr : merged.value({ r, c });
                const RtCell* spanning = cell ? cell : above;
                // At least 1, so the loop moves on even for a span of 0, and at most the columns
                // left, so widths.at() stays in range and the row adds up to the grid.
                const int span = spanning ? std::clamp(spanning->columnSpan, 1, t.columns - c) : 1;
                int width = 0;
                for (int k = c; k < c + span; ++k)
                    width += widths.at(k);
                out += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(width);
                if (span > 1)
                    out += QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(span);
                // The top cell of a vertical merge says "restart"; the places below it carry a
                // bare w:vMerge, which continues it. Both need the same column span to line up,
                // which is why a covered place takes its span from the cell above.
                if (cell && cell->rowSpan > 1)
                    out += QLatin1String("<w:vMerge w:val=\"restart\"/>");
                else if (above)
                    out += QLatin1String("<w:vMerge/>");
                out += QLatin1String("</w:tcPr>");
                // A cell must hold at least one paragraph, so a covered or vacant place gets an
                // empty one.
                if (cell)
                    cellBlocks(cell->blocks, out);
                else
                    out += QLatin1String("<w:p/>");
                out += QLatin1String("</w:tc>");
                c += span;
            }
            out += QLatin1String("</w:tr>");
        }
        out += QLatin1String("</w:tbl>");
    }

    const RtDocument& mModel;
    QString mFamily;
    const RichTextRtf::PictureBytes& mPictures;
    // Appended to by picture() alone; reordering or removing entries would break the ids already
    // written into the body.
    QList<Media> mMedia;
};

} // namespace

// A fresh Writer for each call, so picture numbers start again at 1. The temporary lives until
// parts() has returned its list by value.
QList<Part> parts(const RtDocument& model, const QString& defaultFamily, const RichTextRtf::PictureBytes& pictures)
{
    return Writer(model, defaultFamily, pictures).parts();
}

void write(const RtDocument& model, const QString& defaultFamily, const RichTextRtf::PictureBytes& pictures,
    const QString& path)
{
    // The archive is created first, filled in the order of parts() and committed last; an
    // exception while the parts are made or added leaves before the commit.
    ZipArchive archive;
    archive.create(path);
    for (const Part& part : parts(model, defaultFamily, pictures))
        archive.add(part.name, part.bytes);
    archive.commit();
}

} // namespace RichTextDocx
