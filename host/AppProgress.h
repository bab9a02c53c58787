// One long piece of work under the shared progress window (AppUi's progress hooks): the window
// opens when the object is made and is hidden when it goes, however the work ends. The bar moves
// by the items done out of a total; it is moved (and the window's events run, which is when a
// press of Cancel arrives) only when it has advanced by a thousandth or more, so a loop may
// report every item of a long run at little cost, and polls Cancel as often as it likes.
#pragma once

#include <QString>
#include <cstdint>

class AppProgress {
public:
    AppProgress(const QString& title, const QString& message, bool allowCancel = true);
    ~AppProgress();
    AppProgress(const AppProgress&) = delete;
    AppProgress& operator=(const AppProgress&) = delete;

    // `done` items of `total`; a total of 0 or below leaves the bar where it is.
    void step(int64_t done, int64_t total);
    void setMessage(const QString& message);
    // True once the user pressed Cancel since the window opened.
    bool cancelled() const;
    // Hides the window before the work ends (nothing more happens when the object goes).
    void hide();

private:
    int mShown = -1; // the bar's position in thousandths, -1 before the first step
    bool mOpen = true;
};
