// The evaluation of a slide's template code: every computed element of the slide markup takes its
// fresh value from the survey's responses, and everything else stays exactly as written, so the
// result is again a template code and evaluating it again gives the same code while the
// responses stay the same.
//
// The code is read as a row of tokens (XML_Parse: text runs and tags), once from left to right:
// - A tag's name is its text in lower case up to the first blank ("<td", "<td>", "</tr>").
// - "<calc" computes one statistic (field, filter "all", stat "avg", format "0.0"; a choice has
//   no effect) of the question that owns the whole field name.
// - "<table" and "<table>" start a new list of column headers; "<th" adds its whole tag as the
//   next column's header, "<th>" an empty one. "<td>" moves on one column; "<td" moves on one
//   column, back to the first after the last header, and is computed when its column's header
//   has attributes: field, filter ("all"), stat ("avg"), choice and format ("0.0") are the
//   cell's own or else its header's, and the question is the one whose name is the field up to
//   its first "_" or "-". "</tr>" goes back before the first column.
// - A computed value takes the place of the first text after its element's start tag (the
//   placeholder the generators write, or the value of the previous evaluation); an element
//   without text of its own gets it just before its end tag. A value that meets the start or end
//   of another cell, row, table, calculation, lookup, chart, text or slide first is dropped, as
//   is a value still waiting at the end of the code.
// - "<lookup" (field, filter "all", type "verbatim") writes the lookup's markup right after its
//   tag and drops everything up to its "</lookup>", tags included, so the previous value never
//   piles up; formatting written around the element stays. A lookup without a "</lookup>" after
//   it is not computed and keeps its text.
// - Attribute values are read as XML_GetAtr reads them (names in any case, values compared
//   exactly) and decoded with SlideText_Decode, so a filter holding "&quot;" filters on '"'.
//   Respondents' answers arrive as encoded element text (ReportStatistics.h), so they never
//   become tags.
// - Each evaluation is one run of the statistics engine: the run is emptied first.
// A failure (a "<td" with attributes in a table without any header, a survey without its
// questionnaire or store) is reported as "Preso_UpdXMLTemCde" and gives the code unchanged.
#pragma once

#include <QString>

class ReportRun;
class VlmSurvey;

// The code evaluated against the survey's questionnaire and response store; the code itself
// after a failure, and the empty text (after an assertion report) for an empty code.
QString Preso_UpdXMLTemCde(ReportRun& run, VlmSurvey& survey, const QString& code);
// The same inside a run the caller began (ReportRun::Begin()) for several codes, such as every
// slide of an Update All Slides: each field is read and each filter evaluated once for all of
// them.
QString Preso_UpdXMLTemCdeInRun(ReportRun& run, VlmSurvey& survey, const QString& code);
