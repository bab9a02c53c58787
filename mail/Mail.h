// The global mail object: four shortcuts, each on a session (and, for the send dialog, a message)
// of its own. It holds nothing between calls.
#pragma once

#include "host/VlmMailApi.h"
#include "mail/MailProviders.h"

#include <QObject>

class Prompter;

class Mail : public QObject, public _Mail {
    Q_OBJECT
    Q_INTERFACES(_Mail)

public:
    // `prompts` goes to every session it makes; without providers they use the library's own
    // (MailProviders::standard).
    static QSharedPointer<Mail> create(Prompter& prompts);
    static QSharedPointer<Mail> create(Prompter& prompts, MailProviders providers);
    // The same as a bare object the caller owns (the class registry's factories).
    static Mail* make(Prompter& prompts);

    void Mail_SendDialog(const QString& Address = QString(), const QString& Subject = QString(),
        const QString& Body = QString(), const QString& Attachments = QString()) override;
    void Mail_CheckNow() override;
    void Mail_Setup() override;
    VlmCollection Mail_Subjects(const VlmCollection& Messages) override;

protected:
    Mail(Prompter& prompts, MailProviders providers);

private:
    Prompter& mPrompts; // for the sessions it makes
    MailProviders mProviders;
};
