/*
 * Shows the address entries in a two-column list and returns those the user selected. The static
 * pick() is the way in: it builds the dialog, runs it modally and, once it was accepted, asks
 * picked() for the result. Rows and mEntries are matched by position alone, so the two must keep
 * the same order.
 */
#include "mail/frmAddressBook.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

frmAddressBook::frmAddressBook(const QList<AddressBookEntry>& entries, const QString& file, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mEntries(entries)
{
    setObjectName(QStringLiteral("frmAddressBook"));
    setWindowTitle(QStringLiteral("Address Book"));
    // With no entries the hint names the file to fill. Its text can be selected with the mouse, so
    // the path can be copied.
    auto* hint = new QLabel(entries.isEmpty()
            ? QLatin1String("The address book has no addresses yet. It is the vCard file\n") + file
            : QStringLiteral("Pick the recipients (Ctrl or Shift for several):"));
    hint->setObjectName(QStringLiteral("LblHint"));
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LstAddresses = new QTreeWidget;
    LstAddresses->setObjectName(QStringLiteral("LstAddresses"));
    LstAddresses->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("E-mail Address") });
    LstAddresses->setRootIsDecorated(false);
    LstAddresses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstAddresses->setAllColumnsShowFocus(true);
    // Row i shows entry i, which picked() relies on. The tree owns its items.
    for (const AddressBookEntry& e : entries)
        new QTreeWidgetItem(LstAddresses, { e.name, e.address });
    LstAddresses->resizeColumnToContents(0);
    // Adds 24 pixels of room and keeps at least 160: a content width of 100 gives 160, one of 200
    // gives 224.
    LstAddresses->setColumnWidth(0, std::max(LstAddresses->columnWidth(0) + 24, 160));
    LstAddresses->header()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click accepts the dialog just as OK does.
    connect(LstAddresses, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(LstAddresses, 1);
    layout->addWidget(buttons);
    resize(460, 340);
}

QList<AddressBookEntry> frmAddressBook::picked() const
{
    QList<AddressBookEntry> out;
    for (int i = 0; i < LstAddresses->topLevelItemCount(); ++i) {
        // Turning on sorting in the list would break this match and return the wrong addresses.
        if (LstAddresses->topLevelItem(i)->isSelected())
            out << mEntries.at(i);
    }
    return out;
}

QList<AddressBookEntry> frmAddressBook::pick(const QList<AddressBookEntry>& entries, const QString& file)
{
    frmAddressBook dialog(entries, file, QApplication::activeWindow());
    // Cancel and OK without a selection both give an empty list, so a caller cannot tell them
    // apart.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.picked();
}
