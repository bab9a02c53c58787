/*
 * Shows the clipboard on one of three stacked pages: text, picture or an empty notice. The
 * constructor builds the pages, connects the clipboard's change signal to refresh, and calls
 * refresh once for the content already there. ShowClipboardViewer keeps the single window and
 * makes a new one after the old one was closed.
 */
#include "platform/ClipboardViewer.h"

#include "platform/FormSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

ClipboardViewer::ClipboardViewer(QWidget* parent)
    : QDialog(parent, Qt::Window)
    , mPages(new QStackedWidget(this))
    , mText(new QPlainTextEdit(this))
    , mPicture(new QLabel(this))
    , mEmpty(new QLabel(QStringLiteral("The clipboard is empty."), this))
{
    setObjectName(QStringLiteral("ClipboardViewer"));
    setWindowTitle(QStringLiteral("Clipboard Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    mText->setObjectName(QStringLiteral("ClipboardText"));
    mText->setReadOnly(true);
    mPicture->setObjectName(QStringLiteral("ClipboardPicture"));
    mPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(mPicture);
    scroll->setWidgetResizable(true);
    mEmpty->setObjectName(QStringLiteral("ClipboardEmpty"));
    mEmpty->setAlignment(Qt::AlignCenter);
    // The order of these three calls fixes the page numbers refresh uses: 0 text, 1 picture, 2
    // empty.
    mPages->addWidget(mText);
    mPages->addWidget(scroll);
    mPages->addWidget(mEmpty);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mPages);
    resize(FormSupport_TwipsToPixelsX(this, 7200), FormSupport_TwipsToPixelsY(this, 5400));

    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardViewer::refresh);
    refresh();
}

void ClipboardViewer::refresh()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Pictures are tested first, so content offered as both picture and text shows as a picture.
    if (data && data->hasImage()) {
        mPicture->setPixmap(QPixmap::fromImage(qvariant_cast<QImage>(data->imageData())));
        mPages->setCurrentIndex(1);
    } else if (data && data->hasText()) {
        mText->setPlainText(data->text());
        mPages->setCurrentIndex(0);
    } else {
        mPages->setCurrentIndex(2);
    }
}

void ShowClipboardViewer()
{
    static QPointer<ClipboardViewer> viewer;
    // Closing deletes the window (WA_DeleteOnClose), which resets the QPointer to null, so a
    // closed viewer is never reused.
    if (!viewer)
        viewer = new ClipboardViewer(FormSupport_MainWindow());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
