/*
 * Builds the tabbed options dialog and moves values between its controls and an OptionsSettings
 * object, which does the reading and storing. One number identifies a tab throughout: it indexes
 * the pages and the changed flags and selects the case when values are loaded or taken. Loading
 * fills the controls with marking switched off, so a flag is set only by what happens afterwards.
 * OK then takes and saves just the flagged tabs, while a few buttons, such as those for the
 * dropdown lists and the reset, act at once. File choosers and other outside actions go through
 * hooks that the caller may replace.
 */
#include "appdialogs/frmOptions.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/Shell_Execute.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "platform/Browser_Preview.h"
#include "platform/CommonDialogs.h"
#include "platform/InputBoxEx.h"
#include "platform/Shell_System.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Short names for the tab numbers. They index mPages and mTabChanged and serve as case labels, so
// they must stay below OptionsSettings::kTabCount.
constexpr int kGeneral = OptionsSettings::General;
constexpr int kApplications = OptionsSettings::Applications;
constexpr int kDatabase = OptionsSettings::Database;
constexpr int kSpelling = OptionsSettings::Spelling;
constexpr int kAdvanced = OptionsSettings::Advanced;
constexpr int kSpss = OptionsSettings::Spss;
constexpr int kFieldtally = OptionsSettings::Fieldtally;
constexpr int kScanner = OptionsSettings::DoZedorid;

// The caption for questions, which falls back to "Options" when the branding has no long product
// name.
QString title()
{
    return appBranding().ProductNameLong.isEmpty() ? QStringLiteral("Options") : appBranding().ProductNameLong;
}

// Sets the object name and hands the same widget back with its own type, so that a control can be
// made, named and stored in one expression. updateFieldtallyAvailable finds its label by such a
// name.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press the
// focused or next one instead of OK.
QPushButton* button(const QString& text, const char* name)
{
    auto* b = named(new QPushButton(text), name);
    b->setAutoDefault(false);
    return b;
}

// Paths are shown but not typed: the text changes only from code, through chooseInto or a load.
// The user can still select and copy it.
QLineEdit* readOnlyBox(const char* name)
{
    auto* box = named(new QLineEdit, name);
    box->setReadOnly(true);
    return box;
}

// A row of a path box with its "Browse..." button.
QWidget* pathRow(QLineEdit* box, QPushButton* browse)
{
    // The row has no parent yet; adding the box and the button makes it their parent, and the
    // layout that takes the row becomes its owner in turn.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 1);
    layout->addWidget(browse);
    return row;
}

QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(10);
    return layout;
}

void setChecked(QCheckBox* box, bool on)
{
    box->setChecked(on);
}

} // namespace

// Connects a control's signal to mark for one tab, dropping whatever arguments the signal carries.
// Signals that also fire on changes made by code, such as toggled, are fine here because mark
// ignores them during a load. The template is defined ahead of the build methods that use it.
template <typename Signal, typename Sender> void frmOptions::marks(Sender* sender, Signal signal, int tab)
{
    connect(sender, signal, this, [this, tab] { mark(tab); });
}

// The order matters: the hooks are completed first, then the settings object is made from them,
// then the pages are created, filled with controls and loaded. A hook given by the caller is kept;
// only an empty one gets the default, which works on the real file dialogs and the real system.
frmOptions::frmOptions(Prompter& prompts, SpellingComponent& spelling, OptionsDialogHooks hooks, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompts)
    , mHooks(std::move(hooks))
    , mSettings(spelling)
{
    if (!mHooks.chooseFile)
        mHooks.chooseFile
            = [this](const QString& t, const QString& e) { return Prompt_FileOpen(mPrompts, t, e, QString()); };
    if (!mHooks.chooseFileOrNew)
        mHooks.chooseFileOrNew
            = [this](const QString& t, const QString& e) { return Prompt_FileOpenOrCreate(mPrompts, t, e, QString()); };
    if (!mHooks.chooseFolder)
        mHooks.chooseFolder = [](const QString& t) { return Shell_BrowseFolder(t); };
    if (!mHooks.openFile)
        mHooks.openFile = [this](const QString& path) { return Shell_OpenFile(mPrompts, path); };
    if (!mHooks.settings.detectBrowsers)
        mHooks.settings.detectBrowsers = [] { File_DetectBrowsers(); };
    if (!mHooks.settings.programPath)
        mHooks.settings.programPath = [this](const QString& path) { return File_ProgramPath(mPrompts, path, false); };
    // The object made in the initialiser list knew no hooks. It is replaced now that the defaults
    // are in place, and this has to happen before loadAll uses it.
    mSettings = OptionsSettings(spelling, mHooks.settings);

    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(false);

    mTabs = named(new QTabWidget, "OptionTabs");
    // Indexed by tab number, so the order must follow the tab constants of OptionsSettings, with a
    // caption for each of the kTabCount tabs.
    const char* captions[]
        = { "General", "Applications", "Database", "Spelling", "Advanced", "SPSS", "Fieldtally", "DO Zedorid" };
    for (int tab = 0; tab < OptionsSettings::kTabCount; ++tab) {
        mPages[tab] = new QWidget;
        mPages[tab]->setObjectName(QStringLiteral("OptionPage%1").arg(tab));
        mTabs->addTab(mPages[tab], QLatin1String(captions[tab]));
    }
    // The build methods create the controls that setVisibility and loadAll then use without
    // testing for null, so those two must come last. The button row is made after this block and
    // is therefore there even when an error ended it early.
    guarded(QStringLiteral("Form_Load"), [&] {
        buildGeneral();
        buildApplications();
        buildDatabase();
        buildSpelling();
        buildAdvanced();
        buildSpss();
        buildFieldtally();
        buildScanner();
        // A partner's build draws its tab strip plainer.
        if (appBranding().IsBranded()) {
            mTabs->tabBar()->setDrawBase(false);
            mTabs->setIconSize(QSize(0, 0));
        }
        setVisibility();
        loadAll();
    });

    auto* buttons = new QDialogButtonBox;
    auto* ok = named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "cmdOK");
    auto* cancel = named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "cmdCancel");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);
    layout->addWidget(buttons);
    resize(700, 520);
}

frmOptions::~frmOptions() = default;

// A tab number that is out of range or belongs to a hidden tab is ignored, and the dialog opens on
// the tab that is already current. The range is tested before the number is used.
void frmOptions::Af_Open(int CurrentTab)
{
    if (CurrentTab >= 0 && CurrentTab < OptionsSettings::kTabCount && mTabs->isTabVisible(CurrentTab))
        mTabs->setCurrentIndex(CurrentTab);
    exec();
}

// Answers false for a number outside the tabs instead of reading past the array.
bool frmOptions::tabChanged(int tab) const
{
    return tab >= 0 && tab < OptionsSettings::kTabCount && mTabChanged[tab];
}

// Flags a tab for saving. While LoadOptions fills the controls mLoading is true and nothing is
// flagged; otherwise merely opening the dialog would make OK save tabs nobody touched.
void frmOptions::mark(int tab)
{
    if (!mLoading)
        mTabChanged[tab] = true;
}

// --- Tabs -------------------------------------------------------------------------------------

