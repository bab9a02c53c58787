// The class registry: creation by identifier without regard to case, replacement and removal of
// a registration, and error 429 for what cannot be created.
#include "host/ClassRegistry.h"
#include "host/AppError.h"

#include <gtest/gtest.h>

namespace {

// Registers small factories in a ClassRegistry and checks what create returns or raises for an
// identifier. The objects differ only in their object name, which tells which factory made them.
// Failures are compared as error numbers, so that each refused identifier can be checked with one
// expectation.
QObject* named(const char* name)
{
    auto* o = new QObject;
    o->setObjectName(QString::fromLatin1(name));
    return o;
}

// Returns the number of the AppError that create raises, or 0 when it succeeds. Other exception
// types are not caught and fail the test.
int createError(const ClassRegistry& registry, const QString& id)
{
    try {
        registry.create(id);
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

TEST(ClassRegistryTest, CreatesRegisteredClassesByIdentifier)
{
    ClassRegistry registry;
    registry.registerClass(QStringLiteral("VlmMail.Session"), [] { return named("session"); });
    registry.registerClass(QStringLiteral("VlmMail.Settings"), [] { return named("settings"); });

    EXPECT_EQ(registry.create(QStringLiteral("vlmmail.SESSION"))->objectName(), QStringLiteral("session"));
    EXPECT_TRUE(registry.isRegistered(QStringLiteral("VLMMAIL.SETTINGS")));
    // Identifiers are listed in the spelling they were registered with, although lookup ignores
    // case.
    EXPECT_EQ(registry.identifiers(),
        (QStringList { QStringLiteral("VlmMail.Session"), QStringLiteral("VlmMail.Settings") }));

    // Registering again replaces the factory; unregistering removes it.
    registry.registerClass(QStringLiteral("VLMMAIL.session"), [] { return named("replaced"); });
    EXPECT_EQ(registry.create(QStringLiteral("VlmMail.Session"))->objectName(), QStringLiteral("replaced"));
    EXPECT_TRUE(registry.unregisterClass(QStringLiteral("vlmmail.session")));
    // The first call removed the entry, so a second one finds nothing and returns false.
    EXPECT_FALSE(registry.unregisterClass(QStringLiteral("vlmmail.session")));
    EXPECT_EQ(createError(registry, QStringLiteral("VlmMail.Session")), 429);
}

TEST(ClassRegistryTest, WhatCannotBeCreatedRaises429)
{
    ClassRegistry registry;
    // A factory that runs but yields null counts as a failure: the caller gets error 429, not a
    // null object.
    registry.registerClass(QStringLiteral("Gives.Nothing"), [] { return nullptr; });
    registry.registerClass(QStringLiteral("No.Factory"), ClassRegistry::Factory());
    // The last identifier is a null QString, which must raise the same error as an unknown name.
    for (const QString& id : { QStringLiteral("Never.Registered"), QStringLiteral("Gives.Nothing"),
             QStringLiteral("No.Factory"), QString() }) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(createError(registry, id), 429);
    }
}

} // namespace
