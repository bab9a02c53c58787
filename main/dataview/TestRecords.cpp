/*
 * Fills a response store with test data in two passes: blank records first, collecting their keys,
 * then each question writes its answers for all those keys at once. Both passes share one progress
 * bar and one store batch, which stays open until the function is left. The count typed by the
 * user is checked separately, before a choice is made from it.
 */
#include "dataview/TestRecords.h"

#include "host/AppProgress.h"
#include "host/CoreCollection.h"
#include "host/CountedText.h"
#include "host/Prompter.h"
#include "model/IDataConnection.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"

const char* const kTestRecordsTitle = "Insert Test Records";
const char* const kTestRecordCountText = "The number of records must be a whole number from 0 to 32767.";

// The length is checked before the conversion, so toInt sees at most 99999 and cannot overflow.
// Leading zeros count towards the five characters: "00012" gives 12, "000012" gives none.
std::optional<int> TestRecordCount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 5)
        return std::nullopt;
    // Signs and digits of other scripts are refused here, so "+5" gives none.
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    const int n = t.toInt();
    if (n > kMaxTestRecords)
        return std::nullopt;
    return n;
}

int AddTestRecords(
    Prompter& prompts, IDataConnection& store, Questionnaire& questionnaire, const TestRecordChoice& choice)
{
    const std::shared_ptr<QuestionList> questions = questionnaire.Questions();
    const int questionCount = questions ? questions->Count() : 0;
    // The bar counts answers written: a record made counts as much as one question's answer
    // to it, so each question moves the bar by its share of the work (and the window sees a
    // press of Cancel after every question), not by one step among the records.
    const int64_t total = int64_t(choice.count) * (1 + questionCount);
    AppProgress progress(QLatin1String(kTestRecordsTitle), QStringLiteral("Adding the records"), true);
    store.BeginBatch();
    // Closes the batch on every way out, the early return on Cancel included. Being declared after
    // the progress window, it runs before that window goes.
    struct End {
        IDataConnection& store;
        ~End() { store.EndBatch(); }
    } end { store };
    CoreCollection keys;
    for (int i = 0; i < choice.count; ++i) {
        const QString key = store.AddBlankRecord();
        if (key.isEmpty()) {
            prompts.message({ QStringLiteral("The database refused to add another record: %1 of %2 made; those "
                                             "made are given their answers.")
                                  .arg(keys.Count())
                                  .arg(CountedText(choice.count, u"test record", u"test records")),
                QLatin1String(kTestRecordsTitle), PromptIcon::Warning });
            break;
        }
        keys.Add(key);
        progress.step(keys.Count(), total);
        // Cancel here skips the second pass, so the records made stay blank; a refusal above only
        // leaves the loop and the answers still follow.
        if (progress.cancelled())
            return keys.Count();
    }
    progress.setMessage(QStringLiteral("Writing the answers"));
    const int64_t made = keys.Count();
    int64_t done = 0;
    if (questions)
        for (const auto& entry : *questions) {
            entry.item->AddTestData(
                store, keys, choice.equalDistribution, choice.includeNotAnswered, choice.includeNotAsked);
            // The total is reckoned again from the records really made, so the bar still ends full
            // after a refusal. With 60 of 100 made and 4 questions, the first question moves it to
            // 120 of 300.
            progress.step(made * (1 + ++done), made * (1 + questionCount));
            if (progress.cancelled())
                break;
        }
    return keys.Count();
}
