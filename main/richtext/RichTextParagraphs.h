// The paragraph format of the rich-text control: alignment, indents, bullets and tab stops of
// the paragraphs the selection touches, read from the first of them. The control holds it
// (RichText::paragraphs()).
#pragma once

#include <QList>

class RichText;
class RichTextSelectionFormats;

// Paragraph alignment codes.
enum class RichTextAlign : int { Left = 0, Right = 1, Center = 2, Justify = 3 };

class RichTextParagraphs {
public:
    RichTextParagraphs(RichText& control, RichTextSelectionFormats& formats)
        : mControl(control)
        , mFormats(formats)
    {
    }

    RichTextAlign Alignment() const;
    void setAlignment(RichTextAlign align);
    int IndentL() const; // twips
    int IndentR() const;
    int IndentFL() const; // first line, relative to IndentL
    void setIndents(int left, int right, int firstLine);
    // 1 plain paragraphs, 2 bulleted.
    int ListType() const;
    void setListType(int type);
    QList<int> TabStops() const; // twips from the left indent
    void setTabStops(const QList<int>& twips);

private:
    RichText& mControl;
    RichTextSelectionFormats& mFormats;
};
