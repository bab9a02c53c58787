/*
 * Shows a questionnaire's web properties on six tabs and writes them back on OK. A
 * WebPropertiesForm carries the values both ways: Load_Settings fills one for showForm, and form
 * reads the controls into one for Save_Settings. The functions of WebPropertiesRules decide what
 * is enabled or corrected, and the Update methods and EnvironmentRule apply their answers to the
 * controls. mHandling holds the response handling of the chosen environment and feeds both the
 * collection and the survey type rule, so EnvironmentRule sets it before it runs them. Form_Load
 * must have set mQuestionnaire before an environment handler or saving runs.
 */
#include "webdialogs/WebPropertiesDialog.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/Shell_Execute.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "platform/ControlHelpers.h"
#include "platform/FormSupport.h"
#include "webdialogs/EnvironmentEditor.h"
#include "webgen/EnvironmentEditing.h"
#include "webgen/WebPropertiesRules.h"
#include "websettings/WebProperties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace WebPropertiesRules;

namespace {

// The maker's affiliate-programme page that "(What's This?)" opens.
const QString kAffiliatePage = QStringLiteral("https://www.velmora.example/affiliates/");

// Returns its argument, so that creating, naming and assigning a control take one line each in the
// build methods.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A text box's buddy label.
QLabel* label(const QString& text, const char* name, QWidget* buddy)
{
    // An "&" in a label's text makes a shortcut that moves the focus to the buddy: the one in
    // "&Heading" leads to the title field.
    auto* l = named(new QLabel(text), name);
    l->setBuddy(buddy);
    return l;
}

// Left margin of controls that belong to the check box or option above them.
constexpr int kIndent = 22;

// The second widget gets the stretch and takes the spare width. A widget passed alone gets none,
// so buildSubmissionTab sets the stretch itself for its custom page row.
QHBoxLayout* indented(QWidget* a, QWidget* b = nullptr)
{
    auto* row = new QHBoxLayout;
    row->addSpacing(kIndent);
    row->addWidget(a);
    if (b)
        row->addWidget(b, 1);
    return row;
}

// Each button's id is its array index. All buttons must exist before the call, and select relies
// on it having been made, since it reaches the group through the first button.
template <size_t N> void makeGroup(QObject* owner, QRadioButton* (&buttons)[N])
{
    auto* group = new QButtonGroup(owner);
    for (size_t i = 0; i < N; ++i)
        group->addButton(buttons[i], int(i));
}

// The selected button's index, -1 when none is.
template <size_t N> int32_t selected(QRadioButton* const (&buttons)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return int32_t(i);
    return -1;
}

// Selects the button of the index; an index without a button clears the group.
template <size_t N> void select(QRadioButton* (&buttons)[N], int32_t index)
{
    QButtonGroup* group = buttons[0]->group();
    // A checked button in an exclusive group cannot be unchecked by setChecked(false). With
    // exclusivity lifted, index -1 or 5 in a group of three clears all three buttons; otherwise
    // the former choice would remain.
    group->setExclusive(false);
    for (size_t i = 0; i < N; ++i)
        buttons[i]->setChecked(int32_t(i) == index);
    group->setExclusive(true);
}

// Takes labels and boxes in one list, so that a caption is greyed together with the control it
// describes.
void enable(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

} // namespace

WebPropertiesDialog::WebPropertiesDialog(Prompter& prompts, WebEnvironmentManager& manager, QWidget* parent)
    : QDialog(parent ? parent : FormSupport_MainWindow())
    , mPrompts(prompts)
    , mManager(manager)
{
    setObjectName(QStringLiteral("WebPropertiesDialog"));
    setWindowTitle(QStringLiteral("Survey Properties"));
    mTabs = named(new QTabWidget, "PropertyTab");
    // Every tab's caption stays in sight: the window is as wide as the six tabs.
    mTabs->tabBar()->setUsesScrollButtons(false);
    // clang-format off
    const std::pair<const char*, void (WebPropertiesDialog::*)(QWidget*)> tabs[] = {
        { "General", &WebPropertiesDialog::buildGeneralTab },
        { "Survey Operation", &WebPropertiesDialog::buildSurveyOperationTab },
        { "Submission Page", &WebPropertiesDialog::buildSubmissionTab },
        { "Web Page Settings", &WebPropertiesDialog::buildWebPageTab },
        { "Respondent E-mail", &WebPropertiesDialog::buildRespondentTab },
        { "Handheld Options", &WebPropertiesDialog::buildHandheldTab },
    };
    // clang-format on
    for (const auto& [caption, build] : tabs) {
        // The table's order fixes the tab indexes. setAvailability and Form_Load address tabs by
        // index, so a tab that is moved or inserted changes which page they mean.
        auto* page = new QWidget;
        (this->*build)(page);
        mTabs->addTab(page, QLatin1String(caption));
    }
    mOK = named(new QPushButton(QStringLiteral("OK")), "cmdOK");
    mCancel = named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabs, 1);
    layout->addLayout(FormSupport_OkCancelRow(mOK, mCancel));
    // OK goes through cmdOK_Click instead of accept, because a save that fails must leave the
    // window open.
    connect(mOK, &QPushButton::clicked, this, &WebPropertiesDialog::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &WebPropertiesDialog::reject);

