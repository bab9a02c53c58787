/*
 * Shows a questionnaire's scanner settings on three tabs and writes them back on OK. openSettings
 * picks the settings object, Load_Settings fills the controls from it, and Save_Settings copies
 * the controls back; in between, edits live in the controls. Clicks on a survey type or criterion
 * run ConfigureGeneralOptions, clicks on a trigger run applyTriggerRules, and both take their
 * decisions from ScannerSettingsRules. The four list files share one set of handlers, told apart
 * by ListKind through mLists. An option's position in its group is the code stored in the
 * settings, so captions must keep their order.
 */
#include "handhelddialogs/RUVScannerDialog.h"

#include "files/File_ReadWrite.h"
#include "handheld/ACScannerProperties.h"
#include "handheld/ListBuilderDefinition.h"
#include "handhelddialogs/ListBuilder.h"
#include "handhelddialogs/ScannerSettingsRules.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "model/ReadTableFromFile.h"
#include "model/ScannerServices.h"
#include "websettings/WebProperties.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

using namespace ScannerSettingsRules;

namespace {

// The window's sizes are given in twips, 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    // Whole pixels: 300 twips give 20, and a remainder is dropped.
    return twips / 15;
}

const QString kExtensions = QStringLiteral("txt|tsv|csv");
const QString kLanguages[] = { QStringLiteral("English"), QStringLiteral("Spanish"), QStringLiteral("French") };
constexpr int kTitleLength = 18;

// The option buttons of a group, named after the group with their code.
QList<QRadioButton*> optionGroup(QWidget* owner, const QString& name, const QStringList& captions)
{
    // The group keeps its buttons exclusive among themselves even where several groups share a
    // page, and its ids equal the stored codes. The object names carry the code too: the third
    // trigger is "Trigger2".
    auto* group = new QButtonGroup(owner);
    group->setObjectName(name);
    QList<QRadioButton*> buttons;
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions.at(i), owner);
        button->setObjectName(name + QString::number(i));
        group->addButton(button, i);
        buttons.append(button);
    }
    return buttons;
}

} // namespace

RUVScannerDialog::RUVScannerDialog(Prompter& prompter, QWidget* parent)
    : RUVScannerDialog(prompter, Services { .dialogs = ListFileDialogs::common(prompter), .editList = {} }, parent)
{
}

