/*
 * Moves survey files between the desktop and the device folder and tells the user when the link or
 * a copy to the device fails. PPC_Connect has to succeed before a copy, since DeviceFolder opens
 * nothing until its link is started. A copy holds the whole file in memory: FileToByteArray feeds
 * the chunked writes to the device, and the device reads end in ByteArrayToFile. When a copy finds
 * the link gone, linkLost reports it and disconnects, so the caller must connect again before the
 * next one.
 */
#include "handheld/FieldtallyLink.h"

#include "handheld/DeviceFolder.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString kPocketPcDeviceFolderKey = QStringLiteral("Pocket PC Device Folder");
const QString kPocketPcSurveyPathKey = QStringLiteral("Pocket PC Survey Path");
const QString kPocketPcSurveyPathDefault = QStringLiteral("\\My Documents\\My Surveys\\");

namespace {

const QString kCopyTitle = QStringLiteral("Error Copying Files");

// Closes a device file on every way out of a copy.
class DeviceFileGuard {
public:
    DeviceFileGuard(DeviceFolder& device, DeviceFolder::Handle handle)
        : mDevice(device)
        , mHandle(handle)
    {
    }
    ~DeviceFileGuard()
    {
        // Also covers a guard made around a handle that failed to open, as in PPC_CopyToDesktop.
        if (mHandle != DeviceFolder::kInvalidHandle)
            mDevice.CeCloseHandle(mHandle);
    }
    DeviceFileGuard(const DeviceFileGuard&) = delete;
    DeviceFileGuard& operator=(const DeviceFileGuard&) = delete;
    // Closes now; non-zero as CeCloseHandle gives it.
    int32_t close()
    {
        // Taken out before the call, so the destructor has nothing left to close.
        const DeviceFolder::Handle handle = std::exchange(mHandle, DeviceFolder::kInvalidHandle);
        return mDevice.CeCloseHandle(handle);
    }

private:
    DeviceFolder& mDevice;
    DeviceFolder::Handle mHandle;
};

} // namespace

int Handheld_ChoosePlatform(const QString& Title, Prompter& prompter)
{
    const QString key = QStringLiteral("MobileSolution");
    // Once stored, the choice is not asked for again: 2 is Pocket PC, anything else is Palm,
    // returned as 1.
    if (AppCon_IsPresent(key))
        return AppCon_GetInt(key, 1, 1, 2) == 2 ? 2 : 1;
    const QString palm = QStringLiteral("Fieldtally for Palm");
    const PromptChoice choice = prompter.choose({ Title, { QStringLiteral("Fieldtally for Pocket PC"), palm }, 0, 0 });
    // No choice made: nothing is stored, so the next call asks again.
    if (choice.index == 0)
        return 0;
    const int platform = choice.text == palm ? 1 : 2;
    AppCon_SetVal(key, QString::number(platform));
    QCoreApplication::processEvents();
    return platform;
}

bool FileToByteArray(const QString& Path, QByteArray& Bytes)
{
    return guarded(QStringLiteral("FileToByteArray"), false, [&] {
        QFile file(Path);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(
                Rt::ErrFileNotFound, QLatin1String("Cannot read ") + Path + QLatin1String(": ") + file.errorString());
        QByteArray bytes = file.readAll();
        // readAll() returns what it got even after an error, so the error state has to be asked
        // for.
        if (file.error() != QFileDevice::NoError)
            throw AppError(57, QLatin1String("Cannot read ") + Path + QLatin1String(": ") + file.errorString());
        // An empty file counts as a failure, so PPC_CopyToDevice has at least one byte to send.
        if (bytes.isEmpty())
            throw AppError(62, QLatin1String("The file ") + Path + QLatin1String(" is empty."));
        Bytes = std::move(bytes);
        return true;
    });
}

bool ByteArrayToFile(const QString& Path, const QByteArray& Bytes)
{
    return guarded(QStringLiteral("ByteArrayToFile"), false, [&] {
        QSaveFile file(Path);
        // The tests run left to right and stop at the first failure; without the commit, an
        // existing file at Path stays as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !commitWhole(file))
            throw AppError(75, QLatin1String("Cannot write ") + Path + QLatin1String(": ") + file.errorString());
        return true;
    });
}

