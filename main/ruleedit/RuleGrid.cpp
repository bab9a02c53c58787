/*
 * Holds a table of rule rows, edits it cell by cell, checks it and exchanges it with a
 * questionnaire through a RuleFamily. Row 0 is the header, and a row whose rule is among the
 * family's closing rules ends a statement; shading, checking, saving and the statement text all
 * rest on that division. A cell has a shown text and a hidden value, and the operator and the
 * choice are saved from the hidden one. An edit runs as beforeEdit, then afterEdit, which relies
 * on the question, type and old text the first one stored.
 */
#include "ruleedit/RuleGrid.h"

#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationBranding.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridComboList.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "model/BranchCriteria.h"
#include "model/IDataView.h"
#include "model/IQuestion.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "questions/QFillIn.h"
#include "ruleedit/RuleTexts.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QChar kQuote = u'"';

const QString kSingle = QStringLiteral("single");
const QString kMultiple = QStringLiteral("multiple");
const QString kText = QStringLiteral("text");
const QString kTextArea = QStringLiteral("textarea");

// A number as a survey page script can compare it: digits with an optional sign, fraction and
// exponent, in the C locale.
bool isDecimalNumber(const QString& text)
{
    // Accepts "-3", "5.", ".5" and "1e3"; refuses an empty text, a lone "." and "1,000".
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

// The numeric field of a fill-in question a response field name refers to (Q5_2: field 2).
bool isNumericFillInField(QFillIn& question, const QString& field)
{
    return question.Field(Question_SubIndex(field))->IsNumericField();
}

} // namespace

RuleGrid::RuleGrid(Prompter& prompts, Questionnaire& questionnaire, const RuleFamily& family)
    : mPrompts(prompts)
    , mQuestionnaire(questionnaire)
    , mFamily(family)
{
    // The header is built from the family's columns here, so these must be filled in before the
    // grid is made. The family is abstract and held by reference, and so must outlive the grid.
    Row header;
    for (const RuleFamily::Column& column : mFamily.columns)
        header.cells.append(Cell { column.header, QString() });
    mRows.append(header);
}

// ---- Rows and cells -------------------------------------------------------------------------

void RuleGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        throw AppError(Rt::ErrSubscript);
}

RuleGrid::Cell& RuleGrid::cell(int row, int col)
{
    checkCell(row, col);
    return mRows[row].cells[col];
}

const RuleGrid::Cell& RuleGrid::cell(int row, int col) const
{
    checkCell(row, col);
    return mRows.at(row).cells.at(col);
}

QString RuleGrid::text(int row, int col) const
{
    return cell(row, col).text;
}

void RuleGrid::setText(int row, int col, const QString& text)
{
    cell(row, col).text = text;
}

QString RuleGrid::data(int row, int col) const
{
    return cell(row, col).data;
}

void RuleGrid::setData(int row, int col, const QString& data)
{
    cell(row, col).data = data;
}

QString RuleGrid::columnList(int col) const
{
    // These columns store a number and show a label. With the list "#0;HIDE CHOICE|#1;AND|#2;OR",
    // a Rule cell holding "1" is shown by shownText as "AND".
    switch (col) {
    case ColOpen:
        return RuleTexts::kOpeningList;
    case ColClose:
        return RuleTexts::kClosingList;
    case ColRule:
        return mFamily.ruleList;
    default:
        return QString();
    }
}

QString RuleGrid::shownText(int row, int col) const
{
    const QString& t = cell(row, col).text;
    const QString list = columnList(col);
    if (row == 0 || list.isEmpty())
        return t;
    return GridComboList(list).labelFor(t);
}

int RuleGrid::appendRow()
{
    Row row;
    row.cells.resize(cols());
    mRows.append(row);
    return lastRow();
}

void RuleGrid::clearRows()
{
    // The header row stays. Current row 0 means none: the tools other than add then do nothing and
    // buildExpression leaves its text alone.
    mRows.resize(1);
    mCurrentRow = 0;
    mFramed.clear();
    mSelected.reset();
}

// ---- Statements -------------------------------------------------------------------------------

std::optional<int32_t> RuleGrid::ruleOf(int row) const
{
    bool ok = false;
    // An empty cell gives no value instead of 0. As 0 can be a closing rule, reading it as 0 would
    // end a statement at a row not yet filled in.
    const int32_t rule = cell(row, ColRule).text.trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(rule) : std::nullopt;
}

