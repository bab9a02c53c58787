// The scanner survey settings dialog driven offscreen: its enabling and trigger rules, the list
// files made, picked and edited, the payment methods, and what OK and Cancel store.
#include "HandheldDialogsTestSupport.h"

#include "handheld/ACScannerProperties.h"
#include "handhelddialogs/RUVScannerDialog.h"
#include "handhelddialogs/ScannerSettingsRules.h"
#include "host/AppCon.h"
#include "model/Questionnaire.h"
#include "testsupport/TestHelpers.h"
#include "websettings/WebProperties.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

using namespace HandheldDialogsTest;

namespace {

// Opens the real dialog on a blank questionnaire with known settings. A test changes mSettings
// first, calls open(), works the controls by their object names, and then looks at mSettings and
// the questionnaire to see what was stored.
class ScannerDialog : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        mQuestionnaire = blank();
        mSettings = settings();
        mSettings->SurveyID = QStringLiteral("123456");
        mSettings->Title = QStringLiteral("Groceries");
        mSettings->ActivationDate = QDate(2026, 12, 1);
        mSettings->ExpirationDate = QDate(2026, 12, 8);
        // The questionnaire and the fixture share one settings object, so whatever OK writes is
        // seen through mSettings without asking the questionnaire for it.
        mQuestionnaire->setScannerProperties(mSettings);
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture is torn down, because it was built on that
        // fixture's prompts and file dialogs.
        mDialog.reset();
        DialogFixture::TearDown();
    }

    // Builds and shows a new dialog on the current settings. It replaces the former one, so
    // references and control pointers from an earlier open() are no longer valid afterwards.
    RUVScannerDialog& open(int tab = 0)
    {
        // In place of the List Builder, editList records the file name with a column heading,
        // which tells the kind of list, and answers with editResult as the name to show.
        RUVScannerDialog::Services services { .dialogs = mDialogs.dialogs(),
            .editList = [this](QWidget*, const QString& fileName, ListBuilderDefinition& definition) {
                edits << fileName + QLatin1String(" / ") + definition.Columns()->Item(1)->Heading;
                return editResult;
            } };
        mDialog = std::make_unique<RUVScannerDialog>(prompts(), services, nullptr);
        mDialog->openSettings(*mQuestionnaire, tab);
        mDialog->show();
        QApplication::processEvents();
        return *mDialog;
    }
    // The search matches the name and the type T together, so a control of another class counts as
    // not found. The expectation prints the name, which a bare null pointer would not tell.
    template <typename T = QWidget> T* control(const QString& name)
    {
        T* found = mDialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QRadioButton* option(const QString& name) { return control<QRadioButton>(name); }
    void click(const QString& name)
    {
        // Qt ignores click() on a disabled button, so a test has to bring the dialog into a state
        // that enables the control first.
        control<QAbstractButton>(name)->click();
        QApplication::processEvents();
    }
    QString box(const QString& name) { return control<QLineEdit>(name)->text(); }
    // A control also counts as disabled when a widget that contains it is disabled.
    bool enabled(const QString& name) { return control(name)->isEnabled(); }

    std::shared_ptr<Questionnaire> mQuestionnaire;
    std::shared_ptr<ACScannerProperties> mSettings;
    std::unique_ptr<RUVScannerDialog> mDialog;
    QStringList edits;
    QString editResult;
};

} // namespace

