// The program's class registry: creates objects by a class identifier, as components register
// them. A component library registers its classes from its entry points
//   extern "C" int DllRegisterServer(ComponentRegistrar* registrar);    // 0 on success
//   extern "C" int DllUnregisterServer(ComponentRegistrar* registrar);
// which RegisterComEx and UnregisterComEx call with the program's registry.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

// What a component library sees of the registry. Its members are all virtual and defined in the
// class, so a library handed one reaches the program's registry without needing any symbol of
// the program (or of its own copy of this layer).
class ComponentRegistrar {
public:
    using Factory = std::function<QObject*()>;

    virtual ~ComponentRegistrar() = default;
    // Registering an identifier again replaces its factory.
    virtual void registerClass(const QString& id, Factory factory) = 0;
    virtual bool unregisterClass(const QString& id) = 0;
};

class ClassRegistry final : public ComponentRegistrar {
public:
    // The program's registry.
    static ClassRegistry& instance();

    ClassRegistry() = default;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    void registerClass(const QString& id, Factory factory) override;
    bool unregisterClass(const QString& id) override;

    bool isRegistered(const QString& id) const;
    // Identifiers compare without regard to case. An unknown identifier, or a factory that gives
    // no object, raises AppError 429.
    std::unique_ptr<QObject> create(const QString& id) const;
    QStringList identifiers() const;

private:
    struct Entry {
        QString id; // as registered
        Factory factory;
    };
    std::map<QString, Entry> mEntries; // keyed by the identifier in lower case
};

// Entry points of a component library.
using ComponentEntryPoint = int (*)(ComponentRegistrar* registrar);
