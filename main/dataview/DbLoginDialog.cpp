/*
 * Asks for an ODBC data source and credentials in a modal dialog and turns the answer into a
 * connection descriptor. Af_PromptLocation builds the dialog, runs it and reads the widgets
 * afterwards through typed(); the constructor wires the signals and ends with Form_Load, which
 * fills the widgets from the settings. The checks, the list of data sources on offer and the
 * descriptor text come from DbLoginRules, so the code here moves values between widgets, settings
 * and those rules. mCancelled decides whether the caller gets a descriptor.
 */
#include "dataview/DbLoginDialog.h"

#include "appenv/DataSources.h"
#include "files/AppProperties.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "platform/ListDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A key that is not set reads as "", the default passed here, so callers treat missing and empty
// alike.
QString enterprise(const QString& key)
{
    return appProperties().GetValue(QStringLiteral("Enterprise"), key, QString());
}

// The data sources whose driver the stores support, each "DSN - driver", sorted.
QStringList machineDsnEntries()
{
    // The collection counts from 1, and the text wanted is the item's key, not its value.
    const CoreCollection sources = GetValidDSNEntries();
    QStringList entries;
    for (int n = 1; n <= sources.Count(); ++n)
        entries.append(sources.key(n));
    return entries;
}

} // namespace

