// An interview page expanded before it is shown: placeholders and form elements filled from
// answers that the input's first line gives as name=value pairs separated by "&".
#include "FuzzSupport.h"
#include "dataview/WizardExpansion.h"
#include "model/FieldDictionary.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype eol = text.indexOf(u'\n');
    FieldDictionary answers;
    for (const QString& pair : text.left(eol < 0 ? 0 : eol).split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString key = eq < 0 ? pair : pair.left(eq);
        if (!answers.Exists(key))
            answers.Add(key, eq < 0 ? QString() : pair.mid(eq + 1));
    }
    QString page = text.mid(eol + 1);
    Expand_PlaceHolders(page, answers);
    Expand_FormElements(page, answers);
    return 0;
}
