/*
 * Converts between a Qt document and a plain model of blocks, runs, tables and fields. Reading
 * walks the frames recursively, table cells included, and collects each field once under its id
 * while runs refer to it by number. Writing goes through a text cursor, block by block, and looks
 * the fields up again to put them on the character formats. Both directions share the same
 * conventions for values that are not set, so a property absent from the document stays absent
 * after a round trip instead of becoming an explicit default.
 */
#include "richtext/RichTextModel.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextUnits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

using RichTextUnits::fromTwips;
using RichTextUnits::toTwips;
namespace P = RichTextProperties;

namespace {

// --- Document to model ------------------------------------------------------------------------

RtLook lookOf(const QTextCharFormat& format)
{
    RtLook look;
    // The family list is preferred; the single-family property is the fallback for formats that
    // carry just that one.
    const QStringList families = format.fontFamilies().toStringList();
    look.family = !families.isEmpty() ? families.first() : format.stringProperty(QTextFormat::FontFamily);
    // Size and colour are taken over when the format sets them; otherwise the look keeps its
    // initial value, which tells unset text from text set to the default.
    if (format.hasProperty(QTextFormat::FontPointSize))
        look.points = format.fontPointSize();
    if (format.foreground().style() != Qt::NoBrush)
        look.color = RichText_ColorValue(format.foreground().color());
    // The weight shrinks to yes or no here; Builder writes every bold look back as QFont::Bold.
    look.bold = format.fontWeight() >= QFont::DemiBold;
    look.italic = format.fontItalic();
    look.underline = format.fontUnderline();
    look.strike = format.fontStrikeOut();
    look.field = P::fieldOf(format);
    return look;
}

// Reads a document into a model. frame() and table() call each other, so tables nested in cells
// are followed to any depth.
class Extractor {
public:
    explicit Extractor(const QTextDocument& document)
        : mDocument(document)
    {
    }

    RtDocument run()
    {
        RtDocument model;
        // noteField() reaches the model through this pointer from deep in the walk; it points at
        // the local variable and is good during run() alone.
        mModel = &model;
        frame(mDocument.rootFrame()->begin(), mDocument.rootFrame()->end(), model.blocks);
        return model;
    }

private:
    void frame(QTextFrame::iterator it, const QTextFrame::iterator& end, QList<RtBlock>& out)
    {
        // An entry of a frame is either a child frame or a block, so the child is asked for first.
        for (; it != end; ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    out.append({ {}, this->table(table) });
                else
                    frame(child->begin(), child->end(), out); // other frames flow as their text
            } else if (it.currentBlock().isValid()) {
                out.append({ paragraph(it.currentBlock()), nullptr });
            }
        }
    }

    std::shared_ptr<RtTable> table(QTextTable* table)
    {
        auto model = std::make_shared<RtTable>();
        const QTextTableFormat format = table->format();
        model->id = format.intProperty(P::TableId);
        model->rows = table->rows();
        model->columns = table->columns();
        // Widths that are not fixed become 0, which Builder reads as no width. The list gets one
        // entry per column even when the format constrains fewer.
        const QList<QTextLength> widths = format.columnWidthConstraints();
        for (int c = 0; c < model->columns; ++c)
            model->widths << (c < widths.size() && widths.at(c).type() == QTextLength::FixedLength
                    ? toTwips(widths.at(c).rawValue())
                    : 0);
        // An unset padding keeps the model's initial value, so it is not mistaken for a padding of
        // 0.
        if (format.hasProperty(QTextFormat::TableCellPadding))
            model->padding = toTwips(format.cellPadding());
        for (int r = 0; r < model->rows; ++r) {
            for (int c = 0; c < model->columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt() returns the same cell for every grid place a span covers. For a cell at
                // row 0, column 0 that spans two columns, the place (0, 1) reports column 0 and is
                // skipped, so the cell is added once.
                if (cell.row() != r || cell.column() != c)
                    continue; // covered by a span
                RtCell out;
                out.row = r;
                out.column = c;
                out.rowSpan = cell.rowSpan();
                out.columnSpan = cell.columnSpan();
                const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                if (cellFormat.hasProperty(QTextFormat::TableCellLeftPadding))
                    out.paddingLeft = toTwips(cellFormat.leftPadding());
                frame(cell.begin(), cell.end(), out.blocks);
                model->cells << out;
            }
        }
        return model;
    }

