// The link to a Pocket PC over a folder standing for the device: device paths confined to the
// folder, the writes a copy is made of, what the user is told when the device is not there, goes
// away or cannot take a file, the copy back to the desktop, and the platform asked for once.
#include "handheld/DeviceFolder.h"
#include "handheld/FieldtallyLink.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The device folder of a test, which records the size of every write and can be told to take
// the folder away or to limit the size of files once a given device file is opened.
class RecordingDevice : public DeviceFolder {
public:
    using DeviceFolder::DeviceFolder;
    int32_t CeWriteFile(Handle handle, const char* data, uint32_t length, uint32_t& written) override
    {
        writes.append(length);
        return DeviceFolder::CeWriteFile(handle, data, length, written);
    }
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
        return closed;
    }

    QList<uint32_t> writes;
    QString limitOn;
    rlim_t limitBytes = 0;
    std::unique_ptr<TestEnv::FileSizeLimit> limit;
};

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class PocketPcLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDeviceRoot = TestEnv::freshDir(QStringLiteral("device"));
        mDesktop = TestEnv::freshDir(QStringLiteral("desktop"));
        device = std::make_shared<RecordingDevice>(mDeviceRoot);
        link = std::make_unique<FieldtallyLink>(device, prompts);
    }
    QStringList told() const
    {
        QStringList texts;
        for (const PromptMessage& m : prompts.messages())
            texts.append(m.title + QLatin1String(" | ") + m.text);
        return texts;
    }
    QString desktopFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = mDesktop + u'/' + name;
        TestEnv::writeBytes(path, bytes);
        return path;
    }
    QString onDevice(const QString& relative) const { return mDeviceRoot + u'/' + relative; }
    QString product() const { return appEnv().productNameLong(); }
    // The link lost because its folder went away: the user learns which folder and what to do.
    QString lostFolderText() const
    {
        return "Error Connecting to Handheld\r\n\r\nThe Pocket PC device folder \"" + mDeviceRoot
            + "\" is not there. Connect the device, or choose its folder in Tools, Options, Fieldtally.";
    }

    ScriptedPrompter prompts;
    QString mDeviceRoot;
    QString mDesktop;
    std::shared_ptr<RecordingDevice> device;
    std::unique_ptr<FieldtallyLink> link;
};

} // namespace

