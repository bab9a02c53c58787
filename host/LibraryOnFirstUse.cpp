/*
 * Loads a shared library, lets the caller's fill function look up its functions by name, and
 * records a failure of either step for throwLibraryFailure to word as an AppError.
 */
#include "host/LibraryOnFirstUse.h"

#include "host/AppError.h"
#include "host/Runtime.h"

QString libraryFileName(const QString& name, int version)
{
    // Version 0 still counts as a version: "x" with 0 gives "libx.so.0".
    if (version < 0)
        return name;
    return QLatin1String("lib") + name + QLatin1String(".so.") + QString::number(version);
}

QFunctionPointer LibraryResolver::address(const char* name)
{
    const QFunctionPointer found = mLibrary.resolve(name);
    // Keeps the pointer, not a copy, so the name must outlive the resolver.
    if (!found && !mMissing)
        mMissing = name;
    return found;
}

bool loadLibraryFunctions(QLibrary& library, const QString& fileName, const std::function<void(LibraryResolver&)>& fill,
    LibraryFailure& failure)
{
    failure = LibraryFailure { fileName, QString(), QString() };
    if (!library.load()) {
        failure.reason = library.errorString();
        return false;
    }
    LibraryResolver resolver(library);
    fill(resolver);
    if (resolver.missing()) {
        failure.function = QLatin1String(resolver.missing());
        // What the loader said of the missing function.
        library.resolve(resolver.missing());
        // errorString() describes the latest failure, and fill may have missed further names
        // since; resolving the first again makes the reason match it.
        failure.reason = library.errorString();
        return false;
    }
    return true;
}

void throwLibraryFailure(const LibraryFailure& failure, const QString& what)
{
    // The function name is set only once the library has loaded, so empty means loading failed.
    if (failure.function.isEmpty())
        throw AppError(Rt::ErrCannotCreateObject,
            QLatin1String("The ") + what + QLatin1String(" (") + failure.fileName
                + QLatin1String(") could not be loaded: ") + failure.reason);
    throw AppError(Rt::ErrCannotCreateObject,
        QLatin1String("The library ") + failure.fileName + QLatin1String(" has no function ") + failure.function
            + QLatin1String(": ") + failure.reason);
}
