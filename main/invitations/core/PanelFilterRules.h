// The panel filter dialog without its window: the sampling option with its days and limit boxes,
// "Include Filter", and one filter statement of rules on the panel's custom fields edited one
// criterion per row, down to the PanelSample that OK builds. Row 0 of the rules is the header,
// rows 1 to lastRow() the criteria in order; each has four cells: the field's name, the
// expression (0 "Equals", 1 "Not Equal"), the value and the rule ("", 0: the statement ends,
// 1: AND, 2: OR). The window shows all of this and passes the user's actions on; messages go
// to the prompter it was made with, titled with the long product name.
#pragma once

#include "host/CoreCollection.h"
#include "invitations/panel/PanelSample.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class Branch;
class Prompter;

class PanelFilterRules {
public:
    enum Column : int { ColField = 0, ColExpression = 1, ColValue = 2, ColRule = 3, ColumnCount = 4 };
    // Shading and frames, 0x00BBGGRR.
    static constexpr int32_t kLightShade = 0x00EEEEEE;
    static constexpr int32_t kDarkShade = 0x00CCCCCC;
    static constexpr int32_t kFrameColor = 0x000000FF;
    static constexpr int kFrameWidth = 2; // pixels
    // The most days whose seconds fit in a 32-bit number.
    static constexpr int32_t kMostDays = 24855;

    // The column lists in the grid's list notation.
    static inline const QString kExpressionList = QStringLiteral("#0;Equals|#1;Not Equal");
    static inline const QString kRuleList = QStringLiteral("#0; |#1;AND|#2;OR");
    // The tools by the names of their command-bar tools.
    static inline const QString kAdd = QStringLiteral("miBAdd");
    static inline const QString kInsert = QStringLiteral("miBInsert");
    static inline const QString kRemove = QStringLiteral("miBRemove");
    static inline const QString kMoveUp = QStringLiteral("miBMoveUp");
    static inline const QString kMoveDown = QStringLiteral("miBMoveDown");

    // The seven sampling options; an option's index plus 1 is the sample type it gives.
    static const QStringList& options();
    // "Equals" for 0, "Not Equal" for 1, any other value as decimal digits.
    static QString ExpressionAsText(int32_t Expression);

    // `fields`: the panel's custom fields, keyed by name, each item its default values ("|"
    // between them; empty or null when the value is typed freely).
    PanelFilterRules(Prompter& prompts, const CoreCollection& fields);

    // The field names sorted, and as the Field column's list.
    const QStringList& fieldNames() const { return mFieldNames; }
    QString fieldList() const { return mFieldNames.join(u'|'); }

    // ---- The option and its boxes. The option is -1 when none is chosen.
    int option() const { return mOption; }
    void setOption(int index) { mOption = index; }
    bool daysShown() const { return mOption >= 2 && mOption <= 5; }
    bool limitEnabled() const { return mOption != 0; }
    QString daysText;
    QString limitText;
    bool includeFilter = false;

    // ---- The rules.
    int rows() const { return int(mRows.size()); }
    int lastRow() const { return rows() - 1; }
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    int currentRow() const { return mCurrentRow; }
    void setCurrentRow(int row);
    int32_t rowShade(int row) const { return mRows.at(row).shade; }

    struct ToolStates {
        bool add = false;
        bool insert = false;
        bool remove = false;
        bool moveUp = false;
        bool moveDown = false;
        friend bool operator==(const ToolStates&, const ToolStates&) = default;
    };
    // All off while "Include Filter" is not checked.
    ToolStates toolStates() const;
    // Runs the tool of the name; another name is reported as an illegal case. Then the rows are
    // shaded again.
    void toolClick(const QString& name);

    // What the editing of a cell may use: nothing (refused), the column's list, a list of the
    // cell's own, or typed text.
    struct EditStart {
        enum class Kind { Refused, ColumnList, List, Text } kind = Kind::ColumnList;
        QString list;
    };
    EditStart beforeEdit(int row, int col);
    // The cell's new text (for the Expression and Rule columns the number of the item chosen).
    void afterEdit(int row, int col, const QString& text);
    // The bands of grey, one per statement.
    void shade();

    // ---- OK.
    // Whether the rules make one complete statement; otherwise a message is shown and the faulty
    // cells framed (the frames of the check before are cleared first).
    bool validate();
    bool isFramed(int row, int col) const { return mFramed.contains({ row, col }); }
    std::optional<std::pair<int, int>> selectedCell() const { return mSelected; }
    // The rules as one statement; the last one when they are several. Null when there is none.
    std::shared_ptr<Branch> saveFilters() const;

    enum class Focus { None, Options, Days, Limit };
    struct OkResult {
        std::optional<PanelSample> sample; // none: the dialog stays open
        Focus focus = Focus::None; // the box a message was about
    };
    OkResult ok();

private:
    struct Row {
        std::array<QString, ColumnCount> cells;
        int32_t shade = 0;
    };
    // The whole number a box holds, halves to even; no value when it does not read as a number.
    static std::optional<double> numberIn(const QString& text);
    void message(const QString& text) const;
    void frame(int row, int col);
    QString defaultsOf(const QString& field) const;
    bool closes(int row) const;

    Prompter& mPrompts;
    CoreCollection mFields;
    QStringList mFieldNames;
    int mOption = 0;
    QList<Row> mRows;
    int mCurrentRow = 0;
    QString mEditStartText;
    QSet<std::pair<int, int>> mFramed;
    std::optional<std::pair<int, int>> mSelected;
};
