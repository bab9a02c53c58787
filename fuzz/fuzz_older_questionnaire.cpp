// An older questionnaire file set, converted as the program converts one: the input cut at its
// first two NUL bytes into the QML file and the rest, which is cut again into the older XML file
// and the web-properties (QUW) file; the set read into a new questionnaire made from the
// installation's defaults, and the result saved in the current format. That save must open again
// and save the same bytes.
#include "FuzzQuestionnaire.h"
#include "FuzzSupport.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"

#include <QDir>
#include <QFile>

namespace {

// The next part of the input: up to the next two NUL bytes, or the rest; no value when the input
// is used up.
std::optional<QByteArray> nextPart(const QByteArray& input, qsizetype& from)
{
    if (from > input.size())
        return std::nullopt;
    const qsizetype split = input.indexOf(QByteArray("\0\0", 2), from);
    const qsizetype end = split < 0 ? input.size() : split;
    QByteArray part = input.mid(from, end - from);
    from = split < 0 ? input.size() + 1 : split + 2;
    return part;
}

void writePart(const std::optional<QByteArray>& part, const QString& name)
{
    QFile::remove(QDir(fuzz::root()).filePath(name));
    if (part)
        fuzz::writeInput(reinterpret_cast<const uint8_t*>(part->constData()), size_t(part->size()), name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    fuzz::initializeQuestionnaires();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    qsizetype from = 0;
    writePart(nextPart(input, from), QStringLiteral("set.qml"));
    writePart(nextPart(input, from), QStringLiteral("set.xml"));
    writePart(nextPart(input, from), QStringLiteral("set.quw"));
    auto questionnaire = fuzz::newQuestionnaire();
    if (!questionnaire->ReadQue(
            prompter(), *OpeningTest::idleOpening(), QDir(fuzz::root()).filePath(QStringLiteral("set.que"))))
        return 0;
    const QByteArray saved = fuzz::savedBytes(*questionnaire);
    fuzz::require(!saved.isEmpty(), "a converted questionnaire can be saved");

    const QString savedPath = fuzz::writeInput(
        reinterpret_cast<const uint8_t*>(saved.constData()), size_t(saved.size()), QStringLiteral("saved.que"));
    auto again = fuzz::newQuestionnaire();
    fuzz::require(again->XmlLoad(prompter(), savedPath), "a converted and saved questionnaire opens again");
    fuzz::requireSameBytes(
        saved, fuzz::savedBytes(*again), "a converted questionnaire opened again saves the same bytes");
    return 0;
}
