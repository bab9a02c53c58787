// The Survey Triggers grid: e-mail and go-to-location triggers loaded into rows and saved back
// (the whole file unchanged), what each of its own cells allows and what an edit empties, the
// check of closing rows, the statement text and the bands, the field list that offers the last
// question, triggers that do not close, and the cell button that edits both texts of a row.
#include "RuleEditTestSupport.h"

#include "ruleedit/TriggerRules.h"

using namespace RuleEditTest;

namespace {

using Kind = RuleEditStart::Kind;
// In the "row,column" texts of this file these are columns 6, 7 and 8; column 5 is the Rule.
constexpr int kDestination = TriggerRules::ColDestination;
constexpr int kMessage = TriggerRules::ColMessage;
constexpr int kSendResults = TriggerRules::ColSendResults;
// The texts that the Rule cell stores. 0 and 3 close a trigger, 1 and 2 join a row to the next.
const QString kEmail = QStringLiteral("0");
const QString kLocation = QStringLiteral("3");
const QString kAnd = QStringLiteral("1");
const QString kOr = QStringLiteral("2");

class TriggerRulesTest : public RulesFixture {
protected:
    // The Survey Triggers grid over the fixture file's questionnaire (not loaded).
    RuleGrid& triggers(const QString& name = QStringLiteral("triggers.que"))
    {
        // The grid works on *mDocument, so it goes before the questionnaire is replaced. A
        // reference from an earlier call to this method is dead from here on.
        mGrid.reset();
        mDocument = open(name);
        mGrid = std::make_unique<RuleGrid>(prompts(), *mDocument, mTriggers);
        return *mGrid;
    }
    // A complete row on question 1 with the rule and the texts of the trigger's own cells.
    static int addTriggerRow(RuleGrid& g, const QString& rule, const QString& destination = QString(),
        const QString& message = QString(), const QString& tick = QString(), const QString& field = "Q1")
    {
        // joined() is used for closing rules too: it fills the cells of the condition with the
        // rule given, and the trigger's own three cells are written below.
        Row r = joined(rule);
        r.field = field;
        const int row = addRow(g, r);
        // setText writes the cells directly. None of the emptying that goes with an edit happens,
        // so a test can start from a combination that the user could not type, such as a GOTO
        // LOCATION row with a message.
        g.setText(row, kDestination, destination);
        g.setText(row, kMessage, message);
        g.setText(row, kSendResults, tick);
        return row;
    }
    // Goes through an edit in the order the grid needs: the row becomes current, beforeEdit opens
    // the cell, afterEdit takes the new value. The same text is passed twice, so a cell with a
    // list gets the stored value and not a name from the list.
    void edit(RuleGrid& g, int row, int col, const QString& text)
    {
        g.setCurrentRow(row);
        g.beforeEdit(row, col);
        g.afterEdit(row, col, text, text);
    }
    // The trigger's own cells of a row, "|" between them.
    static QString ownCells(const RuleGrid& g, int row)
    {
        return g.text(row, kDestination) + u'|' + g.text(row, kMessage) + u'|' + g.text(row, kSendResults);
    }

