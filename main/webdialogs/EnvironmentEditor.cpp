/*
 * Lets the user pick, add, delete and edit named web environments, while an EnvironmentEditing
 * object decides what is allowed. Form_Load makes a new such object for the opening, fills the
 * list and runs the selection rule. A choice in the list and a successful add or delete also end
 * in runSelectionRule, which hands the chosen name and the typed values to the rules and shows the
 * fields that come back. mLoading is raised while code changes the list, so that
 * CmbWebEnvironment_Click does nothing then. OK closes the window only if the rules accept the
 * typed values; Cancel discards first.
 */
#include "webdialogs/EnvironmentEditor.h"

#include "platform/FormSupport.h"
#include "platform/InputBoxEx.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Gives back the pointer it was given, so a control can be created, named and stored in one
// expression. The object name is what findChild looks for.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The options in the order they are shown: the hosted server first, the survey processor last.
constexpr int kShownOrder[] = { 0, 2, 3, 1 };

} // namespace

EnvironmentEditor::EnvironmentEditor(Prompter& prompts, WebEnvironmentManager& manager, QWidget* parent)
    : QDialog(parent ? parent : FormSupport_MainWindow())
    , mPrompts(prompts)
    , mManager(manager)
    , mRules(std::make_unique<EnvironmentEditing>(prompts, manager, QString()))
{
    // The window has a general caption until Form_Load replaces it with the one for the opened
    // environment.
    setObjectName(QStringLiteral("EnvironmentEditor"));
    setWindowTitle(EnvironmentEditing::baseCaption());

    mLblWebEnvironment = named(new QLabel(QStringLiteral("Web Environment:")), "LblWebEnvironment");
    mCmbWebEnvironment = named(new QComboBox, "CmbWebEnvironment");
    mCmbWebEnvironment->setMinimumContentsLength(28);
    mLblWebEnvironment->setBuddy(mCmbWebEnvironment);
    mCmdAdd = named(new QPushButton(QStringLiteral("&Add")), "CmdAdd");
    mCmdDelete = named(new QPushButton(QStringLiteral("&Delete")), "CmdDelete");
    // Push buttons in a QDialog are auto-default, so without this Enter in a text box could press
    // "&Add" or "&Delete" instead of "OK".
    mCmdAdd->setAutoDefault(false);
    mCmdDelete->setAutoDefault(false);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(mLblWebEnvironment);
    chooser->addWidget(mCmbWebEnvironment, 1);
    chooser->addWidget(mCmdAdd);
    chooser->addWidget(mCmdDelete);

    mFrmResponse = named(new QGroupBox(QStringLiteral("Results Processing Options")), "FrmResponse");
    auto* responses = new QVBoxLayout(mFrmResponse);
    // The group's ids and the indexes of mResponseHandling are option codes, not screen positions:
    // the button shown last has code 1. kShownOrder must name each code from 0 to 3 once, because
    // typedFields and showFields walk all four array entries without a null check.
    auto* group = new QButtonGroup(this);
    for (int option : kShownOrder) {
        auto* button = new QRadioButton(EnvironmentEditing::responseOptionCaption(option));
        button->setObjectName(QStringLiteral("ResponseHandling%1").arg(option));
        group->addButton(button, option);
        responses->addWidget(button);
        mResponseHandling[option] = button;
        // clicked is not emitted by setChecked, so filling the buttons in showFields does not run
        // the response rule; runSelectionRule does that afterwards.
        connect(button, &QRadioButton::clicked, this, &EnvironmentEditor::ResponseHandling_Click);
    }
    mLblPerlPath = named(new QLabel(QStringLiteral("Survey Processor Path:")), "LblPerlPath");
    mTxtPerlPath = named(new QLineEdit, "TxtPerlPath");
    mLblPerlPath->setBuddy(mTxtPerlPath);
    auto* path = new QHBoxLayout;
    path->addWidget(mLblPerlPath);
    path->addWidget(mTxtPerlPath, 1);
    responses->addLayout(path);

    mFrmLocation = named(new QGroupBox(QStringLiteral("Survey Files Location")), "FrmLocation");
    mLblPublishLocation
        = named(new QLabel(QStringLiteral("Web Survey Location (e.g. http://www.yourcompany.com/surveys/)")),
            "LblPublishLocation");
    mTxtPublishLocation = named(new QLineEdit, "TxtPublishLocation");
    mLblPublishLocation->setBuddy(mTxtPublishLocation);
    auto* location = new QVBoxLayout(mFrmLocation);
    location->addWidget(mLblPublishLocation);
    location->addWidget(mTxtPublishLocation);

    // "&&" shows one ampersand in a caption.
    mFrmDBConfig = named(new QGroupBox(QStringLiteral("Database Configuration && Access Settings")), "FrmDBConfig");
    mLblConfigID = named(new QLabel(QStringLiteral("Database Configuration ID:")), "LblConfigID");
    mTxtConfigID = named(new QLineEdit, "TxtConfigID");
    mLblConfigID->setBuddy(mTxtConfigID);
    auto* config = new QHBoxLayout(mFrmDBConfig);
    config->addWidget(mLblConfigID);
    config->addWidget(mTxtConfigID, 1);

    mCmdSetDefault = named(new QPushButton(QStringLiteral("Set As Default")), "CmdSetDefault");
    mCmdSetDefault->setAutoDefault(false);
    mOK = named(new QPushButton(QStringLiteral("OK")), "cmdOK");
    mCancel = named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");
    QHBoxLayout* buttons = FormSupport_OkCancelRow(mOK, mCancel);
    // Index 0 puts the button in front of everything FormSupport_OkCancelRow has placed in the
    // row.
    buttons->insertWidget(0, mCmdSetDefault);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooser);
    layout->addWidget(mFrmResponse);
    layout->addWidget(mFrmLocation);
    layout->addWidget(mFrmDBConfig);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(560);

    // activated is emitted when the user picks an entry, not when setCurrentIndex is called. Code
    // that moves the selection must therefore call runSelectionRule itself.
    connect(mCmbWebEnvironment, &QComboBox::activated, this, &EnvironmentEditor::CmbWebEnvironment_Click);
    connect(mCmdAdd, &QPushButton::clicked, this, &EnvironmentEditor::CmdAdd_Click);
    connect(mCmdDelete, &QPushButton::clicked, this, &EnvironmentEditor::CmdDelete_Click);
    connect(mCmdSetDefault, &QPushButton::clicked, this, &EnvironmentEditor::CmdSetDefault_Click);
    connect(mOK, &QPushButton::clicked, this, &EnvironmentEditor::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &EnvironmentEditor::reject);
}