void frmOptions::buildGeneral()
{
    QWidget* page = mPages[kGeneral];
    auto* layout = pageLayout(page);
    auto* group = new QGroupBox(QStringLiteral("General"));
    auto* inner = new QVBoxLayout(group);
    mChkSurveyHomePage = named(new QCheckBox(QStringLiteral("Show Survey Home Page at Startup")), "ChkSurveyHomePage");
    mChkSurveyWizard
        = named(new QCheckBox(QStringLiteral("Show Survey Wizard at New Questionnaire Load")), "ChkSurveyWizard");
    mChkVodoDodezorWizard = named(
        new QCheckBox(QStringLiteral("Show VodoDodezor Wizard at New Presentation Load")), "ChkVodoDodezorWizard");
    mChkLoadLayout = named(new QCheckBox(QStringLiteral("Memorize toolbar layout changes")), "ChkLoadLayout");
    for (QCheckBox* box : { mChkSurveyHomePage, mChkSurveyWizard, mChkVodoDodezorWizard, mChkLoadLayout }) {
        inner->addWidget(box);
        marks(box, &QCheckBox::toggled, kGeneral);
    }
    mChkRecentFiles = named(new QCheckBox(QStringLiteral("Recently Used File List:")), "ChkRecentyUsedFileList");
    mLstNumOfEntries = named(new QComboBox, "LstNumOfEntries");
    // The entries run from 0 to 9, so the index of an entry is the number it shows. LoadOptions
    // and takeValues rely on this and use the index as the count.
    for (int n = 0; n <= 9; ++n)
        mLstNumOfEntries->addItem(QString::number(n));
    auto* recent = new QHBoxLayout;
    recent->addWidget(mChkRecentFiles);
    recent->addWidget(mLstNumOfEntries);
    recent->addWidget(new QLabel(QStringLiteral("entries")));
    recent->addStretch(1);
    inner->addLayout(recent);
    // The connection does more than mark the tab: the number list can be used only while the box
    // is ticked.
    connect(mChkRecentFiles, &QCheckBox::toggled, this, [this] {
        updateRecentFiles();
        mark(kGeneral);
    });
    // Picking 0 means the same as no list, so it clears the box, and the toggled signal that
    // follows disables the number list. Picking 5 only marks the tab.
    connect(mLstNumOfEntries, &QComboBox::activated, this, [this] {
        if (mLstNumOfEntries->currentText() == QLatin1String("0"))
            mChkRecentFiles->setChecked(false);
        mark(kGeneral);
    });
    layout->addWidget(group);

    auto* actions = new QHBoxLayout;
    auto* clear = button(QStringLiteral("Clear File List"), "CmdClearRecentFiles");
    auto* reset = button(QStringLiteral("Default"), "CmdReset");
    // Clears the list as soon as it is pressed, without waiting for OK. Without a hook the button
    // does nothing.
    connect(clear, &QPushButton::clicked, this, [this] {
        if (mHooks.recentFilesClear)
            mHooks.recentFilesClear();
    });
    connect(reset, &QPushButton::clicked, this, &frmOptions::CmdReset_Click);
    actions->addWidget(clear);
    actions->addStretch(1);
    actions->addWidget(reset);
    layout->addLayout(actions);
    layout->addStretch(1);
}

void frmOptions::buildApplications()
{
    QWidget* page = mPages[kApplications];
    auto* layout = pageLayout(page);

    auto* publishing = new QGroupBox(QStringLiteral("Web Publishing"));
    auto* publishLayout = new QGridLayout(publishing);
    mOptPublisher = new QButtonGroup(this);
    // The suite's own publishing wizard, by the name it carries in its window.
    const QString own = appBranding().CompanyNameShort + QLatin1String(" Sendwright");
    const QString captions[]
        = { own, QStringLiteral("Microsoft Web Publishing Wizard"), QStringLiteral("GlobalSCAPE CuteFTP (Standard)") };
    // The button ids 0 to 2 are the stored publisher values: LoadOptions looks a button up by its
    // id, and takeValues reads the checked id back. Reordering the captions would change what a
    // saved number means.
    for (int i = 0; i < 3; ++i) {
        mPublishers[i] = new QRadioButton(captions[i]);
        mPublishers[i]->setObjectName(QStringLiteral("OptPublisher%1").arg(i));
        mOptPublisher->addButton(mPublishers[i], i);
        marks(mPublishers[i], &QRadioButton::clicked, kApplications);
    }
    mTxtPublishWizard = readOnlyBox("TxtPublishWizard");
    mTxtCuteFTPPath = readOnlyBox("TxtCuteFTPPath");
    auto* selectWizard = button(QStringLiteral("Browse..."), "CmdSelectPublishWizard");
    auto* selectFtp = button(QStringLiteral("Browse..."), "CmdSelectCuteFTP");
    connect(selectWizard, &QPushButton::clicked, this,
        [this] { chooseProgram(mTxtPublishWizard, QStringLiteral("Select Web Publishing Wizard"), kApplications); });
    connect(selectFtp, &QPushButton::clicked, this,
        [this] { chooseProgram(mTxtCuteFTPPath, QStringLiteral("Select Cute FTP"), kApplications); });
    publishLayout->addWidget(mPublishers[0], 0, 0, 1, 2);
    publishLayout->addWidget(mPublishers[1], 1, 0, 1, 2);
    publishLayout->addWidget(pathRow(mTxtPublishWizard, selectWizard), 2, 1);
    publishLayout->addWidget(mPublishers[2], 3, 0, 1, 2);
    publishLayout->addWidget(pathRow(mTxtCuteFTPPath, selectFtp), 4, 1);
    // Column 0 is only an indent of 16 pixels: the radio buttons span both columns, and the path
    // rows start in the second.
    publishLayout->setColumnMinimumWidth(0, 16);
    layout->addWidget(publishing);

    auto* css = new QGroupBox(QStringLiteral("CSS Editor"));
    auto* cssLayout = new QVBoxLayout(css);
    mTxtCSSEditor = readOnlyBox("txtCSSEditor");
    auto* selectCss = button(QStringLiteral("Browse..."), "cmdSelectCSSEditor");
    connect(selectCss, &QPushButton::clicked, this,
        [this] { chooseProgram(mTxtCSSEditor, QStringLiteral("Select CSS Editor"), kApplications); });
    cssLayout->addWidget(pathRow(mTxtCSSEditor, selectCss));
    layout->addWidget(css);

    auto* browsers = new QGroupBox(QStringLiteral("Web Browsers"));
    auto* browserLayout = new QHBoxLayout(browsers);
    mBrowserList = named(new QListWidget, "BrowserList");
    mBrowserList->setMinimumHeight(60);
    auto* add = button(QStringLiteral("Add..."), "CmdAddBrowser");
    mCmdRemoveBrowser = button(QStringLiteral("Remove"), "CmdRemoveBrowser");
    connect(add, &QPushButton::clicked, this, &frmOptions::CmdAddBrowser_Click);
    connect(mCmdRemoveBrowser, &QPushButton::clicked, this, &frmOptions::CmdRemoveBrowser_Click);
    // Remove starts disabled after each load and becomes usable once an entry is clicked.
    connect(mBrowserList, &QListWidget::itemClicked, this,
        [this] { mCmdRemoveBrowser->setEnabled(mBrowserList->count() > 0); });
    auto* browserButtons = new QVBoxLayout;
    browserButtons->addWidget(add);
    browserButtons->addWidget(mCmdRemoveBrowser);
    browserButtons->addStretch(1);
    browserLayout->addWidget(mBrowserList, 1);
    browserLayout->addLayout(browserButtons);
    layout->addWidget(browsers);

    auto* general = new QGroupBox(QStringLiteral("General"));
    auto* generalLayout = new QVBoxLayout(general);
    mChkPostProcessor = named(new QCheckBox(QStringLiteral("Use a Webpage Post-Processor")), "ChkPostProcessor");
    mTextPostProcessor = readOnlyBox("TextPostProcessor");
    mCmdSelectProcessor = button(QStringLiteral("Browse..."), "CmdSelectProcessor");
    // Toggling enables or disables the path and its button as well as marking the tab, so a plain
    // marks call would not be enough.
    connect(mChkPostProcessor, &QCheckBox::toggled, this, [this] {
        updatePostProcessor();
        mark(kApplications);
    });
    connect(mCmdSelectProcessor, &QPushButton::clicked, this,
        [this] { chooseProgram(mTextPostProcessor, QStringLiteral("Browse"), kApplications); });
    generalLayout->addWidget(mChkPostProcessor);
    generalLayout->addWidget(pathRow(mTextPostProcessor, mCmdSelectProcessor));
    // Built last but placed first: index 0 puts this group above the others on the page.
    layout->insertWidget(0, general);
    layout->addStretch(1);
}