// What the survey type and the expiration criterion enable, after each selection of a row.
TEST_F(ScannerDialog, SurveyTypeAndCriteriaEnableTheirSettings)
{
    // One row is the state expected after its click and all the clicks before it, so the order of
    // the rows matters.
    struct Case {
        const char* click;
        bool expiration;
        bool occurrences;
        bool triggerTab;
        bool allPanelists;
    };
    // The criterion survives a change of type. ExpiriationCriteria1 is chosen in the second row,
    // SurveyType2 then disables the occurrences, and SurveyType0 enables them again with no new
    // choice of criterion.
    const Case cases[] = {
        { "SurveyType1", true, false, false, true },
        { "ExpiriationCriteria1", true, true, false, true },
        { "SurveyType2", false, false, false, true },
        { "SurveyType0", true, true, true, false },
        { "ExpiriationCriteria0", true, false, true, false },
        { "ExpiriationCriteria2", true, true, true, false },
    };
    // The dialog opens on the type the first row clicks, so that row also covers the state a
    // stored type 1 gives.
    mSettings->SurveyType = 1;
    RUVScannerDialog& dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        click(QString::fromLatin1(c.click));
        EXPECT_EQ(enabled(QStringLiteral("ExpirationDate")), c.expiration);
        for (const char* name : { "ExpiriationCriteria0", "ExpiriationCriteria1", "ExpiriationCriteria2" })
            EXPECT_EQ(enabled(QString::fromLatin1(name)), c.expiration) << name;
        EXPECT_EQ(enabled(QStringLiteral("NumOfOccurences")), c.occurrences);
        EXPECT_EQ(dialog.tabs().isTabEnabled(1), c.triggerTab);
        EXPECT_EQ(enabled(QStringLiteral("Panelists0")), c.allPanelists);
        // Where "all panelists" is closed, the choice must have moved to Panelists1. In the other
        // rows either option may be checked, so nothing is asked.
        if (!c.allPanelists) {
            EXPECT_TRUE(option(QStringLiteral("Panelists1"))->isChecked());
        }
    }
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DOZedorid Scanner Properties"));
    EXPECT_EQ(dialog.tabs().tabText(0), QStringLiteral("General"));
    EXPECT_EQ(dialog.tabs().tabText(1), QStringLiteral("Trigger Options"));
    EXPECT_EQ(dialog.tabs().tabText(2), QStringLiteral("Panelist"));
}

// A trigger keeps the list name of its own kind, empties the others, and enables the pop-up
// point for a store; the names shown when the dialog opens are all kept.
TEST_F(ScannerDialog, TriggerKeepsItsOwnListName)
{
    // All the names are filled although the trigger is the store. Opening the dialog must not
    // apply the emptying that a click on a trigger does.
    mSettings->setTrigger(ACScannerProperties::kStore);
    mSettings->UPCListFile = QStringLiteral("/lists/upc.txt");
    mSettings->CodebookListFile = QStringLiteral("/lists/codebook.txt");
    mSettings->StoreListFile = QStringLiteral("/lists/stores.txt");
    mSettings->PanelistFile = QStringLiteral("/lists/panel.txt");
    open(1);
    EXPECT_EQ(box(QStringLiteral("TxtUPCFileName")), QStringLiteral("/lists/upc.txt"));
    EXPECT_EQ(box(QStringLiteral("TxtCBKFileName")), QStringLiteral("/lists/codebook.txt"));
    EXPECT_TRUE(enabled(QStringLiteral("PopupPoint0")));

    click(QStringLiteral("Trigger0"));
    EXPECT_FALSE(enabled(QStringLiteral("PopupPoint0")));
    EXPECT_FALSE(enabled(QStringLiteral("PopupPoint1")));
    EXPECT_EQ(box(QStringLiteral("TxtUPCFileName")), QStringLiteral("/lists/upc.txt"));
    EXPECT_EQ(box(QStringLiteral("TxtCBKFileName")), QString());
    EXPECT_EQ(box(QStringLiteral("TxtStoreFileName")), QString());
    // The Edit buttons follow their boxes only after New and Browse.
    EXPECT_TRUE(enabled(QStringLiteral("CmdStoreEdit")));
    // Trigger0 left only the UPC name among the trigger lists, and this click empties that one as
    // well. The panelist file belongs to no trigger, so it outlasts both clicks.
    click(QStringLiteral("Trigger3"));
    EXPECT_EQ(box(QStringLiteral("TxtUPCFileName")), QString());
    EXPECT_EQ(box(QStringLiteral("TxtPanelistFilename")), QStringLiteral("/lists/panel.txt"));
}

