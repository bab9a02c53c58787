// The control's document, selection, plain-text role, lines, page, switches, undo, clipboard,
// memory copies and HTML. Formats, tables, fields and pictures are in the RichText*.cpp beside.
#include "richtext/RichText.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextHtmlWriter.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>

namespace {

using RichTextUnits::fromTwips;

constexpr int kDefaultPoints = 12;

// A 1 x 1 image of 96 dots per inch: the document is laid out on it, never on the screen.
QImage* layoutDevice()
{
    // Static, because the document layout keeps the bare pointer and the image has to outlive
    // every control.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Qt wants dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
        const int dotsPerMeter = qRound(RichTextUnits::kUnitsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

} // namespace

// The helpers are given *mDoc while the members are being initialised, so the header has to
// declare mDoc before them. Tables, fields and pictures get afterEdit as a callback, so that their
// edits finish as the control's own do. The document's signals are connected last; setting up the
// font, root frame and layout therefore announces no text change.
RichText::RichText(QObject* parent)
    : QObject(parent)
    , mDoc(new RichTextDocument(this))
    , mSelection(mDoc)
    , mLayout(*mDoc)
    , mUndo(*mDoc)
    , mFormats(*mDoc)
    , mTables(*this, mFormats, [this](const QTextCursor& cursor) { afterEdit(cursor); })
    , mFields(*this, mFormats, [this](const QTextCursor& cursor) { afterEdit(cursor); })
    , mPictures(*this, mFormats, [this](const QTextCursor& cursor) { afterEdit(cursor); })
    , mParagraphs(*this, mFormats)
{
    mDoc->documentLayout()->setPaintDevice(layoutDevice());
    QFont font(RichText_DefaultFamily());
    font.setPointSize(kDefaultPoints);
    mDoc->setDefaultFont(font);
    resetRoot();
    applyLayout();
    connect(mDoc, &QTextDocument::contentsChanged, this, [this] {
        mLayout.textChanged();
        emit textChanged();
    });
    // Qt lays text out lazily, so the size can still change after contentsChanged has been
    // handled; what mLayout derived from the earlier layout is out of date then too.
    connect(mDoc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] { mLayout.textChanged(); });
}

RichText::~RichText() = default;

QTextDocument* RichText::document() const
{
    return mDoc;
}

// --- Selection ------------------------------------------------------------------------------

int RichText::SelStart() const
{
    return mSelection.start();
}

int RichText::SelLength() const
{
    return mSelection.length();
}

void RichText::setSelStart(int position)
{
    // Positions outside the text are pulled to its nearest end, and any selection collapses to the
    // new position.
    const int p = std::clamp(position, 0, TextLength());
    mSelection.set(p, p);
    emit selectionChanged();
}

void RichText::setSelLength(int length)
{
    const int start = SelStart();
    // A negative length selects to the end of the text. Otherwise the end is clamped: with 10
    // characters, start 4 and length 20 select 4 to 10.
    const int end = length < 0 ? TextLength() : std::clamp(start + length, start, TextLength());
    mSelection.set(start, end);
    emit selectionChanged();
}

void RichText::select(int start, int length)
{
    // The start has to come first, since setting it drops the length. Listeners hear
    // selectionChanged twice, the first time with an empty selection.
    setSelStart(start);
    setSelLength(length);
}

QTextCursor RichText::selectionCursor() const
{
    return mSelection.cursor();
}

void RichText::setSelectionCursor(const QTextCursor& cursor)
{
    mSelection.set(cursor.anchor(), cursor.position());
    emit selectionChanged();
}

QString RichText::SelText() const
{
    // This relies on Text() having exactly one character for each document position, and it builds
    // the whole text for each call.
    return Text().mid(SelStart(), SelLength());
}

void RichText::setSelText(const QString& text)
{
    QTextCursor cursor = mSelection.cursor();
    // Read before the selection is removed, because the formatting at the caret can be gone with
    // the removed text. The edit block makes removal and insertion one step for Undo; an empty
    // text simply deletes the selection.
    const QTextCharFormat format = mFormats.typing(SelStart(), SelLength());
    cursor.beginEditBlock();
    RichTextPlainText::removeSelection(cursor);
    RichTextPlainText::insert(cursor, text, RichTextProperties::plainTextFormat(format, mDoc, cursor.position()));
    cursor.endEditBlock();
    afterEdit(cursor);
}

// The common end of an edit: the selection collapses to where the cursor stopped. The format
// chosen for typing is dropped unless the caller asks to keep it, so that the next text takes its
// look from its surroundings.
void RichText::afterEdit(const QTextCursor& cursor, bool keepTypingFormat)
{
    if (!keepTypingFormat)
        mFormats.reset();
    mSelection.set(cursor.position(), cursor.position());
    emit selectionChanged();
}

// --- Plain-text role ------------------------------------------------------------------------

int RichText::TextLength() const
{
    // Qt counts the separator that ends the last paragraph, so an empty document has a count of 1
    // and a length of 0.
    return mDoc->characterCount() - 1;
}

QString RichText::Text() const
{
    return RichTextPlainText::range(*mDoc, 0, TextLength());
}

void RichText::setText(const QString& text)
{
    clearDocument();
    loadWhole([&] { RichTextPlainText::fill(*mDoc, text, QTextCharFormat()); });
    // Loading a text is not something the user can undo, so the history starts empty afterwards.
    mUndo.clear();
    setSelStart(0);
}

void RichText::loadWhole(const std::function<void()>& load)
{
    // Without a page the document's layout leaves the text alone; setting the page again lays
    // the whole document out anew, which Qt does lazily.
    mLayout.hold();
    load();
    // With the switch off the layout stays held, and ensureLaidOut applies it when lines or pages
    // are first asked for. A run of loads then costs no layout in between.
    if (mSwitches.laysOutLoads())
        applyLayout();
}

void RichText::ensureLaidOut() const
{
    // An open edit block holds back the document's layout, so the step is settled before anything
    // is measured. The method is const because the line and page queries are; applying a held
    // layout changes no text.
    settleUndoStep();
    if (mLayout.held())
        const_cast<RichText*>(this)->applyLayout();
}

int RichText::Find(const QString& text, int start, int flags)
{
    if (text.isEmpty())
        return -1;
    const QString all = Text();
    const Qt::CaseSensitivity cs = flags & FindMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype found = -1;
    if (flags & FindUp) {
        // The upward search takes the last match that begins at or before start: for "abc" in
        // "abcabc", start 2 finds 0 and start 4 finds 3. A negative start is refused here, as Qt
        // would count it from the end, while the downward search treats it as 0. Without a match
        // the selection stays as it was.
        if (start < 0)
            return -1;
        found = all.lastIndexOf(text, std::min<qsizetype>(start, all.size() - 1), cs);
    } else {
        if (start > all.size())
            return -1;
        // A match at start itself counts, so a caller looking for the next one has to pass a
        // position beyond the last result.
        found = all.indexOf(text, std::max(start, 0), cs);
    }
    if (found < 0)
        return -1;
    select(int(found), int(text.size()));
    return int(found);
}

// --- Lines ------------------------------------------------------------------------------------

int RichText::LineCount() const
{
    ensureLaidOut();
    return mLayout.lines().count();
}

int RichText::LineFirstPosition(int line) const
{
    ensureLaidOut();
    return mLayout.lines().firstPosition(line);
}

int RichText::LineFromPosition(int position) const
{
    // The position after the last character is valid, since the caret can stand there.
    if (position < 0 || position > TextLength())
        return -1;
    ensureLaidOut();
    return mLayout.lines().lineOf(position);
}

// --- Page -------------------------------------------------------------------------------------

void RichText::resetRoot()
{
    // The page's margins are kept out of the document (a change of the root frame would be an
    // undo step): the document holds the text area alone, and drawPage puts it on the page.
    QTextFrameFormat frame = mDoc->rootFrame()->frameFormat();
    frame.setMargin(0);
    mDoc->rootFrame()->setFrameFormat(frame);
    // The frame change above has itself become an undo step, which the user must not meet; the
    // history is emptied with it.
    mUndo.clear();
}

void RichText::applyLayout()
{
    mLayout.apply();
    emit pageLayoutChanged();
}

void RichText::setPageSize(int width, int height)
{
    mLayout.page().setSize(width, height);
    applyLayout();
}

void RichText::setPageMargins(int left, int top, int right, int bottom)
{
    mLayout.page().setMargins(left, top, right, bottom);
    applyLayout();
}

void RichText::setViewWidth(int twips)
{
    // The width is stored in any case, but text set on a page does not depend on the view, so only
    // a document without a page is laid out again.
    mLayout.page().setViewWidth(twips);
    if (!mLayout.page().hasPage())
        applyLayout();
}

int RichText::PageCount() const
{
    // Without pages the count does not hang on the text, so the cost of a layout is spared.
    if (mLayout.page().paged())
        ensureLaidOut();
    return mLayout.pageCount();
}

void RichText::drawPage(QPainter& painter, int page) const
{
    if (page < 1 || page > PageCount())
        return;
    // PageCount has laid out a paged document already; this call serves the one without pages.
    ensureLaidOut();
    mLayout.drawPage(painter, page);
}

void RichText::setZoomFactor(int percent)
{
    if (mLayout.page().setZoom(percent))
        emit zoomChanged(mLayout.page().zoom());
}

// --- Switches ---------------------------------------------------------------------------------

void RichText::setReadOnly(bool on)
{
    if (mSwitches.setReadOnly(on))
        emit readOnlyChanged(on);
}

void RichText::setFormattingMarks(bool on)
{
    mSwitches.setFormattingMarks(on);
    emit displaySwitchesChanged();
}

void RichText::setTableGridLines(bool on)
{
    mSwitches.setGridLines(on);
    emit displaySwitchesChanged();
}

// --- Undo and the clipboard -------------------------------------------------------------------

int RichText::UndoCount() const
{
    return mUndo.undoCount();
}

int RichText::RedoCount() const
{
    return mUndo.redoCount();
}

void RichText::Undo()
{
    QTextCursor cursor = mSelection.cursor();
    // Qt moves the cursor to where the change was undone, and afterEdit makes that the caret.
    mDoc->undo(&cursor);
    afterEdit(cursor);
}

void RichText::Redo()
{
    QTextCursor cursor = mSelection.cursor();
    mDoc->redo(&cursor);
    afterEdit(cursor);
}

void RichText::beginUndoStep()
{
    // Steps nest: only the outermost call opens a block, and the inner ones just raise the depth.
    if (mStepDepth++ > 0)
        return;
    // The block starts from the caret, where Undo puts it back.
    mStepBlock = mSelection.cursor();
    // The count before the step lets settleUndoStep tell whether the step has changed anything
    // yet.
    mStepCommands = mDoc->availableUndoSteps();
    mStepBlock.beginEditBlock();
}

void RichText::endUndoStep()
{
    // Calls must pair with beginUndoStep. After two begins the first end leaves depth 1 and
    // returns, and the second reaches 0 and closes the block.
    if (--mStepDepth > 0)
        return;
    mStepBlock.endEditBlock();
    mStepBlock = QTextCursor();
}

void RichText::settleUndoStep() const
{
    // Whoever hears of the change while the block ends reads the text as it is already.
    if (mStepDepth == 0 || mStepSettling)
        return;
    // Ending the block emits signals whose listeners may ask for lines and come back here; the
    // flag turns that second entry away and is reset on every way out.
    const QScopedValueRollback<bool> settling(mStepSettling, true);
    // Ending the block has the document lay out and announce what changed in it. The commands
    // that follow join the ones already made; before the first there is nothing to join (joining
    // then would add the step to the user's previous one).
    const int commands = mDoc->availableUndoSteps();
    // The history can shrink inside a step, for instance when a load empties it. If the step began
    // at 5 and the count is now 0, the mark follows to 0, so that the next command (1 > 0) is
    // recognised as the step's own and joined.
    mStepCommands = std::min(mStepCommands, commands);
    mStepBlock.endEditBlock();
    if (commands > mStepCommands)
        mStepBlock.joinPreviousEditBlock();
    else
        mStepBlock.beginEditBlock();
}

bool RichText::CanCopy() const
{
    return SelLength() > 0;
}

bool RichText::CanPaste() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasHtml());
}

