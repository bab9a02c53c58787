// A questionnaire file of real questions (choose-one, fill-in, choose-many, a matrix, a text
// block with an image) cut at its page break into two pages, generated with the installation's
// default template and compared with golden pages byte for byte.
#include "PageTestSupport.h"

#include "answers/AnswerClasses.h"
#include "matrix/MatrixClasses.h"
#include "model/PageBreak.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"

#include <QFile>

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QUORVEX_TEST_DATA_DIR "/pages/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class SurveyPages : public WebGenTest::PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        for (const char* name : { "matrix", "DROPDOWN", "DROP-VALUE" })
            mMakers.insert(QString::fromLatin1(name), QuestionRegistry::maker(QString::fromLatin1(name)));
        mImageMaker = QuestionRegistry::imageMaker();
        mParts = QuestionRegistry::answerParts();
        registerAnswerClasses();
        registerMatrixClasses();
    }
    void TearDown() override
    {
        for (auto it = mMakers.cbegin(); it != mMakers.cend(); ++it)
            QuestionRegistry::registerType(it.key(), it.value());
        QuestionRegistry::registerImage(mImageMaker);
        QuestionRegistry::registerAnswerParts(mParts);
        PageFixture::TearDown();
    }

    // The questionnaire's elements cut at its page breaks, one page each, created and driven in
    // the order the web output keeps.
    QList<std::shared_ptr<HtmlPage>> pages()
    {
        QList<std::shared_ptr<PageElementList>> lists { std::make_shared<PageElementList>() };
        const auto elements = doc().PageElements();
        for (int32_t i = 1; i <= elements->Count(); ++i) {
            if (std::dynamic_pointer_cast<PageBreak>(elements->Item(i)))
                lists.append(std::make_shared<PageElementList>());
            else
                lists.last()->Add(elements->Item(i));
        }
        QList<std::shared_ptr<HtmlPage>> result;
        for (int n = 1; n <= lists.size(); ++n) {
            auto p = std::make_shared<HtmlPage>();
            p->setQuestionnaire(mDoc);
            p->AddProperties(lists.at(n - 1), int16_t(n), mOut, QStringLiteral("shop"), {});
            result.append(p);
        }
        return result;
    }

private:
    QMap<QString, QuestionRegistry::QuestionMaker> mMakers;
    QuestionRegistry::ImageMaker mImageMaker;
    AnswerParts mParts;
};

TEST_F(SurveyPages, TwoPagesOfRealQuestionsMatchTheirGoldens)
{
    ASSERT_TRUE(doc().XmlLoad(QStringLiteral(QUORVEX_TEST_DATA_DIR "/pages/survey.que")));
    props().setTemplatePath(QString());
    ASSERT_EQ(props().EnvironmentName(), QStringLiteral("Office"));
    const auto list = pages();
    ASSERT_EQ(list.size(), 2);
    CoreStringBuilder fields;
    for (const auto& p : list)
        p->CurrentPageFieldData(fields);
    for (const auto& p : list) {
        SCOPED_TRACE(p->PageName().toStdString());
        EXPECT_TRUE(p->GenerateHtml(int16_t(list.size()), fields, false, false));
        // Compared as text, so a difference shows where it is.
        EXPECT_EQ(Win1252::decode(bytesOf(*p)), Win1252::decode(fixture(p->PageName())));
    }
    EXPECT_TRUE(prompts().messages().isEmpty());
}

} // namespace
