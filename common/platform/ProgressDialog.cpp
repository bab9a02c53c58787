/*
 * Shows one shared progress window while a long operation keeps the GUI thread busy. Af_Open
 * resets the flag and the bar, SetPercentComplete moves the bar and lets events run, and Af_Hide
 * puts the window away for the next use. Cancel only sets Cancelled and hides the window, so the
 * operation has to poll that flag. mValue keeps the last fraction, against which the next one is
 * compared.
 */
#include "platform/ProgressDialog.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The bar shows the fraction in steps of 1/10000.
constexpr int kBarSteps = 10000;
// Becomes null by itself when the parent deletes the dialog, so instance() then creates a new one.
QPointer<ProgressDialog> gInstance;
} // namespace

ProgressDialog& ProgressDialog::instance(QWidget* parent)
{
    if (!gInstance) {
        gInstance = new ProgressDialog(parent);
        // gInstance is assigned before events run, so a nested call to instance() finds this
        // window and does not create a second.
        QApplication::processEvents();
    }
    return *gInstance;
}

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mMessage(new QLabel(QStringLiteral("Please Wait..."), this))
    , mBar(new QProgressBar(this))
    , mCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(QStringLiteral("Progress"));
    setModal(false);
    mMessage->setObjectName(QStringLiteral("MessageLabel"));
    mMessage->setTextFormat(Qt::PlainText); // file names and the like, never markup
    mMessage->setWordWrap(true);
    mBar->setObjectName(QStringLiteral("ProgressBar"));
    mBar->setRange(0, kBarSteps);
    mBar->setTextVisible(false);
    mCancel->setObjectName(QStringLiteral("CancelButton"));
    // Otherwise Cancel would become the dialog's default button and a stray Enter would cancel the
    // operation.
    mCancel->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(mBar, 1);
    row->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mMessage);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    mBar->setMinimumWidth(284);

    connect(mCancel, &QPushButton::clicked, this, &ProgressDialog::cancelClicked);
}

ProgressDialog::~ProgressDialog()
{
    // The window can be destroyed while still open, for example with its parent, and Af_Hide would
    // then never restore the cursor.
    App_RestoreCursor();
}

void ProgressDialog::Af_Open(const QString& Title_zs, const QString& Message_zs, bool AllowCancel)
{
    App_ShowWaitCursor(QString());
    // The instance is shared: a Cancel left over from the previous operation would otherwise end
    // this one.
    Cancelled = false;
    mCancel->setEnabled(AllowCancel);
    setBar(0);
    setWindowTitle(Title_zs);
    SetMessageLabel(Message_zs);
    // Centred with sizeHint(), since the window may not have its final size before it is first
    // shown.
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - QPoint(sizeHint().width() / 2, sizeHint().height() / 2));
    show();
}

void ProgressDialog::Af_Hide()
{
    App_RestoreCursor();
    setBar(0);
    // Cancelled is left as it is, so the operation can still read it after the window is gone.
    hide();
}

void ProgressDialog::SetPercentComplete(float Percent_zi)
{
    const QString proc = QStringLiteral("SetPercentComplete");
    guarded(proc, [&] {
        // 0 and 1 themselves are valid. Values outside are reported and clamped, so 1.2 shows a
        // full bar.
        if (Percent_zi < 0) {
            Debug_Programmer(QStringLiteral("Attempt to set the progress indicator below 0."), proc);
            setBar(0);
        } else if (Percent_zi > 1) {
            Debug_Programmer(QStringLiteral("Attempt to set the progress indicator above 1."), proc);
            setBar(1);
        } else {
            // Going back is reported but still carried out: after 0.6, a call with 0.4 moves the
            // bar back to 0.4.
            if (mValue > Percent_zi)
                Debug_Programmer(
                    QStringLiteral("Attempt to set the progress indicator below its current value."), proc);
            setBar(Percent_zi);
        }
        // Lets the bar repaint and a click on Cancel arrive while the operation runs. Other
        // handlers can run here too, so callers must expect re-entry.
        QApplication::processEvents();
    });
}

void ProgressDialog::SetMessageLabel(const QString& MessageString)
{
    // Runs no events itself: the new text is painted when events are next processed, for instance
    // by SetPercentComplete.
    mMessage->setText(MessageString);
}

void ProgressDialog::setBar(float fraction)
{
    mValue = fraction;
    // A fraction of 0.25 becomes step 2500; mValue keeps the unrounded number.
    mBar->setValue(qRound(fraction * kBarSteps));
}

void ProgressDialog::cancelClicked()
{
    Cancelled = true;
    // reject() checks this state, so Esc has no effect either until an Af_Open allows cancelling
    // again.
    mCancel->setEnabled(false);
    Af_Hide();
}

void ProgressDialog::reject()
{
    // Esc presses Cancel, and only while Cancel is allowed.
    if (mCancel->isEnabled())
        mCancel->click();
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    // The window has no close box; only Cancel ends it.
    event->ignore();
}
