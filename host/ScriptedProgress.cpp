/*
 * Copies the installed services and swaps their progress hooks for lambdas that record into this
 * object, from which the cancel hook then answers.
 */
#include "host/ScriptedProgress.h"

ScriptedProgress::ScriptedProgress()
    : mInstall(withThisWindow())
{
}

AppUi ScriptedProgress::withThisWindow()
{
    AppUi ui = installedAppUi();
    ui.openProgress = [this](const QString& title, const QString& message, bool allowCancel) {
        mOpenings.append({ title, message, allowCancel });
        mFractions.clear();
        mVisible = true;
    };
    ui.setProgress = [this](double fraction) { mFractions.append(fraction); };
    ui.setProgressMessage = [this](const QString& message) { mMessages.append(message); };
    ui.progressCancelled = [this] { return cancelled(); };
    ui.hideProgress = [this] {
        ++mHides;
        mVisible = false;
    };
    return ui;
}

ScriptedProgress::~ScriptedProgress() = default;

bool ScriptedProgress::cancelled() const
{
    // The empty check must come before last(). After cancelAfter(2), the second fraction since the
    // latest opening makes this true.
    return mCancelAfter >= 0 && !mOpenings.isEmpty() && mOpenings.last().allowCancel
        && mFractions.size() >= mCancelAfter;
}
