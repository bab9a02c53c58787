// The panel selections of PanelConnection: which active panelists go into a panel grid.
#include "invitations/panel/PanelConnection.h"

#include "appenv/ApplicationData.h"
#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "model/Branch.h"
#include "reports/ReportText.h"
#include "textlib/MiscHelpers.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <unordered_map>

namespace {

// Ids per IN group of the selections.
constexpr size_t kIdsPerSelection = 800;
// The largest number of days whose seconds fit in a 32-bit number.
constexpr int32_t kMostDays = 24855;
// The largest random sample drawn from a larger panel.
constexpr int32_t kMostDrawn = 32767;

// DemoCondition finds these prefixes by exact text, so they must match what FilteredStatement and
// ViewCondition write, down to the single spaces and the opening parenthesis. A condition spelled
// differently would keep naming the master panel inside a query on VLM_DEMO_INFO.
const QString kMasterId = QStringLiteral("VLM_MASTER_PANEL.panel_id IN (");
const QString kMasterNotId = QStringLiteral("VLM_MASTER_PANEL.panel_id NOT IN (");

QString procedure(const char* operation)
{
    return QLatin1String("PanelConnection.") + QLatin1String(operation);
}

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Throws instead of returning -1, so a table lacking an expected column ends the load in the
// caller's catch and no negative index reaches the reader.
int column(const DbReader& rows, const char* name)
{
    const int index = rows.indexOf(QLatin1String(name));
    if (index < 0)
        throw AppError(kDbErrorNumber, QLatin1String("The rows have no column ") + QLatin1String(name) + u'.');
    return index;
}

// The panel id of a value read from a table; no value when it is not a 32-bit number.
std::optional<int32_t> idOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong id = value.toLongLong(&ok);
    // The range is checked before the narrowing cast, which would otherwise turn an oversized
    // number into some other panelist's id.
    if (!ok || id < INT32_MIN || id > INT32_MAX)
        return std::nullopt;
    return int32_t(id);
}

// The panel id of a field of the rows; no value when it is not a 32-bit number.
std::optional<int32_t> idAt(const DbReader& rows, int field)
{
    const std::optional<qlonglong> id = rows.whole(field);
    if (!id || *id < INT32_MIN || *id > INT32_MAX)
        return std::nullopt;
    return int32_t(*id);
}

// The id as the grid shows it: eight hexadecimal digits in capitals (ResRpt_PaddedHex's), into
// the room `text` has.
void writeHexId(int32_t id, QString& text)
{
    // The length is set before the digits are written by index. Taking data() of a string also
    // gives it a buffer of its own, so a copy handed out earlier keeps its text.
    text.resize(8);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // Unsigned, so that negative ids shift in zeros and come out as their bit pattern: -1 gives
    // FFFFFFFF and 255 gives 000000FF. PanelIdOf reverses this.
    uint32_t rest = uint32_t(id);
    for (int i = 7; i >= 0; --i, rest >>= 4)
        out[i] = u"0123456789ABCDEF"[rest & 15];
}

// The grid's rows by the panel id kept as their data (the first row of an id).
std::unordered_map<int32_t, int> rowIndex(const GridStore& grid)
{
    std::unordered_map<int32_t, int> rows;
    rows.reserve(size_t(std::max(grid.rows(), 1)));
    // Row 0 is left out of the index, so the search starts at row 1. Rows without data have no id,
    // and emplace leaves an id already entered at its first row.
    for (int row = 1; row < grid.rows(); ++row) {
        const GridRowProps& props = grid.rowProps(row);
        if (props.hasData)
            rows.emplace(int32_t(props.data), row);
    }
    return rows;
}

} // namespace

// One load into a panel grid: the index from panel id to row, the custom field columns by their
// keys, the running count and the progress window, opened once the first row is there.
struct PanelLoad {
    // Indexes the rows the grid already has, so panelists listed before this load are recognised.
    // The grid must therefore have its starting rows before a PanelLoad is made; LoadAll empties
    // it first for this reason.
    explicit PanelLoad(GridStore& g)
        : grid(g)
        , rows(rowIndex(g))
    {
        for (int col = 0; col < grid.cols(); ++col) {
            const QString& key = grid.column(col).key;
            // Columns without a key can't receive custom values. When two keys differ only in
            // case, the leftmost column keeps the field.
            if (!key.isEmpty() && !columns.contains(key.toCaseFolded()))
                columns.insert(key.toCaseFolded(), col);
        }
    }
    void open(bool allowCancel)
    {
        // Only the first call creates the window; later calls do nothing, so callers may call it
        // for each row and the first allowCancel stands.
        if (!progress)
            progress.emplace(QStringLiteral("Panel"), QStringLiteral("Loading Panel Data..."), allowCancel);
    }
    void step(int64_t done, int64_t of)
    {
        // Totals are estimates, and a count beyond them is not shown. A total of 0 means none is
        // known yet, as while LoadSubQuery reads its master rows.
        if (progress && of > 0 && done <= of)
            progress->step(done, of);
    }