// New makes the empty file at once, Browse takes a file only when it passes its check, and Edit
// hands the box's name to the List Builder and shows the name it gives back.
TEST_F(ScannerDialog, ListButtonsMakePickAndEditFiles)
{
    open(2);
    EXPECT_FALSE(enabled(QStringLiteral("CmdPanelistEdit")));
    EXPECT_FALSE(enabled(QStringLiteral("CmdUPCEdit")));

    const QString made = path(QStringLiteral("new panel.txt"));
    // Old content is put there so that the size of 0 below shows that New emptied the file and did
    // not just accept its name.
    TestEnv::writeBytes(made, "left over\r\n");
    // The answer has to be queued before the click, because the file dialog is asked for while the
    // click is being handled.
    mDialogs.queue(made);
    click(QStringLiteral("cmdPanelistNew"));
    EXPECT_EQ(box(QStringLiteral("TxtPanelistFilename")), made);
    EXPECT_EQ(QFileInfo(made).size(), 0);
    EXPECT_TRUE(enabled(QStringLiteral("CmdPanelistEdit")));
    EXPECT_EQ(mDialogs.requests->last().title, QStringLiteral("Save As"));
    EXPECT_EQ(mDialogs.requests->last().extensions, QStringLiteral("txt|tsv|csv"));
    EXPECT_EQ(mDialogs.requests->last().defaultExtension, QStringLiteral("txt"));

    // A file with a bad record is refused with the check's message; the former name stays.
    const QString bad = copied(QStringLiteral("upc-in-capitals.txt"), QStringLiteral("bad.txt"));
    mDialogs.queue(bad);
    click(QStringLiteral("cmdPanelistBrowse"));
    EXPECT_EQ(box(QStringLiteral("TxtPanelistFilename")), made);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("Invalid File"));
    // The title shows that Browse did ask for a file, so the former name stayed because of the
    // check and not because nothing was picked.
    EXPECT_EQ(mDialogs.requests->last().title, QStringLiteral("Select File"));

    const QString good = copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt"));
    mDialogs.queue(good);
    click(QStringLiteral("CmdUPCBrowse"));
    EXPECT_EQ(box(QStringLiteral("TxtUPCFileName")), good);
    EXPECT_TRUE(enabled(QStringLiteral("CmdUPCEdit")));

    // The name differs from the one handed over, so the box can show it only if the dialog takes
    // the returned name.
    editResult = path(QStringLiteral("saved as.csv"));
    click(QStringLiteral("CmdUPCEdit"));
    EXPECT_EQ(edits, QStringList { good + QLatin1String(" / UPC Number") });
    EXPECT_EQ(box(QStringLiteral("TxtUPCFileName")), editResult);
}

// Payment methods: the stored codes tick their entries of the file; the ticks in list order are
// stored, none as the empty text.
TEST_F(ScannerDialog, PaymentMethodsFromTheirFile)
{
    const QString file = path(QStringLiteral("payments.txt"));
    TestEnv::writeBytes(file, "1=Cash\r\n2=Cheque\r\n3=Card\r\n");
    AppCon_SetVal(QStringLiteral("AC Method Of Payment File"), file);
    // Codes 1 and 3 stand before Cash and Card in the file, so those two are ticked and Cheque is
    // not.
    mSettings->MethodOfPayments = QStringLiteral("1|3");
    open(1);
    auto* list = control<QListWidget>(QStringLiteral("LstMop"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Cash"));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);

    // Ticking Cheque and unticking Cash leaves codes 2 and 3, which are joined in list order as
    // 2|3.
    list->item(1)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Unchecked);
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(mSettings->MethodOfPayments, QStringLiteral("2|3"));

    open(1);
    // The list is looked up again because the second open() destroyed the first dialog along with
    // its controls.
    list = control<QListWidget>(QStringLiteral("LstMop"));
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(mSettings->MethodOfPayments, QString());

    // Without the file the list is empty, and OK stores the empty text.
    AppCon_SetVal(QStringLiteral("AC Method Of Payment File"), path(QStringLiteral("none.txt")));
    // With no entry to tick, code 1 is lost on OK. Payment codes differ in this from the survey
    // and panel types, which are kept when the dialog cannot show them.
    mSettings->MethodOfPayments = QStringLiteral("1");
    open(1);
    EXPECT_EQ(control<QListWidget>(QStringLiteral("LstMop"))->count(), 0);
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(mSettings->MethodOfPayments, QString());
}

// OK without a title keeps the dialog open on the General tab with the title focused, and
// stores nothing.
TEST_F(ScannerDialog, OkNeedsATitle)
{
    // Opened on the last tab, so that the return to the General tab can be noticed.
    RUVScannerDialog& dialog = open(2);
    control<QLineEdit>(QStringLiteral("SurveyTitle"))->clear();
    // A second change, valid in itself, shows that the refusal comes before anything is stored:
    // the language must still be English afterwards.
    control<QComboBox>(QStringLiteral("Language"))->setCurrentText(QStringLiteral("Spanish"));
    click(QStringLiteral("cmdOK"));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text, QStringLiteral("Please specify a title for your survey"));
    EXPECT_EQ(prompts().messages().at(0).icon, PromptIcon::Information);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.tabs().currentIndex(), 0);
    // The dialog's own focusWidget() is asked, which does not depend on the window being the
    // active one, as the application's focus does.
    EXPECT_EQ(dialog.focusWidget(), control(QStringLiteral("SurveyTitle")));
    EXPECT_EQ(mSettings->Title, QStringLiteral("Groceries"));
    EXPECT_EQ(mSettings->SurveyLang, QStringLiteral("English"));
    EXPECT_FALSE(mQuestionnaire->IsDirty);
}