    RtParagraph paragraph(const QTextBlock& block)
    {
        RtParagraph p;
        const QTextBlockFormat format = block.blockFormat();
        p.align = RichTextModel_AlignmentOf(format.alignment());
        p.left = toTwips(format.leftMargin());
        p.right = toTwips(format.rightMargin());
        p.first = toTwips(format.textIndent());
        // The position is all that is kept of a tab; Builder makes each one a left tab.
        for (const QTextOption::Tab& tab : format.tabPositions())
            p.tabs << toTwips(tab.position);
        p.bullet = block.textList() != nullptr;
        // A page break counts when a paragraph separator follows and it is not the document's last
        // mark. The last paragraph of a cell or of the document therefore never reports one, which
        // matches the extra paragraph Builder adds after a closing break.
        const int mark = block.position() + block.length() - 1;
        p.pageBreak = (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            && mark < mDocument.characterCount() - 1 && mDocument.characterAt(mark) == QChar::ParagraphSeparator;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat charFormat = fragment.charFormat();
            const RtLook look = lookOf(charFormat);
            // Fields are noted for pictures too, hence before the branch.
            noteField(look.field, charFormat);
            if (charFormat.isImageFormat()) {
                const QTextImageFormat image = charFormat.toImageFormat();
                // Each character of a picture fragment is one picture, so a fragment of length 3
                // gives three runs with the same source and size.
                for (int i = 0; i < fragment.length(); ++i) {
                    RtRun run;
                    run.picture = true;
                    run.look = look;
                    run.source = image.name();
                    if (image.hasProperty(QTextFormat::ImageWidth))
                        run.width = image.width();
                    if (image.hasProperty(QTextFormat::ImageHeight))
                        run.height = image.height();
                    p.runs << run;
                }
                continue;
            }
            // Fragments of one look are one run, however Qt split them.
            if (!p.runs.isEmpty() && !p.runs.last().picture && p.runs.last().look == look)
                p.runs.last().text += fragment.text();
            else
                p.runs.append(textRun(fragment.text(), look));
        }
        return p;
    }

    // The first format seen with an id supplies the field's data; later fragments with that id add
    // nothing. Id 0 means no field.
    void noteField(int id, const QTextCharFormat& format)
    {
        if (id == 0 || mModel->fields.contains(id))
            return;
        RtField field;
        field.kind = format.intProperty(P::FieldKind);
        field.data = format.stringProperty(P::FieldData);
        field.tag = format.stringProperty(P::FieldTag);
        field.editable = format.boolProperty(P::FieldEditable);
        field.deletable = format.boolProperty(P::FieldDeletable);
        field.attribute = format.intProperty(P::FieldAttribute);
        mModel->fields.insert(id, field);
    }

    const QTextDocument& mDocument;
    RtDocument* mModel = nullptr;
};

// --- Model to document ------------------------------------------------------------------------

class Builder {
public:
    Builder(QTextCursor& cursor, const RtDocument& model, bool mergeFirst)
        : mCursor(cursor)
        , mModel(model)
        , mMergeFirst(mergeFirst)
    {
    }

    void blocks(const QList<RtBlock>& blocks, bool topLevel)
    {
        for (const RtBlock& block : blocks) {
            if (block.table)
                table(*block.table);
            else
                paragraph(block.paragraph);
        }
        // A page break needs a paragraph after it to stand before.
        if (topLevel && !blocks.isEmpty() && !blocks.last().table && blocks.last().paragraph.pageBreak)
            paragraph(RtParagraph());
    }

private:
    QTextCharFormat charFormat(const RtLook& look) const
    {
        // Sets a property when the look has a value for it, and leaves the rest to the document's
        // defaults. Off switches are left out for the same reason.
        QTextCharFormat format;
        if (!look.family.isEmpty())
            format.setFontFamilies(QStringList { look.family });
        if (look.points > 0)
            format.setFontPointSize(look.points);
        if (look.color >= 0)
            format.setForeground(RichText_ColorOf(look.color));
        if (look.bold)
            format.setFontWeight(QFont::Bold);
        if (look.italic)
            format.setFontItalic(true);
        if (look.underline)
            format.setFontUnderline(true);
        if (look.strike)
            format.setFontStrikeOut(true);
        if (look.field != 0) {
            // An id missing from the model gives a default field, whose empty values are mostly
            // left out below; the id and kind are written regardless.
            const RtField field = mModel.fields.value(look.field);
            format.setProperty(P::FieldId, look.field);
            format.setProperty(P::FieldKind, field.kind);
            if (!field.data.isEmpty())
                format.setProperty(P::FieldData, field.data);
            if (!field.tag.isEmpty())
                format.setProperty(P::FieldTag, field.tag);
            if (field.editable)
                format.setProperty(P::FieldEditable, true);
            if (field.deletable)
                format.setProperty(P::FieldDeletable, true);
            if (field.attribute != 0)
                format.setProperty(P::FieldAttribute, field.attribute);
            // Hyperlinks also get Qt's own anchor properties, so Qt can recognise them as links.
            if (field.kind == RichTextFields::FieldHyperlink) {
                format.setAnchor(true);
                format.setAnchorHref(field.data);
            }
        }
        return format;
    }

