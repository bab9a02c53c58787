// The window every long mail job shows: a status line, a progress bar, Stop and Hide, and the
// list of errors of single messages. Without errors it disappears when the job ends; with errors
// it stays with the list until the user closes it. Hide puts the job into the notification area.
// A top-level window of its own (no parent), which deletes itself when it closes; the window that
// was active when its job started owns it, so that it stays in front of that window until it is
// closed. The main window's Window List offers it (host/ListedWindow.h). The senders reach it
// through the status interface (MailStatus) that jobs() hands them.
#pragma once

#include "mail/MailTray.h"
#include "mail/core/MailStatus.h"

#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class frmSysTray;

class frmStatus : public QWidget {
    Q_OBJECT

public:
    explicit frmStatus(MailTrayFactory tray = systemMailTray());
    ~frmStatus() override;

    // A new status window for every job a sender starts, as the sender's MailStatus; the window
    // stays with its errors after the job as the user needs it, whatever the sender does.
    static MailStatusFactory jobs(MailTrayFactory tray = systemMailTray());

    // Set by Stop, cleared by Af_Open; the senders poll it.
    bool Cancelled = false;

    // Clears the stop flag, empties the bar (0 of 100), shows the message, hides the error
    // caption and shows the window in front, active.
    void Af_Open(const QString& Message);
    void SetTotal(int Total);
    void SetStatus(const QString& Message);
    // One more message done: "Reading message n of m..." when pState is not 0, else
    // "Sending message n of m...".
    void NextMessage(int32_t pState);
    // A new last row of the error list.
    void LogError(const QString& ErrorMessage);
    // Clears the status, logs the text and finishes (the status line stays empty).
    void Fail(const QString& ErrorMessage);
    // Finishes the job: removes the tray icon; closes the window when no error was logged, else
    // shows the error caption, the count of errors in the status line (finishedText) and the
    // window in front, active, with Stop disabled.
    void Af_Hide();
    // The status line of a job that ended with errors.
    static QString finishedText(int errors);

    // The tray icon while the job is hidden there.
    frmSysTray* TrayWindow() const { return mTray.get(); }

    static const QString kErrorsCaption;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CmdStop_Click();
    void CmdHide_Click();
    void dropTray();
    void finish(bool tellTheEnd);
    void keepOverOwner();
    bool running() const;

    MailTrayFactory mTrayFactory;
    std::unique_ptr<frmSysTray> mTray;
    bool mClosingByProgram = false;
    QLabel* LblErrors = nullptr;
    QLabel* LblStatus = nullptr;
    QProgressBar* ProgBar = nullptr;
    QPushButton* CmdStop = nullptr;
    QPushButton* CmdHide = nullptr;
    QTableWidget* FG = nullptr;
};
