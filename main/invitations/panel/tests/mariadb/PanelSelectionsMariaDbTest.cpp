// The panel selections against the private MariaDB server of the test run, on a seeded panel of
// twenty with two custom fields, survey statuses at known times and one panelist marked deleted.
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "appenv/ApplicationData.h"
#include "datastores/SQLDataConnection.h"
#include "host/GridStore.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "invitations/panel/PanelConnection.h"
#include "invitations/panel/tests/mariadb/PanelTables.h"
#include "model/Branch.h"
#include "textlib/MiscHelpers.h"

#include <QDateTime>
#include <set>

using namespace MariaDbTest;

namespace {

// Seconds in one day, 64 bits wide so the sums that turn days into survey dates are done in
// int64_t.
constexpr int64_t kDay = 86400;
// The frozen present of the tests, as local seconds since 1970.
const QDateTime kNow = QDateTime(QDate(2026, 6, 1), QTime(12, 0));

// Writes an id the way the grid and the saved lists hold it: eight upper-case hex digits padded
// with zeros, so 13 becomes "0000000D" and 2000 becomes "000007D0". The unsigned cast keeps a
// minus sign out of the text.
QString hex(int32_t id)
{
    return QStringLiteral("%1").arg(uint32_t(id), 8, 16, QLatin1Char('0')).toUpper();
}

// Builds a filter from tuples of field, expression, value and rule. As the tests use them,
// expression 0 means equal and 1 not equal. The rule joins a criterion to the one after it, 1 for
// AND and 2 for OR, and the last criterion carries 0.
std::shared_ptr<Branch> filterOf(std::initializer_list<std::tuple<const char*, int32_t, const char*, int32_t>> rules)
{
    auto branch = std::make_shared<Branch>();
    for (const auto& [field, expression, value, rule] : rules) {
        auto criterion = std::make_shared<BranchCriteria>();
        criterion->Heading = QString::fromUtf8(field);
        criterion->Expression = expression;
        criterion->value = QString::fromUtf8(value);
        criterion->Rule = rule;
        branch->Criteria().Add(criterion);
    }
    return branch;
}

// The panel ids the grid lists, in row order, read from the id column and checked against the
// row's data.
std::vector<int32_t> listed(const GridStore& grid)
{
    std::vector<int32_t> ids;
    // Row 0 is the header, so an empty grid has one row and yields no ids.
    for (int row = 1; row < grid.rows(); ++row) {
        // The id column holds hex text. Text that does not parse gives 0, which the comparison
        // with the row's data then catches for a real panelist.
        const int32_t id = int32_t(grid.text(row, 1).toUInt(nullptr, 16));
        EXPECT_TRUE(grid.rowProps(row).hasData);
        EXPECT_EQ(grid.rowProps(row).data, id);
        ids.push_back(id);
    }
    return ids;
}

// For views whose row order is not under test. A set would silently swallow a repeated id, so the
// sizes of list and set are compared before the order is thrown away.
std::set<int32_t> listedSet(const GridStore& grid)
{
    const std::vector<int32_t> ids = listed(grid);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size()) << "a panelist listed twice";
    return { ids.begin(), ids.end() };
}

// Both ends are included: range(3, 20, { 5, 13 }) gives 3, 4, 6 to 12 and 14 to 20.
std::set<int32_t> range(int32_t first, int32_t last, std::set<int32_t> but = {})
{
    std::set<int32_t> ids;
    for (int32_t id = first; id <= last; ++id) {
        if (!but.contains(id))
            ids.insert(id);
    }
    return ids;
}

// Finds a column by its key, because the custom field columns have no fixed index in these tests.
// The result is -1 when there is no such column, so callers that index with it should assert
// first.
int columnOf(const GridStore& grid, const QString& key)
{
    for (int col = 0; col < grid.cols(); ++col) {
        if (grid.column(col).key == key)
            return col;
    }
    return -1;
}