    GridStore& grid;
    std::unordered_map<int32_t, int> rows;
    QHash<QString, int> columns; // case-folded key -> column
    // Rows read so far, from the master panel and then from the custom values, including those
    // that put nothing into the grid.
    int64_t count = 0;
    int64_t total = 0;
    // The columns of the master panel's rows, found in the first row read (every statement of a
    // load reads the same table).
    std::array<int, 5> master { -1, -1, -1, -1, -1 }; // panel_id, email, first_name, last_name, phone
    // The texts of the row being read: panel id, email, first name, last name, phone; their room
    // is used again row after row.
    std::array<QString, 5> texts;
    // When false, a panelist already in the grid gets another row, while `rows` still points to
    // the first one.
    bool skipExisting = true;
    // Set by the first unreadable panel id, which is reported to the user; later ones in the same
    // load go to the log only, so a bad table does not bring up a message per row.
    bool badRowReported = false;
    // Empty until a row was read, so the loaders also use it to tell whether anybody was found.
    std::optional<AppProgress> progress;
};

// ---- Statements --------------------------------------------------------------------------------

std::optional<int32_t> PanelConnection::PanelIdOf(const QString& text)
{
    // Eight hexadecimal digits fill exactly 32 bits, so longer text could not fit. Shorter text is
    // accepted: "1F" gives 31.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    for (const QChar c : text) {
        // The test for 128 must come first, because isxdigit is defined only for values of an
        // unsigned char and EOF.
        if (c.unicode() >= 128 || !std::isxdigit(c.unicode()))
            return std::nullopt;
    }
    // Cannot fail after the checks above. Values from 80000000 up become negative ids, so
    // "FFFFFFFF" gives -1, the number writeHexId shows as that same text.
    return int32_t(text.toUInt(nullptr, 16));
}

// Turns each criterion into one subquery on the custom values and joins them by their rules. The
// user's texts are bound as values and never enter the SQL text. A filter without criteria gives
// an empty statement, which callers must test before putting it in parentheses.
PanelStatement PanelConnection::FilteredStatement(const Branch& Filter)
{
    PanelStatement statement;
    for (const auto& entry : Filter.Criteria()) {
        const BranchCriteria& criterion = *entry.item;
        statement.text += QLatin1String("VLM_MASTER_PANEL.panel_id ");
        // NOT stands outside the subquery, so panelists who have no value at all for the field
        // match too, not only those with a different one.
        if (criterion.Expression == BranchCriteria::NotEqual)
            statement.text += QLatin1String("NOT ");
        statement.text += QLatin1String("IN (SELECT VLM_DEMO_INFO.panel_id FROM VLM_DEMO_INFO WHERE "
                                        "VLM_DEMO_INFO.field_name=? AND VLM_DEMO_INFO.field_value=?)\r\n");
        // Heading first, then value, in the order of the two question marks. Null text is bound as
        // an empty string, since in SQL a comparison with NULL is never true.
        statement.values << QVariant(criterion.Heading.isNull() ? QStringLiteral("") : criterion.Heading)
                         << QVariant(criterion.value.isNull() ? QStringLiteral("") : criterion.value);
        // The rule of a criterion links it to the next one. No parentheses are added, so SQL's
        // precedence holds: A OR B AND C selects A, or B and C together.
        if (criterion.Rule == BranchCriteria::RuleAnd)
            statement.text += QLatin1String(" AND ");
        else if (criterion.Rule == BranchCriteria::RuleOr)
            statement.text += QLatin1String(" OR ");
    }
    return statement;
}

