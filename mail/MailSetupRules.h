// The rules of the mail set-up dialog without its window: which controls the provider and the
// login box enable, what refuses OK, the time-out's caption and which profile is selected.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct MailSetupEnabling {
    bool smtpControls = false; // the SMTP account's boxes, the time-out and the login box
    bool profiles = false; // the mail-client profile list
    bool account = false; // the login name and password
};

namespace MailSetupRules {

MailSetupEnabling enabling(bool smtpOn, bool authenticationChecked);

// The message that keeps the dialog open, or none. Only with the SMTP provider chosen, in this
// order: an empty address, an empty server, a port that is no number from 1 to 32767 (the
// largest port the settings can store).
std::optional<QString> refusal(bool smtpOn, const QString& emailAddress, const QString& server, const QString& port);

// "60 Seconds".
QString timeOutText(int seconds);

// The entry to select: the stored profile when the list of profiles holds it, else "Default".
QString profileToSelect(const QString& stored, const QStringList& profiles);

// The texts the dialog shows.
extern const QString kTitle; // "Mail Settings"
extern const QString kMessageTitle; // "VlmMail"
extern const QString kDefaultProfile; // "Default"

} // namespace MailSetupRules
