// A glossary file: loaded, its terms matched against a text, and saved again.
#include "FuzzSupport.h"
#include "answers/Glossary.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Glossary glossary;
    if (!glossary.XmlLoad(fuzz::writeInput(data, size, QStringLiteral("input.gls"))))
        return 0;
    glossary.MatchingItems(QStringLiteral("The BMI (e.g. C++ cat) of a caf\u00e9 category."));
    glossary.XmlSave(QDir(fuzz::root()).filePath(QStringLiteral("saved.gls")));
    return 0;
}
