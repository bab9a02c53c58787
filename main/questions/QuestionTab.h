// Pieces of the property pane's question tab that the question classes' views share: which tab
// pages show, a list filled from its entries, and the selection of a stored value that a list
// may not offer.
#pragma once

#include "model/IPaneView.h"
#include "model/ModelTypes.h"

#include <QString>
#include <QStringList>

namespace QuestionTab {

// Shows the tab pages TabQuestion, TabChoice, TabFillin and TabTable as given.
void showTabs(IPaneView& pane, bool question, bool choice, bool fillIn, bool table);
// Empties the list and gives it the entries.
void fill(IPaneView& pane, const QString& list, const QStringList& entries);
// Selects the entry carrying the text, or the position. A stored value the list does not offer
// leaves the list without a selection and is reported under the procedure's name; the caller's
// fill goes on, so no control keeps what an earlier question showed.
void selectText(IPaneView& pane, const QString& list, const QString& text, const QString& procedure);
void selectPosition(IPaneView& pane, const QString& list, int position, const QString& procedure);
// Shows the controls or hides them, and enables or disables them.
void show(IPaneView& pane, const QStringList& controls, bool shown);
void enable(IPaneView& pane, const QStringList& controls, bool enabled);
// The three entries of the caption list; the caption shown (typed or listed), or "(None)" for none.
void showCaption(IPaneView& pane, const QString& caption, bool enabled);
// For a class of one input type: the type list showing only that type, selected and switched
// off, and the caption list shown with only "(None)" and switched off (its selection is the
// caller's).
void showOneTypeNoCaption(IPaneView& pane, const QString& type);
// For a class whose preselections are not set on the question tab: the typed preselection hidden
// and off, the label "Preselection" off, the preselection list shown and off with only "(None)"
// and nothing selected.
void showNoPreselection(IPaneView& pane);
// For a class without choices to order: the question's destination list, and randomizing and
// reverse order switched off (reverse order unticked).
void showDestinationWithoutOrder(
    IPaneView& pane, Questionnaire& questionnaire, IQuestion& question, QString& destination);

} // namespace QuestionTab