void RichText::Copy() const
{
    if (!CanCopy())
        return;
    auto* data = new QMimeData;
    QString text = SelText();
    // A line break within a paragraph and a page break are special characters in the control's
    // text; other programs get plain line ends.
    text.replace(u'\v', u'\n').replace(u'\f', u'\n');
    data->setText(text);
    data->setHtml(SelectionHtml());
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void RichText::Cut()
{
    if (!CanCopy())
        return;
    Copy();
    Clear();
}

void RichText::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // HTML goes first because it carries the formatting that the plain text beside it has lost.
    if (data->hasHtml())
        insertHtml(data->html());
    else if (data->hasText())
        setSelText(data->text());
}

void RichText::Clear()
{
    // Without this test an empty selection would still run an edit and drop the format chosen for
    // typing.
    if (SelLength() > 0)
        setSelText(QString());
}

// --- Memory and HTML --------------------------------------------------------------------------

RichTextMemory RichText::SaveToMemory(RichTextFormat format) const
{
    RichTextMemory memory;
    memory.format = format;
    switch (format) {
    case RichTextFormat::Copy: {
        auto copy = std::make_shared<RichTextMemory::DocumentCopy>();
        // A document without formatting is kept as its bare text, which LoadFromMemory can fill in
        // directly instead of inserting a fragment.
        if (RichTextPlainText::holdsPlainTextOnly(*mDoc)) {
            copy->plainText = Text();
            // The break after the last paragraph is kept beside the text, and loading sets it
            // again on the last block.
            copy->lastPageBreak
                = mDoc->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        } else {
            // Pictures are resources of the document, which the copy takes along.
            RichTextProperties::loadPictures(*mDoc, 0, TextLength() + 1);
            copy->fragment = QTextDocumentFragment(mDoc);
            // Text inserted into an existing paragraph would take on that paragraph's format, so
            // the first one's is stored for insertDocument to apply.
            copy->firstParagraph = mDoc->begin().blockFormat();
            copy->pictures = RichTextProperties::pictures(*mDoc);
        }
        memory.copy = std::move(copy);
        break;
    }
    case RichTextFormat::Html:
        memory.text = DocumentHtml();
        break;
    case RichTextFormat::Rtf:
        // Latin-1 maps each byte to one character and back, so loading recovers the same bytes
        // with toLatin1.
        memory.text = QString::fromLatin1(toRtf());
        break;
    case RichTextFormat::Plain:
    case RichTextFormat::PlainText:
        memory.text = Text();
        break;
    default:
        // A format not handled above is saved as plain text and labelled so; under its own label
        // LoadFromMemory would refuse it.
        memory.format = RichTextFormat::Plain;
        memory.text = Text();
        break;
    }
    return memory;
}

