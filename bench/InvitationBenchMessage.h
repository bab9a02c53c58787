#pragma once
// The invitation the mailing benchmarks send: a 1.5 KB message with five placeholders, the same
// for the invitation's own list and for the master panel, so that their figures compare.
#include <QString>

inline const QString kInvitationBenchSubject = QStringLiteral("Your opinion counts, %First Name%");

inline QString invitationBenchBody()
{
    QString text = QStringLiteral("Dear %First Name% %Last Name%,\n\n");
    const QString filler = QStringLiteral(
        "We would like to hear how our service worked for you this year. The survey takes about ten minutes "
        "and every answer is kept confidential.\n");
    while (text.size() < 1300)
        text += filler;
    text += QStringLiteral("\nPlease answer at %URL% (your number is %Index%; phone on file: %Phone%).\n\n"
                           "Thank you,\nThe Survey Team\n");
    return text;
}
