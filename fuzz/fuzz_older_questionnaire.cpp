// An older questionnaire file set: the input up to its first two NUL bytes as the QML file, the
// rest as the older XML file, read into a new questionnaire through the registered classes.
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"

#include <QDir>
#include <QFile>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype split = input.indexOf(QByteArray("\0\0", 2));
    const QByteArray qml = split < 0 ? input : input.left(split);
    fuzz::writeInput(reinterpret_cast<const uint8_t*>(qml.constData()), size_t(qml.size()), QStringLiteral("set.qml"));
    QFile::remove(QDir(fuzz::root()).filePath(QStringLiteral("set.xml")));
    if (split >= 0) {
        const QByteArray xml = input.mid(split + 2);
        fuzz::writeInput(
            reinterpret_cast<const uint8_t*>(xml.constData()), size_t(xml.size()), QStringLiteral("set.xml"));
    }
    auto questionnaire = std::make_shared<Questionnaire>();
    questionnaire->ReadQue(QDir(fuzz::root()).filePath(QStringLiteral("set.que")));
    return 0;
}
