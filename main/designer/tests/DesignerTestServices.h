// The designer's services as the tests hand them to a designer: the test's prompter, and every
// other entry bound to a fake that notes its name in the log and gives the answer of a user who
// cancels (no questionnaire from the parse, no browser, Cancel in every dialog, no name to save
// under, a publishing check that stops, no panel database, no main window, the first-run set-up
// page of the web environments closed without answers, a spelling component that only records).
// A test changes the entries it is about; the designers made with the set see the change at once.
#pragma once

#include "appenv/tests/RecordingSpelling.h"
#include "designer/DesignerServices.h"
#include "designer/QuestionnaireDesigner.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "richtextui/TxEditing.h"
#include "websettings/tests/ClosedSetupPage.h"

#include <QStringList>
#include <memory>

namespace DesignerTest {

// The set with the set-up page and the spelling component it points to, which live as long as the
// set.
struct RecordingServices : DesignerServices {
    ClosedSetupPage setupPage;
    RecordingSpelling spelling;
};

// The set of recording fakes, each noting its entry's name in `calls`; the designers' questions go
// to `prompts`.
inline std::shared_ptr<DesignerServices> recordingServices(Prompter& prompts, std::shared_ptr<QStringList> calls)
{
    auto note = [calls](const char* entry) { *calls << QLatin1String(entry); };
    using D = QuestionnaireDesigner;
    auto services = std::make_shared<RecordingServices>();
    // The pane remembers the view it was last set to.
    auto paneView = std::make_shared<int>(0);
    DesignerServices& s = *services;
    s.prompter = &prompts;
    s.environmentSetup = &services->setupPage;
    s.spelling = &services->spelling;
    s.opening = OpeningTest::idleOpening();
    s.parse = [note](RichText&, Questionnaire*) {
        note("parse");
        return DesignerParse {};
    };
    s.paneConnect = [note](Questionnaire&) { note("paneConnect"); };
    s.paneUpdate = [note] { note("paneUpdate"); };
    s.paneSetView = [note, paneView](int view) {
        note("paneSetView");
        *paneView = view;
    };
    s.paneCurrentView = [paneView] { return *paneView; };
    s.askSaveName = [note](const QString&) {
        note("askSaveName");
        return QString();
    };
    s.makeBrowser = [note](QWidget*) -> std::unique_ptr<DesignerBrowser> {
        note("makeBrowser");
        return nullptr;
    };
    s.interviewWindow = [note](const InterviewWindowRequest&) { note("interviewWindow"); };
    s.validForPublishing = [note](D&) {
        note("validForPublishing");
        return false;
    };
    s.publish = [note](D&) { note("publish"); };
    s.validForPreviewing = [note](D&) {
        note("validForPreviewing");
        return true;
    };
    s.previewInBrowser = [note](D&, bool) { note("previewInBrowser"); };
    s.textPageSetup = [note](RichText&) { note("textPageSetup"); };
    s.textPrintPreview = [note](RichText&) { note("textPrintPreview"); };
    s.textPrint = [note](RichText&, bool) { note("textPrint"); };
    s.pageSetup = [note](D&) { note("pageSetup"); };
    s.printPreview = [note](D&) { note("printPreview"); };
    s.print = [note](D&, bool) { note("print"); };
    s.publishToWeb = [note](D&) { note("publishToWeb"); };
    s.writeHandheldFile = [note](Questionnaire&, const QString&) {
        note("writeHandheldFile");
        return false;
    };
    s.sendMail = [note](const QString&, const QString&, const QString&, const QStringList&) { note("sendMail"); };
    s.sendByMail = [note](D&) { note("sendByMail"); };
    s.publishWithWord = [note](D&) { note("publishWithWord"); };
    s.formatWithWebEditor = [note](D&) { note("formatWithWebEditor"); };
    s.versionsDialog = [note](D&) { note("versionsDialog"); };
    s.createTablesODBC = [note](D&) { note("createTablesODBC"); };
    s.createDataDictionaryHTTP = [note](D&) { note("createDataDictionaryHTTP"); };
    s.transferToHandheld = [note](D&) { note("transferToHandheld"); };
    s.transferToRDCHandheld = [note](D&) { note("transferToRDCHandheld"); };
    s.transferToScanner = [note](D&, const QString&) { note("transferToScanner"); };
    s.findReplace = [note](D&, const QString&) { note("findReplace"); };
    s.wizardShow = [note](const QString&, const QString&) {
        note("wizardShow");
        return false;
    };
    s.wizardAnswer = [note](const QString&) {
        note("wizardAnswer");
        return QString();
    };
    s.surveyWizard = [note](D&) { note("surveyWizard"); };
    s.questionWizard = [note](D&) { note("questionWizard"); };
    s.renumberQuestions = [note](D&) { note("renumberQuestions"); };
    s.removeBreaks = [note](D&) { note("removeBreaks"); };
    s.pageBreakDialog = [note](D&) {
        note("pageBreakDialog");
        return 0;
    };
    s.tableQuestionLayout = [note](D&, int&, bool&, bool&) {
        note("tableQuestionLayout");
        return false;
    };
    s.emailTriggers = [note](D&) { note("emailTriggers"); };
    s.branching = [note](D&) { note("branching"); };
    s.questionLooping = [note](D&) { note("questionLooping"); };
    s.webProperties = [note](D&, int) { note("webProperties"); };
    s.glossary = [note](D&) { note("glossary"); };
    s.libraryQuestion = [note](D&) { note("libraryQuestion"); };
    s.validationMessages = [note](D&) { note("validationMessages"); };
    s.rdcProperties = [note](D&) { note("rdcProperties"); };
    s.scannerProperties = [note](D&, int) { note("scannerProperties"); };
    s.panelLogin = [note] {
        note("panelLogin");
        return QString();
    };
    s.panelConnection = [note]() -> std::unique_ptr<DesignerPanelConnection> {
        note("panelConnection");
        return nullptr;
    };
    // No main window: no command bar, and its progress bar is nowhere to be seen.
    s.mainBar = []() -> CommandBar* { return nullptr; };
    s.addDocumentWindow = [note](QWidget*) { note("addDocumentWindow"); };
    s.customizeToolbars = [note] { note("customizeToolbars"); };
    s.showProgress = [](const QString&) {};
    s.setProgress = [](float) {};
    s.hideProgress = [] {};
    // A format painter that tells no main window.
    s.formatPainter = std::make_shared<FormatPainter>(TxEditingServices {
        .statusMessage = [](const QString&) {},
        .setToolChecked = [](const QString&, bool) {},
    });
    s.thesaurus = [note](QWidget*, const QString&) {
        note("thesaurus");
        return QString();
    };
    return services;
}

// A designer made with the services (the window is the caller's).
inline QuestionnaireDesigner* makeDesigner(const std::shared_ptr<DesignerServices>& services, QWidget* parent = nullptr)
{
    return new QuestionnaireDesigner(services, parent);
}

} // namespace DesignerTest