// Device paths land below the folder, whatever separators or ".." they hold, or are refused.
TEST_F(PocketPcLink, DevicePathsStayInsideTheDeviceFolder)
{
    QDir().mkpath(onDevice(QStringLiteral("My Documents")));
    QDir().mkpath(TestEnv::root() + QStringLiteral("/outside"));
    QFile::link(TestEnv::root() + QStringLiteral("/outside"), onDevice(QStringLiteral("My Documents/escape")));
    // clang-format off
    const struct { const char* device; const char* local; } cases[] = {
        { "\\My Documents\\My Surveys\\P.PML",  "My Documents/My Surveys/P.PML" },
        { "My Documents/x.PML",                  "My Documents/x.PML" },
        { "\\\\My Documents\\\\.\\x",            "My Documents/x" },
        { "\\My Documents\\..\\x",               "x" },
        { "\\",                                  "" },
        { "\\..\\x",                             nullptr },
        { "\\My Documents\\..\\..\\x",           nullptr },
        { "..",                                  nullptr },
        { "\\a\\..\\..\\..\\etc\\passwd",        nullptr },
        { "../../etc/passwd",                    nullptr },
        { "\\My Documents\\escape\\x.PML",       nullptr }, // a link leading out of the folder
        { "\\My Documents\\escape",              nullptr },
    };
    // clang-format on
    const QString root = QDir::cleanPath(mDeviceRoot);
    for (const auto& c : cases) {
        const std::optional<QString> local = device->localPath(QString::fromLatin1(c.device));
        if (!c.local) {
            EXPECT_FALSE(local.has_value()) << c.device << " -> " << local.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(local.has_value()) << c.device;
        const QString expected = *c.local ? root + u'/' + QString::fromLatin1(c.local) : root;
        EXPECT_EQ(*local, expected) << c.device;
    }
    EXPECT_FALSE(device->localPath(QStringLiteral("\\a") + QChar(0) + QStringLiteral("b")).has_value());
    EXPECT_FALSE(DeviceFolder(QString()).localPath(QStringLiteral("\\x")).has_value());

    // Through the link, a refused path creates nothing, anywhere.
    ASSERT_TRUE(link->PPC_Connect());
    const QString file = desktopFile(QStringLiteral("a.txt"), "abc");
    EXPECT_FALSE(link->PPC_CopyToDevice(file, QStringLiteral("\\..\\..\\a.txt"), true));
    EXPECT_FALSE(link->PPC_CopyToDevice(file, QStringLiteral("\\My Documents\\escape\\a.txt"), true));
    EXPECT_FALSE(link->PPC_CreateDirectory(QStringLiteral("\\..\\made\\")));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::root() + QStringLiteral("/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::root() + QStringLiteral("/made")));
    EXPECT_TRUE(QDir(TestEnv::root() + QStringLiteral("/outside")).isEmpty());
    EXPECT_EQ(device->openHandles(), 0u);
}

// A file goes to the device in writes of a twentieth of its length, rounded half to even, or
// whole when that is 0; every byte arrives.
TEST_F(PocketPcLink, AFileIsWrittenInTwentiethsAndArrivesWhole)
{
    // clang-format off
    const struct { qsizetype size; int writes; uint32_t last; } cases[] = {
        { 1, 1, 1 }, { 10, 1, 10 }, { 11, 11, 1 }, { 30, 15, 2 }, { 50, 25, 2 }, { 70, 18, 2 }, { 64000, 20, 3200 },
    };
    // clang-format on
    ASSERT_TRUE(link->PPC_Connect());
    for (const auto& c : cases) {
        device->writes.clear();
        const QByteArray bytes = pattern(c.size);
        const QString file = desktopFile(QStringLiteral("f.bin"), bytes);
        ASSERT_TRUE(link->PPC_CopyToDevice(file, QStringLiteral("\\f.bin"), true)) << c.size;
        EXPECT_EQ(device->writes.size(), c.writes) << c.size;
        EXPECT_EQ(device->writes.last(), c.last) << c.size;
        EXPECT_EQ(TestEnv::readBytes(onDevice(QStringLiteral("f.bin"))), bytes) << c.size;
    }
    EXPECT_TRUE(told().isEmpty());
    EXPECT_EQ(device->openHandles(), 0u);
    EXPECT_EQ(QDir(mDeviceRoot).entryList(QDir::Files | QDir::Hidden), QStringList { "f.bin" }) << "no temporary left";
}

// Without the setting there is no device; a folder that is not there is the device not being
// connected.
TEST_F(PocketPcLink, ConnectingTellsWhyTheDeviceIsNotThere)
{
    // No folder set (or only blanks): the user is told where to set it.
    for (const QString& folder : { QString(), QStringLiteral("  ") }) {
        prompts.clear();
        FieldtallyLink none(std::make_shared<DeviceFolder>(folder), prompts);
        EXPECT_FALSE(none.PPC_Connect());
        EXPECT_EQ(told(),
            QStringList { product()
                + " | Error Connecting to Handheld\r\n\r\nNo Pocket PC device folder is set. Choose the folder that "
                  "stands for the device (a mounted device or a folder synchronised with it) in Tools, Options, "
                  "Fieldtally." });
        EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Information);
    }

    prompts.clear();
    const QString notThere = mDeviceRoot + QStringLiteral("/not-there");
    FieldtallyLink missing(std::make_shared<DeviceFolder>(notThere), prompts);
    EXPECT_FALSE(missing.PPC_Connect());
    EXPECT_EQ(told(),
        QStringList { "Error Connecting To Device | The Pocket PC device folder \"" + notThere
            + "\" is not there. Connect the device, or choose its folder in Tools, Options, Fieldtally." });
    EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Warning);
    EXPECT_NE(missing.device().CeRapiGetError(), 0) << "the link was closed";

    prompts.clear();
    EXPECT_TRUE(link->PPC_Connect());
    EXPECT_EQ(device->CeRapiGetError(), 0);
    link->PPC_Disconnect();
    EXPECT_NE(device->CeRapiGetError(), 0);
    EXPECT_TRUE(told().isEmpty());

    // The production link takes its folder from the setting.
    const QString before = AppCon_GetStr(kPocketPcDeviceFolderKey, QString());
    AppCon_SetVal(kPocketPcDeviceFolderKey, mDeviceRoot);
    EXPECT_EQ(FieldtallyLink::fromSettings(prompts)->device().folder(), mDeviceRoot);
    AppCon_SetVal(kPocketPcDeviceFolderKey, before);
}

