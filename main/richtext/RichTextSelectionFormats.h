// The formats of a selection in a document: the character formats it covers, the format typed
// text takes there, a character format merged into it, and the paragraphs it touches. At a caret,
// a character format changed there is kept as the typing format while the caret stays where it
// was set; an edit forgets it (reset).
#pragma once

#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <functional>
#include <optional>

class QTextDocument;

class RichTextSelectionFormats {
public:
    explicit RichTextSelectionFormats(QTextDocument& document)
        : mDocument(document)
    {
    }

    // The format text typed in place of the selection takes: the typing format set at a caret,
    // else a selection's first character's, else at a caret the character's before it.
    QTextCharFormat typing(int start, int length) const;
    // The character formats of the selection, pictures left out; the typing format when it
    // covers none.
    QList<QTextCharFormat> characters(int start, int length) const;
    // Merges the format into the selection's characters, or at a caret into the typing format.
    void merge(const QTextCharFormat& format, int start, int length);
    // Forgets the typing format.
    void reset() { mTyping.reset(); }

    // The format of the paragraph the selection starts in.
    QTextBlockFormat firstParagraph(int start) const;
    // Changes the format of every paragraph the selection touches, in one edit.
    void changeParagraphs(int start, int length, const std::function<void(QTextBlockFormat&)>& change);

private:
    QTextDocument& mDocument;
    std::optional<QTextCharFormat> mTyping;
    int mTypingAt = -1;
};
