// The local address book's dialog: the names and addresses of the user's vCard file, from which
// the user picks recipients.
#pragma once

#include "mail/AddressBookFile.h"

#include <QDialog>
#include <QList>

class QTreeWidget;

class frmAddressBook : public QDialog {
    Q_OBJECT

public:
    frmAddressBook(const QList<AddressBookEntry>& entries, const QString& file, QWidget* parent);

    // The entries picked, in the list's order.
    QList<AddressBookEntry> picked() const;

    // Shows the dialog modally over the active window: the entries picked, none after Cancel.
    static QList<AddressBookEntry> pick(const QList<AddressBookEntry>& entries, const QString& file);

private:
    QList<AddressBookEntry> mEntries;
    QTreeWidget* LstAddresses = nullptr;
};
