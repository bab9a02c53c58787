// The control's document, selection, plain-text role, lines, page, switches, undo, clipboard,
// memory copies and HTML. Formats, tables, fields and pictures are in the RichText*.cpp beside.
#include "richtext/RichText.h"

#include "appenv/App_Init.h"
#include "richtext/RichTextDocument.h"
#include "richtext/RichTextHtmlWriter.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>

namespace {

using RichTextUnits::fromTwips;

// The narrowest text a page keeps, whatever its margins say, and the lowest text height, in
// twips.
constexpr int kMinTextWidth = 144;
constexpr int kMinTextHeight = 288;
constexpr int kDefaultPoints = 12;

// A 1 x 1 image of 96 dots per inch: the document is laid out on it, never on the screen.
QImage* layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(RichTextUnits::kUnitsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

bool isStructureMark(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

} // namespace

QString RichText::defaultFamily()
{
    const QString& family = DefaultFontName();
    return family.isEmpty() ? QStringLiteral("Arial") : family;
}

RichText::RichText(QObject* parent)
    : QObject(parent)
    , mDoc(new RichTextDocument(this))
    , mAnchor(mDoc)
    , mPosition(mDoc)
{
    mDoc->documentLayout()->setPaintDevice(layoutDevice());
    QFont font(defaultFamily());
    font.setPointSize(kDefaultPoints);
    mDoc->setDefaultFont(font);
    resetRoot();
    applyLayout();
    connect(mDoc, &QTextDocument::contentsChanged, this, [this] {
        invalidateLines();
        emit textChanged();
    });
    connect(
        mDoc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { invalidateLines(); });
    connect(mDoc, &QTextDocument::undoCommandAdded, this, [this] { mUndoLevels = mDoc->availableUndoSteps(); });
}

RichText::~RichText() = default;

QTextDocument* RichText::document() const
{
    return mDoc;
}

// --- Selection ------------------------------------------------------------------------------

int RichText::SelStart() const
{
    return std::min(mAnchor.position(), mPosition.position());
}

int RichText::SelLength() const
{
    return std::abs(mAnchor.position() - mPosition.position());
}

void RichText::setSelStart(int position)
{
    const int p = std::clamp(position, 0, TextLength());
    mAnchor.setPosition(p);
    mPosition.setPosition(p);
    emit selectionChanged();
}

void RichText::setSelLength(int length)
{
    const int start = SelStart();
    const int end = length < 0 ? TextLength() : std::clamp(start + length, start, TextLength());
    mAnchor.setPosition(start);
    mPosition.setPosition(end);
    emit selectionChanged();
}

void RichText::select(int start, int length)
{
    setSelStart(start);
    setSelLength(length);
}

QTextCursor RichText::selectionCursor() const
{
    QTextCursor cursor(mDoc);
    cursor.setPosition(mAnchor.position());
    cursor.setPosition(mPosition.position(), QTextCursor::KeepAnchor);
    return cursor;
}

void RichText::setSelectionCursor(const QTextCursor& cursor)
{
    mAnchor.setPosition(std::clamp(cursor.anchor(), 0, TextLength()));
    mPosition.setPosition(std::clamp(cursor.position(), 0, TextLength()));
    emit selectionChanged();
}

QTextCursor RichText::editCursor() const
{
    return selectionCursor();
}

QString RichText::SelText() const
{
    return Text().mid(SelStart(), SelLength());
}

void RichText::setSelText(const QString& text)
{
    QTextCursor cursor = editCursor();
    const QTextCharFormat format = typingFormat();
    cursor.beginEditBlock();
    removeSelected(cursor);
    insertPlain(cursor, text, RichTextProperties::plainTextFormat(format, mDoc, cursor.position()));
    cursor.endEditBlock();
    afterEdit(cursor);
}

void RichText::afterEdit(const QTextCursor& cursor, bool keepTypingFormat)
{
    if (!keepTypingFormat)
        mTyping.reset();
    mAnchor.setPosition(cursor.position());
    mPosition.setPosition(cursor.position());
    emit selectionChanged();
}

void RichText::removeSelected(QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return;
    // Joining paragraphs keeps the first one's format, yet the joined paragraph ends where the
    // last one did: it takes the last one's page break (so deleting a page break removes it and
    // deleting text up to one keeps it).
    const QTextBlock first = mDoc->findBlock(cursor.selectionStart());
    const QTextBlock last = mDoc->findBlock(cursor.selectionEnd());
    const auto policy = last.blockFormat().pageBreakPolicy();
    const bool joins = first.isValid() && last.isValid() && first != last;
    cursor.removeSelectedText();
    if (joins) {
        QTextBlockFormat format = cursor.blockFormat();
        if (format.pageBreakPolicy() != policy) {
            format.setPageBreakPolicy(policy);
            cursor.setBlockFormat(format);
        }
    }
}

void RichText::insertPlain(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            cursor.insertText(run, format);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool crlf = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
        if (c == u'\n' || c == u'\r' || c == u'\f' || c == QChar::ParagraphSeparator) {
            flush();
            // The paragraph is split: the part before the break ends as the text says, the part
            // after ends as the paragraph did.
            QTextBlockFormat block = cursor.blockFormat();
            const auto policy = block.pageBreakPolicy();
            cursor.insertBlock(block, format);
            QTextCursor before(mDoc);
            before.setPosition(cursor.position() - 1);
            block.setPageBreakPolicy(c == u'\f' ? QTextFormat::PageBreak_AlwaysAfter : QTextFormat::PageBreak_Auto);
            before.setBlockFormat(block);
            block.setPageBreakPolicy(policy);
            cursor.setBlockFormat(block);
            if (crlf)
                ++i;
        } else if (c == u'\v' || c == QChar::LineSeparator) {
            run += QChar::LineSeparator;
        } else if (c == u'\t'
            || (c.unicode() >= 32 && c.unicode() != 127 && !isStructureMark(c)
                && c != QChar::ObjectReplacementCharacter)) {
            run += c;
        }
    }
    flush();
}

// --- Plain-text role ------------------------------------------------------------------------

int RichText::TextLength() const
{
    return mDoc->characterCount() - 1;
}

QChar RichText::charAt(int position) const
{
    if (position < 0 || position >= TextLength())
        return QChar();
    const QChar c = mDoc->characterAt(position);
    if (c == QChar::ParagraphSeparator) {
        const QTextBlock block = mDoc->findBlock(position);
        return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter ? QChar(u'\f') : QChar(u'\n');
    }
    if (isStructureMark(c))
        return QChar(u'\n');
    if (c == QChar::LineSeparator)
        return QChar(u'\v');
    return c;
}

QString RichText::Text() const
{
    return textRange(0, TextLength());
}

QString RichText::textRange(int start, int end) const
{
    const int length = TextLength();
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    QString text;
    text.reserve(end - start);
    for (QTextBlock block = mDoc->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        const int at = block.position();
        const QString part = block.text();
        const int from = std::max(start - at, 0);
        const int to = std::min(end - at, int(part.size()));
        if (to > from) {
            const qsizetype first = text.size();
            text += QStringView(part).mid(from, to - from);
            std::replace(text.begin() + first, text.end(), QChar(QChar::LineSeparator), QChar(u'\v'));
        }
        const int mark = at + block.length() - 1;
        if (mark >= start && mark < end)
            text += mDoc->characterAt(mark) == QChar::ParagraphSeparator
                    && (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                ? u'\f'
                : u'\n';
    }
    return text;
}

void RichText::setText(const QString& text)
{
    clearDocument();
    loadWhole([&] { loadPlain(text, QTextCharFormat()); });
    clearUndo();
    setSelStart(0);
}

void RichText::loadWhole(const std::function<void()>& load)
{
    // Without a page the document's layout leaves the text alone; setting the page again lays
    // the whole document out anew, which Qt does lazily.
    mDoc->setPageSize(QSizeF(0, 0));
    mLayoutHeld = true;
    load();
    if (mLaysOutLoads)
        applyLayout();
}

bool RichText::holdsPlainTextOnly() const
{
    // The formats the document has held (no text can have a format it never held). Frame formats
    // are the root frame's while there is no other frame.
    if (!mDoc->rootFrame()->childFrames().isEmpty())
        return false;
    const QList<QTextFormat> formats = mDoc->allFormats();
    for (const QTextFormat& format : formats) {
        if (format.isBlockFormat()) {
            const QMap<int, QVariant> properties = format.properties();
            for (auto it = properties.cbegin(); it != properties.cend(); ++it)
                if (it.key() != QTextFormat::PageBreakPolicy)
                    return false;
        } else if (format.isCharFormat()) {
            if (!format.properties().isEmpty())
                return false;
        } else if (!format.isFrameFormat()) {
            return false;
        }
    }
    return true;
}

void RichText::ensureLaidOut() const
{
    if (mLayoutHeld)
        const_cast<RichText*>(this)->applyLayout();
}

void RichText::loadPlain(const QString& text, const QTextCharFormat& format)
{
    // The text as insertPlain takes it, with every paragraph end as the document's own separator,
    // and the paragraphs that end with a page break.
    QString plain;
    plain.reserve(text.size());
    QList<int> pageBreaks;
    int paragraph = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r' || c == u'\f' || c == QChar::ParagraphSeparator) {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            if (c == u'\f')
                pageBreaks.append(paragraph);
            plain += QChar::ParagraphSeparator;
            ++paragraph;
        } else if (c == u'\v' || c == QChar::LineSeparator) {
            plain += QChar::LineSeparator;
        } else if (c == u'\t'
            || (c.unicode() >= 32 && c.unicode() != 127 && !isStructureMark(c)
                && c != QChar::ObjectReplacementCharacter)) {
            plain += c;
        }
    }
    // One edit without undo steps: the document changes once, so the views hear of it once and
    // lay out what they show when they paint, instead of after every paragraph.
    const bool undo = mDoc->isUndoRedoEnabled();
    mDoc->setUndoRedoEnabled(false);
    QTextCursor cursor(mDoc);
    cursor.beginEditBlock();
    if (paragraph > 0) {
        // Each paragraph says how it ends, as insertPlain leaves them.
        QTextBlockFormat block = cursor.blockFormat();
        block.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cursor.setBlockFormat(block);
    }
    cursor.insertText(plain, format);
    for (const int number : std::as_const(pageBreaks)) {
        QTextCursor at(mDoc->findBlockByNumber(number));
        QTextBlockFormat block = at.blockFormat();
        block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        at.setBlockFormat(block);
    }
    cursor.endEditBlock();
    mDoc->setUndoRedoEnabled(undo);
}

