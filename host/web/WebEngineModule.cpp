#include "host/web/WebEngineModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's slot for the OpenGL context that the program's contexts share, which the application
// object fills when Qt::AA_ShareOpenGLContexts is set before it. Qt Gui exports it for its own
// modules; its public headers declare only the reading side (QOpenGLContext::globalShareContext).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace WebEngineModule {
namespace {

QString gPath; // empty: the program's folder
QString gProblem;
QLibrary* gLibrary = nullptr;
bool gTried = false;

// QtWebEngine reads the shared context as it starts and ends the process at its first view
// without one. The program does not ask the application object for it: that would make the
// context, and load the system's OpenGL driver, before the main window's first paint. It is made
// here instead, before the engine is first loaded, as the application object makes it (it stays
// for the life of the process; where the platform has no OpenGL it is made but not created, and
// the engine, which draws in software, does without).
void makeSharedGraphicsContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

QFunctionPointer resolve(const char* entry)
{
    if (!gTried) {
        gTried = true;
        makeSharedGraphicsContext();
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