    void paragraph(const RtParagraph& p)
    {
        // The first paragraph, and the one after a table, use the block the cursor already stands
        // in. For others the empty formats are passed explicitly, because insertBlock() without
        // them would carry over the previous paragraph's format.
        if (!mFresh)
            mCursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        mFresh = false;
        // When merging, the first paragraph contributes its runs, while its alignment, margins,
        // tabs, page break and bullet are passed over.
        if (mMergeFirst) {
            mMergeFirst = false; // the paragraph at the cursor keeps its format
        } else {
            QTextBlockFormat format;
            switch (p.align) {
            case RichTextAlign::Right:
                // Without AlignAbsolute, Qt would mirror the alignment in right-to-left text.
                format.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
                break;
            case RichTextAlign::Center:
                format.setAlignment(Qt::AlignHCenter);
                break;
            case RichTextAlign::Justify:
                format.setAlignment(Qt::AlignJustify);
                break;
            case RichTextAlign::Left:
                break;
            }
            if (p.left != 0)
                format.setLeftMargin(fromTwips(p.left));
            if (p.right != 0)
                format.setRightMargin(fromTwips(p.right));
            if (p.first != 0)
                format.setTextIndent(fromTwips(p.first));
            if (!p.tabs.isEmpty()) {
                QList<QTextOption::Tab> tabs;
                for (int tab : p.tabs)
                    tabs << QTextOption::Tab(fromTwips(tab), QTextOption::LeftTab);
                format.setTabPositions(tabs);
            }
            if (p.pageBreak)
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
            // List membership is stored in the block's format, so the format goes in before the
            // block joins a list; set afterwards, it would take the block out again.
            mCursor.setBlockFormat(format);
            if (p.bullet) {
                // Bullet paragraphs in a row share one list.
                if (mList) {
                    mList->add(mCursor.block());
                } else {
                    QTextListFormat list;
                    list.setStyle(QTextListFormat::ListDisc);
                    mList = mCursor.createList(list);
                }
            }
        }
        // A plain paragraph ends the list, so bullets after it start a new one.
        if (!p.bullet)
            mList = nullptr;
        for (const RtRun& run : p.runs) {
            if (!run.picture) {
                mCursor.insertText(run.text, charFormat(run.look));
                continue;
            }
            QTextDocument* document = mCursor.document();
            const QUrl name(run.source);
            QImage picture;
            // Picture data in the model comes first; the source name is loaded when there is no
            // data or it cannot be decoded.
            if (!run.data.isEmpty())
                picture = QImage::fromData(run.data);
            if (picture.isNull())
                picture = RichTextDocument::loadPicture(name);
            // Registered under its name before the insertion, so the document finds the picture
            // when it lays out the image.
            document->addResource(QTextDocument::ImageResource, name, picture);
            QTextImageFormat image;
            // The look is merged into the image format, which keeps it an image while giving it
            // the run's field and font; a picture in a hyperlink stays part of it.
            image.merge(charFormat(run.look));
            image.setName(run.source);
            if (run.width > 0)
                image.setWidth(run.width);
            if (run.height > 0)
                image.setHeight(run.height);
            mCursor.insertImage(image);
        }
    }