int RichText::Find(const QString& text, int start, int flags)
{
    if (text.isEmpty())
        return -1;
    const QString all = Text();
    const Qt::CaseSensitivity cs = flags & FindMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype found = -1;
    if (flags & FindUp) {
        if (start < 0)
            return -1;
        found = all.lastIndexOf(text, std::min<qsizetype>(start, all.size() - 1), cs);
    } else {
        if (start > all.size())
            return -1;
        found = all.indexOf(text, std::max(start, 0), cs);
    }
    if (found < 0)
        return -1;
    select(int(found), int(text.size()));
    return int(found);
}

// --- Lines ------------------------------------------------------------------------------------

void RichText::ensureLines() const
{
    ensureLaidOut();
    if (mLinesValid)
        return;
    mDoc->documentLayout()->documentSize(); // finishes the layout of every paragraph
    mLineStarts.clear();
    for (QTextBlock block = mDoc->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const int lines = layout ? layout->lineCount() : 0;
        if (lines == 0)
            mLineStarts << block.position();
        for (int i = 0; i < lines; ++i)
            mLineStarts << block.position() + layout->lineAt(i).textStart();
    }
    mLinesValid = true;
}

int RichText::LineCount() const
{
    ensureLines();
    return int(mLineStarts.size());
}

int RichText::LineFirstPosition(int line) const
{
    ensureLines();
    return line >= 0 && line < mLineStarts.size() ? mLineStarts.at(line) : -1;
}