RUVScannerDialog::RUVScannerDialog(Prompter& prompter, Services services, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompter)
    , mServices(std::move(services))
{
    // Without a given editor the ListBuilder dialog is used. The lambda keeps its own copy of the
    // file dialogs but only a reference to the prompter, which therefore has to outlive this
    // dialog.
    if (!mServices.editList) {
        mServices.editList = [&prompts = mPrompts, dialogs = mServices.dialogs](
                                 QWidget* owner, const QString& fileName, ListBuilderDefinition& definition) {
            ListBuilder builder(prompts, dialogs, owner);
            return builder.Af_Open(fileName, definition);
        };
    }
    setObjectName(QStringLiteral("RUVScannerDialog"));
    setWindowTitle(QStringLiteral("DOZedorid Scanner Properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("PropertyTab"));
    // The order of the tabs matters: ConfigureGeneralOptions switches tab 1 on and off,
    // cmdOK_Click goes to tab 0, and the caller of openSettings passes an index.
    mTabs->addTab(buildGeneral(), QStringLiteral("General"));
    mTabs->addTab(buildTrigger(), QStringLiteral("Trigger Options"));
    mTabs->addTab(buildPanelist(), QStringLiteral("Panelist"));
    outer->addWidget(mTabs, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(mOK);
    buttons->addWidget(mCancel);
    outer->addLayout(buttons);
    connect(mOK, &QPushButton::clicked, this, &RUVScannerDialog::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &RUVScannerDialog::cmdCancel_Click);

    // This gives 454 by 478 pixels.
    resize(px(6810), px(7170));
}

RUVScannerDialog::~RUVScannerDialog() = default;

QWidget* RUVScannerDialog::buildGeneral()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Adds one labelled row and steps row on. The control spans two columns unless a widget beside
    // it takes the last one.
    const auto label = [&](const QString& text, QWidget* control, QWidget* beside = nullptr) {
        auto* l = new QLabel(text, page);
        l->setBuddy(control);
        grid->addWidget(l, row, 0);
        grid->addWidget(control, row, 1, 1, beside ? 1 : 2);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
        return l;
    };

    mSurveyID = new QLineEdit(QStringLiteral("123456"), page);
    mSurveyID->setObjectName(QStringLiteral("SurveyID"));
    // The id is changed through Generate, not by typing.
    mSurveyID->setReadOnly(true);
    mGenerate = new QPushButton(QStringLiteral("Generate"), page);
    mGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    connect(mGenerate, &QPushButton::clicked, this, &RUVScannerDialog::cmdGenerate_Click);
    label(QStringLiteral("Survey ID:"), mSurveyID, mGenerate);

    mLanguage = new QComboBox(page);
    mLanguage->setObjectName(QStringLiteral("Language"));
    // Editable, so a language outside kLanguages can be shown and saved; NoInsert keeps typed text
    // from being added to the list on Enter.
    mLanguage->setEditable(true);
    mLanguage->setInsertPolicy(QComboBox::NoInsert);
    label(QStringLiteral("Language:"), mLanguage);

    const auto dateInput = [&](const QString& name) {
        auto* edit = new QDateEdit(page);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        return edit;
    };
    mActivationDate = dateInput(QStringLiteral("ActivationDate"));
    label(QStringLiteral("Activation Date:"), mActivationDate);
    mExpirationDate = dateInput(QStringLiteral("ExpirationDate"));
    mExpirationLabel = label(QStringLiteral("Expiration Date:"), mExpirationDate);

    mTitle = new QLineEdit(page);
    mTitle->setObjectName(QStringLiteral("SurveyTitle"));
    mTitle->setMaxLength(kTitleLength);
    label(QStringLiteral("Title:"), mTitle);

    auto* typeBox = new QGroupBox(QStringLiteral("Survey Type"), page);
    auto* typeColumn = new QVBoxLayout(typeBox);
    // The captions stand in the order of the SurveyType codes, 0 to 2.
    mSurveyType = optionGroup(this, QStringLiteral("SurveyType"),
        { QStringLiteral("Trigger Survey"), QStringLiteral("E-Survey"), QStringLiteral("Administrative Survey") });
    for (QRadioButton* b : mSurveyType) {
        typeColumn->addWidget(b);
        // setChecked does not emit clicked, so Load_Settings runs the rule itself after it selects
        // an option.
        connect(b, &QRadioButton::clicked, this, &RUVScannerDialog::ConfigureGeneralOptions);
    }

    auto* criteriaBox = new QGroupBox(QStringLiteral("Expiration Criteria"), page);
    mCriteriaBox = criteriaBox;
    auto* criteriaColumn = new QVBoxLayout(criteriaBox);
    mCriteria = optionGroup(this, QStringLiteral("ExpiriationCriteria"),
        { QStringLiteral("Expiration Date"), QStringLiteral("Number of Total Occurences"),
            QStringLiteral("Number of Ocurrences per Household Member") });
    for (QRadioButton* b : mCriteria) {
        criteriaColumn->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &RUVScannerDialog::ConfigureGeneralOptions);
    }
    grid->addWidget(typeBox, row, 0, 1, 3);
    // The two boxes bypass the label helper, so row is moved on by hand.
    ++row;
    grid->addWidget(criteriaBox, row, 0, 1, 3);
    ++row;

    mOccurrences = new QSpinBox(page);
    mOccurrences->setObjectName(QStringLiteral("NumOfOccurences"));
    mOccurrences->setRange(0, std::numeric_limits<int32_t>::max());
    mOccurrencesLabel = label(QStringLiteral("Number of Occurences:"), mOccurrences);
    // row now points below the last control; stretching that empty row keeps the others together
    // at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* RUVScannerDialog::listRow(
    ListKind kind, const char* box, const char* newName, const char* browseName, const char* editName)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(px(300), 0, 0, 0);
    // Fills the mLists entry of this kind, which the handlers and ConfigureEditButtons rely on.
    // The handler names are set by the caller afterwards.
    ListControls& controls = mLists[size_t(kind)];
    controls.name = new QLineEdit(row);
    controls.name->setObjectName(QString::fromLatin1(box));
    // Read-only, so a file name cannot be typed past the checks that listNew and listBrowse make.
    controls.name->setReadOnly(true);
    controls.newButton = new QPushButton(QStringLiteral("New"), row);
    controls.newButton->setObjectName(QString::fromLatin1(newName));
    controls.browse = new QPushButton(QStringLiteral("Browse"), row);
    controls.browse->setObjectName(QString::fromLatin1(browseName));
    controls.edit = new QPushButton(QStringLiteral("Edit"), row);
    controls.edit->setObjectName(QString::fromLatin1(editName));
    line->addWidget(controls.name, 1);
    line->addWidget(controls.newButton);
    line->addWidget(controls.browse);
    line->addWidget(controls.edit);
    // kind is captured by value, because the parameter is gone by the time a button is clicked.
    connect(controls.newButton, &QPushButton::clicked, this, [this, kind] { listNew(kind); });
    connect(controls.browse, &QPushButton::clicked, this, [this, kind] { listBrowse(kind); });
    connect(controls.edit, &QPushButton::clicked, this, [this, kind] { listEdit(kind); });
    return row;
}

