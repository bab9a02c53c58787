/*
 * Builds and runs a small modal dialog that yields one path. The constructor lays out the widgets,
 * connects them and loads the list; from then on each change of the combo box text decides whether
 * OK is enabled. OK and Cancel leave their result in two members, which the static entry point
 * reads once exec returns. The rules for the prompt, the list entries and the OK button come from
 * DataLocationRules.
 */
#include "dataview/frmDataLocationDlg.h"

#include "appenv/ApplicationData.h"
#include "dataview/DataLocationRules.h"
#include "host/Debug.h"
#include "mainwindow/RecentFiles.h"
#include "platform/ControlHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The window flags give a title bar without a close button, so the ways out are OK, Cancel and
// Esc. Form_Load comes last because it needs the finished widgets.
frmDataLocationDlg::frmDataLocationDlg(Prompter& prompts, QWidget* parent, const QString& message)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , mPrompts(prompts)
    , mMessage(message)
{
    setObjectName(QStringLiteral("frmDataLocationDlg"));
    setWindowTitle(QStringLiteral("Data Location"));

    mMessageLabel = new QLabel(QStringLiteral("Enter a path."), this);
    mMessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    mMessageLabel->setWordWrap(true);
    mCombo1 = new QComboBox(this);
    mCombo1->setObjectName(QStringLiteral("Combo1"));
    mCombo1->setEditable(true);
    // Pressing Enter in the edit field must not add the typed text to the list.
    mCombo1->setInsertPolicy(QComboBox::NoInsert);
    // The width follows the 40 characters set below, not the longest entry, so a long recent path
    // cannot stretch a dialog the user is unable to resize.
    mCombo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mCombo1->setMinimumContentsLength(40);
    mBrowseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    mBrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    // Buttons in a dialog are auto-default unless told otherwise; without this, Enter with the
    // focus on Browse would press it instead of OK.
    mBrowseButton->setAutoDefault(false);
    mOKButton = new QPushButton(QStringLiteral("&OK"), this);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setDefault(true);
    mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setAutoDefault(false);

    // The prompt with Browse beside it, the path below across the window, OK and Cancel under
    // Browse at the right.
    auto* grid = new QGridLayout(this);
    grid->addWidget(mMessageLabel, 0, 0);
    grid->addWidget(mBrowseButton, 0, 1, Qt::AlignTop);
    grid->addWidget(mCombo1, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOKButton);
    buttons->addWidget(mCancelButton);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    // The window keeps to the size its layout asks for, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(mCombo1, &QComboBox::editTextChanged, this, [this] { Combo1_Change(); });
    connect(mCombo1, &QComboBox::activated, this, [this] {
        guarded(QStringLiteral("Combo1_Click"),
            [&] { mOKButton->setEnabled(DataLocationRules::okEnabled(mCombo1->currentText())); });
    });
    connect(mBrowseButton, &QPushButton::clicked, this, [this] { BrowseButton_Click(); });
    connect(mOKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    Form_Load();
}

void frmDataLocationDlg::Form_Load()
{
    guarded(QStringLiteral("Form_Load"), [&] {
        DataLocationRules rules;
        rules.setPrompt(mMessage);
        mMessageLabel->setText(rules.takePrompt());
        QStringList recent;
        // No collection simply leaves the recent list empty. The collection counts from 1, so the
        // loop includes Count itself.
        if (const std::optional<CoreCollection> files = RecentFiles_GetCollection(QStringLiteral("MDB")))
            for (int n = 1; n <= files->Count(); ++n)
                recent.append(files->Item(n).toString());
        mCombo1->addItems(DataLocationRules::listEntries(recent, appData().SampleFile(QStringLiteral("Sample.mdb"))));
        mCombo1->setCurrentIndex(0);
        mCombo1->setEditText(mCombo1->itemText(0));
        // Called directly because editTextChanged is emitted only when the text differs: with an
        // empty first entry no signal would come and OK would keep its initial enabled state.
        Combo1_Change();
    });
}

void frmDataLocationDlg::Combo1_Change()
{
    guarded(QStringLiteral("Combo1_Change"),
        [&] { mOKButton->setEnabled(DataLocationRules::okEnabled(mCombo1->currentText())); });
}

void frmDataLocationDlg::BrowseButton_Click()
{
    guarded(QStringLiteral("Form_Load"), [&] { BrowseBtn_Click(mPrompts, QStringLiteral("mdb"), mCombo1); });
}

void frmDataLocationDlg::OKButton_Click()
{
    // The text is taken exactly as it stands in the field, without trimming.
    mLocation = mCombo1->currentText();
    RecentFiles_Add(mLocation); // a path that names no file is not added
    mCancelled = false;
    accept();
}

// Esc goes straight to reject without passing here; it still counts as cancelled because
// mCancelled starts as true and OK alone clears it.
void frmDataLocationDlg::CancelButton_Click()
{
    mCancelled = true;
    reject();
}

// The dialog lives on the stack, so the path is returned as a copy made before it is destroyed.
// Its parent is whichever window is active at the call, possibly none.
QString frmDataLocationDlg::Af_PromptLocation(Prompter& prompts, const QString& MessageString)
{
    return guarded(QStringLiteral("Af_PromptLocation"), QString(), [&] {
        frmDataLocationDlg dialog(prompts, QApplication::activeWindow(), MessageString);
        dialog.exec();
        return dialog.cancelled() ? QString() : dialog.location();
    });
}