    // The controls' values before loading.
    showForm(WebPropertiesForm {});
}

WebPropertiesDialog::~WebPropertiesDialog() = default;

void WebPropertiesDialog::buildGeneralTab(QWidget* page)
{
    auto* general = new QGroupBox(QStringLiteral("General Settings"));
    mProjectID = named(new QLineEdit, "ProjectID");
    mAdminEmail = named(new QLineEdit, "AdminEmail");
    mCmbWebEnvironment = named(new QComboBox, "CmbWebEnvironment");
    mCmbWebEnvironment->setMinimumContentsLength(24);
    mCmdEditEnvironment = named(new QPushButton(QStringLiteral("Edit")), "CmdEditEnvironment");
    // Keeps Enter in a text box of this tab from opening the environment editor; "OK" remains the
    // button it can press.
    mCmdEditEnvironment->setAutoDefault(false);
    auto* environment = new QHBoxLayout;
    environment->addWidget(mCmbWebEnvironment, 1);
    environment->addWidget(mCmdEditEnvironment);
    auto* form = new QFormLayout(general);
    form->addRow(label(QStringLiteral("Project ID:"), "LblProjectID", mProjectID), mProjectID);
    form->addRow(label(QStringLiteral("Administrator's E-mail:"), "LblAdminEmail", mAdminEmail), mAdminEmail);
    form->addRow(label(QStringLiteral("Web Environment:"), "LblWebEnvironment", mCmbWebEnvironment), environment);

    auto* collection = new QGroupBox(QStringLiteral("Collection Options"));
    mSendEmailResponse = named(new QCheckBox(QStringLiteral("&E-mail a copy of each response")), "SendEmailResponse");
    mEmailAddress = named(new QLineEdit, "EmailAddress");
    mLblEmailAddress = label(QStringLiteral("E-mail address:"), "LblEmailAddress", mEmailAddress);
    mStoreToTSV = named(new QCheckBox(QStringLiteral("Store responses to &file on server")), "StoreToTSV");
    mTsvFilename = named(new QLineEdit, "TsvFilename");
    mLblTsvFilename = label(QStringLiteral("File name:"), "LblTsvFilename", mTsvFilename);
    mStoreToTable = named(new QCheckBox(QStringLiteral("Store responses to &table in database")), "StoreToTable");
    mTableName = named(new QLineEdit, "TableName");
    // QLineEdit applies the limit to setText as well as to typing, so a longer stored name is cut
    // when it is shown.
    mTableName->setMaxLength(kTableNameLength);
    mLblTableName = label(QStringLiteral("Table name:"), "LblTableName", mTableName);
    auto* options = new QVBoxLayout(collection);
    options->addWidget(mSendEmailResponse);
    options->addLayout(indented(mLblEmailAddress, mEmailAddress));
    options->addWidget(mStoreToTSV);
    options->addLayout(indented(mLblTsvFilename, mTsvFilename));
    options->addWidget(mStoreToTable);
    options->addLayout(indented(mLblTableName, mTableName));
    // The labels of the indented boxes line up.
    const int width = std::max({ mLblEmailAddress->sizeHint().width(), mLblTsvFilename->sizeHint().width(),
        mLblTableName->sizeHint().width() });
    // All three labels take the width of the widest. With hints of 70, 55 and 62 pixels each
    // becomes at least 70 wide, and the boxes beside them start at the same place.
    for (QLabel* l : { mLblEmailAddress, mLblTsvFilename, mLblTableName })
        l->setMinimumWidth(width);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(general);
    layout->addWidget(collection);
    layout->addStretch(1);

    // textChanged is emitted for setText too, unlike textEdited. Loaded values therefore pass
    // through the same correction as typed ones, and the handlers need a guard against their own
    // setText.
    connect(mProjectID, &QLineEdit::textChanged, this, &WebPropertiesDialog::ProjectID_Change);
    connect(mTableName, &QLineEdit::textChanged, this, &WebPropertiesDialog::TableName_Change);
    connect(mCmbWebEnvironment, &QComboBox::activated, this, &WebPropertiesDialog::CmbWebEnvironment_Click);
    connect(mCmdEditEnvironment, &QPushButton::clicked, this, &WebPropertiesDialog::CmdEditEnvironment_Click);
    // clicked is not emitted by setChecked, so showForm can fill the boxes one after another
    // without a rule running on half-loaded values.
    connect(mSendEmailResponse, &QCheckBox::clicked, this, &WebPropertiesDialog::UpdateCollectionOptions);
    connect(mStoreToTSV, &QCheckBox::clicked, this, &WebPropertiesDialog::UpdateCollectionOptions);
    // Storing to a table is an input of the survey type rule as well, so this box runs both
    // updates, while the two boxes above affect only the collection options.
    connect(mStoreToTable, &QCheckBox::clicked, this, [this] {
        UpdateCollectionOptions();
        UpdateSurveyType();
    });
}

