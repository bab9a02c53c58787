/*
 * Names and loads shared libraries and finds their functions, turning a failed load or lookup into
 * an AppError with the loader's own text.
 */
#include "appenv/LibraryOnFirstUse.h"

#include "host/AppError.h"
#include "host/Runtime.h"

QString libraryFileName(const QString& name, int version)
{
    return QLatin1String("lib") + name + QLatin1String(".so.") + QString::number(version);
}

void loadLibraryOrFail(QLibrary& library, const QString& fileName, const QString& what)
{
    // `fileName` only words the error; what gets loaded was fixed when `library` was built.
    if (!library.load())
        throw AppError(Rt::ErrCannotCreateObject,
            QLatin1String("The ") + what + QLatin1String(" (") + fileName + QLatin1String(") could not be loaded: ")
                + library.errorString());
}

QFunctionPointer LibraryResolver::address(const char* name) const
{
    const QFunctionPointer found = mLibrary.resolve(name);
    // Thrown here, because a null pointer in the table would fail only when called.
    if (!found)
        throw AppError(Rt::ErrCannotCreateObject,
            QLatin1String("The library ") + mFileName + QLatin1String(" has no function ") + QLatin1String(name)
                + QLatin1String(": ") + mLibrary.errorString());
    return found;
}
