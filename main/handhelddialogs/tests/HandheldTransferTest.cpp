// The designer's transfers to the handhelds: the Palm folder with its size limit, the Pocket PC
// over a device folder (pictures, the survey path, Cancel, a failed write, a device that goes
// away, a folder that is a file), and the scanner's handheld folder with its project id rules.
// Every case also checks that the transfer's temporary folder is gone.
#include "handheld/tests/HandheldTestSupport.h"

#include "appenv/ApplicationData.h"
#include "handheld/DeviceFolder.h"
#include "handheld/Fieldtally.h"
#include "handheld/FieldtallyLink.h"
#include "handhelddialogs/HandheldTransferCommands.h"
#include "host/AppCon.h"
#include "host/ScriptedProgress.h"
#include "registry/RegAccess.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QFileInfo>

using namespace HandheldTest;

namespace {

// The device of a test: can take its folder away once a number of files were written, or make
// writes beyond a size fail once a given device file is opened.
class TestDevice : public DeviceFolder {
public:
    using DeviceFolder::DeviceFolder;
    Handle CeCreateFile(const QString& devicePath, Access access) override
    {
        if (devicePath == limitOn)
            limit = std::make_unique<TestEnv::FileSizeLimit>(limitBytes);
        return DeviceFolder::CeCreateFile(devicePath, access);
    }
    int32_t CeCloseHandle(Handle handle) override
    {
        const int32_t closed = DeviceFolder::CeCloseHandle(handle);
        limit.reset();
        if (++closes == removeAfter)
            TestEnv::removeTree(folder());
        return closed;
    }

    QString limitOn;
    rlim_t limitBytes = 0;
    std::unique_ptr<TestEnv::FileSizeLimit> limit;
    int closes = 0;
    int removeAfter = -1;
};

QByteArray pattern(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + seed) & 0xFF);
    return bytes;
}

class HandheldTransfer : public HandheldFixture {
protected:
    void SetUp() override
    {
        HandheldFixture::SetUp();
        mDeviceRoot = TestEnv::freshDir(QStringLiteral("device"));
        newDevice();
        services.webProperties = [this](Questionnaire& q, int tab) {
            opened.append(QStringLiteral("web properties %1").arg(tab));
            if (!projectIdGiven.isNull())
                q.Properties()->ProjectID = projectIdGiven;
        };
        services.options = [this](int tab) { opened.append(QStringLiteral("options %1").arg(tab)); };
        services.rdcProperties = [this](Questionnaire& q) {
            opened.append(QStringLiteral("rdc properties"));
            if (!rdcIdGiven.isNull())
                q.Properties()->ProjectID = rdcIdGiven;
        };
        services.pocketPcLink = [this] { return std::make_shared<FieldtallyLink>(device, prompts()); };
    }

    // A device as a Pocket PC comes: with its "My Documents" folder.
    void newDevice()
    {
        TestEnv::removeTree(mDeviceRoot);
        QDir().mkpath(mDeviceRoot + QStringLiteral("/My Documents"));
        device = std::make_shared<TestDevice>(mDeviceRoot);
    }
    // A survey of one question showing two pictures.
    void surveyWithPictures()
    {
        const QString pics = TestEnv::freshDir(QStringLiteral("pics"));
        TestEnv::writeBytes(pics + "/one.gif", pattern(3000, 1));
        TestEnv::writeBytes(pics + "/two.png", pattern(5000, 2));
        const QString tag = QStringLiteral("<img src=\"file://%1\" alt=\"\">");
        one("1", "Look" + tag.arg(pics + "/one.gif") + tag.arg(pics + "/two.png"), { "A", "B" });
    }
    // The Palm desktop's folder of the handheld program, and the value telling it is installed.
    QString installPalm()
    {
        const QString palm = TestEnv::freshDir(QStringLiteral("palm"));
        QDir().mkpath(palm + QStringLiteral("/VLFT"));
        RegAccess key;
        key.Root(RegAccess::HKEY_CURRENT_USER);
        key.Key(QStringLiteral("Software\\U.S. Robotics\\Pilot Desktop\\Core"));
        key.Value(QStringLiteral("Path"), palm);
        appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());
        return palm + QStringLiteral("/VLFT");
    }
    // What the user was told, as "title | text", then what was opened; both emptied.
    QStringList told()
    {
        QStringList texts;
        for (const PromptMessage& m : prompts().messages())
            texts.append(m.title + QLatin1String(" | ") + m.text);
        prompts().clear();
        texts += std::exchange(opened, {});
        return texts;
    }
    // The transfers' temporary folders still there.
    QStringList transferFolders() const
    {
        return QDir(appData().TempDir).entryList({ QStringLiteral("*.PPC") }, QDir::AllEntries | QDir::Hidden);
    }
    QString onDevice(const QString& relative) const { return mDeviceRoot + u'/' + relative; }
    QString product() const { return appEnv().productNameLong(); }

    HandheldTransferServices services;
    std::shared_ptr<TestDevice> device;
    QString mDeviceRoot;
    QStringList opened;
    QString projectIdGiven;
    QString rdcIdGiven;
};