void WebPropertiesDialog::buildSurveyOperationTab(QWidget* page)
{
    auto* type = new QGroupBox(QStringLiteral("Survey Type"));
    const char* captions[] = { "Open Participation (anyone may take this survey)",
        "Master Panel (only users assigned a Panel ID may take this survey)",
        "Other List Member (only users who exist in the respondent table)" };
    // The index is at once the place in the captions, the number in the object name and the value
    // that form reports as SurveyType. Reordering the captions would change what a stored number
    // means.
    for (int i = 0; i < 3; ++i) {
        mOptSurveyType[i] = new QRadioButton(QLatin1String(captions[i]));
        mOptSurveyType[i]->setObjectName(QStringLiteral("OptSurveyType%1").arg(i));
        connect(mOptSurveyType[i], &QRadioButton::clicked, this, &WebPropertiesDialog::UpdateSurveyType);
    }
    // Comes after the loop because all three buttons must exist before they can be grouped.
    makeGroup(this, mOptSurveyType);
    mChkAllowRespEnterKey
        = named(new QCheckBox(QStringLiteral("Allow respondent to resume using first question's answer as access key")),
            "ChkAllowRespEnterKey");
    auto* types = new QVBoxLayout(type);
    types->addWidget(mOptSurveyType[0]);
    // Indented below the first option to show that it belongs to open participation;
    // surveyTypeRule decides whether it can be used.
    types->addLayout(indented(mChkAllowRespEnterKey));
    types->addWidget(mOptSurveyType[1]);
    types->addWidget(mOptSurveyType[2]);

    auto* messages = new QGroupBox(QStringLiteral("Survey Messages"));
    mTxtSecurityMessage = named(new QLineEdit, "TxtSecurityMessage");
    mLblSecurityMessage = label(QStringLiteral("Secure Access Message"), "LblSecurityMessage", mTxtSecurityMessage);
    mChkPreventMultipleCompletes
        = named(new QCheckBox(QStringLiteral("Do not allow respondent to update completed survey")),
            "ChkPreventMultipleCompletes");
    mTxtUpdateMessage = named(new QLineEdit, "TxtUpdateMessage");
    auto* texts = new QVBoxLayout(messages);
    texts->addWidget(mLblSecurityMessage);
    texts->addWidget(mTxtSecurityMessage);
    texts->addSpacing(8);
    texts->addWidget(mChkPreventMultipleCompletes);
    texts->addWidget(mTxtUpdateMessage);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(type);
    layout->addWidget(messages);
    layout->addStretch(1);

    connect(mChkAllowRespEnterKey, &QCheckBox::clicked, this, &WebPropertiesDialog::UpdateSurveyType);
    // The rule reads this box to decide whether the update message can be edited, so each click
    // works the states out again.
    connect(mChkPreventMultipleCompletes, &QCheckBox::clicked, this, &WebPropertiesDialog::UpdateSurveyType);
}

void WebPropertiesDialog::buildSubmissionTab(QWidget* page)
{
    auto* box = new QGroupBox(QStringLiteral("Submission Page Options"));
    const char* captions[] = { "&Standard confirmation page", "Live results page with &Tables",
        "Live results page with &Charts", "&Redirect to an existing web page", "Custom results/confirmation pag&e" };
    // As with the survey type, the index is the stored value: option 3 redirects and option 4 uses
    // a custom page. confirmationRule is given the same number.
    for (int i = 0; i < 5; ++i) {
        mConfirmationPageOption[i] = new QRadioButton(QLatin1String(captions[i]));
        mConfirmationPageOption[i]->setObjectName(QStringLiteral("ConfirmationPageOption%1").arg(i));
        connect(mConfirmationPageOption[i], &QRadioButton::clicked, this, &WebPropertiesDialog::UpdateConfirmation);
    }
    makeGroup(this, mConfirmationPageOption);
    mTitleField = named(new QLineEdit, "TitleField");
    mLblHeading = label(QStringLiteral("&Heading"), "LblHeading", mTitleField);
    mThankYouField = named(new QPlainTextEdit, "ThankYouField");
    mThankYouField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the text.
    mThankYouField->setTabChangesFocus(true);
    // Room for four lines and 12 pixels for the frame and margins: a line spacing of 16 gives 4 *
    // 16 + 12 = 76 pixels.
    mThankYouField->setFixedHeight(mThankYouField->fontMetrics().lineSpacing() * 4 + 12);
    mLblContents = label(QStringLiteral("Contents"), "LblContents", mThankYouField);
    mShowVelmoraLogoCheck = named(new QCheckBox(QStringLiteral("Show &Velmora logo")), "ShowVelmoraLogoCheck");
    mRedirectField = named(new QLineEdit, "RedirectField");
    mLblURL = label(QStringLiteral("URL:"), "LblURL", mRedirectField);
    mCustomPageField = named(new QLineEdit, "CustomPageField");
    mBrowseButton = named(new QPushButton(QStringLiteral("&Browse...")), "BrowseButton");
    mBrowseButton->setAutoDefault(false);

    auto* standard = new QGridLayout;
    // The same left margin as the rows made by indented, so the controls of the standard page line
    // up with the URL and custom page rows.
    standard->setContentsMargins(kIndent, 0, 0, 0);
    standard->addWidget(mLblHeading, 0, 0);
    standard->addWidget(mTitleField, 0, 1);
    standard->addWidget(mLblContents, 1, 0, Qt::AlignTop);
    standard->addWidget(mThankYouField, 1, 1);
    standard->addWidget(mShowVelmoraLogoCheck, 2, 1);
    auto* options = new QVBoxLayout(box);
    options->addWidget(mConfirmationPageOption[0]);
    options->addLayout(standard);
    options->addWidget(mConfirmationPageOption[1]);
    options->addWidget(mConfirmationPageOption[2]);
    options->addWidget(mConfirmationPageOption[3]);
    options->addLayout(indented(mLblURL, mRedirectField));
    options->addWidget(mConfirmationPageOption[4]);
    QHBoxLayout* custom = indented(mCustomPageField);
    // Item 0 of the row is the indent's spacing and item 1 the text box. The box gets the stretch
    // here, and the button added next keeps its natural width at the end.
    custom->setStretch(1, 1);
    custom->addWidget(mBrowseButton);
    options->addLayout(custom);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addStretch(1);

    connect(mBrowseButton, &QPushButton::clicked, this,
        [this] { BrowseBtn_Click(mPrompts, QStringLiteral("htm"), mCustomPageField); });
}