// Builds the condition on the master panel for one view, with the view's own part first and the
// filter after it. No value means that the days are out of range or that the type has no condition
// here, as for All and Random. An empty statement means Filtered without a filter.
std::optional<PanelStatement> PanelConnection::ViewCondition(
    int32_t SampleType, int32_t Days, const Branch* Filter, int64_t now)
{
    // Clearing the days sends this type into the branch of NotInvited that has no date, whatever
    // number the dialog returned. It must happen before the range check, so that an unused number
    // can't be refused.
    if (SampleType == PanelSample::NeverInvited)
        Days = 0;
    // 24855 days are 2,147,472,000 seconds, just below the 32-bit limit of 2,147,483,647; one day
    // more would pass it.
    if (Days < 0 || Days > kMostDays)
        return std::nullopt;
    // Dates are compared as seconds. With now at 1,000,000 and 7 days, the threshold is 1,000,000
    // - 604,800 = 395,200, and only later dates count as recent.
    const QVariant threshold = qlonglong(now - int64_t(Days) * 86400);
    PanelStatement where;
    // Opens a parenthesis that each use below has to close, which is why those endings carry one
    // more than their own subquery needs.
    const QString notIn = QStringLiteral("VLM_MASTER_PANEL.panel_id IN (SELECT panel_id FROM VLM_MASTER_PANEL WHERE "
                                         "VLM_MASTER_PANEL.panel_id NOT IN ");
    switch (SampleType) {
    case PanelSample::Filtered:
        return Filter ? FilteredStatement(*Filter) : PanelStatement();
    case PanelSample::Completed:
        where = { QStringLiteral("VLM_MASTER_PANEL.panel_id IN (SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS "
                                 "WHERE survey_complete = 1 AND survey_date > ?)"),
            { threshold } };
        break;
    case PanelSample::NotCompleted:
        if (Days != 0)
            where = { notIn
                    + QLatin1String("(SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS WHERE survey_complete = 1 AND "
                                    "survey_date > ?))"),
                { threshold } };
        else
            where = { notIn
                    + QLatin1String("(SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS WHERE survey_complete = 1))"),
                {} };
        break;
    case PanelSample::Invited:
        where = { QStringLiteral("VLM_MASTER_PANEL.panel_id IN (SELECT DISTINCT VLM_SURVEY_STATUS.panel_id FROM "
                                 "VLM_SURVEY_STATUS WHERE invite_date > ?)"),
            { threshold } };
        break;
    case PanelSample::NotInvited:
    case PanelSample::NeverInvited:
        // With days given, an older invitation does not keep a panelist out. Without them, a
        // single row in the status table does, whatever its date.
        if (Days != 0)
            where = { notIn + QLatin1String("(SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS WHERE invite_date > ?))"),
                { threshold } };
        else
            where = { notIn + QLatin1String("(SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS))"), {} };
        break;
    default:
        return std::nullopt;
    }
    if (Filter) {
        // Added last because the question marks are filled by position: the threshold's mark comes
        // first in the text, so its value must stay ahead of the filter's.
        const PanelStatement filter = FilteredStatement(*Filter);
        if (!filter.isEmpty()) {
            // The filter as a whole: an OR in it never reaches past the view's own condition.
            where += QStringLiteral(" AND (");
            where += filter;
            where += QStringLiteral(")");
        }
    }
    return where;
}

// Rewrites a master panel condition so that it selects the custom values of the same panelists.
// Only the tested column changes; the question marks keep their number and order, so the values
// carry over as they are. Neither prefix contains the other, so the order of the two replacements
// doesn't matter.
PanelStatement PanelConnection::DemoCondition(const PanelStatement& condition)
{
    PanelStatement demo = condition;
    demo.text.replace(kMasterId, QStringLiteral("VLM_DEMO_INFO.panel_id IN ("));
    demo.text.replace(kMasterNotId, QStringLiteral("VLM_DEMO_INFO.panel_id NOT IN ("));
    return demo;
}

// Splits the ids into parenthesised lists of question marks, so no single statement grows with the
// panel: 1700 ids give groups of 800, 800 and 100. No ids give no groups, so an empty IN list is
// never sent.
std::vector<PanelStatement> PanelConnection::InClauses(const std::vector<int32_t>& Ids)
{
    std::vector<PanelStatement> groups;
    groups.reserve((Ids.size() + kIdsPerSelection - 1) / kIdsPerSelection);
    for (size_t first = 0; first < Ids.size(); first += kIdsPerSelection) {
        const size_t count = std::min(kIdsPerSelection, Ids.size() - first);
        PanelStatement group;
        // Three characters for each ", ?" and two for the parentheses, enough to build the text
        // without growing it.
        group.text.reserve(qsizetype(count) * 3 + 2);
        group.text += u'(';
        group.values.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            group.text += i ? QLatin1String(", ?") : QLatin1String("?");
            group.values.append(qlonglong(Ids[first + i]));
        }
        group.text += u')';
        groups.push_back(std::move(group));
    }
    return groups;
}

