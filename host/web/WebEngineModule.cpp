#include "host/web/WebEngineModule.h"

#include "host/ProgramModule.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <memory>

// Qt's slot for the OpenGL context that the program's contexts share, which the application
// object fills when Qt::AA_ShareOpenGLContexts is set before it. Qt Gui exports it for its own
// modules; its public headers declare only the reading side (QOpenGLContext::globalShareContext).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace WebEngineModule {
namespace {

QString gPath; // empty: the program's folder
std::unique_ptr<ProgramModule> gModule; // made at the first use after the path was named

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
    if (!gModule) {
        makeSharedGraphicsContext();
        gModule = std::make_unique<ProgramModule>(
            QStringLiteral("libquorvexweb.so"), QStringLiteral("The built-in browser"), gPath);
    }
    return gModule->entry(entry);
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
    gModule.reset();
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
    return gModule ? gModule->problem() : QString();
}

} // namespace WebEngineModule
