// The pictures of the rich-text control: one inserted at the caret, the one the selection starts
// at, the file each came from, and the picture kinds it reads. The control holds it
// (RichText::pictures()).
#pragma once

#include <QList>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <utility>

class RichText;
class RichTextSelectionFormats;

// One picture of the document, in text order.
struct RichTextImage {
    int position = 0;
    QString file; // the file it was inserted from, as given
};

class RichTextPictures {
public:
    // Works on the control's document at its selection; `afterEdit` ends an insertion (the caret
    // after it, the typing format forgotten, the views told).
    RichTextPictures(
        RichText& control, RichTextSelectionFormats& formats, std::function<void(const QTextCursor&)> afterEdit)
        : mControl(control)
        , mFormats(formats)
        , mAfterEdit(std::move(afterEdit))
    {
    }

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

private:
    RichText& mControl;
    RichTextSelectionFormats& mFormats;
    std::function<void(const QTextCursor&)> mAfterEdit;
};
