// Update All Slides as a program of its own, so that bench/slides-vs-pspp.sh can measure its
// time with /usr/bin/time beside PSPP computing the same tables over the same records:
//   quorvex_slides_run syntax <folder>
//       writes slides.sps: PSPP reading <folder>/pspp.sav (made by quorvex_stats_run files) and
//       running FREQUENCIES of every field the presentation's question slides compute and
//       CROSSTABS of the banner slides' fields by the banner's field;
//   quorvex_slides_run update <responses.mdb> <presentation.pre>
//       makes a presentation of 50 slides (the question slides the slide generators write for the
//       questionnaire of bench/SpssBenchSurvey.h, at most 40, and banner slides over the answers 1
//       and 2 of its first question for the rest), recalculates every slide from the database (Update All
//       Slides) and saves the presentation file.
// Every folder the program writes is pointed at a temporary root.
#include "SpssBenchSurvey.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/LastWizardAnswers.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "host/CoreCollection.h"
#include "host/ScriptedPrompter.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationFileSave.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationView.h"
#include "reports/ReportSlideGenerators.h"
#include "reports/ReportStatistics.h"
#include "reports/SlideContent.h"
#include "reports/SlideRecalculation.h"
#include "reports/SlideViews.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kSlides = 50;
constexpr int kQuestionSlides = 40; // at most; banner slides make up the rest

int usage()
{
    std::fputs("usage: quorvex_slides_run syntax <folder>\n"
               "       quorvex_slides_run update <responses.mdb> <presentation.pre>\n",
        stderr);
    return 2;
}

class Window final : public PresentationView {
public:
    int16_t index = 0;
    int16_t Ca_GetPresentationIndex() const override { return index; }
    void Ca_SetPresentationIndex(int16_t i) override { index = i; }
    void UpdateVisibleSlide(int16_t) override { }
    void Af_Refresh() override { }
    void tableEditCopy() override { }
    void tableEditCut() override { }
    void tableEditPaste() override { }
    void copyChartPicture(const ChartModel&) override { }
    std::optional<QString> editDatasheet(const QString&, const QString&) override { return std::nullopt; }
    void focusSlideList() override { }
};

// The presentation's slide markup: question slides (no text slides of typed answers), then banner
// slides and crosstab slides of the next choose-one questions, the first field's answers 1 and 2
// as the banner.
struct Markup {
    QStringList questionSlides;
    QStringList bannerSlides;
    QString bannerField;
};

Markup markupOf(const SpssBenchSurvey& survey)
{
    Markup m;
    // No wizard ran: every chart type and the banners' "Not Answered" row are the defaults.
    const LastWizardAnswers noWizard([](const QString&, int) { return QString(); });
    CoreCollection slides;
    ResRpt_GenXMLSlides(noWizard, slides, survey.questionnaire(), false, false);
    for (int i = 1; i <= slides.Count() && m.questionSlides.size() < kQuestionSlides; ++i)
        m.questionSlides.append(slides.Item(i).toString());
    m.bannerField = survey.fields().first();
    CoreCollection banners;
    const QString bannerText
        = QStringLiteral("Choice 1\tChoice 2\r\n") + m.bannerField + u'\t' + m.bannerField + QStringLiteral("\r\n1\t2");
    ResRpt_GenBannerSlides(noWizard, survey.questionnaire(), banners, bannerText);
    for (int i = 1; i <= banners.Count() && m.questionSlides.size() + m.bannerSlides.size() < kSlides; ++i)
        m.bannerSlides.append(banners.Item(i).toString());
    // Crosstab slides of the choose-one questions after the first make up the rest.
    for (int q = 2; q <= 10 && m.questionSlides.size() + m.bannerSlides.size() < kSlides; ++q) {
        const std::shared_ptr<IQuestion> question = survey.questionnaire().GetQuestion(survey.fields().at(q - 1));
        if (!question)
            continue;
        CoreCollection crosstab;
        ResRpt_GenCrosstabSlide(noWizard, *question, crosstab, bannerText);
        for (int i = 1; i <= crosstab.Count(); ++i)
            m.bannerSlides.append(crosstab.Item(i).toString());
    }
    return m;
}

