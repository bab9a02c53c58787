// The document inside the rich-text control. Pictures are resources named after their files;
// the document reads only regular files of a bounded size as pictures and nothing else, so a
// stored fragment naming a device, a pipe or a remote address can neither hang the program nor
// reach outside. A picture that cannot be read shows as an empty frame. Every picture it has
// read is its own resource from then on: a copy made with clone() (a plain QTextDocument, which
// would read files without these limits) finds them all there and reads nothing.
#pragma once

#include <QImage>
#include <QTextDocument>

class RichTextDocument final : public QTextDocument {
    Q_OBJECT
public:
    explicit RichTextDocument(QObject* parent = nullptr);

    // The largest picture file read, in bytes.
    static constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;
    // The picture in the file, or a null image when the file is no regular file this
    // document reads as a picture.
    static QImage readPicture(const QString& file);
    // What a picture that cannot be read shows: an empty grey frame.
    static QImage missingPicture();
    // The picture of a name (a path or a file address), or the empty frame.
    static QImage loadPicture(const QUrl& name);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
