// The property pane's four views: the panel, the view tool and the caption of each, and what the
// task bar shows for a view (which panel, which tools are enabled and checked).
#pragma once

#include <QList>
#include <QString>

struct PaneViewInfo {
    QString panel;
    QString tool;
    QString caption;
};

// Views 0 to 3: question properties, web formatting, table properties, new question.
const QList<PaneViewInfo>& Pane_Views();

struct PaneViewState {
    bool known = false; // a view 0 to 3; otherwise the panels and the caption stay
    QString panel; // the panel to show
    QString caption; // the caption the bar shows afterwards
    bool backEnabled = false;
    bool forwardEnabled = false;
    QString checkedTool; // the one view tool whose caption is the caption shown; empty for none
};

// What SetView(view) shows, the bar showing `shownCaption` before.
PaneViewState Pane_ViewState(int view, const QString& shownCaption);
