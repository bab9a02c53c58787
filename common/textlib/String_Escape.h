// One escaping procedure per output context: HTML text, HTML attribute values, JavaScript string
// literals (in a script element or in an event-handler attribute), URL paths and query strings,
// regular-expression patterns, comma-separated fields, RTF body text and XML. Each makes any text safe
// in its own context and nowhere else, so text from users and respondents goes through the one
// that matches where it lands. All but the CSV field keep the text exact. docs/WEB-OUTPUT.md
// lists which context of a survey page takes which procedure. Values never go into SQL text (they
// are bound); names do, through EscapeSqlIdentifier.
#pragma once

#include <QString>

// HTML element content: "&", "<" and ">" as entities; characters that a Windows-1252 page
// cannot carry as numeric references.
QString EscapeHtml(const QString& text);
// An attribute value in either kind of quotes: as EscapeHtml, both quote characters too, a tab as
// "&#9;" and each line break (CR LF, CR or LF) as "&#10;", so a value keeps its line breaks as a
// browser reads them (a form sends each as CR LF).
QString EscapeHtmlAttribute(const QString& text);
// A whole attribute value with its double quotes: "\"" + EscapeHtmlAttribute(value) + "\"".
QString QuotedHtmlAttribute(const QString& value);
// The body of a JavaScript string literal in apostrophes or double quotes, inside an HTML
// script element: backslashes, quotes and every line terminator escaped, "</" and "<!" broken
// up, everything outside printable ASCII written as \uXXXX (a pair for characters beyond
// U+FFFF), so the page's character set cannot change the value. A CR LF pair becomes one "\n".
QString EscapeJavaScript(const QString& text);
// The body of a JavaScript string literal inside an event-handler attribute value (onclick="..."):
// EscapeJavaScript, then EscapeHtmlAttribute, so neither a quote nor a backslash ends either.
QString EscapeJavaScriptInAttribute(const QString& text);
// A pattern that matches the text literally: \ ^ $ # * + ? . ( ) | { } [ ] are preceded by a
// backslash.
QString EscapeRegExp(const QString& text);
// A URL path (one file name, or folders separated by "/"): ASCII letters and digits, "/" and
// - . _ ~ ! $ & ' ( ) * + , ; = : @ stay; every other byte of the text's UTF-8 form, "%", "?", "#",
// blanks and line breaks included, is written as %XX. The result still needs EscapeHtmlAttribute
// in an attribute ("&" stays).
QString EscapeUrlPath(const QString& path);
// The "file:" address of a local path: "\" separates folders like "/", the path is escaped with
// EscapeUrlPath; "/home/a b.gif" gives "file:///home/a%20b.gif" and "C:\a.gif" "file:///C:/a.gif".
// A relative path stays relative ("file:///" and the path): callers resolve it first.
QString LocalFileUrl(const QString& path);
// Whether an address may stand in a link (href) of a page: it names no scheme (a relative
// address) or one of http, https, mailto, ftp and file. An address that would run a script
// ("javascript:", "data:", "vbscript:", also when spelled with blanks, tabs or line breaks the
// browser drops) is not.
bool IsSafeLinkAddress(const QString& address);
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
// XML element text or an attribute value in double quotes (the parts of Office Open XML files):
// "&", "<", ">" and "\"" as entities; the characters XML cannot hold (control characters but tab,
// LF and CR, lone surrogates, U+FFFE and U+FFFF) left out. A parser reads a tab or line break in
// an attribute value as a blank.
QString EscapeXml(const QString& text);
// An SQL identifier (a table or column name) between the opening and closing quote characters
// of the target database ("" for standard SQL, [] for SQL Server, `` for MySQL): the closing
// character is doubled inside, so the name cannot end the quotes. Callers check the name against
// their naming rules first; this keeps it one identifier whatever it holds.
QString EscapeSqlIdentifier(const QString& name, QChar open, QChar close);
