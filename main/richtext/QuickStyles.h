// The quick-style table of the questionnaire's styled text and the operations of the rich-text
// layer over it. A questionnaire is written in the designer as rich text in which a short mark
// at the start of a line says what the line is: "S. " a section heading, "Q. " or a number and a
// point a question heading, a mark in the marks font a choice or a choice group, underscores a
// blank to fill in, ";" a comment, a form feed a page break. The table says what each style
// writes and which expression recognises it; the writers of the questionnaire's views, the
// designer's commands and the styled-text parser all use it, so what one writes the other reads.
//
// The table is constant: it is built on first use (QStyleEx_Init builds it at start-up) and
// never changes afterwards.
#pragma once

#include "richtext/QuickStyle.h"

#include <QList>
#include <QString>
#include <array>

class RichText;

// Slots 0 to 17; slots 15 to 17 are empty.
inline constexpr int kQuickStyleSlots = 18;

const std::array<QuickStyle, kQuickStyleSlots>& QuickStyles();
// The style numbers in the order their patterns are tried: specify styles before their plain
// twins; style 3 has no pattern and is the answer when none matches.
const QList<int>& StyleTestOrder();

// Builds the table; its expressions are compiled when first matched (the table's patterns are
// constant and all valid, which the tests check).
void QStyleEx_Init();
// The style number (0 to 14) of a line's text: the first style of StyleTestOrder whose pattern
// matches at the start of the text, else 3 ("Question Text"). An empty text is style 3.
int QStyleEx_GetTextStyle(const QString& text);
// The style of the paragraph that starts at the laid-out line of the control (the caller has
// put the caret at its start): 12 ("Table Question") in the first column of a table of two or
// more columns, else the style of the paragraph's text. Never reports.
int QStyleEx_GetLineStyle(RichText& tx, int line);
// Writes the style's marks at the caret: its prefix (left out in a table, except for a question
// heading), its symbol in the marks font followed by a tab (the font then back to the one the
// caret had, or the designer's default font), and its suffix, one step for Undo. Failures are
// reported as "QStyle_ExQStyleEx_InsertSymbol".
void QStyleEx_InsertSymbol(RichText& tx, int style);
// Inserts a whole item of the style at the caret on a line of its own (a line that holds text
// is broken at the caret first): the marks, then `html` (an HTML fragment, in the designer's
// default font at 12 points) or, when it is empty, the placeholder, then a blank and the suffix.
// With selectPlaceholder the placeholder's length is selected from where the item's text began.
// The whole item, the line break before it included, is one step for Undo. The bracket switch is
// on while it writes and is put back on every way out. Failures are
// reported as "QStyle_ExQStyleEx_Insert". Returns the position where the item's text begins, -1
// after a failure.
int QStyleEx_Insert(RichText& tx, int style, const QString& html, bool selectPlaceholder);
// A question heading made of the text: only the letters a to z and A to Z and the digits, in
// their order, then every "specified" (in any letter case) removed.
QString QStyleEx_CleanHeading(const QString& text);