int RichText::LineFromPosition(int position) const
{
    if (position < 0 || position > TextLength())
        return -1;
    ensureLines();
    const auto it = std::upper_bound(mLineStarts.cbegin(), mLineStarts.cend(), position);
    return int(it - mLineStarts.cbegin()) - 1;
}

// --- Page -------------------------------------------------------------------------------------

void RichText::resetRoot()
{
    // The page's margins are kept out of the document (a change of the root frame would be an
    // undo step): the document holds the text area alone, and drawPage puts it on the page.
    QTextFrameFormat frame = mDoc->rootFrame()->frameFormat();
    frame.setMargin(0);
    mDoc->rootFrame()->setFrameFormat(frame);
    clearUndo();
}

void RichText::clearUndo()
{
    mDoc->clearUndoRedoStacks();
    mUndoLevels = 0;
}

QMargins RichText::effectiveMargins() const
{
    if (mPageWidth <= 0)
        return QMargins();
    // Margins that leave no room (the user may type 5" + 5" on 8.5") give way so the text keeps
    // a narrow column; the stored margins stay as set.
    int left = std::max(mMarginL, 0), right = std::max(mMarginR, 0);
    const int room = std::max(mPageWidth - kMinTextWidth, 0);
    if (left + right > room) {
        left = std::min(left, room);
        right = room - left;
    }
    int top = std::max(mMarginT, 0), bottom = std::max(mMarginB, 0);
    if (mPageHeight > 0) {
        const int height = std::max(mPageHeight - kMinTextHeight, 0);
        if (top + bottom > height) {
            top = std::min(top, height);
            bottom = height - top;
        }
    }
    return QMargins(left, top, right, bottom);
}

