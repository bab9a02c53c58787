// The survey properties' corrections of the project ID and the table name, the enable rules and
// the recipient questions of the respondent e-mail.
#include "WebGenTestSupport.h"

#include "webgen/WebPropertiesRules.h"

using namespace WebPropertiesRules;

namespace {

// The new caret is the length of what remains of the text in front of the old one. For "ab:c/d"
// with the caret at 6, four characters remain, so it moves to 4; for "A:B" at 2 only "A" is in
// front, so it moves to 1.
TEST(WebPropertiesRules, ProjectIdIsUpperCasedWithoutTheCharactersOfPaths)
{
    struct Case {
        QString typed;
        int caret;
        Corrected expected;
    };
    // clang-format off
    const Case cases[] = {
        { "ab:c/d",                 6, { "ABCD", 4 } },
        { "a\"b|c\"|",              7, { "ABC", 3 } },
        { "\\/:*?\"<>|",            9, { "", 0 } },
        { "x-1 y.z",                7, { "X-1 Y.Z", 7 } },
        // A refused character typed in the middle: the caret stays behind what was typed before.
        { "A:B",                    2, { "AB", 1 } },
        { "AB",                     0, { "AB", 0 } },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(correctProjectId(c.typed, c.caret), c.expected) << c.typed.toStdString();
}

// Spaces become underscores, other refused characters are removed, and digits at the front are
// dropped. "2024 results" loses its digits, and the underscore made from the space then ends the
// stripping: "_RESULTS". For "-1a" the hyphen has to go first, or the 1 behind it would be left
// leading the name.
TEST(WebPropertiesRules, TableNameKeepsOnlyLettersDigitsAndUnderscores)
{
    struct Case {
        QString typed;
        int caret;
        Corrected expected;
    };
    // clang-format off
    const Case cases[] = {
        { "2024 results",           12, { "_RESULTS", 8 } },
        { "2024",                   4,  { "", 0 } },
        { "results 2024",           12, { "RESULTS_2024", 12 } },
        // Hyphens, points, accents, quotes and semicolons would change the statements the
        // name is used in.
        { QString::fromUtf8("a-b.é;c"), 7, { "ABC", 3 } },
        { "x'; drop table y; --",   20, { "X_DROP_TABLE_Y_", 15 } },
        // Digits brought to the front by removed characters go too.
        { "-1a",                    3,  { "A", 1 } },
        { "ab;c",                   3,  { "ABC", 2 } },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(correctTableName(c.typed, c.caret), c.expected) << c.typed.toStdString();
}

// A text field is enabled only while its own option is both available and ticked. Handling 1 and 2
// offer the TSV file, and only 1 offers the table, so a tick in "table" under handling 2 enables
// nothing. The e-mail address depends on its tick alone, whatever the handling.
TEST(WebPropertiesRules, CollectionOptionsFollowTheResponseHandling)
{
    struct Case {
        int handling;
        bool send, tsv, table;
        CollectionState expected; // e-mail address, StoreToTSV, file name, StoreToTable, table name
    };
    // clang-format off
    const Case cases[] = {
        { 0, true,  true,  true,  { true,  false, false, false, false } },
        { 3, false, true,  true,  { false, false, false, false, false } },
        { 2, true,  true,  true,  { true,  true,  true,  false, false } },
        { 2, false, false, true,  { false, true,  false, false, false } },
        { 1, false, true,  true,  { false, true,  true,  true,  true } },
        { 1, true,  false, false, { true,  true,  false, true,  false } },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(collectionRule(c.handling, c.send, c.tsv, c.table), c.expected) << c.handling;
}

// Types 1 and 2 can be chosen only with handling 1 and a table. Given both, the resume box belongs
// to type 0 and the secure message to types 1 and 2, while -1, no type selected, gets neither. The
// update message follows "prevent" alone, which is why it shows even under handling 2.
TEST(WebPropertiesRules, SurveyTypesNeedTheSurveyProcessorAndATable)
{
    struct Case {
        int handling;
        bool table;
        int type;
        bool prevent;
        SurveyTypeState expected; // options 1 and 2, resume box, secure message, update message
    };
    // clang-format off
    const Case cases[] = {
        { 1, true,  0,  false, { true,  true,  false, false } },
        { 1, true,  1,  true,  { true,  false, true,  true } },
        { 1, true,  2,  false, { true,  false, true,  false } },
        { 1, false, 1,  false, { false, false, false, false } },
        { 2, true,  0,  true,  { false, false, false, true } },
        { 0, true,  2,  false, { false, false, false, false } },
        { 1, true,  -1, false, { true,  false, false, false } },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(surveyTypeRule(c.handling, c.table, c.type, c.prevent), c.expected)
            << c.handling << " " << c.table << " " << c.type;
}

// Options 0, 3 and 4 each enable one thing of their own. Options 1 and 2, and -1 for none
// selected, enable nothing.
TEST(WebPropertiesRules, ConfirmationTagLineAndRespondentEmail)
{
    // clang-format off
    const std::pair<int, ConfirmationState> cases[] = {
        { 0,  { true,  false, false } },
        { 1,  { false, false, false } },
        { 2,  { false, false, false } },
        { 3,  { false, true,  false } },
        { 4,  { false, false, true } },
        { -1, { false, false, false } },
    };
    // clang-format on
    for (const auto& [option, expected] : cases)
        EXPECT_EQ(confirmationRule(option), expected) << option;
    // Only the value 2 opens the custom tag line.
    EXPECT_FALSE(customTagLineEnabled(0));
    EXPECT_FALSE(customTagLineEnabled(1));
    EXPECT_TRUE(customTagLineEnabled(2));
    EXPECT_TRUE(respondentEmailEnabled(true));
    EXPECT_FALSE(respondentEmailEnabled(false));
}

// These rules read a questionnaire and the environment manager, so they need the fixture; the
// tests above work on plain values.
class Recipients : public WebGenTest::Fixture { };

TEST_F(Recipients, OneEntryPerTextFieldOfEveryFillInQuestion)
{
    // The empty entry is there even without questions, so "no recipient" can be picked at any
    // time.
    EXPECT_EQ(emailQuestionEntries(doc()), QStringList { QString() });
    auto one = chooseOne({ "Yes", "No" });
    one->setHeading(QStringLiteral("1"));
    doc().AddQuestion(one);
    addFillIn(QStringLiteral("3"), 2);
    // A fill-in without fields adds no entry, just like the choose-one question above.
    addFillIn(QStringLiteral("4"), 0);
    addFillIn(QStringLiteral("7"), 1);
    // Entries follow the order of the questions and are made of the heading and the field's number
    // from 1, so field 2 of question 3 is "Q3_2".
    EXPECT_EQ(emailQuestionEntries(doc()), QStringList({ QString(), "Q3_1", "Q3_2", "Q7_1" }));
}

TEST_F(Recipients, EnvironmentRuleOffersAddForTheQuestionnairesOwnEnvironment)
{
    // The lookup ignores case: "office" finds the manager's "Office", with its handling 1 and the
    // caption for an environment that is already on file.
    EnvironmentChoice office = environmentRule(manager(), QStringLiteral("office"), props());
    EXPECT_EQ(office.buttonCaption, QStringLiteral("Edit"));
    EXPECT_EQ(office.handling, 1);
    EXPECT_EQ(environmentRule(manager(), QStringLiteral("Mailto"), props()).handling, 3);

    auto own = std::make_shared<WebEnvironment>();
    own->Name = QStringLiteral("Private");
    own->ResponseHandling = ResponseFormHandler;
    // Has to be set before the rule is asked, since the manager doesn't know "Private" and the
    // handling can only come from the questionnaire's own environment.
    props().setEnvironment(own);
    EnvironmentChoice added = environmentRule(manager(), QStringLiteral("Private"), props());
    EXPECT_EQ(added.buttonCaption, QStringLiteral("Add"));
    EXPECT_EQ(added.handling, 2);
}

} // namespace
