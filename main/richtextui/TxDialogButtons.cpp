/*
 * Builds the button box as a child of the dialog, so Qt deletes it and both buttons with the
 * dialog; the returned struct holds plain pointers that must not be deleted.
 */
#include "richtextui/TxDialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

TxDialogButtons TxDialog_OkCancelButtons(QDialog* dialog)
{
    TxDialogButtons buttons;
    buttons.box = new QDialogButtonBox(dialog);
    buttons.ok = buttons.box->addButton(QDialog::tr("OK"), QDialogButtonBox::AcceptRole);
    buttons.ok->setObjectName(QStringLiteral("cmdOK"));
    buttons.ok->setDefault(true);
    buttons.cancel = buttons.box->addButton(QDialog::tr("Cancel"), QDialogButtonBox::RejectRole);
    buttons.cancel->setObjectName(QStringLiteral("cmdCancel"));
    return buttons;
}