QWidget* RUVScannerDialog::buildTrigger()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    mTrigger = optionGroup(this, QStringLiteral("Trigger"),
        { QStringLiteral("UPC"), QStringLiteral("Category Codebook Item"), QStringLiteral("Store"),
            QStringLiteral("Method of Payment"), QStringLiteral("Frequent Shopper Card") });
    // The rule runs on a click, when the user may have moved to a trigger that does not use the
    // list files named so far.
    for (QRadioButton* b : mTrigger)
        connect(b, &QRadioButton::clicked, this, &RUVScannerDialog::applyTriggerRules);

    column->addWidget(mTrigger[0]);
    column->addWidget(listRow(UpcList, "TxtUPCFileName", "CmdUPCNew", "CmdUPCBrowse", "CmdUPCEdit"));
    // These names are passed to guarded when a button of this row is clicked.
    mLists[UpcList].newHandler = "CmdUpcNew_Click";
    mLists[UpcList].browseHandler = "CmdUPCBrowse_Click";
    mLists[UpcList].editHandler = "CmdUpcEdit_Click";
    column->addWidget(mTrigger[1]);
    column->addWidget(listRow(CodebookList, "TxtCBKFileName", "CmdCBKNew", "CmdCBKBrowse", "CmdCBKEdit"));
    mLists[CodebookList].newHandler = "CmdCBKNew_Click";
    mLists[CodebookList].browseHandler = "CmdCBKBrowse_Click";
    mLists[CodebookList].editHandler = "CmdCBKEdit_Click";
    column->addWidget(mTrigger[2]);
    column->addWidget(listRow(StoreList, "TxtStoreFileName", "CmdStoreNew", "CmdStoreBrowse", "CmdStoreEdit"));
    mLists[StoreList].newHandler = "CmdStoreNew_Click";
    mLists[StoreList].browseHandler = "CmdStoreBrowse_Click";
    mLists[StoreList].editHandler = "CmdStoreEdit_Click";

    auto* popupBox = new QGroupBox(QStringLiteral("Pop-up Point"), page);
    mPopupBox = popupBox;
    auto* popupLine = new QHBoxLayout(popupBox);
    // A group of its own, so choosing a pop-up point does not clear the trigger.
    mPopupPoint = optionGroup(
        this, QStringLiteral("PopupPoint"), { QStringLiteral("Immediately"), QStringLiteral("End of purchase") });
    for (QRadioButton* b : mPopupPoint)
        popupLine->addWidget(b);
    auto* popupRow = new QHBoxLayout;
    popupRow->setContentsMargins(px(300), 0, 0, 0);
    popupRow->addWidget(popupBox);
    column->addLayout(popupRow);

    column->addWidget(mTrigger[3]);
    mMop = new QListWidget(page);
    mMop->setObjectName(QStringLiteral("LstMop"));
    auto* mopRow = new QHBoxLayout;
    mopRow->setContentsMargins(px(300), 0, 0, 0);
    mopRow->addWidget(mMop);
    column->addLayout(mopRow, 1);
    column->addWidget(mTrigger[4]);
    return page;
}