    void table(const RtTable& t)
    {
        // A table without rows or columns is skipped before any state changes, so the next
        // paragraph begins as if it had not been there.
        if (t.rows < 1 || t.columns < 1)
            return;
        QTextTableFormat format;
        // A table without an id gets the next free one now (giving it one afterwards would lay
        // the document out again for every table).
        if (mNextTableId == 0)
            mNextTableId = P::nextTableId(*mCursor.document());
        // With 5 as the next free id, a table without one takes 5 and leaves 6; a table that
        // brings id 9 then leaves 10. The counter stays above each id used so far in this
        // insertion.
        const int id = t.id > 0 ? t.id : mNextTableId;
        mNextTableId = std::max(mNextTableId, id) + 1;
        format.setProperty(P::TableId, id);
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        if (t.padding >= 0)
            format.setCellPadding(fromTwips(t.padding));
        QList<QTextLength> widths;
        bool anyWidth = false;
        for (int c = 0; c < t.columns; ++c) {
            const int width = c < t.widths.size() ? t.widths.at(c) : 0;
            // Constraints are set when at least one column has a width; columns at 0 then get a
            // variable length.
            anyWidth = anyWidth || width > 0;
            widths << (width > 0 ? QTextLength(QTextLength::FixedLength, fromTwips(width)) : QTextLength());
        }
        if (anyWidth)
            format.setColumnWidthConstraints(widths);
        // The table takes over the place at the cursor, so a pending merge lapses and an open
        // bullet list ends.
        mFresh = false;
        mMergeFirst = false;
        mList = nullptr;
        QTextTable* table = mCursor.insertTable(t.rows, t.columns, format);
        for (const RtCell& cell : t.cells) {
            if (cell.row < 0 || cell.column < 0 || cell.row >= t.rows || cell.column >= t.columns)
                continue;
            // Spans are cut to the grid: a cell in row 2 of a 3-row table with a row span of 5 is
            // merged over min(5, 3 - 2) = 1 row.
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                table->mergeCells(cell.row, cell.column, std::min(cell.rowSpan, t.rows - cell.row),
                    std::min(cell.columnSpan, t.columns - cell.column));
            // Fetched after the merge, so that it stands for the merged cell.
            QTextTableCell target = table->cellAt(cell.row, cell.column);
            if (cell.paddingLeft >= 0) {
                QTextTableCellFormat cellFormat = target.format().toTableCellFormat();
                cellFormat.setLeftPadding(fromTwips(cell.paddingLeft));
                target.setFormat(cellFormat);
            }
            QTextCursor inside = target.firstCursorPosition();
            // A builder of its own gives each cell a fresh first paragraph and separate list
            // state. The table id counter is passed in and taken back, so nested tables and those
            // that follow do not get the same new id.
            Builder cellBuilder(inside, mModel, false);
            cellBuilder.mNextTableId = mNextTableId;
            cellBuilder.blocks(cell.blocks, false);
            mNextTableId = cellBuilder.mNextTableId;
        }
        // What follows goes into the paragraph after the table.
        mCursor.setPosition(table->lastPosition() + 1);
        mFresh = true;
    }

    QTextCursor& mCursor;
    const RtDocument& mModel;
    bool mMergeFirst;
    // True while the cursor stands in a paragraph that can be filled without inserting a block.
    bool mFresh = true;
    QTextList* mList = nullptr;
    int mNextTableId = 0; // 0 until the first table asks
};

} // namespace

void RichTextModel_Insert(QTextCursor& cursor, const RtDocument& model, bool mergeFirst)
{
    // The caller's cursor itself is moved and ends behind the inserted content.
    Builder(cursor, model, mergeFirst).blocks(model.blocks, true);
}

RtDocument RichTextModel_FromDocument(const QTextDocument& document)
{
    return Extractor(document).run();
}

RichTextAlign RichTextModel_AlignmentOf(Qt::Alignment align)
{
    // Justify and centre are tested ahead of right; left, and a value with none of these flags,
    // fall through to Left.
    if (align & Qt::AlignJustify)
        return RichTextAlign::Justify;
    if (align & Qt::AlignHCenter)
        return RichTextAlign::Center;
    if (align & Qt::AlignRight)
        return RichTextAlign::Right;
    return RichTextAlign::Left;
}

// Callers supply the words of their own format. Left, the default alignment, gives an empty string
// so that nothing needs to be written for it.
QLatin1String RichTextModel_AlignmentWord(
    RichTextAlign align, QLatin1String right, QLatin1String center, QLatin1String justify)
{
    switch (align) {
    case RichTextAlign::Right:
        return right;
    case RichTextAlign::Center:
        return center;
    case RichTextAlign::Justify:
        return justify;
    case RichTextAlign::Left:
        break;
    }
    return QLatin1String();
}
