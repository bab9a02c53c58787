// Previewing a questionnaire as a web survey in the browser the user chose, without publishing
// it: the pages are written in preview mode into the temporary folder; a survey of one page opens
// directly, a survey of several pages inside a frame page whose lower frame links every page
// (a page's Next button only works once the pages lie on a web server). The temporary files stay
// until the program empties its temporary folder at exit.
#pragma once

#include "webgen/QuestionnaireWebOutput.h"

#include <QString>

class Prompter;
class Questionnaire;
struct QuestionnaireOpening;

// Writes the preview and opens it; with ShowDialog the browser choice comes first. Reported as
// "PreviewInBrowser"; nothing opens then. A preview whose generation was not whole still opens,
// after a warning, which goes to `prompts`.
void PreviewInBrowser(Prompter& prompts, Questionnaire& questionnaire, bool ShowDialog);

// The home page's "preview": the user chooses a questionnaire file in the opening's recent-files dialog
// (SelectQuestionnaire), which is read into a questionnaire of its own, with no window, and
// previewed after the browser choice. Choosing nothing does nothing, and a file that cannot be
// read is told by the reading.
void PreviewChosenQuestionnaire(Prompter& prompts, const QuestionnaireOpening& opening);

// The whole questionnaire as one page in interviewer mode, opened in the browser without
// asking (a browser that cannot start is told through `prompts`). Reported as
// "GenHtml_ProfileRecord".
void GenHtml_ProfileRecord(Prompter& prompts, Questionnaire& questionnaire);

// The navigation bar of a preview of several pages, linking each page into the frame "pageview".
QString PreviewNavigationPage(const HtmlPageList& pages);
// The frame page: "pageview" (525 pixels) on the first page, "navbar" (125 pixels) below.
QString PreviewFramePage(const QString& firstPage, const QString& navigationPage);