bool RichText::LoadFromMemory(const RichTextMemory& memory, bool atSelection)
{
    switch (memory.format) {
    case RichTextFormat::Copy: {
        // Refused before anything is cleared, so the document stays as it was.
        if (!memory.copy)
            return false;
        const RichTextMemory::DocumentCopy& copy = *memory.copy;
        if (!atSelection)
            clearDocument();
        if (copy.plainText && !atSelection) {
            loadWhole([&] {
                RichTextPlainText::fill(*mDoc, *copy.plainText, QTextCharFormat());
                if (copy.lastPageBreak) {
                    QTextCursor last(mDoc->lastBlock());
                    QTextBlockFormat block = last.blockFormat();
                    block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
                    last.setBlockFormat(block);
                }
            });
            mUndo.clear();
            setSelStart(0);
            return true;
        }
        // Put into a selection, plain text goes in as the document it came from would.
        std::optional<RichText> plain;
        if (copy.plainText) {
            // A temporary control loads the text as a whole document, through the branch above,
            // and the fragment is then taken from it. This point is reached with plain text only
            // when loading at the selection.
            plain.emplace();
            plain->LoadFromMemory(memory);
        }
        const QTextDocumentFragment fragment = plain ? QTextDocumentFragment(plain->mDoc) : copy.fragment;
        const QTextBlockFormat first = plain ? plain->mDoc->begin().blockFormat() : copy.firstParagraph;
        QTextCursor cursor = mSelection.cursor();
        const auto insert = [&] {
            cursor.beginEditBlock();
            RichTextPlainText::removeSelection(cursor);
            RichTextProperties::insertDocument(cursor, fragment, first);
            cursor.endEditBlock();
            // The inserted tables exist once the first block has ended, so numbering needs a
            // second one; joining it keeps the whole insertion a single step for Undo.
            cursor.joinPreviousEditBlock();
            for (const auto& [name, picture] : copy.pictures)
                mDoc->addResource(QTextDocument::ImageResource, name, picture);
            RichTextProperties::renumber(*mDoc);
            cursor.endEditBlock();
        };
        // At the selection the rest of the document keeps its layout; a whole load holds the
        // layout until everything is in.
        if (atSelection)
            insert();
        else
            loadWhole(insert);
        if (!atSelection) {
            mUndo.clear();
            setSelStart(0);
        } else {
            afterEdit(cursor);
        }
        return true;
    }
    case RichTextFormat::Html:
        if (!atSelection)
            clearDocument();
        // Blank HTML counts as success for a whole load, because the cleared document is the right
        // result. At the selection nothing was inserted, so the answer is false.
        if (!insertHtml(memory.text))
            return !atSelection && memory.text.trimmed().isEmpty();
        if (!atSelection) {
            mUndo.clear();
            setSelStart(0);
        }
        return true;
    case RichTextFormat::Rtf:
        return loadRtf(memory.text.toLatin1(), atSelection);
    case RichTextFormat::Plain:
    case RichTextFormat::PlainText:
        // At the selection this is an ordinary edit that can be undone; setText replaces
        // everything and empties the history.
        if (atSelection)
            setSelText(memory.text);
        else
            setText(memory.text);
        return true;
    default:
        return false;
    }
}

