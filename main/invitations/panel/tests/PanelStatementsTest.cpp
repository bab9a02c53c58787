// The statements of the panel selections without a server: each statement's text and the values
// bound beside it, the id groups and the id texts.
#include "invitations/panel/PanelConnection.h"
#include "model/Branch.h"
#include "reports/ReportText.h"

#include <gtest/gtest.h>

// The private statement builders of the panel store, as the tests reach them.
struct PanelStatementProbe {
    static PanelStatement filtered(const Branch& filter) { return PanelConnection::FilteredStatement(filter); }
    static std::optional<PanelStatement> view(int32_t type, int32_t days, const Branch* filter, int64_t now)
    {
        // The result is empty when the type has no condition of its own or the days are out of
        // range, so callers test it before they read it.
        return PanelConnection::ViewCondition(type, days, filter, now);
    }
    static PanelStatement demo(const PanelStatement& where) { return PanelConnection::DemoCondition(where); }
    static std::optional<std::vector<PanelStatement>> groups(const CoreCollection& ids, bool hex)
    {
        // With hex set the ids are read as hexadecimal texts, otherwise as numbers. One unusable
        // id empties the whole result instead of dropping out of its group.
        return PanelConnection::InClauses(ids, hex);
    }
};

namespace {

// One criterion of a test filter. Expression 0 is expected to give IN and 1 to give NOT IN. The
// rule joins a criterion to the one after it, 1 with AND and 2 with OR, so the last criterion
// carries 0.
struct Rule {
    const char* field;
    int32_t expression;
    const char* value;
    int32_t rule;
};

// Builds the filter in the order of the list, which is also the order in which the statement must
// bind its values. An empty list gives a filter without criteria, whose statement is expected to
// be empty.
std::shared_ptr<Branch> filterOf(std::initializer_list<Rule> rules)
{
    auto branch = std::make_shared<Branch>();
    for (const Rule& r : rules) {
        // Each rule needs a criterion object of its own, since the filter is handed a shared
        // pointer and not a copy made here.
        auto criterion = std::make_shared<BranchCriteria>();
        criterion->Heading = QString::fromUtf8(r.field);
        criterion->Expression = r.expression;
        criterion->value = QString::fromUtf8(r.value);
        criterion->Rule = r.rule;
        branch->Criteria().Add(criterion);
    }
    return branch;
}

// The text expected for one criterion. It ends with a line break, so a connector such as " AND "
// comes after the break and not before it.
QString in(bool negated)
{
    return QLatin1String(negated ? "VLM_MASTER_PANEL.panel_id NOT IN " : "VLM_MASTER_PANEL.panel_id IN ")
        + QLatin1String("(SELECT VLM_DEMO_INFO.panel_id FROM VLM_DEMO_INFO WHERE VLM_DEMO_INFO.field_name=? AND "
                        "VLM_DEMO_INFO.field_value=?)\r\n");
}

// Takes 64-bit numbers so that a test can also pass ids too large for a panel id.
CoreCollection numbers(std::initializer_list<qlonglong> ids)
{
    CoreCollection list;
    for (const qlonglong id : ids)
        list.Add(id);
    return list;
}

// Opens one parenthesis that it does not close: every text appended to it has to bring its own
// subquery and one more closing parenthesis.
const QString kNotIn = QStringLiteral(
    "VLM_MASTER_PANEL.panel_id IN (SELECT panel_id FROM VLM_MASTER_PANEL WHERE VLM_MASTER_PANEL.panel_id NOT IN ");

} // namespace

TEST(PanelStatements, FiltersBindTheirFieldsAndValuesAndKeepTheirConnectors)
{
    struct Case {
        const char* what;
        std::shared_ptr<Branch> filter;
        PanelStatement expected;
    };
    // The expected values alternate field name and field value, criterion by criterion, matching
    // the two marks of each subquery. An empty field value is still bound, so marks and values
    // stay equal in number.
    const QList<Case> cases = {
        { "Gender Equals Female AND City Not Equal O'Fallon",
            filterOf({ { "Gender", 0, "Female", 1 }, { "City", 1, "O'Fallon", 0 } }),
            { in(false) + QLatin1String(" AND ") + in(true), { "Gender", "Female", "City", "O'Fallon" } } },
        { "an OR, and names and values that would break a quoted text stay values",
            filterOf({ { "Town's", 0, "a\\' OR 1=1 -- ", 2 }, { "City", 0, "", 0 } }),
            { in(false) + QLatin1String(" OR ") + in(false), { "Town's", "a\\' OR 1=1 -- ", "City", "" } } },
        { "no criterion", filterOf({}), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PanelStatementProbe::filtered(*c.filter), c.expected);
    }
}

