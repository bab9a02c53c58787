// HTML tables and the slide markup's HTML subset, built on the tag-markup toolkit: matrix text to
// an HTML table and back, inline formatting repeated in every paragraph it spans, attribute
// inheritance between two tags, and the HTML subset as an RTF document.
#pragma once

#include "textlib/StrList.h"

#include <QString>

// The matrix text (caret codes decoded first, trailing control-or-blank characters removed) as
// "<BLOCKQUOTE><TABLE>", one row per line, the first row of "TH" cells and the others of "TD"
// cells, rows separated by CR LF, and "</TABLE></BLOCKQUOTE>". Cell texts are HTML-escaped.
QString HTM_GenTblStr(const QString& matrix);
// The text of the HTML's tables as matrix text: every row ends with CR LF, cells are separated by
// tabs; text outside tables is left out. Cell text has its runs of white space collapsed and its
// entities decoded. An empty text is asserted against.
QString HTM_ToMatStr(const QString& html);
// Makes every paragraph self-contained as to the inline formats FONT, B, I and U: closing tags at
// the start of a paragraph move to the end of the one before; a format open at the end of a
// paragraph is closed there and opened again (with the upper-cased opening tag last seen) at the
// start of the next.
void HTM_PropagateTagsThroughParagraphs(StrList& paragraphs);
// The tag's attribute, else the parent tag's, else the default.
QString HTM_AtrInh(
    const QString& tagText, const QString& name, const QString& parentTagText, const QString& defaultValue);
// The HTML subset of text slides as an RTF document. Only text after a "<body" tag counts;
// "<b>", "<font" (the symbol font for the names "Monotype Sorts" and "WingDings"), "</b>" and
// "</font>" open and close groups; "<p>" and "<br>" are paragraph breaks; "<tab>" a tab; table
// rows share 9360 twips among their cells (a row ends at its "</tr>", or where the next row starts
// when it is left open); text between "<pre>" and "</pre>" keeps its line
// breaks and tabs, other text loses them. Every other tag is dropped, and text has its entities
// decoded (SlideText_Decode) and is RTF-escaped. A
// text token "file=NAME" with a plain file name is replaced by the lines of that file of the
// reserved folder. Groups are always balanced: a closing tag without an open group adds nothing,
// and groups left open are closed at the end. After a failure the HTML is returned unchanged.
QString HTM_ToRTF(const QString& html);
