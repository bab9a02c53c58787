// The clipboard viewer of the Edit menus: a small window of the program's own that shows what
// the clipboard holds (its text, or its picture) and follows every change. There is one; asking
// for it again brings it to the front.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

class ClipboardViewer final : public QDialog {
    Q_OBJECT
public:
    explicit ClipboardViewer(QWidget* parent = nullptr);

    // Shows the clipboard's present content.
    void refresh();

private:
    QStackedWidget* mPages;
    QPlainTextEdit* mText;
    QLabel* mPicture;
    QLabel* mEmpty;
};

// Opens the viewer (or brings the open one to the front) and returns at once; the program goes
// on while it is open.
void ShowClipboardViewer();
