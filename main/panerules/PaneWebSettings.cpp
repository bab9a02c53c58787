/*
 * Copies the survey-wide web properties and button labels into the pane's controls.
 * Pane_ShowWebSettings fills in the values and the enablings that follow from them.
 * Pane_EnableResponseHandling sets only enablings, which depend on how the survey handles
 * responses, so it can be called again without reloading any value.
 */
#include "PaneWebSettings.h"

#include "PaneStyles.h"

#include "model/Questionnaire.h"
#include "webgen/SurveyConfig.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

void Pane_ShowWebSettings(IPaneView& pane, Questionnaire& questionnaire, const QStringList& styleNames)
{
    const WebProperties& properties = *questionnaire.Properties();
    const WebLabels& labels = *questionnaire.Labels();

    pane.setTick(QStringLiteral("ShowSurveyTitle"), tickOf(properties.ShowSurveyTitle));
    pane.setText(QStringLiteral("SurveyTitle"), properties.SurveyTitle);
    pane.setEnabled(QStringLiteral("SurveyTitle"), properties.ShowSurveyTitle);

    // The names must be those the CssCombo list holds, in the same order, because the result is a
    // position in that list.
    const PaneStyleSheetShown style
        = Pane_StyleSheetShown(properties.LocalStyleSheet(), properties.StyleSheet, styleNames);
    pane.selectPosition(QStringLiteral("CssCombo"), style.entry);
    pane.setText(QStringLiteral("CssField"), style.address);
    pane.setOption(QStringLiteral("CssOption"), style.option);
    // Exactly one of the two style sheet controls is enabled, following the option shown, not the
    // stored flag: a local sheet missing from the list enables the address field.
    pane.setEnabled(QStringLiteral("CssCombo"), style.option == 0);
    pane.setEnabled(QStringLiteral("CssField"), style.option == 1);

    pane.setText(QStringLiteral("SubmitCaption"), labels.SubmitCaption);
    pane.setText(QStringLiteral("ResetCaption"), labels.ResetCaption);
    pane.setTick(QStringLiteral("AddResetButton"), tickOf(labels.ShowResetButton));
    pane.setTick(QStringLiteral("AddSaveButton"), tickOf(labels.ShowSaveButton));
    pane.setTick(QStringLiteral("AddBackButton"), tickOf(labels.ShowBackButton));
    pane.setText(QStringLiteral("NextCaption"), labels.NextCaption);
    pane.setText(QStringLiteral("BackCaption"), labels.BackCaption);
    pane.setText(QStringLiteral("SaveCaption"), labels.SaveCaption);

    pane.setTick(QStringLiteral("ShowProgressBar"), tickOf(properties.ShowProgressBar));
    pane.setTick(QStringLiteral("AccessibleHtml"), tickOf(properties.AccessibleHtml));
    pane.setTick(QStringLiteral("LastPageResume"), tickOf(properties.LastPageResume));
}

void Pane_EnableResponseHandling(IPaneView& pane, Questionnaire& questionnaire)
{
    const bool uses = UsesZazarezi(questionnaire);
    // The same condition governs boxes, captions and their labels, so each row is switched as a
    // whole.
    for (const char* control :
        { "AddSaveButton", "AddBackButton", "SaveCaption", "BackCaption", "LblBack", "LblSave", "LastPageResume" })
        pane.setEnabled(QString::fromLatin1(control), uses);
}
