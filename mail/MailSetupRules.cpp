#include "mail/MailSetupRules.h"

#include "host/Runtime.h"
#include "mail/core/MailNumbers.h"

namespace MailSetupRules {

const QString kTitle = QStringLiteral("Mail Settings");
const QString kMessageTitle = QStringLiteral("VlmMail");
const QString kDefaultProfile = QStringLiteral("Default");

MailSetupEnabling enabling(bool smtpOn, bool authenticationChecked)
{
    return { smtpOn, !smtpOn, smtpOn && authenticationChecked };
}

std::optional<QString> refusal(bool smtpOn, const QString& emailAddress, const QString& server, const QString& port)
{
    if (!smtpOn)
        return std::nullopt;
    if (emailAddress.isEmpty())
        return QStringLiteral("Please Enter a valid E-mail Address");
    if (server.isEmpty())
        return QStringLiteral("Please Enter a valid SMTP Server");
    // A number that does not fit the stored 16-bit port would fail the save after the dialog
    // closed, and the user would never hear of it: it is refused here with the port's message.
    const bool validPort = MailNumbers::isNumber(port) && [&] {
        const double value = Rt::roundHalfEven(MailNumbers::value(port));
        return value >= 1 && value <= Rt::kInt16Max;
    }();
    if (!validPort)
        return QStringLiteral("Please Enter a valid SMTP Port Number");
    return std::nullopt;
}

QString timeOutText(int seconds)
{
    return QString::number(seconds) + QLatin1String(" Seconds");
}

QString profileToSelect(const QString& stored, const QStringList& profiles)
{
    return profiles.contains(stored) ? stored : kDefaultProfile;
}

} // namespace MailSetupRules
