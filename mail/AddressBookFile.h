// The local address book: a vCard file (versions 2.1 to 4.0) in the per-user data folder, read
// as a list of names with their e-mail addresses, one entry per address. Lines may be folded and
// end in CR LF or LF; property names may carry a group ("item1.EMAIL") and parameters; values
// are unescaped (\, \; \n \\). Linear in the file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct AddressBookEntry {
    QString name; // FN, else N as "Given Family", else empty
    QString address;
};

namespace AddressBookFile {

// "addressbook.vcf" in the per-user data folder.
QString path();
QList<AddressBookEntry> read(const QByteArray& vcards);
// The entries of the user's file; none when it is missing or unreadable.
QList<AddressBookEntry> load();

} // namespace AddressBookFile