void RichText::applyLayout()
{
    mLayoutHeld = false;
    if (mPageWidth > 0) {
        const QMargins margins = effectiveMargins();
        const int width = std::max(mPageWidth - margins.left() - margins.right(), kMinTextWidth);
        const int height
            = mPageHeight > 0 ? std::max(mPageHeight - margins.top() - margins.bottom(), kMinTextHeight) : 0;
        mDoc->setPageSize(QSizeF(fromTwips(width), height > 0 ? fromTwips(height) : -1));
    } else {
        mDoc->setTextWidth(mViewWidth > 0 ? fromTwips(mViewWidth) : -1);
    }
    invalidateLines();
    emit pageLayoutChanged();
}

void RichText::setPageSize(int width, int height)
{
    mPageWidth = std::max(width, 0);
    mPageHeight = std::max(height, 0);
    applyLayout();
}

void RichText::setPageMargins(int left, int top, int right, int bottom)
{
    mMarginL = left;
    mMarginT = top;
    mMarginR = right;
    mMarginB = bottom;
    applyLayout();
}

void RichText::setViewWidth(int twips)
{
    mViewWidth = std::max(twips, 0);
    if (mPageWidth <= 0)
        applyLayout();
}

int RichText::PageCount() const
{
    if (mPageWidth <= 0 || mPageHeight <= 0)
        return 1;
    ensureLaidOut();
    return std::max(mDoc->pageCount(), 1);
}

