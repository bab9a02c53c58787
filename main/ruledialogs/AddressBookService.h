// The address book the trigger's E-mail dialog picks recipients from. The rule dialogs link no
// mail library: the program's composition root binds this entry to the mail library's address book
// (MailServices_PickAddresses); tests install a fake and put back what was there.
#pragma once

#include <QStringList>
#include <functional>
#include <optional>

struct AddressBookService {
    // Shows the address book and gives the addresses the user picked, in order (empty when the
    // user picked nobody), or nothing when the address book could not be shown (the mail
    // library has told the user why). Empty only in a test that clears it.
    std::function<std::optional<QStringList>()> pick;
};

AddressBookService& addressBookService();
