// The address book the trigger's E-mail dialog picks recipients from. The rule dialogs link no
// mail library: the program fills this entry over the mail library's address book at start-up;
// tests install a fake and put back what was there.
#pragma once

#include <QStringList>
#include <functional>
#include <optional>

struct AddressBookService {
    // Shows the address book and gives the addresses the user picked, in order (empty when the
    // user picked nobody), or nothing when the address book could not be shown (the mail
    // library has told the user why). Empty while the program has no address book.
    std::function<std::optional<QStringList>()> pick;
};

AddressBookService& addressBookService();
