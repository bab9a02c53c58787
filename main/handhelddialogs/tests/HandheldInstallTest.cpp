// The response window's Pocket PC import through the entries the program installs: the platform
// asked for once, then the link over the device folder the settings name, into a real file store.
#include "datastores/tests/ImportTestSupport.h"

#include "appenv/ApplicationData.h"
#include "datastores/HandheldDb.h"
#include "handheld/FieldtallyLink.h"
#include "handhelddialogs/HandheldInstall.h"
#include "host/AppCon.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFile>

namespace {

// Runs the same import twice against a folder that plays the device: the first run fails because
// no device folder is configured, the second adds the records and leaves an emptied store file
// behind. SetUp turns the installed entries into the hooks handed to each DBImport, and run()
// returns the texts the user was told. The runs share the application settings, so the second
// relies on the platform that the first one stored.
HandheldRecord record(const char* answer)
{
    // RecordId is 1 in every record made here, and two such records in one file are still both
    // imported.
    return { HandheldDb::intField(QStringLiteral("RecordId"), 1),
        HandheldDb::stringField(QStringLiteral("Device"), QStringLiteral("PPC-1")),
        HandheldDb::intField(QStringLiteral("Flags"), 0), HandheldDb::stringField(QStringLiteral("Stamp"), {}),
        HandheldDb::stringField(QStringLiteral("Q1"), QString::fromLatin1(answer)) };
}

class HandheldInstalledImport : public Import {
protected:
    void SetUp() override
    {
        Import::SetUp();
        // TempDir belongs to the whole application, so the old value is kept for TearDown to put
        // back.
        mTemp = appData().TempDir;
        appData().TempDir = dir + QStringLiteral("/temp/");
        QDir().mkpath(appData().TempDir);
        doc().Properties()->ProjectID = QStringLiteral("P7");
        mDevice = dir + QStringLiteral("/device");
        const HandheldEntries entries = Handheld_Install(prompts(), {});
        DBImport::Hooks hooks;
        hooks.choosePlatform = entries.choosePlatform;
        hooks.handheldLink = entries.handheldLink;
        importHooks = hooks;
    }
    void TearDown() override
    {
        appData().TempDir = mTemp;
        Import::TearDown();
    }
    // The file name repeats the project ID given in SetUp; change one and the import no longer
    // finds the file.
    QString onDevice() const { return mDevice + QStringLiteral("/My Documents/My Surveys/Data/P7.pdb"); }
    QStringList run()
    {
        // The tests queue a choice before calling run(), so this clearing has to leave queued
        // answers in place.
        prompts().clear();
        ScriptedProgress progress;
        DBImport import(prompts(), importHooks);
        import.AddRecords(*survey, DBImport::FromHandheld);
        EXPECT_FALSE(progress.visible());
        QStringList told;
        for (const PromptMessage& m : prompts().messages())
            told.append(m.text);
        return told;
    }

    QString mTemp;
    QString mDevice;
};

} // namespace

TEST_F(HandheldInstalledImport, ImportsFromTheDeviceFolderOfTheSettings)
{
    openSurvey(QStringLiteral("installed"));
    TestEnv::writeBytes(onDevice(), HandheldDb::serialize({ record("one"), record("two") }));

    // No device folder named yet: the user is told where to name it, and nothing is added.
    prompts().queueChoice(1);
    EXPECT_EQ(run(),
        (QStringList { "Error Connecting to Handheld\r\n\r\nNo Pocket PC device folder is set. Choose the folder "
                       "that stands for the device (a mounted device or a folder synchronised with it) in Tools, "
                       "Options, Fieldtally.",
            "0 Responses added." }));
    ASSERT_EQ(prompts().lists().size(), 1);
    EXPECT_EQ(prompts().lists().at(0).choices.at(0), "Fieldtally for Pocket PC");
    // The stored value is not the list position: choice 1, the first entry, is kept as "2".
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("MobileSolution"), QString()), "2");

    // The entries were installed before this setting existed, so the folder has to be looked up
    // when the import runs.
    AppCon_SetVal(kPocketPcDeviceFolderKey, mDevice);
    EXPECT_EQ(run(), QStringList { "2 Responses added." });
    EXPECT_TRUE(prompts().lists().isEmpty()) << "the platform is asked for once";
    EXPECT_EQ(records(), (QStringList { "Q1=one", "Q1=two" }));
    const auto left = HandheldDb::parse(TestEnv::readBytes(onDevice()));
    // An unreadable or missing file must not pass for an empty one, hence the check before
    // isEmpty().
    ASSERT_TRUE(left.has_value());
    EXPECT_TRUE(left->isEmpty()) << "the emptied file went back to the device";
    EXPECT_FALSE(QFile::exists(appData().TempFile(QStringLiteral("P7.pdb"))));
}
