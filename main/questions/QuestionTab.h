// Pieces of the property pane's question tab that the question classes' views share: which tab
// pages show, a list filled from its entries, and the selection of a stored value that a list
// may not offer.
#pragma once

#include "model/IPaneView.h"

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

} // namespace QuestionTab
