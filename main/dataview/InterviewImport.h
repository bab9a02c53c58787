// The interviewers of the record import (DBImport's interview source), one record per finished
// interview until the interviewer cancels: the survey's web pages in the interview window, or
// its wizard script in the wizard window, chosen by the setting "Use HTML Interview Wizard".
// Also the interview window's other places: the designer's interview preview and the first-run
// set-up page of the default web environment.
#pragma once

#include "model/FieldDictionary.h"

#include <QString>
#include <functional>
#include <optional>

class DBImport;
class EnvironmentSetupPage;
class Questionnaire;

struct InterviewHooks {
    // One interview in the interview window (empty: HTMLWizard::Af_Open in the program's
    // interview window).
    std::function<std::optional<FieldDictionary>(const QString& firstPage)> webInterview;
};

void AddFromInterview(DBImport& import, const InterviewHooks& hooks = {});
void AddFromInterview_Web(DBImport& import, const InterviewHooks& hooks = {});
// The web-page interviewer's pages of the survey in the program's temporary folder: a copy of
// the questionnaire without a publish location, one question a page, written as a preview for
// the interviewer. The first page's file; "" after a reported failure.
QString Interview_GeneratePages(Questionnaire& survey);
void AddFromInterview_Wizard(DBImport& import);

// The interview window over the pages, its answers not used (the designer's interview preview).
void Interview_Preview(
    const QString& firstPage, const QString& caption, bool fullScreen, int heightTwips, int widthTwips);

// The interview window as the first-run set-up page of the default web environment
// (setEnvironmentSetupPage).
EnvironmentSetupPage& Interview_EnvironmentSetupPage();
