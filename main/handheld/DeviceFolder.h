// The Pocket PC's file system as a local folder: a mounted device or a folder synchronised with
// it, named by the setting "Pocket PC Device Folder". The operations keep the names and results
// of the device's remote file interface that the link's procedures rely on (0 or an all-bits-set
// handle on failure, non-zero on success), so the procedures above them are the real ones and only
// the device is stood in for.
//
// Device paths are written as on the device, with backslashes ("\My Documents\My Surveys\x.PML");
// "/" counts as a separator too. They are mapped below the folder and confined to it: "." and
// empty pieces are passed over, ".." goes up one folder and is refused where it would leave the
// device folder, and a path whose existing part resolves (through links) outside it is refused.
// A file opened for writing is written into a temporary file beside it, which replaces the file
// only when the handle is closed after every write succeeded: a failed or interrupted copy never
// leaves half a file, and the device keeps its previous copy.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QFileDevice;

class DeviceFolder {
public:
    // The link record handed to the start of the link: its size, whether the link is up (the
    // event the start sets) and the result it fills in.
    struct RapiInit {
        uint32_t cbStruct = 12;
        bool linkUp = false;
        int32_t hrRapiInit = 0;
    };
    using Handle = int32_t;
    static constexpr Handle kInvalidHandle = -1;
    static constexpr uint32_t kInvalidSize = 0xFFFFFFFFu;

    // The device standing in the folder; an empty folder is no device at all.
    explicit DeviceFolder(QString folder);
    virtual ~DeviceFolder();
    DeviceFolder(const DeviceFolder&) = delete;
    DeviceFolder& operator=(const DeviceFolder&) = delete;

    // Starts the link: 0 when the start was accepted (a device folder is named), else non-zero.
    // The record tells whether the link came up: the folder exists as a folder.
    virtual int32_t CeRapiInitEx(RapiInit& record);
    // Ends the link; every handle still open is closed without replacing its file.
    virtual void CeRapiUninit();
    // Non-zero when the link itself has failed: it is not up, or its folder is no longer there.
    virtual int32_t CeRapiGetError() const;
    // Opens the device file for writing (always created anew) or for reading (only when it
    // exists); kInvalidHandle on failure.
    enum class Access { Read, Write };
    virtual Handle CeCreateFile(const QString& devicePath, Access access);
    // Writes the bytes; non-zero when every one of them was written.
    virtual int32_t CeWriteFile(Handle handle, const char* data, uint32_t length, uint32_t& written);
    // Reads up to `length` bytes; non-zero on success (`read` may then be less at the file's end).
    virtual int32_t CeReadFile(Handle handle, char* data, uint32_t length, uint32_t& read);
    // The low 32 bits of the open file's size, kInvalidSize on failure.
    virtual uint32_t CeGetFileSize(Handle handle) const;
    // Closes the handle; a file written without a failed write then replaces the device file.
    // Non-zero when the handle was open and, for a written file, it took its place.
    virtual int32_t CeCloseHandle(Handle handle);
    // Whether an entry (file or folder) of that device path exists.
    virtual bool CeFindFirstFile(const QString& devicePath) const;
    // Creates the last folder of the path; non-zero when it was created.
    virtual int32_t CeCreateDirectory(const QString& devicePath);

    // The local path of the device path below the folder, or no value when it cannot be mapped
    // inside it (no link folder, a ".." above the folder, a NUL, a link leading outside).
    std::optional<QString> localPath(const QString& devicePath) const;
    const QString& folder() const { return mFolder; }
    // The handles open at the moment.
    size_t openHandles() const { return mOpen.size(); }

private:
    struct OpenFile;
    QString mFolder;
    bool mConnected = false;
    Handle mNextHandle = 1;
    std::map<Handle, std::unique_ptr<OpenFile>> mOpen;
};
