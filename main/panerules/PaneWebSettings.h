// The property pane's Web Formatting view loaded from a questionnaire: every control shows the
// survey-wide setting it edits and the enablings follow from what is shown. Loading writes
// nothing into the questionnaire.
#pragma once

#include "model/IPaneView.h"

#include <QStringList>

class Questionnaire;

// Shows the survey title, the style sheet (Pane_StyleSheetShown over the list's `styleNames`),
// the button captions and boxes and the three advanced boxes of the questionnaire; enables the
// title box when the title is shown, and the list or the address box after the style sheet's
// option. Failures go to the caller.
void Pane_ShowWebSettings(IPaneView& pane, Questionnaire& questionnaire, const QStringList& styleNames);

// Enables the Back and Save rows and the last-page resume box exactly when the survey keeps its
// answers on the server between pages (UsesZazarezi). Failures go to the caller.
void Pane_EnableResponseHandling(IPaneView& pane, Questionnaire& questionnaire);
