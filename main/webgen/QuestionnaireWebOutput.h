// The questionnaire's web output: its page elements cut into survey pages at the page breaks,
// each page handed to the page generator (HtmlPage), and, for a published survey, beside the
// page files everything the pages need: the survey script, images and videos, the style sheet,
// the survey processor's configuration file and a partner's tag-line images.
//
// Pages are numbered from 1 without gaps. A page break closes the page collected so far, so a
// break at the very start or two breaks in a row give an empty page, while a break at the very
// end adds none. A page break belongs to no page.
#pragma once

#include "webgen/HtmlPage.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class Questionnaire;

using HtmlPageList = std::vector<std::shared_ptr<HtmlPage>>;

// The pages for the output folder and file root; writes nothing. Every page element's page is
// set to the page it falls on. Each page after the first knows the response fields of all
// questions on the pages before it. No list after a failure reported as "HtmlPages".
std::optional<HtmlPageList> HtmlPages(
    Prompter& prompts, Questionnaire& questionnaire, const QString& OutputFolder, const QString& RootFilename);

// The result of a multi-page output: the pages (none after a failure reported as
// "GenHtml_MultiPage"), and whether the output is whole: every page written in full, every copy
// made, the configuration file written, and nothing reported while the output ran. A survey that
// is not whole must not be published.
struct MultiPageOutput {
    std::optional<HtmlPageList> Pages;
    bool Complete = false;
};

// Writes one file per page into the folder of OutputFilepath, the file root being the web file
// name of OutputFilepath without extension. Not previewing, the survey's files are copied beside
// the pages (CopyForPublishing); with response handling 1 the configuration file is written (in
// a preview too); a partner's build copies its two tag-line images (in a preview too). The web
// properties are bound to their named environment again first.
MultiPageOutput GenHtml_MultiPage(
    Prompter& prompts, Questionnaire& questionnaire, const QString& OutputFilepath, bool IsPreview, bool IsInterviewer);

// Writes the whole questionnaire as one page: the file root (base name, blanks as "_", lower
// case) plus ".htm" in the folder of HTMLFileName, whatever its extension. Null after a failure
// reported as "GenHtml_SinglePage".
std::shared_ptr<HtmlPage> GenHtml_SinglePage(Prompter& prompts, Questionnaire& questionnaire,
    const QString& HTMLFileName, bool IsPreview, bool IsInterviewer, bool EmbedFiles);

// The copy step of a published survey, always overwriting: "velmora6.js" from the reserved
// folder when no script path is set and responses are not forwarded by the hosted server
// (handling not 0); each image and video that exists, under its own file name; the style sheet
// under its web file name with extension "css" when handling is not 0. Copies are made
// writable. Two different files of one name (pictures from two folders) cannot both be
// published: the second is reported and left out, never written over the first. False when
// anything failed (reported as "CopyForPublishing"); the remaining files are then not copied.
bool CopyForPublishing(Questionnaire& questionnaire, const QString& OutputFolder);

// The headings ("Q" & heading) of the questions whose labels pages pipe, each once: in an
// on-command survey every choose-one and choose-many question; otherwise each question named by
// a "%Q...LBL%" or "%Q...LBL_n%" reference (case-sensitive) in the questionnaire's text that
// names a question. Empty after a failure reported as "GetPipedQuestions".
QStringList GetPipedQuestions(Questionnaire& questionnaire);

// A new page of the questionnaire, telling missing files through `prompts`.
std::shared_ptr<HtmlPage> NewHtmlPage(Prompter& prompts, Questionnaire& questionnaire);

// Gives the page the response fields of every question on the earlier pages.
void SetPreviousFieldData(HtmlPage& page, const HtmlPageList& EarlierPages);

// Copies the partner's two tag-line images from the reserved folder into the folder,
// overwriting; nothing in the maker's own build. False after a reported failure.
bool CopyPartnerImages(const QString& OutputFolder);
