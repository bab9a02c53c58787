// A walk over a presentation's slides blocks the program's other windows while it runs: the
// progress window it opened becomes application modal, so a click on the slide list or on another
// window cannot change what the walk works on; only the progress window's own Cancel is pressed.
// The progress window is modeless again when the object goes.
#pragma once

#include <QPointer>

class QWidget;

class ModalProgress {
public:
    // Makes the program's progress window ("ProgressDialog") application modal when it is shown
    // (opened by the AppProgress made before this object); nothing when none is shown.
    ModalProgress();
    ~ModalProgress();
    ModalProgress(const ModalProgress&) = delete;
    ModalProgress& operator=(const ModalProgress&) = delete;

private:
    QPointer<QWidget> mWindow;
};
