// The address book the trigger's E-mail dialog picks recipients from. The rule dialogs link no
// mail library: the program's composition root makes this once, bound to the mail library's
// address book (MailServices_PickAddresses), and hands it to the dialogs; tests hand a fake.
#pragma once

#include <QStringList>
#include <functional>
#include <optional>

struct AddressBookService {
    // Shows the address book and gives the addresses the user picked, in order (empty when the
    // user picked nobody), or nothing when the address book could not be shown (the mail
    // library has told the user why).
    std::function<std::optional<QStringList>()> pick;
};
