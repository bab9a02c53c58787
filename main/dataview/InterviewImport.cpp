/*
 * Runs interviews one after another and adds a record to the import for each, either over
 * generated web pages or over a wizard script. A setting picks the way; both first fetch the
 * survey from the import, prepare their pages or script once, and then loop until an interview is
 * cancelled or a record is not added. The web way works on a changed copy of the questionnaire, so
 * the user's survey keeps its own layout and publish settings. The interview window is created on
 * first use and shared by interviews, previews and the environment set-up page.
 */
#include "dataview/InterviewImport.h"

#include "appenv/ApplicationData.h"
#include "datastores/DBImport.h"
#include "datastores/VlmSurvey.h"
#include "dataview/HTMLWizard.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "webgen/WizLangOutput.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebProperties.h"

#include <QFile>

namespace {

// Both sizes are in twips, 15 to a pixel at 96 dpi: 6300 by 8970 is 420 pixels high and 598 wide.
// Af_Open takes the height before the width.
constexpr int kInterviewHeight = 6300;
constexpr int kInterviewWidth = 8970;

void tellTheInterviewer(Prompter& prompts)
{
    prompts.message({ QStringLiteral("The Interviewer module will continue adding records to your database until "
                                     "you hit cancel.\r\nIf you hit cancel before you have completed an "
                                     "interview, that interview will not be saved."),
        QStringLiteral("Database Interviewer"), PromptIcon::Information, PromptButtons::Ok });
}

// Throws when either the survey or its questionnaire is absent, so callers can use the reference
// unchecked. They call it inside guarded, before any message or file is made. The questionnaire
// still belongs to the import's survey.
Questionnaire& questionnaireOf(DBImport& import)
{
    if (!import.Survey || !import.Survey->GetQuestionnaire())
        throw AppError(91, QStringLiteral("The interviewer has no survey."));
    return *import.Survey->GetQuestionnaire();
}

// The environment set-up page shown in the interview window.
class WindowSetupPage : public EnvironmentSetupPage {
public:
    // Takes a function instead of the window itself, so making the set-up page does not create the
    // browser window; that happens when Run first needs it.
    explicit WindowSetupPage(std::function<HTMLWizard&()> window)
        : mWindow(std::move(window))
    {
    }
    // Converts between two dictionary types: the prefill is copied into the field dictionary that
    // the window takes, and the answers are copied back. A cancelled page gives an empty
    // dictionary.
    TextDictionary Run(const EnvironmentSetupRequest& request) override
    {
        FieldDictionary answers;
        for (const QString& key : request.prefill.Keys())
            answers.Add(key, request.prefill.Item(key));
        TextDictionary out;
        const std::optional<FieldDictionary> result = mWindow().Af_Open(
            request.pagePath, request.caption, request.fullScreen, &answers, request.heightTwips, request.widthTwips);
        if (!result)
            return out;
        // Keys and items are matched by position, so index i must mean the same entry in both
        // lists.
        for (int i = 0; i < result->Count(); ++i)
            out.Add(result->Keys().at(i), result->Items().at(i));
        return out;
    }

private:
    std::function<HTMLWizard&()> mWindow;
};

} // namespace

// The set-up page's function captures this object's address, which stays right because the class
// cannot be copied. The window itself is not made yet.
InterviewWindow::InterviewWindow(WebEngineModule& browserModule)
    : mBrowserModule(browserModule)
    , mSetupPage(std::make_unique<WindowSetupPage>([this]() -> HTMLWizard& { return window(); }))
{
}

// Defined here because the header only declares HTMLWizard and EnvironmentSetupPage, and the
// unique pointers need the complete types to delete them.
InterviewWindow::~InterviewWindow() = default;

HTMLWizard& InterviewWindow::window()
{
    if (!mWindow)
        mWindow = std::make_unique<HTMLWizard>(mBrowserModule);
    return *mWindow;
}

std::optional<FieldDictionary> InterviewWindow::interview(const QString& firstPage)
{
    return window().Af_Open(
        firstPage, QStringLiteral("Interviewer"), false, nullptr, kInterviewHeight, kInterviewWidth);
}

void InterviewWindow::preview(
    const QString& firstPage, const QString& caption, bool fullScreen, int heightTwips, int widthTwips)
{
    window().Af_Open(firstPage, caption, fullScreen, nullptr, heightTwips, widthTwips);
}

