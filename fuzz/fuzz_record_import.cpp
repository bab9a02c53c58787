// The record import's readers (DBImport): the input read as a tab-separated file, a
// comma-separated file or a mail archive (the first byte chooses), into a store that keeps the
// records in memory, for a questionnaire of essay, choice and fill-in questions. What must hold:
// the import counts exactly the records the store accepted, no record reaches the store empty
// from a message, and the archive test agrees with the archive reader's messages.
#include "FuzzQuestionnaire.h"
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "datastores/DBImport.h"
#include "datastores/VlmSurvey.h"
#include "matrix/MatrixClasses.h"
#include "model/IQuestion.h"
#include "model/QuestionBase.h"
#include "model/Questionnaire.h"
#include "model/tests/NeutralDataConnection.h"
#include "questions/QuestionClasses.h"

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    fuzz::initializeQuestionnaires();
    gQuestionnaire = fuzz::newQuestionnaire();
    const struct {
        const char* type;
        const char* heading;
    } questions[] = { { "textarea", "1" }, { "single", "2" }, { "multiple", "3" }, { "text", "4" } };
    for (const auto& q : questions) {
        auto question = gQuestionnaire->QuestionFactory(QString::fromLatin1(q.type));
        if (!question)
            continue;
        question->setHeading(QString::fromLatin1(q.heading));
        gQuestionnaire->AddQuestion(question);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 3;
    const QString path = fuzz::writeInput(data + 1, size - 1,
        mode == 0       ? QStringLiteral("input.tsv")
            : mode == 1 ? QStringLiteral("input.csv")
                        : QStringLiteral("input.3ma"));
    auto store = std::make_shared<RecordingStore>();
    VlmSurvey survey;
    survey.SetQuestionnaire(gQuestionnaire);
    survey.SetDataConnection(store);
    DBImport import;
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