void frmOptions::buildDatabase()
{
    QWidget* page = mPages[kDatabase];
    auto* layout = pageLayout(page);
    auto* database = new QGroupBox(QStringLiteral("Database"));
    auto* form = new QFormLayout(database);
    mTextMaxNumFields = named(new QLineEdit, "TextMaxNumFields");
    // Nine characters keep the number at 999999999 or below, which fits a 32-bit int. Whether it
    // is a usable number is checked in cmdOK_Click.
    mTextMaxNumFields->setMaxLength(9);
    mTextMaxNumFields->setMaximumWidth(80);
    marks(mTextMaxNumFields, &QLineEdit::textEdited, kDatabase);
    form->addRow(QStringLiteral("Maximum Fields Per Table:"), mTextMaxNumFields);
    mStatistics = named(new QListWidget, "Db_lstStatsDisplayedInInfoPane");
    mStatistics->setSelectionMode(QAbstractItemView::MultiSelection);
    // The rows are added in the order of Statistics(), and both loading and saving match row i
    // with entry i of that list, so the widget must not be sorted.
    for (const OptionsStatistic& row : OptionsSettings::Statistics())
        mStatistics->addItem(row.text);
    mStatistics->setMinimumHeight(140);
    // This signal also fires when code selects rows, as LoadOptions does; the loading flag in mark
    // keeps that from counting as a change.
    marks(mStatistics, &QListWidget::itemSelectionChanged, kDatabase);
    form->addRow(new QLabel(QStringLiteral("Statistics to display in Statistics Pane")));
    form->addRow(mStatistics);
    layout->addWidget(database);

    mFrmDbEntSettings = named(new QGroupBox(QStringLiteral("Enterprise Database Defaults")), "FrmDbEntSettings");
    auto* enterprise = new QFormLayout(mFrmDbEntSettings);
    mTxtDSN = named(new QLineEdit, "TxtDSN");
    mTxtSchemaName = named(new QLineEdit, "TxtSchemaName");
    mTxtUserName = named(new QLineEdit, "TxtUserName");
    enterprise->addRow(QStringLiteral("DSN"), mTxtDSN);
    enterprise->addRow(QStringLiteral("Schema Name"), mTxtSchemaName);
    enterprise->addRow(QStringLiteral("User Name"), mTxtUserName);
    for (QLineEdit* box : { mTxtDSN, mTxtSchemaName, mTxtUserName })
        marks(box, &QLineEdit::textEdited, kDatabase);
    auto* personal = new QGroupBox(QStringLiteral("Personal Database"));
    auto* personalLayout = new QVBoxLayout(personal);
    // The enterprise group is the only content of the personal group. setVisibility reaches the
    // outer group through parentWidget(), so this nesting has to stay as it is.
    personalLayout->addWidget(mFrmDbEntSettings);
    layout->addWidget(personal);
    layout->addStretch(1);
}

void frmOptions::buildSpelling()
{
    QWidget* page = mPages[kSpelling];
    auto* layout = pageLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Spelling"));
    auto* inner = new QVBoxLayout(group);
    // The order of these five rows is repeated by the value arrays in LoadOptions and takeValues.
    // A check added or moved here must be added or moved there too, or values end up under the
    // wrong box.
    const std::pair<const char*, const char*> checks[] = {
        { "Check spelling as you type", "ChkCheckSpellingAsType" },
        { "Suggest from main dictionary only", "ChkMainDictionaryOnly" },
        { "Ignore words in UPPERCASE", "ChkIgnoreUpperCase" },
        { "Ignore words in mixed case", "ChkIgnoreMixedCase" },
        { "Ignore words with numbers", "ChkIgnoreNumbers" },
    };
    for (int i = 0; i < 5; ++i) {
        mSpellingChecks[i] = named(new QCheckBox(QLatin1String(checks[i].first)), checks[i].second);
        inner->addWidget(mSpellingChecks[i]);
        marks(mSpellingChecks[i], &QCheckBox::toggled, kSpelling);
    }
    auto* form = new QFormLayout;
    mDictCombo = named(new QComboBox, "DictCombo");
    for (const QString& name : OptionsSettings::DictionaryNames())
        mDictCombo->addItem(name);
    marks(mDictCombo, &QComboBox::activated, kSpelling);
    form->addRow(QStringLiteral("Main Dictionary:"), mDictCombo);
    mTxtCustomDictionary = readOnlyBox("txtCustomDictionaryFile");
    auto* custom = button(QStringLiteral("Browse..."), "cmdSelectCustomDictionary");
    // This chooser also allows a file that does not exist yet, so a new custom dictionary can be
    // named here; the thesaurus below has to be an existing file.
    connect(custom, &QPushButton::clicked, this, [this] {
        chooseInto(mTxtCustomDictionary,
            mHooks.chooseFileOrNew(QStringLiteral("Select Custom Dictionary"), QStringLiteral("dic")), kSpelling);
    });
    form->addRow(QStringLiteral("Custom Dictionary:"), pathRow(mTxtCustomDictionary, custom));
    mTxtThesaurus = readOnlyBox("txtThesaurusFile");
    auto* thesaurus = button(QStringLiteral("Browse..."), "cmdThesaurusDictionary");
    connect(thesaurus, &QPushButton::clicked, this, [this] {
        chooseInto(
            mTxtThesaurus, mHooks.chooseFile(QStringLiteral("Select Thesaurus"), QStringLiteral("the")), kSpelling);
    });
    form->addRow(QStringLiteral("Thesaurus:"), pathRow(mTxtThesaurus, thesaurus));
    inner->addLayout(form);
    layout->addWidget(group);
    layout->addStretch(1);
}