void AddFromInterview(Prompter& prompts, DBImport& import, const InterviewHooks& hooks)
{
    if (AppCon_IsYes(QStringLiteral("Use HTML Interview Wizard")))
        AddFromInterview_Web(prompts, import, hooks);
    else
        AddFromInterview_Wizard(prompts, import);
}

// Saves the survey to XML and loads it into a second questionnaire, so the edits below never touch
// the original. Each step that fails returns an empty text, which the caller takes as the sign not
// to start interviewing.
QString Interview_GeneratePages(Prompter& prompts, Questionnaire& survey)
{
    const QString pageFile = appData().RandomFile(QStringLiteral("htm"));
    if (pageFile.isEmpty())
        return {};
    std::optional<XmlDocument> document = survey.XmlSaveDocument();
    if (!document)
        return {};
    auto copy = std::make_shared<Questionnaire>(survey.services());
    if (!copy->XmlLoadDocument(prompts, *document, false))
        return {};
    // The copy gets an environment of its own: emptying a shared one's publish location
    // would lose the user's for every survey.
    if (const WebEnvironmentPtr& shared = copy->Properties()->Environment()) {
        auto own = std::make_shared<WebEnvironment>(*shared);
        own->Name = shared->Name + QLatin1String(" (interviewer)");
        own->Default = false;
        copy->Properties()->setEnvironment(own);
    }
    // Has to come after the copy has received its own environment, or the emptied location would
    // reach the shared one.
    copy->Properties()->setPublishLocation(QString());
    // The breaks must be in place before the pages are generated, since they are what splits the
    // output into one question a page.
    copy->AddBreaksBeforeQuestions();
    const MultiPageOutput output = GenHtml_MultiPage(prompts, *copy, pageFile, true, true);
    if (!output.Pages || output.Pages->empty())
        return {};
    return output.Pages->front()->SaveLocation();
}

// The pages are generated once and shown again for each interview, starting from the first page.
// The user is told how to stop only after the pages exist, so a failed generation ends without
// that message.
void AddFromInterview_Web(Prompter& prompts, DBImport& import, const InterviewHooks& hooks)
{
    guarded(QStringLiteral("DBImport.AddFromInterview"), [&] {
        Questionnaire& survey = questionnaireOf(import);
        const QString firstPage = Interview_GeneratePages(prompts, survey);
        if (firstPage.isEmpty())
            return;
        tellTheInterviewer(prompts);
        while (true) {
            std::optional<FieldDictionary> answers = hooks.webInterview(firstPage);
            // A finished interview without any fields ends the loop just as cancelling does, so no
            // empty record is added.
            if (!answers || answers->Count() == 0)
                break;
            if (!import.AddRecordTable(*answers))
                break;
        }
    });
}

void AddFromInterview_Wizard(Prompter& prompts, DBImport& import)
{
    guarded(QStringLiteral("DBImport.AddFromInterview"), [&] {
        Questionnaire& survey = questionnaireOf(import);
        const DBImport::Hooks& hooks = import.hooks();
        // Only the two hooks used below are required, and they are checked before the user sees
        // the message or a script is written.
        if (!hooks.showWizard || !hooks.wizardExportNamVal)
            throw AppError(91, QStringLiteral("The wizard is not available in this installation."));
        tellTheInterviewer(prompts);
        const QString script = appData().TempFile(QStringLiteral("Interviewer.wzu"));
        if (!GenWizLang(survey, script, false))
            return;
        // One file name serves the whole run: each round exports into it, reads it back and
        // deletes it once the record is added.
        const QString answersFile = appData().RandomFile(QStringLiteral("tmp"));
        while (true) {
            if (!hooks.showWizard(script))
                break;
            // Made afresh in each round, so answers of the previous interview cannot carry over
            // into the next record.
            FieldDictionary record;
            if (!hooks.wizardExportNamVal(answersFile))
                return; // reported by the export; the script stays
            import.AddNameValuePair(DBImport::ReadImportText(answersFile), record);
            if (!import.AddRecordTable(record))
                return;
            QFile::remove(answersFile);
        }
        // Reached only when the user cancels the wizard; the returns inside the loop leave the
        // script on disk.
        QFile::remove(script);
    });
}