std::optional<std::vector<PanelStatement>> PanelConnection::InClauses(const CoreCollection& Ids, bool HexFormat)
{
    std::vector<int32_t> ids;
    ids.reserve(size_t(Ids.Count()));
    // The collection counts from 1. A single item that is no id refuses the whole collection, so a
    // caller never works with part of a list.
    for (int i = 1; i <= Ids.Count(); ++i) {
        const QVariant item = Ids.Item(i);
        std::optional<int32_t> id = HexFormat ? PanelIdOf(item.toString()) : idOf(item);
        if (!id) {
            Debug_Log(kDbErrorNumber,
                QLatin1String("The panel id \"") + item.toString() + QLatin1String("\" is not an id."),
                procedure("InClauses"));
            return std::nullopt;
        }
        ids.push_back(*id);
    }
    return InClauses(ids);
}

// ---- Loading -----------------------------------------------------------------------------------

void PanelConnection::LoadGridRow(PanelLoad& load, const DbReader& row)
{
    // Counted before any check, so rows passed over still move the progress window and use up
    // LoadSubQuery's limit.
    ++load.count;
    // Looked up once per load. If a column is missing, the exception leaves before the assignment
    // and the array stays unset.
    if (load.master[0] < 0)
        load.master = { column(row, "panel_id"), column(row, "email"), column(row, "first_name"),
            column(row, "last_name"), column(row, "phone") };
    const std::optional<int32_t> id = idAt(row, load.master[0]);
    if (!id) {
        // The row cannot be listed; the load goes on with the next one.
        const QString text = QLatin1String("The panel id ") + textOf(row.value(load.master[0]))
            + QLatin1String(" is not a 32-bit number; its panelist was passed over.");
        if (load.badRowReported) {
            Debug_Log(kDbErrorNumber, text, procedure("LoadGridRow"));
        } else {
            load.badRowReported = true;
            db_ReportError(
                mPrompts, kDbErrorNumber, text, QStringLiteral("Error adding a row."), procedure("LoadGridRow"));
        }
    } else if (!load.skipExisting || !load.rows.contains(*id)) {
        GridStore& grid = load.grid;
        const int at = grid.rows();
        // The old row count is the index of the new row. A grid without columns gets one, so the
        // row can exist.
        grid.resize(at + 1, std::max(grid.cols(), 1));
        // Columns 1 to 5 of the fresh row (the first stays empty).
        writeHexId(*id, load.texts[0]);
        for (size_t k = 1; k < load.texts.size(); ++k)
            row.text(load.master[k], load.texts[k]);
        // Column 0 is left for ViewStatus, and narrow grids take what fits: with 4 columns, last
        // is 3 and only id, email and first name are written.
        const int last = std::min(grid.cols() - 1, int(load.texts.size()));
        for (int col = 1; col <= last; ++col)
            grid.setText(at, col, load.texts[size_t(col - 1)]);
        GridRowProps& props = grid.rowProps(at);
        // The id kept here is what rowIndex reads later, so ViewStatus and further loads find the
        // row without parsing its text.
        props.data = *id;
        props.hasData = true;
        load.rows.emplace(*id, at);
    }
    load.step(load.count, load.total);
}

// Writes each custom value into the row of its panelist and the column keyed by its field name;
// values whose panelist or field is not in the grid are dropped. The master rows must be loaded
// first. An error while reading is reported here and not passed on, so rows and values already
// placed stay.
void PanelConnection::LoadDemoInfo(PanelLoad& load, DbReader& rows, const std::function<void(double)>& progress)
{
    try {
        const int idColumn = column(rows, "panel_id");
        const int nameColumn = column(rows, "field_name");
        const int valueColumn = column(rows, "field_value");
        // The column of each field name as the rows spell it, -1 for a field the grid lacks.
        QHash<QString, int> byName;
        // The row's field name and value; their room is used again row after row.
        QString name;
        QString value;
        while (rows.next()) {
            const std::optional<int32_t> id = idAt(rows, idColumn);
            const auto row = id ? load.rows.find(*id) : load.rows.end();
            if (row != load.rows.end()) {
                rows.text(nameColumn, name);
                auto col = byName.constFind(name);
                // Each spelling is folded and looked up once, and unknown fields are remembered as
                // -1. The key gets its own copy of the characters, because the next row is read
                // into the buffer of `name`.
                if (col == byName.cend())
                    col = byName.insert(
                        QString(name.constData(), name.size()), load.columns.value(name.toCaseFolded(), -1));
                if (*col >= 0) {
                    rows.text(valueColumn, value);
                    // If a panelist has several values for one field, the one read last stays.
                    load.grid.setText(row->second, *col, value);
                }
            }
            ++load.count;
            load.step(load.count, load.total);
            if (progress && load.total > 0 && load.count <= load.total)
                progress(double(load.count) / double(load.total));
        }
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QStringLiteral("Error adding a demographic information."), procedure("LoadDemoInfo"));
    }
}