// Holds the program's clock at kNow for as long as the object lives. It cannot be copied, since
// the destructor of a copy would take the frozen clock away while the original still relied on it.
class FrozenClock {
public:
    FrozenClock()
    {
        TimeSinceEpoch_SetClock([] { return kNow; });
    }
    ~FrozenClock() { TimeSinceEpoch_SetClock({}); }
    FrozenClock(const FrozenClock&) = delete;
    FrozenClock& operator=(const FrozenClock&) = delete;
};

// Twenty panelists, ids 1 to 20: the odd ones Female, the even ones Male; 1, 2, 3 and 13 in
// O'Fallon, the others in Springfield; 13 marked deleted. In the survey "S1": 1, 2 and 13
// completed 10 days ago (invited 20 days ago), 3 and 4 completed 40 days ago (invited 50 days
// ago), 5 completed a day from now (invited 5 days ago), 6 invited 5 days ago and 7 invited 100
// days ago without completing. 8 to 20 were never invited.
class PanelSelections : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        // A skip or fatal failure in the base class only ends that function, so it has to be asked
        // for here before the server is used. The same goes for makePanelTables below.
        if (IsSkipped() || HasFatalFailure())
            return;
        db.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
        makePanelTables(db);
        if (HasFatalFailure())
            return;
        // The clock member was constructed along with the fixture, before SetUp runs, so this is
        // the frozen time and the dates computed from it match what the views compute later.
        now = TimeSinceEpoch();
        db.execute(QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS (field_name) VALUES ('Gender'), ('City')"));
        for (int32_t id = 1; id <= 20; ++id)
            addPanelist(id, id % 2 ? "Female" : "Male", id <= 3 || id == 13 ? "O'Fallon" : "Springfield");
        db.execute(QStringLiteral("UPDATE VLM_MASTER_PANEL SET status = 'DELETED' WHERE panel_id = 13"));
        struct Status {
            int32_t id;
            int64_t invited; // days ago
            int complete;
            int64_t completed; // days ago
        };
        // Days ago become seconds before now: panelist 1 is invited at now - 1728000 and completes
        // at now - 864000. The -1 of panelist 5 gives now + 86400, a date in the future. Those who
        // have not completed get a NULL survey_date.
        for (const Status& s :
            { Status { 1, 20, 1, 10 }, Status { 2, 20, 1, 10 }, Status { 13, 20, 1, 10 }, Status { 3, 50, 1, 40 },
                Status { 4, 50, 1, 40 }, Status { 5, 5, 1, -1 }, Status { 6, 5, 0, 0 }, Status { 7, 100, 0, 0 } })
            db.execute(QStringLiteral("INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status, "
                                      "invite_date, survey_complete, survey_date) VALUES ('S1', ?, 1, ?, ?, ?)"),
                { s.id, qlonglong(now - s.invited * kDay), s.complete,
                    s.complete ? QVariant(qlonglong(now - s.completed * kDay)) : QVariant() });
    }
    // Undoes SetUp in reverse: this fixture's own connection is closed before the base class
    // cleans up.
    void TearDown() override
    {
        db.close();
        MariaDbFixture::TearDown();
    }

    // Adds the panelist with texts derived from the id, which expectRowsComplete derives again to
    // compare. A null gender or city leaves that custom value without a row. The inserts into
    // VLM_DEMO_INFO name no columns and so depend on the table's column order: panel id, field
    // name, value.
    void addPanelist(int32_t id, const char* gender, const char* city)
    {
        db.execute(QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email, phone, first_name, last_name) "
                                  "VALUES (?, ?, ?, ?, ?)"),
            { id, QStringLiteral("p%1@example.com").arg(id), QStringLiteral("555-%1").arg(id),
                QStringLiteral("First%1").arg(id), QStringLiteral("Last%1").arg(id) });
        if (gender)
            db.execute(QStringLiteral("INSERT INTO VLM_DEMO_INFO VALUES (?, 'Gender', ?)"), { id, gender });
        if (city)
            db.execute(QStringLiteral("INSERT INTO VLM_DEMO_INFO VALUES (?, 'City', ?)"), { id, city });
    }

    struct Respondent {
        // A QVariant rather than an integer, so that a row can have a NULL panel_id; an invalid
        // one stands for NULL.
        QVariant id;
        const char* password;
        int status;
        const char* lastPage;
    };
    // The survey "S1"'s respondent table as the program makes it, with these rows.
    void makeRespondents(const QList<Respondent>& respondents)
    {
        db.execute(SQLDataConnection::RespondentTableStatement(QStringLiteral("MySQL"), QStringLiteral("S1_RSP")));
        // Missing ids and pages are bound as typed nulls, so the driver still knows whether the
        // NULL belongs to an integer or a text column.
        for (const Respondent& r : respondents)
            db.execute(QStringLiteral(
                           "INSERT INTO S1_RSP (panel_id, user_key1, invite_status, last_page) VALUES (?, ?, ?, ?)"),
                { r.id.isValid() ? r.id : QVariant(QMetaType(QMetaType::Int)), QString::fromUtf8(r.password), r.status,
                    r.lastPage ? QVariant(QString::fromUtf8(r.lastPage)) : QVariant(QMetaType(QMetaType::QString)) });
    }

    // Kept as a void function because ASSERT_TRUE returns without a value.
    void open(PanelConnection& panel) { ASSERT_TRUE(panel.OpenConnection(descriptor())); }

    // A grid laid out as the invitation window lays it out.
    GridStore grid(PanelConnection& panel, bool password = false)
    {
        GridStore g;
        // With the password flag set, a Password column follows the phone column, at index 6, as
        // the status test asserts.
        panel.SetColHeadings(g, true, password);
        return g;
    }

    // Every listed row holds its panelist's texts and custom values.
    void expectRowsComplete(const GridStore& g)
    {
        const int gender = columnOf(g, QStringLiteral("Gender"));
        const int city = columnOf(g, QStringLiteral("City"));
        // Both columns must exist before the loop indexes with them, as columnOf gives -1 for a
        // missing one.
        ASSERT_GE(gender, 0);
        ASSERT_GE(city, 0);
        for (int row = 1; row < g.rows(); ++row) {
            const int32_t id = int32_t(g.rowProps(row).data);
            SCOPED_TRACE(id);
            EXPECT_EQ(g.text(row, 2), QStringLiteral("p%1@example.com").arg(id));
            EXPECT_EQ(g.text(row, 3), QStringLiteral("First%1").arg(id));
            EXPECT_EQ(g.text(row, 4), QStringLiteral("Last%1").arg(id));
            EXPECT_EQ(g.text(row, 5), QStringLiteral("555-%1").arg(id));
            // Only the seeded twenty have custom values. The panelists 1001 to 2000 of the saved
            // list test have none, so just their texts are compared.
            if (id >= 1 && id <= 20) {
                EXPECT_EQ(g.text(row, gender), id % 2 ? "Female" : "Male");
                // Panelist 13 also lives in O'Fallon but is marked deleted and should not be
                // listed, so id <= 3 is enough here.
                EXPECT_EQ(g.text(row, city), id <= 3 ? "O'Fallon" : "Springfield");
            }
        }
    }

    // Declared before the other members, so the time is frozen first and released last.
    FrozenClock clock;
    DbConnection db;
    int64_t now = 0;
};