void frmOptions::buildAdvanced()
{
    QWidget* page = mPages[kAdvanced];
    auto* layout = pageLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Questionnaire Designer"));
    auto* inner = new QVBoxLayout(group);
    mChkShowSourceTab
        = named(new QCheckBox(QStringLiteral("Show Source View Tab in Questionnaire Designer")), "ChkShowSourceTab");
    mChkShowXMLTab
        = named(new QCheckBox(QStringLiteral("Show XML View Tab in Questionnaire Designer")), "ChkShowXMLTab");
    for (QCheckBox* box : { mChkShowSourceTab, mChkShowXMLTab }) {
        inner->addWidget(box);
        marks(box, &QCheckBox::toggled, kAdvanced);
    }
    auto* form = new QFormLayout;
    mCmbDefaultFont = named(new QComboBox, "cmbDefaultFont");
    // activated fires only when the user picks an entry, so refilling the font list does not mark
    // the tab by itself.
    marks(mCmbDefaultFont, &QComboBox::activated, kAdvanced);
    form->addRow(QStringLiteral("Default Font"), mCmbDefaultFont);
    auto* scale = button(QStringLiteral("Edit"), "CmdEditScale");
    connect(scale, &QPushButton::clicked, this, &frmOptions::CmdEditScale_Click);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(scale);
    scaleRow->addStretch(1);
    form->addRow(QStringLiteral("Scale List"), scaleRow);
    mCmbAutoDropDown = named(new QComboBox, "CmbAutoDropDown");
    mCmbAutoDropDown->setMinimumWidth(160);
    auto* edit = button(QStringLiteral("&Edit"), "CmdEditDropDown");
    auto* add = button(QStringLiteral("&Add"), "CmdAddDropDown");
    auto* remove = button(QStringLiteral("&Delete"), "CmdDeleteDropDown");
    // These three act on the list files directly and mark no tab, so Cancel does not undo what
    // they did.
    connect(edit, &QPushButton::clicked, this, &frmOptions::CmdEditDropDown_Click);
    connect(add, &QPushButton::clicked, this, &frmOptions::CmdAddDropDown_Click);
    connect(remove, &QPushButton::clicked, this, &frmOptions::CmdDeleteDropDown_Click);
    auto* lists = new QHBoxLayout;
    lists->addWidget(mCmbAutoDropDown, 1);
    lists->addWidget(edit);
    lists->addWidget(add);
    lists->addWidget(remove);
    form->addRow(QStringLiteral("AutoDropdown Lists"), lists);
    inner->addLayout(form);
    layout->addWidget(group);
    layout->addStretch(1);
}

void frmOptions::buildSpss()
{
    QWidget* page = mPages[kSpss];
    auto* layout = pageLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Missing Values"));
    auto* grid = new QGridLayout(group);
    auto* typeHeading = new QLabel(QStringLiteral("Response Type"));
    auto* valueHeading = new QLabel(QStringLiteral("Missing Value"));
    QFont bold = typeHeading->font();
    bold.setBold(true);
    typeHeading->setFont(bold);
    valueHeading->setFont(bold);
    grid->addWidget(typeHeading, 0, 0);
    grid->addWidget(valueHeading, 0, 1);
    // Object name, length limit and whether the box is numeric, by row. LoadOptions and takeValues
    // fill and read mSpssBoxes in this same order.
    const std::tuple<const char*, const char*, int, bool> rows[] = {
        { "Choose One", "TxtChooseOneMissing", 8, true },
        { "Choose Many", "TxtChooseManyMissing", 8, true },
        { "Fill In (Numeric)", "TxtFillInMissingNum", 8, true },
        { "Fill In (Textual)", "TxtFillInMissingText", 255, false },
        { "Essay", "TxtEssayMissing", 255, false },
    };
    for (int i = 0; i < 5; ++i) {
        const auto& [label, name, length, numeric] = rows[i];
        auto* box = named(new QLineEdit, name);
        box->setMaxLength(length);
        mSpssBoxes[i] = box;
        grid->addWidget(new QLabel(QLatin1String(label)), i + 1, 0);
        grid->addWidget(box, i + 1, 1);
        if (numeric)
            // The box always holds a number: its text becomes the number it begins with.
            connect(box, &QLineEdit::textChanged, this, [box](const QString& text) {
                // Setting the text fires textChanged again, and the comparison ends that second
                // pass once the text equals its own leading number. Since textChanged also fires
                // for setText, loaded values go through the same step as typed ones.
                const QString number = OptionsSettings::LeadingNumber(text);
                if (number != text)
                    box->setText(number);
            });
        marks(box, &QLineEdit::textEdited, kSpss);
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);
    layout->addStretch(1);
}