// An empty condition reads the custom values of the whole panel. The query doesn't look at the
// panelist's status; values of panelists without a row are dropped by LoadDemoInfo. An error in
// starting the query goes to the caller.
void PanelConnection::readDemoInfo(
    PanelLoad& load, const PanelStatement& where, const std::function<void(double)>& progress)
{
    DbReader rows = db().readBlocks(QLatin1String("SELECT panel_id, field_name, field_value FROM VLM_DEMO_INFO")
            + (where.isEmpty() ? QString() : QLatin1String(" WHERE (") + where.text + u')'),
        where.values);
    LoadDemoInfo(load, rows, progress);
}

// An empty statement stands for the whole active panel; any other must be a complete SELECT that
// returns panel_id. One unreadable id fails the whole call, unlike LoadGridRow, which passes over
// the row. A maximum of 0 or less means no limit.
std::optional<std::vector<int32_t>> PanelConnection::GetPanelistIds(const PanelStatement& statement, int maximum)
{
    try {
        std::vector<int32_t> ids;
        DbReader rows = statement.isEmpty()
            ? db().readBlocks(QStringLiteral("SELECT panel_id FROM VLM_MASTER_PANEL WHERE status IS NULL"))
            : db().readBlocks(statement.text, statement.values);
        const int idColumn = column(rows, "panel_id");
        // The size is tested first, so no further row is fetched once the maximum is reached.
        while ((maximum <= 0 || ids.size() < size_t(maximum)) && rows.next()) {
            const std::optional<int32_t> id = idAt(rows, idColumn);
            if (!id)
                throw AppError(kDbErrorNumber,
                    QLatin1String("The panel id ") + textOf(rows.value(idColumn))
                        + QLatin1String(" is not a 32-bit number."));
            ids.push_back(*id);
        }
        return ids;
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), procedure("GetPanelistIds"));
        return std::nullopt;
    }
}

// Loads the active panelists matching a condition, then their custom values through the same
// condition rewritten by DemoCondition. An empty condition lists nobody. Errors are reported to
// the user, and the rows added until then stay.
void PanelConnection::LoadSubQuery(GridStore& DataGrid, const PanelStatement& where, int32_t limit)
{
    if (where.isEmpty())
        return;
    PanelLoad load(DataGrid);
    try {
        {
            DbReader rows = db().readBlocks(
                QLatin1String("SELECT * FROM VLM_MASTER_PANEL WHERE status IS NULL AND (") + where.text + u')',
                where.values);
            // The limit counts rows read, so a panelist already in the grid takes up a place. It
            // does not apply to the custom values, where those of unlisted panelists find no row
            // and are dropped.
            while ((limit <= 0 || load.count < limit) && rows.next()) {
                if (!load.progress) {
                    load.open(false);
                    load.progress->step(50, 1000);
                }
                LoadGridRow(load, rows);
            }
        }
        if (!load.progress)
            return; // nobody found
        const int64_t fields = GetRecordCount(mPrompts, db(), QStringLiteral("VLM_CUSTOM_FIELDS"));
        // One step per master row and one per possible custom value: 200 panelists and 10 fields
        // give 2200, of which 200 are already done.
        load.total = (fields + 1) * load.count;
        const PanelStatement demo = DemoCondition(where);
        readDemoInfo(load, demo, {});
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(), QStringLiteral("Error applying the filter."),
            procedure("LoadSubQuery"));
    }
}

// Shared by the views that depend on days. It reports a missing condition as a wrong number of
// days, so `type` must be one that ViewCondition knows. A filter in the sample narrows the view.
void PanelConnection::runView(
    GridStore& DataGrid, const PanelSample& Sample, int32_t type, const char* operation, const QString& message)
{
    const std::optional<PanelStatement> where = ViewCondition(type, Sample.Days, Sample.Filter.get(), TimeSinceEpoch());
    if (!where) {
        db_ReportError(mPrompts, kDbErrorNumber,
            QStringLiteral("The number of days must be a number from 0 to %1.").arg(kMostDays), message,
            procedure(operation));
        return;
    }
    LoadSubQuery(DataGrid, *where, Sample.SampleSize);
}

