// The Pocket PC import over a folder standing for the device, into a real file store: records
// added and taken out of the device's file, a refused record, the value rules of the results
// file's types, the device path, a missing or unreadable file and a failed connection.
#include "ImportTestSupport.h"

#include "appenv/ApplicationData.h"
#include "datastores/DbConnection.h"
#include "datastores/HandheldDb.h"
#include "host/AppCon.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFile>

namespace {

// The device: device paths ("\A\B.pdb") are files under a folder of the test.
class FolderDevice : public HandheldLink {
public:
    explicit FolderDevice(QString root)
        : mRoot(std::move(root))
    {
    }
    // "\A\B.pdb" becomes root + "/A/B.pdb". The device path brings the separator, so the root is
    // given without one at its end.
    QString file(const QString& devicePath) const
    {
        QString p = devicePath;
        p.replace(u'\\', u'/');
        return mRoot + p;
    }
    void Handheld_FixDllRegistration() override { calls.append(QStringLiteral("register")); }
    bool PPC_Connect() override
    {
        calls.append(QStringLiteral("connect"));
        // The call is logged before the result is given, so a refused connection shows in the log
        // as well.
        return connects;
    }
    void PPC_Disconnect() override { calls.append(QStringLiteral("disconnect")); }
    bool PPC_FileExists(const QString& DevicePath) override
    {
        calls.append(QStringLiteral("exists ") + DevicePath);
        return QFile::exists(file(DevicePath));
    }
    bool PPC_CopyToDesktop(const QString& DevicePath, const QString& DesktopPath, bool Overwrite) override
    {
        calls.append(QStringLiteral("to desktop"));
        EXPECT_TRUE(Overwrite);
        // QFile::copy refuses to write over an existing file, so the target is removed first to
        // give the overwriting the caller asked for.
        QFile::remove(DesktopPath);
        return QFile::copy(file(DevicePath), DesktopPath);
    }
    bool PPC_CopyToDevice(const QString& DesktopPath, const QString& DevicePath, bool Overwrite) override
    {
        calls.append(QStringLiteral("to device"));
        EXPECT_TRUE(Overwrite);
        // As above, the old file has to go first, or the emptied file could not take its place on
        // the device.
        QFile::remove(file(DevicePath));
        return QFile::copy(DesktopPath, file(DevicePath));
    }

    // Tests compare this whole list, so the order of the calls is part of what they check. An
    // override that logs twice or not at all breaks them.
    QStringList calls;
    bool connects = true;

private:
    QString mRoot;
};

// A record: the handheld's four own fields, then the answers.
HandheldRecord record(QList<HandheldField> answers)
{
    // These take the places 0 to 3, so the first answer of a record is at index 4 and the second
    // at index 5.
    HandheldRecord r { HandheldDb::intField(QStringLiteral("RecordId"), 1),
        HandheldDb::stringField(QStringLiteral("Device"), QStringLiteral("PPC-1")),
        HandheldDb::intField(QStringLiteral("Flags"), 0), HandheldDb::stringField(QStringLiteral("Stamp"), {}) };
    r.append(answers);
    return r;
}

class HandheldImport : public Import {
protected:
    void SetUp() override
    {
        // Has to come first: the base makes the folder that the temporary and device paths below
        // are built on.
        Import::SetUp();
        mTemp = appData().TempDir;
        appData().TempDir = dir + QStringLiteral("/temp/");
        QDir().mkpath(appData().TempDir);
        // Kept for TearDown, because one test changes the setting. The default is also the folder
        // that onDevice() expects.
        mSurveyPath = AppCon_GetStr(kPathSetting, QStringLiteral("\\My Documents\\My Surveys\\"));
        // The project ID names the results file, P7.pdb, in the Data folder below the survey path.
        doc().Properties()->ProjectID = QStringLiteral("P7");
        device = std::make_shared<FolderDevice>(dir + QStringLiteral("/device"));
        QDir().mkpath(dir + QStringLiteral("/device/My Documents/My Surveys/Data"));
        DBImport::Hooks hooks;
        hooks.choosePlatform = [](const QString&) { return 2; };
        // The import gets the test's own device object, so its call log and files can still be
        // read after the import is gone.
        hooks.handheldLink = [this] { return device; };
        importHooks = hooks;
    }
    void TearDown() override
    {
        AppCon_SetVal(kPathSetting, mSurveyPath);
        appData().TempDir = mTemp;
        Import::TearDown();
    }
    QString onDevice() const { return device->file(QStringLiteral("\\My Documents\\My Surveys\\Data\\P7.pdb")); }
    void put(const QList<HandheldRecord>& records) const
    {
        TestEnv::writeBytes(onDevice(), HandheldDb::serialize(records));
    }
    QList<HandheldRecord> left() const
    {
        // A file that cannot be parsed comes back as a list with one empty record. An empty list
        // therefore means a readable file without records, and a broken file cannot pass for an
        // emptied one.
        return HandheldDb::parse(TestEnv::readBytes(onDevice())).value_or(QList<HandheldRecord> { {} });
    }
    // Runs the import; what the user was told.
    QStringList run()
    {
        // Some tests run the import several times, and each run must return its own messages
        // alone.
        prompts().clear();
        ScriptedProgress progress;
        DBImport import(prompts(), importHooks);
        import.AddRecords(*survey, DBImport::FromHandheld);
        // The progress has to be closed however the import ended, since failed runs come through
        // here too.
        EXPECT_FALSE(progress.visible());
        QStringList told;
        for (const PromptMessage& m : prompts().messages())
            told.append(m.text);
        EXPECT_FALSE(QFile::exists(appData().TempFile(QStringLiteral("P7.pdb")))) << "the desktop copy is deleted";
        return told;
    }

