#include "launcher/SplashScreen.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>

SplashScreen::SplashScreen(const QPixmap& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , mPicture(new QLabel(this))
{
    // The splash window type keeps it out of the task bar; frameless removes border and title.
    setObjectName(QStringLiteral("frmSplashScreen"));
    setWindowTitle(QStringLiteral("Velmora Quorvex"));

    mPicture->setObjectName(QStringLiteral("Picture1"));
    mPicture->setFrameShape(QFrame::NoFrame);
    mPicture->setContentsMargins(0, 0, 0, 0);
    mPicture->setPixmap(picture);
    mPicture->move(0, 0);
    mPicture->adjustSize();
    setFixedSize(mPicture->size());
}

void SplashScreen::showEvent(QShowEvent* event)
{
    // Centred on the screen the first time only; the user may have moved it since.
    if (!mPlaced) {
        mPlaced = true;
        if (const QScreen* s = screen()) {
            QRect r(QPoint(), size());
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QWidget::showEvent(event);
}