const char kSurveyFolder[] = "My Documents/My Surveys/";

} // namespace

// The Palm transfer: each reason not to copy is told, only a file of at most 64 000 bytes goes
// to the Palm folder, and the temporary folder never stays behind.
TEST_F(HandheldTransfer, ThePalmFolderTakesAFileUpToItsLimit)
{
    const auto transfer = [&] { HandheldTransferCommands(prompts(), services).QD_TransferToPalm(doc()); };
    // A survey padded to a handheld file of exactly the limit.
    auto question = one("1", "x", { "A" });
    ASSERT_TRUE(GenFieldtally(doc(), path("measure.PML"), prompts()));
    const qint64 measured = QFileInfo(path("measure.PML")).size();
    question->setBody(QString(1 + HandheldTransferCommands::kPalmLimit - measured, u'x'));
    ASSERT_TRUE(GenFieldtally(doc(), path("measure.PML"), prompts()));
    ASSERT_EQ(QFileInfo(path("measure.PML")).size(), HandheldTransferCommands::kPalmLimit);

    transfer();
    EXPECT_EQ(told(),
        QStringList { "Fieldtally Error | Please ensure that Fieldtally and your Palm desktop have been "
                      "properly installed." });
    EXPECT_TRUE(transferFolders().isEmpty());

    appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());
    transfer();
    const QStringList noPalm = told();
    ASSERT_EQ(noPalm.size(), 1);
    EXPECT_TRUE(noPalm.at(0).contains("could not determine the location of your Palm software"))
        << noPalm.at(0).toStdString();
    EXPECT_TRUE(transferFolders().isEmpty());

    const QString palm = installPalm();
    // Told in the order shown, then the dialog opened between them.
    const QStringList noId { product() + " | Please specify a Project ID",
        "Transfer To Handheld | Nothing was transferred: the survey has no Project ID.\r\nGive it one on the first "
        "tab of Survey Properties, then transfer it again.",
        "web properties 0" };
    // clang-format off
    const struct { const char* projectId; const char* given; } missing[] = {
        { "", nullptr },
        { "../P", nullptr },
        { "a\\b", "" },
    };
    // clang-format on
    for (const auto& c : missing) {
        doc().Properties()->ProjectID = QString::fromLatin1(c.projectId);
        projectIdGiven = c.given ? QString::fromLatin1(c.given) : QString();
        transfer();
        EXPECT_EQ(told(), noId) << c.projectId;
        EXPECT_TRUE(QDir(palm).isEmpty()) << c.projectId;
        EXPECT_TRUE(transferFolders().isEmpty()) << c.projectId;
    }
    EXPECT_FALSE(QFileInfo::exists(TestEnv::root() + QStringLiteral("/P.PML")));

    // The id given in the properties dialog lets the transfer go on, which names the file written.
    doc().Properties()->ProjectID.clear();
    projectIdGiven = QStringLiteral("P");
    transfer();
    EXPECT_EQ(told(),
        (QStringList { product() + " | Please specify a Project ID",
            "Transfer To Handheld | The Questionnaire will be uploaded to your Palm-Powered handheld during your next "
            "HotSync.\r\n\r\nWritten to: "
                + palm + "/P.PML",
            "web properties 0" }));
    EXPECT_EQ(readBytes(palm + QStringLiteral("/P.PML")), readBytes(path("measure.PML")));
    EXPECT_TRUE(transferFolders().isEmpty());

    // One byte more is refused, and the Palm folder is left as it was.
    QFile::remove(palm + QStringLiteral("/P.PML"));
    question->setBody(question->Body() + u'x');
    transfer();
    EXPECT_EQ(told(),
        QStringList { "Transfer Failed | This survey exceeds the size allowed by the Palm Operating System.\r\n"
                      "Try reducing question count or glossary entries." });
    EXPECT_TRUE(QDir(palm).isEmpty());
    EXPECT_TRUE(transferFolders().isEmpty());

    // A survey the writer refuses leaves nothing either.
    question->setBody(QString::fromUtf8("\u0142"));
    transfer();
    EXPECT_EQ(told().size(), 1);
    EXPECT_TRUE(QDir(palm).isEmpty());
    EXPECT_TRUE(transferFolders().isEmpty());

    // An unexpected failure (the Palm file cannot be replaced) is reported under the command's
    // name, and the temporary folder goes all the same.
    question->setBody(QStringLiteral("x"));
    QDir().mkpath(palm + QStringLiteral("/P.PML/in the way"));
    TestEnv::clearDiagnostics();
    transfer();
    told();
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("frmQstWri_Ex.QD_TransferToPalm")))
        << TestEnv::diagnostics().toStdString();
    EXPECT_TRUE(transferFolders().isEmpty());
}

