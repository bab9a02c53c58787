// The statistics engine beside PSPP over the same 500 records: a response database made by the
// wide store, and the same records as a .sav file that PSPP makes from CSV. The numeric field's
// missing answers (empty, 0 and below, the answer codes 99,999,995 to 99,999,999) are made
// system-missing in PSPP, and the choose-one field's excluded classes (0, -1, -2) are declared
// missing. The engine's mean, standard deviation, variance, skewness, kurtosis, minimum, maximum,
// sum and range must equal DESCRIPTIVES, and its cnt, pctall and pctexc FREQUENCIES' count,
// percent and valid percent, to the digits PSPP prints (PSPP is set to print twelve decimals of
// its statistics; a difference of 1e-10 relative is allowed for the order of its arithmetic);
// then the numeric statistics and the counts again under a filter, against SELECT IF.
#include "datastores/JetDataConnection.h"
#include "datastores/tests/StoreClassRegistration.h"
#include "host/spss/tests/PsppRun.h"
#include "model/Questionnaire.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "reports/DescriptiveStatistics.h"
#include "reports/ReportStatistics.h"
#include "testsupport/TestEnvironment.h"

#include <QHash>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// One table of PSPP's CSV output: its title and its rows of cells.
struct PsppTable {
    QString title;
    QList<QStringList> rows;
};

QList<PsppTable> tablesOf(const QString& csv)
{
    QList<PsppTable> tables;
    for (const QString& line : csv.split(u'\n')) {
        const QString text = QString(line).remove(u'\r');
        if (text.startsWith(QLatin1String("Table: "))) {
            tables.append({ text.mid(7), {} });
        } else if (!text.isEmpty() && !tables.isEmpty()) {
            tables.last().rows.append(text.split(u','));
        }
    }
    return tables;
}

// Whether the engine's value equals the one PSPP printed, to the digits printed ("28.6%" is a
// percentage, "." no value).
::testing::AssertionResult samePrinted(double ours, QString printed)
{
    printed = printed.trimmed();
    double scale = 1;
    if (printed.endsWith(u'%')) {
        printed.chop(1);
        scale = 100;
    }
    bool ok = false;
    const double theirs = printed.toDouble(&ok);
    if (!ok)
        return ::testing::AssertionFailure() << "PSPP printed " << printed.toStdString();
    const qsizetype point = printed.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(printed.size() - point - 1);
    const double tolerance = std::max(0.5 * std::pow(10.0, -decimals), 1e-10 * std::fabs(theirs));
    if (std::fabs(ours * scale - theirs) <= tolerance * (1 + 1e-12))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the engine gives " << ours * scale << ", PSPP printed "
                                         << printed.toStdString();
}

class StatisticsBesidePspp : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        if (SavTest::psppPath().isEmpty())
            GTEST_SKIP() << "PSPP is not installed (Debian package pspp): the statistics are not compared.";
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
    }
    void TearDown() override
    {
        mClasses.reset();
        if (!IsSkipped())
            QuestionsTest::QuestionsFixture::TearDown();
    }
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

