// The "Configurable Parameters" dialog driven as a user drives it: the survey types switched with
// the typed values kept, the trigger-only fields, Cancel and OK, and a save that fails.
#include "handheld/tests/ScannerTestSupport.h"

#include "handheld/ACConfigParams.h"
#include "handhelddialogs/RUVConfigurableParameters.h"
#include "host/AppCon.h"
#include "testsupport/TestHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Holds values for trigger and paper surveys only, and few of those, so the tests also meet
// entries and whole survey types that the file lacks.
const char kFile[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<ConfigurableParameters>\r\n"
                     "  <Property name=\"TrigNumQuestions\">100</Property>\r\n"
                     "  <Property name=\"TrigNumUPCs\">500</Property>\r\n"
                     "  <Property name=\"PaperNumQuestions\">60</Property>\r\n"
                     "  <Property name=\"PaperNumUPCs\">9</Property>\r\n"
                     "</ConfigurableParameters>\r\n";

// Each test works on a limits file of its own in the fixture's folder, and finds the dialog's
// controls by object name.
class ConfigurableParameters : public ScannerTest::ScannerFixture {
protected:
    void SetUp() override
    {
        ScannerTest::ScannerFixture::SetUp();
        file = path(QStringLiteral("limits.xml"));
    }
    // Writes the file afresh, points the setting at it and replaces the dialog of an earlier call,
    // so a test can open twice from a known state. False means load refused and nothing was shown.
    // The wait matters because the tests then send keys and clicks to the window and ask what is
    // visible.
    bool open(const QByteArray& bytes = kFile)
    {
        TestEnv::writeBytes(file, bytes);
        AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), file);
        dialog = std::make_unique<RUVConfigurableParameters>(
            prompts(), [this](int tab) { opened.append(QStringLiteral("options %1").arg(tab)); });
        if (!dialog->load())
            return false;
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return true;
    }
    QLineEdit* field(const char* name) { return dialog->findChild<QLineEdit*>(QLatin1String(name)); }
    void type(const char* name, const QString& text)
    {
        // Selecting the old text first makes the typed keys replace it; otherwise they would be
        // added to it.
        field(name)->selectAll();
        QTest::keyClicks(field(name), text);
    }
    void chooseType(int index)
    {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("CmbSurveyType"));
        types->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand here.
        emit types->activated(index);
    }
    void press(const char* name)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    // Reads the file again into a new object, so the answer is what reached the disk and not what
    // the dialog holds. "(missing)" tells an absent entry from one saved empty.
    QString saved(const QString& name)
    {
        ACConfigParams read;
        EXPECT_TRUE(read.XmlLoad(file, prompts()));
        return read.Parameters.Exists(name) ? read.Parameters.Item(name) : QStringLiteral("(missing)");
    }

    QString file;
    QStringList opened;
    std::unique_ptr<RUVConfigurableParameters> dialog;
};

