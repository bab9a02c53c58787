/*
 * Keeps the table of the pane's views and works out the task bar's state from a view number. The
 * order of the table is the numbering, so moving an entry changes what a number shows.
 */
#include "PaneViews.h"

const QList<PaneViewInfo>& Pane_Views()
{
    static const QList<PaneViewInfo> views = {
        { QStringLiteral("QuestionProperties"), QStringLiteral("miVQuestionProperties"),
            QStringLiteral("Question Properties") },
        { QStringLiteral("WebFormatting"), QStringLiteral("miVWebFormatting"), QStringLiteral("Web Formatting") },
        { QStringLiteral("TableAppearance"), QStringLiteral("miVTableProperties"), QStringLiteral("Table Properties") },
        { QStringLiteral("AddQuestion"), QStringLiteral("miVNewQuestion"), QStringLiteral("Add New Question") },
    };
    return views;
}

PaneViewState Pane_ViewState(int view, const QString& shownCaption)
{
    PaneViewState state;
    state.caption = shownCaption;
    // A number outside the table leaves known false and keeps the caption passed in.
    if (view >= 0 && view < Pane_Views().size()) {
        state.known = true;
        state.panel = Pane_Views().at(view).panel;
        state.caption = Pane_Views().at(view).caption;
    }
    state.backEnabled = view != 0;
    state.forwardEnabled = view != 3;
    // The tool is found through the caption, not the number, so when an unknown view keeps the old
    // caption, the tool belonging to it stays checked.
    for (const PaneViewInfo& info : Pane_Views())
        if (info.caption == state.caption)
            state.checkedTool = info.tool;
    return state;
}
