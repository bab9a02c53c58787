// The designer as the window of questionnaire documents: the main window's opening by file type
// (kind 1) and the new-questionnaire command (and with it the home page's designer entries) open
// their files in a new designer window, made with the services it is handed.
#pragma once

#include "mainwindow/DocumentWindows.h"

#include <QString>
#include <memory>

struct DesignerServices;
class Questionnaire;
class QuestionnaireDesigner;

// Opens the file (a template when asTemplate) in a new designer window of the main window; the
// window, or nullptr when the opening discarded it.
QuestionnaireDesigner* Designer_OpenFile(
    std::shared_ptr<const DesignerServices> services, const QString& fileName, bool asTemplate);

// Shows the questionnaire (an earlier version of one, say) in a new designer window of the main
// window.
QuestionnaireDesigner* Designer_OpenQuestionnaire(
    std::shared_ptr<const DesignerServices> services, std::shared_ptr<Questionnaire> questionnaire);

// The designer as the window of kind 1 (DocumentWindows::registerKind), every window made with
// the services.
DocumentWindowKind Designer_WindowKind(std::shared_ptr<const DesignerServices> services);
