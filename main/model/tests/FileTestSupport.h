// The questionnaire-file fixture: the real answer, question and matrix classes registered with the
// questionnaire (what every name and hook had before is put back afterwards), the fixture files
// of this folder, and a folder of the test root for the files a test writes.
#pragma once

#include "QuestionnaireTestSupport.h"

#include "answers/AnswerClasses.h"
#include "host/xml/XmlDocument.h"
#include "matrix/MatrixClasses.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace FileTest {

inline QString fixturePath(const QString& name)
{
    return QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + name;
}

inline QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileFixture : public ModelTest::QuestionnaireFixture {
protected:
    void SetUp() override
    {
        ModelTest::QuestionnaireFixture::SetUp();
        for (const QString& name : kTypeNames)
            mMakers.insert(name, QuestionRegistry::maker(name));
        mImageMaker = QuestionRegistry::imageMaker();
        mParts = QuestionRegistry::answerParts();
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        mDir = TestEnv::freshDir(QStringLiteral("files"));
    }
    void TearDown() override
    {
        for (auto it = mMakers.cbegin(); it != mMakers.cend(); ++it)
            QuestionRegistry::registerType(it.key(), it.value());
        QuestionRegistry::registerImage(mImageMaker);
        QuestionRegistry::registerAnswerParts(mParts);
        ModelTest::QuestionnaireFixture::TearDown();
    }

    // A path in the test's own folder.
    QString path(const QString& name) const { return QDir(mDir).filePath(name); }

    // A new, empty questionnaire (no defaults read) held as the program holds one.
    std::shared_ptr<Questionnaire> blank() const { return std::make_shared<Questionnaire>(questionnaireServices()); }

    // The bytes the questionnaire saves to a file of the test folder.
    QByteArray saved(Questionnaire& questionnaire, const QString& name = QStringLiteral("saved.que"))
    {
        EXPECT_TRUE(questionnaire.XmlSave(prompts(), path(name), false));
        return fileBytes(path(name));
    }

    // A questionnaire read from bytes written to the test folder.
    std::shared_ptr<Questionnaire> loaded(const QByteArray& bytes, bool* ok = nullptr)
    {
        TestEnv::writeBytes(path(QStringLiteral("in.que")), bytes);
        auto q = blank();
        const bool result = q->XmlLoad(prompts(), path(QStringLiteral("in.que")));
        if (ok)
            *ok = result;
        return q;
    }

    QString mDir;

private:
    inline static const QStringList kTypeNames { "single", "CHOICE", "CHOICE-VALUE", "multiple", "CHOICES", "MULTIPLE",
        "text", "VALUE", "MULTITEXT", "textarea", "QUOTE", "matrix", "DROPDOWN", "DROP-VALUE" };
    QMap<QString, QuestionRegistry::QuestionMaker> mMakers;
    QuestionRegistry::ImageMaker mImageMaker;
    AnswerParts mParts;
};

} // namespace FileTest
