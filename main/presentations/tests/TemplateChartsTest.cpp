// The automatic presentation of each questionnaire template the program ships, over a response
// database made from the template and filled with the program's test records (answers drawn at
// random, not-answered and not-asked records among them): every choose-one question's chart
// slide, as the window shows it, holds the percentage of each choice among the records that
// answered, worked out here from the database with SQL.
#include "PresentationWindowFixture.h"
#include "PresentationsTestSupport.h"
#include "presentations/AnalysisWizardWindows.h"
#include "presentations/frmPreso.h"
#include "reports/tests/SlideMarkupTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "appenv/ApplicationBranding.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "host/CoreCollection.h"
#include "host/KeyedList.h"
#include "host/ScriptedPrompter.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/QChooseOne.h"
#include "reports/ChartModel.h"
#include "reports/PresentationRegistry.h"
#include "wizard/WizardAnswers.h"
#include "wizard/frmWizard.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <cmath>
#include <optional>
#include <utility>

namespace {

using namespace PresentationWindowTest;

// How many records hold each answer text of the field (null read as the empty text), asked of
// the database file with SQL, past the program's own store.
QMap<QString, int> answerCounts(const QString& file, const QString& field)
{
    QMap<QString, int> counts;
    // QSqlDatabase keeps its connections by name for the whole process, so a fresh UUID keeps this
    // one from replacing a connection the program's own store has open.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        // Read-only, as the store still has the same file open and the check must not change what
        // it checks.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << file.toStdString();
        QSqlQuery query(db);
        // The double quotes make the field a column name, and GROUP BY 1 groups by the first
        // result column, so null and empty answers fall into one group.
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT COALESCE(CAST(\"%1\" AS TEXT), ''), COUNT(*) FROM Answers0 "
                                              "GROUP BY 1")
                                   .arg(field)))
            << field.toStdString();
        while (query.next())
            counts[query.value(0).toString()] += query.value(1).toInt();
    }
    // The inner block has ended by now, so the database handle and the query are gone; Qt warns
    // that a connection is still in use when it is removed before them.
    QSqlDatabase::removeDatabase(connection);
    return counts;
}

class TemplateCharts : public AutomaticPresentationFixture { };

