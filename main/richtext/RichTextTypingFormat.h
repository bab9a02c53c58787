// The format typed text takes at the caret when a format was changed there without a selection:
// it holds while the caret stays where it was set, and is forgotten by an edit.
#pragma once

#include <QTextCharFormat>
#include <optional>

class RichTextTypingFormat {
public:
    // The format set for a caret at the position; none when none was set there.
    std::optional<QTextCharFormat> at(int position) const
    {
        return mFormat && mPosition == position ? mFormat : std::nullopt;
    }
    void set(const QTextCharFormat& format, int position)
    {
        mFormat = format;
        mPosition = position;
    }
    void reset() { mFormat.reset(); }

private:
    std::optional<QTextCharFormat> mFormat;
    int mPosition = -1;
};
