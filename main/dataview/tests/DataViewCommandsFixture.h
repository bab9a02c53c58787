// The data-view commands' test fixture: a questionnaire of one fill-in question with two fields,
// the commands' dialogs and programs scripted (the file to save, the recent file chosen, the
// database window and the programs that open a file), and the grids the tests work on.
#pragma once

#include "dataview/DataViewCommands.h"

#include "appenv/ApplicationBranding.h"
#include "datastores/DbConnection.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/VlmSurvey.h"
#include "datastores/tests/StoreClassRegistration.h"
#include "host/CoreCollection.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

namespace DataViewTest {

// A store whose duplicates are given by the test.
class GivenDuplicates : public DeepJetConnection {
public:
    using DeepJetConnection::DeepJetConnection;
    CoreCollection keys;
    CoreCollection DuplicateRecords() override { return keys; }
};

class DataViewCommands : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        hooks = dataViewCommandDefaults(prompts(), OpeningTest::idleOpening());
        hooks.saveFile = [this](const QString& title, const QString& types, const QString&) {
            saveTitles.append(title + u'|' + types);
            return saveAnswer;
        };
        hooks.chooseRecent = [this](const QString&, const QString&, const QString&) { return recentAnswer; };
        hooks.openDatabaseWindow = [this](const QString& location) { opened.append(location); };
        hooks.openWithProgram = [this](const QString& file) {
            programFiles.append(file);
            programBytes.append(TestEnv::readBytes(file));
            return true;
        };
        hooks.programRegistered = [this](const QString& extension) { return registered.contains(extension); };
        dir = TestEnv::freshDir(QStringLiteral("commands"));
        auto q = fillIn({ QStringLiteral("Age"), QStringLiteral("Name") });
        q->setHeading(QStringLiteral("Q"));
        doc().AddQuestion(q);
    }
    void TearDown() override
    {
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // The questionnaire saved as a file; its path.
    QString saveQuestionnaire(const QString& name)
    {
        const QString path = dir + u'/' + name;
        EXPECT_TRUE(doc().XmlSave(prompts(), path, false));
        return path;
    }

    // A grid of the given record keys in column 1 and one value column.
    static GridStore gridOf(const QStringList& keys)
    {
        GridStore grid;
        grid.resize(int(keys.size()) + 1, 4);
        grid.setText(0, 1, QStringLiteral("RecordId"));
        grid.setText(0, 2, QStringLiteral("Name"));
        grid.setText(0, 3, QStringLiteral("Town"));
        for (int r = 1; r <= keys.size(); ++r) {
            grid.setText(r, 1, keys.at(r - 1));
            grid.setText(r, 2, QStringLiteral("Ann, \"A\""));
            grid.setText(r, 3, QStringLiteral("Rome"));
        }
        return grid;
    }

    static bool red(const GridStore& grid, int row)
    {
        for (int c = 1; c < grid.cols(); ++c) {
            const GridCellFormat* format = grid.format(row, c);
            if (!format || !format->isSet(GridCellFormat::ForeColor) || format->foreColor != 0x0000FF)
                return false;
        }
        return true;
    }

    // A survey on a new one-row-per-answer response database beside the questionnaire, and its
    // grid of two records (41, "Ann, \"A\"") and (42, "Bea"), the second row hidden.
    void makeTwoRecordSurvey(VlmSurvey& survey, GridStore& grid)
    {
        const QString mdb = dir + "/Survey.mdb";
        {
            DeepJetConnection made(prompts(), ModelTest::testServices());
            ASSERT_TRUE(made.CreateDatabase(doc(), mdb));
        }
        ASSERT_TRUE(survey.Initialize(mdb));
        ASSERT_TRUE(survey.DataConnection());
        survey.DataConnection()->FillGrid(grid, survey.GetQuestionnaire().get());
        grid.resize(3, grid.cols());
        grid.setText(1, 1, "1");
        grid.setText(1, 2, "41");
        grid.setText(1, 3, "Ann, \"A\"");
        grid.setText(2, 1, "2");
        grid.setText(2, 2, "42");
        grid.setText(2, 3, "Bea");
        grid.rowProps(2).hidden = true; // hidden rows are saved too
    }

    QString dir;
    QString saveAnswer;
    QString recentAnswer;
    QStringList saveTitles;
    QStringList opened;
    QStringList programFiles;
    QList<QByteArray> programBytes;
    QStringList registered;
    // What the commands are handed: the working defaults (over the scripted prompter) with the
    // dialogs and programs scripted.
    DataViewCommandHooks hooks;

private:
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

} // namespace DataViewTest
