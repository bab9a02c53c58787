// The response window's test fixture: a wide response database file of the test's own with a
// choose-one question (codes 1, 10 and 21 for "Yes, very much", "Yes" and "No"), an essay and a
// fill-in, plus two columns no question owns ("Extra" and "Time_Submitted"), five records, and the
// survey opened on it; the grid filled as the window fills it. A trigger of the database refuses
// the value "refused" in any field, as a store that refuses a write does.
#pragma once

#include "datastores/DbConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "datastores/tests/StoreClassRegistration.h"
#include "datastores/tests/StoreTestSupport.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "model/IDataConnection.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <memory>
#include <optional>

namespace DataViewTest {

class ResponseStoreFixture : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        auto choice = make<QChooseOne>(QStringLiteral("single"));
        choice->setHeading(QStringLiteral("Q1"));
        choice->ChoiceList()->AddChoice(QStringLiteral("Yes, very much"), 1);
        choice->ChoiceList()->AddChoice(QStringLiteral("Yes"), 10);
        choice->ChoiceList()->AddChoice(QStringLiteral("No"), 21);
        doc().AddQuestion(choice);
        auto essay = make<QEssay>(QStringLiteral("textarea"));
        essay->setHeading(QStringLiteral("Q2"));
        doc().AddQuestion(essay);
        auto name = fillIn({ QStringLiteral("Name") });
        name->setHeading(QStringLiteral("Q3"));
        doc().AddQuestion(name);
        dir = TestEnv::freshDir(QStringLiteral("responses"));
        oldPrompter = setPrompter(&prompts);
    }
    void TearDown() override
    {
        survey.reset();
        setPrompter(oldPrompter);
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // The field names of the three questions, in column order.
    QStringList fieldNames()
    {
        QStringList names;
        const auto fields = doc().FieldData();
        for (int i = 1; i <= fields->Count(); ++i)
            names.append(fields->key(i));
        return names;
    }

    // The database file with `records` records: record n holds the choice (1, 10, 21 in turn), an
    // essay text, a name, and "x<n>" in Extra.
    QString makeDatabase(int records = 5, const QString& name = QStringLiteral("responses.mdb"))
    {
        path = dir + u'/' + name;
        {
            JetDataConnection store(prompts);
            EXPECT_TRUE(store.CreateDatabase(doc(), path));
            EXPECT_TRUE(store.OpenConnection(path));
            const QStringList names = fieldNames();
            for (int n = 1; n <= records; ++n) {
                FieldDictionary record;
                record.Add(names.at(0), QString::number(n % 3 == 1 ? 1 : n % 3 == 2 ? 10 : 21));
                record.Add(names.at(1), QStringLiteral("Essay of record %1").arg(n));
                record.Add(names.at(2), QStringLiteral("Name %1").arg(n));
                EXPECT_TRUE(store.AddRecord(record));
            }
            store.CloseConnection();
        }
        DbConnection db;
        db.openFile(path, false);
        db.execute(QStringLiteral("ALTER TABLE Answers0 ADD COLUMN Extra VARCHAR(255)"));
        db.execute(QStringLiteral("ALTER TABLE Answers0 ADD COLUMN Time_Submitted VARCHAR(255)"));
        db.execute(QStringLiteral("UPDATE Answers0 SET Extra = 'x' || RecordId, Time_Submitted = '2026-12-14'"));
        QString refuse = QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Answers0 WHEN ");
        QStringList tests;
        for (const QString& field : fieldNames())
            tests.append(QLatin1String("NEW.") + db.quote(field) + QLatin1String(" = 'refused'"));
        refuse += tests.join(QLatin1String(" OR ")) + QLatin1String(" BEGIN SELECT RAISE(ABORT, 'refused'); END");
        db.execute(refuse);
        return path;
    }

    // Opens the survey on the file and fills the grid.
    void open()
    {
        survey = std::make_shared<VlmSurvey>(prompts, OpeningTest::idleOpening());
        ASSERT_TRUE(survey->Initialize(path));
        survey->DataConnection()->FillGrid(grid, survey->GetQuestionnaire().get());
    }

    // The stored value of a field of a record, read by the test's own query.
    QString stored(const QString& key, const QString& field)
    {
        DbConnection db;
        db.openFile(path, false);
        const auto rows = StoreTest::rowsOf(db,
            QLatin1String("SELECT ") + db.quote(field) + QLatin1String(" FROM Answers0 WHERE RecordId = ?"),
            { key.toLongLong() });
        return rows.isEmpty() ? QStringLiteral("<no record>") : rows.first().first();
    }

    int column(const QString& key) const
    {
        for (int c = 0; c < grid.cols(); ++c)
            if (grid.column(c).key == key)
                return c;
        return -1;
    }

    QString dir;
    QString path;
    GridStore grid;
    std::shared_ptr<VlmSurvey> survey;
    ScriptedPrompter prompts;
    Prompter* oldPrompter = nullptr;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

} // namespace DataViewTest
