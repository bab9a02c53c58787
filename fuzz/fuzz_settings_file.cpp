// The user's settings file: loaded, looked up (a key that is there and one that is not), changed
// and saved sorted.
#include "FuzzSupport.h"
#include "appenv/SettingsFileStore.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("QUORVEXA.INI"));
    try {
        ScriptedPrompter quiet; // no user: what the store tells goes nowhere
        SettingsFileStore store(quiet, path);
        store.load();
        if (!store.lines().isEmpty()) {
            const QString first = store.lines().first();
            const QString key = first.left(first.indexOf(u'='));
            store.getStr(key, QStringLiteral("d"));
            store.isPresent(QStringLiteral("Load layout changes"));
            store.setVal(key, QStringLiteral("v"));
        }
        store.setVal(QStringLiteral("Load layout changes"), QStringLiteral("NO"));
        store.save(true);
    } catch (const AppError&) {
        // the store's failures are its answer
    }
    return 0;
}
