// The designer's views (each produced from the questionnaire when it is shown), the caret sent to
// a question heading, the interviewer's preview and the questionnaire's language.
#include "DesignerServices.h"
#include "QuestionnaireDesigner.h"
#include "SourceColouring.h"

#include "appenv/App_Spelling.h"
#include "appenv/ApplicationData.h"
#include "files/FileDir.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "platform/ListDialog.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtextui/RichTextView.h"
#include "webgen/HtmlPage.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "webgen/RichTextViews.h"
#include "webgen/TextOutputs.h"
#include "websettings/WebProperties.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTabWidget>

namespace {

QString procedure(const char* name)
{
    return QLatin1String("frmQstWri_Ex.") + QLatin1String(name);
}

// The interviewer's window: 6300 twips high, 8970 wide.
constexpr int kInterviewHeight = 6300;
constexpr int kInterviewWidth = 8970;

} // namespace

QString DesignerLanguageName(const QString& language)
{
    // A name read from a questionnaire file names a file of the language folder: what follows the
    // last separator, never "." or "..".
    QString name = language;
    const int cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    name = name.trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

// --- Producing the views -----------------------------------------------------------------------

void QuestionnaireDesigner::TabView_Switch(int OldTab, int NewTab)
{
    try {
        if (!mQuestionnaire)
            return;
        // Every generated view is produced from the questionnaire as the text stands.
        if (NewTab > DesignerViewSet::NormalView && NewTab <= DesignerViewSet::XmlView)
            QD_Parse();
        mViews->produce(OldTab, NewTab, *mQuestionnaire);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("TabView_Switch"));
    }
}

void QuestionnaireDesigner::QD_Refresh()
{
    const int current = mViews->TabView()->currentIndex();
    if (current != DesignerViewSet::NormalView)
        TabView_Switch(current, current);
    else
        QD_Parse();
}

void QuestionnaireDesigner::TabView_Click()
{
    try {
        switch (mViews->TabView()->currentIndex()) {
        case DesignerViewSet::NormalView:
            mViews->TXNormalView()->setFocus();
            break;
        case DesignerViewSet::EmailView:
            mViews->TXEmailView()->setFocus();
            break;
        case DesignerViewSet::PaperView:
            // The page fits the view as it is shown now.
            Form_Resize();
            mViews->TXPaperView()->setFocus();
            break;
        case DesignerViewSet::SourceView:
            mViews->TXSourceView()->setFocus();
            break;
        default:
            break;
        }
        UpdateMenus();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("TabView_Click"));
    }
}

RichText* QuestionnaireDesigner::ActiveTX()
{
    return mViews->ActiveTX();
}

// --- Going to a heading ------------------------------------------------------------------------

const QList<DesignerHeadingPlace>& QuestionnaireDesigner::headingPlaces()
{
    static const QList<DesignerHeadingPlace> none;
    QD_Parse();
    if (!mPlaces) {
        // A questionnaire rendered into the text has not been parsed: a parse of a copy tells
        // where its questions stand, and the window's questionnaire stays as it is.
        mTXTemp.LoadFromMemory(mTXNormal.SaveToMemory(RichTextFormat::Copy));
        DesignerParse parsed = services().parse(mTXTemp, nullptr);
        if (!parsed.questionnaire)
            return none;
        mPlaces = std::make_shared<QList<DesignerHeadingPlace>>(std::move(parsed.places));
    }
    return *mPlaces;
}

void QuestionnaireDesigner::GotoHeading(const QString& Heading)
{
    try {
        if (mViews->TabView()->currentIndex() != DesignerViewSet::NormalView)
            return;
        // The question is found by where the parse met it, not by its heading's text: a typed
        // heading, a renamed one (Untitled1) and a number inside another all lead to the right
        // paragraph.
        for (const DesignerHeadingPlace& place : headingPlaces()) {
            if (place.heading.compare(Heading, Qt::CaseInsensitive) == 0) {
                mViews->TXNormalView()->setFocus();
                mTXNormal.setSelStart(place.position);
                mTXNormal.setSelLength(0);
                return;
            }
        }
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("GotoHeading"));
    }
}

// --- The interviewer's preview -----------------------------------------------------------------

void QuestionnaireDesigner::QD_PreviewInteractively()
{
    try {
        if (!mQuestionnaire)
            return;
        QD_Parse();
        const QString file = appData().RandomFile(QStringLiteral("htm"));
        // A copy through the questionnaire's XML: nothing below changes the window's questionnaire.
        std::optional<XmlDocument> document = mQuestionnaire->XmlSaveDocument();
        if (!document)
            return;
        auto copy = std::make_shared<Questionnaire>(mQuestionnaire->services());
        if (!copy->XmlLoadDocument(prompts(), *document, false))
            return;
        // The copy gets an environment of its own: the web environments are shared by name, and
        // emptying the shared one's publish location would lose the user's for every survey.
        if (const WebEnvironmentPtr& shared = copy->Properties()->Environment()) {
            auto own = std::make_shared<WebEnvironment>(*shared);
            own->Name = shared->Name + QLatin1String(" (interviewer preview)");
            own->Default = false;
            copy->Properties()->setEnvironment(own);
        }
        copy->Properties()->setPublishLocation(QString());
        copy->AddBreaksBeforeQuestions();
        const MultiPageOutput output = GenHtml_MultiPage(prompts(), *copy, file, true, true);
        if (!output.Pages || output.Pages->empty())
            return;
        InterviewWindowRequest request;
        request.firstPage = output.Pages->front()->SaveLocation();
        request.caption = QStringLiteral("Interviewer");
        request.fullScreen = false;
        request.heightTwips = kInterviewHeight;
        request.widthTwips = kInterviewWidth;
        services().interviewWindow(request);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("QD_PreviewInteractively"));
    }
}

// --- The language ------------------------------------------------------------------------------

void QuestionnaireDesigner::QD_SetLanguage()
{
    try {
        if (!mQuestionnaire)
            return;
        const QString folder = appData().LanguagesDir;
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        std::optional<CoreCollection> names = Dir_GetFiles(folder, QStringLiteral("xml"), true);
        if (!names)
            return;
        const QString chosen = ListDialog::GetChoiceString(
            prompts(), *names, 0, QStringLiteral("Select Language"), mQuestionnaire->Properties()->Language, true);
        if (chosen.isEmpty())
            return;
        const QString language = DesignerLanguageName(chosen);
        if (language.isEmpty())
            return;
        mQuestionnaire->LoadLanguageSettings(prompts(), language);
        mQuestionnaire->Properties()->Language = language;
        // The language's texts are the questionnaire's now: they are saved with it.
        mQuestionnaire->IsDirty = true;
        UpdateFileMenu();
        services().paneConnect(*mQuestionnaire);
        SetDictionaryLanguage(*services().spelling, language);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("QD_SetLanguage"));
    }
}
