// What a long mail job tells the user while it runs (a status line, a bar of messages done, the
// errors of single messages) and the user's Stop. The senders report through this interface and
// never make a window: whoever makes a sender hands it the status of each job (the library's
// status window for the program, a recording one in tests, or none, so that a job shows nothing
// and runs to its end).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class MailStatus {
public:
    virtual ~MailStatus() = default;
    // Clears the stop, empties the bar and shows the message.
    virtual void Af_Open(const QString& Message) = 0;
    virtual void SetTotal(int Total) = 0;
    virtual void SetStatus(const QString& Message) = 0;
    // One more message done: "Reading message n of m..." when pState is not 0, else "Sending
    // message n of m...".
    virtual void NextMessage(int32_t pState) = 0;
    // One more error of a single message.
    virtual void LogError(const QString& ErrorMessage) = 0;
    // The job failed as a whole: the text joins the errors and the job ends.
    virtual void Fail(const QString& ErrorMessage) = 0;
    // The job ended; what it shows of its errors stays for the user.
    virtual void Af_Hide() = 0;
    // True once the user pressed Stop since Af_Open.
    virtual bool Cancelled() const = 0;
};

// The status of a new job; a factory that is empty, or gives nothing, shows nothing.
using MailStatusFactory = std::function<std::shared_ptr<MailStatus>()>;