// The survey and its pictures arrive byte for byte under the survey path, its folder made; the
// link is closed and the user told where the survey went.
TEST_F(HandheldTransfer, ThePocketPcReceivesTheSurveyAndItsPictures)
{
    surveyWithPictures();
    ScriptedProgress progress;
    HandheldTransferCommands(prompts(), services).QD_TransferToPPC(doc());
    EXPECT_EQ(told(),
        QStringList { "Transfer To Handheld | The survey was copied to the Pocket PC as \\My Documents\\My "
                      "Surveys\\P.PML, with 2 pictures beside it." });
    const QString folder = onDevice(QString::fromLatin1(kSurveyFolder));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList { "P.PML", "P001.gif", "P002.png" }));
    EXPECT_EQ(TestEnv::readBytes(folder + "P001.gif"), pattern(3000, 1));
    EXPECT_EQ(TestEnv::readBytes(folder + "P002.png"), pattern(5000, 2));
    ASSERT_TRUE(GenFieldtally(doc(), path("P.PML"), prompts()));
    EXPECT_EQ(TestEnv::readBytes(folder + "P.PML"), readBytes(path("P.PML")));
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().at(0).title, "Transfer To Handheld");
    EXPECT_EQ(progress.openings().at(0).message, "Connecting to Pocket PC");
    EXPECT_TRUE(progress.openings().at(0).allowCancel);
    EXPECT_EQ(progress.messages(), (QStringList { "Copying Files to Pocket PC", "Disconnecting from Pocket PC" }));
    EXPECT_FALSE(progress.visible());
    EXPECT_NE(device->CeRapiGetError(), 0) << "the link is closed";
    EXPECT_TRUE(transferFolders().isEmpty());

    // A survey path without its closing backslash is joined to the names as it stands.
    AppCon_SetVal(kPocketPcSurveyPathKey, QStringLiteral("\\Surveys"));
    HandheldTransferCommands(prompts(), services).QD_TransferToPPC(doc());
    EXPECT_EQ(told(),
        QStringList {
            "Transfer To Handheld | The survey was copied to the Pocket PC as \\SurveysP.PML, with 2 pictures beside "
            "it." });
    EXPECT_TRUE(QFileInfo(onDevice("Surveys")).isDir());
    EXPECT_EQ(TestEnv::readBytes(onDevice("SurveysP001.gif")), pattern(3000, 1));
    EXPECT_TRUE(QFileInfo::exists(onDevice("SurveysP.PML")));
}

