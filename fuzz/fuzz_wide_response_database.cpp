// Wide response database files (JetDataConnection): the file opened by its header, its answer
// tables and fields indexed, the stored questionnaire read into a questionnaire through the
// registered classes, the first versions' questions rebuilt, the grid filled side by side by
// RecordId, duplicates found, and the first records and every field read back (the first also with
// the other fields of its table in one pass).
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "datastores/JetDataConnection.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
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
    ScriptedPrompter quiet; // no user: a refused file's box is answered at once
    JetDataConnection store(quiet);
    if (!store.OpenConnection(path))
        return 0;
    // No scanner publishing and no web environments: the store reads questions, not settings.
    const QuestionnaireServices services = ModelTest::testServices(std::make_shared<WebEnvironmentManager>());
    auto questionnaire = std::make_shared<Questionnaire>(services);
    store.GetQuestionnaire(*questionnaire);
    store.GetLegacyQuestionnaire(services);
    GridStore grid;
    store.FillGrid(grid);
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
    // The first field with the other fields of its table in one pass.
    if (grid.cols() > 2)
        store.GetFieldAnswers(grid.column(2).key, [](const QString&, FieldAnswers&&) {});
    return 0;
}
