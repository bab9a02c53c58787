#include "host/web/WebEngineModule.h"

#include "host/ProgramModule.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <memory>
#include <utility>

// Qt's slot for the OpenGL context that the program's contexts share, which the application
// object fills when Qt::AA_ShareOpenGLContexts is set before it. Qt Gui exports it for its own
// modules; its public headers declare only the reading side (QOpenGLContext::globalShareContext).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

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

} // namespace

WebEngineModule::WebEngineModule(QString path)
    : mModule(std::make_unique<ProgramModule>(
        QStringLiteral("libquorvexweb.so"), QStringLiteral("The built-in browser"), std::move(path)))
{
}

// The file stays loaded: views made by the module may outlive this object.
WebEngineModule::~WebEngineModule() = default;

QString WebEngineModule::libraryPath() const
{
    return mModule->path();
}

QFunctionPointer WebEngineModule::resolve(const char* entry)
{
    makeSharedGraphicsContext();
    return mModule->entry(entry);
}

WebEngineModule::CreateViewEntry WebEngineModule::createView()
{
    return reinterpret_cast<CreateViewEntry>(resolve(kCreateViewEntry));
}

WebEngineModule::RunCheckEntry WebEngineModule::runCheck()
{
    return reinterpret_cast<RunCheckEntry>(resolve(kRunCheckEntry));
}

QString WebEngineModule::problem() const
{
    return mModule->problem();
}