QString RichText::SelectionHtml() const
{
    return RichTextHtmlWriter(*mDoc, RichText_DefaultFamily()).write(SelStart(), SelStart() + SelLength());
}

QString RichText::DocumentHtml() const
{
    return RichTextHtmlWriter(*mDoc, RichText_DefaultFamily()).write(0, TextLength());
}

bool RichText::insertHtml(const QString& html)
{
    // "&nbsp" without its semicolon (as older writers and TX9_InsertHTML put it after a link)
    // is read as the character, as browsers read it.
    static const QRegularExpression bareNbsp(QStringLiteral("&nbsp(?!;)"), QRegularExpression::CaseInsensitiveOption);
    QString source = html;
    source.replace(bareNbsp, QStringLiteral("&nbsp;"));
    const QTextDocumentFragment fragment = QTextDocumentFragment::fromHtml(source, mDoc);
    // Tested before the selection is removed, so HTML that yields nothing leaves the text and the
    // selection alone.
    if (fragment.isEmpty())
        return false;
    QTextCursor cursor = mSelection.cursor();
    cursor.beginEditBlock();
    RichTextPlainText::removeSelection(cursor);
    const int start = cursor.position();
    cursor.insertFragment(fragment);
    // The cursor now stands behind the fragment, so start and end bound the new text and the
    // passes below leave the rest of the document out.
    const int end = cursor.position();
    cursor.endEditBlock();
    // The tables the fragment brought exist only once its edit is finished; their ids join it.
    cursor.joinPreviousEditBlock();
    RichTextProperties::fieldsFromLinks(*mDoc, start, end);
    RichTextProperties::loadPictures(*mDoc, start, end);
    RichTextProperties::renumberInserted(*mDoc, start, end);
    cursor.endEditBlock();
    afterEdit(cursor);
    return true;
}

