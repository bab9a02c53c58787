// The expansion of an interview page before it is shown: placeholders of earlier answers and
// piped labels filled in, and the page's form elements pre-filled with the answers given. Plain
// functions over the page's text, one pass each over the page (no pattern that backtracks over a
// long tag), so a page of any size expands in time linear in its length.
//
// Placeholders: "%" + "Q" + word characters + "%" (letter case ignored) is replaced by the
// answer under its name, or by nothing. A name holding "LBL" is a piped label: %Q5LBL% becomes
// the answer under Q5LBL_<answer of Q5>, %Q7LBL_3% the answer under Q7LBL_3 when Q7_3 holds an
// answer other than "0"; nothing otherwise. A typed answer goes into its placeholder HTML-escaped,
// so it shows as the text the respondent typed; a piped label goes in unchanged (the label texts
// hold the survey's own markup). A placeholder inside an answer is never expanded again.
//
// Form elements (in this order): text areas get the answer as their content; text, password and
// hidden inputs whose name begins with "Q" get it as their value; check boxes are checked for
// "1" and radio buttons whose value is the answer; select lists get the option of the answer
// selected. A page's own check mark or selection is removed for an element that has an answer.
// Answers are HTML-escaped wherever they land in an element.
#pragma once

#include <QString>

class FieldDictionary;

void Expand_PlaceHolders(QString& page, const FieldDictionary& answers);
void Expand_FormElements(QString& page, const FieldDictionary& answers);