// Each way a copy to the device fails tells the user, keeps the device's previous copy and
// leaves no handle open.
TEST_F(PocketPcLink, AFailedCopyToTheDeviceIsToldAndKeepsThePreviousCopy)
{
    const QString copyTitle = QStringLiteral("Error Copying Files | ");
    const QByteArray old("the previous copy");
    TestEnv::writeBytes(onDevice(QStringLiteral("S/f.bin")), old);
    TestEnv::writeBytes(onDevice(QStringLiteral("file")), "a file, not a folder");
    const QString big = desktopFile(QStringLiteral("big.bin"), pattern(5000));
    const QString empty = desktopFile(QStringLiteral("empty.bin"), QByteArray());
    // clang-format off
    const struct {
        const char* name;
        QString desktop;
        const char* device;
        bool overwrite;
        QString told;
        rlim_t limit;       // a write beyond this size fails (0: none)
        bool linkClosed;
    } cases[] = {
        { "no desktop file", mDesktop + "/none.bin", "\\S\\f.bin", true,
          product() + " | File Not Found " + mDesktop + "/none.bin", 0, false },
        { "exists, no overwrite", big, "\\S\\f.bin", false,
          copyTitle + "File already exists on device\r\n\\S\\f.bin", 0, false },
        { "empty desktop file", empty, "\\S\\f.bin", true, copyTitle + "Error Reading File\r\n" + empty, 0, false },
        { "folder is a file", big, "\\file\\f.bin", true,
          copyTitle + "Please ensure the target directory exists\r\nAnd there is enough free space on the device", 0,
          false },
        { "write fails midway", big, "\\S\\f.bin", true,
          copyTitle + "The file could not be written to the Pocket PC:\r\n\\S\\f.bin", 2600, false },
    };
    // clang-format on
    for (const auto& c : cases) {
        prompts.clear();
        ASSERT_TRUE(link->PPC_Connect()) << c.name;
        device->limitOn = c.limit ? QString::fromLatin1(c.device) : QString();
        device->limitBytes = c.limit;
        EXPECT_FALSE(link->PPC_CopyToDevice(c.desktop, QString::fromLatin1(c.device), c.overwrite)) << c.name;
        EXPECT_EQ(told(), QStringList { c.told }) << c.name;
        EXPECT_EQ(TestEnv::readBytes(onDevice(QStringLiteral("S/f.bin"))), old) << c.name;
        EXPECT_EQ(device->openHandles(), 0u) << c.name;
        EXPECT_EQ(device->CeRapiGetError(), 0) << c.name << ": the link stays up";
    }
    EXPECT_EQ(QDir(onDevice(QStringLiteral("S"))).entryList(QDir::Files | QDir::Hidden), QStringList { "f.bin" });

    // The device folder taken away: the link itself failed and is closed.
    prompts.clear();
    ASSERT_TRUE(link->PPC_Connect());
    ASSERT_TRUE(TestEnv::removeTree(mDeviceRoot));
    EXPECT_FALSE(link->PPC_CopyToDevice(big, QStringLiteral("\\S\\f.bin"), true));
    EXPECT_EQ(told(), QStringList { product() + " | " + lostFolderText() });
    EXPECT_FALSE(QFileInfo::exists(mDeviceRoot)) << "nothing was made in its place";
    QDir().mkpath(mDeviceRoot);
    EXPECT_NE(device->CeRapiGetError(), 0) << "closed, even with the folder back";
    EXPECT_EQ(device->openHandles(), 0u);
}

