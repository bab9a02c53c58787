// The rich-text control every editor of the program works on: one document with its selection,
// laid out on a page, with fields, pictures, tables and page breaks, and the switches a view
// reflects. It has no window of its own, so the designer's hidden views, the main window's
// working document and the tests use it without one; a view above shows it and follows its
// signals.
//
// Positions count characters from 0 and are those of QTextCursor on document(): a paragraph end,
// a line break inside a paragraph, the start and end of a table and the start of each cell take
// one position each. The plain-text role (Text, SelText) shows a paragraph end and the table
// marks as "\n", a line break as "\v" and a paragraph end that is a page break as "\f".
//
// Lengths are twips (1440 to the inch); the document is laid out in twips, so lines and pages
// are the same on every screen and printer.
#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QString>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "richtext/RichTextFieldSet.h"
#include "richtext/RichTextPageLayout.h"
#include "richtext/RichTextSelection.h"
#include "richtext/RichTextSelectionFormats.h"
#include "richtext/RichTextUndoLevels.h"
#include "richtext/RichTextViewSwitches.h"

class QPainter;
class QTextDocument;
class QTextTable;
class RichTextDocument;
struct RtDocument;

// The file and memory formats of the control (its load, save and memory-copy codes).
enum class RichTextFormat : int {
    Plain = 1, // plain text
    Native = 3, // the control's own format, keeping everything it holds
    Html = 4,
    Rtf = 5,
    PlainText = 6, // plain text, as the designer's text views name it
    Copy = 8, // a copy of the whole document in memory
    Word = 9,
};

// What SaveToMemory gives and LoadFromMemory takes: a copy of the document (Copy), or its text in
// a text format (Plain, PlainText, Html).
struct RichTextMemory {
    RichTextFormat format = RichTextFormat::Plain;
    QString text;
    // The copy: the whole document as a fragment, with what a fragment does not carry: its first
    // paragraph's format (a fragment put in at a paragraph takes that one's) and its pictures. A
    // document of plain text alone (no format, table, field or picture) is kept as its text
    // instead (Text(), and whether its last paragraph ends with a page break, which the text
    // does not show), which loads in a fraction of the time; the fragment is then empty.
    struct DocumentCopy {
        QTextDocumentFragment fragment;
        QTextBlockFormat firstParagraph;
        QList<std::pair<QUrl, QVariant>> pictures;
        std::optional<QString> plainText;
        bool lastPageBreak = false;
    };
    std::shared_ptr<const DocumentCopy> copy;
};

// One picture of the document, in text order.
struct RichTextImage {
    int position = 0;
    QString file; // the file it was inserted from, as given
};

// The find options, added together.
enum RichTextFindFlag : int {
    FindUp = 1, // the last match that starts at or before the start
    FindMatchCase = 4,
    FindNoMessage = 16, // the control never shows a message of its own; accepted for callers that pass it
};

// Paragraph alignment codes.
enum class RichTextAlign : int { Left = 0, Right = 1, Center = 2, Justify = 3 };

// Where a table row or column is inserted relative to the caret's.
enum class TableInsertAt : int { Before = 1, After = 2 };

// The attributes a table cell has besides its text (Ex: row and column 0 address them all).
enum class TableCellAttribute : int {
    TextDistanceLeft = 0, // the space between the cell's left edge and its text
    Width = 1,
    // The lines along a cell's edges, their width in twips (0 none; any other value draws at
    // least a hairline), as the paper form rules its grids.
    BorderLeft = 5,
    BorderTop = 6,
    BorderRight = 7,
    BorderBottom = 8,
};

class RichText : public QObject {
    Q_OBJECT
public:
    explicit RichText(QObject* parent = nullptr);
    ~RichText() override;
    RichText(const RichText&) = delete;
    RichText& operator=(const RichText&) = delete;

    // The document itself, for views and the file formats. Changes made through it directly
    // bypass the page-break and field rules of the members below.
    QTextDocument* document() const;

