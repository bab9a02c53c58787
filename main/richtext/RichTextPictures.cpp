// The pictures of the rich-text control: each is one character whose image format names the
// file it came from; the picture itself is a resource of the document under that name, so it
// stays with the document (and its copies and files) after the file is gone.
#include "richtext/RichTextPictures.h"

#include "richtext/RichText.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextSelectionFormats.h"

#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace {

QTextImageFormat pictureFormat(
    const QTextCharFormat& around, const QString& file, const QImage& picture, int scaleX, int scaleY)
{
    QTextImageFormat format;
    format.merge(RichTextProperties::withoutField(around));
    // The format around may name an object kind of its own (the paragraph after a table does):
    // this character is a picture whatever it says.
    format.setObjectType(QTextFormat::ImageObject);
    format.setName(file);
    // Without a size the picture shows at 100 %; sizes are pixels at 96 to the inch, which the
    // layout turns into twips.
    if (scaleX != 100 || scaleY != 100) {
        format.setWidth(picture.width() * std::max(scaleX, 1) / 100.0);
        format.setHeight(picture.height() * std::max(scaleY, 1) / 100.0);
    }
    return format;
}

} // namespace

bool RichTextPictures::ImageInsert(const QString& file, int scaleX, int scaleY)
{
    const QImage picture = RichTextDocument::readPicture(file);
    if (picture.isNull())
        return false;
    mControl.document()->addResource(QTextDocument::ImageResource, QUrl(file), picture);
    QTextCursor cursor = mControl.selectionCursor();
    cursor.beginEditBlock();
    const QTextCharFormat around = mFormats.typing(mControl.SelStart(), mControl.SelLength());
    RichTextPlainText::removeSelection(cursor);
    cursor.insertImage(pictureFormat(around, file, picture, scaleX, scaleY));
    cursor.endEditBlock();
    mAfterEdit(cursor);
    return true;
}

int RichTextPictures::ImageAtCaret() const
{
    const int position = mControl.SelStart();
    return ImageFile(position).isEmpty() ? -1 : position;
}

QString RichTextPictures::ImageFile(int position) const
{
    if (position < 0 || position >= mControl.TextLength()
        || mControl.document()->characterAt(position) != QChar::ObjectReplacementCharacter)
        return QString();
    QTextCursor cursor(mControl.document());
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    return format.isImageFormat() ? format.toImageFormat().name() : QString();
}

bool RichTextPictures::setImageFile(int position, const QString& file)
{
    if (ImageFile(position).isEmpty())
        return false;
    const QImage picture = RichTextDocument::readPicture(file);
    if (picture.isNull())
        return false;
    mControl.document()->addResource(QTextDocument::ImageResource, QUrl(file), picture);
    QTextCursor cursor(mControl.document());
    cursor.setPosition(position + 1);
    const QTextCharFormat around = cursor.charFormat();
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(pictureFormat(around, file, picture, 100, 100));
    return true;
}

QList<RichTextImage> RichTextPictures::Images() const
{
    QList<RichTextImage> images;
    if (!RichTextProperties::mayHavePictures(*mControl.document()))
        return images;
    for (QTextBlock block = mControl.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            // Pictures side by side with the same format share one fragment.
            const QString text = fragment.text();
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text.at(i) == QChar::ObjectReplacementCharacter)
                    images.append({ fragment.position() + int(i), fragment.charFormat().toImageFormat().name() });
        }
    }
    return images;
}

QString RichTextPictures::ImageFilters()
{
    // clang-format off
    static const struct {
        const char* name;
        const char* patterns;
        const char* format;
    } kinds[] = {
        { "PNG Pictures (*.png)", "*.png", "png" },
        { "JPEG Pictures (*.jpg; *.jpeg)", "*.jpg;*.jpeg", "jpeg" },
        { "GIF Pictures (*.gif)", "*.gif", "gif" },
        { "Bitmaps (*.bmp)", "*.bmp", "bmp" },
        { "TIFF Pictures (*.tif; *.tiff)", "*.tif;*.tiff", "tiff" },
    };
    // clang-format on
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QString filters;
    for (const auto& kind : kinds)
        if (readable.contains(kind.format))
            filters += QLatin1String(kind.name) + u'|' + QLatin1String(kind.patterns) + u'|';
    return filters;
}
