// The fixture of the record import's tests: a questionnaire of four essays ("1", "2", "3", "7")
// and a choose-one question, a survey on a real file store in the test's folder, the import's
// hooks and the enterprise settings put back after each test.
#pragma once

#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "datastores/DBImport.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "files/AppProperties.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/QEssay.h"
#include "questions/tests/QuestionsTestSupport.h"

#include <optional>

class Import : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        for (const char* heading : { "1", "2", "3", "7" }) {
            auto essay = make<QEssay>(QStringLiteral("textarea"));
            essay->setHeading(QString::fromLatin1(heading));
            doc().AddQuestion(essay);
        }
        auto choice = chooseOne(
            { QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Maybe"), QStringLiteral("Never") });
        doc().AddQuestion(choice);
        dir = TestEnv::freshDir(QStringLiteral("import"));
        importHooks = {};
        mOldProperties = appProperties().filePath();
        appProperties().Initialize(dir + QStringLiteral("/enterprise.ini"));
    }
    void TearDown() override
    {
        appProperties().Initialize(mOldProperties);
        survey.reset();
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    QString path(const QString& name) const { return dir + u'/' + name; }

    // A new survey on a new store of the kind, named after the case.
    void openSurvey(const QString& name, bool deep = false)
    {
        survey.reset();
        survey.emplace(prompts(), OpeningTest::idleOpening());
        std::shared_ptr<IDataConnection> store;
        if (deep)
            store = std::make_shared<DeepJetConnection>(prompts(), ModelTest::testServices());
        else
            store = std::make_shared<JetDataConnection>(prompts());
        ASSERT_TRUE(store->CreateDatabase(doc(), path(name + QStringLiteral(".mdb"))));
        ASSERT_TRUE(store->OpenConnection(path(name + QStringLiteral(".mdb"))));
        survey->SetDataConnection(store);
        survey->SetQuestionnaire(mDoc);
    }

    // Every record as "field=value" of its fields with a value, in record order.
    QStringList records()
    {
        GridStore grid;
        survey->DataConnection()->FillGrid(grid, mDoc.get());
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r) {
            QStringList cells;
            for (int c = 2; c < grid.cols(); ++c)
                if (!grid.text(r, c).isEmpty())
                    cells.append(grid.column(c).key + u'=' + grid.text(r, c));
            out.append(cells.join(u'|'));
        }
        return out;
    }

    // What the store holds of the fields, record by record in key order, as stored.
    QList<QStringList> storedValues(const QStringList& fields)
    {
        GridStore grid;
        survey->DataConnection()->FillGrid(grid, mDoc.get());
        QList<QStringList> rows;
        for (int r = 1; r < grid.rows(); ++r) {
            const std::optional<FieldDictionary> record = survey->DataConnection()->GetRecord(grid.text(r, 1));
            EXPECT_TRUE(record);
            QStringList values;
            for (const QString& field : fields)
                values.append(record ? record->Item(field) : QString());
            rows.append(values);
        }
        return rows;
    }

    // What the grid shows of the fields, row by row: what its exports write (a tab in a value the
    // grid shows as four blanks).
    QList<QStringList> shownValues(const QStringList& fields)
    {
        GridStore grid;
        survey->DataConnection()->FillGrid(grid, mDoc.get());
        QList<QStringList> rows;
        for (int r = 1; r < grid.rows(); ++r) {
            QStringList values;
            for (const QString& field : fields)
                for (int c = 2; c < grid.cols(); ++c)
                    if (grid.column(c).key == field)
                        values.append(grid.text(r, c));
            rows.append(values);
        }
        return rows;
    }

    // The files chosen in the dialog, in order.
    void choose(const QStringList& files)
    {
        DBImport::Hooks hooks;
        hooks.multiFileOpen = [files](const QString&, const QString&, const QString&) {
            CoreCollection chosen;
            for (const QString& f : files)
                chosen.Add(f);
            return std::optional<CoreCollection>(chosen);
        };
        importHooks = hooks;
    }

    QString dir;
    std::optional<VlmSurvey> survey;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
    // The hooks every import of a case is made with (the dialog's files of choose()).
    DBImport::Hooks importHooks;
    QString mOldProperties;
};
