// The confirmation page the respondent sees after the last page, as the value of every page's
// hidden field "VlmThankYouPage": a whole HTML page for the response handler to show, or
// "Location:" followed by the address to send the respondent to. Chosen by the web properties'
// ConfirmationPageOption:
//   0 the standard page (inline, or written as a file with a redirect to it)
//   1 / 2 the live results of every question, as tables / as charts
//   3 "Location:" + the address the user gave, unchanged (an empty one gives "Location:")
//   4 the text of the HTML file the user gave; the standard page when that file is missing
//   other values: ""
//
// The standard page file, for a published survey whose responses do not go to the hosted
// forwarding server, is the questionnaire file's published base name + "end.htm" in the page
// folder (Customer Survey.que gives customer_surveyend.htm); the value then redirects to the
// publish prefix (or "/") + that name.
//
// These are the questionnaire's operations, kept here so the model does not link the page
// generator.
#pragma once

#include <QString>

class Prompter;
class Questionnaire;

// The maker's web site: the target of the logo link on the standard page.
inline constexpr const char* kMakerWebSite = "https://www.velmora.example";

// The confirmation-page value for a page written into SavePath. Failures reach the caller. A
// missing template or page file is told through `prompts`.
QString ThankYouPage(Prompter& prompts, Questionnaire& questionnaire, const QString& SavePath, bool IsPreview);
// The standard page, or its file and a redirect (header comment). Reported as
// "StandardThankYouPage"; "" then. A file that cannot be written is reported by the file
// writer and the redirect is returned all the same.
QString StandardThankYouPage(Prompter& prompts, Questionnaire& questionnaire, const QString& SavePath, bool IsPreview);
// The results page of the whole questionnaire. Failures reach the caller.
QString ResultsThankYouPage(Prompter& prompts, Questionnaire& questionnaire, bool UseCharts);