    // One family object serves all grids of a test. The tests also call cellButtonClick on it
    // directly, as the button belongs to the family and not to the grid.
    TriggerRules mTriggers;
};

TEST_F(TriggerRulesTest, TheFamilysColumnsListAndClosingRules)
{
    RuleGrid& g = triggers();
    EXPECT_EQ(mTriggers.caption, QStringLiteral("Survey Triggers"));
    QStringList headers;
    // Puts heading, width and tick mark of each column into one text, so that a single comparison
    // covers the columns, their order and their number.
    for (int c = 0; c < g.cols(); ++c)
        headers.append(g.text(0, c) + u'=' + QString::number(mTriggers.columns.at(c).width)
            + (mTriggers.columns.at(c).boolean ? QStringLiteral("/tick") : QString()));
    EXPECT_EQ(headers,
        QStringList({ "(=405", "Question=1440", "Expression=1185", "Choice=1500", ")=405", "Rule=885",
            "Destination=975", "Message=960", "Send Results=960/tick" }));
    EXPECT_EQ(g.columnList(RuleGrid::ColRule), QStringLiteral("#0;EMAIL|#3;GOTO LOCATION|#1;AND|#2;OR"));
    // The four rows take the rules in the order of the list, so row numbers 1 to 4 below stand for
    // EMAIL, GOTO LOCATION, AND and OR.
    addTriggerRow(g, kEmail);
    addTriggerRow(g, kLocation);
    addTriggerRow(g, kAnd);
    addTriggerRow(g, kOr);
    EXPECT_EQ(QList<bool>({ g.isClosingRow(1), g.isClosingRow(2), g.isClosingRow(3), g.isClosingRow(4) }),
        QList<bool>({ true, true, false, false }));
    EXPECT_EQ(g.shownText(2, RuleGrid::ColRule), QStringLiteral("GOTO LOCATION"));
}

TEST_F(TriggerRulesTest, TriggersLoadIntoTheirRowsAndSaveBackUnchanged)
{
    RuleGrid& g = triggers();
    const QByteArray before = saved(document(), QStringLiteral("before.que"));
    g.load();
    // One row for each criterion: the first trigger has one and the second has three.
    ASSERT_EQ(g.lastRow(), 4);
    // GOTO LOCATION: its location, no message, no tick.
    EXPECT_EQ(ownCells(g, 1), QStringLiteral("https://example.org/thanks?from=survey||"));
    // EMAIL: the joining rows hold nothing of their own; the closing row its addresses, its
    // message as stored and its tick.
    EXPECT_EQ(ownCells(g, 2), QStringLiteral("||"));
    EXPECT_EQ(ownCells(g, 3), QStringLiteral("||"));
    EXPECT_EQ(g.text(4, kDestination), QStringLiteral("a@x.org,b@y.org"));
    // The line breaks stay in the cell as they are stored, since a save writes the text of the
    // cell back.
    EXPECT_EQ(g.text(4, kMessage), QStringLiteral("Hello\n\nSee the answers"));
    EXPECT_TRUE(TriggerRules::isTicked(g, 4));
    EXPECT_FALSE(TriggerRules::isTicked(g, 1));
    EXPECT_EQ(g.text(4, RuleGrid::ColChoice), QStringLiteral("Yes")) << "the last question's choice";
    // Two bands: the GOTO LOCATION trigger light, the EMAIL trigger darker.
    const QList<int32_t> shades { g.rowShade(1), g.rowShade(2), g.rowShade(3), g.rowShade(4) };
    EXPECT_EQ(shades,
        QList<int32_t>({ RuleGrid::kLightShade, RuleGrid::kDarkShade, RuleGrid::kDarkShade, RuleGrid::kDarkShade }));
    EXPECT_TRUE(g.validate());

    // Cleared first, so that the flag after the save shows that save() set it.
    document().IsDirty = false;
    ASSERT_TRUE(g.save());
    EXPECT_TRUE(document().IsDirty);
    EXPECT_EQ(saved(document(), QStringLiteral("after.que")), before);
    // The line breaks have to be written as character references. A bare line break inside an XML
    // attribute is read back as a blank, and the message would lose its lines at the next load.
    EXPECT_TRUE(before.contains("message=\"Hello&#10;&#10;See the answers\"")) << before.toStdString();
}

TEST_F(TriggerRulesTest, TheStatementTextEndsWithTheRuleAndTheQuotedDestination)
{
    RuleGrid& g = triggers();
    g.load();
    // The middle row of the e-mail trigger, rows 2 to 4, still gives the whole text. Row 2 opens
    // one group and row 3 closes it, hence "((" at the start and "))" before AND; the cells with 0
    // leave a blank instead.
    g.setCurrentRow(3);
    g.click();
    EXPECT_EQ(g.statementText(),
        QStringLiteral("If ((\"Q1\" = \"Blue & green\")  OR  (\"Q2_1\" = \"Selected\")) AND  (\"Q9\" = \"Yes\")  "
                       "EMAIL \"a@x.org,b@y.org\""))
        << "the message never shows";
    // Row 1 closes its own statement, so the text is one condition followed by the rule and the
    // location. The quotes around the destination are the same for an address list and for a
    // location.
    g.setCurrentRow(1);
    g.click();
    EXPECT_EQ(g.statementText(),
        QStringLiteral("If  (\"Q3_1\" Greater Than \"17\")  GOTO LOCATION \"https://example.org/thanks?from=survey\""));
}

TEST_F(TriggerRulesTest, SavingMakesATriggerOfEachClosedStatement)
{
    RuleGrid& g = triggers();
    // Joins by AND and is closed by the EMAIL row after it, so the first trigger gets two
    // criteria, this one first.
    addTriggerRow(g, kAnd, QString(), QString(), QString(), QStringLiteral("Q3_2"));
    addTriggerRow(g, kEmail, QStringLiteral("a@x.org"), QStringLiteral("Hi\n\nthere"), TriggerRules::kTicked);
    // A row changed from GOTO LOCATION to EMAIL brings its typed location: the addresses are
    // stored without white space all the same.
    addTriggerRow(g, kEmail, QStringLiteral("b@y.org, c@z.org\r\n"), QStringLiteral("M"), TriggerRules::kUnticked);
    // An EMAIL row changed to GOTO LOCATION: its address list is the location; its message and
    // tick are not used.
    addTriggerRow(g, kLocation, QStringLiteral("a@x.org"), QStringLiteral("kept"), TriggerRules::kTicked);
    addTriggerRow(g, kOr); // after the last closing row: belongs to no trigger
    // Saved without the check, which would ask for a closing rule after the last row. The five
    // rows hold three closing rules and so make three triggers.
    ASSERT_TRUE(g.save());
    const TriggerList& saved = *document().Triggers();
    ASSERT_EQ(saved.Count(), 3);
    struct Expected {
        const char* address;
        const char* message;
        bool sendResults;
        const char* location;
        int criteria;
    };
    // The closing rule decides which fields are filled. EMAIL stores addresses, message and tick
    // and leaves the location empty; GOTO LOCATION stores the location alone, so the "kept" and
    // the tick of its row do not reach the trigger. In the second entry the blank and the line end
    // are gone from the address list.
    const Expected expected[] = {
        { "a@x.org", "Hi\n\nthere", true, "", 2 },
        { "b@y.org,c@z.org", "M", false, "", 1 },
        { "", "", false, "a@x.org", 1 },
    };
    // Items count from 1 and the array from 0, hence n - 1.
    for (int n = 1; n <= 3; ++n) {
        const Trigger& t = *saved.Item(n);
        const Expected& e = expected[n - 1];
        EXPECT_EQ(t.EmailAddress, QString::fromLatin1(e.address)) << n;
        EXPECT_EQ(t.Message, QString::fromLatin1(e.message)) << n;
        EXPECT_EQ(t.SendResults, e.sendResults) << n;
        EXPECT_EQ(t.Location, QString::fromLatin1(e.location)) << n;
        EXPECT_EQ(t.Criteria().Count(), e.criteria) << n;
    }
    // The criteria keep the order of the rows: the AND row comes before the row that closes the
    // trigger.
    EXPECT_EQ(saved.Item(1)->Criteria().Item(1)->Heading, QStringLiteral("Q3_2"));
    // The third trigger counts as a redirect because it has a location, although its text was
    // typed as an address.
    EXPECT_TRUE(saved.Item(3)->IsRedirect());
}

TEST_F(TriggerRulesTest, OKOnAnEmptyGridRemovesEveryTrigger)
{
    RuleGrid& g = triggers();
    // Makes sure that there is something to remove, as a count of 0 at the end would otherwise
    // show nothing.
    ASSERT_EQ(document().Triggers()->Count(), 2);
    document().IsDirty = false;
    // An empty grid passes the check without a message, so the user can remove all triggers by
    // deleting the rows.
    EXPECT_TRUE(g.validate());
    ASSERT_TRUE(g.save());
    EXPECT_EQ(document().Triggers()->Count(), 0);
    EXPECT_TRUE(document().IsDirty);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(TriggerRulesTest, EachOwnCellOffersWhatTheRowsRuleAllows)
{
    // The three ways a cell can open: with a button, as free text, or not at all. The button is a
    // list start whose list is "|...", so the grid treats it as a cell with a list.
    const RuleEditStart button = RuleEditStart::fromList(QStringLiteral("|..."));
    const RuleEditStart free = RuleEditStart::text();
    const RuleEditStart no = RuleEditStart::refused();
    struct Case {
        const char* rule;
        const char* field;
        RuleEditStart destination;
        RuleEditStart message;
        RuleEditStart sendResults;
    };
    // The rule decides first. EMAIL gives its two texts the button and the tick free entry; GOTO
    // LOCATION takes a typed location and refuses the rest; a joining row or a row without a rule
    // refuses all three. An empty field then closes Destination and Message as well, but not the
    // tick.
    const Case cases[] = {
        { "0", "Q1", button, button, free },
        { "3", "Q1", free, no, no },
        { "1", "Q1", no, no, no },
        { "2", "Q1", no, no, no },
        { "", "Q1", no, no, no },
        // Before a field is chosen: no Destination or Message, but the tick of an EMAIL row.
        { "0", "", no, no, free },
        { "3", "", no, no, no },
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, so the row is row 1 and no earlier edit has a say in the
        // answer.
        RuleGrid& g = triggers();
        const int row = addTriggerRow(
            g, QString::fromLatin1(c.rule), QString(), QString(), QString(), QString::fromLatin1(c.field));
        const QString name = QStringLiteral("rule %1, field '%2'").arg(c.rule, c.field);
        EXPECT_EQ(g.beforeEdit(row, kDestination), c.destination) << name.toStdString() << " Destination";
        EXPECT_EQ(g.beforeEdit(row, kMessage), c.message) << name.toStdString() << " Message";
        EXPECT_EQ(g.beforeEdit(row, kSendResults), c.sendResults) << name.toStdString() << " Send Results";
    }
}

TEST_F(TriggerRulesTest, WhatAnEditEmpties)
{
    struct Case {
        const char* what;
        QString rule; // of the row before the edit
        int col;
        QString text;
        QString cells; // Destination|Message|Send Results after the edit
        QString choice;
    };
    // The cells before the edit, the same in each case, also on GOTO LOCATION rows. What is
    // missing afterwards was emptied by the edit.
    const QString full = QStringLiteral("a@x.org|Hi|True");
    // A change to a joining rule empties both texts and sets the tick to False. A change between
    // the two closing rules keeps all three cells, so switching back loses nothing. A new field
    // empties the texts and the Choice, which belonged to the old question. An edit that leaves
    // the value as it was empties nothing: the old and new values are compared.
    const Case cases[] = {
        { "EMAIL to AND", kEmail, RuleGrid::ColRule, kAnd, QStringLiteral("||False"), "Red" },
        { "EMAIL to OR", kEmail, RuleGrid::ColRule, kOr, QStringLiteral("||False"), "Red" },
        { "EMAIL to GOTO LOCATION keeps all", kEmail, RuleGrid::ColRule, kLocation, full, "Red" },
        { "GOTO LOCATION to EMAIL keeps all", kLocation, RuleGrid::ColRule, kEmail, full, "Red" },
        { "a new field keeps the tick", kEmail, RuleGrid::ColQuestion, QStringLiteral("Q9"), QStringLiteral("||True"),
            "" },
        { "the same field empties nothing", kEmail, RuleGrid::ColQuestion, QStringLiteral("Q1"), full, "Red" },
        { "a typed location empties the message", kLocation, kDestination, QStringLiteral("https://e.org"),
            QStringLiteral("https://e.org||True"), "Red" },
        { "the same location keeps the message", kLocation, kDestination, QStringLiteral("a@x.org"), full, "Red" },
        { "a tick changes only itself", kEmail, kSendResults, QStringLiteral("False"),
            QStringLiteral("a@x.org|Hi|False"), "Red" },
    };
    for (const Case& c : cases) {
        RuleGrid& g = triggers();
        const int row
            = addTriggerRow(g, c.rule, QStringLiteral("a@x.org"), QStringLiteral("Hi"), TriggerRules::kTicked);
        // Has to go through the whole edit, as the emptying is a part of it; a plain setText would
        // leave the other cells as they are.
        edit(g, row, c.col, c.text);
        EXPECT_EQ(ownCells(g, row), c.cells) << c.what;
        EXPECT_EQ(g.text(row, RuleGrid::ColChoice), c.choice) << c.what;
    }
    // EMAIL to GOTO LOCATION: OK saves the address list as the location.
    RuleGrid& g = triggers();
    const int row = addTriggerRow(g, kEmail, QStringLiteral("a@x.org"), QStringLiteral("Hi"), TriggerRules::kTicked);
    edit(g, row, RuleGrid::ColRule, kLocation);
    ASSERT_TRUE(g.validate());
    ASSERT_TRUE(g.save());
    ASSERT_EQ(document().Triggers()->Count(), 1);
    // The address list moves from one field of the trigger to the other: the rule of the row at
    // the time of the save decides where the Destination goes.
    EXPECT_EQ(document().Triggers()->Item(1)->Location, QStringLiteral("a@x.org"));
    EXPECT_EQ(document().Triggers()->Item(1)->EmailAddress, QString());
}

TEST_F(TriggerRulesTest, TheCheckAsksForEveryTextAClosingRowUses)
{
    struct Case {
        const char* what;
        QString rule;
        QString destination;
        QString message;
        QStringList framed;
        // Does two jobs: it gives the expected text, and being empty it means that validate()
        // returns true.
        QString shown; // the message's first line; empty: the grid passes
    };
    const QString missing = RuleTexts::kMissingInformation;
    // An EMAIL row needs both texts, a GOTO LOCATION row its Destination alone. The tick is not
    // asked for, since a cell without one means no.
    const Case cases[] = {
        { "EMAIL complete, tick not needed", kEmail, "a@x.org", "Hi", {}, "" },
        { "EMAIL without message", kEmail, "a@x.org", "", { "1,7" }, missing },
        { "EMAIL without addresses", kEmail, "", "Hi", { "1,6" }, missing },
        { "GOTO LOCATION without message", kLocation, "https://e.org", "", {}, "" },
        { "GOTO LOCATION without location", kLocation, "", "", { "1,6" }, missing },
    };
    for (const Case& c : cases) {
        RuleGrid& g = triggers();
        addTriggerRow(g, c.rule, c.destination, c.message);
        EXPECT_EQ(g.validate(), c.shown.isEmpty()) << c.what;
        EXPECT_EQ(framed(g), c.framed) << c.what;
        const QStringList shown = messages();
        if (c.shown.isEmpty())
            EXPECT_EQ(shown, QStringList()) << c.what;
        else
            EXPECT_EQ(shown,
                QStringList(
                    { QStringLiteral("Quorvexer|1|") + c.shown + QStringLiteral("\r\nPlease go back and correct") }))
                << c.what;
    }
    // An AND row with an empty Destination is complete; a last OR row, every cell filled, asks
    // for a closing rule.
    RuleGrid& g = triggers();
    // The AND row has none of its own texts filled and is not framed, because the trigger's cells
    // are asked for on closing rows.
    addTriggerRow(g, kAnd);
    addTriggerRow(g, kEmail, QStringLiteral("a@x.org"), QStringLiteral("Hi"));
    // The two texts are filled so that no empty cell can be the reason for the refusal; the single
    // frame is on the Rule cell of row 3.
    addTriggerRow(g, kOr, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_FALSE(g.validate());
    EXPECT_EQ(framed(g), QStringList({ "3,5" }));
    EXPECT_EQ(messages(), QStringList({ "Quorvexer|1|Last Rule must be a GOTO\r\nPlease go back and correct" }));
}

TEST_F(TriggerRulesTest, ATriggerThatDoesNotCloseLoadsWholeAndRunsIntoTheNext)
{
    RuleGrid& g = triggers();
    // Written by hand or by another program: the first trigger's last criterion joins by AND.
    TriggerList& list = *document().Triggers();
    // The trigger has one criterion, whose rule goes from 3 to 1. The list is changed before
    // load(), so the grid meets it as it would come from a file.
    list.Item(1)->Criteria().Item(1)->Rule = 1;
    EXPECT_EQ(ModelTest::reportsOf([&] { g.load(); }), QString());
    ASSERT_EQ(g.lastRow(), 4) << "every criterion loads";
    // The location belongs to a closing row and this row no longer closes, so the cell stays empty
    // and the next save does not bring the location back.
    EXPECT_EQ(ownCells(g, 1), QStringLiteral("||")) << "no location on a joining row";
    EXPECT_EQ(g.statementOf(1), std::make_pair(1, 4)) << "its row runs into the next trigger";
    EXPECT_TRUE(g.validate());
    ASSERT_TRUE(g.save());
    // The one criterion of the first trigger and the three of the second are now a single
    // statement. It is closed by the EMAIL rule in row 4, so one trigger with four criteria is
    // saved.
    ASSERT_EQ(document().Triggers()->Count(), 1);
    EXPECT_EQ(document().Triggers()->Item(1)->Criteria().Count(), 4);

    // The last trigger not closing: the check asks for the closing rule.
    RuleGrid& last = triggers();
    // triggers() has opened the file again, so the first trigger closes as it did at the start,
    // and g must not be used any more. Now the third criterion of the second trigger, which is row
    // 4 of the grid, joins by OR and nothing follows it.
    document().Triggers()->Item(2)->Criteria().Item(3)->Rule = 2;
    last.load();
    ASSERT_EQ(last.lastRow(), 4);
    EXPECT_FALSE(last.validate());
    EXPECT_EQ(framed(last), QStringList({ "4,5" }));
    EXPECT_EQ(messages(), QStringList({ "Quorvexer|1|Last Rule must be a GOTO\r\nPlease go back and correct" }));
}

TEST_F(TriggerRulesTest, TheFieldListOffersEveryQuestionTheLastIncluded)
{
    RuleGrid& g = triggers();
    // The fields come as one text with "|" between them. It is split so that a name is compared
    // whole: a search in the text would find "Q1" inside "Q1Specified_3".
    const QStringList fields = g.FieldListAsSeries().split(u'|');
    EXPECT_TRUE(fields.contains(QStringLiteral("Q9"))) << "the last question";
    EXPECT_TRUE(fields.contains(QStringLiteral("Q4"))) << "no question left out for its scanner type";
    EXPECT_FALSE(fields.contains(QStringLiteral("QTspecified")));
    EXPECT_FALSE(fields.contains(QStringLiteral("Q1Specified_3")));
    EXPECT_FALSE(fields.contains(QStringLiteral("Q5_A_1"))) << "a matrix in random row order";
    // The full comparison fixes the order too, which is the order of the questionnaire with the
    // fields of a matrix row by row.
    EXPECT_EQ(
        fields.join(u'|'), QStringLiteral("Q1|Q2_1|Q2_2|Q3_1|Q3_2|Q4|Q6_A_1|Q6_A_2|Q6_B_1|Q6_B_2|Q6_B_3|Q6_B_4|Q7|Q9"));
}

TEST_F(TriggerRulesTest, APipedValueOnANumericFieldMustNameAField)
{
    // One grid for all cases, so the rows pile up from 1 to 6; the row number comes from
    // addTriggerRow and is not written out.
    RuleGrid& g = triggers();
    struct Case {
        const char* value;
        bool accepted;
    };
    // A number is taken as it is. A text between two percent signs has to be the name of a field,
    // with no regard to upper or lower case, so %q3_2% passes and is kept as typed. %Q99% names no
    // field, the longer text is not a name at all, and "5%" is neither a number nor enclosed.
    const Case cases[] = {
        { "17", true },
        { "%Q3_2%", true },
        { "%q3_2%", true },
        { "%Q99%", false },
        { "%Q3);alert(1);(%", false },
        { "5%", false },
    };
    for (const Case& c : cases) {
        const int row = addTriggerRow(
            g, kEmail, QStringLiteral("a@x.org"), QStringLiteral("Hi"), QString(), QStringLiteral("Q3_1"));
        edit(g, row, RuleGrid::ColChoice, QString::fromLatin1(c.value));
        // A refused value is told and its cell emptied.
        EXPECT_EQ(g.text(row, RuleGrid::ColChoice), c.accepted ? QString::fromLatin1(c.value) : QString()) << c.value;
        // Just for accepted values: the cell holds the value both as shown and as hidden text, and
        // it is the hidden one that a field with choices would differ in.
        if (c.accepted) {
            EXPECT_EQ(g.data(row, RuleGrid::ColChoice), QString::fromLatin1(c.value)) << c.value;
        }
        // A refusal shows one message and an accepted value shows none. Reading them here also
        // empties the record for the next case.
        EXPECT_EQ(messages().size(), c.accepted ? 0 : 1) << c.value;
    }
}

TEST_F(TriggerRulesTest, TheCellButtonEditsBothTextsOfTheRow)
{
    struct Case {
        const char* what;
        int col;
        bool cancel;
        // Unused in the cancelled cases, where the editor returns before it writes.
        const char* addresses; // what the editor hands back
        const char* message;
        QString cells;
    };
    const Case cases[] = {
        { "Message, cancelled", kMessage, true, "", "", QStringLiteral("a@x.org|Hi|True") },
        { "Destination, cancelled", kDestination, true, "", "", QStringLiteral("a@x.org|Hi|True") },
        { "Message, both written", kMessage, false, "b@y.org", "Bye", QStringLiteral("b@y.org|Bye|True") },
        { "only the message changed", kDestination, false, "a@x.org", "Bye", QStringLiteral("a@x.org|Bye|True") },
        // No edit of the Destination: a new address list keeps the new message.
        { "only the addresses changed", kDestination, false, "b@y.org", "Hi", QStringLiteral("b@y.org|Hi|True") },
    };
    for (const Case& c : cases) {
        RuleGrid& g = triggers();
        const int row
            = addTriggerRow(g, kEmail, QStringLiteral("a@x.org"), QStringLiteral("Hi"), TriggerRules::kTicked);
        g.setCurrentRow(row);
        // beforeEdit comes first because it settles whether the cell may be edited, and
        // cellButtonClick builds on that. The button counts as a list, so that is the kind
        // expected here.
        ASSERT_EQ(g.beforeEdit(row, c.col).kind, Kind::List) << c.what;
        QStringList given;
        // Stands in for the editor window. It gets both texts of the row by reference, whichever
        // of the two cells was clicked, and leaving them untouched means cancel.
        mTriggers.cellButtonClick(g, row, c.col, [&](QString& a, QString& m) {
            given = QStringList { a, m };
            if (c.cancel)
                return;
            a = QString::fromLatin1(c.addresses);
            m = QString::fromLatin1(c.message);
        });
        // Recorded before the editor writes, so this shows what the row handed over: the address
        // list first, then the message.
        EXPECT_EQ(given, QStringList({ "a@x.org", "Hi" })) << c.what;
        EXPECT_EQ(ownCells(g, row), c.cells) << c.what;
        // The statement text ends with the quoted Destination, so it has to be built again after
        // the editor has changed the addresses.
        EXPECT_TRUE(g.statementText().endsWith(u'"' + g.text(row, kDestination) + u'"')) << c.what;
    }
    // Another column, or an edit that found no question: the editor is not asked.
    RuleGrid& g = triggers();
    const int row = addTriggerRow(g, kEmail, QStringLiteral("a@x.org"), QStringLiteral("Hi"));
    // A row without a field: it has the EMAIL rule, yet its Message cell may not be edited.
    const int empty = addTriggerRow(g, kEmail, QString(), QString(), QString(), QString());
    int asked = 0;
    const TriggerRules::MessageEditor count = [&](QString&, QString&) { ++asked; };
    // The tick column has no button, so the click has nothing to open although the row is
    // complete.
    g.beforeEdit(row, kSendResults);
    mTriggers.cellButtonClick(g, row, kSendResults, count);
    // Here the clicked column is Message, one that has a button; the row without a question is
    // what keeps the editor closed.
    g.beforeEdit(empty, kSendResults);
    mTriggers.cellButtonClick(g, empty, kMessage, count);
    EXPECT_EQ(asked, 0);
}

} // namespace