    // --- Selection -------------------------------------------------------------------------
    int SelStart() const;
    // Moves the caret there (clamped to the text) and collapses the selection.
    void setSelStart(int position);
    int SelLength() const;
    // Extends the selection from SelStart; -1 selects to the end, 0 collapses.
    void setSelLength(int length);
    // The selected part of Text().
    QString SelText() const;
    // Replaces the selection (or inserts at the caret) in the typing format; "\r\n", "\r" and
    // "\n" end a paragraph, "\v" breaks the line, "\f" ends a paragraph with a page break; other
    // control characters but the tab are dropped. The caret ends after the text.
    void setSelText(const QString& text);
    // SelStart then SelLength in one step.
    void select(int start, int length);
    // A cursor holding the selection (the anchor where the selection began).
    QTextCursor selectionCursor() const;
    void setSelectionCursor(const QTextCursor& cursor);

    // --- Plain-text role -------------------------------------------------------------------
    QString Text() const;
    // The part of Text() from `start` up to, not including, `end`.
    QString textRange(int start, int end) const;
    // The whole text replaced as by setSelText on everything; formats reset, undo cleared.
    void setText(const QString& text);
    int TextLength() const;
    // The plain-text character at the position; a null character outside the text.
    QChar charAt(int position) const;
    // Finds the text from `start` (flags of RichTextFindFlag), selects the match and gives its
    // position, or -1. Down from a start below 0 begins at 0; a start past the text in the
    // search direction finds nothing. An empty text finds nothing.
    int Find(const QString& text, int start, int flags);

    // --- Lines as laid out (at the page's text width, or the view width when the page width is 0)
    int LineCount() const;
    // The first position of the line (0-based index); -1 for an index past the last line.
    int LineFirstPosition(int line) const;
    // The line that holds the position; -1 past the text.
    int LineFromPosition(int position) const;

    // --- Page -------------------------------------------------------------------------------
    // Page size and margins in twips. A page width of 0 means no page layout: lines wrap at the
    // view width (0: not at all) and the document is one page.
    int PageWidth() const { return mLayout.page().width(); }
    int PageHeight() const { return mLayout.page().height(); }
    int PageMarginL() const { return mLayout.page().marginL(); }
    int PageMarginT() const { return mLayout.page().marginT(); }
    int PageMarginR() const { return mLayout.page().marginR(); }
    int PageMarginB() const { return mLayout.page().marginB(); }
    void setPageSize(int width, int height);
    void setPageMargins(int left, int top, int right, int bottom);
    // The width the view shows the text in, in twips, for a page width of 0.
    int ViewWidth() const { return mLayout.page().viewWidth(); }
    void setViewWidth(int twips);
    int PageCount() const;
    // Draws the page (1-based) with its top left corner at the painter's origin, at the size it
    // has on the painter's device.
    void drawPage(QPainter& painter, int page) const;
    // Percent; the view shows the document at this zoom (10 to 400).
    int ZoomFactor() const { return mLayout.page().zoom(); }
    void setZoomFactor(int percent);

    // --- Switches ---------------------------------------------------------------------------
    bool ReadOnly() const { return mSwitches.readOnly(); }
    void setReadOnly(bool on);
    // The rich-or-plain switch: false once the document holds plain text only; a save then
    // writes plain text whatever the file's extension.
    bool Formatted() const { return mSwitches.formatted(); }
    void setFormatted(bool on) { mSwitches.setFormatted(on); }
    // Whether the view shows paragraph and tab marks.
    bool FormattingMarks() const { return mSwitches.formattingMarks(); }
    void setFormattingMarks(bool on);
    // Whether the view shows table cells' edges that have no border.
    bool TableGridLines() const { return mSwitches.gridLines(); }
    void setTableGridLines(bool on);
    // Whether a load that replaces the whole document has it laid out (on by default). A working
    // copy that no view shows switches it off: after such a load its document goes without a
    // layout until its page is set or it is emptied (clearDocument), or its lines or pages are
    // asked for.
    bool LaysOutLoads() const { return mSwitches.laysOutLoads(); }
    void setLaysOutLoads(bool on) { mSwitches.setLaysOutLoads(on); }
    // The bracket switch: on while the program makes a series of changes of its own; the views'
    // change and selection handlers do nothing while it is on. Set it through RichTextBracket.
    bool Bracket() const { return mSwitches.bracket(); }
    void setBracket(bool on) { mSwitches.setBracket(on); }