TEST_F(ConfigurableParameters, SwitchingTypesKeepsWhatWasTypedAndOkSavesEveryType)
{
    ASSERT_TRUE(open());
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("CmbSurveyType"));
    ASSERT_EQ(types->count(), 4);
    EXPECT_EQ(types->itemText(0), QLatin1String("Trigger Survey"));
    EXPECT_EQ(types->itemText(3), QLatin1String("Paper Survey"));
    EXPECT_EQ(field("NumQuestions")->text(), QLatin1String("100"));
    EXPECT_EQ(field("LenTitles")->text(), QString()); // missing: empty
    // The file has no entry for this field either, yet it shows a value, unlike the empty one
    // above.
    EXPECT_EQ(field("LenQuestionAnswers")->text(), QLatin1String("504"));
    EXPECT_TRUE(field("NumUPCs")->isVisible());
    EXPECT_TRUE(field("NumStores")->isVisible());

    const QImage shot = dialog->grab().toImage();
    // The picture is written only when the variable names a folder; no check depends on it.
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        shot.save(out + QStringLiteral("/ConfigurableParameters.png"));

    // Typed for the trigger type, then left for paper and come back to. The file still says 100 at
    // that point, so seeing 77 again shows that the dialog itself keeps the typed values between
    // switches.
    type("NumQuestions", QStringLiteral("77"));
    type("NumStores", QStringLiteral("12"));
    chooseType(3);
    EXPECT_EQ(field("NumQuestions")->text(), QLatin1String("60"));
    EXPECT_FALSE(field("NumUPCs")->isVisible());
    EXPECT_FALSE(field("NumStores")->isVisible());
    // Typed under paper, while OK is pressed with the trigger type showing: the 3 must reach the
    // file from a type no longer on view.
    type("NumSurveys", QStringLiteral("3"));
    chooseType(0);
    EXPECT_EQ(field("NumQuestions")->text(), QLatin1String("77"));
    EXPECT_EQ(field("NumStores")->text(), QLatin1String("12"));
    EXPECT_TRUE(field("NumUPCs")->isVisible());

    press("cmdOK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // clang-format off
    const struct { const char* name; const char* value; } expected[] = {
        { "TrigNumQuestions", "77" }, { "TrigNumStores", "12" }, { "TrigNumUPCs", "500" },
        { "TrigLenTitle", "" },       // shown empty, saved empty
        { "PaperNumQuestions", "60" }, { "PaperNumSurveys", "3" },
        { "PaperNumUPCs", "9" },      // hidden for paper surveys, still kept
        { "EsurvNumQuestions", "(missing)" }, // a type never shown is not written
    };
    // clang-format on
    for (const auto& e : expected)
        EXPECT_EQ(saved(QLatin1String(e.name)), QLatin1String(e.value)) << e.name;
}

TEST_F(ConfigurableParameters, CancelWritesNothingAndAFailedSaveKeepsTheDialogOpen)
{
    ASSERT_TRUE(open());
    type("NumQuestions", QStringLiteral("1"));
    press("cmdCancel");
    // Compares the bytes, so even a rewrite with the same values but another layout would fail.
    EXPECT_EQ(FileTest::fileBytes(file), QByteArray(kFile));

    // Opens a second time, which puts the file back to its starting content and drops the
    // cancelled dialog with its typed 1.
    ASSERT_TRUE(open());
    type("NumQuestions", QStringLiteral("5"));
    TestEnv::removeTree(mDir); // the file's folder is gone: the save cannot be made
    // Cleared just before the click, so that the XmlSave entry found below can come only from this
    // save.
    TestEnv::clearDiagnostics();
    press("cmdOK");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(field("NumQuestions")->text(), QLatin1String("5"));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("XmlSave"))) << TestEnv::diagnostics().toStdString();
    // with the folder back, OK saves
    QDir().mkpath(mDir);
    // The same dialog is used without typing again, so the saved 5 shows that the failed attempt
    // lost nothing.
    press("cmdOK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(saved(QStringLiteral("TrigNumQuestions")), QLatin1String("5"));
}

TEST_F(ConfigurableParameters, AFileThatIsMissingOrInvalidShowsNoDialog)
{
    // Names a file that was never written. The setting is not empty, so this is the case of a
    // named file that is absent, which must give one message and one request for options tab 7.
    AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), path(QStringLiteral("none.xml")));
    RUVConfigurableParameters missing(
        prompts(), [this](int tab) { opened.append(QStringLiteral("options %1").arg(tab)); });
    EXPECT_FALSE(missing.load());
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text, QLatin1String("Configurable Parameters File Not Found"));
    EXPECT_EQ(opened, QStringList({ "options 7" }));
    // Emptied so that the count of one below covers only the invalid file's message.
    prompts().clear();

    // The file exists this time but does not parse, so load fails and open returns before it shows
    // the dialog.
    EXPECT_FALSE(open("not xml"));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, QLatin1String("File Error"));
}

} // namespace
