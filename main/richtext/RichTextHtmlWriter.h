// Writes a stretch of a rich-text document as HTML in the control's own dialect, the one the
// question texts of the model are cut from (CleanTxHtml in the question library reduces it to a
// fragment): the marker "TX_HTML32 9" in the head; in the body lower-case tags only, a paragraph
// end written as "<p>" (no closing tag), a line break as "<br>", each run of text in one <font>
// element whose style names the family and size ("font-family:...;font-size:...pt;", then
// "color:#rrggbb;" when not black) and with a face attribute when the family is not the default
// one, bold, italic and underline as <b>, <i>, <u> inside it, hyperlink fields as <a href>,
// pictures as <img src> named by their files, tables as <table>, <tr>, <td>. Text and attribute
// values are escaped for their place; the pages take this HTML as the designer's own markup, so a
// link whose address would run a script is written as its text, and family names lose the
// characters CSS reads as syntax.
#pragma once

#include <QString>

class QTextDocument;

class RichTextHtmlWriter {
public:
    // `defaultFamily`: the family a run does not name with a face attribute.
    RichTextHtmlWriter(const QTextDocument& document, const QString& defaultFamily);
    // The page for the positions [start, end): head with the marker, and the body.
    QString write(int start, int end) const;
    // The body's content alone.
    QString body(int start, int end) const;

private:
    const QTextDocument& mDocument;
    QString mDefaultFamily;
};

// The page for the text between the positions (clamped to the text) as the control writes its
// selection's HTML, in the default family text without a font of its own shows in.
QString RichTextHtml_Range(const QTextDocument& document, int start, int end);