void RichText::drawPage(QPainter& painter, int page) const
{
    if (page < 1 || page > PageCount())
        return;
    ensureLaidOut();
    const QSizeF size = mDoc->documentLayout()->documentSize();
    const bool paged = mPageWidth > 0 && mPageHeight > 0;
    const QMargins margins = effectiveMargins();
    const qreal width = mPageWidth > 0 ? mDoc->pageSize().width() : size.width();
    const qreal height = paged ? mDoc->pageSize().height() : size.height();
    const QPaintDevice* device = painter.device();
    const qreal dpiX = device ? device->logicalDpiX() : RichTextUnits::kUnitsPerInch;
    const qreal dpiY = device ? device->logicalDpiY() : RichTextUnits::kUnitsPerInch;
    painter.save();
    painter.scale(dpiX / RichTextUnits::kUnitsPerInch, dpiY / RichTextUnits::kUnitsPerInch);
    painter.translate(fromTwips(margins.left()), fromTwips(margins.top()));
    const QRectF area(0, (page - 1) * height, width, height);
    painter.translate(0, -area.top());
    painter.setClipRect(area, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.palette.setColor(QPalette::Text, Qt::black);
    mDoc->documentLayout()->draw(&painter, context);
    painter.restore();
}

void RichText::setZoomFactor(int percent)
{
    const int zoom = std::clamp(percent, 10, 400);
    if (zoom == mZoom)
        return;
    mZoom = zoom;
    emit zoomChanged(zoom);
}

// --- Switches ---------------------------------------------------------------------------------

void RichText::setReadOnly(bool on)
{
    if (mReadOnly == on)
        return;
    mReadOnly = on;
    emit readOnlyChanged(on);
}

void RichText::setFormattingMarks(bool on)
{
    mFormattingMarks = on;
    emit displaySwitchesChanged();
}

void RichText::setTableGridLines(bool on)
{
    mGridLines = on;
    emit displaySwitchesChanged();
}

// --- Undo and the clipboard -------------------------------------------------------------------

int RichText::UndoCount() const
{
    return mDoc->availableUndoSteps();
}

int RichText::RedoCount() const
{
    // Qt's own count of redo steps stays 0 after an undo; every undo keeps the levels there
    // were when the last change was made, and the difference are the steps to redo.
    return std::max(mUndoLevels - mDoc->availableUndoSteps(), 0);
}

void RichText::Undo()
{
    QTextCursor cursor = editCursor();
    mDoc->undo(&cursor);
    afterEdit(cursor);
}

void RichText::Redo()
{
    QTextCursor cursor = editCursor();
    mDoc->redo(&cursor);
    afterEdit(cursor);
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
    text.replace(u'\v', u'\n').replace(u'\f', u'\n');
    data->setText(text);
    data->setHtml(SelectionHtml());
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
    if (data->hasHtml())
        insertHtml(data->html());
    else if (data->hasText())
        setSelText(data->text());
}

void RichText::Clear()
{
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
        if (holdsPlainTextOnly()) {
            copy->plainText = Text();
            copy->lastPageBreak
                = mDoc->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        } else {
            // Pictures are resources of the document, which the copy takes along.
            RichTextProperties::loadPictures(*mDoc, 0, TextLength() + 1);
            copy->fragment = QTextDocumentFragment(mDoc);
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
        memory.text = QString::fromLatin1(toRtf());
        break;
    case RichTextFormat::Plain:
    case RichTextFormat::PlainText:
        memory.text = Text();
        break;
    default:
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
        if (!memory.copy)
            return false;
        const RichTextMemory::DocumentCopy& copy = *memory.copy;
        if (!atSelection)
            clearDocument();
        if (copy.plainText && !atSelection) {
            loadWhole([&] {
                loadPlain(*copy.plainText, QTextCharFormat());
                if (copy.lastPageBreak) {
                    QTextCursor last(mDoc->lastBlock());
                    QTextBlockFormat block = last.blockFormat();
                    block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
                    last.setBlockFormat(block);
                }
            });
            clearUndo();
            setSelStart(0);
            return true;
        }
        // Put into a selection, plain text goes in as the document it came from would.
        std::optional<RichText> plain;
        if (copy.plainText) {
            plain.emplace();
            plain->LoadFromMemory(memory);
        }
        const QTextDocumentFragment fragment = plain ? QTextDocumentFragment(plain->mDoc) : copy.fragment;
        const QTextBlockFormat first = plain ? plain->mDoc->begin().blockFormat() : copy.firstParagraph;
        QTextCursor cursor = editCursor();
        const auto insert = [&] {
            cursor.beginEditBlock();
            removeSelected(cursor);
            RichTextProperties::insertDocument(cursor, fragment, first);
            cursor.endEditBlock();
            cursor.joinPreviousEditBlock();
            for (const auto& [name, picture] : copy.pictures)
                mDoc->addResource(QTextDocument::ImageResource, name, picture);
            RichTextProperties::renumber(*mDoc);
            cursor.endEditBlock();
        };
        if (atSelection)
            insert();
        else
            loadWhole(insert);
        if (!atSelection) {
            clearUndo();
            setSelStart(0);
        } else {
            afterEdit(cursor);
        }
        return true;
    }
    case RichTextFormat::Html:
        if (!atSelection)
            clearDocument();
        if (!insertHtml(memory.text))
            return !atSelection && memory.text.trimmed().isEmpty();
        if (!atSelection) {
            clearUndo();
            setSelStart(0);
        }
        return true;
    case RichTextFormat::Rtf:
        return loadRtf(memory.text.toLatin1(), atSelection);
    case RichTextFormat::Plain:
    case RichTextFormat::PlainText:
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
    return RichTextHtmlWriter(*mDoc, defaultFamily()).write(SelStart(), SelStart() + SelLength());
}

QString RichText::DocumentHtml() const
{
    return RichTextHtmlWriter(*mDoc, defaultFamily()).write(0, TextLength());
}

QString RichText::rangeHtml(int start, int end) const
{
    const int from = std::clamp(start, 0, TextLength());
    return RichTextHtmlWriter(*mDoc, defaultFamily()).write(from, std::clamp(end, from, TextLength()));
}

bool RichText::insertHtml(const QString& html)
{
    // "&nbsp" without its semicolon (as older writers and TX9_InsertHTML put it after a link)
    // is read as the character, as browsers read it.
    static const QRegularExpression bareNbsp(QStringLiteral("&nbsp(?!;)"), QRegularExpression::CaseInsensitiveOption);
    QString source = html;
    source.replace(bareNbsp, QStringLiteral("&nbsp;"));
    const QTextDocumentFragment fragment = QTextDocumentFragment::fromHtml(source, mDoc);
    if (fragment.isEmpty())
        return false;
    QTextCursor cursor = editCursor();
    cursor.beginEditBlock();
    removeSelected(cursor);
    const int start = cursor.position();
    cursor.insertFragment(fragment);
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
    const qreal factor = std::clamp(percent, 1, 1000) / 100.0;
    RichTextProperties::loadPictures(*mDoc, 0, TextLength() + 1);
    QTextDocument* copy = mDoc->clone(parent);
    QFont font = copy->defaultFont();
    const qreal defaultPoints = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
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
        paragraphs.append({ block.position(), paragraph });
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                QTextImageFormat image = format.toImageFormat();
                const QImage picture = copy->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
                const qreal width = image.hasProperty(QTextFormat::ImageWidth) ? image.width() : picture.width();
                const qreal height = image.hasProperty(QTextFormat::ImageHeight) ? image.height() : picture.height();
                image.setWidth(width * factor);
                image.setHeight(height * factor);
                format = image;
            } else {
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
        cursor.setPosition(range.first);
        cursor.setPosition(range.second, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    return copy;
}

void RichText::clearDocument()
{
    mDoc->clear();
    resetRoot();
    mTyping.reset();
    mCurrentField = 0;
    applyLayout();
    setSelStart(0);
}
