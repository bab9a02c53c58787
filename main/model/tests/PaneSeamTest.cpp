// What the property pane's views share without the pane: the picture of a question type, the
// rows of a list, the destination list of a question and of its choices, and the scanner id of
// the question a destination leads to.
#include "QuestionnaireTestSupport.h"
#include "RecordingPane.h"

#include "model/PaneRowList.h"
#include "model/PaneViewParts.h"
#include "model/QuestionTypeIcon.h"
#include "model/ScannerServices.h"

namespace {

using namespace ModelTest;

// Among these cases the scanner number changes the picture of "text" alone: 0 gives 3, 1 gives 7,
// 2 and 3 share 6, and 4 gives 0. The type is compared exactly, so "Single" falls to 0 as an empty
// type does.
TEST(PaneSeam, QuestionTypePictures)
{
    struct Case {
        const char* type;
        int scanner;
        int picture;
    };
    // clang-format off
    const Case cases[] = {
        { "single", 9, 1 }, { "multiple", 0, 2 }, { "text", 0, 3 }, { "text", 1, 7 }, { "text", 2, 6 },
        { "text", 3, 6 }, { "text", 4, 0 }, { "textarea", 0, 4 }, { "matrix", 2, 5 }, { "Single", 0, 0 },
        { "", 0, 0 },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(QuestionTypeIcon(QString::fromLatin1(c.type), c.scanner), c.picture) << c.type << " " << c.scanner;
}

TEST(PaneSeam, RowsKeepTheirCellsOutlinePictureAndColour)
{
    PaneRowList rows;
    // A tab parts the cells, so this row gets four. The text of the next row starts with a tab,
    // which leaves its cell 0 empty and puts "State" into cell 1.
    rows.addItem(QStringLiteral("5\t0\t0\t5*"));
    rows.addItem(QStringLiteral("\tState"));
    rows.setOutline(0, 2);
    rows.setPicture(0, 1);
    rows.setTextColor(0, 255);
    rows.setBold(1, true);
    EXPECT_EQ(rows.Rows(), 2);
    EXPECT_EQ(rows.cell(0, 3), QStringLiteral("5*"));
    EXPECT_EQ(rows.cell(1, 2), QString()) << "a cell beyond the row's texts is empty";
    EXPECT_TRUE(rows.row(0).node);
    EXPECT_EQ(rows.row(0).level, 2);
    EXPECT_EQ(rows.row(0).color, 255);
    EXPECT_FALSE(rows.row(1).node);
    EXPECT_TRUE(rows.row(1).bold);
    EXPECT_EQ(rows.findRow(QStringLiteral("STATE"), 1), 1) << "found ignoring case";
    EXPECT_EQ(rows.findRow(QStringLiteral("Stat"), 1), -1) << "the whole text";
    // The pane's picture list has no picture 0: the unknown type's picture is refused.
    EXPECT_EQ(TestEnv::errorOf([&] { rows.setPicture(1, 0); }), 380);
    EXPECT_EQ(rows.row(1).picture, 0);
    // Rows count from 0, so with two rows the index 2 is already one past the end and raises error
    // 9.
    EXPECT_EQ(TestEnv::errorOf([&] { rows.setOutline(2, 1); }), 9);
}

class PaneParts : public QuestionnaireFixture {
protected:
    // Questions 1 to 6 in order; the properties of each as the case needs.
    std::shared_ptr<StandInQuestion> add(const QString& heading)
    {
        auto q = question(heading);
        doc().AddQuestion(q);
        return q;
    }
};

TEST_F(PaneParts, TheDestinationListOffersTheShownQuestionsAfterOne)
{
    add(QStringLiteral("1"));
    add(QStringLiteral("2"))->Properties()->HideQuestion = true;
    add(QStringLiteral("3"));
    auto last = add(QStringLiteral("4"));
    IQuestion& first = *doc().Questions()->Item(1);

    // Question 2 is hidden and question 1 is the one asked about, so the list starts at Q3. "End"
    // closes it and is all that is left for the last question.
    PaneDestinations list = Pane_DestinationList(doc(), first, PaneDestinationKind::Question);
    EXPECT_EQ(list.entries, QStringList({ "Q3", "Q4", "End" }));
    EXPECT_EQ(list.fallback, 0);
    list = Pane_DestinationList(doc(), *last, PaneDestinationKind::Question);
    EXPECT_EQ(list.entries, QStringList({ "End" }));
    EXPECT_EQ(list.fallback, 0);
    // A choice's list begins with "(None)", the loop parent follows, and the fall-back is the
    // last of those.
    first.Properties()->ACLoopParent = QStringLiteral("Q9");
    list = Pane_DestinationList(doc(), first, PaneDestinationKind::Choice);
    EXPECT_EQ(list.entries, QStringList({ "(None)", "Q9", "Q3", "Q4", "End" }));
    EXPECT_EQ(list.fallback, 1);
    // Without "(None)" the loop parent moves to index 0, so the same fall-back index 1 now means
    // Q3, the next shown question, and no longer Q9.
    list = Pane_DestinationList(doc(), first, PaneDestinationKind::Question);
    EXPECT_EQ(list.entries, QStringList({ "Q9", "Q3", "Q4", "End" }));
    EXPECT_EQ(list.fallback, 1);
}

TEST_F(PaneParts, AStoredDestinationThatCannotBeShownIsEmptied)
{
    add(QStringLiteral("1"));
    add(QStringLiteral("2"))->Properties()->HideQuestion = true;
    auto third = add(QStringLiteral("3"));
    add(QStringLiteral("4"));
    struct Case {
        const char* stored;
        const char* shown;
        const char* kept;
    };
    // The list for question 3 holds just Q4 and "End". A hidden question, an earlier one, question
    // 3 itself and the wrongly cased "q4" are not in it, so the combo shows the fall-back Q4 while
    // the stored text becomes empty. An empty text stays empty: showing the fall-back does not
    // store it.
    const Case cases[] = {
        { "", "Q4", "" },
        { "Q2", "Q4", "" },
        { "Q1", "Q4", "" },
        { "Q3", "Q4", "" },
        { "End", "End", "End" },
        { "Q4", "Q4", "Q4" },
        { "q4", "Q4", "" },
    };
    for (const Case& c : cases) {
        RecordingPane pane;
        QString destination = QString::fromLatin1(c.stored);
        Pane_ShowDestination(pane, QStringLiteral("QuestionDestinationCombo"),
            QStringLiteral("QuestionDestinationLabel"), doc(), *third, destination, PaneDestinationKind::Question);
        EXPECT_EQ(pane.shownText(QStringLiteral("QuestionDestinationCombo")), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(destination, QString::fromLatin1(c.kept)) << c.stored;
        EXPECT_TRUE(pane.enabled(QStringLiteral("QuestionDestinationLabel")));
    }
}

TEST_F(PaneParts, TheScannerVariantShowsTheScannersNextQuestion)
{
    appData().IsDOZedorid = true;
    QStringList asked;
    ScannerServices scanner;
    scanner.ACNextQuestion = [&](Questionnaire&, const QString& heading, const QString& destination) {
        asked.append(heading + u'>' + destination);
        return destination.isEmpty() ? QStringLiteral("2") : QStringLiteral("3");
    };
    // The questionnaire is made with the scanner's services; a second one without them.
    const auto madeWith = [&](ScannerServices services) {
        mDoc = std::make_shared<Questionnaire>(testServices(std::move(services)));
        auto first = add(QStringLiteral("1"));
        add(QStringLiteral("2"));
        add(QStringLiteral("3"));
        return first;
    };
    auto first = madeWith(scanner);
    struct Case {
        const char* stored;
        const char* shown;
        const char* kept;
    };
    // "Q7" names no question here, yet it is kept, since the service gives an answer to show: the
    // combo reads Q3 while the stored text stays Q7.
    for (const Case& c : { Case { "", "Q2", "" }, Case { "Q7", "Q3", "Q7" }, Case { "End", "End", "End" } }) {
        RecordingPane pane;
        QString destination = QString::fromLatin1(c.stored);
        Pane_ShowDestination(pane, QStringLiteral("QuestionDestinationCombo"),
            QStringLiteral("QuestionDestinationLabel"), doc(), *first, destination, PaneDestinationKind::Question);
        EXPECT_EQ(pane.shownText(QStringLiteral("QuestionDestinationCombo")), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(destination, QString::fromLatin1(c.kept)) << c.stored;
    }
    EXPECT_EQ(asked, QStringList({ "1>", "1>Q7" })) << "\"End\" is shown as it is";
    // Without the service the stored destination cannot be shown.
    first = madeWith(ScannerServices {});
    RecordingPane pane;
    QString destination = QStringLiteral("Q3");
    Pane_ShowDestination(pane, QStringLiteral("QuestionDestinationCombo"), QStringLiteral("QuestionDestinationLabel"),
        doc(), *first, destination, PaneDestinationKind::Question);
    // Question 3 exists and comes after question 1, so the ordinary list would offer Q3; in the
    // scanner variant that is not enough.
    EXPECT_EQ(destination, QString());
}

TEST_F(PaneParts, TheScannerIdOfTheNextQuestionFollowsTheLoops)
{
    add(QStringLiteral("1"));
    auto start = add(QStringLiteral("2"));
    start->Properties()->ACLoopStart = true;
    // The start names itself as loop parent, so questions 2, 3 and 4 share the parent Q2, and the
    // loop ends where the next question no longer has it.
    start->Properties()->ACLoopParent = QStringLiteral("Q2");
    add(QStringLiteral("3"))->Properties()->ACLoopParent = QStringLiteral("Q2");
    add(QStringLiteral("4"))->Properties()->ACLoopParent = QStringLiteral("Q2");
    add(QStringLiteral("5"));
    auto last = add(QStringLiteral("6"));
    last->Properties()->ACLoopParent = QStringLiteral("Q5");
    struct Case {
        const char* heading;
        const char* destination;
        const char* id;
    };
    // A stored destination is used as it is: "Q7" gives "7" though there is no question 7, and
    // "End" gives "0". With none stored the order of the questions decides, so 3 leads to 4, but 4
    // goes back to 2 because question 5 is outside the loop of Q2.
    const Case cases[] = {
        { "1", "End", "0" }, { "1", "Q7", "7" }, { "1", "", "2" },
        { "2", "", "3" }, // the loop's start goes into its loop
        { "3", "", "4" }, { "4", "", "2" }, // the loop's end goes back to its start
        { "5", "", "6" }, { "6", "", "5" }, // after the last question, its loop parent
        { "9", "", "0" }, // no such question
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ACNextQuestionOfQuestionnaire(doc(), QString::fromLatin1(c.heading), QString::fromLatin1(c.destination)),
            QString::fromLatin1(c.id))
            << c.heading << " " << c.destination;
    // With its loop parent gone, the last question has nothing to follow it and gets "0", as "End"
    // does.
    last->Properties()->ACLoopParent.clear();
    EXPECT_EQ(ACNextQuestionOfQuestionnaire(doc(), QStringLiteral("6"), QString()), QStringLiteral("0"));
}

} // namespace
