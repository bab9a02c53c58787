// Tag markup held as plain text (HTML fragments, slide markup, files of one element per line):
// split into a token list, attributes read and written inside the text of one tag, tokens found
// by attribute or by tag, void elements recognised, empty elements removed. There is no document
// tree; everything works on texts and on string lists.
//
// A token list holds, in the order of the markup, text runs (never empty, kept exactly), tags
// (from "<" to the first ">" after it, or to the end when none follows) and comments (from
// "<!--" to the ">" of the first "-->"). Joining the tokens gives the markup back exactly.
// Quotes are not looked at while splitting: a ">" inside an attribute value ends the tag there.
//
// Attributes are read in the forms name="value", name='value' and name=value; the name counts
// at the start of the text or after a blank, with "=" right after it, and is matched without
// regard to case. Values are taken as written (nothing decoded or trimmed). Written values are
// always in double quotes, an inner double quote written as two apostrophes.
#pragma once

#include "textlib/StrList.h"

#include <QString>
#include <cstdint>

// The series of the elements that never have content or a closing tag.
extern const QString kVoidElementSeries;

// The token list is emptied and filled with the tokens of the markup. An empty markup is
// asserted against.
void XML_Parse(const QString& markup, StrList& tokens);
// The value of the attribute, or the default when the text does not carry it. A quoted value
// runs to the same quote; a bare one to the next blank; either, without its end, to the first
// ">" or the end of the text.
QString XML_Attribute(const QString& tagText, const QString& name, const QString& defaultValue);
// The same as XML_Attribute, without a report of its own.
QString XML_GetAtr(const QString& tagText, const QString& name, const QString& defaultValue);
// Appends a blank, name, "=" and the quoted value at the very end of the text (so it is given a
// tag text without its ">").
void XML_AddAtr(QString& tagText, const QString& name, const QString& value);
// Sets the attribute to the value. Where the text carries it (found as XML_Attribute finds it,
// in any of the three forms), each place that carries it with the value XML_Attribute reads
// gets name="value"; names that merely end in it ("bgcolor" for "color") and other values stay.
// Where the text does not carry it, the attribute is inserted before the first ">", or
// appended when there is none.
void XML_SetAtr(QString& tagText, const QString& name, const QString& value);
// The first token that contains name="value" (the value quoted as written values are), exact
// comparison anywhere in the token; "" when none does.
QString XMLLst_FindElement(const StrList& tokens, const QString& keyName, const QString& keyValue);
// The attribute of the token found by XMLLst_FindElement, or the default.
QString XMLLst_Attribute(const StrList& tokens, const QString& keyName, const QString& keyValue, const QString& name,
    const QString& defaultValue);
// Whether the tag's element is one of the series of "<name>" items ("<br>|<hr>|"), in any case.
// "<br>", "<BR>", "<br />" and "<br clear=all>" name the element br; "<br/>" does not.
bool XML_TagInSeries(const QString& series, const QString& tagText);
// XML_TagInSeries over the void-element series.
bool XML_IsVoidTag(const QString& tagText);
// Whether the tag text ends with "/>".
bool XML_IsSelfClosedTag(const QString& tagText);
// The opening tag of a closing tag: "</b>" gives "<b>".
QString XML_OpenTagOf(const QString& closingTag);
// The position of the first item that, with leading blanks ignored, begins with the tag, or
// with the tag less its last character followed by a blank ("<b>" finds "<b>" and "<b class=x>",
// not "<br>"); exact comparison; 0 when none does.
int32_t XMLLst_FindTag(const StrList& list, const QString& tagText);
// The markup without its empty elements: an element that holds nothing or only blanks goes
// with its tags, also when nested ("<p><b> </b></p>" vanishes). Tabs and line breaks are
// content. Opening tags that reach the end with nothing after them are dropped.
QString XML_DeleteEmptyTags(const QString& markup);