bool RuleGrid::isClosingRow(int row) const
{
    if (row < 1)
        return false;
    const std::optional<int32_t> rule = ruleOf(row);
    return rule && mFamily.closingRules.contains(*rule);
}

std::pair<int, int> RuleGrid::statementOf(int row) const
{
    // The walk goes up until the row above closes a statement and down until a closing row. With
    // closing rows 2 and 4, row 3 gives 3 to 4 and row 2 gives 1 to 2. An out-of-range row is
    // clamped. A grid without rows gives 1 to 1 although row 1 does not exist, so a caller must
    // compare with lastRow.
    int first = std::clamp(row, 1, std::max(1, lastRow()));
    int last = first;
    while (first > 1 && !isClosingRow(first - 1))
        --first;
    while (last < lastRow() && !isClosingRow(last))
        ++last;
    return { first, last };
}

std::shared_ptr<BranchCriteria> RuleGrid::criterionOf(int row) const
{
    // The reverse of appendCriterion. Parentheses and rule are read from the texts, which hold
    // numbers, but operator and choice from the hidden values, since their texts are only labels.
    // The criterion is a new object on each call, so the questionnaire never shares one with the
    // grid.
    auto c = std::make_shared<BranchCriteria>();
    c->LeftParen = Rt::toInt16(Rt::val(text(row, ColOpen)));
    c->Heading = text(row, ColQuestion);
    c->Expression = Rt::toInt32(Rt::val(data(row, ColExpression)));
    c->value = data(row, ColChoice);
    c->RightParen = Rt::toInt16(Rt::val(text(row, ColClose)));
    c->Rule = Rt::toInt32(Rt::val(text(row, ColRule)));
    return c;
}

int RuleGrid::appendCriterion(const BranchCriteria& criterion)
{
    const int row = appendRow();
    setText(row, ColOpen, QString::number(criterion.LeftParen));
    setText(row, ColQuestion, criterion.Heading);
    setData(row, ColExpression, QString::number(criterion.Expression));
    setText(row, ColExpression, ExpressionAsText(criterion.Expression));
    setText(row, ColClose, QString::number(criterion.RightParen));
    setText(row, ColRule, QString::number(criterion.Rule));
    // The stored value goes in before its label is looked up: if the lookup throws, the row is
    // already there with its value, and validate frames the empty Choice text.
    setData(row, ColChoice, criterion.value);
    setText(row, ColChoice, shownValue(criterion.Heading, criterion.value));
    return row;
}

QString RuleGrid::shownValue(const QString& field, const QString& value)
{
    // The field's type decides how a value reads. For a multiple-choice field 1 is shown as
    // selected and other numbers as not selected; for a single-choice field "2" becomes the text
    // of the choice whose value is 2; for other types the value is shown as stored.
    const QString type = mQuestionnaire.GetXmlTypeFromHeading(field);
    if (type == kMultiple)
        return Rt::valUnbounded(value) == 1 ? RuleTexts::kSelected : RuleTexts::kNotSelected;
    if (type != kSingle)
        return value;
    // A value that no choice carries (the choices changed after the rule was written) or that
    // is no number shows as it is stored, so that the row still loads and can be corrected.
    if (!Rt::isNumeric(value))
        return value;
    int16_t number = 0;
    try {
        number = Rt::toInt16(Rt::val(value));
    } catch (const AppError&) {
        return value;
    }
    const std::shared_ptr<IQuestion> question = mQuestionnaire.GetQuestion(field);
    std::shared_ptr<ChoiceResponse> choice;
    // In a matrix the choices belong to the table element the field names, not to the question as
    // a whole.
    if (auto* matrix = dynamic_cast<QMatrix*>(question.get())) {
        if (auto group = std::dynamic_pointer_cast<ChoiceTable>(matrix->GetTableElement(field)))
            choice = group->GetChoiceFromValue(number);
    } else if (question && question->ChoiceList()) {
        choice = question->ChoiceList()->GetChoiceFromValue(number);
    }
    return choice ? choice->DisplayText() : value;
}

// ---- Loading, saving and the check ------------------------------------------------------------

void RuleGrid::load()
{
    clearRows();
    guarded(mFamily.names.open, [&] { mFamily.load(*this); });
    shade();
}

