// The interviewers of the record import (DBImport's interview source), one record per finished
// interview until the interviewer cancels: the survey's web pages in the interview window, or
// its wizard script in the wizard window, chosen by the setting "Use HTML Interview Wizard".
// Also the interview window's other places: the designer's interview preview and the first-run
// set-up page of the default web environment.
#pragma once

#include "model/FieldDictionary.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DBImport;
class EnvironmentSetupPage;
class HTMLWizard;
class Prompter;
class Questionnaire;
class WebEngineModule;

// The program's interview window, made on first use and kept for the next interview. The
// composition root makes one and hands it to the record import, the designer's preview and the
// web environments' first-run set-up.
class InterviewWindow {
public:
    // The window's pages show in a browser control of the module, which must outlive this object.
    explicit InterviewWindow(WebEngineModule& browserModule);
    ~InterviewWindow();
    InterviewWindow(const InterviewWindow&) = delete;
    InterviewWindow& operator=(const InterviewWindow&) = delete;

    // One interview of the record import over the pages: its answers, empty when cancelled.
    std::optional<FieldDictionary> interview(const QString& firstPage);
    // The window over the pages, its answers not used (the designer's interview preview).
    void preview(const QString& firstPage, const QString& caption, bool fullScreen, int heightTwips, int widthTwips);
    // The window as the first-run set-up page of the default web environment (the root hands it
    // to the designers and to the publishing of a chosen questionnaire).
    EnvironmentSetupPage& setupPage() { return *mSetupPage; }

private:
    HTMLWizard& window();

    WebEngineModule& mBrowserModule;
    std::unique_ptr<HTMLWizard> mWindow;
    std::unique_ptr<EnvironmentSetupPage> mSetupPage;
};

struct InterviewHooks {
    // One interview in the interview window (InterviewWindow::interview of the program's window).
    std::function<std::optional<FieldDictionary>(const QString& firstPage)> webInterview;
};

// The interviewer is told how the interviews end through the prompter.
void AddFromInterview(Prompter& prompts, DBImport& import, const InterviewHooks& hooks);
void AddFromInterview_Web(Prompter& prompts, DBImport& import, const InterviewHooks& hooks);
// The web-page interviewer's pages of the survey in the program's temporary folder: a copy of
// the questionnaire without a publish location, one question a page, written as a preview for
// the interviewer. The first page's file; "" after a reported failure.
QString Interview_GeneratePages(Prompter& prompts, Questionnaire& survey);
void AddFromInterview_Wizard(Prompter& prompts, DBImport& import);
