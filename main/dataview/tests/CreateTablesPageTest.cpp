// The page that posts a survey's table creation to the survey processor, against a golden file:
// the page fields of each page before the dictionary statements, the published names of the
// questionnaire file, the dictionary name cut for a long table name, and every value escaped for
// the attribute it lands in (an administrator address or table name cannot end the attribute).
#include "dataview/ResponseTablesCreation.h"
#include "model/Questionnaire.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebProperties.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class CreateTablesPage : public QuestionsTest::QuestionsFixture {
protected:
    // Three pages of one question each: a choice, a fill-in of two fields, an essay whose body
    // holds quotes and markup.
    void makeSurvey(const QString& tableName, const QString& adminEmail)
    {
        auto one = chooseOne({ QStringLiteral("Yes"), QStringLiteral("No") });
        one->setHeading(QStringLiteral("1"));
        one->setBody(QStringLiteral("Do you agree?"));
        doc().AddQuestion(one);
        auto two = fillIn({ QStringLiteral("Name"), QStringLiteral("Age") });
        two->setHeading(QStringLiteral("2"));
        two->setBody(QStringLiteral("About you"));
        doc().AddQuestion(two);
        auto three = make<QEssay>(QStringLiteral("textarea"));
        three->setHeading(QStringLiteral("3"));
        three->setBody(QStringLiteral("It's \"fine\" <b>&</b> C:\\temp"));
        doc().AddQuestion(three);
        doc().AddBreaksBeforeQuestions();
        doc().QueFilepath = QStringLiteral("/surveys/My Survey.que");
        doc().Properties()->setTableName(tableName);
        doc().Properties()->AdminEmail = adminEmail;
        doc().Properties()->setConfigId(QStringLiteral("7"));
    }

    static QStringList fieldNames(const QString& page)
    {
        QStringList names;
        static const QRegularExpression name(QStringLiteral("<input type=\"hidden\" name=\"([^\"]*)\""));
        for (auto it = name.globalMatch(page); it.hasNext();)
            names.append(it.next().captured(1));
        return names;
    }
    static QString valueOf(const QString& page, const QString& field)
    {
        const QRegularExpression value(
            QStringLiteral("name=\"") + QRegularExpression::escape(field) + QStringLiteral("\" value=\"([^\"]*)\""));
        return value.match(page).captured(1);
    }
};

TEST_F(CreateTablesPage, MatchesTheGoldenPage)
{
    makeSurvey(QStringLiteral("Survey1"), QStringLiteral("o'brien@example.com"));
    const QString page = db_CreateTablesPage(prompts(), doc(), QStringLiteral("6.0.1"));
    const QString golden = QStringLiteral(QUORVEX_TEST_DATA_DIR "/create-tables-page.htm");
    EXPECT_EQ(page, QString::fromUtf8(TestEnv::readBytes(golden)));

    const QStringList names = fieldNames(page);
    const int firstInsert = names.indexOf(QStringLiteral("INSERT_1"));
    ASSERT_GT(firstInsert, 0);
    EXPECT_EQ(names.mid(firstInsert - 3, 3), (QStringList { "VlmPageData001", "VlmPageData002", "VlmPageData003" }));
    EXPECT_EQ(valueOf(page, QStringLiteral("VlmCurrentPage")), "my_survey.htm");
    EXPECT_EQ(valueOf(page, QStringLiteral("VlmSurveyName")), "my_survey");
}

TEST_F(CreateTablesPage, LongNamesAndAnEmptyAddress)
{
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    makeSurvey(thirty, QString());
    const QString page = db_CreateTablesPage(prompts(), doc(), QStringLiteral("6.0.1"));
    EXPECT_EQ(valueOf(page, QStringLiteral("VlmAdminEmlAdr")), "");
    EXPECT_TRUE(
        valueOf(page, QStringLiteral("INSERT_1")).startsWith(QLatin1String("INSERT INTO ") + thirty.left(27) + "_DD ("))
        << valueOf(page, QStringLiteral("INSERT_1")).toStdString();
    EXPECT_EQ(
        QString::fromLatin1(QByteArray::fromBase64(valueOf(page, QStringLiteral("VlmObject")).toLatin1())), thirty);
}

} // namespace
