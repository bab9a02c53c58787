// What the mail library serves the program's windows, reached through the program's mail
// component (libvlmmail.so, loaded at first use): the Tools menu's mail set-up and the address
// book that the trigger's E-mail dialog picks recipients from.
#pragma once

#include <QStringList>
#include <optional>

// The mail library's set-up dialog. Without the library the user has been told why.
void MailServices_Setup();

// The mail library's address book: the addresses the user picked there, in order (empty when
// nobody was picked), or nothing when it could not be shown (the user has been told why).
std::optional<QStringList> MailServices_PickAddresses();