QTextDocument* RichText::scaledCopy(int percent, QObject* parent) const
{
    ensureLaidOut();
    // The percentage is held between 1 and 1000: 250 gives the factor 2.5, and 0 is treated as 1.
    const qreal factor = std::clamp(percent, 1, 1000) / 100.0;
    // Loaded before cloning, so that the copy can look the pictures up when an image has no size
    // of its own.
    RichTextProperties::loadPictures(*mDoc, 0, TextLength() + 1);
    QTextDocument* copy = mDoc->clone(parent);
    QFont font = copy->defaultFont();
    // A font sized in pixels reports a point size of -1, which cannot be scaled; 12 stands in for
    // it.
    const qreal defaultPoints = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    // Sizes stop at 1 point, as Qt accepts none of 0 or less: 12 points at 5 percent would be 0.6
    // and become 1.
    font.setPointSizeF(std::max(defaultPoints * factor, 1.0));
    copy->setDefaultFont(font);
    QTextOption option = copy->defaultTextOption();
    option.setTabStopDistance(option.tabStopDistance() * factor);
    copy->setDefaultTextOption(option);
    // The changes are gathered first: a format changed while the fragments are walked would
    // split and merge them under the walk.
    QList<std::pair<std::pair<int, int>, QTextCharFormat>> characters;
    QList<std::pair<int, QTextBlockFormat>> paragraphs;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat paragraph = block.blockFormat();
        paragraph.setLeftMargin(paragraph.leftMargin() * factor);
        paragraph.setRightMargin(paragraph.rightMargin() * factor);
        paragraph.setTextIndent(paragraph.textIndent() * factor);
        QList<QTextOption::Tab> tabs = paragraph.tabPositions();
        for (QTextOption::Tab& tab : tabs)
            tab.position *= factor;
        paragraph.setTabPositions(tabs);
        // Positions can be stored, since the changes applied later touch formats alone and move no
        // text.
        paragraphs.append({ block.position(), paragraph });
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                QTextImageFormat image = format.toImageFormat();
                const QImage picture = copy->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
                // An image with a set size scales from it, any other from its picture's own
                // pixels: a 200 pixel picture at 150 percent is written as 300 wide.
                const qreal width = image.hasProperty(QTextFormat::ImageWidth) ? image.width() : picture.width();
                const qreal height = image.hasProperty(QTextFormat::ImageHeight) ? image.height() : picture.height();
                image.setWidth(width * factor);
                image.setHeight(height * factor);
                format = image;
            } else {
                // Text without a size of its own gets the scaled default written out, measured
                // from the size before scaling, so the factor is not applied twice.
                const qreal points = format.fontPointSize() > 0 ? format.fontPointSize() : defaultPoints;
                format.setFontPointSize(std::max(points * factor, 1.0));
            }
            characters.append({ { fragment.position(), fragment.position() + fragment.length() }, format });
        }
    }
    QTextCursor cursor(copy);
    for (const auto& [position, paragraph] : std::as_const(paragraphs)) {
        cursor.setPosition(position);
        cursor.setBlockFormat(paragraph);
    }
    for (const auto& [range, format] : std::as_const(characters)) {
        // The first call drops the earlier selection and the second stretches a new one over the
        // fragment; the end is exclusive.
        cursor.setPosition(range.first);
        cursor.setPosition(range.second, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    return copy;
}

void RichText::clearDocument()
{
    // Clearing gives the document a new root frame with Qt's own margin, so resetRoot has to
    // follow. The typing format and the current field refer to the old content and are reset
    // before the layout is applied and the caret returns to 0.
    mDoc->clear();
    resetRoot();
    mFormats.reset();
    mFields.setCurrentField(0);
    applyLayout();
    setSelStart(0);
}