bool RuleGrid::save()
{
    // Every criterion is read before the questionnaire is touched, so a row that cannot be read
    // leaves the questionnaire's rules as they were.
    const std::optional<QList<RuleStatement>> statements
        = guarded(mFamily.names.save, std::optional<QList<RuleStatement>>(), [&] {
              QList<RuleStatement> closed;
              RuleStatement open;
              open.firstRow = 1;
              for (int row = 1; row <= lastRow(); ++row) {
                  open.criteria.append(criterionOf(row));
                  if (!isClosingRow(row))
                      continue;
                  // Only a closing row moves the collected criteria into the result. Rows after
                  // the last closing row are read but reach no statement; validate turns away a
                  // grid that ends so.
                  open.closingRow = row;
                  closed.append(open);
                  open = RuleStatement();
                  open.firstRow = row + 1;
              }
              return std::optional<QList<RuleStatement>>(closed);
          });
    if (!statements)
        return false;
    const bool saved = guarded(mFamily.names.save, false, [&] {
        mFamily.save(*this, *statements);
        return true;
    });
    // Set even when the family's save failed, because it may have changed the questionnaire by
    // then: ConditionRules empties the list before refilling it. A failure while reading the rows
    // returns earlier and leaves the flag alone.
    mQuestionnaire.IsDirty = true;
    return saved;
}

void RuleGrid::frame(int row, int col)
{
    mFramed.insert({ row, col });
    mSelected = std::pair<int, int> { row, col };
}

void RuleGrid::message(const QString& first, const QString& second, bool exclamation) const
{
    mPrompts.message({ second.isEmpty() ? first : first + QStringLiteral("\r\n") + second,
        appBranding().ProductNameLong, exclamation ? PromptIcon::Warning : PromptIcon::Information });
}

bool RuleGrid::checkParentheses() const
{
    // Per statement, the opening and closing counts must match, and no ")" may close a group
    // that no "(" before it opened: ") ... (" would make the page script's condition invalid.
    // An open statement at the end is not checked.
    int opened = 0;
    int closed = 0;
    int depth = 0;
    bool belowZero = false;
    for (int row = 1; row <= lastRow(); ++row) {
        const int left = Rt::toInt16(Rt::val(text(row, ColOpen)));
        const int right = Rt::toInt16(Rt::val(text(row, ColClose)));
        opened += left;
        closed += right;
        // A row's "(" stands before its own ")", so the row's net count is enough. If row 1 has
        // one ")" and row 2 one "(", the totals agree at 1 and 1, but the depth is -1 after row 1
        // and the statement is refused.
        depth += left - right;
        belowZero = belowZero || depth < 0;
        if (!isClosingRow(row))
            continue;
        if (opened != closed || belowZero)
            return false;
        opened = closed = depth = 0;
        belowZero = false;
    }
    return true;
}

bool RuleGrid::validate()
{
    mFramed.clear();
    mSelected.reset();
    // A grid without rows is valid; saving it hands the family an empty list of statements.
    if (lastRow() < 1)
        return true;
    return guarded(mFamily.names.validate, false, [&] {
        // Parentheses come first and end the check before any cell is framed. The loop then frames
        // the faulty cells of all rows, so that one message covers them together; the last cell
        // framed is the selected one.
        if (!checkParentheses()) {
            message(RuleTexts::kParenthesisMismatch, RuleTexts::kPleaseVerify, true);
            return false;
        }
        int closing = 0;
        for (int row = 1; row <= lastRow(); ++row) {
            for (const int col : { int(ColQuestion), int(ColChoice), int(ColExpression), int(ColRule) }) {
                if (text(row, col).isEmpty())
                    frame(row, col);
            }
            // An operator typed where the list could not be offered is no operator number.
            bool isNumber = false;
            data(row, ColExpression).trimmed().toInt(&isNumber);
            // A cell already framed for its empty text is skipped, as framing it again would move
            // the selection back from the Rule cell to this one.
            if (!isNumber && !isFramed(row, ColExpression))
                frame(row, ColExpression);
            if (!isClosingRow(row))
                continue;
            ++closing;
            for (const int col : mFamily.requiredOwn(*this, row)) {
                if (text(row, col).isEmpty())
                    frame(row, col);
            }
            // Frames the closing rule of the second and any later statement. This is tested before
            // the missing entries below, so its message is the one shown when both apply.
            if (mFamily.oneStatement && closing > 1)
                frame(row, ColRule);
        }
        if (mFamily.oneStatement && closing > 1) {
            message(mFamily.oneStatementMessage, RuleTexts::kPleaseCorrect, false);
            return false;
        }
        if (!mFramed.isEmpty()) {
            message(RuleTexts::kMissingInformation, RuleTexts::kPleaseCorrect, false);
            return false;
        }
        // Reached only with all required cells filled, so the last rule here is a joining one such
        // as AND, with no row after it to join.
        if (!isClosingRow(lastRow())) {
            frame(lastRow(), ColRule);
            message(mFamily.lastRuleMessage, RuleTexts::kPleaseCorrect, false);
            return false;
        }
        return true;
    });
}

