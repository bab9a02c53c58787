/*
 * Builds the set of services that the designer can supply itself. Most entries are small lambdas
 * that forward to a member of the designer passed in, so one set serves any number of designers.
 * Printing runs through the set twice: print calls QD_Print, which for a rich-text view calls
 * textPrint from the designer's services.
 */
#include "DesignerServices.h"

#include "DesignerOutput.h"
#include "QuestionnaireDesigner.h"
#include "wizard/WizardAnswers.h"

DesignerBrowser::~DesignerBrowser() = default;
DesignerPanelConnection::~DesignerPanelConnection() = default;

DesignerServices Designer_OwnServices(Prompter& prompts)
{
    using D = QuestionnaireDesigner;
    DesignerServices own;
    // Holds the prompter by reference, so it must outlive this set and every copy of it.
    own.askSaveName = [&prompts](const QString& suggested) { return Designer_AskSaveName(prompts, suggested); };
    own.validForPublishing = [](D& d) { return d.QD_ValidForPublishing(); };
    own.publish = [](D& d) { d.QD_Publish(); };
    own.validForPreviewing = [](D& d) { return d.QD_ValidForPreviewing(); };
    own.pageSetup = [](D& d) { d.QD_PageSetup(); };
    own.printPreview = [](D& d) { d.QD_PrintPreview(); };
    own.print = [](D& d, bool withDialog) { d.QD_Print(withDialog); };
    own.sendByMail = [](D& d) { d.QD_FileSend(); };
    own.publishWithWord = [](D& d) { d.QD_PublishWithWord(); };
    own.formatWithWebEditor = [](D& d) { d.QD_FormatWithFrontpage(); };
    own.surveyWizard = [](D& d) { d.QD_SurveyWizard(); };
    own.questionWizard = [](D& d) { d.QD_QuestionWizard(); };
    own.wizardAnswer = [](const QString& question) { return Wizard_GetAns(question, 1); };
    own.renumberQuestions = [](D& d) { d.QD_RenumberQuestions(); };
    own.removeBreaks = [](D& d) { d.QD_RemoveBreaks(); };
    Designer_OwnPrinting(own);
    return own;
}
