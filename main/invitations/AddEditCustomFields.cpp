/*
 * Runs a modal dialog that adds a custom panelist field or edits its default values, and stores
 * the result through the panel connection. Af_Open fills the controls with prepare, blocks until
 * the dialog closes and returns Confirmed_mb. OK passes the name through refusal, joins the listed
 * values and adds or updates the field; the dialog closes as confirmed only when the store
 * accepted it. The values come in and go out as one text separated by "|", so no single value may
 * contain that character.
 */
#include "invitations/AddEditCustomFields.h"

#include "host/CoreCollection.h"
#include "host/CoreStringUtil.h"
#include "host/Prompter.h"
#include "invitations/core/PanelistImport.h"
#include "invitations/panel/PanelConnection.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AddEditCustomFields::AddEditCustomFields(Prompter& prompts, PanelConnection& Panel, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompts)
    , Panel_mo(Panel)
{
    setObjectName(QStringLiteral("AddEditCustomFields"));
    setWindowTitle(QStringLiteral("Add Field"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* nameLabel = new QLabel(QStringLiteral("Field Name"), this);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    mFieldName = new QLineEdit(this);
    mFieldName->setObjectName(QStringLiteral("TxtFieldName"));
    // The limit holds for text set by prepare as well as for typed text.
    mFieldName->setMaxLength(255);
    nameLabel->setBuddy(mFieldName);
    auto* valueLabel = new QLabel(QStringLiteral("Default Values"), this);
    valueLabel->setObjectName(QStringLiteral("Label2"));
    mDefaultValue = new QLineEdit(this);
    mDefaultValue->setObjectName(QStringLiteral("TxtDefaultValue"));
    valueLabel->setBuddy(mDefaultValue);
    mAddValue = new QPushButton(QStringLiteral("Add Value"), this);
    mAddValue->setObjectName(QStringLiteral("CmdAddValue"));
    mAddValue->setDefault(true); // Enter in the value box adds the value
    mRemoveValue = new QPushButton(QStringLiteral("Remove Value"), this);
    mRemoveValue->setObjectName(QStringLiteral("CmdRemoveValue"));
    mValues = new QListWidget(this);
    mValues->setObjectName(QStringLiteral("LstFields"));
    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    // Buttons in a dialog are auto-default unless told otherwise, and would take Enter while they
    // have the focus. With this off for OK, Cancel and Remove Value, Enter still goes to Add
    // Value.
    mOK->setAutoDefault(false);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    mCancel->setAutoDefault(false);
    mRemoveValue->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(mFieldName, 1, 0, 1, 2);
    grid->addWidget(valueLabel, 2, 0, 1, 2);
    grid->addWidget(mDefaultValue, 3, 0);
    grid->addWidget(mAddValue, 3, 1);
    grid->addWidget(mValues, 4, 0);
    auto* side = new QVBoxLayout;
    side->addWidget(mRemoveValue);
    side->addStretch();
    grid->addLayout(side, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOK);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its contents ask for on every platform; the window flag above
    // is a hint for Windows only. The minimum size of the list below therefore helps set the size
    // of the whole dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    mValues->setMinimumSize(220, 140);

    connect(mAddValue, &QPushButton::clicked, this, &AddEditCustomFields::CmdAddValue_Click);
    connect(mRemoveValue, &QPushButton::clicked, this, &AddEditCustomFields::CmdRemoveValue_Click);
    connect(mOK, &QPushButton::clicked, this, &AddEditCustomFields::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &AddEditCustomFields::cmdCancel_Click);
}

AddEditCustomFields::~AddEditCustomFields() = default;

// Resets everything an earlier run may have left, so the same dialog can be opened again in either
// mode.
void AddEditCustomFields::prepare(const QString& FieldName, const QString& DefaultFieldValues, bool EditMode)
{
    EditMode_mb = EditMode;
    // Starts as false, so every way out except a successful OK reports that nothing was confirmed.
    Confirmed_mb = false;
    setWindowTitle(EditMode ? QStringLiteral("Edit Field") : QStringLiteral("Add Field"));
    mFieldName->setText(FieldName);
    // When editing, the name tells the store which field to update, so it must stay as it was
    // given.
    mFieldName->setEnabled(!EditMode);
    mDefaultValue->clear();
    mValues->clear();
    // Splitting an empty text would still give one empty entry, and the list would show a blank
    // row. "a|b" gives two rows.
    if (!DefaultFieldValues.isEmpty())
        mValues->addItems(DefaultFieldValues.split(u'|'));
    UpdateRemoveButton();
    (EditMode ? mDefaultValue : mFieldName)->setFocus();
}

bool AddEditCustomFields::Af_Open(const QString& FieldName, const QString& DefaultFieldValues, bool EditMode)
{
    prepare(FieldName, DefaultFieldValues, EditMode);
    // Centres the dialog on the parent's window: with that centre at (500, 400) and a dialog of
    // 300 by 200, whose own centre is (149, 99), the corner goes to (351, 301).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    exec();
    return Confirmed_mb;
}

// Goes by the number of rows, not by the selection, so it has to be called after each change to
// the list.
void AddEditCustomFields::UpdateRemoveButton()
{
    mRemoveValue->setEnabled(mValues->count() > 0);
}

void AddEditCustomFields::CmdAddValue_Click()
{
    if (!mDefaultValue->text().isEmpty()) {
        QString value = mDefaultValue->text();
        // A typed "a|b" is added as "ab"; with the bar kept, it would come back as two values the
        // next time the field is opened.
        value.remove(u'|');
        mValues->addItem(value);
        mDefaultValue->clear();
    }
    // The current row is -1 while none is chosen. Choosing the first gives Remove Value a row to
    // work on.
    if (mValues->currentRow() < 0 && mValues->count() > 0)
        mValues->setCurrentRow(0);
    UpdateRemoveButton();
    mDefaultValue->setFocus();
}

void AddEditCustomFields::CmdRemoveValue_Click()
{
    const int row = mValues->currentRow();
    if (row >= 0) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete mValues->takeItem(row);
        if (mValues->count() > 0)
            mValues->setCurrentRow(0);
    }
    UpdateRemoveButton();
}

// Returns the reason why the name cannot be used, or an empty text when it can. The checks that
// need no store come first.
QString AddEditCustomFields::refusal(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Please Enter a Field Name");
    // Compared without regard to case, so a fixed field's name is refused in other capitals too.
    // This applies in both modes.
    for (const QString& fixed : PanelistImport::fixedFields()) {
        if (name.compare(fixed, Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1 is a field every panelist has already; please choose another name.")
                .arg(CoreStringUtil::Quote(name));
    }
    // A field being edited is in the store already, so the search for an existing name below would
    // refuse every edit.
    if (EditMode_mb)
        return QString();
    // No value means that the list could not be read, which is not the same as an empty list. The
    // name is then refused, because a duplicate could not be ruled out.
    const std::optional<CoreCollection> fields = Panel_mo.CustomFields();
    if (!fields)
        return QStringLiteral("The list of custom fields could not be read, so it is not known whether a field "
                              "named %1 exists already. The field was not added.")
            .arg(CoreStringUtil::Quote(name));
    if (fields->ExistsKey(name))
        return QStringLiteral("A Field with the name ") + CoreStringUtil::Quote(name)
            + QStringLiteral(" already exists");
    return QString();
}

void AddEditCustomFields::cmdOK_Click()
{
    const QString name = mFieldName->text();
    const QString refused = refusal(name);
    if (!refused.isEmpty()) {
        // The dialog stays open with its contents, so the user can correct the name.
        mPrompts.message({ refused, windowTitle(), PromptIcon::Warning });
        return;
    }
    // Collected in the order shown, so rows "a" and "b" are stored as "a|b".
    CoreCollection values;
    for (int i = 0; i < mValues->count(); ++i)
        values.Add(mValues->item(i)->text());
    const QString joined = values.Join(QStringLiteral("|"));
    const bool saved = EditMode_mb ? Panel_mo.UpdateCustomField(name, joined) : Panel_mo.AddCustomField(name, joined);
    if (!saved)
        return; // the store has told why; the user may try again or cancel
    // The only place that sets this to true, reached once the store has reported success; Af_Open
    // returns it after accept has ended exec.
    Confirmed_mb = true;
    accept();
}

void AddEditCustomFields::cmdCancel_Click()
{
    Confirmed_mb = false;
    reject();
}