// ---- Statement text and shading ---------------------------------------------------------------

void RuleGrid::buildExpression(int row)
{
    if (mCurrentRow < 1)
        return;
    guarded(QStringLiteral("BuildExpression"), [&] {
        QString out;
        if (row >= 1 && row <= lastRow()) {
            const auto [first, last] = statementOf(row);
            // Takes the whole statement around the row. Rows Q1 Equals Yes with AND and Q2 Equals
            // No with HIDE CHOICE give: If ("Q1" = "Yes") AND ("Q2" = "No") HIDE CHOICE, plus the
            // labels of any parentheses.
            for (int r = first; r <= last; ++r) {
                const QString operation = text(r, ColExpression);
                const QString op = operation == QLatin1String("Equals") ? QStringLiteral("=")
                    : operation == QLatin1String("Not Equal")           ? QStringLiteral("<>")
                                                                        : operation;
                QString piece = shownText(r, ColOpen) + u'(' + kQuote + text(r, ColQuestion) + kQuote + u' ' + op + u' '
                    + kQuote + text(r, ColChoice) + kQuote + u')' + shownText(r, ColClose) + u' '
                    + shownText(r, ColRule);
                if (isClosingRow(r))
                    piece += mFamily.closingText(*this, r);
                out += (r == first ? QStringLiteral("If ") : QStringLiteral(" ")) + piece;
            }
        }
        mStatementText = out;
    });
}

void RuleGrid::shade()
{
    guarded(mFamily.names.shade, [&] {
        int32_t colour = kLightShade;
        mRows[0].shade = 0;
        for (int row = 1; row <= lastRow(); ++row) {
            mRows[row].shade = colour;
            // The colour changes after a closing row, so a statement has one colour: rules 1, 0,
            // 1, 0 with 0 closing give light, light, dark, dark.
            if (isClosingRow(row))
                colour = colour == kLightShade ? kDarkShade : kLightShade;
        }
    });
}

int32_t RuleGrid::rowShade(int row) const
{
    return row >= 0 && row < rows() ? mRows.at(row).shade : 0;
}

// ---- Current row and tools --------------------------------------------------------------------

void RuleGrid::setCurrentRow(int row)
{
    mCurrentRow = std::clamp(row, 0, lastRow());
}

RuleGrid::ToolStates RuleGrid::toolStates() const
{
    const int r = mCurrentRow;
    ToolStates states;
    // The same bounds as in runTool: row 1 cannot move up into the header, and the last row cannot
    // move down.
    states.insert = r >= 1;
    states.remove = r >= 1;
    states.moveUp = r >= 2;
    states.moveDown = r >= 1 && r + 1 < rows();
    return states;
}

void RuleGrid::moveRow(int from, int to)
{
    // The row takes every cell along, texts and hidden values alike.
    mRows.move(from, to);
}

void RuleGrid::runTool(const QString& name)
{
    const int r = mCurrentRow;
    if (name == kAdd) {
        // The new row becomes the current one, ready to be filled in.
        mCurrentRow = appendRow();
    } else if (name == kInsert) {
        if (r >= 1) {
            Row row;
            row.cells.resize(cols());
            // The blank row takes index r and pushes the old one down. The current row number is
            // unchanged and so now means the blank row.
            mRows.insert(r, row);
        }
    } else if (name == kRemove) {
        if (r >= 1) {
            mRows.removeAt(r);
            // The next row moves up into the place of the removed one. After removing the last of
            // three rows the current row is 2; after removing the only row it is 0.
            mCurrentRow = std::min(r, lastRow());
        }
    } else if (name == kMoveUp) {
        if (r >= 2) {
            moveRow(r, r - 1);
            mCurrentRow = r - 1;
        }
    } else if (name == kMoveDown) {
        if (r >= 1 && r + 1 < rows()) {
            moveRow(r, r + 1);
            mCurrentRow = r + 1;
        }
    } else {
        Debug_IllegalCase(name, mFamily.names.toolClick);
    }
}

