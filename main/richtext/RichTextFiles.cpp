// The rich-text control's files: loading and saving by format, the load given only a path, the
// plain-text import and the RTF and native forms in memory.
#include "richtext/RichText.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextDocx.h"
#include "richtext/RichTextModel.h"
#include "richtext/RichTextNative.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextRtf.h"
#include "richtext/RichTextWord.h"

#include "host/AppError.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QUrl>

namespace {

// The page as the file formats keep it; none without a page layout.
std::optional<RtPage> pageModel(const RichTextPageSetup& page)
{
    if (!page.hasPage())
        return std::nullopt;
    return RtPage { page.width(), page.height(), page.marginL(), page.marginT(), page.marginR(), page.marginB() };
}

// The header of the documents of the suite's earlier editor.
constexpr QLatin1String kEarlierHeader("VELMORA TX5 FILE FORMAT");

// Plain text: UTF-8 after its byte-order mark, else Windows-1252.
QString plainTextOf(const QByteArray& bytes)
{
    // The three bytes of the mark are cut off so that they do not end up as a character at the
    // start of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return Win1252::decode(bytes);
}

// HTML: UTF-8 when the bytes are that, else Windows-1252.
QString htmlTextOf(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error, where the
    // decoder would otherwise wait for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // A single invalid sequence sends the whole text to Windows-1252; the two are never mixed.
    return utf8.hasError() ? Win1252::decode(bytes) : text;
}

// Looks at the first 1024 bytes only, without regard to case or leading blanks. The text must open
// with a tag, so a plain text that mentions "<html" further on stays plain text.
bool looksLikeHtml(const QByteArray& bytes)
{
    const QByteArray start = bytes.left(1024).trimmed().toLower();
    return start.startsWith('<')
        && (start.contains("<html") || start.contains("<body") || start.contains("<!doctype html"));
}

// The file's bytes from the offset on; a missing or unreadable file gives its error.
RichText::LoadResult readFile(const QString& path, qint64 offset, QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return { RichText::LoadError::Missing, QStringLiteral("no file ") + path };
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return { RichText::LoadError::Unreadable, file.errorString() };
    // An offset past the end is held to the file's size: 500 in a file of 200 bytes seeks to 200
    // and gives empty bytes, not an error.
    if (offset > 0 && !file.seek(std::min(offset, file.size())))
        return { RichText::LoadError::Unreadable, file.errorString() };
    bytes = file.readAll();
    // readAll() has no failure value of its own, so a read that broke off shows only here.
    if (file.error() != QFileDevice::NoError)
        return { RichText::LoadError::Unreadable, file.errorString() };
    // A result without an error is what the callers' `if (!read)` lets through.
    return {};
}

// A picture's encoded bytes: its file's when that is a PNG or JPEG file, else the picture the
// document holds, as PNG.
QByteArray pictureBytes(const QTextDocument& document, const RtRun& run, bool* png)
{
    // The file's own bytes are preferred because they need no second encoding. A file that is too
    // large, of another format or impossible to open falls through to the picture in the document.
    const QFileInfo info(run.source);
    if (info.isFile() && info.size() <= RichTextDocument::kMaxPictureBytes) {
        const QByteArray format = QImageReader::imageFormat(run.source);
        if (format == "png" || format == "jpeg") {
            QFile file(run.source);
            if (file.open(QIODevice::ReadOnly)) {
                // `png` may be null: toNative() does not ask for the format.
                if (png)
                    *png = format == "png";
                return file.readAll();
            }
        }
    }
    const QImage picture = document.resource(QTextDocument::ImageResource, QUrl(run.source)).value<QImage>();
    // Empty bytes tell the caller that neither the file nor the document could supply the picture.
    if (picture.isNull())
        return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    if (png)
        *png = true;
    return data;
}

// Whether a picture's file will still be there when the document is opened again: not when
// it is gone or lies in the program's temporary folder.
bool lastingFile(const QString& source)
{
    const QFileInfo info(source);
    if (!info.isFile())
        return false;
    // Canonical paths on both sides make a folder reached through a symbolic link compare equal.
    // The path is empty when the folder does not exist, and then no file can lie in it.
    const QString temp = QDir(HostPaths::userTempDir()).canonicalPath();
    const QString file = info.canonicalFilePath();
    // The added slash keeps a sibling out: with "/tmp/app" as the folder, "/tmp/app2/a.png" is not
    // inside it.
    return temp.isEmpty() || !file.startsWith(temp + u'/');
}

// Pictures that came as data with the file get a file of their own in the temporary folder, so
// web pages and exports made from the document can use them.
void storePictures(QList<RtBlock>& blocks)
{
    for (RtBlock& block : blocks) {
        if (block.table) {
            // Cells hold blocks of their own, so tables within tables are reached by recursion.
            for (RtCell& cell : block.table->cells)
                storePictures(cell.blocks);
            continue;
        }
        for (RtRun& run : block.paragraph.runs) {
            // A run that already names a source keeps it, and one without data has nothing to
            // store.
            if (!run.picture || run.data.isEmpty() || !run.source.isEmpty())
                continue;
            // Used only as a sign that the data can be decoded as an image; the file's extension
            // comes from the JPEG start bytes tested next.
            const QByteArray format = QImage::fromData(run.data).isNull() ? QByteArray() : QByteArray("png");
            const bool jpeg = run.data.startsWith("\xFF\xD8");
            QTemporaryFile file(HostPaths::tempDir() + QLatin1String("/picture-XXXXXX.") + (jpeg ? "jpg" : "png"));
            // The file has to outlive this object, as the run refers to it by name from now on.
            file.setAutoRemove(false);
            if (!format.isEmpty() && file.open() && file.write(run.data) == run.data.size()) {
                run.source = file.fileName();
            } else {
                file.remove();
                // The run still gets a name, so that its source is not empty; its data stays with
                // it.
                run.source = QStringLiteral("picture");
            }
        }
    }
}

} // namespace