void frmOptions::buildFieldtally()
{
    QWidget* page = mPages[kFieldtally];
    auto* layout = pageLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Default Device"));
    auto* grid = new QGridLayout(group);
    mDeviceGroup = new QButtonGroup(this);
    const char* captions[] = { "Fieldtally for Palm", "Fieldtally for Pocket PC" };
    for (int i = 0; i < 2; ++i) {
        mDevices[i] = new QRadioButton(QLatin1String(captions[i]));
        mDevices[i]->setObjectName(QStringLiteral("OptTransferToHandheld%1").arg(i));
        // The ids are 0 and 1, while the stored device is 1 or 2, with 0 for none; loading
        // subtracts one and saving adds one.
        mDeviceGroup->addButton(mDevices[i], i);
        connect(mDevices[i], &QRadioButton::clicked, this, [this] {
            updatePocketPc();
            mark(kFieldtally);
        });
    }
    mTxtPalmPath = named(new QLineEdit, "TxtPalmPath");
    // The path is for display only: the box stays disabled and takeValues does not read it.
    mTxtPalmPath->setEnabled(false);
    mTxtPocketPCPath = named(new QLineEdit, "TxtPocketPCPath");
    marks(mTxtPocketPCPath, &QLineEdit::textEdited, kFieldtally);
    grid->addWidget(mDevices[0], 0, 0);
    grid->addWidget(mTxtPalmPath, 0, 1);
    grid->addWidget(mDevices[1], 1, 0);
    grid->addWidget(mTxtPocketPCPath, 1, 1);
    grid->setColumnStretch(1, 1);
    // Kept so that updateFieldtallyAvailable can disable the whole group, with its buttons and
    // boxes, in one call.
    mFrmDefaultDevice = group;
    layout->addWidget(group);
    // The folder standing for the Pocket PC on this system: naming one sets the handheld product
    // up, so it can be chosen whether or not the product counts as installed yet.
    auto* folderGroup = named(new QGroupBox(QStringLiteral("Pocket PC Device Folder")), "FrmDeviceFolder");
    auto* folderLayout = new QVBoxLayout(folderGroup);
    auto* folderLabel = new QLabel(QStringLiteral("The folder where the Pocket PC's files are: a mounted device or "
                                                  "a folder synchronised with it."));
    folderLabel->setWordWrap(true);
    folderLayout->addWidget(folderLabel);
    mTxtDeviceFolder = named(new QLineEdit, "TxtDeviceFolder");
    auto* browse = button(QStringLiteral("Browse..."), "CmdSelectDeviceFolder");
    marks(mTxtDeviceFolder, &QLineEdit::textEdited, kFieldtally);
    // textChanged rather than textEdited, because a folder picked with the button arrives through
    // setText and must refresh the availability too. Marking needs no such care: chooseInto does
    // it itself.
    connect(mTxtDeviceFolder, &QLineEdit::textChanged, this, [this] { updateFieldtallyAvailable(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        chooseInto(
            mTxtDeviceFolder, mHooks.chooseFolder(QStringLiteral("Select Pocket PC Device Folder")), kFieldtally);
    });
    folderLayout->addWidget(pathRow(mTxtDeviceFolder, browse));
    layout->addWidget(folderGroup);
    // Why the device settings cannot be changed (the values are loaded all the same).
    auto* missing = named(new QLabel(QStringLiteral("The Fieldtally handheld software is not set up on this "
                                                    "computer. To use a Pocket PC, choose its device folder above.")),
        "LblFieldtallyMissing");
    missing->setWordWrap(true);
    layout->addWidget(missing);
    layout->addStretch(1);
}

void frmOptions::buildScanner()
{
    QWidget* page = mPages[kScanner];
    auto* layout = pageLayout(page);
    auto* group = new QGroupBox(QStringLiteral("DO Zedorid Settings"));
    auto* grid = new QGridLayout(group);
    mACScannerDirectory = readOnlyBox("ACScannerDirectory");
    mACMOPFile = readOnlyBox("ACMOPFile");
    mConfigParamsFile = readOnlyBox("ConfigParamsFile");
    auto* folder = button(QStringLiteral("Browse..."), "CmdSelectACScannerLocation");
    auto* payments = button(QStringLiteral("Browse..."), "CmdSelectACMOPFile");
    auto* parameters = button(QStringLiteral("Browse..."), "CmdSelectConfigParamsFile");
    connect(folder, &QPushButton::clicked, this,
        [this] { chooseInto(mACScannerDirectory, mHooks.chooseFolder(QStringLiteral("Select Location")), kScanner); });
    connect(payments, &QPushButton::clicked, this, [this] {
        chooseInto(
            mACMOPFile, mHooks.chooseFile(QStringLiteral("Select File"), QStringLiteral("txt|tsv|csv")), kScanner);
    });
    connect(parameters, &QPushButton::clicked, this, [this] {
        chooseInto(
            mConfigParamsFile, mHooks.chooseFile(QStringLiteral("Select File"), QStringLiteral("xml")), kScanner);
    });
    const std::tuple<const char*, QLineEdit*, QPushButton*> rows[] = {
        { "Handheld Publishing Directory:", mACScannerDirectory, folder },
        { "Method of Payments List:", mACMOPFile, payments },
        { "Configurable Parameters File:", mConfigParamsFile, parameters },
    };
    // Label and path box share one row widget, so setVisibility can hide an entry as a whole. The
    // index in mScannerRows is what it uses to choose: 0 is the publishing folder, 1 the payments
    // list and 2 the parameters file.
    for (int i = 0; i < 3; ++i) {
        const auto& [label, box, browse] = rows[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("ScannerRow%1").arg(i));
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new QLabel(QLatin1String(label)));
        rowLayout->addWidget(pathRow(box, browse));
        grid->addWidget(row, i, 0);
        mScannerRows[i] = row;
    }
    layout->addWidget(group);
    layout->addStretch(1);
}

void frmOptions::setVisibility()
{
    // Decides from the branding and the application data which parts the user sees. Hidden tabs
    // are still built and loaded; since the user cannot change anything on them, they stay
    // unflagged and are not saved.
    const bool maker = appBranding().IsVelmora();
    mFrmDbEntSettings->setVisible(maker);
    // Hides the surrounding group as well, which would otherwise remain as an empty frame.
    mFrmDbEntSettings->parentWidget()->setVisible(maker);
    mTabs->setTabVisible(kSpss, maker);
    mTabs->setTabVisible(kFieldtally, maker);
    // Sets the state for the still empty device folder. Loading an empty folder text fires no
    // textChanged, so without this call the state would never be set in that case.
    updateFieldtallyAvailable();
    const bool scanner = appData().IsDOZedorid || appData().IsDOZedoridRDC;
    mTabs->setTabVisible(kScanner, scanner);
    // The two products show different rows: the first only the two files, the second only the
    // publishing folder. If both flags are set, the first one decides.
    if (appData().IsDOZedorid) {
        mScannerRows[0]->setVisible(false);
    } else if (appData().IsDOZedoridRDC) {
        mScannerRows[1]->setVisible(false);
        mScannerRows[2]->setVisible(false);
    }
}

// --- Loading and saving --------------------------------------------------------------------------

void frmOptions::loadAll()
{
    // Used at start and after a reset. Clearing the flag after each load means that OK has nothing
    // to save until a control is changed again.
    for (int tab = 0; tab < OptionsSettings::kTabCount; ++tab) {
        LoadOptions(tab);
        mTabChanged[tab] = false;
    }
}

