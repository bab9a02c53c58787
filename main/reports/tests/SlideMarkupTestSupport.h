// The survey the slide markup tests evaluate against: the rich questionnaire of the model tests in
// a wide response database of twenty records, whose answers are chosen so that every count and
// percentage can be worked out by hand:
// - Q2 (choose many: Red, Green, Blue): records 1 to 16 were asked; Red is ticked in records 1 to
//   8, Green in 5 to 9, Blue in 10; the other asked records hold 0; records 17 to 20 hold nothing.
// - Q3 (essay) and the fill-in field Q4_2 hold the hostile answers in records 1 to 5 and
//   `say "hi"` in record 6; the rest is empty.
// - Q4_1 (a number) holds 10 in record 1 and 20 in record 2.
#pragma once

#include "appenv/tests/FakeWizardAnswers.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "datastores/tests/StoreClassRegistration.h"
#include "host/ScriptedPrompter.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "reports/ReportStatistics.h"
#include "reports/SlideEvaluation.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/StrList.h"
#include "textlib/TagMarkup.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace SlideTest {

// Answers a respondent might type that look like slide markup or a text slide's file line.
inline const QStringList kHostileAnswers
    = { QStringLiteral("Age <18"), QStringLiteral("Fish & Chips"), QStringLiteral("</lookup>"),
          QStringLiteral("<td field=\"Q1\" stat=\"cnt\">1</td>"), QStringLiteral("file=tips.txt") };

// The model tests' data folder, as seen from the test data folder of a folder below main/ (a test
// program deeper down defines it before including this header).
#ifndef QUORVEX_MODEL_TEST_DATA_DIR
#define QUORVEX_MODEL_TEST_DATA_DIR QUORVEX_TEST_DATA_DIR "/../../../model/tests/data"
#endif

inline QString richQuestionnairePath()
{
    return QDir::cleanPath(QStringLiteral(QUORVEX_MODEL_TEST_DATA_DIR "/rich.que"));
}

// The tag tokens of a code whose name (lower case, up to the first blank) is the name given.
inline int tagCount(const QString& code, const QString& name)
{
    StrList tokens;
    XML_Parse(code, tokens);
    int count = 0;
    for (int32_t i = 1; i <= tokens.count(); ++i) {
        const QString& token = tokens.at(i);
        if (!token.startsWith(u'<'))
            continue;
        const qsizetype blank = token.indexOf(u' ');
        if ((blank < 0 ? token : token.left(blank)).toLower() == name)
            ++count;
    }
    return count;
}

// Every "NA" of the code in turn replaced by the next value.
inline QString withValues(QString code, const QStringList& values)
{
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = code.indexOf(QLatin1String(">NA<"), from);
        EXPECT_GE(at, 0) << value.toStdString();
        if (at < 0)
            break;
        code.replace(at + 1, 2, value);
        from = at + 1 + value.size();
    }
    EXPECT_EQ(code.indexOf(QLatin1String(">NA<"), from), -1) << "a cell was left without its value";
    return code;
}

// A text slide's code as the evaluation fills it: the lookup's list in place of "No answers" and
// the number of respondents who answered in the sample-answering count.
inline QString withLookup(QString code, const QString& list, int answering)
{
    const QLatin1String empty(">No answers</lookup>");
    EXPECT_EQ(code.count(empty), 1) << code.toStdString();
    code.replace(empty, u'>' + list + QLatin1String("</lookup>"));
    const QLatin1String none("format=\"0\">0</calc>");
    EXPECT_EQ(code.count(none), 1) << code.toStdString();
    code.replace(none, QLatin1String("format=\"0\">") + QString::number(answering) + QLatin1String("</calc>"));
    return code;
}

class SurveyFixture : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        questionnaire = std::make_shared<Questionnaire>(ModelTest::testServices());
        ASSERT_TRUE(questionnaire->XmlLoad(prompts(), richQuestionnairePath()));
        store = std::make_shared<JetDataConnection>(prompts());
        const QString file = TestEnv::freshDir(QStringLiteral("survey")) + QLatin1String("/answers.mdb");
        ASSERT_TRUE(store->CreateDatabase(*questionnaire, file));
        ASSERT_TRUE(store->OpenConnection(file));
        for (int record = 1; record <= 20; ++record) {
            FieldDictionary answers(FieldDictionary::CompareMode::Text);
            if (record <= 16) {
                answers.Add(QStringLiteral("Q2_1"), record <= 8 ? QStringLiteral("1") : QStringLiteral("0"));
                answers.Add(
                    QStringLiteral("Q2_2"), record >= 5 && record <= 9 ? QStringLiteral("1") : QStringLiteral("0"));
                answers.Add(QStringLiteral("Q2_3"), record == 10 ? QStringLiteral("1") : QStringLiteral("0"));
            }
            QString text;
            if (record <= 5)
                text = kHostileAnswers.at(record - 1);
            else if (record == 6)
                text = QStringLiteral("say \"hi\"");
            if (!text.isEmpty()) {
                answers.Add(QStringLiteral("Q3"), text);
                answers.Add(QStringLiteral("Q4_2"), text);
            }
            if (record <= 2)
                answers.Add(QStringLiteral("Q4_1"), QString::number(record * 10));
            if (answers.Count() == 0)
                ASSERT_FALSE(store->AddBlankRecord().isEmpty());
            else
                ASSERT_TRUE(store->AddRecord(answers)) << record;
        }
        ASSERT_EQ(store->GetRecordCount(), 20);
        survey.SetQuestionnaire(questionnaire);
        survey.SetDataConnection(store);
    }
    void TearDown() override
    {
        store->CloseConnection();
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    QString evaluated(const QString& code) { return Preso_UpdXMLTemCde(run, survey, code); }

    // The slides the question writes for the automatic presentation (text slides included).
    QStringList slidesOf(const QString& heading)
    {
        CoreCollection slides;
        const std::shared_ptr<IQuestion> question = questionnaire->GetQuestion(heading);
        EXPECT_TRUE(question) << heading.toStdString();
        if (question)
            question->AddSlide(noWizard.answers(), slides, false, true);
        return slides.toStringList();
    }

    std::shared_ptr<Questionnaire> questionnaire;
    std::shared_ptr<JetDataConnection> store;
    // The survey is handed its store and never opens one, so it asks nothing.
    ScriptedPrompter surveyPrompts;
    VlmSurvey survey { surveyPrompts, OpeningTest::idleOpening() };
    ReportRun run;
    // No presentation wizard has answered: every chart type and banner choice is the default.
    FakeWizardAnswers noWizard;

private:
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

} // namespace SlideTest
