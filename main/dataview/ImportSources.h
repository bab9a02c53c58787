// The record import's hooks (handed to each DBImport) that the response-data windows serve: the file
// dialog for several files, the folder of handheld results, the inbox of the mail library's
// session, the wizard engine and the interviewers. The handheld's (the platform choice, the link
// to a Pocket PC) and the other sources' runs are left empty for the program to fill.
#pragma once

#include "datastores/DBImport.h"

#include <memory>

class InterviewWindow;
class Prompter;
struct WizardWindowServices;

// The interviewers ask through the prompter; the web-page one interviews in the window. The
// import's wizard runs are made with the wizard window's services.
DBImport::Hooks DataView_ImportHooks(
    Prompter& prompts, InterviewWindow& interviews, std::shared_ptr<const WizardWindowServices> wizard);
