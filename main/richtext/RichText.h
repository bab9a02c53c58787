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

#include "richtext/RichTextFields.h"
#include "richtext/RichTextPageLayout.h"
#include "richtext/RichTextParagraphs.h"
#include "richtext/RichTextPictures.h"
#include "richtext/RichTextSelection.h"
#include "richtext/RichTextSelectionFormats.h"
#include "richtext/RichTextTables.h"
#include "richtext/RichTextUndoLevels.h"
#include "richtext/RichTextViewSwitches.h"

class QPainter;
class QTextDocument;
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

// The find options, added together.
enum RichTextFindFlag : int {
    FindUp = 1, // the last match that starts at or before the start
    FindMatchCase = 4,
    FindNoMessage = 16, // the control never shows a message of its own; accepted for callers that pass it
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
    // The whole plain text; RichTextPlainText::charAt and range read a character or a stretch.
    QString Text() const;
    // The whole text replaced as by setSelText on everything; formats reset, undo cleared.
    void setText(const QString& text);
    int TextLength() const;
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
    // Red + 256 * green + 65536 * blue (RichText_ColorValue); 0 is black.
    int TextColor() const;
    void setTextColor(int color);

    // --- Paragraph format (of the paragraphs the selection touches; read from the first) ----
    RichTextParagraphs& paragraphs() { return mParagraphs; }
    const RichTextParagraphs& paragraphs() const { return mParagraphs; }

    // --- Undo and the clipboard -------------------------------------------------------------
    int UndoCount() const;
    int RedoCount() const;
    void Undo();
    void Redo();
    // Goes up each time the undo history is emptied (a load, setText, clearDocument): the steps
    // counted before are gone.
    int UndoGeneration() const { return mUndo.generation(); }
    bool CanCopy() const;
    bool CanPaste() const;
    void Cut();
    void Copy() const;
    void Paste();
    // Deletes the selection.
    void Clear();

    // --- Tables, fields and pictures --------------------------------------------------------
    RichTextTables& tables() { return mTables; }
    const RichTextTables& tables() const { return mTables; }
    RichTextFields& fields() { return mFields; }
    const RichTextFields& fields() const { return mFields; }
    RichTextPictures& pictures() { return mPictures; }
    const RichTextPictures& pictures() const { return mPictures; }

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
    // Puts the HTML in place of the selection; links become hyperlink fields. False when it
    // holds nothing to insert.
    bool insertHtml(const QString& html);
    // Empties the document: no text, default formats, no undo steps.
    void clearDocument();
    // A copy of the document for showing at the zoom (percent): fonts, pictures, indents and
    // column widths scaled, laid out on the device that shows it. Owned by `parent`.
    QTextDocument* scaledCopy(int percent, QObject* parent) const;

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
    // has it laid out anew (unless loads are not laid out, setLaysOutLoads): what the views show at once, the rest
    // while the program waits for the user (as Qt lays out a long document), and all of it for
    // whoever asks for lines or pages; never piece by piece while the load puts the pieces in.
    void loadWhole(const std::function<void()>& load);
    void resetRoot();
    LoadResult loadBytes(const QByteArray& bytes, RichTextFormat format, bool atSelection, const QString& path);
    void loadModel(RtDocument model, bool atSelection);
    void applyLayout();
    // Lays the document out when a load left it without a layout, and what an open undo step
    // changed so far.
    void ensureLaidOut() const;
    // The undo step of RichTextUndoStep: one edit block of the document, left open while the
    // step lives. What reads the layout closes the block and opens it again, joined to the
    // commands already in it, so the changes made so far are laid out and still undone in one.
    friend class RichTextUndoStep;
    void beginUndoStep();
    void endUndoStep();
    void settleUndoStep() const;

    RichTextDocument* mDoc;
    RichTextSelection mSelection;
    RichTextViewSwitches mSwitches;
    RichTextPageLayout mLayout;
    RichTextUndoLevels mUndo;
    RichTextSelectionFormats mFormats;
    RichTextTables mTables;
    RichTextFields mFields;
    RichTextPictures mPictures;
    RichTextParagraphs mParagraphs;
    int mStepDepth = 0;
    mutable QTextCursor mStepBlock;
    // The undo commands the document held when the step began.
    mutable int mStepCommands = 0;
    mutable bool mStepSettling = false;
};

// Every change made to the control while it lives is one step for Undo: a quick style applied
// or an item inserted goes away with one Undo, whatever series of edits made it. Steps nest; the
// outermost one is the step. Lines and pages read inside a step are those of the text as it is.
class RichTextUndoStep {
public:
    explicit RichTextUndoStep(RichText& control)
        : mControl(control)
    {
        control.beginUndoStep();
    }
    ~RichTextUndoStep() { mControl.endUndoStep(); }
    RichTextUndoStep(const RichTextUndoStep&) = delete;
    RichTextUndoStep& operator=(const RichTextUndoStep&) = delete;

private:
    RichText& mControl;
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