void WebPropertiesDialog::buildWebPageTab(QWidget* page)
{
    auto* general = new QGroupBox(QStringLiteral("General"));
    mAutoJump
        = named(new QCheckBox(QStringLiteral("For intra-page destinations, automatically jump to designated question")),
            "AutoJump");
    mGotoTextField = named(new QLineEdit, "GotoTextField");
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(mAutoJump);
    auto* gotoRow = new QHBoxLayout;
    gotoRow->addWidget(label(QStringLiteral("Goto label:"), "LblGotoText", mGotoTextField));
    gotoRow->addWidget(mGotoTextField, 1);
    generalLayout->addLayout(gotoRow);

    auto* submission = new QGroupBox(QStringLiteral("Single Page Survey Submission Options"));
    auto* submitLayout = new QVBoxLayout(submission);
    const char* submitCaptions[]
        = { "Normal", "AutoSubmit survey results after five minutes", "AutoReset survey results after five minutes" };
    // These buttons have no click handler because no other control on the window depends on them;
    // form reads the choice when it is needed.
    for (int i = 0; i < 3; ++i) {
        mSubmitOption[i] = new QRadioButton(QLatin1String(submitCaptions[i]));
        mSubmitOption[i]->setObjectName(QStringLiteral("SubmitOption%1").arg(i));
        submitLayout->addWidget(mSubmitOption[i]);
    }
    makeGroup(this, mSubmitOption);

    auto* tag = new QGroupBox(QStringLiteral("Survey Tag Line"));
    // Kept as a member because applyPartnerTagLine rearranges the grid after the tab has been
    // built.
    mTagGrid = new QGridLayout(tag);
    const char* tagCaptions[] = { "Default Velmora link", "Velmora Affiliate", "Custom HTML" };
    for (int i = 0; i < 3; ++i) {
        mTagOption[i] = new QRadioButton(QLatin1String(tagCaptions[i]));
        mTagOption[i]->setObjectName(QStringLiteral("TagOption%1").arg(i));
        mTagGrid->addWidget(mTagOption[i], i, 0);
        // A click passes true, which moves the focus into the custom text box if that option was
        // chosen. Load_Settings passes false, so opening the window does not take the focus there.
        connect(mTagOption[i], &QRadioButton::clicked, this, [this] { UpdateTagLine(true); });
    }
    makeGroup(this, mTagOption);
    // The link target is only a placeholder. QLabel does not open links by itself unless told to,
    // so the click arrives as linkActivated, and the handler opens kAffiliatePage whatever the
    // target says.
    mLblAffiliate = named(new QLabel(QStringLiteral("<a href=\"affiliate\">(What's This?)</a>")), "LblAffiliate");
    mLblAffiliate->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    mCustomTagLine = named(new QLineEdit, "CustomTagLine");
    // Row 1 is the affiliate option and row 2 the custom one, so each extra control stands beside
    // the option it belongs to.
    mTagGrid->addWidget(mLblAffiliate, 1, 1);
    mTagGrid->addWidget(mCustomTagLine, 2, 1);
    mTagGrid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(general);
    layout->addWidget(submission);
    layout->addWidget(tag);
    layout->addStretch(1);

    connect(mLblAffiliate, &QLabel::linkActivated, this, [this] { Shell_OpenURL(mPrompts, kAffiliatePage); });
}