// OK stores every control into the questionnaire's own settings object; Generate changes the box
// and not the object until then.
TEST_F(ScannerDialog, OkStoresEverySetting)
{
    RUVScannerDialog& dialog = open();
    EXPECT_EQ(dialog.tabs().currentIndex(), 0);
    // The new ID appears in the box while the object still holds 123456; only OK below carries it
    // over.
    click(QStringLiteral("cmdGenerate"));
    const QString generated = box(QStringLiteral("SurveyID"));
    EXPECT_NE(generated, QStringLiteral("123456"));
    EXPECT_EQ(mSettings->SurveyID, QStringLiteral("123456"));

    // The language is stored by its name as given, and for this name LanguageCode() returns the
    // empty text.
    control<QComboBox>(QStringLiteral("Language"))->setCurrentText(QStringLiteral("Klingon"));
    control<QDateEdit>(QStringLiteral("ActivationDate"))->setDate(QDate(2027, 1, 2));
    control<QDateEdit>(QStringLiteral("ExpirationDate"))->setDate(QDate(2027, 2, 3));
    control<QLineEdit>(QStringLiteral("SurveyTitle"))->setText(QStringLiteral("Breakfast"));
    // The type comes first because the dialog opens on type 0, where Panelists0 is disabled and a
    // click on it would do nothing.
    click(QStringLiteral("SurveyType1"));
    click(QStringLiteral("ExpiriationCriteria2"));
    // A spin box cuts a value down to its maximum, which Qt sets to 99 by default, so reading back
    // 40000 shows that the range was widened. The value is also above 32767, the largest signed
    // 16-bit number.
    control<QSpinBox>(QStringLiteral("NumOfOccurences"))->setValue(40000);
    click(QStringLiteral("Panelists0"));
    click(QStringLiteral("cmdOK"));

    EXPECT_FALSE(dialog.isVisible());
    // This compares pointers: OK must fill in the existing settings object and not put a new one
    // in its place.
    EXPECT_EQ(mQuestionnaire->ScannerProperties(), mSettings);
    EXPECT_TRUE(mQuestionnaire->IsDirty);
    EXPECT_EQ(mQuestionnaire->Properties()->BasicTablename(), QLatin1String("T") + generated);
    EXPECT_EQ(mSettings->SurveyID, generated);
    EXPECT_EQ(mSettings->SurveyLang, QStringLiteral("Klingon"));
    EXPECT_EQ(mSettings->LanguageCode(), QString());
    EXPECT_EQ(mSettings->ActivationDate, QDate(2027, 1, 2));
    EXPECT_EQ(mSettings->ExpirationDate, QDate(2027, 2, 3));
    EXPECT_EQ(mSettings->Title, QStringLiteral("Breakfast"));
    EXPECT_EQ(mSettings->SurveyType, 1);
    EXPECT_EQ(mSettings->ExpirationCriteria, 2);
    EXPECT_EQ(mSettings->ExpirationCritValue, 40000);
    EXPECT_EQ(mSettings->PanelType, 0);
    EXPECT_EQ(ScannerSettingsRules::tableName(QStringLiteral("123456")), QStringLiteral("T123456"));
}

// A value the dialog does not offer, or cannot let the user choose, is stored back unchanged.
TEST_F(ScannerDialog, KeepsWhatItCannotShow)
{
    struct Case {
        const char* name;
        int surveyType;
        int panelType;
        const char* checkedType; // nullptr: none
        bool allPanelistsChecked;
    };
    // Type 3 has no button among SurveyType0 to SurveyType2, so none is checked. Type 0 with panel
    // type 0 is a pair the user cannot click together, since type 0 disables Panelists0, yet it
    // has to be shown and kept.
    const Case cases[] = {
        { "paper survey", 3, 1, nullptr, false },
        { "trigger survey to every panelist", 0, 0, "SurveyType0", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mSettings->SurveyType = c.surveyType;
        mSettings->PanelType = c.panelType;
        open();
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("SurveyType%1").arg(i);
            // With a null checkedType the expected value is false for all three buttons; otherwise
            // it is true for the one whose name matches.
            EXPECT_EQ(option(name)->isChecked(), c.checkedType && name == QLatin1String(c.checkedType)) << i;
        }
        // Clicking type 0 moves the choice to Panelists1, but opening on a stored type 0 must
        // leave it where it was.
        EXPECT_EQ(option(QStringLiteral("Panelists0"))->isChecked(), c.allPanelistsChecked);
        EXPECT_EQ(enabled(QStringLiteral("Panelists0")), c.surveyType != 0);
        click(QStringLiteral("cmdOK"));
        EXPECT_EQ(mSettings->SurveyType, c.surveyType);
        EXPECT_EQ(mSettings->PanelType, c.panelType);
        // OK sets the table name even when no control was touched, from the unchanged ID 123456.
        EXPECT_EQ(mQuestionnaire->Properties()->BasicTablename(), QStringLiteral("T123456"));
    }
}

