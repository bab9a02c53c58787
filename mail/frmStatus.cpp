#include "mail/frmStatus.h"

#include "host/ListedWindow.h"
#include "mail/core/Helpers.h"
#include "mail/frmSysTray.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

// The caption's spelling is the one users of the mailer have always seen.
const QString frmStatus::kErrorsCaption = QStringLiteral("Some errors occured while processing the requested tasks. "
                                                         "Please review the list of errors below for more details.");

namespace {

template <class T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A job's status over its window: the window may have gone (the user closed it after the job),
// so every call looks first.
class StatusWindowJob final : public MailStatus {
public:
    explicit StatusWindowJob(frmStatus* window)
        : mWindow(window)
    {
    }
    void Af_Open(const QString& Message) override
    {
        if (mWindow)
            mWindow->Af_Open(Message);
    }
    void SetTotal(int Total) override
    {
        if (mWindow)
            mWindow->SetTotal(Total);
    }
    void SetStatus(const QString& Message) override
    {
        if (mWindow)
            mWindow->SetStatus(Message);
    }
    void NextMessage(int32_t pState) override
    {
        if (mWindow)
            mWindow->NextMessage(pState);
    }
    void LogError(const QString& ErrorMessage) override
    {
        if (mWindow)
            mWindow->LogError(ErrorMessage);
    }
    void Fail(const QString& ErrorMessage) override
    {
        if (mWindow)
            mWindow->Fail(ErrorMessage);
    }
    void Af_Hide() override
    {
        if (mWindow)
            mWindow->Af_Hide();
    }
    bool Cancelled() const override { return mWindow && mWindow->Cancelled; }

private:
    QPointer<frmStatus> mWindow;
};

} // namespace

MailStatusFactory frmStatus::jobs(MailTrayFactory tray)
{
    return [tray]() -> std::shared_ptr<MailStatus> { return std::make_shared<StatusWindowJob>(new frmStatus(tray)); };
}

frmStatus::frmStatus(MailTrayFactory tray)
    // A dialog window: window managers keep it in front of the window it is transient for (its
    // owner, keepOverOwner).
    : QWidget(nullptr,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , mTrayFactory(std::move(tray))
{
    mailGuarded(QStringLiteral("frmStatus.Form_Load"), [&] {
        setObjectName(QStringLiteral("frmStatus"));
        setWindowTitle(QStringLiteral("Mailer"));
        setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
        setAttribute(Qt::WA_DeleteOnClose);
        // The main window's Window List offers it beside the documents.
        setProperty(kListedWindowProperty, true);

        LblErrors = named(new QLabel(kErrorsCaption), "LblErrors");
        LblErrors->setAlignment(Qt::AlignCenter);
        LblErrors->setWordWrap(true);
        QSizePolicy keep = LblErrors->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        LblErrors->setSizePolicy(keep);
        LblStatus = named(new QLabel, "LblStatus");
        ProgBar = named(new QProgressBar, "ProgBar");
        ProgBar->setTextVisible(false);
        CmdStop = named(new QPushButton(QStringLiteral("&Stop")), "CmdStop");
        CmdHide = named(new QPushButton(QStringLiteral("&Hide")), "CmdHide");
        CmdHide->setDefault(true);
        CmdStop->setAutoDefault(false);
        FG = named(new QTableWidget(0, 1), "FG");
        FG->horizontalHeader()->hide();
        FG->verticalHeader()->hide();
        FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FG->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Each error whole, whatever its length: the one column fills the list and a long error
        // (a refused recipient with the server's reply) wraps onto lines of its own.
        FG->setWordWrap(true);
        FG->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        FG->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        FG->setShowGrid(false);

        auto* bar = new QVBoxLayout;
        bar->addWidget(LblStatus);
        bar->addWidget(ProgBar);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(CmdStop);
        buttons->addWidget(CmdHide);
        auto* middle = new QHBoxLayout;
        middle->addLayout(bar, 1);
        middle->addSpacing(12);
        middle->addLayout(buttons);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(LblErrors);
        layout->addLayout(middle);
        layout->addWidget(FG, 1);
        setFixedSize(520, 352);

        connect(CmdStop, &QPushButton::clicked, this, &frmStatus::CmdStop_Click);
        connect(CmdHide, &QPushButton::clicked, this, &frmStatus::CmdHide_Click);
    });
}

frmStatus::~frmStatus() = default;

bool frmStatus::running() const
{
    return CmdStop->isEnabled();
}

void frmStatus::Af_Open(const QString& Message)
{
    mailGuarded(QStringLiteral("frmStatus.Af_Open"), [&] {
        Cancelled = false;
        ProgBar->setRange(0, 100);
        ProgBar->setValue(0);
        LblStatus->setText(Message);
        LblErrors->hide();
        CmdStop->setEnabled(true);
        keepOverOwner();
        show();
        // The job's window comes in front of the window that started it.
        raise();
        activateWindow();
        QCoreApplication::processEvents();
    });
}

void frmStatus::keepOverOwner()
{
    // The window of the program that started the job owns it: the window manager keeps it in
    // front of that window (and of the message the program shows over it when the job ends)
    // until it is closed. It stays a window of its own, which its owner's closing does not take
    // with it.
    if (windowHandle() && windowHandle()->transientParent())
        return;
    QWidget* owner = QApplication::activeWindow();
    // A dialog that started the job closes before the job's window does: its own owner holds.
    while (owner && owner->windowType() == Qt::Dialog && owner->parentWidget())
        owner = owner->parentWidget()->window();
    // No window is active while the one that asked for the job (a choice of the kind of
    // mailing) has just closed: the program's main window owns it then.
    if (!owner || owner == this) {
        owner = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != this && top->isVisible() && qobject_cast<QMainWindow*>(top)) {
                owner = top;
                break;
            }
        }
    }
    if (!owner || !owner->windowHandle())
        return;
    winId();
    if (QWindow* own = windowHandle())
        own->setTransientParent(owner->windowHandle());
}

