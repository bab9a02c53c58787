// A component library for the tests of self-registration: registers one class, whose objects are
// named after it, and removes it again. With QUORVEX_TEST_COMPONENT_FAIL set, both entry points
// report failure 5 without touching the registry.
#include "host/ClassRegistry.h"

#include <QtGlobal>

namespace {

const QString kClassId = QStringLiteral("QuorvexTest.Component");

bool shouldFail()
{
    return qEnvironmentVariableIsSet("QUORVEX_TEST_COMPONENT_FAIL");
}

} // namespace

extern "C" Q_DECL_EXPORT int DllRegisterServer(ComponentRegistrar* registrar)
{
    if (shouldFail())
        return 5;
    registrar->registerClass(kClassId, [] {
        auto* object = new QObject;
        object->setObjectName(kClassId);
        return object;
    });
    return 0;
}

extern "C" Q_DECL_EXPORT int DllUnregisterServer(ComponentRegistrar* registrar)
{
    if (shouldFail())
        return 5;
    registrar->unregisterClass(kClassId);
    return 0;
}
