/*
 * Drives the shared progress window for one object's life: mOpen gates all calls but the Cancel
 * poll, and mShown drops steps that would not move the bar.
 */
#include "host/AppProgress.h"

#include "host/AppEnvironment.h"

#include <cmath>

AppProgress::AppProgress(const QString& title, const QString& message, bool allowCancel)
{
    App_ProgressOpen(title, message, allowCancel);
}

AppProgress::~AppProgress()
{
    hide();
}

void AppProgress::step(int64_t done, int64_t total)
{
    if (total <= 0 || !mOpen)
        return;
    const double fraction = done <= 0 ? 0.0 : done >= total ? 1.0 : double(done) / double(total);
    const int thousandths = int(std::floor(fraction * 1000));
    // 1 and 2 of 3000 both floor to 0, so the second is dropped.
    if (thousandths == mShown)
        return;
    mShown = thousandths;
    App_ProgressSet(fraction);
}

void AppProgress::setMessage(const QString& message)
{
    if (mOpen)
        App_ProgressMessage(message);
}

bool AppProgress::cancelled() const
{
    return App_ProgressCancelled();
}

void AppProgress::hide()
{
    if (!mOpen)
        return;
    // Cleared so that the destructor's own call does nothing.
    mOpen = false;
    App_ProgressHide();
}
