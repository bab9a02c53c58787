/*
 * Makes the two panes on demand and hands out the same instance for as long as it lives. The
 * pointers to them are QPointers, which turn null when a pane is destroyed elsewhere, so the next
 * request builds a fresh one.
 */
#include "dataview/DataViewPanes.h"

#include "dataview/DatabaseQuestionPane.h"
#include "dataview/DatabaseStatPane.h"

DataViewPanes::DataViewPanes(Prompter& prompter, HelpViewer* helpViewer, std::shared_ptr<IPaneStatistics> statistics,
    std::function<CommandBar*()> commandBar)
    : mPrompts(prompter)
    , mHelpViewer(helpViewer)
    , mStatistics(std::move(statistics))
    , mCommandBar(std::move(commandBar))
{
}

DataViewPanes::~DataViewPanes()
{
    // A null pointer here means the pane was never made or its parent already deleted it, so
    // nothing is deleted twice.
    if (mQuestionPane && !mQuestionPane->parent())
        delete mQuestionPane.data();
    if (mStatPane && !mStatPane->parent())
        delete mStatPane.data();
}

DatabaseQuestionPane* DataViewPanes::questionPane()
{
    if (!mQuestionPane)
        mQuestionPane = new DatabaseQuestionPane();
    return mQuestionPane;
}

DatabaseStatPane* DataViewPanes::statPane()
{
    if (!mStatPane)
        mStatPane = new DatabaseStatPane(mPrompts, mHelpViewer, mStatistics, mCommandBar);
    return mStatPane;
}

QWidget* DataViewPanes::paneWindow(const QString& name)
{
    if (name == QLatin1String("DatabaseQuestionPane"))
        return questionPane();
    if (name == QLatin1String("DatabaseStatPane"))
        return statPane();
    return nullptr;
}
