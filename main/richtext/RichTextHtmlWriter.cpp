/*
 * Turns a range of a document into HTML by walking its blocks in order and appending to one
 * string. For each block the walk first settles which table cell it stands in, then goes through
 * its fragments, opening or closing links and gathering text of one look until the look changes.
 * Since text waits in a buffer, it has to be flushed before any other tag is appended, or the tag
 * would land ahead of the text it follows. Closing a link does that flush too, which is why it
 * precedes paragraph ends and cell changes.
 */
#include "richtext/RichTextHtmlWriter.h"

#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextProperties.h"
#include "textlib/String_Escape.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

namespace {

// What a run of text is written with.
struct RunLook {
    // The values here are the ones that decide whether neighbouring fragments share a <font>
    // element; strike-through is not among them, so it neither splits a run nor is written.
    QString family;
    double points = 12;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const RunLook&) const = default;
};

// A family name as it may stand in a style declaration and a face attribute: the characters CSS
// and the clean-up of the exported HTML read as syntax (";" ends a declaration, quotes, braces,
// parentheses, backslashes, colons) are left out, so a name from a document cannot add
// declarations of its own.
QString safeFamily(const QString& family)
{
    // Control characters and 127 are dropped as well. "Times; color:red" comes out as "Times
    // colorred", one odd name instead of two declarations.
    QString out;
    for (const QChar c : family)
        if (c.unicode() >= 32 && c.unicode() != 127 && !QStringLiteral(";:\"'{}()\\<>&").contains(c))
            out += c;
    return out.trimmed();
}

QString pointsText(double points)
{
    return points == double(qRound(points)) ? QString::number(qRound(points)) : QString::number(points, 'g', 4);
}

// Holds the output and the open table, cell, link and pending run while one range is written. An
// object serves one write() call, as nothing resets the output.
class BodyWriter {
public:
    // The default family goes through the same filter as the run families, so the comparison that
    // decides on a face attribute compares like with like.
    BodyWriter(const QTextDocument& document, const QString& defaultFamily)
        : mDocument(document)
        , mDefaultFamily(safeFamily(defaultFamily))
    {
    }

    QString write(int start, int end)
    {
        // Starts at the block that holds `start`, which may begin before it; writeRuns() cuts off
        // the part outside the range.
        for (QTextBlock block = mDocument.findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            enterCellOf(block);
            writeRuns(block, start, end);
            // A block's length includes its closing mark. "abc" at position 0 has length 4 and its
            // mark at 3, so a range ending at 3 gets no <p> while one ending at 4 does. The
            // document's very last mark is left out, and a block that ends a table cell is
            // followed by a frame mark, not a paragraph separator.
            const int mark = block.position() + block.length() - 1;
            if (mark < end && mark < mDocument.characterCount() - 1
                && mDocument.characterAt(mark) == QChar::ParagraphSeparator) {
                closeLink();
                mOut += QLatin1String("<p>");
            }
        }
        closeLink();
        leaveTable();
        return mOut;
    }

private:
    void enterCellOf(const QTextBlock& block)
    {
        // A cursor made on the block, not moved there: a move would lay the document out up to it.
        const QTextCursor cursor(block);
        QTextTable* table = cursor.currentTable();
        if (table != mTable) {
            // The pending text and link belong to the place being left, so they are finished
            // before any table tag is written.
            closeLink();
            leaveTable();
            if (table) {
                mOut += QLatin1String("<table border=\"1\"><tr><td>");
                const QTextTableCell cell = table->cellAt(cursor);
                mRow = cell.row();
                mColumn = cell.column();
            }
            mTable = table;
            return;
        }
        if (!table)
            return;
        const QTextTableCell cell = table->cellAt(cursor);
        // A new row is tested before a new column, since moving to the next row usually changes
        // the column too and must close the row as well as the cell.
        if (cell.row() != mRow) {
            closeLink();
            mOut += QLatin1String("</td></tr><tr><td>");
        } else if (cell.column() != mColumn) {
            closeLink();
            mOut += QLatin1String("</td><td>");
        }
        mRow = cell.row();
        mColumn = cell.column();
    }

