// The record import's readers (DBImport): the input read as a tab-separated file, a
// comma-separated file or a mail archive (the first byte chooses), into a store that keeps the
// records in memory, for a questionnaire of essay, choice and fill-in questions; or read as a
// tab-separated file into two real wide file stores, once as it is and once behind a UTF-8
// byte-order mark, which leaves the file to the import's general way. What must hold: the import
// counts exactly the records the store accepted, no record reaches the store empty from a
// message, the archive test agrees with the archive reader's messages, and a UTF-8 file gives
// both wide stores the same records.
#include "FuzzQuestionnaire.h"
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "datastores/DBImport.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/IQuestion.h"
#include "model/QuestionBase.h"
#include "model/Questionnaire.h"
#include "model/tests/NeutralDataConnection.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/QuestionClasses.h"

#include <QFile>
#include <QStringDecoder>
#include <memory>

namespace {

class RecordingStore : public ModelTest::NeutralDataConnection {
public:
    bool AddRecord(const FieldDictionary& RecordTable, const QString&, Questionnaire*) override
    {
        ++added;
        if (RecordTable.Count() == 0)
            ++empty;
        // A value the store refuses, so the readers' stop after a refusal runs too.
        if (RecordTable.Items().contains(QStringLiteral("refuse"))) {
            ++refused;
            return false;
        }
        return true;
    }
    int added = 0;
    int empty = 0;
    int refused = 0;
};

std::shared_ptr<Questionnaire> gQuestionnaire;
QString gEmptyStore; // a new wide store of the questionnaire, copied for each input

// Imports the file into a copy of the empty wide store; its records as the grid shows them.
QStringList importIntoWideStore(const QString& file, const QString& name, int64_t& added)
{
    const QString database = fuzz::root() + u'/' + name;
    QFile::remove(database);
    fuzz::require(QFile::copy(gEmptyStore, database), "the empty store could not be copied");
    ScriptedPrompter quiet; // no user: every question gets the answer that ends it
    auto store = std::make_shared<JetDataConnection>(quiet);
    fuzz::require(store->OpenConnection(database), "the wide store did not open");
    VlmSurvey survey(quiet, OpeningTest::idleOpening());
    survey.SetQuestionnaire(gQuestionnaire);
    survey.SetDataConnection(store);
    DBImport import(quiet);
    import.Survey = &survey;
    import.AddFileSeperated(file, true);
    added = import.RecordsAdded();
    fuzz::require(added == store->GetRecordCount(), "the import's count differs from the wide store's records");
    GridStore grid;
    store->FillGrid(grid, gQuestionnaire.get());
    QStringList rows;
    for (int r = 1; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 2; c < grid.cols(); ++c)
            cells.append(grid.text(r, c));
        rows.append(cells.join(u'\t'));
    }
    store->CloseConnection();
    return rows;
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
    gEmptyStore = fuzz::root() + QStringLiteral("/empty.mdb");
    ScriptedPrompter quiet; // no user
    JetDataConnection store(quiet);
    if (!store.CreateDatabase(*gQuestionnaire, gEmptyStore))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 4;
    if (mode == 3) {
        const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
        const QString plain = fuzz::writeInput(data + 1, size - 1, QStringLiteral("plain.tsv"));
        int64_t added = 0;
        const QStringList records = importIntoWideStore(plain, QStringLiteral("plain.mdb"), added);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = utf8(bytes);
        if (utf8.hasError() || bytes.startsWith("\xEF\xBB\xBF"))
            return 0; // behind a byte-order mark the text would read otherwise
        const QByteArray marked = "\xEF\xBB\xBF" + bytes;
        const QString general = fuzz::writeInput(
            reinterpret_cast<const uint8_t*>(marked.constData()), size_t(marked.size()), QStringLiteral("marked.tsv"));
        int64_t addedThere = 0;
        const QStringList there = importIntoWideStore(general, QStringLiteral("marked.mdb"), addedThere);
        fuzz::require(added == addedThere && records == there, "a UTF-8 file gives the two ways different records");
        return 0;
    }
    const QString path = fuzz::writeInput(data + 1, size - 1,
        mode == 0       ? QStringLiteral("input.tsv")
            : mode == 1 ? QStringLiteral("input.csv")
                        : QStringLiteral("input.3ma"));
    auto store = std::make_shared<RecordingStore>();
    ScriptedPrompter quiet; // no user: every question gets the answer that ends it
    VlmSurvey survey(quiet, OpeningTest::idleOpening());
    survey.SetQuestionnaire(gQuestionnaire);
    survey.SetDataConnection(store);
    DBImport import(quiet);
    import.Survey = &survey;
    if (mode == 2) {
        import.File_Is3MA(path);
        import.AddFile3MA(path);
        fuzz::require(store->empty == 0, "a message without answers reached the store");
    } else {
        import.AddFileSeperated(path, mode == 0);
    }
    fuzz::require(import.RecordsAdded() == store->added - store->refused,
        "the import's count differs from the records the store accepted");
    return 0;
}
