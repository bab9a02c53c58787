/*
 * Carries a questionnaire's branches into the rows of a rule grid and back, and governs the two
 * columns that tell where a statement goes and where it is tested. The constructor sets the
 * family's texts, columns and rules; the other methods are const and work on the grid and
 * questionnaire they are given. Loading writes one row per criterion, with destination and check
 * point on the closing row. During editing, the choices for both columns are worked out afresh
 * from the statement's current rows, and a changed destination or rule adjusts the cells that
 * depend on it. Saving rebuilds the branches from the finished statements.
 */
#include "ruleedit/BranchingRules.h"

#include "host/Debug.h"
#include "model/Branch.h"
#include "model/BranchCriteria.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "ruleedit/RuleGrid.h"

#include <QStringList>

namespace {

// This text is offered as a destination, stored in the branch and compared again when check points
// are listed, so changing it would also affect branches already stored.
const QString kEnd = QStringLiteral("End");
// The scanner variant's bar-code question, which no rule can test.
constexpr int32_t kBarCodeQuestion = 1;

} // namespace

BranchingRules::BranchingRules()
{
    // Counted from 0, the columns below put Destination at 6 and Check Point at 7, as OwnColumn
    // has them; a column inserted before these needs the enum changed as well.
    caption = QStringLiteral("Advanced Branching");
    // clang-format off
    columns = {
        { QStringLiteral("("), 405 },
        { QStringLiteral("Question"), 1440 },
        { QStringLiteral("Expression"), 1185 },
        { QStringLiteral("Choice"), 1500 },
        { QStringLiteral(")"), 405 },
        { QStringLiteral("Rule"), 885 },
        { QStringLiteral("Destination"), 1485 },
        { QStringLiteral("Check Point"), 1290 },
    };
    // clang-format on
    ruleList = QStringLiteral("#0;GOTO|#1;AND|#2;OR");
    // 0 is GOTO's number in the rule list above; AND (1) and OR (2) carry the statement on to
    // another row.
    closingRules = { 0 };
    lastRuleMessage = QStringLiteral("Last Rule must be a GOTO");
    pipedNumericValues = true;
    numericValueMessage = QStringLiteral("Choice Must be a numeric value or piped answer");
    clearedByNewField = { ColDestination, ColCheckPoint };
    names = { QStringLiteral("BranchingDialogBranchingBar_ToolClick"), QStringLiteral("OpenBranching"),
        QStringLiteral("SaveBranching"), QStringLiteral("ValidateBranches"), QStringLiteral("BranchList_BeforeEdit"),
        QStringLiteral("BranchList_AfterEdit"), QStringLiteral("ShadeBranchList") };
}

RuleFamily::Offer BranchingRules::offers(IQuestion& question) const
{
    return question.Properties()->ACQuestionType == kBarCodeQuestion ? Offer::Skip : Offer::Yes;
}

RuleEditStart BranchingRules::beforeEditOwn(RuleGrid& grid, int row, int col) const
{
    if (col != ColDestination && col != ColCheckPoint)
        return RuleEditStart::text();
    // Only the closing row of a statement tells where it goes and where it is tested.
    if (!grid.editQuestion() || !grid.isClosingRow(row))
        return RuleEditStart::refused();
    return RuleEditStart::fromList(
        col == ColDestination ? DestinationQuestionsAsSeries(grid, row) : CheckPointQuestionsAsSeries(grid, row));
}

void BranchingRules::afterEditOwn(RuleGrid& grid, int row, int col) const
{
    // An edit that leaves the destination as it was must not replace a check point the user has
    // chosen.
    if (col != ColDestination || grid.text(row, col) == grid.editOldText())
        return;
    // A new destination takes the first check point it allows. When it allows none, the check
    // point is left as it was for the user to choose.
    const QString candidates = CheckPointQuestionsAsSeries(grid, row);
    // The entries are joined by '|', so section 0 is the first one: "Q2|Q3|Q4" gives "Q2".
    if (!candidates.isEmpty())
        grid.setText(row, ColCheckPoint, candidates.section(u'|', 0, 0));
}

void BranchingRules::ruleEdited(RuleGrid& grid, int row) const
{
    if (grid.isClosingRow(row))
        return;
    // A row that now continues its statement may not keep these texts, since they belong to the
    // closing row and beforeEditOwn would refuse to let the user edit them here.
    grid.setText(row, ColDestination, QString());
    grid.setText(row, ColCheckPoint, QString());
}