QWidget* RUVScannerDialog::buildPanelist()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // ConfigureGeneralOptions reaches these two buttons by kAllPanelists and kPanelistList, so
    // their order is fixed.
    mPanelists
        = optionGroup(this, QStringLiteral("Panelists"), { QStringLiteral("All Panelists"), QStringLiteral("List") });
    column->addWidget(mPanelists[0]);
    column->addWidget(mPanelists[1]);
    column->addWidget(
        listRow(PanelistList, "TxtPanelistFilename", "cmdPanelistNew", "cmdPanelistBrowse", "CmdPanelistEdit"));
    mLists[PanelistList].newHandler = "cmdPanelistNew_Click";
    mLists[PanelistList].browseHandler = "cmdPanelistBrowse_Click";
    mLists[PanelistList].editHandler = "cmdPanelistEdit_Click";
    column->addStretch(1);
    return page;
}

// Gives the position of the checked button, which is its code, or nullopt when none is checked.
// Callers must allow for that, as select can leave a group clear.
std::optional<int> RUVScannerDialog::selected(const QList<QRadioButton*>& group)
{
    for (int i = 0; i < group.size(); ++i)
        if (group.at(i)->isChecked())
            return i;
    return std::nullopt;
}

void RUVScannerDialog::select(const QList<QRadioButton*>& group, int code)
{
    // With three options, codes 0 to 2 check a button, while -1 or 3 goes on to the clearing
    // below.
    if (code >= 0 && code < group.size()) {
        group.at(code)->setChecked(true);
        return;
    }
    // A code the group does not offer (a paper survey's type) leaves every option clear.
    QButtonGroup* buttons = group.isEmpty() ? nullptr : group.first()->group();
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
    // for the loop and put back after it.
    if (buttons)
        buttons->setExclusive(false);
    for (QRadioButton* b : group)
        b->setChecked(false);
    if (buttons)
        buttons->setExclusive(true);
}

std::unique_ptr<ListBuilderDefinition> RUVScannerDialog::definition(ListKind kind)
{
    switch (kind) {
    case UpcList:
        return ACScannerProperties::UPCListDef();
    case CodebookList:
        return ACScannerProperties::CBKListDef();
    case StoreList:
        return ACScannerProperties::StoreListDef();
    // Leaves the switch for the return below, so every path through the method yields a
    // definition.
    case PanelistList:
        break;
    }
    return ACScannerProperties::PanelListDef();
}

void RUVScannerDialog::Af_Open(Questionnaire& questionnaire, int tab)
{
    openSettings(questionnaire, tab);
    exec();
}

void RUVScannerDialog::openSettings(Questionnaire& questionnaire, int tab)
{
    guarded(QStringLiteral("Af_Open"), [&] {
        mQuestionnaire = &questionnaire;
        // Kept as a pointer, so that Save_Settings can compare it with the questionnaire's and
        // tell whether new settings have to be handed over.
        mSettings = questionnaire.ScannerProperties();
        // A questionnaire without settings is shown new ones, which it takes on OK.
        if (!mSettings)
            mSettings = questionnaire.scanner().NewScannerProperties ? questionnaire.scanner().NewScannerProperties()
                                                                     : std::make_shared<ACScannerProperties>();
        // The controls are filled before the tab is chosen, as loading can disable the trigger
        // tab.
        Load_Settings();
        mTabs->setCurrentIndex(tab);
    });
}

