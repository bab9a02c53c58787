#include "host/web/WebEngineModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace WebEngineModule {
namespace {

QString gPath; // empty: the program's folder
QString gProblem;
QLibrary* gLibrary = nullptr;
bool gTried = false;

QFunctionPointer resolve(const char* entry)
{
    // QtWebEngine loaded after the application object ends the process at its first view unless
    // the views share one graphics context (BrowserEngine::prepareProcess sets it).
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        gProblem = QStringLiteral("The built-in browser could not be loaded: the program did not prepare for it.");
        return nullptr;
    }
    if (!gTried) {
        gTried = true;
        delete gLibrary; // the object only: a loaded file stays loaded
        gLibrary = new QLibrary(libraryPath());
        if (!gLibrary->load()) {
            gProblem = QLatin1String("The built-in browser could not be loaded (") + libraryPath()
                + QLatin1String("): ")
                + (QFileInfo::exists(libraryPath()) ? gLibrary->errorString()
                                                    : QStringLiteral("the file is missing; reinstalling the program "
                                                                     "brings it back."));
            return nullptr;
        }
    }
    if (!gLibrary->isLoaded())
        return nullptr;
    QFunctionPointer found = gLibrary->resolve(entry);
    if (!found)
        gProblem = QLatin1String("The built-in browser could not be loaded (") + libraryPath()
            + QLatin1String("): it has no entry ") + QLatin1String(entry) + u'.';
    return found;
}

} // namespace

QString libraryPath()
{
    if (!gPath.isEmpty())
        return gPath;
    return QCoreApplication::applicationDirPath() + QLatin1String("/libquorvexweb.so");
}

void setLibraryPath(const QString& path)
{
    if (path == gPath)
        return;
    gPath = path;
    // A file that was loaded stays loaded; the next use tries the new one.
    gTried = false;
    gProblem.clear();
}

CreateViewEntry createView()
{
    return reinterpret_cast<CreateViewEntry>(resolve(kCreateViewEntry));
}

RunCheckEntry runCheck()
{
    return reinterpret_cast<RunCheckEntry>(resolve(kRunCheckEntry));
}

QString problem()
{
    return gProblem;
}

} // namespace WebEngineModule