void PanelConnection::ViewFiltered(GridStore& DataGrid, const Branch& Filter)
{
    LoadSubQuery(DataGrid, FilteredStatement(Filter), 0);
}

void PanelConnection::ViewCompleted(GridStore& DataGrid, const PanelSample& Sample)
{
    runView(DataGrid, Sample, PanelSample::Completed, "ViewCompleted",
        QStringLiteral("Error getting panelists based on complete status."));
}

void PanelConnection::ViewNotCompleted(GridStore& DataGrid, const PanelSample& Sample)
{
    runView(DataGrid, Sample, PanelSample::NotCompleted, "ViewNotCompleted",
        QStringLiteral("Error getting panelists based on complete status."));
}

void PanelConnection::ViewInvited(GridStore& DataGrid, const PanelSample& Sample)
{
    runView(DataGrid, Sample, PanelSample::Invited, "ViewInvited",
        QStringLiteral("Error getting panelists based on invite status."));
}

void PanelConnection::ViewNotInvited(GridStore& DataGrid, const PanelSample& Sample)
{
    // NeverInvited is passed on as it is, so that ViewCondition ignores the days; any other type
    // is treated as NotInvited.
    runView(DataGrid, Sample,
        Sample.SampleType == PanelSample::NeverInvited ? PanelSample::NeverInvited : PanelSample::NotInvited,
        "ViewNotInvited", QStringLiteral("Error getting never invited panelists."));
}

// Reads the ids of all candidates, draws the sample in memory and loads only the drawn panelists.
// A filter without criteria leaves the statement empty, so the sample then comes from the whole
// active panel.
void PanelConnection::ViewRandom(GridStore& DataGrid, const PanelSample& Sample)
{
    static const QString message = QStringLiteral("Error building random sample.");
    PanelStatement statement;
    if (Sample.Filter) {
        const PanelStatement filter = FilteredStatement(*Sample.Filter);
        if (!filter.isEmpty()) {
            statement.text = QStringLiteral("SELECT panel_id FROM VLM_MASTER_PANEL WHERE status IS NULL AND (");
            statement += filter;
            statement += QStringLiteral(")");
        }
    }
    std::optional<std::vector<int32_t>> ids = GetPanelistIds(statement, 0);
    if (!ids) {
        db_ReportError(mPrompts, kDbErrorNumber, QStringLiteral("The panel ids could not be read."), message,
            procedure("ViewRandom"));
        return;
    }
    // A negative size would become a huge number as size_t, hence the lower bound of 0.
    const size_t size = size_t(std::max(Sample.SampleSize, 0));
    // When the sample is at least as large as the panel, nothing is drawn and every candidate is
    // listed; the upper limit on drawn samples then doesn't apply.
    if (size < ids->size()) {
        if (Sample.SampleSize > kMostDrawn) {
            db_ReportError(mPrompts, kDbErrorNumber,
                QStringLiteral("A random sample drawn from a larger panel holds at most %1 panelists.").arg(kMostDrawn),
                message, procedure("ViewRandom"));
            return;
        }
        // The first `size` places take ids drawn from the rest, each with equal chance.
        CoreRandom& random = appData().random();
        for (size_t i = 0; i < size; ++i) {
            // Place i swaps with itself or a later place, so an id already drawn can't be drawn
            // again. With 5 ids and a size of 2, k runs from 0 to 4 and then from 1 to 4.
            const size_t k = size_t(random.RandomInt(int(ids->size() - 1), int(i)));
            std::swap((*ids)[i], (*ids)[k]);
        }
        ids->resize(size);
    }
    loadPanelists(DataGrid, *ids);
}

// Converts the whole collection before touching the grid. One bad id means that nothing is loaded,
// with only a log entry, so callers that want a message must check first, as ViewSelected does.
void PanelConnection::LoadPanelists(GridStore& DataGrid, const CoreCollection& Panelists, bool HexFormat)
{
    std::vector<int32_t> ids;
    ids.reserve(size_t(Panelists.Count()));
    for (int i = 1; i <= Panelists.Count(); ++i) {
        const QVariant item = Panelists.Item(i);
        const std::optional<int32_t> id = HexFormat ? PanelIdOf(item.toString()) : idOf(item);
        if (!id) {
            Debug_Log(kDbErrorNumber,
                QLatin1String("The panel id \"") + item.toString() + QLatin1String("\" is not an id."),
                QStringLiteral("LoadPanelists"));
            return;
        }
        ids.push_back(*id);
    }
    loadPanelists(DataGrid, ids);
}

