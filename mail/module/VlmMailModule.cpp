// libvlmmail.so: the mail library as the program loads it. Its entry points register the four
// public classes with the program's class registry under their class ids, remove them again,
// and take the way to the program's prompter. The library carries its own copy of the base
// layer; everything but these entry points stays hidden inside it.
#include "host/ClassRegistry.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"
#include "mail/Mail.h"
#include "mail/VlmMailSession.h"
#include "mail/core/VlmMailSettings.h"
#include "mail/core/VlmMessage.h"

namespace {

// Hands every question to the prompter the program has installed at that moment.
class HostPrompter final : public Prompter {
public:
    explicit HostPrompter(VlmMailHostPrompter host)
        : mHost(host)
    {
    }
    PromptAnswer message(const PromptMessage& m) override { return mHost().message(m); }
    std::optional<QString> input(const PromptInput& in) override { return mHost().input(in); }
    PromptChoice choose(const PromptList& list) override { return mHost().choose(list); }
    std::optional<QString> editText(const PromptText& text) override { return mHost().editText(text); }
    void messageNoShow(const PromptNoShow& m, std::function<void(const PromptNoShowResult&)> done) override
    {
        mHost().messageNoShow(m, std::move(done));
    }

private:
    VlmMailHostPrompter mHost;
};

std::unique_ptr<HostPrompter> gHostPrompter;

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
    registrar->registerClass(QLatin1String(VlmMailIds::kMailClass), [] { return Mail::make(); });
    registrar->registerClass(QLatin1String(VlmMailIds::kVlmMailSessionClass), [] { return VlmMailSession::make(); });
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

extern "C" Q_DECL_EXPORT int VlmMailUseHost(VlmMailHostPrompter hostPrompter)
{
    if (!hostPrompter) {
        setPrompter(nullptr);
        gHostPrompter.reset();
        return 0;
    }
    gHostPrompter = std::make_unique<HostPrompter>(hostPrompter);
    setPrompter(gHostPrompter.get());
    return 0;
}
