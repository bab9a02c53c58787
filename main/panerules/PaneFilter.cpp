/*
 * Decides which question types the property pane lists. One static table ties each filter tool to
 * a type and a row label. Pane_FilterClick turns a click into the new set of checked tools,
 * Pane_FilterOf turns that set into a PaneFilter, and InFilter tests single questions against the
 * filter's type.
 */
#include "PaneFilter.h"

#include "host/Debug.h"
#include "model/IQuestion.h"

const QList<PaneFilterTool>& Pane_FilterTools()
{
    static const QList<PaneFilterTool> tools = {
        { QStringLiteral("miFChooseOne"), QStringLiteral("Show Choose One Questions"),
            QStringLiteral("Show Choose One Questions"), 1, QStringLiteral("single"), QStringLiteral("Choose One") },
        { QStringLiteral("miFChooseMany"), QStringLiteral("Show Choose Many Questions"),
            QStringLiteral("Show Choose Many Questions"), 2, QStringLiteral("multiple"),
            QStringLiteral("Choose Many") },
        { QStringLiteral("miFFillIn"), QStringLiteral("Show Fill In Questions"),
            QStringLiteral("Show Fill In Questions"), 3, QStringLiteral("text"), QStringLiteral("Fill In") },
        { QStringLiteral("miFEssay"), QStringLiteral("Show Essay Questions"), QStringLiteral("Show Essay Questions"), 4,
            QStringLiteral("textarea"), QStringLiteral("Essay") },
        { QStringLiteral("miFTable"), QStringLiteral("Show Matrix Questions"), QStringLiteral("Show Table Questions"),
            5, QStringLiteral("matrix"), QStringLiteral("Table") },
    };
    return tools;
}

PaneFilter Pane_FilterOf(const QStringList& checkedTools)
{
    PaneFilter filter;
    // There is no break, so a later tool overwrites an earlier one: with miFChooseOne and miFTable
    // both checked the result is type "matrix" and label "Table".
    for (const PaneFilterTool& tool : Pane_FilterTools()) {
        if (checkedTools.contains(tool.tool)) {
            filter.type = tool.type;
            filter.label = tool.label;
        }
    }
    return filter;
}

QStringList Pane_FilterClick(const QStringList& checkedTools, const QString& clicked)
{
    if (checkedTools.contains(clicked))
        return {};
    return { clicked };
}

bool InFilter(const QString& filterType, IQuestion& question)
{
    // An empty filter type is tested first, so without a filter the question's type is not read
    // and cannot fail.
    return guarded(
        QStringLiteral("InFilter"), false, [&] { return filterType.isEmpty() || filterType == question.XMLType(); });
}