RichText::LoadResult RichText::Load(const QString& path, qint64 offset, RichTextFormat format, bool atSelection)
{
    QByteArray bytes;
    const LoadResult read = readFile(path, offset, bytes);
    if (!read)
        return read;
    // The path goes along with the bytes because the Word branch converts the file itself.
    return loadBytes(bytes, format, atSelection, path);
}

RichText::LoadResult RichText::Load(const QString& path)
{
    QByteArray bytes;
    const LoadResult read = readFile(path, 0, bytes);
    if (!read)
        return read;
    // The earlier header may stand before a native document. With the native signature right
    // behind it, the header is cut off and the rest is loaded; without it, the file is reported as
    // the earlier editor's.
    if (bytes.startsWith(QByteArrayView(kEarlierHeader.data(), kEarlierHeader.size()))) {
        if (!RichTextNative::hasSignature(bytes, kEarlierHeader.size()))
            return { LoadError::EarlierEditor, QStringLiteral("a document of the earlier editor") };
        return loadBytes(bytes.mid(kEarlierHeader.size()), RichTextFormat::Native, false, path);
    }
    // Plain text is what remains when no other form is recognised, so an unknown file is loaded as
    // text and not refused.
    RichTextFormat format = RichTextFormat::Plain;
    if (RichTextNative::hasSignature(bytes))
        format = RichTextFormat::Native;
    else if (RichTextRtf::looksLikeRtf(bytes))
        format = RichTextFormat::Rtf;
    else if (looksLikeHtml(bytes))
        format = RichTextFormat::Html;
    return loadBytes(bytes, format, false, path);
}

