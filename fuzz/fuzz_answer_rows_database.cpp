// One-row-per-answer response database files (DeepJetConnection): the file opened by its header,
// the stored questionnaire read through the registered classes, the answers pivoted into the
// grid with the store's own questionnaire, duplicates found, the first records and every field
// read back (also every field in one pass over the answer rows, in parts too), and the survey
// object choosing the store of the file.
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/VlmSurvey.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/QuestionClasses.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("input.mdb"));
    ScriptedPrompter quiet; // no user: a refused file's box is answered at once, the conversion offered declined
    {
        // No scanner publishing and no web environments: the store reads questions, not settings.
        const QuestionnaireServices services = ModelTest::testServices(std::make_shared<WebEnvironmentManager>());
        DeepJetConnection store(quiet, services);
        if (!store.OpenConnection(path))
            return 0;
        auto questionnaire = std::make_shared<Questionnaire>(services);
        store.GetQuestionnaire(*questionnaire);
        GridStore grid;
        store.FillGrid(grid);
        GridStore withGiven;
        store.FillGrid(withGiven, questionnaire.get());
        store.DuplicateRecords();
        store.GetRecordCount();
        for (int row = 1; row < grid.rows() && row <= 3; ++row) {
            const QString key = grid.text(row, 1);
            store.GetRecord(key);
            store.GetRecordData(key);
        }
        for (int col = 2; col < grid.cols(); ++col) {
            const QString field = grid.column(col).key;
            store.GetFieldData(field);
            store.GetFieldDataAsDoubleArray(field);
            store.GetFieldAnswers(field);
        }
        // Every answer row in one pass, the first field's and those handed along, in one part
        // and in parts read at the same time.
        if (grid.cols() > 2)
            for (const int64_t rows : { DeepJetConnection::kRowsPerReadPart, int64_t(2) }) {
                store.setRowsPerReadPart(rows);
                store.GetFieldAnswers(grid.column(2).key, [](const QString&, FieldAnswers&&) {});
            }
    }
    VlmSurvey survey(quiet, OpeningTest::idleOpening());
    survey.Initialize(path);
    return 0;
}
