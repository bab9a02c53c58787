// What sets one rule grid apart from the others of its family (skip logic, choice conditions,
// survey triggers): its columns after "Rule", the rules that close a statement, which questions
// the field list offers, what a new field empties, what a numeric fill-in value may be, how many
// statements it takes, its messages and the names its reports carry, and, as hooks, how its own
// columns are edited, checked and shown in the statement text, and where its statements come
// from and go to in the questionnaire. RuleGrid does everything the members share.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class BranchCriteria;
class IQuestion;
class RuleGrid;

// How the edit of a cell starts: refused, with a drop-down list of its own (the grid's list
// notation), or without one: as free text, or with the column's list where the column has one.
struct RuleEditStart {
    enum class Kind { Refused, List, Text };
    Kind kind = Kind::Text;
    QString list;

    static RuleEditStart refused() { return { Kind::Refused, QString() }; }
    static RuleEditStart text() { return { Kind::Text, QString() }; }
    static RuleEditStart fromList(const QString& list) { return { Kind::List, list }; }
    friend bool operator==(const RuleEditStart&, const RuleEditStart&) = default;
};

// One closed statement of the grid: its criteria in row order, the closing row last.
struct RuleStatement {
    int firstRow = 0;
    int closingRow = 0;
    QList<std::shared_ptr<BranchCriteria>> criteria;
};

class RuleFamily {
public:
    struct Column {
        QString header;
        int32_t width = 0; // twips
        bool boolean = false; // shown as a check box
    };
    // The names under which the family's procedures report their failures.
    struct ReportNames {
        QString toolClick;
        QString open;
        QString save;
        QString validate;
        QString beforeEdit;
        QString afterEdit;
        QString shade;
    };
    enum class Offer { Yes, Skip, Stop };

    virtual ~RuleFamily();

    QString caption;
    // Every column from "(" on; the first six are the criterion's.
    QList<Column> columns;
    QString ruleList;
    QList<int32_t> closingRules { 0 };
    QString lastRuleMessage;
    // A numeric fill-in field's value is a number, or also a piped answer ("%" field "%"); the
    // message for anything else.
    bool pipedNumericValues = true;
    QString numericValueMessage;
    // At most one statement, and the message for a second one.
    bool oneStatement = false;
    QString oneStatementMessage;
    // The columns after "Rule" whose texts a new field empties (the Choice text always goes).
    QList<int> clearedByNewField;
    ReportNames names;

    // The field list walks the questions from position 1 to this one.
    virtual int lastOfferedPosition(int count) const { return count - 1; }
    // Whether a question's fields are offered, or the walk ends there. Dynamic matrices are
    // never offered, whatever this says.
    virtual Offer offers(IQuestion& question) const;

    // The family's own columns (after "Rule"): how an edit starts (free text unless said) and
    // what its end does.
    virtual RuleEditStart beforeEditOwn(RuleGrid& grid, int row, int col) const;
    virtual void afterEditOwn(RuleGrid& grid, int row, int col) const;
    // A row's rule was edited.
    virtual void ruleEdited(RuleGrid& grid, int row) const;
    // The own columns of a closing row that must not be empty.
    virtual QList<int> requiredOwn(const RuleGrid& grid, int row) const;
    // What the statement text adds after the rule of a closing row (with its leading blank).
    virtual QString closingText(const RuleGrid& grid, int row) const;

    // The questionnaire's statements into the grid (rows appended through RuleGrid), and the
    // grid's closed statements into the questionnaire, replacing what it held.
    virtual void load(RuleGrid& grid) const = 0;
    virtual void save(RuleGrid& grid, const QList<RuleStatement>& statements) const = 0;
};
