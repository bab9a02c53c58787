// Test records for a response store: blank records made by the store, then the answers of every
// question of the questionnaire written into them by the question itself, in questionnaire order.
// The work runs inside the store's batch under the progress window with Cancel.
#pragma once

#include <QString>
#include <optional>

class IDataConnection;
class Prompter;
class Questionnaire;

struct TestRecordChoice {
    int count = 100;
    bool equalDistribution = true; // else the answers are drawn at random
    bool includeNotAnswered = true;
    bool includeNotAsked = true;
};

// The number of records typed: a whole number from 0 to kMaxTestRecords, else none.
constexpr int kMaxTestRecords = 32767;
std::optional<int> TestRecordCount(const QString& text);

// Makes the records and gives them their answers. The first record the store cannot add ends the
// making with one message (through the prompter), and the questions get the records made before it. Cancel stops after
// the record or question being written; what was made stays. The number of records made.
int AddTestRecords(
    Prompter& prompts, IDataConnection& store, Questionnaire& questionnaire, const TestRecordChoice& choice);

// The texts the user reads.
extern const char* const kTestRecordsTitle; // "Insert Test Records"
extern const char* const kTestRecordCountText;
