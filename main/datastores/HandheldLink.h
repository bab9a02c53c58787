// The desktop's link to a Pocket PC: connect, look for a file on the device, copy a file either
// way, disconnect. Each operation that fails has told the user why itself. The program installs
// the link of its handheld publishing (DBImport::Hooks::handheldLink); tests a folder of their own
// standing for the device.
#pragma once

#include <QString>

class HandheldLink {
public:
    virtual ~HandheldLink() = default;
    // Registers the link's components again (where the platform needs it).
    virtual void Handheld_FixDllRegistration() = 0;
    virtual bool PPC_Connect() = 0;
    virtual void PPC_Disconnect() = 0;
    virtual bool PPC_FileExists(const QString& DevicePath) = 0;
    virtual bool PPC_CopyToDesktop(const QString& DevicePath, const QString& DesktopPath, bool Overwrite) = 0;
    virtual bool PPC_CopyToDevice(const QString& DesktopPath, const QString& DevicePath, bool Overwrite) = 0;
};