// Whatever ends the copying, what was copied stays, the link is closed, the temporary folder is
// gone and the progress window hidden; the user is told what failed.
TEST_F(HandheldTransfer, TheCopyingEndsCleanlyHoweverItStops)
{
    surveyWithPictures();
    const QString folder = onDevice(QString::fromLatin1(kSurveyFolder));
    const QByteArray previous("the device's previous copy");
    struct Case {
        const char* name;
        std::function<void(ScriptedProgress&)> arrange;
        QStringList told;
        QStringList onDevice; // what the survey folder holds afterwards
        std::function<void()> check;
    };
    const QString copyTitle = QStringLiteral("Error Copying Files | ");
    const Case cases[] = {
        { "cancel after the first file", [](ScriptedProgress& p) { p.cancelAfter(2); },
            { "Transfer To Handheld | The transfer was cancelled: 1 of 3 files were copied to \\My Documents\\My "
              "Surveys\\ on the Pocket PC." },
            { "P.PML" }, {} },
        { "cancel before the first file", [](ScriptedProgress& p) { p.cancelAfter(1); },
            { "Transfer To Handheld | The transfer was cancelled: nothing was copied to the Pocket PC." }, {}, {} },
        { "a write failing in the second file",
            [&](ScriptedProgress&) {
                TestEnv::writeBytes(folder + "P001.gif", previous);
                device->limitOn = QStringLiteral("\\My Documents\\My Surveys\\P001.gif");
                device->limitBytes = 1500;
            },
            { copyTitle + "The file could not be written to the Pocket PC:\r\n\\My Documents\\My Surveys\\P001.gif" },
            { "P.PML", "P001.gif" },
            [&] { EXPECT_EQ(TestEnv::readBytes(folder + "P001.gif"), previous) << "the device keeps its copy"; } },
        { "the device taken away after the first file", [&](ScriptedProgress&) { device->removeAfter = 1; },
            { product() + " | Error Connecting to Handheld\r\n\r\nThe Pocket PC device folder \"" + mDeviceRoot
                + "\" is not there. Connect the device, or choose its folder in Tools, Options, Fieldtally." },
            {}, {} },
        { "the survey folder is a file",
            [&](ScriptedProgress&) {
                TestEnv::writeBytes(onDevice("My Documents/My Surveys"), "a file where the folder should be");
            },
            { copyTitle + "Please ensure the target directory exists\r\nAnd there is enough free space on the device" },
            {}, {} },
        { "no device folder", [&](ScriptedProgress&) { TestEnv::removeTree(mDeviceRoot); },
            { "Error Connecting To Device | The Pocket PC device folder \"" + mDeviceRoot
                + "\" is not there. Connect the device, or choose its folder in Tools, Options, Fieldtally." },
            {}, {} },
    };
    for (const Case& c : cases) {
        newDevice();
        ScriptedProgress progress;
        c.arrange(progress);
        HandheldTransferCommands(prompts(), services).QD_TransferToPPC(doc());
        EXPECT_EQ(told(), c.told) << c.name;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), c.onDevice) << c.name;
        if (c.check)
            c.check();
        EXPECT_NE(device->CeRapiGetError(), 0) << c.name << ": the link is closed";
        EXPECT_EQ(device->openHandles(), 0u) << c.name;
        EXPECT_FALSE(progress.visible()) << c.name;
        EXPECT_TRUE(transferFolders().isEmpty()) << c.name;
    }
}

