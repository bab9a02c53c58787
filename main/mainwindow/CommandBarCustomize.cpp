/*
 * The list in the dialog is a working copy of the bar's state. The constructor fills one row for
 * each toolbar band from its name and visibility, and no band changes until applyChoices reads the
 * check marks back. Rows and bands are tied by band name alone, not by pointer or position.
 * CommandBar_Customize sets the order: run the dialog, apply the choices only when it was
 * accepted, destroy it, then tell the main window.
 */
#include "mainwindow/CommandBarCustomize.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "mainwindow/frmMain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The item's band name; the caption is only what the user reads.
constexpr int kBandRole = Qt::UserRole + 1;

} // namespace

CommandBarCustomize::CommandBarCustomize(CommandBar& bar, QWidget* parent)
    : QDialog(parent)
    , mBar(bar)
    , mToolbars(new QListWidget(this))
    , mOK(new QPushButton(QStringLiteral("OK"), this))
    , mCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("CommandBarCustomize"));
    setWindowTitle(QStringLiteral("Customize"));
    auto* label = new QLabel(QStringLiteral("&Toolbars:"), this);
    label->setObjectName(QStringLiteral("lblToolbars"));
    label->setBuddy(mToolbars);
    mToolbars->setObjectName(QStringLiteral("lstToolbars"));
    mOK->setObjectName(QStringLiteral("cmdOK"));
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    mOK->setDefault(true);

    for (const CommandBarBand* band : bar.bands()) {
        // Bands of other kinds get no row, so applyChoices can neither show nor hide them.
        if (band->kind() != CommandBarBandKind::Toolbar)
            continue;
        // The mnemonic mark is dropped, so "&Standard" is listed as "Standard". A caption with
        // nothing left falls back to the band's name, which keeps the row from being blank.
        QString caption = band->caption();
        caption.remove(u'&');
        auto* item = new QListWidgetItem(caption.isEmpty() ? band->name() : caption, mToolbars);
        item->setData(kBandRole, band->name());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(band->visible() ? Qt::Checked : Qt::Unchecked);
    }
    if (mToolbars->count() > 0)
        mToolbars->setCurrentRow(0);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(mOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(mCancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(mToolbars);
    layout->addWidget(buttons);
    resize(320, 300);
}

bool CommandBarCustomize::applyChoices()
{
    bool changed = false;
    for (int row = 0; row < mToolbars->count(); ++row) {
        const QListWidgetItem* item = mToolbars->item(row);
        // The band is looked up afresh by the name stored in the row, and a row whose band is not
        // found is skipped.
        CommandBarBand* band = mBar.findBand(item->data(kBandRole).toString());
        if (!band)
            continue;
        const bool shown = item->checkState() == Qt::Checked;
        // Only bands that differ from their tick are touched, so OK without a change causes no new
        // layout and returns false.
        if (band->visible() != shown) {
            band->setVisible(shown);
            changed = true;
        }
    }
    if (changed)
        mBar.recalcLayout();
    return changed;
}

void CommandBar_Customize(frmMain& main)
{
    // Stays false on Cancel, because applyChoices is then not called. The inner block destroys the
    // dialog before the main window is told.
    bool changed = false;
    {
        CommandBarCustomize dialog(main.commandBar(), &main);
        if (dialog.exec() == QDialog::Accepted)
            changed = dialog.applyChoices();
    }
    main.OnActiveBarCustomized(changed);
}
