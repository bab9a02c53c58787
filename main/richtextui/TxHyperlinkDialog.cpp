/*
 * Asks for the display text and address of a link in a modal dialog. Inserting and editing share
 * one routine and differ only in the caption and the address shown first. The strings passed in
 * supply the starting values and receive the entries, while a flag set by the buttons tells OK
 * from Cancel.
 */
#include "richtextui/TxHyperlinkDialog.h"
#include "richtextui/TxDialogButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TxHyperlinkDialog::TxHyperlinkDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TxHyperlinkDialog"));
    TxtDisplay = new QLineEdit(this);
    TxtDisplay->setObjectName(QStringLiteral("TxtDisplay"));
    TxtURL = new QLineEdit(QStringLiteral("http://"), this);
    TxtURL->setObjectName(QStringLiteral("TxtURL"));
    TxtDisplay->setMinimumWidth(320);

    auto* form = new QFormLayout;
    form->addRow(tr("Text to display:"), TxtDisplay);
    form->addRow(tr("URL:"), TxtURL);

    const TxDialogButtons okCancel = TxDialog_OkCancelButtons(this);
    QDialogButtonBox* buttons = okCancel.box;
    cmdOK = okCancel.ok;
    cmdCancel = okCancel.cancel;
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        mCancelled = false;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Escape and the window's close button count as Cancel.
    connect(this, &QDialog::rejected, this, [this] { mCancelled = true; });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The window keeps to the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TxHyperlinkDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set at each showing, so a dialog opened again starts in the text field too.
    TxtDisplay->setFocus();
}

bool TxHyperlinkDialog::open(
    const QString& caption, QString& displayText, QString& address, const QString& startAddress)
{
    // Reset because the same dialog can be opened again after a Cancel.
    mCancelled = false;
    setWindowTitle(caption);
    TxtDisplay->setText(displayText);
    TxtURL->setText(startAddress);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    exec();
    // Both strings are written back even after Cancel, so callers must test the result before
    // using them.
    displayText = TxtDisplay->text();
    address = TxtURL->text();
    return !mCancelled;
}

bool TxHyperlinkDialog::Af_Insert(QString& displayText, QString& address)
{
    return open(tr("Insert Hyperlink"), displayText, address, QStringLiteral("http://"));
}

bool TxHyperlinkDialog::Af_Edit(QString& displayText, QString& address)
{
    // The address is both the starting value and the result; this works because open shows it
    // before writing to it.
    return open(tr("Edit Hyperlink"), displayText, address, address);
}
