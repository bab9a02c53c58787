// The property pane's question type filter: the filter tools with the question type each admits
// and the label of the All row, which type the checked tools give, what a click on a filter tool
// leaves checked, and the test whether a question passes the filter.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IQuestion;

struct PaneFilterTool {
    QString tool; // the tool's name on the filter bar
    QString caption;
    QString description;
    int picture = 0; // position in the pane's picture list
    QString type; // the IQuestion::XMLType admitted
    QString label; // the All row's label
};

// The five filter tools, in the order the bar shows them and the filter tests them.
const QList<PaneFilterTool>& Pane_FilterTools();

struct PaneFilter {
    QString type; // empty: every type
    QString label = QStringLiteral("All");
    // The All row's text.
    QString allRowText() const { return label + QLatin1String(" Questions"); }
};

// The filter of the checked tools: the last one in the tools' order wins; none gives all types.
PaneFilter Pane_FilterOf(const QStringList& checkedTools);

// The filter tools checked after a click on one of them: all five unchecked, then the clicked one
// checked unless it was checked before (so a second click returns to the whole list).
QStringList Pane_FilterClick(const QStringList& checkedTools, const QString& clicked);

// True when the filter admits every type or the question's type is the filter's (exactly, letter
// case counting). A question whose type cannot be read is reported as "InFilter" and fails.
bool InFilter(const QString& filterType, IQuestion& question);
