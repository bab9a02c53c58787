// A glossary file: loaded, its terms matched against a text, and saved. The saved file must load
// back as the same items (terms, definitions, pictures, numbers) and save the same bytes.
#include "FuzzSupport.h"
#include "answers/Glossary.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XmlDocument.h"

#include <QDir>
#include <QFile>

namespace {

bool sameItems(const Glossary& a, const Glossary& b)
{
    if (a.Items().Count() != b.Items().Count())
        return false;
    for (int32_t i = 1; i <= a.Items().Count(); ++i) {
        const GlossaryItem& x = *a.Items().Item(i);
        const GlossaryItem& y = *b.Items().Item(i);
        if (x.Term != y.Term || x.Definition != y.Definition || x.Images != y.Images || x.Index != y.Index)
            return false;
    }
    return true;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedPrompter quiet; // no user: a refused file's box is answered at once
    Glossary glossary;
    if (!glossary.XmlLoad(quiet, fuzz::writeInput(data, size, QStringLiteral("input.gls"))))
        return 0;
    glossary.MatchingItems(QStringLiteral("The BMI (e.g. C++ cat) of a caf\u00e9 category."));
    const QString saved = QDir(fuzz::root()).filePath(QStringLiteral("saved.gls"));
    fuzz::require(glossary.XmlSave(saved), "a glossary that was loaded can be saved");
    Glossary again;
    fuzz::require(again.XmlLoad(quiet, saved), "a saved glossary loads again");
    fuzz::require(sameItems(glossary, again), "a saved glossary loads back as the same items");
    const QString savedAgain = QDir(fuzz::root()).filePath(QStringLiteral("saved-again.gls"));
    fuzz::require(again.XmlSave(savedAgain), "a glossary loaded from its save can be saved");
    fuzz::requireSameBytes(
        fileBytes(saved), fileBytes(savedAgain), "a glossary loaded from its save saves the same bytes");
    return 0;
}
