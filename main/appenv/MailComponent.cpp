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

// Hands the library the way to the program's prompter.
bool useHostPrompter(const QString& path, QString& errorText)
{
    QLibrary library(path);
    const auto entry = reinterpret_cast<VlmMailUseHostEntry>(library.resolve(kVlmMailUseHostEntry));
    if (!entry) {
        errorText = library.errorString();
        return false;
    }
    return entry(&prompter) == 0;
}

void tellUser(const QString& path, const QString& why)
{
    Prompt_Message(QLatin1String("Mail cannot be sent or set up: the mail component could not be loaded.\r\n\r\n")
            + path + (why.isEmpty() ? QString() : QLatin1String("\r\n") + why),
        appEnv().productNameLong(), PromptIcon::Warning);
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

bool MailComponent_Register()
{
    if (ClassRegistry::instance().isRegistered(QLatin1String(VlmMailIds::kMailClass)))
        return true;
    const QString path = MailComponent_LibraryPath();
    int32_t number = 0;
    QString why;
    bool registered = RegisterComEx(path, number, why);
    if (registered && !useHostPrompter(path, why)) {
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
    tellUser(path, why);
    return false;
}

void MailComponent_Unregister()
{
    gMail.reset();
    if (!ClassRegistry::instance().isRegistered(QLatin1String(VlmMailIds::kMailClass)))
        return;
    int32_t number = 0;
    QString why;
    UnregisterComEx(MailComponent_LibraryPath(), number, why);
}

VlmObject MailComponent_Create(const char* classId)
{
    if (!MailComponent_Register())
        throw AppError(Rt::ErrCannotCreateObject);
    return VlmObject(ClassRegistry::instance().create(QLatin1String(classId)).release());
}

_Mail* MailComponent_Mail()
{
    if (!gMail) {
        if (!MailComponent_Register())
            return nullptr;
        gMail = guarded(QStringLiteral("MailComponent_Mail"), VlmObject(),
            [] { return MailComponent_Create(VlmMailIds::kMailClass); });
    }
    return VlmMail_cast<_Mail>(gMail);
}