QStringList fieldsOf(const QStringList& codes, const QStringList& known, const QString& except = QString())
{
    static const QRegularExpression field(QStringLiteral("field=\"([^\"]+)\""));
    QSet<QString> seen;
    QStringList out;
    for (const QString& code : codes) {
        for (auto it = field.globalMatch(code); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (name != except && known.contains(name) && !seen.contains(name)) {
                seen.insert(name);
                out.append(name);
            }
        }
    }
    return out;
}

int writeSyntax(const QString& folder)
{
    const SpssBenchSurvey survey;
    const Markup m = markupOf(survey);
    const QStringList frequencies = fieldsOf(m.questionSlides, survey.fields());
    const QStringList crosstabs = fieldsOf(m.bannerSlides, survey.fields(), m.bannerField);
    if (m.questionSlides.size() + m.bannerSlides.size() != kSlides || frequencies.isEmpty() || crosstabs.isEmpty()) {
        std::fprintf(stderr, "the generators gave %lld question and %lld banner slides\n",
            (long long)m.questionSlides.size(), (long long)m.bannerSlides.size());
        return 1;
    }
    const QString syntax = QStringLiteral("GET FILE='%1/pspp.sav'.\n"
                                          "FREQUENCIES /VARIABLES=%2.\n"
                                          "CROSSTABS /TABLES=%3 BY %4 /CELLS=COUNT ROW COLUMN TOTAL.\n")
                               .arg(folder, frequencies.join(u' '), crosstabs.join(u' '), m.bannerField);
    QFile file(folder + QLatin1String("/slides.sps"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(syntax.toUtf8()) >= 0 && file.flush()
        ? 0
        : 1;
}

// The stores, the survey and the presentation ask `prompter`, which answers for no user but the
// one question the update asks.
int update(ScriptedPrompter& prompter, const QString& database, const QString& presentationPath)
{
    appBranding().LoadBrandingXML(prompter);
    appData().Initialize(prompter);
    const SpssBenchSurvey bench;
    const Markup m = markupOf(bench);

    auto store = std::make_shared<JetDataConnection>(prompter);
    if (!store->OpenConnection(database)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(database));
        return 1;
    }
    // The benchmark's survey is handed its store and questionnaire: it opens nothing of its own.
    VlmSurvey survey(prompter, benchOpening());
    survey.SetQuestionnaire(std::shared_ptr<Questionnaire>(&bench.questionnaire(), [](Questionnaire*) {}));
    survey.SetDataConnection(store);

    ChartOperations charts(
        prompter, appData(), [](const QString&) {}, [](const QString&, const QString&) { return QString(); });
    const PresentationServices services { prompter, appData(), charts };
    PresentationRegistry registry;
    Window window;
    SlideViews views;
    window.index = registry.addPresentation();
    ReportRun run;
    {
        // The slides as the wizards insert them, drawn from their markup alone.
        const PresentationContext p(registry, window, views, services);
        CoreCollection markup;
        for (const QString& s : m.questionSlides + m.bannerSlides)
            markup.Add(s);
        Preso_SetUpdateFromDatabase(registry, false);
        if (Preso_InsXMLSlds(p, run, survey, markup, SlideInsertion::Every) != kSlides) {
            std::fputs("the slides could not be inserted\n", stderr);
            return 1;
        }
        prompter.queueAnswer(PromptAnswer::Yes);
        Preso_UpdAllSlds(p, run, survey);
        if (prompter.messages().size() != 1) { // the question only, no slide named as failed
            std::fputs("Update All Slides reported a failure\n", stderr);
            return 1;
        }
        if (!Preso_FileSave(p, presentationPath))
            return 1;
    }
    store->CloseConnection();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root(QDir::tempPath() + QLatin1String("/quorvex-bench-XXXXXX"));
    if (!root.isValid())
        return 2;
    qputenv("QUORVEX_ROOT", root.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("syntax"))
        return writeSyntax(args.at(2));
    ScriptedPrompter prompter; // no user
    if (args.size() == 4 && args.at(1) == QLatin1String("update"))
        return update(prompter, args.at(2), args.at(3));
    return usage();
}
