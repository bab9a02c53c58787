// The named web environments of environment.xml, read from their parsed root element.
#include "FuzzSupport.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XmlDocument.h"
#include "websettings/WebEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    if (!document.loadBytes(fuzz::bytesOf(data, size)) || document.documentElement().isNull())
        return 0;
    ScriptedPrompter quiet; // no user: a refused file's box is answered at once
    WebEnvironmentManager manager;
    manager.XmlLoadElement(quiet, document.documentElement());
    manager.Exists(QStringLiteral("Default"));
    return 0;
}
