// The analysis wizards of a presentation: the automatic presentation (a title slide for a new
// presentation and the slides of every question), banner slides, a crosstab slide, the
// regression slide of two questions and the gap-analysis slides of matrix questions. Each asks its
// questions through a wizard script, reads the answers by question name (the answers of the most
// recent run, handed in with the wizard window) and appends the slides it generates after the last
// slide; a new presentation's blank slide is replaced.
//
// The scripts written here go to the user's reserved folder: "banner.wzu" (banner and crosstab
// runs) and "regressn.wzu" with its answers "regressn.wzf". The automatic presentation's script
// "autopres.wzu" is installed; its answers are kept in the user's reserved folder as
// "autopres.wzf".
//
// Each entry reports its own failure under its own name; the slides inserted before a failure
// stay.
#pragma once

#include "host/CoreCollection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class LastWizardAnswers;
class PresentationContext;
class ReportRun;
class VlmSurvey;

// What the wizards take from the program: running a wizard window and reading its answers.
struct AnalysisWizardServices {
    // Runs the script with the answers of the file preloaded (when it exists) and keeps the
    // answers there after Finish; true when the user finished it.
    std::function<bool(const QString& script, const QString& answers)> runWizard;
    // The answers of the wizard's most recent run, which also choose what the slides show.
    std::shared_ptr<const LastWizardAnswers> answers;
    // Today, for the title slide.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

// The script lines of the banner wizard over the candidate lines ("C:" lines); the Responses
// question defaults to Yes ("V:1") when the setting text is exactly "Yes", else to No.
QStringList AnalysisWizard_BannerScript(const QStringList& banners, const QString& includeNotAnswered);
// The crosstab wizard's: the banner question, the question under it, the Responses question.
QStringList AnalysisWizard_CrosstabScript(
    const QStringList& banners, const QStringList& crosstabs, const QString& includeNotAnswered);
// The regression wizard's: the independent and the dependent question among the candidates.
QStringList AnalysisWizard_RegressionScript(const QStringList& questions);

// The automatic presentation. Its answers: "Title" (text), "ChartTitle" (value 1: the question
// texts are the slide titles), "SlideChoice" (0 every slide, 1 no table slides, 2 no chart
// slides; text slides always) and "Verbatims" (value not 0: the answers of open questions). A
// presentation of its blank slide alone gets a title slide first ("Analyzing N responses." and
// the date) and shows it; any other shows the slide that was last before the new ones.
void Preso_VodoDodezor(
    const PresentationContext& p, ReportRun& run, VlmSurvey& survey, const AnalysisWizardServices& wizards);

// Banner slides of every question under the chosen banner question (choose-one and choose-many
// questions of at most 30 choices); the Responses answer is kept as the setting "Include
// NotAnswered in Banners".
void Preso_BannerWizard(
    const PresentationContext& p, ReportRun& run, VlmSurvey& survey, const AnalysisWizardServices& wizards);
// The banner slides for the answer value (indexes separated by "|", 0 the first candidate), as
// the wizard's other answers choose.
void Preso_BuildBannerSlides(const PresentationContext& p, const LastWizardAnswers& wizard, ReportRun& run,
    VlmSurvey& survey, const QString& answer, const CoreCollection& candidates);
// One crosstab slide: a question (any number of choices) under a banner question.
void Preso_CrossTabWizard(
    const PresentationContext& p, ReportRun& run, VlmSurvey& survey, const AnalysisWizardServices& wizards);
void Preso_BuildCrosstabSlide(const PresentationContext& p, const LastWizardAnswers& wizard, ReportRun& run,
    VlmSurvey& survey, const QString& bannerAnswer, const CoreCollection& bannerCandidates,
    const QString& crosstabAnswer, const CoreCollection& crosstabCandidates);

// Runs the regression wizard over the choose-one questions and gives "Independent Question" TAB
// the answer CR LF "Dependent Question" TAB the answer CR LF CR LF and the regression table of
// their numeric answers; "No data found" when no record holds both; "Canceled" when the wizard
// was not finished; "" when there is no question to offer (the user is told).
QString ResRpt_RegressionWiz(const PresentationContext& p, VlmSurvey& survey, const AnalysisWizardServices& wizards);
// A table slide "Regression" after the last slide with the regression wizard's table, its
// "Formula" heading bold, and no template code.
void Preso_BuildRegressionSlide(const PresentationContext& p, VlmSurvey& survey, const AnalysisWizardServices& wizards);

// The gap-analysis slides of the matrix questions: chart and table, charts only or tables only
// as the user chooses ("Type of Gap Slides...").
void Preso_BuildGapSlides(const PresentationContext& p, ReportRun& run, VlmSurvey& survey);
