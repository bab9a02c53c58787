// The launcher's only window: a borderless splash that shows one picture and takes its size.
#pragma once

#include <QWidget>

class QLabel;
class QPixmap;

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    // The window sizes itself to the picture, whatever size the picture has.
    explicit SplashScreen(const QPixmap& picture, QWidget* parent = nullptr);

    QLabel* picture() const { return mPicture; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* mPicture;
    bool mPlaced = false;
};