void RuleGrid::toolClick(const QString& name)
{
    guarded(mFamily.names.toolClick, [&] { runTool(name); });
    shade();
}

void RuleGrid::click()
{
    shade();
    buildExpression(mCurrentRow);
}

// ---- Editing in place -------------------------------------------------------------------------

RuleEditStart RuleGrid::beforeEdit(int row, int col)
{
    // Cleared first, so that a start that fails or is refused cannot leave the question of an
    // earlier edit for endEdit to act on.
    mEditQuestion.reset();
    mEditType.clear();
    mEditOldText.clear();
    // A failure leaves the edit to free text.
    RuleEditStart start = guarded(mFamily.names.beforeEdit, RuleEditStart::text(), [&] { return startEdit(row, col); });
    // A list with nothing in it leaves nothing to choose.
    if (start.kind == RuleEditStart::Kind::List && start.list.isEmpty())
        return RuleEditStart::refused();
    return start;
}

RuleEditStart RuleGrid::startEdit(int row, int col)
{
    checkCell(row, col);
    if (row < 1)
        return RuleEditStart::refused();
    const QString field = text(row, ColQuestion);
    if (!field.isEmpty()) {
        // Looked up for every column, because endEdit needs the question and its type later, when
        // the cell's text has already changed.
        mEditQuestion = mQuestionnaire.GetQuestion(field);
        mEditType = mQuestionnaire.GetXmlTypeFromHeading(field);
    }
    mEditOldText = text(row, col);
    auto* fillIn = dynamic_cast<QFillIn*>(mEditQuestion.get());
    switch (col) {
    case ColQuestion:
        return RuleEditStart::fromList(FieldListAsSeries());
    case ColExpression:
        if (!mEditQuestion)
            return RuleEditStart::refused();
        // The fill-in test comes before the type tests, as the question itself knows whether the
        // named field is numeric: a numeric one gets all operators, another only the equality
        // ones.
        if (fillIn)
            return RuleEditStart::fromList(
                isNumericFillInField(*fillIn, field) ? RuleTexts::kAllOperators : RuleTexts::kEqualityOperators);
        if (mEditType == kMultiple)
            return RuleEditStart::fromList(RuleTexts::kEqualsOnly);
        if (mEditType == kText || mEditType == kTextArea)
            return RuleEditStart::fromList(RuleTexts::kEqualityOperators);
        if (mEditType == kSingle)
            return RuleEditStart::fromList(RuleTexts::kAllOperators);
        return RuleEditStart::refused();
    case ColChoice:
        if (!mEditQuestion)
            return RuleEditStart::refused();
        if (fillIn)
            return RuleEditStart::text();
        if (mEditType == kSingle)
            return RuleEditStart::fromList(ChoiceListAsSeries(field));
        if (mEditType == kMultiple)
            return RuleEditStart::fromList(RuleTexts::kSelectionList);
        if (mEditType == kText || mEditType == kTextArea)
            return RuleEditStart::text();
        return RuleEditStart::refused();
    case ColOpen:
    case ColClose:
    case ColRule:
        return RuleEditStart::text(); // the column's own list
    default:
        return mFamily.beforeEditOwn(*this, row, col);
    }
}

void RuleGrid::afterEdit(int row, int col, const QString& text, const QString& value)
{
    // A failure leaves the statement text and the shading as they were.
    guarded(mFamily.names.afterEdit, [&] {
        // The text must be in the cell before endEdit, which reads it back to compare it with the
        // old one, check a number or copy it to the hidden value. The statement text and shading
        // follow last, since a changed rule can move the statement bounds.
        setText(row, col, text);
        endEdit(row, col, value);
        buildExpression(row);
        shade();
    });
}

