// The statistics pane given the report engine, offscreen over response databases made for the
// tests: 200 records of a whole-number field (80 of 30, 80 of 40, 20 of 0, 20 empty), where the
// pane shows the frequencies of the current value, the numeric statistics of the column (the
// zeros are numbers of the grid), and "NA" for the Poisson term of more than 170 values; and a
// choose-one column holding the coded non-answers -1, -2 and -3 beside 0 and empty answers, where
// every row of the pane agrees with the question's slides evaluated over the same database.
#include "dataview/ReportPaneStatistics.h"
#include "dataview/DatabaseStatPane.h"
#include "dataview/PaneStatistics.h"

#include "answers/SlideMarkup.h"
#include "appenv/tests/FakeWizardAnswers.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "datastores/tests/StoreClassRegistration.h"
#include "host/AppCon.h"
#include "host/GridStore.h"
#include "host/gui/Grid.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "platform/tests/DialogTestSupport.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "reports/ReportStatistics.h"
#include "reports/SlideEvaluation.h"
#include "testsupport/TestEnvironment.h"

#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

namespace {

class ReportPane : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
    }
    void TearDown() override
    {
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // The store's grid as the window's grid control shows it; the column of the field.
    void showGrid(IDataConnection& store, const QString& field, Grid& data, int& column)
    {
        GridStore filled;
        store.FillGrid(filled, &doc());
        data.setRows(filled.rows());
        data.setCols(filled.cols());
        column = -1;
        for (int c = 0; c < filled.cols(); ++c) {
            if (filled.column(c).key == field)
                column = c;
            for (int r = 0; r < filled.rows(); ++r)
                data.setTextMatrix(r, c, filled.text(r, c));
        }
    }

    // The pane's rows for the cell.
    static QList<QStringList> rowsAt(DatabaseStatPane& pane, Grid& data, int row, int column, const IQuestion* q)
    {
        data.setRow(row);
        data.setCol(column);
        pane.CalculateStats(data, q);
        QList<QStringList> rows;
        for (int r = 1; r < pane.statGrid().Rows(); ++r)
            rows.append({ pane.statGrid().TextMatrix(r, 0), pane.statGrid().TextMatrix(r, 1) });
        return rows;
    }

    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

TEST_F(ReportPane, ThePaneShowsTheStatisticsOfTheCurrentColumnOfADatabase)
{
    auto q = fillIn({ QStringLiteral("Age") });
    q->setHeading(QStringLiteral("Q"));
    q->Field(1)->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    doc().AddQuestion(q);
    const QString field = doc().FieldData()->key(1);
    const QString file = TestEnv::freshDir(QStringLiteral("pane")) + QLatin1String("/answers.mdb");
    JetDataConnection store(prompts());
    ASSERT_TRUE(store.CreateDatabase(doc(), file));
    ASSERT_TRUE(store.OpenConnection(file));
    ASSERT_TRUE(store.BeginBatch());
    for (int r = 1; r <= 200; ++r) {
        FieldDictionary record;
        record.Add(field,
            r % 10 == 0       ? QString()
                : r % 10 == 5 ? QStringLiteral("0")
                : r % 2       ? QStringLiteral("30")
                              : QStringLiteral("40"));
        ASSERT_TRUE(store.AddRecord(record));
    }
    ASSERT_TRUE(store.EndBatch());

    // The store's grid, shown by the window's grid control.
    Grid data;
    int column = -1;
    showGrid(store, field, data, column);
    ASSERT_EQ(data.Rows(), 201);
    ASSERT_GE(column, 2);
    data.setRow(1);
    data.setCol(column);

    AppCon_SetVal(QString::fromLatin1(kStatsSettingKey), QString::fromLatin1(kStatsSettingDefault));
    DatabaseStatPane pane(prompts(), nullptr, std::make_shared<ReportPaneStatistics>());
    pane.resize(320, 460);
    pane.CalculateStats(data, q.get());
    QList<QStringList> rows;
    for (int r = 1; r < pane.statGrid().Rows(); ++r)
        rows.append({ pane.statGrid().TextMatrix(r, 0), pane.statGrid().TextMatrix(r, 1) });
    // 160 answers leave out the 20 empty and the 20 zeros ("[Not Answered]"), in the frequency and
    // in the sample answering alike, as the question slides count them.
    const QList<QStringList> expected = {
        { "Count", "80 responses are 30" },
        { "Frequency", "50.00% of the sample answering" },
        { "Sample Answering", "160" },
        { "Sample Size", "200" },
        { "", "" },
        { "Minimum", "0.00" },
        { "Maximum", "40.00" },
        { "Sum", "5600.00" },
        { "Average", "31.11" },
        { "Median", "30.00" },
        { "Mode", "30.00" },
        { "Standard Deviation", "12.00" },
        { "Absolute Deviation", "7.90" },
        { "Range", "40.00" },
        { "Variance", "144.01" },
        { "Kurtosis", "2.31" },
        { "Poisson", "NA" },
        { "Skew", "-1.79" },
    };
    EXPECT_EQ(rows, expected);
    DialogTest::screenshot(pane, QStringLiteral("statistics-pane-database.png"));
    store.CloseConnection();
}

TEST_F(ReportPane, EveryRowOfACodedColumnAgreesWithTheQuestionSlides)
{
    auto q = chooseOne({ "Poor", "Fair", "Good", "Very good", "Excellent" });
    q->ChoiceList()->AddChoice(QStringLiteral("Don't know"), int16_t(-1));
    q->ChoiceList()->AddChoice(QStringLiteral("Not applicable"), int16_t(-2));
    q->ChoiceList()->AddChoice(QStringLiteral("Refused"), int16_t(-3));
    doc().AddQuestion(q);
    const QString field = q->XmlHeading();
    auto store = std::make_shared<JetDataConnection>(prompts());
    const QString file = TestEnv::freshDir(QStringLiteral("coded")) + QLatin1String("/answers.mdb");
    ASSERT_TRUE(store->CreateDatabase(doc(), file));
    ASSERT_TRUE(store->OpenConnection(file));
    // 15 answers: 4 of them 3, 2 of them 4 and -1; 0, empty and the other codes once each. The
    // sample answering leaves out the empty answer, 0 and the four coded non-answers: 9.
    const QStringList answers = { "3", "3", "1", "0", "-2", "5", "3", "4", "2", "3", "-1", "-3", "-1", "", "4" };
    for (const QString& answer : answers) {
        FieldDictionary record;
        record.Add(field, answer);
        ASSERT_TRUE(store->AddRecord(record));
    }
    Grid data;
    int column = -1;
    showGrid(*store, field, data, column);
    ASSERT_EQ(data.Rows(), 1 + answers.size());
    ASSERT_GE(column, 2);

    // The question's table slide and the frequency text slide's sample answering, evaluated over
    // the database.
    ScriptedPrompter surveyPrompts;
    VlmSurvey survey(surveyPrompts, OpeningTest::idleOpening());
    survey.SetQuestionnaire(mDoc);
    survey.SetDataConnection(store);
    ReportRun run;
    FakeWizardAnswers noWizard;
    CoreCollection slides;
    q->AddSlide(noWizard.answers(), slides, false, false);
    QString table;
    for (const QString& slide : slides.toStringList())
        if (slide.startsWith(QLatin1String("<slide><table")))
            table = Preso_UpdXMLTemCde(run, survey, slide);
    ASSERT_TRUE(table.contains(QLatin1String("Percentage Excluding DK, NA, RF"))) << table.toStdString();
    const QString text
        = Preso_UpdXMLTemCde(run, survey, slideFrequencyText(QStringLiteral("Q"), QStringLiteral("Q"), field));
    const QRegularExpressionMatch answering
        = QRegularExpression(QStringLiteral("Sample Answering: <calc[^>]*>(\\d+)</calc>")).match(text);
    ASSERT_TRUE(answering.hasMatch()) << text.toStdString();
    EXPECT_EQ(answering.captured(1), QStringLiteral("9"));

    // Each choice's row of the table slide: its label, then Count, Percentage Excluding DK, NA,
    // RF, of the Sample Answering, of the Sample Asked and of the Total Sample.
    struct SlideRow {
        QString count;
        double excluding, total;
    };
    QHash<QString, SlideRow> slideRows; // by the choice's value
    const QRegularExpression row(
        QStringLiteral("<tr><td>([^<]*)</td>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cell(QStringLiteral("<td[^>]*choice=\"([^\"]*)\"[^>]*>([^<]*)</td>"));
    for (auto r = row.globalMatch(table); r.hasNext();) {
        const QRegularExpressionMatch m = r.next();
        QStringList values;
        QString choice;
        for (auto c = cell.globalMatch(m.captured(2)); c.hasNext();) {
            const QRegularExpressionMatch v = c.next();
            choice = v.captured(1);
            values.append(v.captured(2).trimmed());
        }
        ASSERT_EQ(values.size(), 5) << m.captured(0).toStdString();
        const auto percent = [](QString t) { return t.remove(u'%').toDouble(); };
        slideRows.insert(choice, { values.at(0), percent(values.at(1)), percent(values.at(4)) });
    }
    ASSERT_EQ(slideRows.size(), 5) << table.toStdString();

    AppCon_SetVal(QString::fromLatin1(kStatsSettingKey), QString::fromLatin1(kStatsSettingDefault));
    DatabaseStatPane pane(prompts(), nullptr, std::make_shared<ReportPaneStatistics>());
    pane.resize(320, 460);
    QStringList seen;
    for (int r = 1; r < data.Rows(); ++r) {
        const QString answer = data.TextMatrix(r, column);
        if (answer.isEmpty() || seen.contains(answer))
            continue;
        seen.append(answer);
        SCOPED_TRACE(answer.toStdString());
        const QList<QStringList> rows = rowsAt(pane, data, r, column, q.get());
        ASSERT_GE(rows.size(), 4);
        ASSERT_EQ(rows.at(0).value(0), QStringLiteral("Count"));
        const qsizetype blank = rows.at(0).value(1).indexOf(u' ');
        const int64_t count = rows.at(0).value(1).left(blank).toLongLong();
        EXPECT_EQ(rows.at(0).value(1).mid(blank),
            (count == 1 ? QStringLiteral(" response is ") : QStringLiteral(" responses are ")) + answer);
        EXPECT_EQ(count, answers.count(answer));
        EXPECT_EQ(rows.at(2), QStringList({ "Sample Answering", answering.captured(1) }));
        EXPECT_EQ(rows.at(3), QStringList({ "Sample Size", QString::number(answers.size()) }));
        // The fraction divides by the sample answering shown beside it.
        EXPECT_EQ(rows.at(1),
            QStringList({ "Frequency",
                QString::number(100.0 * double(count) / 9, 'f', 2) + QStringLiteral("% of the sample answering") }));
        if (!slideRows.contains(answer)) {
            EXPECT_TRUE(answer.startsWith(u'-') || answer == QLatin1String("0")) << "no row of its own on the slide";
            continue;
        }
        // The slide's figures, printed to one decimal.
        const SlideRow& slide = slideRows.value(answer);
        EXPECT_EQ(QString::number(count), slide.count);
        EXPECT_NEAR(rows.at(1).value(1).section(u'%', 0, 0).toDouble(), slide.excluding, 0.05 + 1e-9);
        EXPECT_NEAR(100.0 * double(count) / double(answers.size()), slide.total, 0.05 + 1e-9);
    }
    EXPECT_EQ(seen.size(), 9) << "every answer but the empty one was clicked";
    DialogTest::screenshot(pane, QStringLiteral("statistics-pane-coded.png"));
    store->CloseConnection();
}

} // namespace
