// The installation's branding file (XML).
#include "FuzzSupport.h"
#include "appenv/ApplicationBranding.h"
#include "host/Prompter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("branding.xml"));
    ApplicationBranding branding;
    branding.LoadBrandingXML(prompter(), path);
    branding.IsBranded();
    branding.PerlPath();
    return 0;
}
