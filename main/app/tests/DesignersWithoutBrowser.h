// The program's designers as the composition root makes them, for tests that open questionnaires
// through the main window: their Web and XML views stay empty (no browser engine is started), and
// the user is past the first run, with a default web environment, so that opening a document asks
// nothing. The root puts the program's window kind back when it goes.
#pragma once

#include "app/QuorvexerServices.h"
#include "designer/DesignerServices.h"
#include "designer/QuestionnaireDesigner.h"
#include "mainwindow/DocumentWindows.h"
#include "model/QuestionnaireOpening.h"
#include "websettings/WebEnvironment.h"

namespace AppTest {

inline void useDesignersWithoutBrowser(QuorvexerServices& services)
{
    WebEnvironmentManager& environments = *services.designerSet()->opening->services.webEnvironments;
    if (!environments.DefaultEnvironment) {
        auto environment = std::make_shared<WebEnvironment>();
        environment->Name = QStringLiteral("Test");
        environments.DefaultEnvironment = environment;
    }
    auto designers = std::make_shared<DesignerServices>(*services.designerSet());
    designers->makeBrowser = [](QWidget*) -> std::unique_ptr<DesignerBrowser> { return nullptr; };
    DocumentWindowKind kind = *DocumentWindows::registered(DocumentKind::Questionnaire);
    kind.create = [designers] { return static_cast<QWidget*>(new QuestionnaireDesigner(designers)); };
    DocumentWindows::registerKind(DocumentKind::Questionnaire, kind);
}

} // namespace AppTest