TEST(PanelStatements, EachViewHasItsConditionAndAFilterJoinsItAsAWhole)
{
    const int64_t now = 1800000000;
    const QVariant t0 = qlonglong(now);
    // 30 days are 2592000 seconds, so the threshold bound here is 1797408000.
    const QVariant t30 = qlonglong(now - 30 * 86400);
    // Joined by OR on purpose: only such a filter shows whether the view puts it in parentheses.
    const auto orFilter = filterOf({ { "Gender", 0, "Female", 2 }, { "City", 0, "O'Fallon", 0 } });
    const QString completed = QStringLiteral(
        "VLM_MASTER_PANEL.panel_id IN (SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS WHERE survey_complete = 1 AND "
        "survey_date > ?)");
    const QString notCompletedSince
        = kNotIn + "(SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS WHERE survey_complete = 1 AND survey_date > ?))";
    const QString neverCompleted
        = kNotIn + "(SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS WHERE survey_complete = 1))";
    const QString invited = QStringLiteral("VLM_MASTER_PANEL.panel_id IN (SELECT DISTINCT VLM_SURVEY_STATUS.panel_id "
                                           "FROM VLM_SURVEY_STATUS WHERE invite_date > ?)");
    const QString notInvitedSince = kNotIn + "(SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS WHERE invite_date > ?))";
    const QString neverInvited = kNotIn + "(SELECT DISTINCT panel_id FROM VLM_SURVEY_STATUS))";
    // AND binds tighter than OR in SQL. Without these parentheses the view's condition would hold
    // for the Gender half alone, and every panelist matching City would be selected.
    const QString withFilter = QLatin1String(" AND (") + in(false) + QLatin1String(" OR ") + in(false) + u')';
    const QVariantList filterValues { "Gender", "Female", "City", "O'Fallon" };

    struct Case {
        int32_t type;
        int32_t days;
        QString text;
        QVariantList values;
    };
    // Zero days mean "up to now" for Completed and Invited, which still bind the current time. For
    // NotCompleted and NotInvited zero days mean "never", so the time comparison and its value
    // both disappear.
    const QList<Case> cases = {
        { PanelSample::Completed, 0, completed, { t0 } },
        { PanelSample::Completed, 30, completed, { t30 } },
        { PanelSample::NotCompleted, 0, neverCompleted, {} },
        { PanelSample::NotCompleted, 30, notCompletedSince, { t30 } },
        { PanelSample::Invited, 0, invited, { t0 } },
        { PanelSample::Invited, 30, invited, { t30 } },
        { PanelSample::NotInvited, 0, neverInvited, {} },
        { PanelSample::NotInvited, 30, notInvitedSince, { t30 } },
        // Never invited looks at no days, whatever it was given.
        { PanelSample::NeverInvited, 0, neverInvited, {} },
        { PanelSample::NeverInvited, 30, neverInvited, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, %2 days").arg(c.type).arg(c.days).toStdString());
        EXPECT_EQ(PanelStatementProbe::view(c.type, c.days, nullptr, now), (PanelStatement { c.text, c.values }));
        // The threshold's mark stands before the filter's marks, so its value must come first in
        // the list as well.
        EXPECT_EQ(PanelStatementProbe::view(c.type, c.days, orFilter.get(), now),
            (PanelStatement { c.text + withFilter, c.values + filterValues }));
        // An empty filter adds nothing.
        EXPECT_EQ(
            PanelStatementProbe::view(c.type, c.days, filterOf({}).get(), now), (PanelStatement { c.text, c.values }));
    }
    // The filtered view is the filter alone.
    EXPECT_EQ(PanelStatementProbe::view(PanelSample::Filtered, 0, orFilter.get(), now),
        PanelStatementProbe::filtered(*orFilter));
    // Days whose seconds do not fit in 32 bits, and negative days, give no statement.
    EXPECT_TRUE(PanelStatementProbe::view(PanelSample::Invited, 24855, nullptr, now).has_value());
    // 24855 days are 2147472000 seconds and just fit below 2147483647. 24856 days are 2147558400
    // and do not.
    for (const int32_t days : { -1, 24856, INT32_MAX }) {
        SCOPED_TRACE(days);
        EXPECT_FALSE(PanelStatementProbe::view(PanelSample::Invited, days, nullptr, now).has_value());
    }
    // A random sample is not described by a condition, so asking for one gives no statement rather
    // than an empty one.
    EXPECT_FALSE(PanelStatementProbe::view(PanelSample::Random, 0, nullptr, now).has_value());
}

TEST(PanelStatements, TheCustomValuesQueryAsksForTheSamePanelistsWithTheSameValues)
{
    const auto filter = filterOf({ { "Gender", 0, "Female", 1 }, { "City", 1, "O'Fallon", 0 } });
    // The threshold bound here is 100000000 - 2592000 = 97408000, followed by the four values of
    // the filter.
    const PanelStatement where = *PanelStatementProbe::view(PanelSample::NotCompleted, 30, filter.get(), 100000000);
    const PanelStatement demo = PanelStatementProbe::demo(where);
    EXPECT_EQ(demo.values, where.values);
    EXPECT_FALSE(demo.text.contains("VLM_MASTER_PANEL.panel_id IN ("));
    EXPECT_FALSE(demo.text.contains("VLM_MASTER_PANEL.panel_id NOT IN ("));
    // The expected text is the panel's own condition with nothing but the two column prefixes
    // exchanged, so a change to any other part of it fails the comparison.
    QString expected = where.text;
    expected.replace("VLM_MASTER_PANEL.panel_id IN (", "VLM_DEMO_INFO.panel_id IN (");
    expected.replace("VLM_MASTER_PANEL.panel_id NOT IN (", "VLM_DEMO_INFO.panel_id NOT IN (");
    EXPECT_EQ(demo.text, expected);
    // Counting marks works because values never appear in the text; a question mark inside a field
    // value could not be miscounted.
    EXPECT_EQ(demo.text.count(u'?'), demo.values.size());
}

TEST(PanelStatements, IdsGoInGroupsOfAtMost800)
{
    // Consecutive ids as eight-digit hexadecimal texts, so the first and last value of a group
    // tell exactly which ids went into it.
    const auto ids = [](int count, int first) {
        CoreCollection list;
        for (int i = 0; i < count; ++i)
            list.Add(ResRpt_PaddedHex(first + i, 8));
        return list;
    };
    struct Case {
        int count;
        QList<int> groupSizes;
    };
    // The sizes around the limit: 800 ids still fill one group, 801 leave a second group with a
    // single id, and no ids give no group at all instead of an empty "()".
    for (const Case& c : QList<Case> { { 0, {} }, { 3, { 3 } }, { 800, { 800 } }, { 801, { 800, 1 } } }) {
        SCOPED_TRACE(c.count);
        const auto groups = PanelStatementProbe::groups(ids(c.count, 1), true);
        ASSERT_TRUE(groups.has_value());
        // Fatal, because the loop below looks up the expected size by the group's index.
        ASSERT_EQ(int(groups->size()), c.groupSizes.size());
        // The first id expected in the current group. For 801 ids it goes from 1 to 801, which is
        // both the first and the last id of the second group.
        int next = 1;
        for (size_t g = 0; g < groups->size(); ++g) {
            const PanelStatement& group = (*groups)[g];
            const int size = c.groupSizes.at(qsizetype(g));
            QStringList marks;
            for (int i = 0; i < size; ++i)
                marks << QStringLiteral("?");
            EXPECT_EQ(group.text, u'(' + marks.join(QLatin1String(", ")) + u')');
            // Fatal, because front() and back() may not be called on an empty list.
            ASSERT_EQ(group.values.size(), size);
            EXPECT_EQ(group.values.front().toLongLong(), next);
            EXPECT_EQ(group.values.back().toLongLong(), next + size - 1);
            next += size;
        }
    }
    // The ids 1, 2 and 3 as numbers, and as hexadecimal texts read back as 32-bit numbers.
    EXPECT_EQ(PanelStatementProbe::groups(numbers({ 1, 2, 3 }), false)->front(),
        (PanelStatement { "(?, ?, ?)", { 1LL, 2LL, 3LL } }));
    // Eight digits cover all 32 bits and are taken as a signed number: FFFFFFFF becomes -1 and
    // 80000000 the smallest 32-bit value.
    EXPECT_EQ(PanelStatementProbe::groups(CoreCollection::fromStringList({ "0000001A", "FFFFFFFF", "80000000" }), true)
                  ->front()
                  .values,
        (QVariantList { 26LL, -1LL, qlonglong(INT32_MIN) }));
    // One id that is not one refuses the list.
    for (const char* bad : { "zz", "", "123456789", "-1", "1A ", "\u0661" }) {
        // The refused texts are no hexadecimal digits, nothing, nine digits, a sign, a trailing
        // blank and a digit from another script. Each comes after the valid "1A", so the valid id
        // must be refused along with it.
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PanelStatementProbe::groups(CoreCollection::fromStringList({ "1A", QString::fromUtf8(bad) }), true)
                         .has_value());
    }
    // 4294967296 is 2 to the power 32. Cut to 32 bits it would become 0 and select a different
    // panelist, so the list has to be refused.
    EXPECT_FALSE(PanelStatementProbe::groups(numbers({ 1, 4294967296LL }), false).has_value());
}

TEST(PanelStatements, IdsAreShownAsEightHexadecimalDigitsAndReadBack)
{
    struct Case {
        int32_t id;
        const char* text;
    };
    for (const Case& c : QList<Case> { { 26, "0000001A" }, { -1, "FFFFFFFF" }, { 0, "00000000" },
             { INT32_MIN, "80000000" }, { 0x7ABCDEF0, "7ABCDEF0" } }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ResRpt_PaddedHex(c.id, 8), c.text);
        EXPECT_EQ(PanelConnection::PanelIdOf(QString::fromLatin1(c.text)), c.id);
    }
    // The width is a minimum that pads with zeros and never cuts: 26 needs two digits and shows
    // both even for a width of 0.
    EXPECT_EQ(ResRpt_PaddedHex(26, 2), "1A");
    EXPECT_EQ(ResRpt_PaddedHex(26, 0), "1A");
    // Reading is more lenient than writing: lower-case letters and missing leading zeros are
    // accepted.
    EXPECT_EQ(PanelConnection::PanelIdOf("1a"), 26);
}