// Cancel and the close box store nothing; a file New made stays.
TEST_F(ScannerDialog, CancelAndCloseStoreNothing)
{
    // Both passes work on the same settings object, so anything stored by Cancel would still be
    // there for the close box to run into.
    for (const char* how : { "cancel", "close box" }) {
        SCOPED_TRACE(how);
        RUVScannerDialog& dialog = open();
        control<QLineEdit>(QStringLiteral("SurveyTitle"))->setText(QStringLiteral("Other"));
        click(QStringLiteral("SurveyType2"));
        // Each pass has a file of its own, so the second cannot pass on the file the first one
        // made.
        const QString made = path(QLatin1String(how) + QLatin1String(".txt"));
        mDialogs.queue(made);
        click(QStringLiteral("cmdPanelistNew"));
        if (QByteArray(how) == "cancel")
            click(QStringLiteral("cmdCancel"));
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // New writes the file during its click, before OK or Cancel is decided, and leaving the
        // dialog does not take it back.
        EXPECT_TRUE(QFileInfo(made).isFile());
        EXPECT_EQ(mSettings->Title, QStringLiteral("Groceries"));
        EXPECT_EQ(mSettings->SurveyType, 0);
        EXPECT_EQ(mSettings->PanelistFile, QString());
        EXPECT_FALSE(mQuestionnaire->IsDirty);
    }
}

// Edit opens the List Builder itself on the box's name, also on a box a trigger emptied, where the
// Edit button stays enabled and the List Builder opens untitled.
TEST_F(ScannerDialog, EditOpensTheListBuilder)
{
    // This is only a name so far. The file is expected to exist after the first Edit, even though
    // the List Builder is cancelled.
    const QString list = path(QStringLiteral("stores.txt"));
    mSettings->setTrigger(ACScannerProperties::kStore);
    mSettings->StoreListFile = list;
    // Built here and not through open(), because open() passes its recording editList. With an
    // empty one the dialog turns to its own List Builder.
    mDialog = std::make_unique<RUVScannerDialog>(
        prompts(), RUVScannerDialog::Services { .dialogs = mDialogs.dialogs(), .editList = {} }, nullptr);
    mDialog->openSettings(*mQuestionnaire, 1);
    mDialog->show();
    QApplication::processEvents();

    QStringList captions;
    const auto editAndCancel = [&](const QString& button) {
        // The timer is set before the click because the List Builder is modal and holds the click
        // until it is closed. Its code runs within that wait, so the captured locals are still
        // alive.
        QTimer::singleShot(0, [&] {
            QWidget* builder = QApplication::activeModalWidget();
            ASSERT_NE(builder, nullptr);
            captions << builder->windowTitle();
            builder->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        click(button);
    };
    editAndCancel(QStringLiteral("CmdStoreEdit"));
    EXPECT_EQ(box(QStringLiteral("TxtStoreFileName")), list);
    EXPECT_TRUE(QFileInfo(list).isFile());

    // Choosing this trigger empties the store box, so the second Edit passes no name and the
    // caption reads Untitled.
    click(QStringLiteral("Trigger0"));
    EXPECT_TRUE(enabled(QStringLiteral("CmdStoreEdit")));
    editAndCancel(QStringLiteral("CmdStoreEdit"));
    // The caption shows the file's name without its folder, and the two entries follow the order
    // of the two edits.
    EXPECT_EQ(captions, (QStringList { "List Builder [stores.txt]", "List Builder [Untitled]" }));
    EXPECT_EQ(box(QStringLiteral("TxtStoreFileName")), QString());
}