void RuleGrid::endEdit(int row, int col, const QString& value)
{
    switch (col) {
    case ColQuestion:
        // Another field: what was chosen for the old one no longer fits (the hidden values stay).
        if (text(row, col) != mEditOldText) {
            setText(row, ColChoice, QString());
            for (const int own : mFamily.clearedByNewField)
                setText(row, own, QString());
        }
        break;
    case ColExpression:
        setData(row, ColExpression, value);
        break;
    case ColChoice: {
        const QString typed = text(row, ColChoice);
        // What is stored depends on the field. Typed text is its own hidden value for fill-ins and
        // text fields; for single and multiple choice the value of the chosen list entry is
        // stored, while the cell shows its label.
        if (auto* fillIn = dynamic_cast<QFillIn*>(mEditQuestion.get())) {
            if (!isNumericFillInField(*fillIn, text(row, ColQuestion)) || acceptsNumericValue(typed)) {
                setData(row, ColChoice, typed);
            } else {
                message(mFamily.numericValueMessage, QString(), true);
                // The refused entry is taken out of the cell, so validate frames it until a valid
                // one is given.
                setText(row, ColChoice, QString());
            }
        } else if (mEditType == kSingle || mEditType == kMultiple) {
            setData(row, ColChoice, value);
        } else if (mEditType == kText || mEditType == kTextArea) {
            setData(row, ColChoice, typed);
        }
        break;
    }
    case ColRule:
        mFamily.ruleEdited(*this, row);
        break;
    default:
        if (col >= ColFirstOwn)
            mFamily.afterEditOwn(*this, row, col);
        break;
    }
}

bool RuleGrid::acceptsNumericValue(const QString& value) const
{
    if (isDecimalNumber(value.trimmed()))
        return true;
    if (!mFamily.pipedNumericValues)
        return false;
    // A piped answer is written into the page script as a reference to the form field, so it
    // must name a response field of the questionnaire and nothing else.
    if (value.size() < 3 || !value.startsWith(u'%') || !value.endsWith(u'%') || value.count(u'%') != 2)
        return false;
    const std::shared_ptr<FieldCatalogue> fields = mQuestionnaire.FieldData();
    // The name between the signs must be a known field: "%Q5_2%" is looked up as "Q5_2".
    return fields && fields->ExistsKey(value.mid(1, value.size() - 2));
}

// ---- Candidate lists --------------------------------------------------------------------------

QString RuleGrid::FieldListAsSeries()
{
    return guarded(QStringLiteral("FieldListAsSeries"), QString(), [&] {
        FieldCatalogue fields;
        const std::shared_ptr<QuestionList>& questions = mQuestionnaire.Questions();
        // By default the last question is left out, as lastOfferedPosition gives the count less
        // one. The second limit keeps a family that returns more within the list. Stop from the
        // family ends the walk earlier, while Skip passes over one question.
        const int last = std::min(mFamily.lastOfferedPosition(questions->Count()), questions->Count());
        for (int position = 1; position <= last; ++position) {
            IQuestion& question = *questions->Item(position);
            const RuleFamily::Offer offer = mFamily.offers(question);
            if (offer == RuleFamily::Offer::Stop)
                break;
            if (offer == RuleFamily::Offer::Skip)
                continue;
            if (question.XMLType() == QLatin1String("matrix") && question.IsDynamicQuestion())
                continue;
            // A question whose fields cannot all be listed is reported; the others still are.
            guarded(QStringLiteral("FieldListAsSeries"), [&] { question.AddFieldData(fields); });
        }
        QStringList names;
        for (const auto& entry : fields) {
            // Fields with "Specified" anywhere in their name, in any letter case, are not offered.
            if (!entry.key.contains(QLatin1String("Specified"), Qt::CaseInsensitive))
                names.append(entry.key);
        }
        return names.join(u'|');
    });
}

QString RuleGrid::ChoiceListAsSeries(const QString& field)
{
    return guarded(QStringLiteral("ChoiceListAsSeries"), QString(), [&] {
        const std::shared_ptr<FieldCatalogue> fields = mQuestionnaire.FieldData();
        const std::shared_ptr<IDataView> view = fields ? fields->find(field) : nullptr;
        // An unknown field gives an empty list, which beforeEdit turns into a refused edit.
        if (!view)
            return QString();
        QString list = view->ColComboList(true);
        list.replace(RuleTexts::kNotAskedPrefix, QString());
        return list;
    });
}

int RuleGrid::latestReferencedPosition(int row) const
{
    const std::shared_ptr<QuestionList>& questions = mQuestionnaire.Questions();
    QHash<QString, int> positions;
    // If two questions share a heading, the later position replaces the earlier one.
    for (int p = 1; p <= questions->Count(); ++p)
        positions.insert(questions->Item(p)->XmlHeading(), p);
    int latest = 0;
    const auto [first, last] = statementOf(row);
    for (int r = first; r <= last && r <= lastRow(); ++r)
        latest = std::max(latest, positions.value(Question_BaseHeading(text(r, ColQuestion)), 0));
    return latest == 0 ? 1 : latest;
}