void frmStatus::SetTotal(int Total)
{
    ProgBar->setMaximum(Total);
}

void frmStatus::SetStatus(const QString& Message)
{
    LblStatus->setText(Message);
}

void frmStatus::NextMessage(int32_t pState)
{
    mailGuarded(QStringLiteral("frmStatus.NextMessage"), [&] {
        ProgBar->setValue(ProgBar->value() + 1);
        const QString count = QString::number(ProgBar->value()) + QLatin1String(" of ")
            + QString::number(ProgBar->maximum()) + QLatin1String("...");
        LblStatus->setText(
            (pState != 0 ? QLatin1String("Reading message ") : QLatin1String("Sending message ")) + count);
    });
}

void frmStatus::LogError(const QString& ErrorMessage)
{
    mailGuarded(QStringLiteral("frmStatus.LogError"), [&] {
        const int row = FG->rowCount();
        FG->insertRow(row);
        FG->setItem(row, 0, new QTableWidgetItem(ErrorMessage));
        FG->resizeRowToContents(row);
    });
}

void frmStatus::Fail(const QString& ErrorMessage)
{
    LblStatus->clear();
    LogError(ErrorMessage);
    finish(false);
}

void frmStatus::dropTray()
{
    mTray.reset();
}

void frmStatus::Af_Hide()
{
    finish(true);
}

QString frmStatus::finishedText(int errors)
{
    return QLatin1String("Finished with ") + QString::number(errors)
        + (errors == 1 ? QLatin1String(" error, listed below.") : QLatin1String(" errors, listed below."));
}

void frmStatus::finish(bool tellTheEnd)
{
    mailGuarded(QStringLiteral("frmStatus.Af_Hide"), [&] {
        dropTray();
        if (FG->rowCount() == 0) {
            mClosingByProgram = true;
            close();
            return;
        }
        // The last step of the job ("Disconnecting...") is over: the line says how it ended.
        if (tellTheEnd)
            LblStatus->setText(finishedText(FG->rowCount()));
        LblErrors->show();
        CmdStop->setEnabled(false);
        // The rows wrap to the list's width, known once the caption takes its room.
        FG->resizeRowsToContents();
        show();
        raise();
        activateWindow();
    });
}

void frmStatus::CmdStop_Click()
{
    Cancelled = true;
}

void frmStatus::CmdHide_Click()
{
    if (!running()) {
        mClosingByProgram = true;
        close();
        return;
    }
    // While the job runs the window only hides, keeping its progress and errors; where the
    // desktop has a notification area an icon brings it back.
    if (!mTray) {
        if (std::unique_ptr<MailTrayIcon> icon = mTrayFactory ? mTrayFactory() : nullptr) {
            mTray = std::make_unique<frmSysTray>(this, std::move(icon));
            connect(mTray.get(), &frmSysTray::restored, this, [this] {
                QMetaObject::invokeMethod(
                    this, [this] { dropTray(); }, Qt::QueuedConnection);
            });
        }
    }
    hide();
}

void frmStatus::closeEvent(QCloseEvent* event)
{
    if (mClosingByProgram || !running()) {
        dropTray();
        event->accept();
        return;
    }
    // The close box while a job runs does what Hide does.
    event->ignore();
    CmdHide_Click();
}

void frmStatus::keyPressEvent(QKeyEvent* event)
{
    // Hide is the window's default and cancel button: Enter and Esc press it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        CmdHide->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
