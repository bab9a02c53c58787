// libvlmmail.so: the mail library as the program loads it. Its entry points register the four
// public classes with the program's class registry under their class ids and remove them again;
// the classes that ask the user are registered with the program's prompter, which every object
// of them is made with. The library carries its own copy of the base layer; everything but these
// entry points stays hidden inside it.
#include "host/ClassRegistry.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"
#include "mail/Mail.h"
#include "mail/VlmMailSession.h"
#include "mail/core/VlmMailSettings.h"
#include "mail/core/VlmMessage.h"

namespace {

const char* const kClassIds[] = {
    VlmMailIds::kMailClass,
    VlmMailIds::kVlmMailSessionClass,
    VlmMailIds::kVlmMessageClass,
    VlmMailIds::kVlmMailSettingsClass,
};

} // namespace

extern "C" Q_DECL_EXPORT int DllRegisterServer(ComponentRegistrar* registrar)
{
    if (!registrar)
        return 5;
    registrar->registerClass(QLatin1String(VlmMailIds::kVlmMessageClass), [] { return VlmMessage::make(); });
    registrar->registerClass(QLatin1String(VlmMailIds::kVlmMailSettingsClass), [] { return VlmMailSettings::make(); });
    return 0;
}

extern "C" Q_DECL_EXPORT int DllUnregisterServer(ComponentRegistrar* registrar)
{
    if (!registrar)
        return 5;
    for (const char* id : kClassIds)
        registrar->unregisterClass(QLatin1String(id));
    return 0;
}

extern "C" Q_DECL_EXPORT int VlmMailUseHost(ComponentRegistrar* registrar, Prompter* host)
{
    if (!registrar || !host)
        return 5;
    Prompter& prompts = *host;
    registrar->registerClass(QLatin1String(VlmMailIds::kMailClass), [&prompts] { return Mail::make(prompts); });
    registrar->registerClass(
        QLatin1String(VlmMailIds::kVlmMailSessionClass), [&prompts] { return VlmMailSession::make(prompts); });
    return 0;
}
