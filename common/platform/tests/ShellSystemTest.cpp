// Folders, file sizes and the stand-ins for what Linux has not, and the folder picker.
#include "platform/Shell_System.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ShellSystemTest, FileSizeIsZeroForNoFileAndFullBeyond2GB)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("sizes"));
    TestEnv::writeBytes(dir + QLatin1String("/empty"), QByteArray());
    TestEnv::writeBytes(dir + QLatin1String("/five"), "12345");
    {
        // A sparse file: 3 GB long without taking the space.
        QFile big(dir + QLatin1String("/big"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The LL suffix matters: 3 * 1024 * 1024 * 1024 is 3221225472, past the 2147483647 a
        // 32-bit int holds. The enclosing block closes the file before its size is asked for.
        ASSERT_TRUE(big.resize(3LL * 1024 * 1024 * 1024));
    }
    struct Case {
        const char* name;
        qint64 size;
    };
    // No file is written for "missing", and the empty name leaves the path of the folder itself,
    // which has to count as 0 too.
    for (const Case& c :
        { Case { "missing", 0 }, Case { "empty", 0 }, Case { "five", 5 }, Case { "big", 3LL << 30 }, Case { "", 0 } }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shell_GetFileSize(dir + u'/' + QString::fromLatin1(c.name)), c.size);
    }
    EXPECT_EQ(Shell_GetFileSize(QString()), 0);
}

TEST(ShellSystemTest, SpecialFoldersAndStandIns)
{
    const QString data = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_TRUE(data.startsWith(TestEnv::root()));
    struct Case {
        int32_t csidl;
        QString expected;
    };
    // Both application data ids lead to the same folder, and an id with no folder behind it gives
    // an empty string.
    for (const Case& c : { Case { CSIDL_APPDATA, data }, Case { CSIDL_LOCAL_APPDATA, data },
             Case { CSIDL_PROGRAM_FILES, QStringLiteral("/opt") }, Case { 0x7777, QString() } }) {
        SCOPED_TRACE(c.csidl);
        EXPECT_EQ(Shell_GetFolderLocation(c.csidl), c.expected);
    }
    EXPECT_FALSE(Shell_GetFolderLocation(CSIDL_PERSONAL).endsWith(u'/'));
    EXPECT_EQ(Shell_WindowsDirectory(), QStringLiteral("/usr"));
    EXPECT_EQ(Shell_SystemDirectory(), QStringLiteral("/usr/lib"));
    EXPECT_EQ(Windows_Version(), 0);
}

// Answers the folder picker once it is shown.
void whenPickerShows(std::function<void(QFileDialog*)> answer)
{
    // The picker blocks its caller until it closes, so the answer is queued beforehand and runs
    // from the picker's event loop. The function is captured by copy because the timer fires after
    // this call has returned.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Location"));
        answer(dialog);
    });
}

TEST(ShellSystemTest, BrowseFolderGivesThePickedFolderOrNothing)
{
    whenPickerShows([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(Shell_BrowseFolder(QStringLiteral("Select Location")), QString());

    const QString dir = TestEnv::freshDir(QStringLiteral("Picked Folder"));
    whenPickerShows([dir](QFileDialog* d) {
        d->setDirectory(dir);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    // The title may also arrive as a QVariant.
    EXPECT_EQ(Shell_BrowseFolder(QVariant(QStringLiteral("Select Location"))), dir);
}

} // namespace