TEST_F(TemplateCharts, EveryChooseOneChartHoldsThePercentagesOfTheDatabase)
{
    QStringList templates;
    QDirIterator found(installedData(QStringLiteral("Templates")), { QStringLiteral("*.que") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (found.hasNext())
        templates << found.next();
    // QDirIterator promises no order; sorting makes every run take the templates, and so the chart
    // saved as a picture, in the same order.
    templates.sort();
    ASSERT_FALSE(templates.isEmpty());
    int chartsChecked = 0;
    for (const QString& path : std::as_const(templates)) {
        SCOPED_TRACE(path.toStdString());
        const QString name = QFileInfo(path).completeBaseName();
        auto template_ = std::make_shared<Questionnaire>(ModelTest::testServices());
        ASSERT_TRUE(template_->XmlLoad(prompter, path));
        auto responses = std::make_shared<JetDataConnection>(prompter);
        // The file is named .mdb but is an SQLite database, which is why answerCounts can open it
        // with the QSQLITE driver.
        const QString file = TestEnv::freshDir(name) + QStringLiteral("/answers.mdb");
        ASSERT_TRUE(responses->CreateDatabase(*template_, file));
        ASSERT_TRUE(responses->OpenConnection(file));
        CoreCollection keys;
        // All questions fill these same 60 records, so every field of the table has 60 rows to
        // count.
        for (int record = 0; record < 60; ++record)
            keys.Add(responses->AddBlankRecord());
        QList<std::shared_ptr<QChooseOne>> chooseOne;
        for (const auto& entry : *template_->Questions()) {
            entry.item->AddTestData(*responses, keys, false, true, true);
            if (auto question = std::dynamic_pointer_cast<QChooseOne>(entry.item))
                chooseOne << question;
        }
        // The survey shares the questionnaire and the open connection, so the window reads the
        // very records filled above.
        auto survey = std::make_shared<VlmSurvey>(prompter, OpeningTest::idleOpening());
        survey->SetQuestionnaire(template_);
        survey->SetDataConnection(responses);

        // Set before Af_OpenConnection, so that the wizard's answers are ready when the survey is
        // opened.
        whenWizard([&](frmWizard& w) {
            w.txtOneAnswer->setText(name);
            finishWizard(w);
        });
        QPointer<frmPreso> window = new frmPreso(services);
        window->resize(900, 560);
        ASSERT_TRUE(window->Af_OpenConnection(survey));
        const PresentationContext p = window->context();
        for (const std::shared_ptr<QChooseOne>& question : std::as_const(chooseOne)) {
            SCOPED_TRACE(question->Heading().toStdString());
            // Slides are numbered from 1 and list rows from 0: slide 3 is row 2. A row still at -1
            // after the search means that the question has no chart slide.
            int row = -1;
            for (int n = 1; n <= p.state().SlideCount; ++n)
                if (p.state().slide(n).Kind == SlideKind::Chart
                    && p.state().slide(n).Title == QStringLiteral("Question ") + question->Heading())
                    row = n - 1;
            ASSERT_GE(row, 0) << titlesOf(*window).join(u'|').toStdString();
            window->lstTitles_Click(row);
            // The reference is to the view's own chart, so it is taken after the click on this
            // question's row and read before the next one.
            const ChartModel& chart = window->slideViews().chart();

            const QMap<QString, int> counts = answerCounts(file, question->DbHeading());
            int answered = 0;
            // The empty text and anything else that is not a positive number are left out: counts
            // of 10 for empty, 30 for "1" and 20 for "2" give 50 answered, so choice 1 stands at
            // 60 percent.
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.key().toInt() > 0)
                    answered += it.value();
            // Stops here on a question nobody answered, since the percentages below divide by this
            // number.
            ASSERT_GT(answered, 0);
            const std::shared_ptr<ChoiceCollection> choices = question->Choices();
            ASSERT_EQ(chart.seriesCount(), 1);
            ASSERT_EQ(chart.pointCount(), choices->Count());
            double total = 0;
            for (int i = 1; i <= choices->Count(); ++i) {
                const std::shared_ptr<ChoiceResponse>& choice = choices->Item(i);
                // A choice that no record holds is missing from the map and counts as 0, so its
                // point must be there with about 0 percent.
                const int count = counts.value(QString::number(choice->DbValue()));
                // With 17 of 52 this is 32.69; the slide's 33 is 0.31 away and passes.
                const double percent = 100.0 * count / answered;
                EXPECT_EQ(chart.pointLabel(i - 1), choice->DisplayText());
                // The slide shows whole percentages.
                EXPECT_LE(std::abs(chart.value(0, i - 1) - percent), 0.5)
                    << choice->DisplayText().toStdString() << ": " << count << " of " << answered;
                total += chart.value(0, i - 1);
            }
            // Each rounded value may be off by half a point, so the allowance grows with the
            // choices: three equal thirds show 33 each, and their sum of 99 is within 1.5 of 100.
            EXPECT_NEAR(total, 100, 0.5 * choices->Count());
            if (chartsChecked++ == 0)
                PresentationsTest::keepScreenshot(window->grab().toImage(), QStringLiteral("choose-one-chart.png"));
        }
        window->context().state().Modified = false;
        // The window goes first, then the survey; the connection is still held here and is closed
        // last, when neither needs it.
        delete window.data();
        survey.reset();
        responses->CloseConnection();
    }
    // One template may lack choose-one questions, but if all did, the loop would pass without
    // comparing a single chart.
    EXPECT_GT(chartsChecked, 0) << "the templates have choose-one questions";
}

} // namespace
