// The RTF writer of the rich-text control.
#include "richtext/RichTextRtf.h"

#include "host/Win1252.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextUnits.h"
#include "textlib/String_Escape.h"

#include <QImage>
#include <QMap>

namespace RichTextRtf {

namespace {

// Text of a default table column when the table gives no widths: 6.5 inches shared out.
constexpr int kDefaultTableWidth = 9360;
constexpr int kDefaultPadding = 72;

// Builds an RTF text in two passes. The constructor walks the model and settles the font and
// colour numbers; write() then makes the body, which refers to those numbers, and puts the header
// tables in front of it. The model and the picture source are held by reference, so both must
// outlive the writer.
class Writer {
public:
    Writer(const RtDocument& model, const QString& defaultFamily, const PictureBytes& pictures)
        : mModel(model)
        , mPictures(pictures)
    {
        // The default family goes in first, as font 0: \deff0 names it, and fontOf() gives 0 for a
        // run with no family of its own.
        mFonts << defaultFamily;
        collect(model.blocks);
    }

    QByteArray write()
    {
        QString body;
        blocks(mModel.blocks, body, false, true);
        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl");
        for (int i = 0; i < mFonts.size(); ++i)
            out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(String_RTFText(mFonts.at(i)));
        // The lone semicolon is entry 0, the automatic colour. The collected colours therefore
        // start at entry 1, which is why look() adds 1 to the index.
        out += QLatin1String("}\r\n{\\colortbl;");
        for (int color : std::as_const(mColors)) {
            const QColor c = RichText_ColorOf(color);
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        }
        out += QLatin1String("}\r\n");
        // With no page, or a page without a positive width, the paper and margin words are left
        // out and the reader uses its own defaults.
        if (mModel.page && mModel.page->width > 0) {
            const RtPage& page = *mModel.page;
            out += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6\r\n")
                       .arg(page.width)
                       .arg(page.height)
                       .arg(page.left)
                       .arg(page.right)
                       .arg(page.top)
                       .arg(page.bottom);
        }
        out += body;
        out += QLatin1String("}\r\n");
        return out.toLatin1(); // every character above 127 is escaped by now
    }

private:
    // The font and colour tables list what the document uses, in the order of first use.
    void collect(const QList<RtBlock>& blocks)
    {
        // Cells are walked too, so text inside tables finds its font and colour listed. With the
        // default Arial, runs in Times, Arial and Courier give Arial 0, Times 1 and Courier 2.
        for (const RtBlock& block : blocks) {
            if (block.table) {
                for (const RtCell& cell : block.table->cells)
                    collect(cell.blocks);
                continue;
            }
            for (const RtRun& run : block.paragraph.runs) {
                if (!run.look.family.isEmpty() && !mFonts.contains(run.look.family))
                    mFonts << run.look.family;
                // A negative colour means that the run sets none; it gets no table entry, and
                // look() writes no \cf for it.
                if (run.look.color >= 0 && !mColors.contains(run.look.color))
                    mColors << run.look.color;
            }
        }
    }

    // Relies on collect() having seen the same model: a family missing from the list would give
    // -1.
    int fontOf(const RtLook& look) const { return look.family.isEmpty() ? 0 : int(mFonts.indexOf(look.family)); }

    // The blocks, each paragraph ended by "\par" ("\page" for a page break); the last ends a
    // cell with "\cell", and at the end of the document with nothing.
    void blocks(const QList<RtBlock>& list, QString& out, bool inTable, bool topLevel)
    {
        for (qsizetype i = 0; i < list.size(); ++i) {
            const bool last = i == list.size() - 1;
            const RtBlock& block = list.at(i);
            // A table ends its own last row with \row, so no \par follows it.
            if (block.table && !inTable) {
                table(*block.table, out);
                continue;
            }
            if (block.table) {
                // A table inside a table cell flows as its paragraphs.
                QList<RtBlock> flat;
                for (const RtCell& cell : block.table->cells)
                    flat << cell.blocks;
                blocks(flat, out, true, false);
                if (!last)
                    out += QLatin1String("\\par\r\n");
                continue;
            }
            paragraph(block.paragraph, out, inTable);
            // The order of these tests matters. The end of a cell or of the document comes before
            // a page break, so a break set on that last paragraph is not written, and inside a
            // table a break is written as a plain \par.
            if (last && inTable)
                out += QLatin1String("\\cell\r\n");
            else if (last && topLevel)
                out += QLatin1String("\r\n");
            else if (block.paragraph.pageBreak && !inTable)
                out += QLatin1String("\\page\r\n");
            else
                out += QLatin1String("\\par\r\n");
        }
    }

