// The rule grid without its window: rule statements of a questionnaire edited one criterion per
// row, with everything a rule dialog does to them. Row 0 is the header, rows 1 to lastRow() the
// criteria in statement order. Each cell holds a text and a hidden value; the "(", ")" and "Rule"
// cells hold a number that the column's list shows as text ("1" shows "AND"), the Expression
// and Choice cells keep the operator number and the stored value as their hidden values.
//
// A statement is the run of rows from the one after the previous closing row (one whose rule is
// one of the family's closing rules) down to the next closing row; rows after the last closing
// row make an open statement. The grid knows the statement text of the current statement, the
// shading of each row (statements alternate light and darker grey), the cells the last check
// framed, and which tools may be used. The window shows all of this and passes the user's
// actions on; messages go through the prompter, titled with the long product name.
#pragma once

#include "ruleedit/RuleFamily.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class Prompter;
class Questionnaire;

class RuleGrid {
public:
    enum Column : int {
        ColOpen = 0,
        ColQuestion = 1,
        ColExpression = 2,
        ColChoice = 3,
        ColClose = 4,
        ColRule = 5,
        ColFirstOwn = 6, // the family's own columns start here
    };
    // Shading and frames, 0x00BBGGRR.
    static constexpr int32_t kLightShade = 0x00EEEEEE;
    static constexpr int32_t kDarkShade = 0x00CCCCCC;
    static constexpr int32_t kFrameColor = 0x000000FF;
    static constexpr int kFrameWidth = 2; // pixels

    struct Cell {
        QString text;
        QString data;
    };
    // The enabled states of the five tools.
    struct ToolStates {
        bool add = true;
        bool insert = false;
        bool remove = false;
        bool moveUp = false;
        bool moveDown = false;
        friend bool operator==(const ToolStates&, const ToolStates&) = default;
    };
    // The tools by the names of their command-bar tools.
    static inline const QString kAdd = QStringLiteral("miBAdd");
    static inline const QString kInsert = QStringLiteral("miBInsert");
    static inline const QString kRemove = QStringLiteral("miBRemove");
    static inline const QString kMoveUp = QStringLiteral("miBMoveUp");
    static inline const QString kMoveDown = QStringLiteral("miBMoveDown");

    // The grid of the family over the questionnaire, holding the header row alone; its messages
    // go to `prompts`. All three must outlive it.
    RuleGrid(Prompter& prompts, Questionnaire& questionnaire, const RuleFamily& family);

    Questionnaire& questionnaire() const { return mQuestionnaire; }
    const RuleFamily& family() const { return mFamily; }

    // ---- Rows and cells. Rows from 0 (the header) to lastRow(); columns from 0 to cols() - 1.
    int rows() const { return int(mRows.size()); }
    int lastRow() const { return rows() - 1; }
    int cols() const { return int(mFamily.columns.size()); }
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    QString data(int row, int col) const;
    void setData(int row, int col, const QString& data);
    // The text as the grid shows it: "(", ")" and "Rule" cells through their column lists ("0"
    // shows " ", an empty cell nothing); any other cell its text.
    QString shownText(int row, int col) const;
    // The list of a column in the grid's list notation: "(", ")" and "Rule" have one; empty for
    // the others.
    QString columnList(int col) const;
    // Appends an empty row; returns its number.
    int appendRow();
    // Back to the header row alone.
    void clearRows();

    // ---- Statements. A row whose Rule text is one of the family's closing rules closes one.
    bool isClosingRow(int row) const;
    // The first and last row of the statement holding the row (the last is the closing row, or
    // the last row of an open statement).
    std::pair<int, int> statementOf(int row) const;
    // The row's criterion: "(" and ")" as 16-bit numbers (0 when empty), the field, the operator
    // from the Expression's value, the value from the Choice's, the rule from its text.
    std::shared_ptr<BranchCriteria> criterionOf(int row) const;
    // Appends a row filled from the criterion; the Choice text is the value as shown (a choice's
    // label, "Selected" or "Not Selected"), or the stored value itself when no choice carries it
    // or it cannot be read as one. Returns the row.
    int appendCriterion(const BranchCriteria& criterion);
    // The value of a criterion as the Choice cell shows it.
    QString shownValue(const QString& field, const QString& value);