// Runs each view on a fresh grid over one shared connection, so a case cannot pass on rows left by
// the one before. The prompter is declared before the panel that refers to it and therefore
// outlives it.
TEST_F(PanelSelections, EachViewListsItsActivePanelistsWithTheirCustomValues)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    PanelConnection panel(prompter);
    open(panel);
    const auto female = filterOf({ { "Gender", 0, "Female", 0 } });
    // The OR filters show whether the filter is kept together as one condition. If it were joined
    // loosely to the check for deleted panelists, "Female OR O'Fallon" would let in 13, who lives
    // in O'Fallon.
    const auto femaleOrOFallon = filterOf({ { "Gender", 0, "Female", 2 }, { "City", 0, "O'Fallon", 0 } });
    // Joined loosely to a 30 day limit, this one would list panelist 3, who lives in O'Fallon but
    // completed 40 days ago.
    const auto maleOrOFallon = filterOf({ { "Gender", 0, "Male", 2 }, { "City", 0, "O'Fallon", 0 } });
    const auto femaleNotOFallon = filterOf({ { "Gender", 0, "Female", 1 }, { "City", 1, "O'Fallon", 0 } });
    const std::set<int32_t> everyone = range(1, 20, { 13 });
    const std::set<int32_t> neverInvited = range(8, 20, { 13 });

    struct Case {
        const char* what;
        // Picks the view in the switch below and is also passed on in the sample. Type 2, the
        // random sample, has a test of its own.
        int32_t type;
        int32_t days;
        std::shared_ptr<Branch> filter;
        std::set<int32_t> expected;
    };
    // Examples: "completed in 30 days" has no upper bound, so 5, dated tomorrow, counts along with
    // 1 and 2, while 3 and 4 at 40 days do not. Adding "Male OR O'Fallon" drops 5, a Female in
    // Springfield. Type 7 ignores the days: with 30 it still leaves out 3, 4 and 7, whose old
    // invitations would put them in a type 6 list.
    const QList<Case> cases = {
        { "filtered: Female", 0, 0, female, { 1, 3, 5, 7, 9, 11, 15, 17, 19 } },
        { "filtered: Female OR O'Fallon, the deleted one left out", 0, 0, femaleOrOFallon,
            { 1, 2, 3, 5, 7, 9, 11, 15, 17, 19 } },
        { "filtered: Female AND not O'Fallon", 0, 0, femaleNotOFallon, { 5, 7, 9, 11, 15, 17, 19 } },
        { "all", 1, 0, nullptr, everyone },
        { "completed in 30 days", 3, 30, nullptr, { 1, 2, 5 } },
        { "completed in 30 days, Male OR O'Fallon", 3, 30, maleOrOFallon, { 1, 2 } },
        { "completed, 0 days: dated after now", 3, 0, nullptr, { 5 } },
        { "not completed in 30 days", 4, 30, nullptr, range(3, 20, { 5, 13 }) },
        { "never completed", 4, 0, nullptr, range(6, 20, { 13 }) },
        { "invited in 30 days", 5, 30, nullptr, { 1, 2, 5, 6 } },
        { "invited in 30 days, Male OR O'Fallon", 5, 30, maleOrOFallon, { 1, 2, 6 } },
        { "not invited in 30 days", 6, 30, nullptr, range(3, 20, { 5, 6, 13 }) },
        { "not invited, 0 days: never", 6, 0, nullptr, neverInvited },
        { "never invited, days typed before", 7, 30, nullptr, neverInvited },
        { "never invited, Female OR O'Fallon", 7, 0, femaleOrOFallon, { 9, 11, 15, 17, 19 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridStore g = grid(panel);
        // The members are type, days, limit and filter. A limit of 0 means no limit for these
        // views.
        const PanelSample sample { c.type, c.days, 0, c.filter };
        switch (c.type) {
        case 0:
            panel.ViewFiltered(g, *c.filter);
            break;
        case 1:
            panel.LoadAll(g, true, true);
            break;
        case 3:
            panel.ViewCompleted(g, sample);
            break;
        case 4:
            panel.ViewNotCompleted(g, sample);
            break;
        case 5:
            panel.ViewInvited(g, sample);
            break;
        // Types 6 and 7 share one method, which tells them apart by the type in the sample.
        default:
            panel.ViewNotInvited(g, sample);
            break;
        }
        EXPECT_EQ(listedSet(g), c.expected);
        expectRowsComplete(g);
        EXPECT_FALSE(progress.visible());
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PanelSelections, AViewFindingNobodyLeavesTheGridAndShowsNoProgress)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    PanelConnection panel(prompter);
    open(panel);
    GridStore g = grid(panel);
    panel.LoadPanelists(g, CoreCollection::fromStringList({ hex(4) }), true);
    ASSERT_EQ(listed(g), std::vector<int32_t> { 4 });
    // The load above may have opened the progress box itself, so later counts are compared with
    // this number and not with zero.
    const int openings = progress.openings().size();
    // Invited after now: nobody; a filter nobody matches; no panelist of the list active.
    panel.ViewInvited(g, PanelSample { 5, 0, 0, nullptr });
    panel.ViewFiltered(g, *filterOf({ { "Gender", 0, "Other", 0 } }));
    // Two ways of not being active: 13 is marked deleted and 99 has no row at all.
    panel.ViewSelected(g, CoreCollection::fromStringList({ hex(13), hex(99) }), QStringLiteral("S1"), 0);
    EXPECT_EQ(listed(g), std::vector<int32_t> { 4 });
    EXPECT_EQ(progress.openings().size(), openings);

    // A panel with no active panelist: LoadAll leaves the header row.
    db.execute(QStringLiteral("UPDATE VLM_MASTER_PANEL SET status = 'DELETED'"));
    // Unlike the views above, LoadAll replaces the grid's content, so panelist 4 goes even though
    // nobody takes the place.
    panel.LoadAll(g, true, true);
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(progress.openings().size(), openings);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PanelSelections, ALimitCountsPanelistsAlreadyListed)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    PanelConnection panel(prompter);
    open(panel);
    GridStore g = grid(panel);
    // The first five never invited are 8, 9, 10, 11 and 12; 9 and 11 are listed already.
    panel.LoadPanelists(g, CoreCollection::fromStringList({ hex(9), hex(11) }), true);
    panel.ViewNotInvited(g, PanelSample { 6, 0, 5, nullptr });
    // Rows already there keep their place and new ones are appended. Only 8, 10 and 12 are added,
    // because 9 and 11 use up two of the five. A limit on new rows alone would have gone on to 14
    // and 15.
    EXPECT_EQ(listed(g), (std::vector<int32_t> { 9, 11, 8, 10, 12 }));
    expectRowsComplete(g);
    ASSERT_FALSE(progress.openings().isEmpty());
    EXPECT_EQ(progress.openings().back().title, "Panel");
    EXPECT_EQ(progress.openings().back().message, "Loading Panel Data...");
    // A limited view cannot be cancelled, whereas LoadAll offers it.
    EXPECT_FALSE(progress.openings().back().allowCancel);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PanelSelections, ARandomSampleDrawsDifferentActivePanelists)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // Seven active panelists match: 5, 7, 9, 11, 15, 17, 19 (13 is deleted).
    const auto seven = filterOf({ { "Gender", 0, "Female", 1 }, { "City", 1, "O'Fallon", 0 } });
    const std::set<int32_t> matching { 5, 7, 9, 11, 15, 17, 19 };
    // Each seed makes its draw repeatable, and three of them give the checks more than one draw to
    // look at.
    for (const quint32 seed : { 1u, 2u, 3u }) {
        appData().seedRandom(seed);
        GridStore g = grid(panel);
        panel.ViewRandom(g, PanelSample { 2, 0, 3, seven });
        const std::set<int32_t> drawn = listedSet(g);
        EXPECT_EQ(drawn.size(), 3u);
        // std::includes needs both ranges sorted, which std::set guarantees.
        EXPECT_TRUE(std::includes(matching.begin(), matching.end(), drawn.begin(), drawn.end()));
        expectRowsComplete(g);
    }
    GridStore all = grid(panel);
    // Asking for more than match, 10 out of seven, gives all seven once each and does not fail.
    panel.ViewRandom(all, PanelSample { 2, 0, 10, seven });
    EXPECT_EQ(listedSet(all), matching);
    GridStore none = grid(panel);
    // For a random sample 0 means nobody, while in the other views it means no limit.
    panel.ViewRandom(none, PanelSample { 2, 0, 0, seven });
    EXPECT_EQ(none.rows(), 1);
    // Without a filter the sample comes from every active panelist.
    GridStore panelWide = grid(panel);
    // There are exactly 19 active panelists, so a draw of 19 has only one possible result and can
    // be compared exactly.
    panel.ViewRandom(panelWide, PanelSample { 2, 0, 19, nullptr });
    EXPECT_EQ(listedSet(panelWide), range(1, 20, { 13 }));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PanelSelections, ASavedListOfAThousandFindsTheActiveOnesAmongTheLast200)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    QStringList ids;
    std::set<int32_t> expected;
    // The list names 1001 to 2000, but after the delete only 1801 to 2000 have rows, and the 28
    // multiples of 7 among them are marked deleted. That leaves 172 to find, all behind 800 ids
    // that match nothing, so a selection that stopped after the first part of the list would come
    // back empty.
    for (int32_t id = 1001; id <= 2000; ++id) {
        ids << hex(id);
        if (id > 1800 && id % 7 != 0)
            expected.insert(id);
    }
    for (int32_t id = 1001; id <= 2000; ++id)
        db.execute(QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email, phone, first_name, last_name) "
                                  "VALUES (?, ?, ?, ?, ?)"),
            { id, QStringLiteral("p%1@example.com").arg(id), QStringLiteral("555-%1").arg(id),
                QStringLiteral("First%1").arg(id), QStringLiteral("Last%1").arg(id) });
    db.execute(QStringLiteral("DELETE FROM VLM_MASTER_PANEL WHERE panel_id BETWEEN 1001 AND 1800"));
    db.execute(
        QStringLiteral("UPDATE VLM_MASTER_PANEL SET status = 'DELETED' WHERE panel_id > 1800 AND panel_id % 7 = 0"));
    // The respondent table of "S1" exists but is empty, so the selection has no statuses to add.
    makeRespondents({});
    GridStore g = grid(panel);
    panel.ViewSelected(g, CoreCollection::fromStringList(ids), QStringLiteral("S1"), 0);
    EXPECT_EQ(listedSet(g), expected);
    expectRowsComplete(g);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PanelSelections, StatusesComeFromTheRespondentTableForListedPanelistsOnly)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // The rows with id 0, NULL and 99 belong to no listed panelist and must not touch the grid.
    // Panelist 5 has no row here at all.
    makeRespondents({ { 1, "pw1", 2, "Completed" }, { 2, "pw2", 1, "Page 3" }, { 3, "pw3", 1, "completed" },
        { 4, "pw4", 90, nullptr }, { 0, "pw0", 3, "Completed" }, { QVariant(), "pwnull", 3, "Completed" },
        { 99, "pw99", 3, "Completed" } });
    GridStore g = grid(panel, true);
    const int password = columnOf(g, QStringLiteral("Password"));
    ASSERT_EQ(password, 6);
    const int last = g.cols() - 1;
    panel.LoadPanelists(g, CoreCollection::fromStringList({ hex(1), hex(2), hex(3), hex(4), hex(5) }), true);
    ASSERT_EQ(listed(g), (std::vector<int32_t> { 1, 2, 3, 4, 5 }));
    // Marks the row of the panelist without a respondent row, to show that its cells are left
    // alone and not blanked.
    g.setText(5, 0, QStringLiteral("kept"));
    g.setText(5, last, QStringLiteral("kept"));
    panel.ViewStatus(g, QStringLiteral("S1"), int16_t(password));
    struct Row {
        const char* status;
        const char* password;
        const char* completed;
    };
    // The last column says "True" only for the exact page "Completed": panelist 3 with "completed"
    // in lower case gets "False", and so does 4 with no page.
    const QList<Row> expected = { { "2", "pw1", "True" }, { "1", "pw2", "False" }, { "1", "pw3", "False" },
        { "90", "pw4", "False" }, { "kept", "", "kept" } };
    for (int row = 1; row < g.rows(); ++row) {
        SCOPED_TRACE(row);
        const Row& e = expected.at(row - 1);
        EXPECT_EQ(g.text(row, 0), e.status);
        EXPECT_EQ(g.text(row, password), e.password);
        EXPECT_EQ(g.text(row, last), e.completed);
    }
    // Without a password column the passwords stay where they are.
    g.setText(1, password, QString());
    // Index 0 stands for no password column; column 0 holds the status. The password of row 1 was
    // blanked just before, so a password written anyway would show.
    panel.ViewStatus(g, QStringLiteral("S1"), 0);
    EXPECT_EQ(g.text(1, password), "");
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PanelSelections, TheCheckBeforeAMailingReadsTheIdFirstAndReconnectsOnlyAfterALostConnection)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // Asks the server for the id of the panel's own connection. The id changes when the connection
    // is opened again, which makes a reconnect visible. The connection is fetched on each call, so
    // the answer is about the current one.
    const auto connectionId
        = [&] { return rowsOf(*panel.GetConnection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0); };
    const QString first = connectionId();
    struct Case {
        QString id;
        bool expected;
    };
    // The id is read as a hex number, so "1" without its zeros is panelist 1. "zz" and the empty
    // text are not numbers, and "123456789" has nine digits and does not fit in 32 bits.
    for (const Case& c : QList<Case> { { hex(1), true }, { hex(13), false }, { hex(99), false }, { "zz", false },
             { "", false }, { "1", true }, { "123456789", false } }) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(panel.ValidateForMailing(c.id), c.expected);
    }
    // None of the refused ids may count as a lost connection.
    EXPECT_EQ(connectionId(), first);
    // A mailing's ids checked together give each id the same answer.
    QStringList mailing { hex(1), hex(13), "zz", hex(99), hex(2), hex(1) };
    // Adds 900 ids without a panelist, so the combined check has to deal with a long list and
    // still keep each answer at its own position.
    for (int32_t id = 1000; id < 1900; ++id)
        mailing << hex(id);
    const std::vector<bool> answers = panel.ValidateForMailing(mailing);
    ASSERT_EQ(answers.size(), size_t(mailing.size()));
    for (qsizetype i = 0; i < mailing.size(); ++i)
        EXPECT_EQ(answers[size_t(i)], panel.ValidateForMailing(mailing.at(i))) << mailing.at(i).toStdString();
    // The three are panelist 1, who is in the list twice, and panelist 2.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), true), 3);

    // Killed once: opened again and answered.
    admin.execute(QLatin1String("KILL ") + first);
    EXPECT_TRUE(panel.ValidateForMailing(hex(2)));
    // Must come after the check, which has opened the connection again; the query would fail on
    // the killed one.
    EXPECT_NE(connectionId(), first);
    admin.execute(QLatin1String("KILL ") + connectionId());
    // The check of a whole list recovers from a killed connection as well, and its answers keep
    // the order of the ids.
    EXPECT_EQ(panel.ValidateForMailing(QStringList { hex(13), hex(3) }), (std::vector<bool> { false, true }));
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A failure that is not a lost connection is reported once and false, without reconnecting.
    const QString second = connectionId();
    // Renamed through the fixture's own connection, so the panel's stays alive and its query fails
    // only because the table is gone.
    db.execute(QStringLiteral("RENAME TABLE VLM_MASTER_PANEL TO VLM_MASTER_PANEL_AWAY"));
    EXPECT_FALSE(panel.ValidateForMailing(hex(2)));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error viewing selected panelists."));
    EXPECT_EQ(connectionId(), second);
}

