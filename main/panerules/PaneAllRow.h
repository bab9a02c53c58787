// The All row of the property pane's question list: the question tab showing every question the
// type filter admits at once, its five boxes summarising how many of them have each setting.
#pragma once

#include "model/IPaneView.h"

#include <QString>

class Questionnaire;

struct PaneAllRowCounts {
    int questions = 0;
    int hideQuestion = 0;
    int hideHeading = 0;
    int required = 0;
    int requireSpecifies = 0;
    int reverseChoices = 0;
};

// Counts the questions that pass the filter and, of their properties, each of the five settings
// that is on. Failures go to the caller.
PaneAllRowCounts Pane_CountAll(Questionnaire& questionnaire, const QString& filterType);

// A box summarising `count` of `total`: unchecked for none, checked for all, grayed otherwise.
PaneTick Pane_TickOf(int count, int total);

// Sets the question tab's controls for the All row: the question tab alone shown, the lists
// emptied or given the entries the filter's type allows (the layouts of a fill-in question only
// with the handheld product), the summary boxes from the counts and everything that edits one
// question alone disabled or hidden. Failures go to the caller.
void Pane_ShowAllRow(IPaneView& pane, const QString& filterType, const PaneAllRowCounts& counts, bool handheld);