void RUVScannerDialog::Load_Settings()
{
    guarded(QStringLiteral("Load_Settings"), [&] {
        const ACScannerProperties& s = *mSettings;
        // The list is rebuilt on each load, so opening the dialog again does not repeat the
        // languages.
        mLanguage->clear();
        for (const QString& language : kLanguages)
            mLanguage->addItem(language);

        mSurveyID->setText(s.SurveyID);
        mLanguage->setCurrentText(s.SurveyLang);
        mActivationDate->setDate(s.ActivationDate);
        mExpirationDate->setDate(s.ExpirationDate);
        // A title stored longer than the box allows is shown whole, so OK does not cut it.
        mTitle->setMaxLength(std::max<int>(kTitleLength, int(s.Title.size())));
        mTitle->setText(s.Title);

        select(mSurveyType, s.SurveyType);
        // The rule reads both the type and the criterion, so it runs after each selection; the
        // second run sees the stored pair.
        ConfigureGeneralOptions();
        select(mCriteria, s.ExpirationCriteria);
        ConfigureGeneralOptions();
        mOccurrences->setValue(s.ExpirationCritValue);

        // The trigger is selected before the names are shown, so its rule empties none of them.
        select(mTrigger, s.Trigger());
        applyTriggerRules();
        select(mPopupPoint, s.PopupPoint);

        mLists[UpcList].name->setText(s.UPCListFile);
        mLists[CodebookList].name->setText(s.CodebookListFile);
        mLists[StoreList].name->setText(s.StoreListFile);
        const QStringList codes = methodOfPaymentCodes(s.MethodOfPayments);

        // The panel option is shown after the survey type's rule: a trigger survey stored with
        // every panelist shows that option selected, though it cannot be chosen.
        select(mPanelists, s.PanelType);
        mLists[PanelistList].name->setText(s.PanelistFile);

        mMop->clear();
        // Without the setting or the file, the list of payment methods stays empty.
        const QString mopFile = AppCon_GetStr(QStringLiteral("AC Method Of Payment File"), QString());
        if (!mopFile.isEmpty() && QFileInfo(mopFile).isFile()) {
            const TextDictionary table = ReadTableFromFile(mopFile);
            for (const QString& code : table.Keys()) {
                auto* item = new QListWidgetItem(table.Item(code), mMop);
                // The row shows the table's text, while the code travels in UserRole, where
                // Save_Settings collects it.
                item->setData(Qt::UserRole, code);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(codes.contains(code) ? Qt::Checked : Qt::Unchecked);
            }
        }
        ConfigureEditButtons();
    });
}

void RUVScannerDialog::ConfigureGeneralOptions()
{
    guarded(QStringLiteral("ConfigureGeneralOptions"), [&] {
        const GeneralOptions options = generalOptions(selected(mSurveyType), selected(mCriteria));
        mExpirationLabel->setEnabled(options.expiration);
        mExpirationDate->setEnabled(options.expiration);
        mCriteriaBox->setEnabled(options.expiration);
        mOccurrencesLabel->setEnabled(options.occurrences);
        mOccurrences->setEnabled(options.occurrences);
        // The unavailable tab is shown, greyed.
        mTabs->setTabEnabled(1, options.triggerTab);
        mPanelists[kAllPanelists]->setEnabled(options.allPanelists);
        // When all panelists are not on offer, the choice moves to the list. It stays there if a
        // later survey type offers both again, since nothing here moves it back.
        if (!options.allPanelists)
            mPanelists[kPanelistList]->setChecked(true);
    });
}

void RUVScannerDialog::applyTriggerRules()
{
    // Without a selected trigger the rule is asked with -1 and only the pop-up box follows it; the
    // file names are kept.
    const std::optional<int> trigger = selected(mTrigger);
    const TriggerOptions options = triggerOptions(trigger.value_or(-1));
    mPopupBox->setEnabled(options.popupPoint);
    if (!trigger)
        return;
    // The names are emptied in the boxes at once, so going back to the earlier trigger does not
    // bring them back. The settings keep theirs until Save_Settings.
    if (!options.keepUpc)
        mLists[UpcList].name->clear();
    if (!options.keepCodebook)
        mLists[CodebookList].name->clear();
    if (!options.keepStore)
        mLists[StoreList].name->clear();
}

void RUVScannerDialog::ConfigureEditButtons()
{
    // Every entry must have been filled by listRow before this runs, or edit and name would not
    // point to a widget. An empty box leaves nothing to edit.
    for (const ListControls& controls : mLists)
        controls.edit->setEnabled(!controls.name->text().isEmpty());
}

void RUVScannerDialog::listNew(ListKind kind)
{
    const ListControls& controls = mLists[size_t(kind)];
    guarded(QString::fromLatin1(controls.newHandler), [&] {
        // An empty result counts as no choice. The file is written with no content, and the box
        // takes its name only if File_Output reports success, so otherwise the earlier list stays.
        const QString chosen
            = mServices.dialogs.save(QStringLiteral("Save As"), kExtensions, QStringLiteral("txt"), {});
        if (!chosen.isEmpty() && File_Output(chosen, QString(), true))
            controls.name->setText(chosen);
        ConfigureEditButtons();
    });
}