void WebPropertiesDialog::buildRespondentTab(QWidget* page)
{
    auto* box = new QGroupBox(QStringLiteral("Respondent e-mail"));
    mSendRespondentEmail
        = named(new QCheckBox(QStringLiteral("Send respondent e-mail message:")), "SendRespondentEmail");
    mEmailQuestionCombo = named(new QComboBox, "EmailQuestionCombo");
    mEmailQuestionCombo->setMinimumContentsLength(12);
    mLblEmailQuestion
        = label(QStringLiteral("Recipient e-mail address question:"), "LblEmailQuestion", mEmailQuestionCombo);
    mRespondentEmailSubject = named(new QLineEdit, "RespondentEmailSubject");
    mLblSubject = label(QStringLiteral("Message Subject:"), "LblSubject", mRespondentEmailSubject);
    mRespondentEmailMessage = named(new QPlainTextEdit, "RespondentEmailMessage");
    mRespondentEmailMessage->setTabChangesFocus(true);
    mLblMessage = label(QStringLiteral("Message Body:"), "LblMessage", mRespondentEmailMessage);
    auto* grid = new QGridLayout(box);
    grid->addWidget(mSendRespondentEmail, 0, 0, 1, 2);
    grid->addWidget(mLblEmailQuestion, 1, 0);
    // Aligned left, the list keeps its own width; without the flag it would fill the stretching
    // second column like the subject box below it.
    grid->addWidget(mEmailQuestionCombo, 1, 1, Qt::AlignLeft);
    grid->addWidget(mLblSubject, 2, 0);
    grid->addWidget(mRespondentEmailSubject, 2, 1);
    grid->addWidget(mLblMessage, 3, 0, 1, 2);
    grid->addWidget(mRespondentEmailMessage, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    // The box takes the full height of the page, so a taller window gives its room to the message
    // body. The other tabs end with an empty stretch instead and keep their boxes at the top.
    layout->addWidget(box, 1);

    connect(mSendRespondentEmail, &QCheckBox::clicked, this, &WebPropertiesDialog::UpdateRespondentEmail);
}

void WebPropertiesDialog::buildHandheldTab(QWidget* page)
{
    auto* box = new QGroupBox(QStringLiteral("General"));
    mSurveyTitle = named(new QLineEdit, "SurveyTitle");
    // One text for both the box and its label, so the hint appears over either of them.
    const QString tip = QStringLiteral("This is used to identify the survey on the handheld device.");
    mSurveyTitle->setToolTip(tip);
    QLabel* title
        = label(QStringLiteral("Survey Title as displayed in Survey Manager:"), "LblSurveyTitle", mSurveyTitle);
    title->setToolTip(tip);
    mChkShowJump = named(new QCheckBox(QStringLiteral("Show Jump Button")), "ChkShowJump");
    auto* note = named(new QLabel(QStringLiteral("Note: Enabling the Jump button allows respondents to bypass skip "
                                                 "and branching logic allowing for invalid result sets.")),
        "LblJumpNote");
    // Without wrapping, the long note would set the minimum width of the whole window.
    note->setWordWrap(true);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(title);
    inner->addWidget(mSurveyTitle);
    inner->addSpacing(8);
    inner->addWidget(mChkShowJump);
    inner->addLayout(indented(note));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addStretch(1);
}

// ---- Opening -----------------------------------------------------------------------------------

void WebPropertiesDialog::Af_Open(Questionnaire& questionnaire, int tab)
{
    // Loading is a step of its own, so the window can be prepared and examined without being
    // shown. exec returns once the window has closed.
    Form_Load(questionnaire, tab);
    exec();
}

void WebPropertiesDialog::Form_Load(Questionnaire& questionnaire, int tab)
{
    // Only the address is kept, so the questionnaire must live for as long as this window is used
    // with it.
    mQuestionnaire = &questionnaire;
    Load_Settings();
    setAvailability();
    // Comes after Load_Settings, because showing the form fills the same tag line controls that
    // the partner variant relabels and moves.
    if (appBranding().IsBranded())
        applyPartnerTagLine();
    mTabs->setCurrentIndex(tab);
}

void WebPropertiesDialog::Load_Settings()
{
    WebPropertiesForm values;
    // A starting value from the questionnaire itself. EnvironmentRule below replaces it with the
    // handling of the environment selected in the list.
    mHandling = mQuestionnaire->Properties()->ResponseHandling();
    values.Load_Settings(*mQuestionnaire, mManager);
    // The rules read the controls, not the form, so the values must be on screen before any of
    // them runs.
    showForm(values);
    // Every enable rule holds for the loaded values.
    EnvironmentRule();
    // Collection options and survey type are missing from these calls because EnvironmentRule has
    // already updated both.
    UpdateConfirmation();
    UpdateTagLine(false);
    UpdateRespondentEmail();
}

void WebPropertiesDialog::setAvailability()
{
    const bool maker = appBranding().IsVelmora();
    // A tab is disabled rather than removed, so the indexes of the tabs after it stay the same.
    mTabs->setTabEnabled(SurveyOperation, maker);
    // Needs both conditions: under another branding the tab stays disabled even where the handheld
    // software is installed.
    mTabs->setTabEnabled(HandheldOptions, maker && appData().IsFieldtallyInstalled());
    // Hiding does not clear a control. form still reads these, so the values loaded into them are
    // handed on when the user presses OK.
    for (QWidget* w : { static_cast<QWidget*>(mStoreToTable), static_cast<QWidget*>(mLblTableName),
             static_cast<QWidget*>(mTableName), static_cast<QWidget*>(mShowVelmoraLogoCheck) })
        w->setVisible(maker);
}

void WebPropertiesDialog::applyPartnerTagLine()
{
    // The partner's tag line stands for both the default and the affiliate link: option 1 goes,
    // and option 2 takes its row.
    mTagOption[1]->setVisible(false);
    mLblAffiliate->setVisible(false);
    // Adding a widget the grid already holds moves it: the custom option goes from row 2 to row 1,
    // and its text box follows in column 1. The array is untouched, so the option still reports
    // index 2.
    mTagGrid->addWidget(mTagOption[2], 1, 0);
    mTagGrid->addWidget(mCustomTagLine, 1, 1);
    mTagOption[0]->setText(QStringLiteral("Default branded links"));
    WebProperties& p = *mQuestionnaire->Properties();
    if (p.TagLineOption == WebProperties::TagLineDefault)
        p.TagLineOption = WebProperties::TagLineAffiliate;
}

// ---- Values ------------------------------------------------------------------------------------

void WebPropertiesDialog::showForm(const WebPropertiesForm& v)
{
    // Setting the text runs ProjectID_Change, so a stored ID that breaks the rule appears
    // corrected. The table name passes through TableName_Change in the same way. Neither handler
    // uses mQuestionnaire, so the constructor can call this method before a questionnaire is
    // known.
    mProjectID->setText(v.ProjectID);
    mAdminEmail->setText(v.AdminEmail);
    // Emptied first because the window can be loaded more than once, and addItems only appends.
    mCmbWebEnvironment->clear();
    mCmbWebEnvironment->addItems(v.Environments);
    // indexOf compares exactly, including case. A name that is not among the environments gives
    // -1: nothing is selected, and the current text is empty.
    mCmbWebEnvironment->setCurrentIndex(int(v.Environments.indexOf(v.EnvironmentName)));
    // Neither the check boxes nor the option groups trigger the update methods from here. Whoever
    // calls showForm has to run them afterwards, as Load_Settings does.
    mSendEmailResponse->setChecked(v.SendEmailResponse);
    mEmailAddress->setText(v.EmailAddress);
    mStoreToTSV->setChecked(v.StoreToTSV);
    mTsvFilename->setText(v.TsvFilename);
    mStoreToTable->setChecked(v.StoreToTable);
    mTableName->setText(v.TableName);
    // A stored number without a button, such as 3 here, clears the group, and form would then
    // report -1.
    select(mOptSurveyType, v.SurveyType);
    mChkAllowRespEnterKey->setChecked(v.AllowRespEnterKey);
    mTxtSecurityMessage->setText(v.SecurityMessage);
    mChkPreventMultipleCompletes->setChecked(v.PreventMultipleCompletes);
    mTxtUpdateMessage->setText(v.UpdateMessage);
    select(mConfirmationPageOption, v.ConfirmationPageOption);
    mTitleField->setText(v.TitleField);
    mThankYouField->setPlainText(v.ThankYouField);
    mShowVelmoraLogoCheck->setChecked(v.ShowLogo);
    mRedirectField->setText(v.RedirectField);
    mCustomPageField->setText(v.CustomPageField);
    mAutoJump->setChecked(v.AutoJump);
    mGotoTextField->setText(v.GotoText);
    select(mSubmitOption, v.SubmitOption);
    select(mTagOption, v.TagOption);
    mCustomTagLine->setText(v.CustomTagLine);
    mSendRespondentEmail->setChecked(v.SendRespondentEmail);
    // Cleared for the same reason as the environment list: the questions of an earlier loading
    // must not remain in front of the new ones.
    mEmailQuestionCombo->clear();
    mEmailQuestionCombo->addItems(v.EmailQuestions);
    mEmailQuestionCombo->setCurrentIndex(v.EmailQuestionIndex);
    mRespondentEmailSubject->setText(v.RespondentEmailSubject);
    mRespondentEmailMessage->setPlainText(v.RespondentEmailMessage);
    mSurveyTitle->setText(v.SurveyTitle);
    mChkShowJump->setChecked(v.ShowJump);
}

WebPropertiesForm WebPropertiesDialog::form() const
{
    WebPropertiesForm v;
    v.ProjectID = mProjectID->text();
    v.AdminEmail = mAdminEmail->text();
    // The entries are copied along with the selection, so the result is a complete form that
    // showForm could display again.
    for (int i = 0; i < mCmbWebEnvironment->count(); ++i)
        v.Environments.append(mCmbWebEnvironment->itemText(i));
    v.EnvironmentName = mCmbWebEnvironment->currentText();
    v.SendEmailResponse = mSendEmailResponse->isChecked();
    v.EmailAddress = mEmailAddress->text();
    v.StoreToTSV = mStoreToTSV->isChecked();
    v.TsvFilename = mTsvFilename->text();
    v.StoreToTable = mStoreToTable->isChecked();
    v.TableName = mTableName->text();
    // Gives -1 when no button is selected, as do the other option groups, so whoever takes the
    // form must expect that value.
    v.SurveyType = selected(mOptSurveyType);
    v.AllowRespEnterKey = mChkAllowRespEnterKey->isChecked();
    v.SecurityMessage = mTxtSecurityMessage->text();
    v.PreventMultipleCompletes = mChkPreventMultipleCompletes->isChecked();
    v.UpdateMessage = mTxtUpdateMessage->text();
    v.ConfirmationPageOption = selected(mConfirmationPageOption);
    v.TitleField = mTitleField->text();
    v.ThankYouField = mThankYouField->toPlainText();
    // Read whether or not the control is enabled or visible; the rules grey controls out but do
    // not filter what is collected here.
    v.ShowLogo = mShowVelmoraLogoCheck->isChecked();
    v.RedirectField = mRedirectField->text();
    v.CustomPageField = mCustomPageField->text();
    v.AutoJump = mAutoJump->isChecked();
    v.GotoText = mGotoTextField->text();
    v.SubmitOption = selected(mSubmitOption);
    v.TagOption = selected(mTagOption);
    v.CustomTagLine = mCustomTagLine->text();
    v.SendRespondentEmail = mSendRespondentEmail->isChecked();
    // The list's entries have to accompany EmailQuestionIndex, which means nothing without them
    // and is -1 when no question is selected.
    for (int i = 0; i < mEmailQuestionCombo->count(); ++i)
        v.EmailQuestions.append(mEmailQuestionCombo->itemText(i));
    v.EmailQuestionIndex = mEmailQuestionCombo->currentIndex();
    v.RespondentEmailSubject = mRespondentEmailSubject->text();
    v.RespondentEmailMessage = mRespondentEmailMessage->toPlainText();
    v.SurveyTitle = mSurveyTitle->text();
    v.ShowJump = mChkShowJump->isChecked();
    return v;
}

bool WebPropertiesDialog::Save_Settings()
{
    // One snapshot serves both the check and the saving, so what is stored is exactly what was
    // checked.
    const WebPropertiesForm values = form();
    // A line break would start a line of its own in the server's configuration file.
    if (const QString field = values.fieldWithLineBreak(); !field.isEmpty()) {
        mPrompts.message({ QLatin1String("The ") + field + QLatin1String(" cannot contain a line break."),
            QStringLiteral("Web Properties"), PromptIcon::Information });
        // Refused before anything is saved. cmdOK_Click then leaves the window open, and the user
        // can correct the field named in the message.
        return false;
    }
    // The form's own saving gets the prompter too, and its result decides whether the window
    // closes.
    return values.Save_Settings(mPrompts, *mQuestionnaire, mManager);
}

// ---- Events ------------------------------------------------------------------------------------

void WebPropertiesDialog::cmdOK_Click()
{
    if (Save_Settings())
        accept();
}

void WebPropertiesDialog::ProjectID_Change()
{
    // setText below emits textChanged at once and would call this handler again from within
    // itself; the guard makes that inner call return.
    if (mProjectIdGuard)
        return;
    const Corrected c = correctProjectId(mProjectID->text(), mProjectID->cursorPosition());
    // Text that is already valid is not set again, which leaves the caret, the selection and the
    // undo history alone while the user types.
    if (c.text == mProjectID->text())
        return;
    mProjectIdGuard = true;
    mProjectID->setText(c.text);
    // setText puts the caret at the end, so the corrected position must be set after it. Otherwise
    // a correction in the middle of the text would throw the user to the end.
    mProjectID->setCursorPosition(c.caret);
    mProjectIdGuard = false;
}

void WebPropertiesDialog::TableName_Change()
{
    // A guard of its own, separate from the one for the project ID, so a correction in one box
    // does not suppress a correction in the other.
    if (mTableNameGuard)
        return;
    const Corrected c = correctTableName(mTableName->text(), mTableName->cursorPosition());
    if (c.text == mTableName->text())
        return;
    mTableNameGuard = true;
    mTableName->setText(c.text);
    // The position comes from the rule, not from the old caret, because characters in front of it
    // may have been changed or removed.
    mTableName->setCursorPosition(c.caret);
    mTableNameGuard = false;
}

void WebPropertiesDialog::CmbWebEnvironment_Click()
{
    EnvironmentRule();
}

void WebPropertiesDialog::EnvironmentRule()
{
    // The rule is asked about the name selected in the list, which can differ from the environment
    // in the questionnaire's properties until OK is pressed.
    const EnvironmentChoice choice
        = environmentRule(mManager, mCmbWebEnvironment->currentText(), *mQuestionnaire->Properties());
    mCmdEditEnvironment->setText(choice.buttonCaption);
    // Must be set before the two updates, since both read mHandling. In the opposite order they
    // would apply the handling of the environment chosen before.
    mHandling = choice.handling;
    UpdateCollectionOptions();
    UpdateSurveyType();
}

void WebPropertiesDialog::CmdEditEnvironment_Click()
{
    WebProperties& p = *mQuestionnaire->Properties();
    // Taken before anything is added or edited, so the editor opens on the environment that was
    // selected at the click.
    const QString name = mCmbWebEnvironment->currentText();
    // The caption doubles as the state: environmentRule sets it, and "Add" means the environment
    // must first join the manager's set. A changed wording in the rule has to be changed here as
    // well.
    if (mCmdEditEnvironment->text() == QLatin1String("Add")) {
        // The questionnaire's own environment joins the manager's set (and its file on OK).
        const bool added = guarded(QStringLiteral("CmdEditEnvironment_Click"), false, [&] {
            mManager.AddEnvironment(p.Environment());
            return true;
        });
        // added is true only if AddEnvironment came back normally. Otherwise the editor stays
        // closed, as it would have no such environment to show.
        if (!added)
            return;
    }
    // Lives only for this click. Af_Open returns when the editor has closed, so the manager
    // already holds the outcome when EnvironmentRule reads it.
    EnvironmentEditor editor(mPrompts, mManager, this);
    editor.Af_Open(name);
    // After Cancel the editor has read the file again: an environment added above is gone, and
    // the button offers "Add" once more. The rules follow the environment selected in the list,
    // as edited, not the one the questionnaire is still bound to: the user has just chosen it,
    // and OK binds the questionnaire to it.
    EnvironmentRule();
}

void WebPropertiesDialog::UpdateCollectionOptions()
{
    // Only enabled states follow from the rule. A box that is switched off keeps its tick and its
    // text, and they are usable again if another environment allows them.
    const CollectionState s = collectionRule(
        mHandling, mSendEmailResponse->isChecked(), mStoreToTSV->isChecked(), mStoreToTable->isChecked());
    enable({ mLblEmailAddress, mEmailAddress }, s.emailAddress);
    mStoreToTSV->setEnabled(s.storeToTsv);
    enable({ mLblTsvFilename, mTsvFilename }, s.tsvFilename);
    mStoreToTable->setEnabled(s.storeToTable);
    enable({ mLblTableName, mTableName }, s.tableName);
}

void WebPropertiesDialog::UpdateSurveyType()
{
    // Depends on four things: the environment's handling, the table box, the chosen type and the
    // completed-survey box. A change to one of them must lead here; EnvironmentRule and the click
    // handlers see to that.
    const SurveyTypeState s = surveyTypeRule(
        mHandling, mStoreToTable->isChecked(), selected(mOptSurveyType), mChkPreventMultipleCompletes->isChecked());
    // Option 0, open participation, is never switched off here, so one type can always be chosen.
    enable({ mOptSurveyType[1], mOptSurveyType[2] }, s.restrictedTypes);
    mChkAllowRespEnterKey->setEnabled(s.allowRespEnterKey);
    // Disabling alone would leave the tick in place, and form would still report it. Unticking
    // uses setChecked, which emits no clicked, so this method does not start itself again.
    if (!s.allowRespEnterKey)
        mChkAllowRespEnterKey->setChecked(false);
    enable({ mLblSecurityMessage, mTxtSecurityMessage }, s.securityMessage);
    mTxtUpdateMessage->setEnabled(s.updateMessage);
}

void WebPropertiesDialog::UpdateConfirmation()
{
    // With no option selected the rule gets -1. Otherwise the answer covers three groups of
    // controls: the standard page's texts and logo, the redirect address, and the custom page with
    // its browse button.
    const ConfirmationState s = confirmationRule(selected(mConfirmationPageOption));
    enable({ mLblHeading, mTitleField, mLblContents, mThankYouField, mShowVelmoraLogoCheck }, s.standardPage);
    enable({ mLblURL, mRedirectField }, s.redirect);
    enable({ mCustomPageField, mBrowseButton }, s.customPage);
}

void WebPropertiesDialog::UpdateTagLine(bool moveFocus)
{
    const bool custom = customTagLineEnabled(selected(mTagOption));
    // Enabled before the focus is moved, because a disabled widget cannot take the focus.
    mCustomTagLine->setEnabled(custom);
    if (moveFocus && custom)
        mCustomTagLine->setFocus();
}

void WebPropertiesDialog::UpdateRespondentEmail()
{
    // The check box itself is not in the list: it has to stay usable, or the message could not be
    // switched on again.
    enable({ mLblEmailQuestion, mEmailQuestionCombo, mLblSubject, mRespondentEmailSubject, mLblMessage,
               mRespondentEmailMessage },
        respondentEmailEnabled(mSendRespondentEmail->isChecked()));
}