RichText::LoadResult RichText::loadBytes(
    const QByteArray& bytes, RichTextFormat format, bool atSelection, const QString& path)
{
    switch (format) {
    case RichTextFormat::Plain:
    case RichTextFormat::PlainText:
        if (atSelection)
            setSelText(plainTextOf(bytes));
        else
            setText(plainTextOf(bytes));
        return {};
    case RichTextFormat::Html:
        // A whole load starts from an empty document and ends with the undo history cleared and
        // the caret at the start. At the selection, both are left alone.
        if (!atSelection)
            clearDocument();
        insertHtml(htmlTextOf(bytes));
        if (!atSelection) {
            mUndo.clear();
            setSelStart(0);
        }
        return {};
    case RichTextFormat::Native: {
        RichTextNative::ReadResult native = RichTextNative::read(bytes);
        if (!native.document) {
            // The reader tells a later version only through its error text, so this depends on the
            // words "later version" there. If they change, such files are reported as damaged.
            const bool later = native.error.contains(QLatin1String("later version"));
            return { RichTextNative::hasSignature(bytes) ? (later ? LoadError::LaterVersion : LoadError::Damaged)
                                                         : LoadError::NotThisFormat,
                native.error };
        }
        loadModel(std::move(*native.document), atSelection);
        return {};
    }
    case RichTextFormat::Rtf:
        if (!loadRtf(bytes, atSelection))
            return { LoadError::NotThisFormat, QStringLiteral("no RTF") };
        return {};
    case RichTextFormat::Word: {
        // RTF under a Word name is read directly and needs no converter. Save() writes exactly
        // that for the Word format.
        if (RichTextRtf::looksLikeRtf(bytes))
            return loadBytes(bytes, RichTextFormat::Rtf, atSelection, path);
        const RichTextWord::Conversion converted = RichTextWord::toRtf(path);
        // Asked before the empty result, so that a missing office program is told apart from a
        // conversion that failed.
        if (converted.noOffice)
            return { LoadError::NeedsOffice, converted.error };
        if (converted.rtf.isEmpty())
            return { LoadError::ConversionFailed, converted.error };
        if (!loadRtf(converted.rtf, atSelection))
            return { LoadError::ConversionFailed, QStringLiteral("LibreOffice's RTF could not be read") };
        return {};
    }
    // Copy is a form for memory only and ends in the error below.
    case RichTextFormat::Copy:
        break;
    }
    return { LoadError::NotThisFormat, QStringLiteral("no file format") };
}

bool RichText::loadRtf(const QByteArray& rtf, bool atSelection)
{
    std::optional<RtDocument> model = RichTextRtf::read(rtf);
    // Nothing in the document has been touched yet, so a failed read leaves it as it was.
    if (!model)
        return false;
    // Must come before the model is inserted, so that the runs go in with the file names they were
    // given here.
    storePictures(model->blocks);
    loadModel(std::move(*model), atSelection);
    return true;
}

void RichText::loadModel(RtDocument model, bool atSelection)
{
    // An insertion at the selection leaves the document's page alone and stays undoable, unlike
    // the whole load below.
    if (atSelection) {
        QTextCursor cursor = mSelection.cursor();
        cursor.beginEditBlock();
        RichTextPlainText::removeSelection(cursor);
        RichTextModel_Insert(cursor, model, true);
        cursor.endEditBlock();
        // Reopens the block just closed, so that one undo takes back the insertion together with
        // the renumbering.
        cursor.joinPreviousEditBlock();
        // Inserted fields can bring ids the document already uses, and span() would then stop at
        // the first stretch with that id.
        RichTextProperties::renumber(*mDoc);
        cursor.endEditBlock();
        afterEdit(cursor);
        return;
    }
    clearDocument();
    // The file's page is taken over only when it has a width and the control already works with a
    // page layout.
    if (model.page && model.page->width > 0 && mLayout.page().hasPage()) {
        const RtPage& page = *model.page;
        mLayout.page().setSize(page.width, page.height);
        mLayout.page().setMargins(page.left, page.top, page.right, page.bottom);
        applyLayout();
    }
    // One edit: the layout runs once when the document is whole, not after every insertion
    // (which walks every table of the document each time).
    mDoc->setUndoRedoEnabled(false);
    loadWhole([&] {
        QTextCursor cursor(mDoc);
        cursor.beginEditBlock();
        RichTextModel_Insert(cursor, model, false);
        cursor.endEditBlock();
        // Runs after the insertion's edit block is closed but still inside loadWhole.
        RichTextProperties::renumber(*mDoc);
    });
    // Recording was off during the load, so undo begins with the first edit made afterwards.
    mDoc->setUndoRedoEnabled(true);
    mUndo.clear();
    setSelStart(0);
}

