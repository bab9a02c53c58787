// What the handheld survey file needs of a text: the local images it shows and the questions
// whose answers are piped into it.
#pragma once

#include <QString>

class CoreCollection;

// For every image tag of a local file in the text (<img src="file:///..." alt="...">, as the
// rich-text control writes them, letters of the tag in any case): its local path, with "%20"
// read as a blank and "&amp;" as "&", is added to Images unless present, and its file name is
// added to FileNames in any case (one entry per tag). The path keeps this platform's form: the
// leading "/" and the letter case as written. Failures are reported as
// "DuduviDuzirHarvestImages"; what was collected so far stays.
void DuduviDuzirHarvestImages(const QString& text, CoreCollection& Images, CoreCollection& FileNames);

// The positions in QuestionHeadings of the questions piped into the text (placeholders such as
// %Q5%, %Q5_2% or %Q5LBL_2%), first occurrence first, without repeats, as the Join of a
// collection; empty when the text pipes no known question. Names are looked up as the form index
// looks them up (ignoring case, first place). A name that is not among the headings
// is tried once more by its part before the first "_". Failures are reported as
// "DuduviDuzirHarvestPipedAnswers" and give the empty text.
QString DuduviDuzirHarvestPipedAnswers(const QString& text, const CoreCollection& QuestionHeadings);
