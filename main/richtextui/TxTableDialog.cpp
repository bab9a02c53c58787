/*
 * Asks for a table's rows and columns from two fixed lists. Af_Open resets the lists, runs the
 * dialog modally and then reads the outcome from mCancelled, mRows and mColumns, which the button
 * handlers set before they end the loop. The dialog can be opened again, since nothing from an
 * earlier run is kept.
 */
#include "richtextui/TxTableDialog.h"
#include "appenv/HtmlHelp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The coloured bar along the dialog's left edge.
QPixmap barPicture()
{
    QPixmap bar(12, 96);
    QPainter p(&bar);
    QLinearGradient g(0, 0, 0, bar.height());
    g.setColorAt(0, QColor(40, 80, 160));
    g.setColorAt(1, QColor(140, 180, 230));
    p.fillRect(bar.rect(), g);
    return bar;
}

// Entry n stands at index n - 1, so index 1 shows 2. The list therefore needs a last number of at
// least 2.
QComboBox* numberList(QWidget* parent, const char* name, int last)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    for (int n = 1; n <= last; ++n)
        list->addItem(QString::number(n));
    list->setCurrentIndex(1);
    return list;
}

} // namespace

TxTableDialog::TxTableDialog(Prompter& prompts, HelpViewer* helpViewer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TxTableDialog"));
    setWindowTitle(tr("Insert Table"));
    picBar = new QLabel(this);
    picBar->setObjectName(QStringLiteral("picBar"));
    picBar->setPixmap(barPicture());
    cboColumns = numberList(this, "cboColumns", 12);
    cboRows = numberList(this, "cboRows", 50);

    auto* form = new QFormLayout;
    auto* columnsLabel = new QLabel(tr("&Columns"), this);
    columnsLabel->setBuddy(cboColumns);
    auto* rowsLabel = new QLabel(tr("&Rows"), this);
    rowsLabel->setBuddy(cboRows);
    form->addRow(columnsLabel, cboColumns);
    form->addRow(rowsLabel, cboRows);

    btnOK = new QPushButton(tr("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The numbers are taken from the shown texts before accept() ends the loop in Af_Open.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        mCancelled = false;
        mRows = cboRows->currentText().toInt();
        mColumns = cboColumns->currentText().toInt();
        accept();
    });
    // Escape calls reject() without passing here; that case is covered by the value Af_Open sets
    // beforehand.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        mCancelled = true;
        reject();
    });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picBar, 0, Qt::AlignTop);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // Keeps the window at its layout's size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // F1 reaches the dialog whichever of its controls has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    // The prompter is captured by reference and the viewer as a pointer, so both must live as long
    // as the dialog.
    connect(help, &QShortcut::activated, this,
        [&prompts, helpViewer] { HtmlHelp_F1Show(prompts, helpViewer, 112, QStringLiteral("XX/I/Table")); });
}

// Without a control box the dialog closes only through its buttons (Escape is Cancel's key).
void TxTableDialog::closeEvent(QCloseEvent* event)
{
    // Requests from the window system, such as Alt+F4, are refused; closing from code still works.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Both arguments are outputs only: their values on entry are not read, and they are overwritten
// after Cancel too, so the caller must go by the result.
bool TxTableDialog::Af_Open(int& rows, int& columns)
{
    // Cancelled is assumed until OK says otherwise, so every other way out counts as Cancel.
    mCancelled = true;
    cboColumns->setCurrentIndex(1);
    cboRows->setCurrentIndex(1);
    // Centres on the parent's top-level window, not on the parent widget itself, which may be a
    // small part of it.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    exec();
    // Only the OK handler has filled the two members, so after Cancel they are read from the lists
    // here.
    if (mCancelled) {
        mRows = cboRows->currentText().toInt();
        mColumns = cboColumns->currentText().toInt();
    }
    rows = mRows;
    columns = mColumns;
    return !mCancelled;
}
