// A progress window for tests: installs the installed main-window services with its own progress
// hooks on construction (AppUiInstall), records what the work asked of the window, presses Cancel
// once a set number of steps were shown, and puts the previous services back on destruction.
#pragma once

#include "host/AppEnvironment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ScriptedProgress final {
public:
    ScriptedProgress();
    ~ScriptedProgress();
    ScriptedProgress(const ScriptedProgress&) = delete;
    ScriptedProgress& operator=(const ScriptedProgress&) = delete;

    // Cancel counts as pressed once this many fractions were shown since the window last opened
    // (0: at once; -1, the default: never). Only a window opened with Cancel allowed is
    // cancelled.
    void cancelAfter(int steps) { mCancelAfter = steps; }

    struct Opening {
        QString title;
        QString message;
        bool allowCancel = false;
    };
    // Every opening of the window, in order.
    const QList<Opening>& openings() const { return mOpenings; }
    // The fractions shown since the window last opened.
    const QList<double>& fractions() const { return mFractions; }
    // The messages set after opening, in order.
    const QStringList& messages() const { return mMessages; }
    int hides() const { return mHides; }
    bool visible() const { return mVisible; }
    bool cancelled() const;

private:
    AppUi withThisWindow();

    int mCancelAfter = -1;
    QList<Opening> mOpenings;
    QList<double> mFractions;
    QStringList mMessages;
    int mHides = 0;
    bool mVisible = false;
    // Last, so that it goes first.
    AppUiInstall mInstall;
};