TEST_F(StatisticsBesidePspp, TheEngineAgreesWithDescriptivesAndFrequencies)
{
    auto choice = chooseOne({ "One", "Two", "Three", "Four", "Five" });
    choice->setHeading(QStringLiteral("1"));
    doc().AddQuestion(choice);
    auto amount = fillIn({ QStringLiteral("Amount") });
    amount->setHeading(QStringLiteral("2"));
    amount->Field(1)->setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
    doc().AddQuestion(amount);
    auto group = chooseOne({ "North", "South", "West" });
    group->setHeading(QStringLiteral("3"));
    doc().AddQuestion(group);
    const auto catalogue = doc().FieldData();
    ASSERT_EQ(catalogue->Count(), 3);
    const QString q1 = catalogue->key(1), num = catalogue->key(2), g = catalogue->key(3);

    // 500 records, the same in the database and in the CSV file PSPP reads.
    const QString dir = TestEnv::freshDir(QStringLiteral("pspp"));
    JetDataConnection store(prompts());
    ASSERT_TRUE(store.CreateDatabase(doc(), dir + QLatin1String("/responses.mdb")));
    ASSERT_TRUE(store.OpenConnection(dir + QLatin1String("/responses.mdb")));
    const QStringList choices = { "1", "2", "3", "4", "5", "0", "-1", "-2", "", "2", "3", "1" };
    QByteArray csv = "q1,num,g\n";
    ASSERT_TRUE(store.BeginBatch());
    for (int r = 1; r <= 500; ++r) {
        const QString a = choices.at((r * 7) % choices.size());
        QString n;
        if (r % 11 == 0)
            n = QString();
        else if (r % 13 == 0)
            n = QStringLiteral("99999997");
        else if (r % 17 == 0)
            n = QStringLiteral("99999999");
        else if (r % 19 == 0)
            n = QStringLiteral("0");
        else if (r % 23 == 0)
            n = QStringLiteral("-5.5");
        else
            n = QString::number(((r * 37) % 1000) / 8.0 + (r % 5 == 0 ? 400 : 0), 'f', 3);
        const QString c = QString::number(1 + (r / 12) % 3); // every answer in every group
        FieldDictionary record;
        record.Add(q1, a);
        record.Add(num, n);
        record.Add(g, c);
        ASSERT_TRUE(store.AddRecord(record));
        csv += (a + u',' + n + u',' + c + u'\n').toUtf8();
    }
    ASSERT_TRUE(store.EndBatch());
    TestEnv::writeBytes(dir + QLatin1String("/records.csv"), csv);
    const QString syntax = QStringLiteral(
        "SET FORMAT=F40.12.\n"
        "GET DATA /TYPE=TXT /FILE='records.csv' /ARRANGEMENT=DELIMITED /FIRSTCASE=2 /DELIMITERS=\",\"\n"
        "  /VARIABLES=q1 F8.0 num F20.3 g F8.0.\n"
        "SAVE OUTFILE='records.sav'.\n"
        "GET FILE='records.sav'.\n"
        "MISSING VALUES q1 (LO THRU 0).\n"
        "RECODE num (LO THRU 0=SYSMIS) (99999995 THRU 99999999=SYSMIS).\n"
        "DESCRIPTIVES /VARIABLES=num /STATISTICS=ALL.\n"
        "FREQUENCIES /VARIABLES=q1.\n"
        "TEMPORARY.\n"
        "SELECT IF (g = 1 OR g = 2).\n"
        "DESCRIPTIVES /VARIABLES=num /STATISTICS=ALL.\n"
        "TEMPORARY.\n"
        "SELECT IF (g = 1 OR g = 2).\n"
        "FREQUENCIES /VARIABLES=q1.\n");
    QString log;
    TestEnv::writeBytes(dir + QLatin1String("/run.sps"), syntax.toUtf8());
    ASSERT_TRUE(SavTest::runInRoot(SavTest::psppPath(),
        { QStringLiteral("-o"), dir + QLatin1String("/output.csv"), dir + QLatin1String("/run.sps") }, dir, &log))
        << log.toStdString();
    const QString output = QString::fromUtf8(TestEnv::readBytes(dir + QLatin1String("/output.csv")));
    ASSERT_TRUE(QFile::exists(dir + QLatin1String("/records.sav")));
    QList<PsppTable> descriptives, frequencies;
    for (const PsppTable& t : tablesOf(output)) {
        if (t.title == QLatin1String("Descriptive Statistics"))
            descriptives.append(t);
        else if (t.title == QLatin1String("q1"))
            frequencies.append(t);
    }
    ASSERT_EQ(descriptives.size(), 2) << output.toStdString();
    ASSERT_EQ(frequencies.size(), 2) << output.toStdString();

    ReportRun run;
    for (int pass = 0; pass < 2; ++pass) {
        const QString filter = pass == 0 ? QStringLiteral("all") : g + QLatin1String("=1|2");
        SCOPED_TRACE(filter.toStdString());

        // DESCRIPTIVES: N, Mean, S.E. Mean, Std Dev, Variance, Kurtosis, S.E. Kurt, Skewness,
        // S.E. Skew, Range, Minimum, Maximum, Sum.
        const QStringList& heading = descriptives.at(pass).rows.at(0);
        const QStringList& row = descriptives.at(pass).rows.at(1);
        ASSERT_EQ(row.value(0), QStringLiteral("num"));
        const auto printed = [&](const char* column) { return row.value(int(heading.indexOf(QLatin1String(column)))); };
        std::vector<double> values = store.GetFieldDataAsDoubleArray(num);
        ResRpt_Filter_ApplyToDblAry(run, store, filter, values);
        EXPECT_TRUE(samePrinted(ResRpt_GenStat_Engine(values, QStringLiteral("smpans"), QString()), printed("N")));
        const struct {
            const char* code;
            const char* column;
        } pairs[] = { { "avg", "Mean" }, { "stddev", "Std Dev" }, { "vri", "Variance" }, { "krt", "Kurtosis" },
            { "skw", "Skewness" }, { "rng", "Range" }, { "min", "Minimum" }, { "max", "Maximum" }, { "sum", "Sum" } };
        for (const auto& p : pairs) {
            const double ours
                = ResRpt_GenStat(run, store, nullptr, num, filter, QString::fromLatin1(p.code), QString());
            EXPECT_TRUE(samePrinted(ours, printed(p.column))) << p.code;
        }

        // FREQUENCIES: rows "Valid" or "Missing" (or blank), the value ("." for no value), Frequency,
        // Percent, Valid Percent.
        int compared = 0;
        for (const QStringList& cells : frequencies.at(pass).rows) {
            if (cells.size() < 5 || cells.at(0) == QLatin1String("Total") || cells.at(2) == QLatin1String("Frequency"))
                continue;
            const QString value = cells.at(1) == QLatin1String(".") ? QString() : cells.at(1);
            const auto stat = [&](const char* code) {
                return ResRpt_GenStat(run, store, nullptr, q1, filter, QString::fromLatin1(code), value);
            };
            EXPECT_TRUE(samePrinted(stat("cnt"), cells.at(2))) << "value " << value.toStdString();
            ++compared;
            if (pass == 1)
                continue; // filtered percentages divide by the whole store
            EXPECT_TRUE(samePrinted(stat("pctall"), cells.at(3))) << "value " << value.toStdString();
            if (!cells.at(4).isEmpty()) {
                EXPECT_TRUE(samePrinted(stat("pctexc"), cells.at(4))) << "value " << value.toStdString();
            }
        }
        EXPECT_EQ(compared, 9) << "five answers, no answer and three excluded codes";
    }
    store.CloseConnection();
}

} // namespace