// Has the settings object read one tab and then copies the values into the controls. Several
// setters fire the signals that mark a tab, so mLoading brackets the whole copy. It is cleared
// after the guarded block, so an error caught there does not leave marking switched off.
void frmOptions::LoadOptions(int tab)
{
    mLoading = true;
    mSettings.LoadOptions(tab);
    guarded(QStringLiteral("LoadOptions"), [&] {
        switch (tab) {
        case kGeneral: {
            const auto& v = mSettings.general;
            setChecked(mChkSurveyHomePage, v.surveyHomePage);
            setChecked(mChkSurveyWizard, v.surveyWizard);
            setChecked(mChkVodoDodezorWizard, v.vodoDodezorWizard);
            setChecked(mChkLoadLayout, v.loadLayout);
            mLstNumOfEntries->setCurrentIndex(v.recentFiles);
            mChkRecentFiles->setChecked(v.recentFiles != 0);
            // Called directly because toggled fires only on a change: with a stored 0 the fresh
            // box is already unticked, no signal comes, and the number list would stay enabled.
            // With a stored 4 the box is ticked, entry 4 is shown and the list is enabled.
            updateRecentFiles();
            break;
        }
        case kApplications: {
            const auto& v = mSettings.applications;
            // The group returns null for an id it does not have, so an unknown stored number
            // checks nothing instead of failing.
            if (QAbstractButton* option = mOptPublisher->button(v.publisher))
                option->setChecked(true);
            mTxtPublishWizard->setText(v.publishWizard);
            mTxtCuteFTPPath->setText(v.cuteFtpPath);
            mTxtCSSEditor->setText(v.cssEditor);
            mBrowserList->clear();
            for (const OptionsBrowser& browser : v.browsers) {
                auto* item = new QListWidgetItem(browser.listText(), mBrowserList);
                // The visible text is made for reading only. The name and the path are kept under
                // two item roles, from which takeValues collects them; CmdAddBrowser_Click must
                // fill the same two.
                item->setData(Qt::UserRole, browser.name);
                item->setData(Qt::UserRole + 1, browser.path);
            }
            mCmdRemoveBrowser->setEnabled(false);
            // There is no separate on/off value: a stored path means the processor is used, an
            // empty one that it is not.
            mChkPostProcessor->setChecked(!v.postProcessor.isEmpty());
            mTextPostProcessor->setText(v.postProcessor);
            updatePostProcessor();
            break;
        }
        case kDatabase: {
            const auto& v = mSettings.database;
            // A stored number no whole number holds (beyond 64 bits, or beyond the range of a
            // double) shows as stored, and saving refuses it with its message.
            const double fields = Rt::valUnbounded(v.maxFieldsPerTable);
            // The bound lies just under the largest signed 64-bit number, about 9.22e18, since
            // qRound64 has no valid result beyond it. Infinity and NaN fail the comparison too and
            // take the other branch.
            mTextMaxNumFields->setText(
                std::fabs(fields) < 9.2e18 ? QString::number(qRound64(fields)) : v.maxFieldsPerTable.trimmed());
            mStatistics->clearSelection();
            // Selection goes by the statistic's code, not by its text, so a stored code that is
            // not in the list simply selects nothing.
            const auto& rows = OptionsSettings::Statistics();
            for (int i = 0; i < rows.size(); ++i)
                mStatistics->item(i)->setSelected(v.statistics.contains(rows[i].code));
            mTxtDSN->setText(v.dsn);
            mTxtSchemaName->setText(v.schemaName);
            mTxtUserName->setText(v.userName);
            break;
        }
        case kSpelling: {
            const auto& v = mSettings.spelling;
            const int values[]
                = { v.checkAsYouType, v.mainDictionaryOnly, v.ignoreUppercase, v.ignoreMixedCase, v.ignoreNumbers };
            for (int i = 0; i < 5; ++i)
                mSpellingChecks[i]->setChecked(values[i] != 0);
            // A stored dictionary that is not (or no longer) in the folder stays chosen, so that
            // saving the tab does not change it behind the user's back.
            int index = mDictCombo->findText(v.dictionary, Qt::MatchFixedString);
            // The comparison ignores letter case, so a name that differs only in case is found and
            // not added twice. An empty stored name adds nothing and leaves the index at -1, which
            // shows no choice.
            if (index < 0 && !v.dictionary.isEmpty()) {
                mDictCombo->addItem(v.dictionary);
                index = mDictCombo->count() - 1;
            }
            mDictCombo->setCurrentIndex(index);
            mTxtCustomDictionary->setText(v.customDictionary);
            mTxtThesaurus->setText(v.thesaurus);
            break;
        }
        case kAdvanced: {
            const auto& v = mSettings.advanced;
            mChkShowSourceTab->setChecked(v.showSourceTab != 0);
            mChkShowXMLTab->setChecked(v.showXmlTab != 0);
            // Filled anew on each load, so a reset does not double the entries. Families beginning
            // with "@" are left out; on Windows these are the variants for vertical text.
            mCmbDefaultFont->clear();
            for (const QString& family : QFontDatabase::families())
                if (!family.startsWith(u'@'))
                    mCmbDefaultFont->addItem(family);
            // The font the designer uses, also when this computer draws it with another family
            // (Arial is drawn with a look-alike where it is not installed).
            if (!v.defaultFont.isEmpty() && mCmbDefaultFont->findText(v.defaultFont, Qt::MatchFixedString) < 0) {
                // Placed at the top, ahead of the installed families, with a tool tip naming the
                // family that Qt really draws it with.
                mCmbDefaultFont->insertItem(0, v.defaultFont);
                mCmbDefaultFont->setItemData(0,
                    QStringLiteral("Drawn with %1 on this computer").arg(QFontInfo(QFont(v.defaultFont)).family()),
                    Qt::ToolTipRole);
            }
            // An empty stored font matches no entry and gives -1. takeValues then leaves the
            // setting alone, so saving the tab does not pick a font for the user.
            mCmbDefaultFont->setCurrentIndex(mCmbDefaultFont->findText(v.defaultFont, Qt::MatchFixedString));
            fillAutoDropdowns(QString());
            break;
        }
        case kSpss: {
            const auto& v = mSettings.spss;
            // Pointers in the order of the rows in buildSpss; takeValues has the same list for the
            // way back.
            const QString* values[] = { &v.chooseOne, &v.chooseMany, &v.fillInNumber, &v.fillInText, &v.essay };
            for (int i = 0; i < 5; ++i)
                mSpssBoxes[i]->setText(*values[i]);
            break;
        }
        case kFieldtally: {
            const auto& v = mSettings.fieldtally;
            // An exclusive group does not let its checked button be unchecked. It is made
            // non-exclusive for a moment, so that a stored device of 0 really shows neither button
            // after another had been chosen.
            mDeviceGroup->setExclusive(false);
            for (QRadioButton* option : mDevices)
                option->setChecked(false);
            mDeviceGroup->setExclusive(true);
            // Only 1 and 2 name a button. Device 2 checks mDevices[1], and a value such as 0 or 3
            // leaves both unchecked.
            if (v.device == 1 || v.device == 2)
                mDevices[v.device - 1]->setChecked(true);
            mTxtPalmPath->setText(v.palmPath);
            mTxtPocketPCPath->setText(v.pocketPcPath);
            mTxtDeviceFolder->setText(v.deviceFolder);
            // setChecked does not fire clicked, the signal that otherwise keeps this box in step,
            // so the update is called here.
            updatePocketPc();
            break;
        }
        case kScanner: {
            const auto& v = mSettings.scanner;
            mACScannerDirectory->setText(v.scannerDirectory);
            mACMOPFile->setText(v.methodOfPaymentFile);
            mConfigParamsFile->setText(v.parametersFile);
            break;
        }
        default:
            break;
        }
    });
    mLoading = false;
}

