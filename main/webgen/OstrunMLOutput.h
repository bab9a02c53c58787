// The questionnaire as server-side survey markup (OstrunML), which the designer saves as a file
// with the extension "oml": the lines that every page element writes, in page order, with
// nothing before, between or after them.
#pragma once

#include <QString>

class Questionnaire;

// The markup text; the empty text after a failure reported as "GenerateOstrunML".
QString GenerateOstrunML(Questionnaire& questionnaire);
