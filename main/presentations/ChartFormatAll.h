// Format > Format All Charts Like This One: the current chart's format given to every chart
// slide of the presentation, after a question.
#pragma once

class PresentationContext;

// Asks "Are you sure you want to change the format of every chart ...?" (Yes, No; No the
// default). No copies the current chart's format to the format painter's file and tells how to
// paint it onto another chart. Yes copies it there too and then, under the progress window
// ("Presentation", "Formatting all charts the same...", with Cancel), gives every chart slide,
// the current one included, that format and the current chart's value-axis minimum and step
// (as whole numbers) and saves it; Cancel leaves the slides not reached as they were. The noted
// slide is current and loaded afterwards. Failures are reported as "Preso_FmtAllCht".
void Preso_FmtAllCht(const PresentationContext& p);