    // --- Character format (of the selection; the typing format at a caret) -----------------
    // Mixed readings across the selection: 2 for the switches, "" for the name, 0 for the size,
    // a negative colour.
    QString FontName() const;
    void setFontName(const QString& family);
    int FontSize() const; // points
    void setFontSize(int points);
    int FontBold() const;
    void setFontBold(bool on);
    int FontItalic() const;
    void setFontItalic(bool on);
    int FontUnderline() const;
    void setFontUnderline(bool on);
    int FontStrikeThru() const;
    void setFontStrikeThru(bool on);
    // Red + 256 * green + 65536 * blue; 0 is black.
    int TextColor() const;
    void setTextColor(int color);
    static int colorValue(const QColor& color);
    static QColor colorOf(int value);

    // --- Paragraph format (of the paragraphs the selection touches; read from the first) ----
    RichTextAlign Alignment() const;
    void setAlignment(RichTextAlign align);
    int IndentL() const; // twips
    int IndentR() const;
    int IndentFL() const; // first line, relative to IndentL
    void setIndents(int left, int right, int firstLine);
    // 1 plain paragraphs, 2 bulleted.
    int ListType() const;
    void setListType(int type);
    QList<int> TabStops() const; // twips from the left indent
    void setTabStops(const QList<int>& twips);

    // --- Undo and the clipboard -------------------------------------------------------------
    int UndoCount() const;
    int RedoCount() const;
    void Undo();
    void Redo();
    bool CanCopy() const;
    bool CanPaste() const;
    void Cut();
    void Copy() const;
    void Paste();
    // Deletes the selection.
    void Clear();

    // --- Tables -----------------------------------------------------------------------------
    // Inserts a table at the caret (the selection first removed); its cells take the caret
    // paragraph's format and the caret goes into the first cell. Its id (from 1, kept by the
    // table for its life), or 0 when none was made (no rows or columns, or the caret is in a
    // table already).
    int TableInsert(int rows, int columns);
    // The table at the caret, 0 when none. Table 0 and ids no table has read 0 rows and columns.
    int TableAtCaret() const;
    int TableRows(int id) const;
    int TableColumns(int id) const;
    // The caret's row and column (1-based), 0 outside a table.
    int TableCaretRow() const;
    int TableCaretColumn() const;
    // A cell's first text position, 1-based (so the 0-based position is one less), and its text
    // length; 0 for a cell the table does not have.
    int CellStart(int id, int row, int column) const;
    int CellLength(int id, int row, int column) const;
    bool TableCanInsertRow() const;
    bool TableCanInsertColumn() const;
    bool TableCanDeleteRows() const;
    bool TableCanDeleteColumn() const;
    bool TableInsertRows(TableInsertAt where, int count);
    bool TableInsertColumn(TableInsertAt where);
    // Deletes the rows the selection touches; all of them remove the table.
    bool TableDeleteRows();
    bool TableDeleteColumn();
    // Row or column 0 address every row or column. Widths and distances in twips.
    void setCellAttribute(int id, int row, int column, TableCellAttribute attribute, int value);
    int CellAttribute(int id, int row, int column, TableCellAttribute attribute) const;
    // The table of the id, or nullptr.
    QTextTable* table(int id) const;