TEST_F(PanelSelections, LoadAllShowsProgressWithCancelAndACancelledLoadKeepsItsRowsWithoutValues)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // Values of every length, and none, come whole.
    const QString longCity = QString(300, u'x') + QStringLiteral("é end");
    db.execute(QStringLiteral("UPDATE VLM_DEMO_INFO SET field_value = ? WHERE panel_id = 20 AND field_name = 'City'"),
        { longCity });
    db.execute(QStringLiteral("UPDATE VLM_DEMO_INFO SET field_value = ? WHERE panel_id = 19 AND field_name = 'City'"),
        { QString(255, u'y') });
    db.execute(
        QStringLiteral("UPDATE VLM_DEMO_INFO SET field_value = NULL WHERE panel_id = 18 AND field_name = 'City'"));
    {
        ScriptedProgress progress;
        QList<double> heard;
        GridStore g = grid(panel);
        panel.LoadAll(g, true, true, [&](double fraction) { heard << fraction; });
        EXPECT_EQ(listedSet(g), range(1, 20, { 13 }));
        const int city = columnOf(g, QStringLiteral("City"));
        // The rows come in id order, so the last three are panelists 20, 19 and 18, the ones with
        // the altered cities. The NULL city shows as empty text.
        EXPECT_EQ(g.text(g.rows() - 1, city), longCity);
        EXPECT_EQ(g.text(g.rows() - 2, city), QString(255, u'y'));
        EXPECT_EQ(g.text(g.rows() - 3, city), "");
        // Puts the seeded city back, as expectRowsComplete compares against it after the next
        // load.
        for (const int32_t id : { 18, 19, 20 })
            db.execute(QStringLiteral("UPDATE VLM_DEMO_INFO SET field_value = 'Springfield' WHERE panel_id = ? AND "
                                      "field_name = 'City'"),
                { id });
        // Each load reports its own fractions from the start, so those of the first load would
        // break the check for ascending order.
        heard.clear();
        panel.LoadAll(g, true, true, [&](double fraction) { heard << fraction; });
        expectRowsComplete(g);
        ASSERT_EQ(progress.openings().size(), 2); // one per load
        EXPECT_TRUE(progress.openings().at(1).allowCancel);
        EXPECT_FALSE(progress.visible());
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
        EXPECT_LE(heard.back(), 1.0);
        // Loading again replaces the rows.
        panel.LoadAll(g, false, true);
        // The header and 19 active panelists. Had the rows been appended, there would be 39.
        EXPECT_EQ(g.rows(), 20);
    }
    {
        ScriptedProgress progress;
        // Cancels partway through, which has to leave at least one row but fewer than the 19 of a
        // full load.
        progress.cancelAfter(5);
        GridStore g = grid(panel);
        panel.LoadAll(g, true, true);
        const std::set<int32_t> kept = listedSet(g);
        EXPECT_GE(kept.size(), 1u);
        EXPECT_LT(kept.size(), 19u);
        for (int row = 1; row < g.rows(); ++row) {
            // The custom values are filled in after the rows, so a load cancelled among the rows
            // leaves these cells empty.
            EXPECT_EQ(g.text(row, columnOf(g, QStringLiteral("Gender"))), "");
            EXPECT_EQ(g.text(row, columnOf(g, QStringLiteral("City"))), "");
        }
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PanelSelections, APanelIdBeyond32BitsIsReportedOnceAndPassedOver)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // Widens the column so that the server accepts ids that do not fit the program's 32-bit ones.
    db.execute(QStringLiteral("ALTER TABLE VLM_MASTER_PANEL MODIFY panel_id BIGINT NOT NULL"));
    for (const qlonglong id : { 5000000000LL, 5000000001LL })
        db.execute(
            QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email) VALUES (?, 'wide@example.com')"), { id });
    GridStore g = grid(panel);
    panel.LoadAll(g, true, true);
    // Cut down to 32 bits, 5000000000 would become 705032704 and look like an ordinary panelist.
    // The exact set shows that neither wide id got in, and that the other rows were still loaded.
    EXPECT_EQ(listedSet(g), range(1, 20, { 13 }));
    // Two rows are out of range but there is a single message, and it names the first of them.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Database Error");
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error adding a row."));
    EXPECT_TRUE(prompter.messages().at(0).text.contains("5000000000"));
}

} // namespace
