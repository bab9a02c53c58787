// The mail settings as stored in the user hive: the hive file read by the settings' load, and
// the stored password decoded as the set-up dialog decodes it.
#include "FuzzSupport.h"
#include "host/HostPaths.h"
#include "mail/core/EventLog.h"
#include "mail/core/Helpers.h"
#include "mail/core/VlmMailSettings.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CapturedEventLog log; // no syslog entries from the fuzzer
    QFile hive(HostPaths::configDir() + QLatin1String("/registry.reg"));
    if (!hive.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    hive.write(reinterpret_cast<const char*>(data), qint64(size));
    hive.close();
    const auto settings = VlmMailSettings::create();
    settings->LoadFromRegistry();
    QString password = settings->SMTPPasswordBase64();
    Base64DecodeString(password.remove(QStringLiteral("\r\n")));
    Base64DecodeString(fuzz::textOf(data, size));
    return 0;
}
