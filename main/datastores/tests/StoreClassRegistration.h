// Every answer and matrix class registered for as long as a store test runs, so its questionnaires
// can be stored and read back; the registry's earlier makers are put back afterwards.
#pragma once

#include "answers/AnswerClasses.h"
#include "matrix/MatrixClasses.h"
#include "model/QuestionRegistry.h"

#include <QMap>

namespace StoreTest {

class StoreClassRegistration {
public:
    StoreClassRegistration()
    {
        for (const char* name : { "matrix", "DROPDOWN", "DROP-VALUE" })
            mMatrixMakers.insert(QString::fromLatin1(name), QuestionRegistry::maker(QString::fromLatin1(name)));
        mImageMaker = QuestionRegistry::imageMaker();
        mParts = QuestionRegistry::answerParts();
        registerAnswerClasses();
        registerMatrixClasses();
    }
    ~StoreClassRegistration()
    {
        for (auto it = mMatrixMakers.cbegin(); it != mMatrixMakers.cend(); ++it)
            QuestionRegistry::registerType(it.key(), it.value());
        QuestionRegistry::registerImage(mImageMaker);
        QuestionRegistry::registerAnswerParts(mParts);
    }
    StoreClassRegistration(const StoreClassRegistration&) = delete;
    StoreClassRegistration& operator=(const StoreClassRegistration&) = delete;

private:
    QMap<QString, QuestionRegistry::QuestionMaker> mMatrixMakers;
    QuestionRegistry::ImageMaker mImageMaker;
    AnswerParts mParts;
};

} // namespace StoreTest
