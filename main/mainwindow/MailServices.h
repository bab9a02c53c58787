// What the mail library serves the program's windows, reached through the program's mail
// component (libvlmmail.so, loaded at first use): the Tools menu's mail set-up and the address
// book that the trigger's E-mail dialog picks recipients from.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The mail library's set-up dialog. Without the library the user has been told why.
void MailServices_Setup();

// The mail library's address book: the addresses the user picked there, in order (empty when
// nobody was picked), or nothing when it could not be shown (the user has been told why).
std::optional<QStringList> MailServices_PickAddresses();

// A new message for the user to complete and send, through the provider chosen in Mail Setup:
// the desktop mail program's send window, or the library's own window and then its SMTP (or
// Notes) sender with its status window. The attachments go to the library as one text split at
// "|"; a path holding "|" is refused by the callers before it gets here.
void MailServices_SendDialog(
    const QString& address, const QString& subject, const QString& body, const QStringList& attachments);