// A device file comes to the desktop whole; an empty one or an existing desktop file without
// Overwrite gives false without a message.
TEST_F(PocketPcLink, AFileComesBackToTheDesktopWhole)
{
    ASSERT_TRUE(link->PPC_Connect());
    const QByteArray bytes = pattern(10000);
    const QString there = desktopFile(QStringLiteral("there.bin"), "already here");
    ASSERT_TRUE(link->PPC_CopyToDevice(desktopFile(QStringLiteral("r.bin"), bytes), QStringLiteral("\\r.bin"), true));
    const QString back = mDesktop + QStringLiteral("/back.bin");
    EXPECT_TRUE(link->PPC_FileExists(QStringLiteral("\\r.bin")));
    EXPECT_TRUE(link->PPC_CopyToDesktop(QStringLiteral("\\r.bin"), back, false));
    EXPECT_EQ(TestEnv::readBytes(back), bytes);

    EXPECT_FALSE(link->PPC_CopyToDesktop(QStringLiteral("\\r.bin"), there, false));
    EXPECT_EQ(TestEnv::readBytes(there), "already here");
    TestEnv::writeBytes(onDevice(QStringLiteral("zero.bin")), QByteArray());
    EXPECT_FALSE(link->PPC_CopyToDesktop(QStringLiteral("\\zero.bin"), mDesktop + QStringLiteral("/zero.bin"), true));
    EXPECT_FALSE(QFileInfo::exists(mDesktop + QStringLiteral("/zero.bin")));
    EXPECT_FALSE(link->PPC_CopyToDesktop(QStringLiteral("\\none.bin"), mDesktop + QStringLiteral("/none.bin"), true));
    EXPECT_FALSE(link->PPC_FileExists(QStringLiteral("\\none.bin")));
    EXPECT_TRUE(told().isEmpty());
    EXPECT_EQ(device->openHandles(), 0u);

    // The folder gone: the link failed, the user is told and it is closed.
    ASSERT_TRUE(TestEnv::removeTree(mDeviceRoot));
    EXPECT_FALSE(link->PPC_CopyToDesktop(QStringLiteral("\\r.bin"), back, true));
    EXPECT_EQ(told(), QStringList { product() + " | " + lostFolderText() });
    EXPECT_EQ(TestEnv::readBytes(back), bytes);
}

// Only the last folder of a device path is made, one trailing backslash dropped.
TEST_F(PocketPcLink, OnlyTheLastFolderIsCreated)
{
    ASSERT_TRUE(link->PPC_Connect());
    EXPECT_FALSE(link->PPC_CreateDirectory(QStringLiteral("\\A\\B\\")));
    EXPECT_TRUE(link->PPC_CreateDirectory(QStringLiteral("\\A\\")));
    EXPECT_TRUE(link->PPC_CreateDirectory(QStringLiteral("\\A\\B\\")));
    EXPECT_FALSE(link->PPC_CreateDirectory(QStringLiteral("\\A\\B\\")));
    EXPECT_TRUE(QFileInfo(onDevice(QStringLiteral("A/B"))).isDir());
}

// The platform is asked for once, Pocket PC first and preselected; a stored answer is used as it
// stands, anything but 2 counting as Palm.
TEST(HandheldPlatform, IsAskedOnceAndRemembered)
{
    const QString key = QStringLiteral("MobileSolution");
    // clang-format off
    const struct { const char* stored; int choice; int platform; const char* storedAfter; bool asked; } cases[] = {
        { nullptr, 0, 0, nullptr, true },   // Cancel
        { nullptr, 2, 1, "1", true },       // "Fieldtally for Palm"
        { nullptr, 1, 2, "2", true },       // "Fieldtally for Pocket PC"
        { "2", 0, 2, "2", false },
        { "1", 0, 1, "1", false },
        { "7", 0, 1, "7", false },
    };
    // clang-format on
    for (const auto& c : cases) {
        App_ResetRun(); // the settings as a new process has them
        ScriptedPrompter prompts;
        if (c.stored)
            AppCon_SetVal(key, QString::fromLatin1(c.stored));
        if (c.choice || !c.stored)
            prompts.queueChoice(c.choice);
        EXPECT_EQ(Handheld_ChoosePlatform(QStringLiteral("Transfer to Handheld"), prompts), c.platform) << c.platform;
        ASSERT_EQ(prompts.lists().size(), c.asked ? 1 : 0);
        if (c.asked) {
            const PromptList& list = prompts.lists().at(0);
            EXPECT_EQ(list.title, "Transfer to Handheld");
            EXPECT_EQ(list.choices, (QStringList { "Fieldtally for Pocket PC", "Fieldtally for Palm" }));
            EXPECT_EQ(list.current, 0);
        }
        EXPECT_EQ(AppCon_IsPresent(key), c.storedAfter != nullptr);
        if (c.storedAfter) {
            EXPECT_EQ(AppCon_GetStr(key, QString()), QString::fromLatin1(c.storedAfter));
        }
    }
}