    // ---- The dialog's procedures. Each reports a failure under the family's name for it and
    // goes on as far as it can.
    // Model to grid: the header row alone, then the family's statements, then the shading.
    void load();
    // Grid to model: the closed statements replace the questionnaire's; rows after the last
    // closing row are dropped. Marks the questionnaire changed. False after a failure: when a
    // row cannot be read the questionnaire keeps its rules untouched.
    bool save();
    // Whether the grid may be saved; otherwise a message is shown and the faulty cells framed.
    bool validate();
    // The statement text of the statement holding the row; nothing while the current row is the
    // header row.
    void buildExpression(int row);
    const QString& statementText() const { return mStatementText; }
    // The rows' background colours.
    void shade();
    int32_t rowShade(int row) const;

    // ---- Current row, tools and the grid's click.
    int currentRow() const { return mCurrentRow; }
    void setCurrentRow(int row);
    ToolStates toolStates() const;
    // Runs the tool of the name (kAdd ...); another name is reported as an illegal case. Then
    // the rows are shaded; the statement text stays.
    void toolClick(const QString& name);
    // A click on the grid: the statement text of the current row and the shading.
    void click();

    // ---- Editing in place.
    RuleEditStart beforeEdit(int row, int col);
    // The cell's new text and, from a list, the value of the chosen item (the text for typed
    // text; the number for the "(", ")" and "Rule" lists).
    void afterEdit(int row, int col, const QString& text, const QString& value);
    // What the edit start found out about the row, kept until the edit's end.
    const std::shared_ptr<IQuestion>& editQuestion() const { return mEditQuestion; }
    const QString& editAnswerType() const { return mEditType; }
    const QString& editOldText() const { return mEditOldText; }

    // ---- Frames of the last check.
    bool isFramed(int row, int col) const { return mFramed.contains({ row, col }); }
    int framedCount() const { return int(mFramed.size()); }
    // The cell the check selected last; none when it framed nothing.
    std::optional<std::pair<int, int>> selectedCell() const { return mSelected; }

    // ---- Candidate lists, each joined with "|".
    // The response fields of the questions the family offers, without dynamic matrices and
    // without the fields whose names hold "Specified" in any case.
    QString FieldListAsSeries();
    // The choices of a choose-one field ("#" stored value ";" label each); empty when the
    // questionnaire has no such field.
    QString ChoiceListAsSeries(const QString& field);
    // The position (from 1) of the latest question that a row of the statement holding the row
    // refers to; 1 when none.
    int latestReferencedPosition(int row) const;

    // Whether a value is accepted on a numeric fill-in field: a number in decimal notation, or,
    // where the family allows it, "%" + a response field of the questionnaire + "%".
    bool acceptsNumericValue(const QString& value) const;

private:
    struct Row {
        QList<Cell> cells;
        int32_t shade = 0;
    };

    Cell& cell(int row, int col);
    const Cell& cell(int row, int col) const;
    void checkCell(int row, int col) const;
    std::optional<int32_t> ruleOf(int row) const;
    void frame(int row, int col);
    void message(const QString& first, const QString& second, bool exclamation) const;
    bool checkParentheses() const;
    void moveRow(int from, int to);
    void runTool(const QString& name);
    RuleEditStart startEdit(int row, int col);
    void endEdit(int row, int col, const QString& value);

    Prompter& mPrompts;
    Questionnaire& mQuestionnaire;
    const RuleFamily& mFamily;
    QList<Row> mRows;
    int mCurrentRow = 0;
    QString mStatementText;
    QSet<std::pair<int, int>> mFramed;
    std::optional<std::pair<int, int>> mSelected;
    std::shared_ptr<IQuestion> mEditQuestion;
    QString mEditType;
    QString mEditOldText;
};
