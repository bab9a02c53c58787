/*
 * Reads an environments file into a temporary manager, then moves its entries one by one into the
 * target and saves that.
 */
#include "websettings/WebEnvironmentMerge.h"

#include "host/Debug.h"
#include "websettings/WebEnvironment.h"

bool MergeEnvironmentFile(Prompter& prompts, const QString& path, WebEnvironmentManager& target)
{
    bool loaded = false;
    guarded(QStringLiteral("AddFiles"), [&] {
        WebEnvironmentManager received;
        loaded = received.XmlLoad(prompts, path);
        if (loaded) {
            for (const auto& entry : received.Environments()) {
                const WebEnvironmentPtr environment = entry.item;
                // The old entry has to go first, since AddEnvironment throws on a name already
                // held and the remaining entries would be left out.
                if (target.Exists(environment->Name))
                    target.RemoveEnvironment(environment->Name);
                target.AddEnvironment(environment);
            }
        }
    });
    guarded(QStringLiteral("AddFiles"), [&] { target.XmlSave(); });
    return loaded;
}