    static inline const QString kPathSetting = QStringLiteral("Pocket PC Survey Path");
    std::shared_ptr<FolderDevice> device;
    QString mTemp;
    QString mSurveyPath;
};

HandheldField text(const char* name, const char* value)
{
    // The value is read as UTF-8 so that the accented text of the type cases arrives as one
    // character and not as two.
    return HandheldDb::stringField(QString::fromLatin1(name), QString::fromUtf8(value));
}

TEST_F(HandheldImport, EveryRecordIsAddedAndTheEmptiedFileGoesBack)
{
    openSurvey(QStringLiteral("three"));
    put({ record({ text("Q1", "one") }), record({ text("Q1", "two") }), record({ text("Q1", "three") }) });
    EXPECT_EQ(run(), QStringList { QStringLiteral("3 Responses added.") });
    EXPECT_EQ(
        records(), (QStringList { QStringLiteral("Q1=one"), QStringLiteral("Q1=two"), QStringLiteral("Q1=three") }));
    // The file is not deleted from the device but replaced by one that holds no records.
    EXPECT_TRUE(left().isEmpty());
    EXPECT_EQ(device->calls,
        (QStringList { QStringLiteral("register"), QStringLiteral("connect"),
            QStringLiteral("exists \\My Documents\\My Surveys\\Data\\P7.pdb"), QStringLiteral("to desktop"),
            QStringLiteral("to device"), QStringLiteral("disconnect") }));
}

TEST_F(HandheldImport, ARefusedRecordEndsTheImportAndTheRecordsAddedLeaveTheDevice)
{
    openSurvey(QStringLiteral("refused"));
    {
        // The trigger is set through a second connection to the store's own file. The block ends
        // that connection before the import begins to write.
        DbConnection db;
        db.openFile(survey->DataConnection()->DataSource(), false);
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Answers0 WHEN NEW.Q3 = 'refuse' BEGIN SELECT "
                                  "RAISE(ABORT, 'x'); END"));
    }
    // The second record is refused by the trigger. The third would be accepted but is not tried,
    // because the import ends at the first refusal.
    put({ record({ text("Q1", "one") }), record({ text("Q1", "two"), text("Q3", "refuse") }),
        record({ text("Q1", "three") }) });
    EXPECT_EQ(run(), QStringList { QStringLiteral("1 Response added.") });
    EXPECT_EQ(records(), QStringList { QStringLiteral("Q1=one") });
    const QList<HandheldRecord> rest = left();
    ASSERT_EQ(rest.size(), 2) << "the file without the added record went back to the device";
    // The refused record now leads the file. Its own fields fill places 0 to 3, Q1 is at 4 and Q3
    // at 5.
    EXPECT_EQ(rest.at(0).at(5).value, "refuse");
    // The shortened file goes back even after a refusal; otherwise the next import would add the
    // first record a second time.
    EXPECT_TRUE(device->calls.contains(QStringLiteral("to device")));
    EXPECT_EQ(device->calls.last(), QStringLiteral("disconnect"));
}

