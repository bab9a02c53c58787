/*
 * Makes the mail library usable on demand and keeps one shared Mail object. Registering first puts
 * the library's classes in the class registry, then hands the library the caller's prompter;
 * creating any object passes through that step. The class registry, not a flag here, tells whether
 * registration has been done, and the file's own state is just the path override and the shared
 * object.
 */
#include "appenv/MailComponent.h"

#include "files/Shell_ComRegistration.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/ClassRegistry.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

const QString kProcedure = QStringLiteral("MailComponent_Register");

QString gLibraryPath; // empty: the program's folder
VlmObject gMail;

// Registers the library's classes that ask the user, made with `prompts`.
bool useHostPrompter(const QString& path, Prompter& prompts, QString& errorText)
{
    // resolve() loads the library when needed, and QLibrary does not unload it when this local
    // goes away. A non-zero result from the entry leaves errorText as it was.
    QLibrary library(path);
    const auto entry = reinterpret_cast<VlmMailUseHostEntry>(library.resolve(kVlmMailUseHostEntry));
    if (!entry) {
        errorText = library.errorString();
        return false;
    }
    return entry(&ClassRegistry::instance(), &prompts) == 0;
}

void tellUser(Prompter& prompts, const QString& path, const QString& why)
{
    prompts.message({ QLatin1String("Mail cannot be sent or set up: the mail component could not be loaded.\r\n\r\n")
            + path + (why.isEmpty() ? QString() : QLatin1String("\r\n") + why),
        appEnv().productNameLong(), PromptIcon::Warning });
}

} // namespace

QString MailComponent_LibraryPath()
{
    if (!gLibraryPath.isEmpty())
        return gLibraryPath;
    return QCoreApplication::applicationDirPath() + QLatin1String("/libvlmmail.so");
}

void MailComponent_SetLibraryPath(const QString& path)
{
    gLibraryPath = path;
}

bool MailComponent_Register(Prompter& prompts)
{
    if (ClassRegistry::instance().isRegistered(QLatin1String(VlmMailIds::kMailClass)))
        return true;
    const QString path = MailComponent_LibraryPath();
    int32_t number = 0;
    QString why;
    bool registered = RegisterComEx(path, number, why);
    // Both steps must succeed. Without the undo, the next call would find the mail class
    // registered and return true although the prompter was not accepted. The undo's own error is
    // dropped so that `why` keeps the first cause.
    if (registered && !useHostPrompter(path, prompts, why)) {
        registered = false;
        int32_t ignored = 0;
        QString alsoIgnored;
        UnregisterComEx(path, ignored, alsoIgnored);
    }
    if (registered)
        return true;
    Debug_Log(Rt::ErrCannotCreateObject,
        QLatin1String("The mail component ") + path + QLatin1String(" could not be registered")
            + (why.isEmpty() ? QString() : QLatin1String(": ") + why),
        kProcedure);
    tellUser(prompts, path, why);
    return false;
}

void MailComponent_Unregister()
{
    // The shared object is released while its class is still registered.
    gMail.reset();
    if (!ClassRegistry::instance().isRegistered(QLatin1String(VlmMailIds::kMailClass)))
        return;
    int32_t number = 0;
    QString why;
    UnregisterComEx(MailComponent_LibraryPath(), number, why);
}

VlmObject MailComponent_Create(Prompter& prompts, const char* classId)
{
    if (!MailComponent_Register(prompts))
        throw AppError(Rt::ErrCannotCreateObject);
    return VlmObject(ClassRegistry::instance().create(QLatin1String(classId)).release());
}

_Mail* MailComponent_Mail(Prompter& prompts)
{
    if (!gMail) {
        // Registering here, ahead of the guarded creation, turns a failure into nullptr without a
        // second report from the AppError that MailComponent_Create would throw.
        if (!MailComponent_Register(prompts))
            return nullptr;
        gMail = guarded(QStringLiteral("MailComponent_Mail"), VlmObject(),
            [&] { return MailComponent_Create(prompts, VlmMailIds::kMailClass); });
    }
    return VlmMail_cast<_Mail>(gMail);
}
