// The clean-up of the HTML that the rich-text control exports for a stretch of its text, so that
// question texts, section headings and choice labels reach the pages as a fragment. The marker of
// the control's HTML writer chooses the variant: "TX_HTML32 9" the lower-case one, otherwise
// "TX_HTML32 10" the upper-case one; any other text is returned unchanged. All searches compare
// case-sensitively.
#pragma once

#include <QString>

// Lower case: the body's content; sizes 12pt and size="4", font-family declarations, empty
// styles, bare <font> tags with their closing tag and CR LF pairs removed; every paragraph end
// (<p>) and line break (<br>) as "<br />".
// Upper case: the body's content; blanks before </P> and </SPAN> removed; font-family
// declarations removed; a style empty from the start becomes an 11pt style, FONT-SIZE:12pt and
// black colour are removed and styles emptied by that disappear; bare <SPAN> tags with their
// closing tag and CR LF pairs removed; the first paragraph's tags dropped and every later
// paragraph break written as "<br />".
// A declaration without its ";" ends with its style attribute; a bare tag without its closing
// tag is removed alone; a last "</P>" with no tag after it becomes "<br />". A text with a marker
// but without its body tags is reported as "CleanTxHtml" (error 5) and gives "".
QString CleanTxHtml(const QString& Html);