    void paragraph(const RtParagraph& p, QString& out, bool inTable)
    {
        // \pard sets the paragraph back to the defaults, so the values of the paragraph before do
        // not carry over and zero indents can be left out below.
        out += QLatin1String("\\pard");
        if (inTable)
            out += QLatin1String("\\intbl");
        out += RichTextModel_AlignmentWord(
            p.align, QLatin1String("\\qr"), QLatin1String("\\qc"), QLatin1String("\\qj"));
        if (p.left != 0)
            out += QStringLiteral("\\li%1").arg(p.left);
        if (p.right != 0)
            out += QStringLiteral("\\ri%1").arg(p.right);
        if (p.first != 0)
            out += QStringLiteral("\\fi%1").arg(p.first);
        for (int tab : p.tabs)
            out += QStringLiteral("\\tx%1").arg(tab);
        // The space ends the last control word and is not part of the text.
        out += u' ';
        int openField = 0;
        for (const RtRun& run : p.runs) {
            // Field number 0, or one the model does not list, must not open a link: the number is
            // tested here, and value() gives a default field for an unknown one.
            const RtField field = mModel.fields.value(run.look.field);
            const int link = run.look.field != 0 && field.kind == RichTextFields::FieldHyperlink ? run.look.field : 0;
            // Neighbouring runs of one link share a single field group. Runs with the links 0, 5,
            // 5, 0 open it before the second run and close it before the fourth; going from 5
            // straight to 6 closes one and opens the next.
            if (link != openField) {
                if (openField != 0)
                    out += QLatin1String("}}}");
                if (link != 0)
                    out += QLatin1String("{\\field{\\*\\fldinst{HYPERLINK \"") + String_RTFText(quoted(field.data))
                        + QLatin1String("\"}}{\\fldrslt{");
                openField = link;
            }
            if (run.picture)
                picture(run, out);
            else
                text(run, out);
        }
        // A link that reaches the end of the paragraph is closed here, before blocks() writes the
        // paragraph's end. The three braces close the result's inner group, the result and the
        // field.
        if (openField != 0)
            out += QLatin1String("}}}");
    }

    // Backslashes are doubled first; done second, that step would also double those put before the
    // quotes. This is the field instruction's own escaping, and the caller applies the RTF
    // escaping on top of it.
    static QString quoted(QString address)
    {
        // The instruction's address is in double quotes: inner ones and backslashes escaped.
        return address.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    }

    void look(const RtLook& look, QString& out) const
    {
        // \fs counts half points: 10.5 points give \fs21, and a run without a size gets 12 points,
        // \fs24.
        const double points = look.points > 0 ? look.points : 12;
        // \plain clears the character format of the run before, so just the attributes that are on
        // need writing.
        out += QStringLiteral("\\plain\\f%1\\fs%2").arg(fontOf(look)).arg(qRound(points * 2));
        if (look.bold)
            out += QLatin1String("\\b");
        if (look.italic)
            out += QLatin1String("\\i");
        if (look.underline)
            out += QLatin1String("\\ul");
        if (look.strike)
            out += QLatin1String("\\strike");
        if (look.color >= 0)
            out += QStringLiteral("\\cf%1").arg(mColors.indexOf(look.color) + 1);
        // Without this space, text starting with a digit would run into the control word: \fs24
        // and "5" would read as \fs245.
        out += u' ';
    }

    // Plain characters gather in a piece that is escaped as a whole. It is flushed before each
    // control word to keep the order, and once more at the end for the rest.
    void text(const RtRun& run, QString& out) const
    {
        look(run.look, out);
        QString piece;
        const auto flush = [&] {
            out += String_RTFText(piece);
            piece.clear();
        };
        for (const QChar c : run.text) {
            if (c == u'\t') {
                flush();
                out += QLatin1String("\\tab ");
            } else if (c == QChar::LineSeparator || c == u'\n' || c == u'\r') {
                flush();
                out += QLatin1String("\\line ");
            } else {
                piece += c;
            }
        }
        flush();
    }