// The reverse of LoadOptions: copies one tab's controls into the settings object without storing
// anything. SaveOptions does that afterwards. Values that have no control to be read from keep
// what was loaded.
void frmOptions::takeValues(int tab)
{
    switch (tab) {
    case kGeneral: {
        auto& v = mSettings.general;
        v.surveyHomePage = mChkSurveyHomePage->isChecked();
        v.surveyWizard = mChkSurveyWizard->isChecked();
        v.vodoDodezorWizard = mChkVodoDodezorWizard->isChecked();
        v.loadLayout = mChkLoadLayout->isChecked();
        // The box and the number become one value: ticked with 4 gives 4, and unticked gives 0
        // whatever number is shown.
        v.recentFiles = mChkRecentFiles->isChecked() ? mLstNumOfEntries->currentIndex() : 0;
        break;
    }
    case kApplications: {
        auto& v = mSettings.applications;
        // checkedId is -1 when no button is checked; that becomes 0, the first publisher.
        v.publisher = std::max(0, mOptPublisher->checkedId());
        v.publishWizard = mTxtPublishWizard->text();
        v.cuteFtpPath = mTxtCuteFTPPath->text();
        v.cssEditor = mTxtCSSEditor->text();
        v.browsers.clear();
        for (int i = 0; i < mBrowserList->count(); ++i)
            v.browsers.append({ mBrowserList->item(i)->data(Qt::UserRole).toString(),
                mBrowserList->item(i)->data(Qt::UserRole + 1).toString() });
        // An unticked box stores an empty path, which is how the next load knows that it is off. A
        // ticked box without a path stores the same and comes back unticked.
        v.postProcessor = mChkPostProcessor->isChecked() ? mTextPostProcessor->text() : QString();
        break;
    }
    case kDatabase: {
        auto& v = mSettings.database;
        v.maxFieldsPerTable = mTextMaxNumFields->text();
        // Emptied first and rebuilt in list order, so deselected codes disappear and none is
        // stored twice.
        v.statistics.clear();
        const auto& rows = OptionsSettings::Statistics();
        for (int i = 0; i < rows.size(); ++i)
            if (mStatistics->item(i)->isSelected())
                v.statistics << rows[i].code;
        v.dsn = mTxtDSN->text();
        v.schemaName = mTxtSchemaName->text();
        v.userName = mTxtUserName->text();
        break;
    }
    case kSpelling: {
        auto& v = mSettings.spelling;
        int* values[]
            = { &v.checkAsYouType, &v.mainDictionaryOnly, &v.ignoreUppercase, &v.ignoreMixedCase, &v.ignoreNumbers };
        for (int i = 0; i < 5; ++i)
            *values[i] = mSpellingChecks[i]->isChecked() ? 1 : 0;
        // With no entry chosen, the dictionary that was loaded stays in the settings.
        if (mDictCombo->currentIndex() >= 0)
            v.dictionary = mDictCombo->currentText();
        v.customDictionary = mTxtCustomDictionary->text();
        v.thesaurus = mTxtThesaurus->text();
        break;
    }
    case kAdvanced: {
        auto& v = mSettings.advanced;
        v.showSourceTab = mChkShowSourceTab->isChecked() ? 1 : 0;
        v.showXmlTab = mChkShowXMLTab->isChecked() ? 1 : 0;
        // A stored font this system lacks stays the setting until the user picks another.
        if (mCmbDefaultFont->currentIndex() >= 0)
            v.defaultFont = mCmbDefaultFont->currentText();
        break;
    }
    case kSpss: {
        auto& v = mSettings.spss;
        QString* values[] = { &v.chooseOne, &v.chooseMany, &v.fillInNumber, &v.fillInText, &v.essay };
        for (int i = 0; i < 5; ++i)
            *values[i] = mSpssBoxes[i]->text();
        break;
    }
    case kFieldtally: {
        auto& v = mSettings.fieldtally;
        // Ids 0 and 1 become devices 1 and 2; with nothing checked the id is -1 and the device 0.
        v.device = mDeviceGroup->checkedId() + 1;
        v.pocketPcPath = mTxtPocketPCPath->text();
        v.deviceFolder = mTxtDeviceFolder->text().trimmed();
        break;
    }
    case kScanner: {
        auto& v = mSettings.scanner;
        v.scannerDirectory = mACScannerDirectory->text();
        v.methodOfPaymentFile = mACMOPFile->text();
        v.parametersFile = mConfigParamsFile->text();
        break;
    }
    default:
        break;
    }
}

// --- Buttons ----------------------------------------------------------------------------------------

void frmOptions::cmdOK_Click()
{
    // Checks first, then saves, and closes only when everything succeeded. A refusal or an error
    // gives false and keeps the dialog open with its values. The changed flags are not cleared
    // here, so pressing OK again after an error also saves the tabs that were already done.
    const bool done = guarded(QStringLiteral("cmdOK_Click"), false, [&] {
        // The response stores split their tables by this number: refuse anything but a positive
        // whole number before anything is saved.
        if (mTabChanged[kDatabase] && !OptionsSettings::IsTableSplit(mTextMaxNumFields->text())) {
            mPrompts.message({ QStringLiteral("\"Maximum Fields Per Table\" must be a whole number of at least 1."),
                QStringLiteral("Options"), PromptIcon::Warning });
            // Shows the tab with the refused number and selects the text, so the user can type
            // over it at once.
            mTabs->setCurrentIndex(kDatabase);
            mTextMaxNumFields->setFocus();
            mTextMaxNumFields->selectAll();
            return false;
        }
        // Tabs are saved in the order of their numbers, each taken from its controls just before.
        // Tabs without a flag are not written at all.
        for (int tab = 0; tab < OptionsSettings::kTabCount; ++tab) {
            if (!mTabChanged[tab])
                continue;
            takeValues(tab);
            mSettings.SaveOptions(tab);
        }
        // Runs after the last tab is saved, even when no tab had changed, so the window it updates
        // meets the new settings.
        if (mHooks.activeWindowUpdate)
            mHooks.activeWindowUpdate();
        return true;
    });
    if (done)
        accept();
}

// Resets as soon as the question is answered with yes, without waiting for OK. Loading everything
// again shows the initial values and clears the flags, so a following OK writes nothing unless
// something is changed afterwards.
void frmOptions::CmdReset_Click()
{
    if (Prompt_YesNo(mPrompts,
            QLatin1String("All options will be set to their initial settings\r\nDo you wish to proceed?"),
            vbExclamation, vbNo, title())
        != vbYes)
        return;
    App_ShowWaitCursor();
    mSettings.Reset();
    guarded(QStringLiteral("CmdReset_Click"), [&] {
        if (mHooks.recentFilesClear)
            mHooks.recentFilesClear();
        loadAll();
    });
    // Stands after the guarded block, so the wait cursor also goes away when an error ended that
    // block.
    App_RestoreCursor();
}

// Returns the chosen program, or an empty string both when the user cancels and when the file is
// refused. Callers need only one test, since the refusal has already been explained here.
QString frmOptions::pickProgram(const QString& caption)
{
    const QString chosen = mHooks.chooseFile(caption, QString());
    if (chosen.isEmpty())
        return QString();
    const QFileInfo file(chosen);
    // A folder or a file without permission to run is refused now, rather than failing later when
    // the program is needed.
    if (!file.isFile() || !file.isExecutable()) {
        mPrompts.message({ QLatin1String("The file ") + chosen
                + QLatin1String(" is not a program that can be run. Please choose the program itself."),
            caption, PromptIcon::Warning });
        return QString();
    }
    return chosen;
}

// The caption serves both the file dialog and the message about a file that cannot be run. An
// empty result goes on to chooseInto, which ignores it.
void frmOptions::chooseProgram(QLineEdit* box, const QString& caption, int tab)
{
    chooseInto(box, pickProgram(caption), tab);
}

// Puts a chosen path into its box and marks the tab. An empty string means that nothing was chosen
// and leaves both alone. The mark is needed here because setText does not fire textEdited, the
// signal that marks typed changes.
void frmOptions::chooseInto(QLineEdit* box, const QString& chosen, int tab)
{
    if (chosen.isEmpty())
        return;
    box->setText(chosen);
    mark(tab);
}

