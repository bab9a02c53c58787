// The autocorrect pair file ("AutoCorrect.txt", Windows-1252 lines of "word > replacement") and
// the spelling checker's user word list: what the pair reader accepts and the pair writer writes
// reads back as the same pairs.
#include "FuzzSupport.h"
#include "richtext/SpellChecker.h"
#include "richtextui/AutoCorrect.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("AutoCorrect.txt"));
    QList<AutoCorrectPair> pairs;
    if (AutoCorrect_ReadPairs(path, pairs) == 0) {
        const QString again = fuzz::root() + QStringLiteral("/again.txt");
        fuzz::require(AutoCorrect_WritePairs(again, pairs), "the pairs are written");
        QList<AutoCorrectPair> read;
        fuzz::require(AutoCorrect_ReadPairs(again, read) == 0, "the written pairs are read");
        fuzz::require(read == pairs, "the written pairs read back the same");
    }

    SpellChecker checker;
    checker.setCustomDictionary(path);
    checker.isCorrect(QStringLiteral("x"));
    SpellChecker_NamedFile(path, fuzz::root(), QStringLiteral(".aff"));
    return 0;
}