void RichText::ImportText(const QString& path)
{
    QByteArray bytes;
    const LoadResult read = readFile(path, 0, bytes);
    // The file is read first, so a failure throws before the present document is cleared.
    if (!read)
        throw AppError(read.error == LoadError::Missing ? Rt::ErrFileNotFound : Rt::ErrPathFileAccess,
            QLatin1String("The file ") + path + QLatin1String(" cannot be read: ") + read.detail);
    // Taken before clearDocument(), while the selection it depends on still exists; the imported
    // text is then filled in with it.
    const QTextCharFormat format = mFormats.typing(SelStart(), SelLength());
    clearDocument();
    loadWhole([&] { RichTextPlainText::fill(*mDoc, plainTextOf(bytes), format); });
    mUndo.clear();
    setSelStart(0);
    mSwitches.setFormatted(false);
}

QByteArray RichText::toRtf() const
{
    RtDocument model = RichTextModel_FromDocument(*mDoc);
    // The page belongs to the control's layout and not to the text document, so it is added to the
    // model by hand here, as in the other two writers.
    model.page = pageModel(mLayout.page());
    return RichTextRtf::write(model, mDoc->defaultFont().family(),
        [this](const RtRun& run, bool* png) { return pictureBytes(*mDoc, run, png); });
}

void RichText::SaveWordDocument(const QString& path) const
{
    RtDocument model = RichTextModel_FromDocument(*mDoc);
    model.page = pageModel(mLayout.page());
    // The pictures are fetched through the callback while the writer runs, which lets it ask for
    // each one's bytes and whether they are PNG.
    RichTextDocx::write(
        model, mDoc->defaultFont().family(),
        [this](const RtRun& run, bool* png) { return pictureBytes(*mDoc, run, png); }, path);
}

QByteArray RichText::toNative() const
{
    RtDocument model = RichTextModel_FromDocument(*mDoc);
    model.page = pageModel(mLayout.page());
    return RichTextNative::write(model, [this](const RtRun& run) {
        // Empty bytes leave a picture to its source file. One whose file is gone or temporary is
        // embedded instead, as it could not be found at the next opening.
        return lastingFile(run.source) ? QByteArray() : pictureBytes(*mDoc, run, nullptr);
    });
}

void RichText::Save(const QString& path, RichTextFormat format) const
{
    QByteArray bytes;
    switch (format) {
    case RichTextFormat::Plain:
    case RichTextFormat::PlainText: {
        QString text = Text();
        // The character stands for a picture in the text, and a plain text file has no place for
        // one.
        text.remove(QChar::ObjectReplacementCharacter);
        // Paragraph ends and line breaks within a paragraph both become a Windows line end, so
        // "a\vb\nc" gives three lines and the difference between the two is lost.
        text.replace(u'\n', QLatin1String("\r\n")).replace(u'\v', QLatin1String("\r\n"));
        bytes = Win1252::encode(text);
        break;
    }
    case RichTextFormat::Native:
        bytes = toNative();
        break;
    case RichTextFormat::Html:
        bytes = DocumentHtml().toUtf8();
        break;
    case RichTextFormat::Rtf:
    // The Word format is saved as RTF, which loadBytes() recognises under that name.
    // SaveWordDocument() is the way to a .docx package.
    case RichTextFormat::Word:
        bytes = toRtf();
        break;
    case RichTextFormat::Copy:
        // Thrown before the file is opened, so the path is not touched.
        throw AppError(Rt::ErrInvalidPropertyValue, QStringLiteral("A memory copy is no file format."));
    }
    // QSaveFile writes to a temporary file and replaces the path only on commit, so an earlier
    // file there survives a failed save.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(Rt::ErrPathFileAccess,
            QLatin1String("The file ") + path + QLatin1String(" cannot be written: ") + file.errorString());
    HostPaths::limitToFolderAccess(file, path);
    // The commit is reached only after a full write; a short one throws, and the uncommitted data
    // is dropped with the object.
    if (file.write(bytes) != bytes.size() || !commitWhole(file))
        throw AppError(Rt::ErrDeviceIO,
            QLatin1String("The file ") + path + QLatin1String(" could not be written whole: ") + file.errorString());
}