EnvironmentEditor::~EnvironmentEditor() = default;

void EnvironmentEditor::Af_Open(const QString& name)
{
    Form_Load(name);
    exec();
}

void EnvironmentEditor::Form_Load(const QString& name)
{
    // The rules object remembers which environment is shown, so each opening starts with a new
    // one. The static calls work without it, but names, caption and initial selection must be read
    // after this line.
    mRules = std::make_unique<EnvironmentEditing>(mPrompts, mManager, name);
    mCmbWebEnvironment->clear();
    mCmbWebEnvironment->addItems(mRules->names());
    mFrmDBConfig->setVisible(EnvironmentEditing::databaseSettingsVisible());
    mLoading = true;
    setWindowTitle(mRules->caption());
    selectName(mRules->initialSelection());
    for (QWidget* w : { static_cast<QWidget*>(mLblWebEnvironment), static_cast<QWidget*>(mCmbWebEnvironment),
             static_cast<QWidget*>(mCmdAdd), static_cast<QWidget*>(mCmdDelete) })
        w->setVisible(mRules->chooserVisible());
    mLoading = false;
    // Selecting the initial name above ran no rule, so this one call fills the fields and sets the
    // enabled states for it.
    runSelectionRule();
}

EnvironmentFields EnvironmentEditor::typedFields() const
{
    EnvironmentFields f;
    // With no button checked, the field keeps the value EnvironmentFields starts with. This
    // happens after showFields was given a code outside 0 to 3.
    for (int option = 0; option < 4; ++option)
        if (mResponseHandling[option]->isChecked())
            f.ResponseHandling = option;
    f.PerlPath = mTxtPerlPath->text();
    f.PublishLocation = mTxtPublishLocation->text();
    f.ConfigId = mTxtConfigID->text();
    return f;
}

void EnvironmentEditor::showFields(const EnvironmentFields& fields)
{
    mTxtConfigID->setText(fields.ConfigId);
    mTxtPerlPath->setText(fields.PerlPath);
    mTxtPublishLocation->setText(fields.PublishLocation);
    // A code without a button leaves every option clear.
    auto* group = mResponseHandling[0]->group();
    // An exclusive group refuses to uncheck its checked button. Lifting exclusivity lets the loop
    // clear all four: code 7, for instance, matches no index, and without this line the old choice
    // would stay checked.
    group->setExclusive(false);
    for (int option = 0; option < 4; ++option)
        mResponseHandling[option]->setChecked(option == fields.ResponseHandling);
    group->setExclusive(true);
}

