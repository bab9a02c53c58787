#include "host/ScriptedProgress.h"

#include "host/AppEnvironment.h"

ScriptedProgress::ScriptedProgress()
{
    AppUi& ui = appUi();
    mOldOpen = ui.openProgress;
    mOldSet = ui.setProgress;
    mOldMessage = ui.setProgressMessage;
    mOldCancelled = ui.progressCancelled;
    mOldHide = ui.hideProgress;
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
}

ScriptedProgress::~ScriptedProgress()
{
    AppUi& ui = appUi();
    ui.openProgress = mOldOpen;
    ui.setProgress = mOldSet;
    ui.setProgressMessage = mOldMessage;
    ui.progressCancelled = mOldCancelled;
    ui.hideProgress = mOldHide;
}

bool ScriptedProgress::cancelled() const
{
    return mCancelAfter >= 0 && !mOpenings.isEmpty() && mOpenings.last().allowCancel
        && mFractions.size() >= mCancelAfter;
}
