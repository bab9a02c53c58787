// One escaping procedure per output context: HTML text, HTML attribute values, JavaScript string
// literals, regular-expression patterns, URL query strings, comma-separated fields and RTF body
// text. Each makes any text safe in its own context and nowhere else, so text from users and
// respondents goes through the one that matches where it lands. All but the CSV field keep the
// text exact.
#pragma once

#include <QString>

// HTML element content: "&", "<" and ">" as entities; characters that a Windows-1252 page
// cannot carry as numeric references.
QString EscapeHtml(const QString& text);
// An attribute value in either kind of quotes: as EscapeHtml, and both quote characters too.
QString EscapeHtmlAttribute(const QString& text);
// The body of a JavaScript string literal in apostrophes or double quotes, inside an HTML
// script element: backslashes, quotes and every line terminator escaped, "</" and "<!" broken
// up, everything outside printable ASCII written as \uXXXX (a pair for characters beyond
// U+FFFF), so the page's character set cannot change the value. A CR LF pair becomes one "\n".
QString EscapeJavaScript(const QString& text);
// A pattern that matches the text literally: \ ^ $ # * + ? . ( ) | { } [ ] are preceded by a
// backslash.
QString EscapeRegExp(const QString& text);
// A query-string component: ASCII letters and digits stay, every other byte of the text's UTF-8
// form is written as %XX (upper-case hexadecimal).
QString EscapeQueryString(const QString& text);
// One field of a comma-separated line: double quotes become backquotes, line breaks blanks, and
// a field with a comma or semicolon is enclosed in double quotes.
QString String_CSVFormat(const QString& text);
// RTF body text: "\", "{" and "}" escaped, characters above 127 as \'hh (Windows-1252) or \uN?,
// CR LF, CR and LF as "\par ", tabs as "\tab ".
QString String_ToRTF(const QString& text);
// One RTF text run as it stands: "\", "{" and "}" escaped and characters above 127 written as in
// String_ToRTF; line breaks and tabs are left as they are.
QString String_RTFText(const QString& text);