void EnvironmentEditor::selectName(const QString& name)
{
    // The former value is restored instead of false, because Form_Load calls this while its own
    // mLoading is still raised.
    const bool loading = mLoading;
    mLoading = true;
    // MatchFixedString compares without regard to case. A name that is not in the list gives -1,
    // which leaves the list without a selection and its current text empty.
    mCmbWebEnvironment->setCurrentIndex(mCmbWebEnvironment->findText(name, Qt::MatchFixedString));
    mLoading = loading;
}

void EnvironmentEditor::CmbWebEnvironment_Click()
{
    if (!mLoading)
        runSelectionRule();
}

void EnvironmentEditor::runSelectionRule()
{
    // At this point the list already shows the new name, but the controls still hold the values of
    // the environment shown before. The rules get both, so this call must come before showFields
    // overwrites the typed values.
    const std::optional<EnvironmentFields> shown = mRules->select(mCmbWebEnvironment->currentText(), typedFields());
    // No result means the change was refused: the list goes back to the name the rules still
    // regard as shown, and the typed values stay untouched.
    if (!shown) {
        selectName(mRules->shownName());
        return;
    }
    showFields(*shown);
    // Runs after showFields because the response rule reads the option that showFields has just
    // checked.
    EnableEnvironmentEditing(mRules->editingEnabled());
}

void EnvironmentEditor::EnableEnvironmentEditing(bool enabled)
{
    // Works from coarse to fine: everything gets the same state first, then applyResponseRule
    // narrows it for the checked option. When editing is off there is nothing to narrow, and
    // running the rule could switch boxes on again.
    for (QWidget* w :
        { static_cast<QWidget*>(mCmdDelete), static_cast<QWidget*>(mLblPerlPath), static_cast<QWidget*>(mTxtPerlPath),
            static_cast<QWidget*>(mFrmLocation), static_cast<QWidget*>(mLblPublishLocation),
            static_cast<QWidget*>(mTxtPublishLocation), static_cast<QWidget*>(mFrmDBConfig),
            static_cast<QWidget*>(mLblConfigID), static_cast<QWidget*>(mTxtConfigID) })
        w->setEnabled(enabled);
    for (QRadioButton* option : mResponseHandling)
        option->setEnabled(enabled);
    if (enabled)
        applyResponseRule();
}

void EnvironmentEditor::ResponseHandling_Click()
{
    // The handler can be called directly, even while the buttons are disabled. Without the test,
    // the rule could then enable the path and configuration boxes of an environment that may not
    // be edited.
    if (mRules->editingEnabled())
        applyResponseRule();
}

void EnvironmentEditor::applyResponseRule()
{
    // The survey location is not among these controls, so it stays editable whichever option is
    // checked. Disabled boxes keep their text, and typedFields still returns it.
    const bool processor = EnvironmentEditing::processorSettingsEnabled(typedFields().ResponseHandling);
    for (QWidget* w :
        { static_cast<QWidget*>(mLblPerlPath), static_cast<QWidget*>(mTxtPerlPath), static_cast<QWidget*>(mFrmDBConfig),
            static_cast<QWidget*>(mLblConfigID), static_cast<QWidget*>(mTxtConfigID) })
        w->setEnabled(processor);
}

void EnvironmentEditor::CmdAdd_Click()
{
    const QString name = InputBoxEx::Af_Open(mPrompts, QStringLiteral("Enter the name of a new Web Environment"),
        QStringLiteral("Add Web Environment"), QString());
    // The rules decide on the name first; if they refuse it, the list is left as it was.
    if (!mRules->addEnvironment(name))
        return;
    mCmbWebEnvironment->addItem(name);
    selectName(name);
    runSelectionRule();
}

void EnvironmentEditor::CmdDelete_Click()
{
    // The rules delete first, and the list follows only on success, so the two do not drift apart.
    if (!mRules->deleteShown())
        return;
    mLoading = true;
    mCmbWebEnvironment->removeItem(mCmbWebEnvironment->currentIndex());
    // Moves to the first remaining entry. Deleting one of three leaves two and selects index 0;
    // deleting the last one gives -1, and the selection rule then runs with an empty name.
    mCmbWebEnvironment->setCurrentIndex(mCmbWebEnvironment->count() > 0 ? 0 : -1);
    mLoading = false;
    runSelectionRule();
}

void EnvironmentEditor::CmdSetDefault_Click()
{
    mRules->setDefault(mCmbWebEnvironment->currentText());
}

void EnvironmentEditor::cmdOK_Click()
{
    // If the rules refuse, the window stays open with everything the user typed.
    if (mRules->accept(typedFields()))
        accept();
}

void EnvironmentEditor::reject()
{
    // The changes are dropped before the base class closes the window, so a caller resuming after
    // exec already finds the manager reset.
    mRules->discard();
    QDialog::reject();
}