void RUVScannerDialog::listBrowse(ListKind kind)
{
    const ListControls& controls = mLists[size_t(kind)];
    guarded(QString::fromLatin1(controls.browseHandler), [&] {
        const QString chosen = mServices.dialogs.open(QStringLiteral("Select File"), kExtensions, {});
        // ValidateFile gets the prompter along with the file; a file it refuses leaves the earlier
        // name in the box.
        if (!chosen.isEmpty() && definition(kind)->ValidateFile(chosen, mPrompts))
            controls.name->setText(chosen);
        ConfigureEditButtons();
    });
}

void RUVScannerDialog::listEdit(ListKind kind)
{
    const ListControls& controls = mLists[size_t(kind)];
    guarded(QString::fromLatin1(controls.editHandler), [&] {
        // Made new for each edit and owned here, so it lives as long as the editor call that uses
        // it.
        const std::unique_ptr<ListBuilderDefinition> list = definition(kind);
        // The box takes whatever name the editor returns, even an empty one.
        controls.name->setText(mServices.editList(this, controls.name->text(), *list));
    });
}

void RUVScannerDialog::cmdGenerate_Click()
{
    // Puts the new id in the box; SurveyID is assigned with the rest in Save_Settings. mSettings
    // is set by openSettings, which has to come first.
    mSurveyID->setText(mSettings->GenerateSurveyID());
}

void RUVScannerDialog::Save_Settings()
{
    guarded(QStringLiteral("Save_Settings"), [&] {
        ACScannerProperties& s = *mSettings;
        Questionnaire& questionnaire = *mQuestionnaire;
        // Pointers are compared, not contents: settings the questionnaire already holds are not
        // set again, while new ones made in openSettings are handed over.
        if (questionnaire.ScannerProperties() != mSettings)
            questionnaire.setScannerProperties(mSettings);
        // Set on every OK, whether or not a value differs.
        questionnaire.IsDirty = true;
        // The table name is derived from the id in the box, so a newly generated id changes both
        // together.
        questionnaire.Properties()->setTableName(tableName(mSurveyID->text()));

        s.SurveyID = mSurveyID->text();
        s.SurveyLang = mLanguage->currentText();
        s.ActivationDate = mActivationDate->date();
        s.ExpirationDate = mExpirationDate->date();
        s.Title = mTitle->text();

        // A group can be clear, for instance when the stored code had no button, so each
        // storedOption call gets the selection together with the value already stored.
        s.SurveyType = storedOption(selected(mSurveyType), s.SurveyType);
        s.ExpirationCriteria = storedOption(selected(mCriteria), s.ExpirationCriteria);
        s.ExpirationCritValue = mOccurrences->value();

        s.setTrigger(storedOption(selected(mTrigger), s.Trigger()));
        s.PopupPoint = storedOption(selected(mPopupPoint), s.PopupPoint);

        s.UPCListFile = mLists[UpcList].name->text();
        s.CodebookListFile = mLists[CodebookList].name->text();
        s.StoreListFile = mLists[StoreList].name->text();

        // Collects the codes, not the shown texts, in the order of the list.
        QStringList ticked;
        for (int i = 0; i < mMop->count(); ++i)
            if (mMop->item(i)->checkState() == Qt::Checked)
                ticked.append(mMop->item(i)->data(Qt::UserRole).toString());
        s.MethodOfPayments = methodOfPayments(ticked);

        s.PanelType = storedOption(selected(mPanelists), s.PanelType);
        s.PanelistFile = mLists[PanelistList].name->text();
    });
}

void RUVScannerDialog::cmdOK_Click()
{
    if (mTitle->text().isEmpty()) {
        mPrompts.message(
            { QStringLiteral("Please specify a title for your survey"), QString(), PromptIcon::Information });
        // The title is on the first tab; without the switch the focus would go to a control on a
        // hidden page.
        mTabs->setCurrentIndex(0);
        mTitle->setFocus();
        return;
    }
    Save_Settings();
    accept();
}

void RUVScannerDialog::cmdCancel_Click()
{
    // The controls are copied to the settings only in Save_Settings, so no control has to be put
    // back here.
    reject();
}