    // --- Fields -----------------------------------------------------------------------------
    // A field is a stretch of text with properties of its own; a hyperlink is a field of kind
    // FieldHyperlink whose data is the address. Ids start at 1 and are kept by the field.
    static constexpr int FieldHyperlink = RichTextFieldSet::kHyperlink;
    // Replaces the selection by a new field holding the text (in the typing format) and makes it
    // the current field. Its id, or 0 for an empty text.
    int FieldInsert(const QString& text);
    // The field whose text holds the character at the caret, 0 when none.
    int FieldAtCaret() const;
    int CurrentField() const { return mFields.current(); }
    void setCurrentField(int id) { mFields.setCurrent(id); }
    // The field's first position and the position just after its last character; -1 for an
    // id no field has.
    int FieldStart(int id) const { return mFields.span(id).start; }
    int FieldEnd(int id) const { return mFields.span(id).end; }
    QString FieldText(int id) const;
    void setFieldText(int id, const QString& text) { mFields.setText(id, text); }
    QString FieldData(int id) const;
    void setFieldData(int id, const QString& data);
    int FieldKind(int id) const;
    void setFieldKind(int id, int kind);
    // The grey prompt a placeholder field carries ("Place Holder").
    QString FieldTag(int id) const;
    void setFieldTag(int id, const QString& tag);
    int FieldAttribute(int id) const;
    void setFieldAttribute(int id, int value);
    // The two switches of a field: its text may be edited, the field may be deleted.
    bool FieldEditable(int id) const;
    void setFieldEditable(int id, bool on);
    bool FieldDeletable(int id) const;
    void setFieldDeletable(int id, bool on);
    // Removes the field; its text stays as plain text, or goes with it.
    void FieldRemove(int id, bool keepText) { mFields.remove(id, keepText); }
    // Every field id in text order.
    QList<int> Fields() const { return mFields.ids(); }

    // --- Pictures ---------------------------------------------------------------------------
    // Inserts the picture file at the caret (replacing the selection) at the scales in percent.
    // False when the file is no picture this control reads.
    bool ImageInsert(const QString& file, int scaleX = 100, int scaleY = 100);
    // The position of the picture the selection starts at, -1 when none.
    int ImageAtCaret() const;
    // The file of the picture at the position ("" when none there); setting replaces the
    // picture by the file's at 100 % (false when it cannot be read).
    QString ImageFile(int position) const;
    bool setImageFile(int position, const QString& file);
    QList<RichTextImage> Images() const;
    // The picture kinds the control reads, as "Description (*.ext)|*.ext|" pairs.
    static QString ImageFilters();

    // --- Files ------------------------------------------------------------------------------
    // Why a load gave nothing.
    enum class LoadError {
        None,
        Missing, // no such file
        Unreadable, // the file cannot be read
        NotThisFormat, // the bytes are not in the format asked for
        EarlierEditor, // a document of the suite's earlier editor ("VELMORA TX5 FILE FORMAT")
        LaterVersion, // a native file of a later version of the program
        Damaged, // a native file that is not whole
        NeedsOffice, // a Word document, and LibreOffice is not installed to read it
        ConversionFailed, // LibreOffice did not turn the Word document into RTF
    };
    struct LoadResult {
        LoadError error = LoadError::None;
        QString detail; // what went wrong, for the diagnostics
        explicit operator bool() const { return error == LoadError::None; }
    };
    // Loads the file from `offset` in the format (Plain, PlainText, Native, Html, Rtf, Word),
    // replacing the document, or with `atSelection` the selection. Plain text is Windows-1252
    // (UTF-8 after a byte-order mark); a Word document that is not RTF inside is converted by
    // LibreOffice. A whole-document load gives a control with a page the file's page.
    LoadResult Load(const QString& path, qint64 offset, RichTextFormat format, bool atSelection = false);
    // The load given only a path: the content tells the format (native, RTF, HTML, else plain
    // text); a document of the earlier editor is refused.
    LoadResult Load(const QString& path);
    // Writes the whole document in the format, replacing the file only once it is whole. Plain
    // text is Windows-1252 with CR LF; Word is RTF. AppError when the file cannot be written.
    void Save(const QString& path, RichTextFormat format) const;
    // The plain-text import: the file's text (as Load with Plain) in place of the document, in
    // the typing format; the formatting switch goes off. AppError when the file cannot be read.
    void ImportText(const QString& path);
    // The document as RTF and in the native format, and the RTF read into the selection (or in
    // place of the document); false when the bytes are no RTF.
    QByteArray toRtf() const;
    QByteArray toNative() const;
    // Writes the whole document as a Word document (.docx, RichTextDocx.h), replacing the file
    // only once it is whole. AppError when the file cannot be written.
    void SaveWordDocument(const QString& path) const;
    bool loadRtf(const QByteArray& rtf, bool atSelection);

