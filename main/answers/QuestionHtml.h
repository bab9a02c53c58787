// Small pieces of survey-page HTML shared by the choice lists, the question classes, the matrix
// and the page generator: a hidden form field, the header cells of a scale's anchor row, the
// placeholder option of a select box, and the file name a published file gets.
#pragma once

#include "answers/ChoiceList.h"

#include <QString>

class CoreStringBuilder;
class IQuestion;

// <input type="hidden" name="Q5_2" value="1" /> as one line; the value HTML-encoded.
void GenerateHtml_HiddenInput(CoreStringBuilder& Buffer, const QString& Name, const QString& Value);

// The header cells of an anchor row over Columns scale columns: one empty cell over all columns
// without anchors; else one cell per anchor, each spanning its own span or the default span
// (Columns / anchors, a half to the even number), aligned "left" (first) and "right" (last) when
// they have no span of their own. An anchor's own span is cut to the columns the cells before it
// leave less one for each anchor after it, at least one, and the last anchor without a span of
// its own takes the columns left, at least one: the row covers every column, and more only when
// the default spans or the anchors themselves need more. Reported as "GenerateHtml_AnchorRow".
void GenerateHtml_AnchorRow(CoreStringBuilder& Buffer, const AnchorList& Anchors, int16_t Columns);

// The first option of a select box, value "0": the question's list caption for a drop-down box
// ("combobox"), no text for a list box; selected="selected" when Selected. Reported as
// "GenerateHtml_AddListPlaceholder".
void GenerateHtml_AddListPlaceholder(
    CoreStringBuilder& Buffer, IQuestion& Question, const QString& Appearance, bool Selected);

// The published name of a file: its base name (no folder, no extension; "\" and "/" both
// separate folders) with blanks as "_", lower case, then "." and the lower-cased extension when
// one is given. "C:\My Docs\Customer Survey.que" and "htm" give customer_survey.htm.
QString WebFileName(const QString& Path, const QString& Extension);