// The scanner's handheld folder takes the file under the short name of a valid project id, and
// the user is told its name; a missing folder or an id it cannot use is told, and the dialog to
// mend it opened: an id given there lets the transfer go on.
TEST_F(HandheldTransfer, TheScannerFolderTakesTheShortNameOfAValidProjectId)
{
    surveyWithPictures();
    const QString scanner = TestEnv::freshDir(QStringLiteral("scanner"));
    const auto transfer = [&] { HandheldTransferCommands(prompts(), services).QD_TransferToRDCHandheld(doc()); };

    doc().Properties()->ProjectID = QStringLiteral("AB12301A");
    AppCon_SetVal(QStringLiteral("AC Scanner Publishing Directory"), scanner + QStringLiteral("/gone"));
    transfer();
    EXPECT_EQ(told(),
        (QStringList { "Folder Does Not Exist | Can not find Handheld Publishing Directory\r\n" + scanner + "/gone",
            "options 7" }));

    AppCon_SetVal(QStringLiteral("AC Scanner Publishing Directory"), scanner);
    for (const char* id : { "AB1230A", "AB12301AB", "ABX2301A", "AB1 301A", "", "A/12301A", "..12301A" }) {
        doc().Properties()->ProjectID = QString::fromLatin1(id);
        transfer();
        EXPECT_EQ(told(),
            (QStringList { product() + " | RDC Properties Not Set",
                "Transfer To Handheld | Nothing was transferred: the survey has no scanner project id.\r\nSet it in "
                "RDC Survey Properties, then transfer it again.",
                "rdc properties" }))
            << id;
        EXPECT_TRUE(QDir(scanner).isEmpty()) << id;
    }

    doc().Properties()->ProjectID.clear();
    rdcIdGiven = QStringLiteral("AB12301A");
    transfer();
    EXPECT_EQ(told(),
        (QStringList { product() + " | RDC Properties Not Set",
            product() + " | Survey Successfully Transferred\r\n\r\nWritten to: " + scanner + "/AB123000.01A",
            "rdc properties" }));
    EXPECT_EQ(
        QDir(scanner).entryList(QDir::Files), (QStringList { "AB123000.01A", "AB12301A001.gif", "AB12301A002.png" }));
    EXPECT_EQ(TestEnv::readBytes(scanner + "/AB12301A001.gif"), pattern(3000, 1));
    EXPECT_TRUE(Win1252::decode(TestEnv::readBytes(scanner + "/AB123000.01A")).startsWith("SV:6.0\r\nSI:AB12301A\r\n"));
    EXPECT_TRUE(transferFolders().isEmpty());
}

// The platform is asked for with the command's title; Cancel does nothing, a stored choice is
// followed without asking.
TEST_F(HandheldTransfer, ThePlatformChoiceLeadsToItsTransfer)
{
    plainOne("1");
    const QString palm = installPalm();
    prompts().queueChoice(0);
    HandheldTransferCommands(prompts(), services).QD_TransferToHandheld(doc());
    ASSERT_EQ(prompts().lists().size(), 1);
    EXPECT_EQ(prompts().lists().at(0).title, "Transfer to Handheld");
    EXPECT_EQ(told(), QStringList());
    EXPECT_FALSE(AppCon_IsPresent(QStringLiteral("MobileSolution")));

    prompts().queueChoice(2);
    HandheldTransferCommands(prompts(), services).QD_TransferToHandheld(doc());
    EXPECT_EQ(told().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(palm + "/P.PML"));

    AppCon_SetVal(QStringLiteral("MobileSolution"), QStringLiteral("2"));
    HandheldTransferCommands(prompts(), services).QD_TransferToHandheld(doc());
    EXPECT_TRUE(prompts().lists().isEmpty());
    EXPECT_EQ(told(),
        QStringList {
            "Transfer To Handheld | The survey was copied to the Pocket PC as \\My Documents\\My Surveys\\P.PML." });
    EXPECT_TRUE(QFileInfo::exists(onDevice(QString::fromLatin1(kSurveyFolder) + "P.PML")));
    EXPECT_TRUE(transferFolders().isEmpty());
}
