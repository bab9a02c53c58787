// The record import's two ways for a tab-separated file (DBImport): the input read into a store
// that takes records by position, once the quick way (the file's bytes split in place, the
// records bound by position) and once the general way (record table by record table), each into
// a fresh store of one questionnaire of essay, choice, multiple-choice and fill-in questions. The
// first byte chooses the store: the wide file store or the one of one row per answer. What must
// hold: both ways store the same records, count the same and tell the user the same.
#include "FuzzQuestionnaire.h"
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "datastores/DBImport.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/IQuestion.h"
#include "model/QuestionBase.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/QuestionClasses.h"

#include <QFile>
#include <memory>

namespace {

std::shared_ptr<Questionnaire> gQuestionnaire;
QString gEmptyStores[2]; // a new store of each kind, copied for each input

struct Imported {
    QStringList records; // as the grid shows them
    int64_t added = 0;
    QStringList told; // every message shown
};

std::shared_ptr<IDataConnection> makeStore(bool deep, Prompter& prompter)
{
    if (deep)
        return std::make_shared<DeepJetConnection>(prompter, fuzz::questionnaireServices());
    return std::make_shared<JetDataConnection>(prompter);
}

Imported importFile(const QString& file, bool deep, bool byPosition)
{
    const QString database
        = fuzz::root() + (byPosition ? QStringLiteral("/quick.mdb") : QStringLiteral("/general.mdb"));
    QFile::remove(database);
    fuzz::require(QFile::copy(gEmptyStores[deep ? 1 : 0], database), "the empty store could not be copied");
    ScriptedPrompter quiet; // no user: every question gets the answer that ends it
    std::shared_ptr<IDataConnection> store = makeStore(deep, quiet);
    fuzz::require(store->OpenConnection(database), "the store did not open");
    VlmSurvey survey(quiet, OpeningTest::idleOpening());
    survey.SetQuestionnaire(gQuestionnaire);
    survey.SetDataConnection(store);
    Imported imported;
    {
        DBImport import(quiet);
        import.Survey = &survey;
        import.ByPosition = byPosition;
        import.AddFileSeperated(file, true);
        imported.added = import.RecordsAdded();
    }
    fuzz::require(imported.added == store->GetRecordCount(), "the import's count differs from the store's records");
    GridStore grid;
    store->FillGrid(grid, gQuestionnaire.get());
    for (int r = 1; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 2; c < grid.cols(); ++c)
            cells.append(grid.text(r, c));
        imported.records.append(cells.join(u'\t'));
    }
    for (const PromptMessage& message : quiet.messages())
        imported.told.append(message.text);
    store->CloseConnection();
    return imported;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    fuzz::initializeQuestionnaires();
    gQuestionnaire = fuzz::importQuestionnaire();
    ScriptedPrompter quiet; // no user
    for (const bool deep : { false, true }) {
        gEmptyStores[deep ? 1 : 0]
            = fuzz::root() + (deep ? QStringLiteral("/empty-deep.mdb") : QStringLiteral("/empty.mdb"));
        if (!makeStore(deep, quiet)->CreateDatabase(*gQuestionnaire, gEmptyStores[deep ? 1 : 0]))
            return 1;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool deep = (data[0] & 1) != 0;
    const QString file = fuzz::writeInput(data + 1, size - 1, QStringLiteral("input.tsv"));
    const Imported quick = importFile(file, deep, true);
    const Imported general = importFile(file, deep, false);
    fuzz::require(quick.added == general.added, "the two ways count different records");
    fuzz::require(quick.records == general.records, "the two ways store different records");
    fuzz::require(quick.told == general.told, "the two ways tell the user different things");
    return 0;
}