TEST_F(HandheldImport, ValuesFollowTheirTypeAndNoAnswerIsLeftOut)
{
    openSurvey(QStringLiteral("types"));
    // clang-format off
    const struct { HandheldField field; const char* stored; } cases[] = {
        { HandheldDb::intField("Q1", -32767), nullptr },       // no answer
        { HandheldDb::intField("Q1", -32768), "-32768" },
        { HandheldDb::intField("Q1", 0), "0" },
        { HandheldDb::intField("Q5", 2), "2" },
        { text("Q1", ""), nullptr },                            // no answer
        { text("Q1", "caf\xc3\xa9 & <b>"), "caf\xc3\xa9 & <b>" },
        { HandheldDb::singleField("Q1", 2.5f), "2.5" },
        { HandheldDb::singleField("Q1", -1234.125f), "-1234.125" },
        { HandheldDb::singleField("Q1", -32767.0f), nullptr },  // no answer
        { { "Q1", "Date", "2026-12-13" }, nullptr },            // an unknown type
    };
    // clang-format on
    QList<HandheldRecord> file;
    QStringList expected;
    // -32767 means no answer for whole and for single numbers, while its neighbour -32768 is an
    // ordinary value. Each case makes a record of its own, so a value left out shows as an empty
    // line at its place.
    for (const auto& c : cases) {
        file.append(record({ c.field }));
        if (c.stored)
            expected.append(c.field.name + u'=' + QString::fromUtf8(c.stored));
        else
            expected.append(QString()); // an empty record is still handed to the store
    }
    // The first four fields are passed over by position, not by name: this Q1 stands at place 0,
    // so its text is not taken as an answer.
    file.append(HandheldRecord { HandheldDb::stringField("Q1", "the handheld's own field only") });
    expected.append(QString());
    put(file);
    // Ten cases and the record with no answers: records without a value are counted as added too.
    EXPECT_EQ(run(), QStringList { QStringLiteral("11 Responses added.") });
    EXPECT_EQ(records(), expected);
}

TEST_F(HandheldImport, TheDevicePathSettingIsJoinedAsItIs)
{
    openSurvey(QStringLiteral("path"));
    // No separator is put in: "\Surveys" and "Data\P7.pdb" give "\SurveysData\P7.pdb". A setting
    // that names a folder has to end with a backslash.
    AppCon_SetVal(kPathSetting, QStringLiteral("\\Surveys"));
    TestEnv::writeBytes(
        device->file(QStringLiteral("\\SurveysData\\P7.pdb")), HandheldDb::serialize({ record({ text("Q1", "x") }) }));
    EXPECT_EQ(run(), QStringList { QStringLiteral("1 Response added.") });
    EXPECT_TRUE(device->calls.contains(QStringLiteral("exists \\SurveysData\\P7.pdb")));
}

TEST_F(HandheldImport, NoFileAnUnreadableFileOrNoConnectionAddsNothing)
{
    openSurvey(QStringLiteral("none"));
    EXPECT_EQ(run(),
        (QStringList {
            QStringLiteral("Results database not found for survey: P7"), QStringLiteral("0 Responses added.") }));

    // One missing byte at the end makes the whole file unreadable, so its intact record is not
    // added. The user is told the count of 0, and the reason goes to the diagnostics.
    TestEnv::writeBytes(onDevice(), HandheldDb::serialize({ record({ text("Q1", "x") }) }).chopped(1));
    TestEnv::clearDiagnostics();
    EXPECT_EQ(run(), QStringList { QStringLiteral("0 Responses added.") });
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("cannot be read")));

    device->connects = false;
    // The log still holds the calls of the two runs before.
    device->calls.clear();
    EXPECT_EQ(run(), QStringList { QStringLiteral("0 Responses added.") });
    // After a refused connection no file is looked for, but the disconnect still follows.
    EXPECT_EQ(device->calls,
        (QStringList { QStringLiteral("register"), QStringLiteral("connect"), QStringLiteral("disconnect") }));
    EXPECT_TRUE(records().isEmpty());
}

// The reader takes every well-formed file back as it was written and refuses a cut or
// inconsistent one wherever it breaks.
TEST(HandheldDbFile, ReadsWhatItWritesAndRefusesBrokenFiles)
{
    // The second record has no fields, which checks that an empty record survives the round trip
    // and is not dropped.
    const QList<HandheldRecord> records { record({ HandheldDb::singleField("S", 1.5f), text("T", "x") }), {} };
    const QByteArray bytes = HandheldDb::serialize(records);
    const auto back = HandheldDb::parse(bytes);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2);
    EXPECT_EQ(back->at(0).at(4).value, records.at(0).at(4).value);
    for (qsizetype cut = 0; cut < bytes.size() - 2; ++cut)
        if (cut != 8) { // the bare header: a file of no records
            EXPECT_FALSE(HandheldDb::parse(bytes.left(cut)).has_value()) << cut;
        }
    // The writer takes three bytes for a whole number without complaint; it is the reader that
    // finds the size wrong and gives the reason.
    QByteArray wrongSize = HandheldDb::serialize({ { { "I", "Int", "abc" } } });
    QString why;
    EXPECT_FALSE(HandheldDb::parse(wrongSize, &why).has_value());
    EXPECT_TRUE(why.contains(QStringLiteral("does not fit its type")));
}

} // namespace
