// The main window's entries that the mail library serves: the Tools menu's mail set-up, and the
// send window that the designer's Send To and every other sender of the program open.
#pragma once

#include <QString>
#include <QStringList>

// Fills the main window's mail entries with the library's Mail object (loaded at first use).
void MailServices_Install();

// A new message for the user to complete and send, through the provider chosen in Mail Setup:
// the desktop mail program's send window, or the library's own window and then its SMTP (or
// Notes) sender with its status window. The attachments go to the library as one text split at
// "|"; a path holding "|" is refused by the callers before it gets here.
void MailServices_SendDialog(
    const QString& address, const QString& subject, const QString& body, const QStringList& attachments);
