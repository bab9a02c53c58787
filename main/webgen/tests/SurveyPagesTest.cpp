// A questionnaire file of real questions (choose-one, fill-in, choose-many, a matrix, a text
// block with an image) cut at its page break into two pages, generated with the installation's
// default template and compared with golden pages byte for byte.
#include "PageTestSupport.h"

#include "model/Questionnaire.h"

#include <QFile>

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QUORVEX_TEST_DATA_DIR "/pages/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class SurveyPages : public WebGenTest::RealClassesPageFixture {
protected:
    QList<std::shared_ptr<HtmlPage>> pages() { return pagesCutAtBreaks(QStringLiteral("shop")); }
};

TEST_F(SurveyPages, TwoPagesOfRealQuestionsMatchTheirGoldens)
{
    ASSERT_TRUE(doc().XmlLoad(prompts(), QStringLiteral(QUORVEX_TEST_DATA_DIR "/pages/survey.que")));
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
