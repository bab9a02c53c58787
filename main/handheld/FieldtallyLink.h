// The handheld interviewing program's link to its devices: the platform chosen once (Palm or
// Pocket PC), and the procedures that move files to and from a Pocket PC over its device layer
// (DeviceFolder). Each procedure tells the user what went wrong itself and gives false; a failure
// of the link itself closes it at once. The response window's handheld import reaches the same
// procedures through HandheldLink.
#pragma once

#include "datastores/HandheldLink.h"

#include <QByteArray>
#include <QString>
#include <memory>

class DeviceFolder;
class Prompter;

// The setting naming the folder that stands for the Pocket PC's file system.
extern const QString kPocketPcDeviceFolderKey;
// The setting of the folder on the device that receives the survey files, and its default.
extern const QString kPocketPcSurveyPathKey;
extern const QString kPocketPcSurveyPathDefault;

// The handheld platform: 1 Palm, 2 Pocket PC, 0 when the user cancelled. The setting
// "MobileSolution" answers without asking when it is there (anything but 2 counts as Palm);
// otherwise the user picks through `prompter` from a list titled `Title`, and the answer is stored.
int Handheld_ChoosePlatform(const QString& Title, Prompter& prompter);

// The desktop file's bytes, whole; false (reported) when it cannot be read or is empty.
bool FileToByteArray(const QString& Path, QByteArray& Bytes);
// Replaces the desktop file with exactly the bytes, whole or not at all; false (reported) on
// failure.
bool ByteArrayToFile(const QString& Path, const QByteArray& Bytes);

class FieldtallyLink : public HandheldLink {
public:
    // The link over the device layer given (tests hand a folder of their own) ...
    FieldtallyLink(std::shared_ptr<DeviceFolder> device, Prompter& prompter);
    // ... or over the folder the setting "Pocket PC Device Folder" names. What goes wrong is told
    // through `prompter`.
    static std::shared_ptr<FieldtallyLink> fromSettings(Prompter& prompter);
    ~FieldtallyLink() override;

    // Nothing to register: the desktop needs no link components of its own here.
    void Handheld_FixDllRegistration() override;
    bool PPC_Connect() override;
    void PPC_Disconnect() override;
    bool PPC_FileExists(const QString& DevicePath) override;
    bool PPC_CopyToDesktop(const QString& DevicePath, const QString& DesktopPath, bool Overwrite) override;
    bool PPC_CopyToDevice(const QString& DesktopPath, const QString& DevicePath, bool Overwrite) override;
    // Creates the last folder of the device path (one trailing backslash dropped first).
    bool PPC_CreateDirectory(const QString& DevicePath);

    // The size of each write of a file of `length` bytes: the twentieth of the length rounded
    // half to even, or the whole length when that gives 0.
    static uint32_t chunkSize(uint32_t length);

    DeviceFolder& device() { return *mDevice; }

private:
    // The link failed itself: tell the user (with what to do when the device folder is not set
    // or not there) and close it.
    void linkLost();
    // What the user does about a device folder that is not set or not there.
    QString deviceFolderAdvice() const;
    std::shared_ptr<DeviceFolder> mDevice;
    Prompter& mPrompter;
};
