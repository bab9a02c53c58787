/*
 * Runs one named entry point of a shared library with the program's class registry as its
 * argument, and turns each way this can go wrong into an error number and text. Registering and
 * unregistering differ only in the entry point's name and the procedure name given to guarded(),
 * so both pass through callEntryPoint, which checks the file, loads it, finds the entry point and
 * judges its result, in that order.
 */
#include "files/Shell_ComRegistration.h"

#include "host/ClassRegistry.h"
#include "host/Debug.h"
#include "host/Runtime.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

// The loader's codes for a library that cannot be loaded and an entry point that is missing.
constexpr int32_t kLibraryNotLoaded = 126;
constexpr int32_t kEntryPointMissing = 127;

bool callEntryPoint(
    const QString& procedure, const char* entryName, const QString& path, int32_t& errorNumber, QString& errorText)
{
    errorNumber = 0;
    errorText.clear();
    return guarded(procedure, false, [&] {
        const QString file = Rt::trimBlanks(path);
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            errorNumber = -1;
            errorText = QLatin1String("The file specified '") + file + QLatin1String("' could not be found");
            return false;
        }
        // Destroying a QLibrary does not unload it, so the code stays loaded after this object is
        // gone; the branch for a missing entry point therefore unloads it explicitly.
        QLibrary library(QFileInfo(file).absoluteFilePath());
        if (!library.load()) {
            errorNumber = kLibraryNotLoaded;
            errorText = library.errorString();
            return false;
        }
        const auto entry = reinterpret_cast<ComponentEntryPoint>(library.resolve(entryName));
        if (!entry) {
            errorNumber = kEntryPointMissing;
            errorText = library.errorString();
            library.unload();
            return false;
        }
        const int result = entry(&ClassRegistry::instance());
        if (result != 0) {
            errorNumber = result;
            return false;
        }
        return true;
    });
}

} // namespace

bool RegisterComEx(const QString& path, int32_t& errorNumber, QString& errorText)
{
    return callEntryPoint(QStringLiteral("WinApi.RegisterComEx"), "DllRegisterServer", path, errorNumber, errorText);
}

bool UnregisterComEx(const QString& path, int32_t& errorNumber, QString& errorText)
{
    return callEntryPoint(
        QStringLiteral("WinApi.UnregisterComEx"), "DllUnregisterServer", path, errorNumber, errorText);
}