FieldtallyLink::FieldtallyLink(std::shared_ptr<DeviceFolder> device, Prompter& prompter)
    : mDevice(std::move(device))
    , mPrompter(prompter)
{
}

std::shared_ptr<FieldtallyLink> FieldtallyLink::fromSettings(Prompter& prompter)
{
    return std::make_shared<FieldtallyLink>(
        std::make_shared<DeviceFolder>(AppCon_GetStr(kPocketPcDeviceFolderKey, QString())), prompter);
}

FieldtallyLink::~FieldtallyLink() = default;

void FieldtallyLink::Handheld_FixDllRegistration()
{
}

uint32_t FieldtallyLink::chunkSize(uint32_t length)
{
    // A twentieth of the file, halves rounded to even: 1000 bytes give 50, and 30 bytes give 1.5,
    // so 2. Up to 10 bytes round to 0, and then the whole length is one piece, because a step of 0
    // would keep the copy loop from advancing.
    const auto chunk = uint32_t(Rt::roundHalfEven(double(length) / 20.0));
    return chunk == 0 ? length : chunk;
}

QString FieldtallyLink::deviceFolderAdvice() const
{
    const QString& folder = mDevice->folder();
    if (folder.trimmed().isEmpty())
        return QStringLiteral("No Pocket PC device folder is set. Choose the folder that stands for the device "
                              "(a mounted device or a folder synchronised with it) in Tools, Options, Fieldtally.");
    return QLatin1String("The Pocket PC device folder \"") + folder
        + QLatin1String("\" is not there. Connect the device, or choose its folder in Tools, Options, Fieldtally.");
}

void FieldtallyLink::linkLost()
{
    QString text = QStringLiteral("Error Connecting to Handheld");
    // The folder gone or never named is something the user can put right.
    if (mDevice->folder().trimmed().isEmpty() || !QFileInfo(mDevice->folder()).isDir())
        text += QLatin1String("\r\n\r\n") + deviceFolderAdvice();
    mPrompter.message({ text, appEnv().productNameLong(), PromptIcon::Information });
    // Disconnecting drops all open handles, so a guard that still holds one only gets 0 from its
    // close.
    PPC_Disconnect();
}

bool FieldtallyLink::PPC_Connect()
{
    return guarded(QStringLiteral("PPC_Connect"), false, [&] {
        DeviceFolder::RapiInit record;
        const int32_t started = mDevice->CeRapiInitEx(record);
        if (started != 0 || record.hrRapiInit != 0) {
            linkLost();
            return false;
        }
        // The folder is there or not at once: nothing to wait for.
        if (record.linkUp && record.hrRapiInit == 0)
            return true;
        // The start was accepted although the folder is missing, so the link counts as started and
        // has to be ended again.
        mPrompter.message({ deviceFolderAdvice(), QStringLiteral("Error Connecting To Device"), PromptIcon::Warning });
        PPC_Disconnect();
        return false;
    });
}

void FieldtallyLink::PPC_Disconnect()
{
    guarded(QStringLiteral("PPC_Disconnect"), [&] { mDevice->CeRapiUninit(); });
}

bool FieldtallyLink::PPC_FileExists(const QString& DevicePath)
{
    // False also when the link is down, so it is no proof that the file is absent.
    return guarded(QStringLiteral("PPC_FileExists"), false, [&] { return mDevice->CeFindFirstFile(DevicePath); });
}

bool FieldtallyLink::PPC_CreateDirectory(const QString& DevicePath)
{
    return guarded(QStringLiteral("PPC_CreateDirectory"), false, [&] {
        QString path = DevicePath;
        // Survey paths such as the default end in a backslash; the name of the folder to create
        // comes before it.
        if (path.endsWith(u'\\'))
            path.chop(1);
        return mDevice->CeCreateDirectory(path) != 0;
    });
}

