// A rich-text document as plain data: paragraphs with their runs and pictures, tables with their
// cells, fields with their values and the page. The file formats read into it and write from it,
// and RichTextModel_Insert and RichTextModel_FromDocument carry it into and out of the control's
// document, so every format keeps the same rules for what the control holds.
#pragma once

#include "richtext/RichText.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;

// The character format of a run: what is not set shows in the document's default.
struct RtLook {
    QString family; // "" not set
    double points = 0; // 0 not set
    int color = -1; // RichText colour value; -1 not set
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int field = 0; // the field the run belongs to, 0 none

    bool operator==(const RtLook&) const = default;
};

// Text of one look, or one picture.
struct RtRun {
    QString text; // with "\t" for tabs and QChar::LineSeparator for line breaks; empty for a picture
    RtLook look;
    bool picture = false;
    QString source; // the picture's file (its name in the document)
    double width = 0; // the picture's size in document units (pixels at 96 to the inch); 0: its own
    double height = 0;
    QByteArray data; // the picture's encoded bytes when they came with the file
};

inline RtRun textRun(const QString& text, const RtLook& look)
{
    RtRun run;
    run.text = text;
    run.look = look;
    return run;
}

struct RtParagraph {
    RichTextAlign align = RichTextAlign::Left;
    int left = 0; // indents in twips
    int right = 0;
    int first = 0;
    QList<int> tabs; // twips
    bool bullet = false;
    bool pageBreak = false; // the paragraph ends with a page break
    QList<RtRun> runs;
};

struct RtTable;

// A paragraph, or a table when `table` is set.
struct RtBlock {
    RtParagraph paragraph;
    std::shared_ptr<RtTable> table;
};

struct RtCell {
    int row = 0; // 0-based
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int paddingLeft = -1; // twips; -1 the table's
    QList<RtBlock> blocks;
};

struct RtTable {
    int id = 0;
    int rows = 0;
    int columns = 0;
    QList<int> widths; // twips per column, 0 for a column without a width of its own
    int padding = -1; // twips; -1 not set
    QList<RtCell> cells; // row by row; cells covered by another's span are left out
};

struct RtField {
    int kind = 0;
    QString data;
    QString tag;
    bool editable = false;
    bool deletable = false;
    int attribute = 0;

    bool operator==(const RtField&) const = default;
};

struct RtPage {
    int width = 0; // twips
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct RtDocument {
    QList<RtBlock> blocks;
    QMap<int, RtField> fields;
    std::optional<RtPage> page;
};

// Inserts the model at the cursor. With `mergeFirst` the first paragraph joins the paragraph at
// the cursor and keeps that paragraph's format (insertion into a selection); otherwise the cursor
// must stand in an empty paragraph, which takes the first paragraph's format (a whole document).
// The cursor ends after what was inserted.
void RichTextModel_Insert(QTextCursor& cursor, const RtDocument& model, bool mergeFirst);
// The alignment code of a paragraph's alignment.
RichTextAlign RichTextModel_AlignmentOf(Qt::Alignment align);
// What a file format writes for the alignment, of the words it has for right, centred and
// justified paragraphs; nothing for left, which files take when nothing is said.
QLatin1String RichTextModel_AlignmentWord(
    RichTextAlign align, QLatin1String right, QLatin1String center, QLatin1String justify);
// The whole document as a model (its page is the caller's to add).
RtDocument RichTextModel_FromDocument(const QTextDocument& document);