void frmOptions::CmdAddBrowser_Click()
{
    const QString path = pickProgram(QStringLiteral("Browse"));
    if (path.isEmpty())
        return;
    // Adding an entry from code fires no signal that is connected to mark, so the tab is marked by
    // hand.
    mark(kApplications);
    const QString name
        = InputBoxEx::Af_Open(mPrompts, QStringLiteral("Please enter a name to describe this application"),
            QStringLiteral("Application Title"), QString());
    const OptionsBrowser browser { name, path };
    auto* item = new QListWidgetItem(browser.listText(), mBrowserList);
    item->setData(Qt::UserRole, browser.name);
    item->setData(Qt::UserRole + 1, browser.path);
}

void frmOptions::CmdRemoveBrowser_Click()
{
    guarded(QStringLiteral("CmdRemoveBrowser_Click"), [&] {
        const QList<QListWidgetItem*> selected = mBrowserList->selectedItems();
        // Prefers the selected entry and falls back to the current one, which can exist without
        // being selected. With neither, nothing is removed.
        QListWidgetItem* item = selected.isEmpty() ? mBrowserList->currentItem() : selected.first();
        if (item)
            delete mBrowserList->takeItem(mBrowserList->row(item));
        // An empty list leaves nothing to remove, so the button goes off with the last entry.
        mCmdRemoveBrowser->setEnabled(mBrowserList->count() > 0);
        mark(kApplications);
    });
}

// Reads the list names again and chooses one. An empty argument takes the first; a name is looked
// up without regard to letter case and also gives the first when it is absent. With no lists at
// all the index is -1, because 0 would not exist.
void frmOptions::fillAutoDropdowns(const QString& select)
{
    mCmbAutoDropDown->clear();
    mCmbAutoDropDown->addItems(OptionsSettings::AutoDropdownLists());
    const int index = select.isEmpty() ? 0 : mCmbAutoDropDown->findText(select, Qt::MatchFixedString);
    mCmbAutoDropDown->setCurrentIndex(mCmbAutoDropDown->count() > 0 ? std::max(index, 0) : -1);
}

// The name is empty when there are no lists. A name that is more than a bare file name is not
// opened, because it could lead out of the folder of the lists.
void frmOptions::CmdEditDropDown_Click()
{
    const QString name = mCmbAutoDropDown->currentText();
    if (name.isEmpty() || !OptionsSettings::IsBareListName(name))
        return;
    mHooks.openFile(appData().AutoDropdownFile(name + QLatin1String(".TXT")));
}

void frmOptions::CmdAddDropDown_Click()
{
    guarded(QStringLiteral("CmdAddDropDown_Click"), [&] {
        const QString name
            = InputBoxEx::Af_Open(mPrompts, QStringLiteral("Please enter the Name of the AutoDropdown you wish to add"),
                QStringLiteral("AutoDropdown"), QString());
        // An empty name, as from an empty input, ends the command without a message.
        if (name.isEmpty())
            return;
        // The name becomes a file of the Auto Dropdown folder: a path would create files elsewhere.
        if (!OptionsSettings::IsBareListName(name)) {
            mPrompts.message({ QLatin1String("\"") + name
                    + QLatin1String("\" cannot be the name of an AutoDropdown list. Please use a name without \"/\", "
                                    "\"\\\", \":\" or \"..\"."),
                QStringLiteral("AutoDropdown"), PromptIcon::Warning });
            return;
        }
        const QString file = appData().AutoDropdownFile(name + QLatin1String(".TXT"));
        if (QFileInfo::exists(file)) {
            mPrompts.message({ QStringLiteral("AutoDropdown Already exists"), QStringLiteral("AutoDropdown") });
            return;
        }
        // QSaveFile collects the data in a temporary file and replaces the target only on commit,
        // so a failure leaves no half-written list behind. The conditions run in order: open, then
        // both bytes of the line break, then the commit.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write("\r\n") != 2 || !commitWhole(out))
            throw AppError(Rt::ErrPathFileAccess, file + QLatin1String(" cannot be written."));
        mHooks.openFile(file);
        // The combo is read again so that the new list appears in its place and is selected.
        fillAutoDropdowns(name);
    });
}

// Deletes the file first and drops the entry from the combo only when that worked; a failed delete
// is reported and the entry stays. If the file is absent or the user says no, nothing is deleted,
// but the choice still returns to the first list.
void frmOptions::CmdDeleteDropDown_Click()
{
    guarded(QStringLiteral("CmdDeleteDropDown_Click"), [&] {
        const QString name = mCmbAutoDropDown->currentText();
        if (!name.isEmpty() && OptionsSettings::IsBareListName(name)) {
            const QString file = appData().AutoDropdownFile(name + QLatin1String(".txt"));
            if (QFileInfo::exists(file)
                && Prompt_YesNo(mPrompts,
                       QLatin1String("Are you sure you want to delete ") + QFileInfo(file).completeBaseName()
                           + QLatin1String(" AutoDropdown?"),
                       vbInformation, vbYes, title())
                    == vbYes) {
                if (!QFile::remove(file))
                    throw AppError(Rt::ErrPathFileAccess, file + QLatin1String(" cannot be deleted."));
                mCmbAutoDropDown->removeItem(mCmbAutoDropDown->currentIndex());
            }
        }
        if (mCmbAutoDropDown->count() > 0)
            mCmbAutoDropDown->setCurrentIndex(0);
    });
}

void frmOptions::CmdEditScale_Click()
{
    // An empty name means there is no scale list to open, and the button then does nothing.
    const QString file = OptionsSettings::ScaleListFile();
    if (!file.isEmpty())
        mHooks.openFile(file);
}

void frmOptions::updateRecentFiles()
{
    mLstNumOfEntries->setEnabled(mChkRecentFiles->isChecked());
}

// The path stays visible while it is disabled, so ticking the box again brings the same program
// back.
void frmOptions::updatePostProcessor()
{
    const bool on = mChkPostProcessor->isChecked();
    mTextPostProcessor->setEnabled(on);
    mCmdSelectProcessor->setEnabled(on);
}

// The path box can be used only while the second device is chosen. Its text is kept when the other
// is picked, and takeValues stores it either way.
void frmOptions::updatePocketPc()
{
    mTxtPocketPCPath->setEnabled(mDevices[1]->isChecked());
}

// Asks the application data with the folder now in the box, not the stored one, and shows either
// usable device settings or the label explaining why they are disabled. It runs on each change of
// the folder text and once from setVisibility.
void frmOptions::updateFieldtallyAvailable()
{
    // A device folder typed or chosen here sets the product up as soon as it is saved.
    const bool handheld = appData().IsFieldtallyInstalled(mTxtDeviceFolder->text());
    mFrmDefaultDevice->setEnabled(handheld);
    if (auto* missing = mPages[kFieldtally]->findChild<QLabel*>(QStringLiteral("LblFieldtallyMissing")))
        missing->setVisible(!handheld);
}

void AppDialogs_ShowOptions(
    Prompter& prompts, SpellingComponent& spelling, int tab, OptionsDialogHooks hooks, QWidget* parent)
{
    // The dialog lives on the stack and Af_Open returns when it closes, so prompts and spelling
    // need to last only for the length of this call.
    frmOptions dialog(prompts, spelling, std::move(hooks), parent);
    dialog.Af_Open(tab);
}
