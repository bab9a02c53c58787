#include "presentations/ModalProgress.h"

#include <QApplication>
#include <QWidget>

ModalProgress::ModalProgress()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != QLatin1String("ProgressDialog") || !window->isVisible()
            || window->windowModality() != Qt::NonModal)
            continue;
        // The modality of a window takes effect when it is shown.
        window->hide();
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        mWindow = window;
        return;
    }
}

ModalProgress::~ModalProgress()
{
    if (!mWindow)
        return;
    const bool shown = mWindow->isVisible();
    mWindow->hide();
    mWindow->setWindowModality(Qt::NonModal);
    if (shown)
        mWindow->show(); // the walk's progress object hides it when it goes
}
