/*
 * Supplies the pictures of a document from local files. When Qt asks for an image it does not hold
 * yet, loadResource goes through loadPicture to readPicture and adds the result as a resource, so
 * later requests find it there. The empty frame is added in the same way.
 */
#include "richtext/RichTextDocument.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QUrl>

RichTextDocument::RichTextDocument(QObject* parent)
    : QTextDocument(parent)
{
}

QImage RichTextDocument::readPicture(const QString& file)
{
    const QFileInfo info(file);
    // The limit is inclusive: a file of exactly kMaxPictureBytes is still read.
    if (file.isEmpty() || !info.isFile() || info.size() > kMaxPictureBytes)
        return QImage();
    QImageReader reader(file);
    // Applies the orientation stored in the file, so a turned photo shows upright.
    reader.setAutoTransform(true);
    return reader.read();
}

QImage RichTextDocument::missingPicture()
{
    QImage frame(32, 32, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(0, 0, 31, 31);
    return frame;
}

QImage RichTextDocument::loadPicture(const QUrl& name)
{
    // A plain path or a file address; anything else (http:, data:, qrc:) is not read.
    QString file;
    if (name.isLocalFile())
        file = name.toLocalFile();
    else if (name.scheme().isEmpty())
        file = name.path();
    const QImage picture = readPicture(file);
    return picture.isNull() ? missingPicture() : picture;
}

QVariant RichTextDocument::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const QImage picture = loadPicture(name);
    addResource(type, name, picture);
    return picture;
}