    // --- Memory and HTML ---------------------------------------------------------------------
    // Copy keeps everything (fields, pictures, tables, page breaks); Plain and PlainText give
    // Text(), Html the document in the control's HTML, Rtf its RTF.
    RichTextMemory SaveToMemory(RichTextFormat format) const;
    // Replaces the document, or with `atSelection` the selection, by the memory's content.
    // False for a format it cannot load.
    bool LoadFromMemory(const RichTextMemory& memory, bool atSelection = false);
    // The selection or the whole document in the control's HTML ("TX_HTML32 9": lower-case
    // tags, a paragraph end written as "<p>").
    QString SelectionHtml() const;
    QString DocumentHtml() const;
    // The HTML of the text between the positions (clamped to the text), as SelectionHtml gives it
    // for that selection; the selection stays where it is.
    QString rangeHtml(int start, int end) const;
    // Puts the HTML in place of the selection; links become hyperlink fields. False when it
    // holds nothing to insert.
    bool insertHtml(const QString& html);
    // Empties the document: no text, default formats, no undo steps.
    void clearDocument();
    // A copy of the document for showing at the zoom (percent): fonts, pictures, indents and
    // column widths scaled, laid out on the device that shows it. Owned by `parent`.
    QTextDocument* scaledCopy(int percent, QObject* parent) const;

    // The family and size text without a format of its own shows in: the designer's default
    // font (the setting "QD.Default Font"), 12 points.
    static QString defaultFamily();

signals:
    void textChanged();
    void selectionChanged();
    void zoomChanged(int percent);
    void readOnlyChanged(bool on);
    void pageLayoutChanged();
    void displaySwitchesChanged();

private:
    void afterEdit(const QTextCursor& cursor, bool keepTypingFormat = false);
    // Runs a load that fills the emptied document with the document's layout held back, then
    // has it laid out anew (unless LaysOutLoads is off): what the views show at once, the rest
    // while the program waits for the user (as Qt lays out a long document), and all of it for
    // whoever asks for lines or pages; never piece by piece while the load puts the pieces in.
    void loadWhole(const std::function<void()>& load);
    void resetRoot();
    LoadResult loadBytes(const QByteArray& bytes, RichTextFormat format, bool atSelection, const QString& path);
    void loadModel(RtDocument model, bool atSelection);
    void applyLayout();
    // Lays the document out when a load left it without a layout.
    void ensureLaidOut() const;

    RichTextDocument* mDoc;
    RichTextSelection mSelection;
    RichTextViewSwitches mSwitches;
    RichTextPageLayout mLayout;
    RichTextUndoLevels mUndo;
    RichTextFieldSet mFields;
    RichTextSelectionFormats mFormats;
};

// Turns the bracket switch on for its life and puts back the value it found, on every way out
// (an exception included), so a failure in the middle of a series of changes never leaves the
// views deaf to the user's typing.
class RichTextBracket {
public:
    explicit RichTextBracket(RichText& control)
        : mControl(control)
        , mPrevious(control.Bracket())
    {
        control.setBracket(true);
    }
    ~RichTextBracket() { mControl.setBracket(mPrevious); }
    RichTextBracket(const RichTextBracket&) = delete;
    RichTextBracket& operator=(const RichTextBracket&) = delete;

private:
    RichText& mControl;
    bool mPrevious;
};