// Loads the ids group by group, each with its master rows before its custom values. Inactive or
// unknown ids add no row, and an id repeated in the list is still listed once. Rows appear in the
// order the database returns them, not in that of `ids`.
void PanelConnection::loadPanelists(GridStore& DataGrid, const std::vector<int32_t>& ids)
{
    if (ids.empty())
        return;
    try {
        PanelLoad load(DataGrid);
        load.total = int64_t(ids.size()) * (GetRecordCount(mPrompts, db(), QStringLiteral("VLM_CUSTOM_FIELDS")) + 1);
        for (const PanelStatement& group : InClauses(ids)) {
            bool found = false;
            {
                DbReader rows = db().readBlocks(
                    QLatin1String("SELECT * FROM VLM_MASTER_PANEL WHERE status IS NULL AND panel_id IN ") + group.text,
                    group.values);
                while (rows.next()) {
                    found = true;
                    load.open(false);
                    LoadGridRow(load, rows);
                }
            }
            // A group without active panelists has no rows to fill, so its custom values are not
            // read.
            if (!found)
                continue;
            // The same list and values serve the second query. The column name is unqualified
            // because VLM_DEMO_INFO is the only table there.
            PanelStatement demo = group;
            demo.text.prepend(QLatin1String("panel_id IN "));
            readDemoInfo(load, demo, {});
        }
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("LoadPanelists"));
    }
}

void PanelConnection::ViewSelected(
    GridStore& DataGrid, const CoreCollection& Panelists, const QString& SurveyName, int16_t PasswordColumn)
{
    // All ids are checked before anything is loaded, so that the user sees which one is wrong and
    // the grid stays unchanged.
    for (int i = 1; i <= Panelists.Count(); ++i) {
        if (!PanelIdOf(Panelists.Item(i).toString())) {
            db_ReportError(mPrompts, kDbErrorNumber,
                QLatin1String("The panel id \"") + Panelists.Item(i).toString()
                    + QLatin1String("\" is not an id of eight hexadecimal digits."),
                QStringLiteral("Error viewing selected panelists."), procedure("ViewSelected"));
            return;
        }
    }
    // Must come before ViewStatus, which adds no rows and only fills in those already listed.
    LoadPanelists(DataGrid, Panelists, true);
    ViewStatus(DataGrid, SurveyName, PasswordColumn);
}

// Fills in the survey's results for the listed panelists: invitation status in column 0, the
// password in its own column when asked for, and in the last column whether the survey was
// completed. Listed panelists without a respondent row keep what their cells hold.
void PanelConnection::ViewStatus(GridStore& DataGrid, const QString& SurveyName, int16_t PasswordColumn)
{
    const int last = DataGrid.cols() - 1;
    try {
        const std::unordered_map<int32_t, int> listed = rowIndex(DataGrid);
        DbReader rows = db().readBlocks(QLatin1String("SELECT * FROM ") + table(db_RespondentTableName(SurveyName)));
        const int idColumn = column(rows, "panel_id");
        const int statusColumn = column(rows, "invite_status");
        // Looked up only when a password column is wanted, so a table without user_key1 causes no
        // error otherwise.
        const int passwordColumn = PasswordColumn != 0 ? column(rows, "user_key1") : -1;
        const int pageColumn = column(rows, "last_page");
        const QString completed = QStringLiteral("True");
        const QString notCompleted = QStringLiteral("False");
        QString text; // its room used again row after row
        while (rows.next()) {
            const std::optional<int32_t> id = idAt(rows, idColumn);
            // An id of 0 is treated like a missing one, even if the grid should hold such a row.
            if (!id || *id == 0)
                continue;
            const auto row = listed.find(*id);
            if (row == listed.end())
                continue;
            rows.text(statusColumn, text);
            DataGrid.setText(row->second, 0, text);
            if (passwordColumn >= 0 && PasswordColumn < DataGrid.cols()) {
                rows.text(passwordColumn, text);
                DataGrid.setText(row->second, PasswordColumn, text);
            }
            rows.text(pageColumn, text);
            DataGrid.setText(row->second, last, text == QLatin1String("Completed") ? completed : notCompleted);
        }
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("ViewStatus"));
    }
}

