// The statistics pane given the report engine, offscreen over a response database made
// for the test: 200 records of a whole-number field (80 of 30, 80 of 40, 20 of 0, 20 empty). The
// pane shows the frequencies of the current value, the numeric statistics of the column (the zeros
// are numbers of the grid), and "NA" for the Poisson term of more than 170 values.
#include "dataview/ReportPaneStatistics.h"
#include "dataview/DatabaseStatPane.h"
#include "dataview/PaneStatistics.h"

#include "datastores/JetDataConnection.h"
#include "datastores/tests/StoreClassRegistration.h"
#include "host/AppCon.h"
#include "host/GridStore.h"
#include "host/gui/Grid.h"
#include "model/Questionnaire.h"
#include "platform/tests/DialogTestSupport.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "testsupport/TestEnvironment.h"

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
    GridStore filled;
    store.FillGrid(filled, &doc());
    ASSERT_EQ(filled.rows(), 201);
    Grid data;
    data.setRows(filled.rows());
    data.setCols(filled.cols());
    int column = -1;
    for (int c = 0; c < filled.cols(); ++c) {
        if (filled.column(c).key == field)
            column = c;
        for (int r = 0; r < filled.rows(); ++r)
            data.setTextMatrix(r, c, filled.text(r, c));
    }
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

} // namespace
