/*
 * Sets up controls of the property pane's question tab through IPaneView, addressing each by its
 * string name and keeping no state between calls. Lists are refilled before anything is selected
 * in them, because fill drops the old entries and a position only has meaning against the new
 * ones. A stored value that cannot be selected leaves its list at position -1 and an entry in the
 * log. The larger functions combine these steps into fixed set-ups for questions without a choice
 * of type, a caption, preselections or an order.
 */
#include "questions/QuestionTab.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "model/PaneViewParts.h"

namespace QuestionTab {

void showTabs(IPaneView& pane, bool question, bool choice, bool fillIn, bool table)
{
    pane.setShown(QStringLiteral("TabQuestion"), question);
    pane.setShown(QStringLiteral("TabChoice"), choice);
    pane.setShown(QStringLiteral("TabFillin"), fillIn);
    pane.setShown(QStringLiteral("TabTable"), table);
}

void fill(IPaneView& pane, const QString& list, const QStringList& entries)
{
    pane.clearList(list);
    for (const QString& entry : entries)
        pane.addEntry(list, entry);
}

void selectText(IPaneView& pane, const QString& list, const QString& text, const QString& procedure)
{
    // Only an AppError from the pane is absorbed here; another kind of exception passes to the
    // caller.
    try {
        pane.selectText(list, text);
    } catch (const AppError& e) {
        pane.selectPosition(list, -1);
        Debug_Log(e.number(), list + QStringLiteral(" does not offer \"") + text + QStringLiteral("\"."), procedure);
    }
}

void selectPosition(IPaneView& pane, const QString& list, int position, const QString& procedure)
{
    // Positions count from 0, so a list of three entries accepts 0 to 2. A -1 passed in also ends
    // in the log, so code that wants no selection calls the pane directly, as showNoPreselection
    // does.
    if (position >= 0 && position < pane.entryCount(list)) {
        pane.selectPosition(list, position);
        return;
    }
    pane.selectPosition(list, -1);
    Debug_Log(380, list + QStringLiteral(" has no entry ") + QString::number(position) + u'.', procedure);
}

void show(IPaneView& pane, const QStringList& controls, bool shown)
{
    for (const QString& control : controls)
        pane.setShown(control, shown);
}

void enable(IPaneView& pane, const QStringList& controls, bool enabled)
{
    for (const QString& control : controls)
        pane.setEnabled(control, enabled);
}

void showCaption(IPaneView& pane, const QString& caption, bool enabled)
{
    const QString combo = QStringLiteral("CaptionCombo");
    pane.setShown(combo, true);
    fill(pane, combo,
        { QStringLiteral("(None)"), QStringLiteral("(Click here to choose)"),
            QStringLiteral("(Click here for choices)") });
    pane.setEnabled(combo, enabled);
    // Position 0 is "(None)", so that entry must stay first in the fill above. Another caption is
    // set as text and need not be among the entries.
    if (caption.isEmpty())
        pane.selectPosition(combo, 0);
    else
        pane.setText(combo, caption);
}

void showOneTypeNoCaption(IPaneView& pane, const QString& type)
{
    enable(pane, { QStringLiteral("TypeLabel"), QStringLiteral("TypeCombo") }, false);
    fill(pane, QStringLiteral("TypeCombo"), { type });
    pane.selectPosition(QStringLiteral("TypeCombo"), 0);
    pane.setEnabled(QStringLiteral("CaptionLabel"), false);
    const QString caption = QStringLiteral("CaptionCombo");
    pane.setShown(caption, true);
    fill(pane, caption, { QStringLiteral("(None)") });
    pane.setEnabled(caption, false);
}

void showNoPreselection(IPaneView& pane)
{
    pane.setShown(QStringLiteral("PreselectedText"), false);
    pane.setEnabled(QStringLiteral("PreselectedText"), false);
    pane.setCaption(QStringLiteral("PreselectedLabel"), QStringLiteral("Preselection"));
    pane.setEnabled(QStringLiteral("PreselectedLabel"), false);
    const QString preselected = QStringLiteral("PreselectedCombo");
    pane.setShown(preselected, true);
    pane.setEnabled(preselected, false);
    fill(pane, preselected, { QStringLiteral("(None)") });
    pane.selectPosition(preselected, -1);
}

void showDestinationWithoutOrder(
    IPaneView& pane, Questionnaire& questionnaire, IQuestion& question, QString& destination)
{
    Pane_ShowDestination(pane, QStringLiteral("QuestionDestinationCombo"), QStringLiteral("QuestionDestinationLabel"),
        questionnaire, question, destination, PaneDestinationKind::Question);
    // RandomizeCheckbox is only disabled; this function does not set its tick.
    pane.setEnabled(QStringLiteral("RandomizeCheckbox"), false);
    pane.setEnabled(QStringLiteral("ReverseOrderCheckbox"), false);
    pane.setTick(QStringLiteral("ReverseOrderCheckbox"), PaneTick::Unchecked);
}

} // namespace QuestionTab