    void picture(const RtRun& run, QString& out) const
    {
        const std::optional<RunPicture> picture = runPicture(run, mPictures);
        if (!picture)
            return;
        // \picw and \pich give the size of the image data in pixels, the goal words the size it is
        // shown at, in twips.
        out += QStringLiteral("{\\pict%1\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5\r\n")
                   .arg(picture->png ? QLatin1String("\\pngblip") : QLatin1String("\\jpegblip"))
                   .arg(picture->pixels.width())
                   .arg(picture->pixels.height())
                   .arg(RichTextUnits::toTwips(picture->width))
                   .arg(RichTextUnits::toTwips(picture->height));
        const QByteArray hex = picture->data.toHex();
        // Lines hold 128 hex digits, or 64 bytes. 100 bytes make 200 digits, written as 128 and
        // 72.
        for (qsizetype at = 0; at < hex.size(); at += 128)
            out += QString::fromLatin1(hex.mid(at, 128)) + QLatin1String("\r\n");
        out += u'}';
    }

    void table(const RtTable& t, QString& out)
    {
        QList<int> widths;
        for (int c = 0; c < t.columns; ++c) {
            // A column without a positive width gets an equal share of the default: 3120 twips
            // with three columns.
            const int width = c < t.widths.size() ? t.widths.at(c) : 0;
            widths << (width > 0 ? width : kDefaultTableWidth / std::max(t.columns, 1));
        }
        // Cells are looked up by place, so their order in the model does not matter. The pointers
        // refer into the table's own list, which stays unchanged here.
        QMap<std::pair<int, int>, const RtCell*> cells;
        for (const RtCell& cell : t.cells)
            cells.insert({ cell.row, cell.column }, &cell);
        // A negative padding means none was given; 0 is a real value and is kept.
        const int gap = t.padding >= 0 ? t.padding : kDefaultPadding;
        for (int r = 0; r < t.rows; ++r) {
            out += QStringLiteral("\\trowd\\trgaph%1").arg(gap);
            // \cellx takes the cell's right edge, not its width, hence the running sum: widths of
            // 1000 and 2000 give 1000 and 3000.
            int right = 0;
            for (int c = 0; c < t.columns; ++c) {
                right += widths.at(c);
                out += QStringLiteral("\\cellx%1").arg(right);
            }
            out += QLatin1String("\r\n");
            for (int c = 0; c < t.columns; ++c) {
                const RtCell* cell = cells.value({ r, c });
                // A place with no cell or no blocks still needs its \cell, or the later cells of
                // the row would move one column to the left.
                if (!cell || cell->blocks.isEmpty())
                    out += QLatin1String("\\pard\\intbl \\cell\r\n");
                else
                    blocks(cell->blocks, out, true, false);
            }
            out += QLatin1String("\\row\r\n");
        }
    }

    const RtDocument& mModel;
    const PictureBytes& mPictures;
    QStringList mFonts;
    QList<int> mColors;
};

} // namespace

// Gives nothing when there is no picture source, no data or data that QImage cannot decode, so a
// caller must test the result.
std::optional<RunPicture> runPicture(const RtRun& run, const PictureBytes& pictures)
{
    RunPicture picture;
    picture.data = pictures ? pictures(run, &picture.png) : QByteArray();
    const QImage image = QImage::fromData(picture.data);
    if (picture.data.isEmpty() || image.isNull())
        return std::nullopt;
    picture.pixels = image.size();
    // Each side falls back on its own to the image's pixel size when the run gives no positive
    // value.
    picture.width = run.width > 0 ? run.width : image.width();
    picture.height = run.height > 0 ? run.height : image.height();
    return picture;
}

QByteArray write(const RtDocument& model, const QString& defaultFamily, const PictureBytes& pictures)
{
    return Writer(model, defaultFamily, pictures).write();
}

} // namespace RichTextRtf