// True only when the panelist exists and has no status. Malformed ids and failed reads give false,
// so in doubt no mail goes out. After an error the query runs again for as long as reconnectAfter
// allows it.
bool PanelConnection::ValidateForMailing(const QString& PanelId)
{
    const std::optional<int32_t> id = PanelIdOf(PanelId);
    if (!id)
        return false;
    int retries = 0;
    for (;;) {
        try {
            DbReader rows = db().read(
                QStringLiteral("SELECT panel_id, status FROM VLM_MASTER_PANEL WHERE panel_id = ?"), { qlonglong(*id) });
            return rows.next() && rows.value(1).isNull();
        } catch (const AppError& error) {
            if (reconnectAfter(retries, db().lastSqlState()))
                continue;
            db_ReportError(mPrompts, error.number(), error.text(), QStringLiteral("Error viewing selected panelists."),
                procedure("ValidateForMailing"));
            return false;
        }
    }
}

// Answers for many ids with one query per group rather than one per id. The answers keep the order
// and number of the input, and malformed ids stay false.
std::vector<bool> PanelConnection::ValidateForMailing(const QStringList& PanelIds)
{
    std::vector<bool> answers(size_t(PanelIds.size()), false);
    std::vector<int32_t> ids;
    ids.reserve(answers.size());
    for (const QString& text : PanelIds) {
        if (const std::optional<int32_t> id = PanelIdOf(text))
            ids.push_back(*id);
    }
    std::set<int32_t> active;
    // Declared outside the loop over the groups, so the count is carried from one group to the
    // next instead of starting afresh.
    int retries = 0;
    for (const PanelStatement& group : InClauses(ids)) {
        for (;;) {
            try {
                DbReader rows = db().read(
                    QLatin1String("SELECT panel_id FROM VLM_MASTER_PANEL WHERE status IS NULL AND panel_id IN ")
                        + group.text,
                    group.values);
                while (rows.next()) {
                    // Entering ids into a set makes a repeated query harmless when the connection
                    // fails halfway through a group.
                    if (const std::optional<int32_t> id = idOf(rows.value(0)))
                        active.insert(*id);
                }
                break;
            } catch (const AppError& error) {
                if (reconnectAfter(retries, db().lastSqlState()))
                    continue;
                db_ReportError(mPrompts, error.number(), error.text(),
                    QStringLiteral("Error viewing selected panelists."), procedure("ValidateForMailing"));
                // Leaves only the retry loop: ids of the failed group not yet read as active stay
                // false, and the next group is still asked.
                break;
            }
        }
    }
    for (qsizetype i = 0; i < PanelIds.size(); ++i) {
        // Parsed again because `ids` skips malformed texts, so its positions do not match those of
        // the input.
        const std::optional<int32_t> id = PanelIdOf(PanelIds.at(i));
        answers[size_t(i)] = id && active.contains(*id);
    }
    return answers;
}

void PanelConnection::LoadAll(
    GridStore& DataGrid, bool ViewDemoInfo, bool CheckExisting, const std::function<void(double)>& progress)
{
    // Cuts the grid down to row 0 before PanelLoad indexes it. With no old rows left,
    // CheckExisting matters only for ids that occur twice in the table.
    DataGrid.resize(1, std::max(DataGrid.cols(), 1));
    try {
        PanelLoad load(DataGrid);
        load.skipExisting = CheckExisting;
        // The totals cover the tables, while the query below leaves out panelists with a status,
        // so the count may end short of the total.
        load.total = GetRecordCount(mPrompts, db(), QStringLiteral("VLM_MASTER_PANEL"));
        if (ViewDemoInfo)
            load.total += GetRecordCount(mPrompts, db(), QStringLiteral("VLM_DEMO_INFO"));
        {
            DbReader rows = db().readBlocks(QStringLiteral("SELECT * FROM VLM_MASTER_PANEL WHERE status IS NULL"));
            while (rows.next()) {
                load.open(true);
                LoadGridRow(load, rows);
                if (load.progress->cancelled())
                    return; // the rows read stay; no custom value is read
                // The total is counted before the rows are read, so the fraction is capped at 1 in
                // case more rows arrive.
                if (progress && load.total > 0)
                    progress(std::min(1.0, double(load.count) / double(load.total)));
            }
        }
        // A progress window means at least one panelist was read; without one there is no row to
        // fill. The empty condition then reads all custom values in one query.
        if (ViewDemoInfo && load.progress) {
            readDemoInfo(load, {}, progress);
        }
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("LoadAll"));
    }
}
