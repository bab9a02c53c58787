/*
 * Loads a library when it is first needed and finds its functions by name. entry() goes through
 * load(), and both report failures through fail(), whose latest sentence problem() returns.
 */
#include "host/ProgramModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <utility>

ProgramModule::ProgramModule(QString fileName, QString what, QString path)
    : mFileName(std::move(fileName))
    , mWhat(std::move(what))
    , mPath(std::move(path))
{
}

ProgramModule::~ProgramModule() = default;

QString ProgramModule::path() const
{
    if (!mPath.isEmpty())
        return mPath;
    return QCoreApplication::applicationDirPath() + u'/' + mFileName;
}

bool ProgramModule::load()
{
    // The library object is made before the attempt, so its presence marks that loading was tried.
    // Later calls only report that outcome, and the first failure's text stays in place.
    if (mLibrary)
        return mLibrary->isLoaded();
    const QString file = path();
    mLibrary = std::make_unique<QLibrary>(file);
    if (mLibrary->load())
        return true;
    fail(QFileInfo::exists(file) ? mLibrary->errorString()
                                 : QStringLiteral("the file is missing; reinstalling the program brings it back."));
    return false;
}

QFunctionPointer ProgramModule::entry(const char* name)
{
    // load() has already recorded its reason here, so it is not overwritten.
    if (!load())
        return nullptr;
    const QFunctionPointer found = mLibrary->resolve(name);
    if (!found)
        fail(QLatin1String("it has no entry ") + QLatin1String(name) + u'.');
    return found;
}

void ProgramModule::fail(const QString& reason)
{
    mProblem = mWhat + QLatin1String(" could not be loaded (") + path() + QLatin1String("): ") + reason;
}

QString ProgramModule::problem() const
{
    return mProblem;
}