DbLoginDialog::DbLoginDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mPrompts(prompter)
{
    setObjectName(QStringLiteral("DbLoginDialog"));
    setWindowTitle(QStringLiteral("Login"));

    auto* prompt = new QLabel(QStringLiteral("Select the DSN to connect to a database"), this);
    prompt->setObjectName(QStringLiteral("DsnLabel"));
    mDsnCombo = new QComboBox(this);
    mDsnCombo->setObjectName(QStringLiteral("DsnCombo"));
    mDsnCombo->setEditable(true);
    // Typed text stays in the edit field; pressing Enter does not add it to the list. A new name
    // is remembered through addRecent once OK goes through.
    mDsnCombo->setInsertPolicy(QComboBox::NoInsert);
    mDsnCombo->setMinimumContentsLength(24);
    mBrowseButton = new QPushButton(QStringLiteral("Browse..."), this);
    mBrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    // Browse and Cancel give up auto-default, so Enter goes to OK instead of being taken by one of
    // them.
    mBrowseButton->setAutoDefault(false);
    mTrustedCheck = new QCheckBox(QStringLiteral("Use Trusted Connection"), this);
    mTrustedCheck->setObjectName(QStringLiteral("TrustedCheck"));
    mInfoFrame = new QGroupBox(this);
    mInfoFrame->setObjectName(QStringLiteral("InfoFrame"));
    mUserField = new QLineEdit(mInfoFrame);
    mUserField->setObjectName(QStringLiteral("UserField"));
    mPasswordField = new QLineEdit(mInfoFrame);
    mPasswordField->setObjectName(QStringLiteral("PasswordField"));
    mPasswordField->setEchoMode(QLineEdit::Password);
    mSchemaField = new QLineEdit(mInfoFrame);
    mSchemaField->setObjectName(QStringLiteral("SchemaField"));
    auto* userLabel = new QLabel(QStringLiteral("&User Name:"), mInfoFrame);
    userLabel->setObjectName(QStringLiteral("UserLabel"));
    userLabel->setBuddy(mUserField);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password:"), mInfoFrame);
    passwordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    passwordLabel->setBuddy(mPasswordField);
    mSchemaLabel = new QLabel(QStringLiteral("&Schema Name:"), mInfoFrame);
    mSchemaLabel->setObjectName(QStringLiteral("SchemaLabel"));
    mSchemaLabel->setBuddy(mSchemaField);
    mOKButton = new QPushButton(QStringLiteral("OK"), this);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setDefault(true);
    mOKButton->setEnabled(false);
    mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setAutoDefault(false);

    auto* form = new QFormLayout(mInfoFrame);
    form->addRow(userLabel, mUserField);
    form->addRow(passwordLabel, mPasswordField);
    form->addRow(mSchemaLabel, mSchemaField);
    auto* dsnRow = new QHBoxLayout;
    dsnRow->addWidget(mDsnCombo, 1);
    dsnRow->addWidget(mBrowseButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOKButton);
    buttons->addWidget(mCancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(dsnRow);
    layout->addWidget(mTrustedCheck);
    layout->addWidget(mInfoFrame);
    layout->addLayout(buttons);
    // The window follows the size its layout asks for, so hiding the schema row in Form_Load
    // leaves no gap.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(mDsnCombo, &QComboBox::editTextChanged, this, [this] { DsnCombo_Change(); });
    connect(mTrustedCheck, &QCheckBox::toggled, this, [this] { TrustedCheck_Click(); });
    connect(mBrowseButton, &QPushButton::clicked, this, [this] { BrowseButton_Click(); });
    connect(mOKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    // Esc and the close box do not pass here; they count as cancelled because mCancelled starts as
    // true.
    connect(mCancelButton, &QPushButton::clicked, this, [this] {
        mCancelled = true;
        reject();
    });
    Form_Load();
}

void DbLoginDialog::Form_Load()
{
    // A failure here is reported and leaves mDsnList empty; the dialog still goes on to offer the
    // machine's data sources.
    guarded(QStringLiteral("BuildDsnCollection"), [&] { mDsnList = DbLoginRules::BuildDsnCollection(); });
    // The machine's data sources follow the remembered ones, so that the first use offers them too.
    mDsnCombo->addItems(DbLoginRules::offeredDsns(mDsnList, machineDsnEntries()));
    // Adding entries to an empty combo box selects the first one, so the starting text has to be
    // set afterwards.
    mDsnCombo->setEditText(DbLoginRules::initialDsn(enterprise(QStringLiteral("DSN")), mDsnList));
    // Called directly because editTextChanged stays silent when the text does not change, for
    // instance from "" to "".
    DsnCombo_Change();
    mUserField->setText(AppCon_GetStr(QStringLiteral("Database User Name"), QString()));
    const QString password = enterprise(QStringLiteral("Password"));
    if (!password.isEmpty())
        mPasswordField->setText(password);
    const QString schema = enterprise(QStringLiteral("SchemaName"));
    // Without a schema in the settings the row is hidden and its field left empty, so typed()
    // hands over an empty schema.
    mSchemaLabel->setVisible(!schema.isEmpty());
    mSchemaField->setVisible(!schema.isEmpty());
    mSchemaField->setText(schema);
}

void DbLoginDialog::DsnCombo_Change()
{
    mOKButton->setEnabled(DbLoginRules::okEnabled(mDsnCombo->currentText()));
}

void DbLoginDialog::TrustedCheck_Click()
{
    // Disabling the box disables the fields in it but keeps their text, so unticking brings back
    // what was typed. typed() still returns the user name and password along with the trusted
    // flag.
    mInfoFrame->setEnabled(!mTrustedCheck->isChecked());
}

void DbLoginDialog::BrowseButton_Click()
{
    guarded(QStringLiteral("BrowseButton_Click"), [&] {
        // The entries travel as one string with '|' between them and are read afresh for each
        // click. An empty choice leaves the DSN as it was; otherwise a changed text also runs
        // DsnCombo_Change, which updates OK.
        const QString choice = ListDialog::GetChoiceString(
            mPrompts, machineDsnEntries().join(u'|'), 23, QStringLiteral("Choose a DSN:"), QString(), false);
        if (!choice.isEmpty())
            mDsnCombo->setEditText(DbLoginRules::dsnOfChoice(choice));
    });
}

DbLoginRules::Typed DbLoginDialog::typed() const
{
    // Filled by position: DSN, user, password, schema, trusted flag. The four texts share one
    // type, so the compiler would not notice two of them swapped.
    return { mDsnCombo->currentText(), mUserField->text(), mPasswordField->text(), mSchemaField->text(),
        mTrustedCheck->isChecked() };
}

void DbLoginDialog::OKButton_Click()
{
    // An empty refusal lets the login go ahead. Otherwise its text is shown and the dialog stays
    // open with the entries in place.
    const QString refused = DbLoginRules::refusal(typed());
    if (!refused.isEmpty()) {
        mPrompts.message({ refused, QStringLiteral("Login"), PromptIcon::Warning });
        return;
    }
    // Guarded on its own, so failing to store the list does not stop the login. addRecent starts
    // from the remembered names in mDsnList, not from the combo box, which holds the machine's
    // data sources as well.
    guarded(QStringLiteral("SaveDsnCollection"),
        [&] { DbLoginRules::SaveDsnCollection(DbLoginRules::addRecent(mDsnList, mDsnCombo->currentText())); });
    // Af_PromptLocation looks at this flag, not at the result of exec().
    mCancelled = false;
    accept();
}

QString DbLoginDialog::Af_PromptLocation(Prompter& prompts)
{
    return guarded(QStringLiteral("Af_PromptLocation"), QString(), [&] {
        DbLoginDialog dialog(prompts, QApplication::activeWindow());
        dialog.exec();
        if (dialog.cancelled())
            return QString();
        // The widgets keep their text after closing, so they can be read while `dialog` is in
        // scope. The settings are written past the cancel test.
        const DbLoginRules::Typed typed = dialog.typed();
        AppCon_SetVal(QStringLiteral("Database User Name"), typed.user);
        AppCon_SetVal(QStringLiteral("Schema Name"), dialog.mSchemaField->text());
        return DbLoginRules::descriptor(typed);
    });
}