QList<int> BranchingRules::requiredOwn(const RuleGrid&, int) const
{
    return { ColDestination, ColCheckPoint };
}

QString BranchingRules::closingText(const RuleGrid& grid, int row) const
{
    // The leading space lets the text follow what precedes it: destination Q5 gives a space and
    // then "Q5" in quotes.
    return QStringLiteral(" \"") + grid.text(row, ColDestination) + u'"';
}

void BranchingRules::load(RuleGrid& grid) const
{
    Questionnaire& questionnaire = grid.questionnaire();
    for (const auto& entry : *questionnaire.Branches()) {
        const Branch& branch = *entry.item;
        for (const auto& c : branch.Criteria()) {
            // A criterion that fails is reported and the rest still load, so that OK cannot drop
            // rules the user never saw.
            guarded(names.open, [&] {
                const int row = grid.appendCriterion(*c.item);
                // Of a branch with the rules AND, AND, GOTO, only the third row receives the
                // destination and check point.
                if (c.item->Rule == BranchCriteria::RuleEnd) {
                    grid.setText(row, ColDestination, branch.Destination);
                    grid.setText(row, ColCheckPoint, branch.CheckPoint);
                }
            });
        }
    }
}

void BranchingRules::save(RuleGrid& grid, const QList<RuleStatement>& statements) const
{
    // The questionnaire's own list is emptied and refilled: an older parse shares it.
    const std::shared_ptr<BranchList>& branches = grid.questionnaire().Branches();
    // The statements hold their criteria by shared pointer, so emptying the list does not take
    // away the ones added below. With no statements the list simply stays empty.
    branches->Clear();
    for (const RuleStatement& statement : statements) {
        auto branch = std::make_shared<Branch>();
        branch->Destination = grid.text(statement.closingRow, ColDestination);
        branch->CheckPoint = grid.text(statement.closingRow, ColCheckPoint);
        for (const std::shared_ptr<BranchCriteria>& c : statement.criteria)
            branch->Criteria().Add(c);
        branches->Add(branch);
    }
}

QString BranchingRules::DestinationQuestionsAsSeries(RuleGrid& grid, int row)
{
    return guarded(QStringLiteral("DestinationQuestionsAsSeries"), QString(), [&] {
        const std::shared_ptr<QuestionList>& questions = grid.questionnaire().Questions();
        QStringList list;
        // Positions count from 1. If the latest tested question is 3 of 6, the list is questions
        // 4, 5, 6 and End; if it is the last, only End remains. Hidden questions are not left out
        // here.
        for (int p = grid.latestReferencedPosition(row) + 1; p <= questions->Count(); ++p)
            list.append(questions->Item(p)->XmlHeading());
        list.append(kEnd);
        return list.join(u'|');
    });
}

QString BranchingRules::CheckPointQuestionsAsSeries(RuleGrid& grid, int row)
{
    return guarded(QStringLiteral("CheckPointQuestionsAsSeries"), QString(), [&] {
        const std::shared_ptr<QuestionList>& questions = grid.questionnaire().Questions();
        const int latest = grid.latestReferencedPosition(row);
        // The destination is read from the statement's closing row, whichever of its rows was
        // passed in.
        const QString destination = grid.text(grid.statementOf(row).second, ColDestination);
        // Starting at the latest tested position makes the range empty unless a destination is
        // found, so an empty or unknown one offers no check points.
        int end = latest;
        if (destination == kEnd) {
            end = questions->Count();
        } else {
            // The stored destination is reduced to its base heading first, because it is compared
            // with the questions' own headings.
            const QString base = Question_BaseHeading(destination);
            for (int p = 1; p <= questions->Count(); ++p) {
                if (questions->Item(p)->XmlHeading() == base) {
                    end = p;
                    break;
                }
            }
        }
        QStringList list;
        // The end is exclusive: with question 2 tested last and a destination at position 5, the
        // candidates are 2, 3 and 4. A destination at or before the latest tested question gives
        // none.
        for (int p = latest; p < end; ++p) {
            const std::shared_ptr<IQuestion>& q = questions->Item(p);
            if (!q->Properties()->HideQuestion)
                list.append(q->XmlHeading());
        }
        return list.join(u'|');
    });
}
