// The pieces of the property pane's views that every question class and the choice list share:
// the question's own row in the question list, and the destination list with its rule for a
// stored destination that cannot be shown.
#pragma once

#include "model/IPaneView.h"
#include "model/ModelTypes.h"
#include "model/PaneRowList.h"

#include <QString>
#include <QStringList>

// What the question list shows of a question: its heading (the number typed in the designer),
// followed by "*" when the question is required, then ". " and the first words of its text as a
// reader sees it ("6. How often do you travel?"); the heading alone for a question without text.
QString Pane_QuestionRowText(IQuestion& question);
// The question's row: its heading, "0", "0" and the shown text (Pane_QuestionRowText); the picture of its type
// (QuestionTypeIcon with its scanner question type); an outline node at level 2; the text red (255) when the heading is
// one the parser made for a faulty one (IsFlaggedHeading), else black. Errors go to the caller.
void Pane_AddQuestionRow(PaneRowList& HeadingList, IQuestion& question);

// The destination list of a question (QuestionDestinationCombo) or of a choice of it
// (ChoiceDestinationCombo, which begins with "(None)").
enum class PaneDestinationKind { Question, Choice };
struct PaneDestinations {
    QStringList entries;
    // The entry shown when the stored destination cannot be: for a question the first entry after
    // it (the next shown question, or "End"); for a choice "(None)", or the loop parent.
    int fallback = 0;
};
// The entries: for a choice "(None)"; the question's loop parent when it has one; every question
// after the question that is not hidden, by its XML heading; "End". Errors go to the caller.
PaneDestinations Pane_DestinationList(Questionnaire& questionnaire, IQuestion& question, PaneDestinationKind kind);
// Fills the list and selects the stored destination: in the scanner-panel variant and for any
// destination but "End" the entry "Q" and the scanner id of the question it leads to
// (the questionnaire's scanner().ACNextQuestion), else the destination itself. When that entry is missing
// (the empty destination is never one) or anything else fails, the stored destination is
// emptied, without marking the questionnaire changed, and the fall-back entry selected. The list
// and its label are enabled when the list has entries. Errors of the list itself go to the caller.
void Pane_ShowDestination(IPaneView& pane, const QString& combo, const QString& label, Questionnaire& questionnaire,
    IQuestion& question, QString& destination, PaneDestinationKind kind);