    void leaveTable()
    {
        if (mTable)
            mOut += QLatin1String("</td></tr></table>");
        mTable = nullptr;
    }

    void writeRuns(const QTextBlock& block, int start, int end)
    {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The fragment is cut to the range. One at 10 with length 5 and a range of [12, 14)
            // gives from 12 and to 14, so mid(2, 2) is taken.
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from >= to)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // Has to come before lookOf(), which consults mHref to decide whether blue and
            // underline are the link's own.
            linkFor(format);
            const QString text = fragment.text().mid(from - fragment.position(), to - from);
            if (format.isImageFormat()) {
                flush();
                // A picture takes one character of the document, and equal neighbouring pictures
                // can share a fragment, so one <img> is written per character.
                for (qsizetype i = 0; i < text.size(); ++i)
                    writePicture(format.toImageFormat());
                continue;
            }
            const RunLook look = lookOf(format);
            // Qt may split text of equal look into several fragments; the buffer grows across them
            // and is written when the look differs.
            if (!mPending.isEmpty() && !(look == mPendingLook))
                flush();
            mPendingLook = look;
            mPending += text;
        }
    }

    RunLook lookOf(const QTextCharFormat& format) const
    {
        RunLook look;
        look.family = safeFamily(RichTextProperties::familyOf(format, mDocument));
        look.points = format.fontPointSize() > 0 ? format.fontPointSize() : mDocument.defaultFont().pointSizeF();
        look.color = format.foreground().style() == Qt::NoBrush ? 0 : RichText_ColorValue(format.foreground().color());
        look.bold = format.fontWeight() >= QFont::DemiBold;
        look.italic = format.fontItalic();
        look.underline = format.fontUnderline();
        // A link shows blue and underlined of itself; only a look of its own is written.
        if (!mHref.isEmpty() && look.underline && look.color == RichText_ColorValue(QColor(0, 0, 255))) {
            look.underline = false;
            look.color = 0;
        }
        return look;
    }

    // Brings the open <a> in line with the fragment's field. The same link going on, or plain text
    // with no link open, changes nothing; otherwise the old link is closed and a new one opened if
    // there is one. Links are told apart by field id, so two neighbouring fields with the same
    // address stay two links.
    void linkFor(const QTextCharFormat& format)
    {
        const int field = RichTextProperties::fieldOf(format);
        // An address that would run a script in a page is no link (its text stays).
        const bool link = field != 0
            && format.intProperty(RichTextProperties::FieldKind) == RichTextFields::FieldHyperlink
            && IsSafeLinkAddress(format.stringProperty(RichTextProperties::FieldData));
        if ((link && field == mLinkField) || (!link && mLinkField == 0))
            return;
        closeLink();
        if (!link)
            return;
        flush();
        mLinkField = field;
        mHref = format.stringProperty(RichTextProperties::FieldData);
        mOut += QLatin1String("<a href=") + QuotedHtmlAttribute(mHref) + u'>';
    }

    void closeLink()
    {
        // Flushes even when no link is open; callers rely on this to empty the buffer before they
        // append a tag.
        flush();
        if (mLinkField == 0)
            return;
        mOut += QLatin1String("</a>");
        mLinkField = 0;
        mHref.clear();
    }

    void writePicture(const QTextImageFormat& format)
    {
        mOut += QLatin1String("<img src=") + QuotedHtmlAttribute(format.name());
        // Sizes are written when the format sets them, rounded to whole pixels; otherwise the page
        // shows the picture in its natural size.
        if (format.hasProperty(QTextFormat::ImageWidth))
            mOut += QLatin1String(" width=\"") + QString::number(qRound(format.width())) + u'"';
        if (format.hasProperty(QTextFormat::ImageHeight))
            mOut += QLatin1String(" height=\"") + QString::number(qRound(format.height())) + u'"';
        mOut += u'>';
    }

    // Writes the text gathered from fragments of one look as one run.
    void flush()
    {
        if (mPending.isEmpty())
            return;
        writeText(mPending, mPendingLook);
        mPending.clear();
    }

    void writeText(const QString& text, const RunLook& look)
    {
        mOut += QLatin1String("<font");
        // The style names the family in any case; the face attribute is added when it differs from
        // the default, ignoring case.
        if (look.family.compare(mDefaultFamily, Qt::CaseInsensitive) != 0)
            mOut += QLatin1String(" face=") + QuotedHtmlAttribute(look.family);
        mOut += QLatin1String(" style=\"font-family:") + EscapeHtmlAttribute(look.family) + QLatin1String(";font-size:")
            + pointsText(look.points) + QLatin1String("pt;");
        // Code 255 is pure red and gives "color:#ff0000;". The mask removes the alpha byte that
        // rgb() carries on top, and the padding keeps leading zeros, as in "00ff00".
        if (look.color != 0)
            mOut += QStringLiteral("color:#%1;").arg(RichText_ColorOf(look.color).rgb() & 0xFFFFFF, 6, 16, QChar(u'0'));
        mOut += QLatin1String("\">");
        if (look.bold)
            mOut += QLatin1String("<b>");
        if (look.italic)
            mOut += QLatin1String("<i>");
        if (look.underline)
            mOut += QLatin1String("<u>");
        const QStringList lines = text.split(QChar::LineSeparator);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                mOut += QLatin1String("<br>");
            // Escaping comes first; the other way round, the ampersand of "&nbsp;" would itself be
            // escaped.
            mOut += EscapeHtml(lines.at(i)).replace(QChar::Nbsp, QLatin1String("&nbsp;"));
        }
        if (look.underline)
            mOut += QLatin1String("</u>");
        if (look.italic)
            mOut += QLatin1String("</i>");
        if (look.bold)
            mOut += QLatin1String("</b>");
        mOut += QLatin1String("</font>");
    }

    const QTextDocument& mDocument;
    const QString mDefaultFamily;
    QString mOut;
    // The table, row and column of the last block written; enterCellOf() compares the next block
    // with them. Null means outside any table.
    QTextTable* mTable = nullptr;
    int mRow = -1;
    int mColumn = -1;
    // Field id of the open <a>, 0 when none is open; mHref is empty then.
    int mLinkField = 0;
    QString mHref;
    QString mPending;
    RunLook mPendingLook;
};

} // namespace

RichTextHtmlWriter::RichTextHtmlWriter(const QTextDocument& document, const QString& defaultFamily)
    : mDocument(document)
    , mDefaultFamily(defaultFamily)
{
}

QString RichTextHtmlWriter::body(int start, int end) const
{
    // A new BodyWriter for each call, so no output or open tag carries over from an earlier one.
    return BodyWriter(mDocument, mDefaultFamily).write(start, end);
}

QString RichTextHtmlWriter::write(int start, int end) const
{
    return QLatin1String("<html>\r\n<head>\r\n<!-- TX_HTML32 9 -->\r\n"
                         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                         "</head>\r\n<body>")
        + body(start, end) + QLatin1String("</body></html>");
}

QString RichTextHtml_Range(const QTextDocument& document, int start, int end)
{
    // characterCount() counts the final paragraph mark, which is not text. With 10 characters of
    // text, a start of 4 and an end of 2 become the empty range 4 to 4, because the end is clamped
    // to no less than the start.
    const int length = document.characterCount() - 1;
    const int from = std::clamp(start, 0, length);
    return RichTextHtmlWriter(document, RichText_DefaultFamily()).write(from, std::clamp(end, from, length));
}
