/*
 * Keeps the factories in a map under the lower-cased identifier, so each lookup must fold its
 * argument the same way. A created object belongs to the caller.
 */
#include "host/ClassRegistry.h"

#include "host/AppError.h"
#include "host/Runtime.h"

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const QString& id, Factory factory)
{
    mEntries[id.toLower()] = Entry { id, std::move(factory) };
}

bool ClassRegistry::unregisterClass(const QString& id)
{
    return mEntries.erase(id.toLower()) > 0;
}

bool ClassRegistry::isRegistered(const QString& id) const
{
    return mEntries.count(id.toLower()) > 0;
}

std::unique_ptr<QObject> ClassRegistry::create(const QString& id) const
{
    const auto it = mEntries.find(id.toLower());
    // An entry with an empty factory gives null here, like an unknown identifier, instead of
    // calling an empty std::function.
    QObject* object = it != mEntries.end() && it->second.factory ? it->second.factory() : nullptr;
    if (!object)
        throw AppError(Rt::ErrCannotCreateObject);
    return std::unique_ptr<QObject>(object);
}

QStringList ClassRegistry::identifiers() const
{
    QStringList ids;
    // Sorted by lower-case key, not by order of registration.
    for (const auto& [key, entry] : mEntries)
        ids << entry.id;
    return ids;
}