bool FieldtallyLink::PPC_CopyToDevice(const QString& DesktopPath, const QString& DevicePath, bool Overwrite)
{
    return guarded(QStringLiteral("PPC_CopyToDevice"), false, [&] {
        if (!QFileInfo(DesktopPath).isFile()) {
            mPrompter.message({ QLatin1String("File Not Found ") + DesktopPath, appEnv().productNameLong(),
                PromptIcon::Information });
            return false;
        }
        if (!Overwrite && PPC_FileExists(DevicePath)) {
            mPrompter.message(
                { QLatin1String("File already exists on device\r\n") + DevicePath, kCopyTitle, PromptIcon::Warning });
            return false;
        }
        QByteArray bytes;
        if (!FileToByteArray(DesktopPath, bytes)) {
            mPrompter.message(
                { QLatin1String("Error Reading File\r\n") + DesktopPath, kCopyTitle, PromptIcon::Warning });
            return false;
        }
        if (bytes.size() > qsizetype(0xFFFFFFFEu))
            throw AppError(6, QLatin1String("The file ") + DesktopPath + QLatin1String(" is too large."));
        const DeviceFolder::Handle handle = mDevice->CeCreateFile(DevicePath, DeviceFolder::Access::Write);
        if (handle == DeviceFolder::kInvalidHandle) {
            // Tells a lost link apart from a refused path, as only the first calls for a
            // disconnect.
            if (mDevice->CeRapiGetError() != 0) {
                linkLost();
            } else {
                mPrompter.message({ QStringLiteral("Please ensure the target directory exists\r\n"
                                                   "And there is enough free space on the device"),
                    kCopyTitle, PromptIcon::Warning });
            }
            return false;
        }
        DeviceFileGuard file(*mDevice, handle);
        const auto length = uint32_t(bytes.size());
        const uint32_t chunk = chunkSize(length);
        bool written = true;
        for (uint32_t start = 0; start < length && written; start += chunk) {
            // The last piece may be shorter: 70 bytes go as 17 pieces of 4 and one of 2.
            const uint32_t piece = std::min(chunk, length - start);
            uint32_t done = 0;
            written = mDevice->CeWriteFile(handle, bytes.constData() + start, piece, done) != 0 && done == piece;
        }
        // A file replaces the device's copy only when it was written whole.
        if (written)
            written = file.close() != 0;
        else
            file.close();
        // Covers a failed piece as well as a failed replacement; in both cases the device keeps
        // its earlier file.
        if (!written) {
            if (mDevice->CeRapiGetError() != 0) {
                linkLost();
            } else {
                mPrompter.message({ QLatin1String("The file could not be written to the Pocket PC:\r\n") + DevicePath,
                    kCopyTitle, PromptIcon::Warning });
            }
            return false;
        }
        return true;
    });
}

bool FieldtallyLink::PPC_CopyToDesktop(const QString& DevicePath, const QString& DesktopPath, bool Overwrite)
{
    return guarded(QStringLiteral("PPC_CopyToDesktop"), false, [&] {
        // Refused without a message, so the caller has to tell the user.
        if (!Overwrite && QFileInfo::exists(DesktopPath))
            return false;
        const DeviceFolder::Handle handle = mDevice->CeCreateFile(DevicePath, DeviceFolder::Access::Read);
        DeviceFileGuard file(*mDevice, handle);
        const auto failed = [&] {
            // Only a lost link is reported here; other failures just return false.
            if (mDevice->CeRapiGetError() != 0)
                linkLost();
            return false;
        };
        if (handle == DeviceFolder::kInvalidHandle)
            return failed();
        const uint32_t size = mDevice->CeGetFileSize(handle);
        // An empty device file is a failure here, just as FileToByteArray treats one on the
        // desktop.
        if (size == DeviceFolder::kInvalidSize || size == 0)
            return failed();
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        uint32_t total = 0;
        // One read may bring less than asked for. A read of 0 bytes before the expected size means
        // the file has become shorter, and going on would loop without end.
        while (total < size) {
            uint32_t read = 0;
            if (mDevice->CeReadFile(handle, bytes.data() + total, size - total, read) == 0 || read == 0)
                return failed();
            total += read;
        }
        if (!ByteArrayToFile(DesktopPath, bytes))
            return false;
        // The bytes are already stored, so the result of closing the read handle does not matter.
        file.close();
        return true;
    });
}
