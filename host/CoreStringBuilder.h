// A growing text for generated output (pages, scripts, form files, reports): pieces and whole
// lines appended in order, lines indented by the current level. The caller owns the builder.
#pragma once

#include <QString>

// Lines end in CR LF. The indentation unit is two blanks unless set otherwise (the plain-text
// mail survey uses five). Indentation is written only where a line starts: the first non-empty
// text appended after a line end (or into an empty builder) is preceded by the unit repeated
// once per level, whether it comes through Append or AppendLine; text appended in the middle of
// a line is not indented again, and an empty line carries no blanks. Line breaks inside an
// appended text are copied as they are and start no indentation.
class CoreStringBuilder {
public:
    CoreStringBuilder() = default;
    explicit CoreStringBuilder(int indentWidth);

    // The text, no line end.
    void Append(const QString& text);
    // The text, then CR LF; an empty text only ends the line.
    void AppendLine(const QString& text = QString());

    // One indentation level more or less for the lines that start afterwards. Outdent at level 0
    // stays at 0.
    void Indent();
    void Outdent();
    int indentLevel() const { return mLevel; }
    // The number of blanks of one level.
    void setIndentWidth(int blanks);
    int indentWidth() const { return mIndentWidth; }

    const QString& Text() const { return mText; }
    // Replaces the whole text; the level stays. Whether the next text starts a line follows from
    // whether the new text is empty or ends with a line break.
    void SetText(const QString& text);
    // The number of characters so far.
    int Length() const { return int(mText.size()); }

private:
    void startLineIfNeeded(const QString& text);

    QString mText;
    int mLevel = 0;
    int mIndentWidth = 2;
    bool mAtLineStart = true;
};
