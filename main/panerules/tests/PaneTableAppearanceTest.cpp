// The table appearance view's rules over code-built table questions and a recording pane: what
// the controls show for all table questions and for one, the edits of each control on one
// question and on all of them, the column-width grid and its total.
#include "matrix/tests/MatrixTestSupport.h"

#include "host/AppError.h"
#include "model/tests/RecordingPane.h"
#include "panerules/PaneTableAppearance.h"

namespace {

using namespace MatrixTest;

// The tests set the fields of table questions directly, let the rules fill the recording pane, and
// then read the pane or the questions. The pane member keeps its state across the calls of one
// test, so some tests depend on what an earlier call left in it.
class PaneTableAppearanceTest : public MatrixFixture {
protected:
    // The base fixture is set up first. The two lists must then be filled before a rule runs,
    // because their values are selected by text: "cols" can be shown only if the list already has
    // that entry.
    void SetUp() override
    {
        MatrixFixture::SetUp();
        // The pane fills these lists when it starts.
        fillList(QStringLiteral("BorderRulesCombo"), PaneTable_Rules());
        fillList(QStringLiteral("CmbTableAlignment"), PaneTable_Alignments());
    }
    // The list is emptied first, so filling it again replaces the entries instead of doubling
    // them.
    void fillList(const QString& list, const QStringList& entries)
    {
        pane.clearList(list);
        for (const QString& entry : entries)
            pane.addEntry(list, entry, 0);
    }
    // Creates a table question with the topics "Topic 1" up to the given number. The returned
    // pointer refers to the question now in the questionnaire, so later changes through it are
    // seen by the rules that work on the whole questionnaire.
    std::shared_ptr<QMatrix> added(const QString& heading, int topics = 2)
    {
        QStringList names;
        for (int i = 1; i <= topics; ++i)
            names.append(QStringLiteral("Topic %1").arg(i));
        auto m = matrix(heading, names);
        doc().AddQuestion(m);
        return m;
    }
    RecordingPane pane;
};

TEST_F(PaneTableAppearanceTest, WithoutTableQuestionsTheRootShowsNothingSelectedAndZeros)
{
    // The questionnaire is not empty: it holds a choose-one question, which must not count as a
    // table question.
    doc().AddQuestion(chooseOne({ "Yes", "No" }));
    PaneTable_ShowAll(pane, doc());
    EXPECT_EQ(pane.tick(QStringLiteral("ChkIndicateOddEven")), PaneTick::Unchecked);
    EXPECT_FALSE(pane.enabled(QStringLiteral("ChkRepeatCategorieRows")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("CmbRepeatCats")));
    EXPECT_TRUE(pane.entries(QStringLiteral("CmbRepeatCats")).isEmpty());
    EXPECT_EQ(pane.selected(QStringLiteral("BorderRulesCombo")), -1);
    EXPECT_EQ(pane.selected(QStringLiteral("CmbTableAlignment")), -1);
    EXPECT_EQ(pane.text(QStringLiteral("BorderWidthNum")), "0");
    EXPECT_EQ(pane.text(QStringLiteral("TxtTableWidth")), "");
    // For this control 0 means pixels and 1 means percent, here and in the tests below.
    EXPECT_EQ(pane.control(QStringLiteral("OptTablePixel")).option, 0);
    EXPECT_EQ(pane.text(QStringLiteral("NumCellPadding")), "0");
    EXPECT_EQ(pane.text(QStringLiteral("NumCellSpacing")), "0");
}

TEST_F(PaneTableAppearanceTest, TheRootShowsWhatAllShareAndEditsReachEveryTableQuestion)
{
    auto a = added(QStringLiteral("1"));
    auto b = added(QStringLiteral("2"));
    auto c = added(QStringLiteral("3"));
    // Two of three questions have the setting, which must show as grayed, neither on nor off.
    a->IndicateOddEven = true;
    c->IndicateOddEven = true;
    // The borders 1, 2 and 1 differ, so the field must stay empty. The rules, alignment and width
    // set in the loop are the same for all three and must be shown.
    a->Border = 1;
    b->Border = 2;
    c->Border = 1;
    for (auto& m : { a, b, c }) {
        m->Rules = QStringLiteral("cols");
        m->alignment = QStringLiteral("center");
        m->Width = QStringLiteral("80%");
    }
    // The other two keep 0, so the padding is mixed and shows as empty, while the untouched
    // spacing is 0 on all three and shows as "0". An empty field means "not shared", which is
    // different from zero.
    b->CellPadding = 5;

    PaneTable_ShowAll(pane, doc());
    EXPECT_EQ(pane.tick(QStringLiteral("ChkIndicateOddEven")), PaneTick::Grayed);
    EXPECT_EQ(pane.text(QStringLiteral("BorderWidthNum")), "");
    EXPECT_EQ(pane.shownText(QStringLiteral("BorderRulesCombo")), "cols");
    EXPECT_EQ(pane.shownText(QStringLiteral("CmbTableAlignment")), "center");
    EXPECT_EQ(pane.text(QStringLiteral("TxtTableWidth")), "80");
    EXPECT_EQ(pane.control(QStringLiteral("OptTablePixel")).option, 1);
    EXPECT_EQ(pane.text(QStringLiteral("NumCellPadding")), "");
    EXPECT_EQ(pane.text(QStringLiteral("NumCellSpacing")), "0");

    // A null question stands for the root: the edit goes to each table question of the
    // questionnaire.
    PaneTable_SetOddEven(doc(), nullptr, true);
    PaneTable_SetBorder(doc(), nullptr, QStringLiteral("3"));
    // Blanks around a number are accepted, and " 4 " is stored as 4.
    PaneTable_SetCellPadding(doc(), nullptr, QStringLiteral(" 4 "));
    // "Default" is an entry of the list, not a stored value; the question gets an empty alignment
    // for it.
    PaneTable_SetAlignment(doc(), nullptr, QStringLiteral("Default"));
    for (auto& m : { a, b, c }) {
        EXPECT_TRUE(m->IndicateOddEven) << m->Heading().toStdString();
        EXPECT_EQ(m->Border, 3);
        EXPECT_EQ(m->CellPadding, 4);
        EXPECT_EQ(m->alignment, "");
    }

    // Mixed widths empty the field and leave the options as they were; all empty selects pixels.
    b->Width = QStringLiteral("600");
    // Set to percent beforehand, so the test can see that mixed widths do not touch the option.
    // Once all three widths are cleared, the same call has to turn it to pixels.
    pane.setOption(QStringLiteral("OptTablePixel"), 1);
    PaneTable_ShowAll(pane, doc());
    EXPECT_EQ(pane.text(QStringLiteral("TxtTableWidth")), "");
    EXPECT_EQ(pane.control(QStringLiteral("OptTablePixel")).option, 1);
    for (auto& m : { a, b, c })
        m->Width.clear();
    PaneTable_ShowAll(pane, doc());
    EXPECT_EQ(pane.control(QStringLiteral("OptTablePixel")).option, 0);
}

TEST_F(PaneTableAppearanceTest, NumberFieldsStoreWholeNumbersAndRefuseAnythingElse)
{
    auto a = added(QStringLiteral("1"));
    auto b = added(QStringLiteral("2"));
    a->Border = 1;
    b->Border = 2;
    using Setter = void (*)(Questionnaire&, IQuestion*, const QString&);
    // The three setters have the same signature and write fields of the same type, so a pointer to
    // the member lets one loop hold them all to the same rules.
    const struct {
        const char* name;
        Setter set;
        int16_t QMatrix::*field;
    } fields[] = {
        { "border", PaneTable_SetBorder, &QMatrix::Border },
        { "padding", PaneTable_SetCellPadding, &QMatrix::CellPadding },
        { "spacing", PaneTable_SetCellSpacing, &QMatrix::CellSpacing },
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        f.set(doc(), a.get(), QStringLiteral("7"));
        EXPECT_EQ((*a).*f.field, 7);
        // The second question was not edited yet: its border is the 2 set above. Its value is
        // remembered to show that a refused edit on the root changes neither question, so the text
        // has to be checked before the first write.
        const int16_t before = (*b).*f.field;
        // The fields are 16-bit signed numbers, so 32768 is one too many, while 32767 is accepted
        // below. An empty or blank text is refused too and not read as 0, and "2.5" is not
        // rounded.
        for (const char* bad : { "", " ", "x", "-1", "32768", "2.5" }) {
            EXPECT_THROW(f.set(doc(), nullptr, QString::fromLatin1(bad)), AppError) << bad;
            EXPECT_EQ((*a).*f.field, 7) << bad;
            EXPECT_EQ((*b).*f.field, before) << bad;
        }
        f.set(doc(), nullptr, QStringLiteral("32767"));
        EXPECT_EQ((*b).*f.field, 32767);
    }
}

TEST_F(PaneTableAppearanceTest, RulesGiveABorderOnlyToTablesWithout)
{
    auto none = added(QStringLiteral("1"));
    auto framed = added(QStringLiteral("2"));
    framed->Border = 2;

    PaneTable_SetRules(doc(), none.get(), QStringLiteral("none"));
    // Choosing "none" needs no border, so a border of 0 stays 0. Choosing "rows" for the same
    // table raises it to 1.
    EXPECT_EQ(none->Border, 0);
    PaneTable_SetRules(doc(), none.get(), QStringLiteral("rows"));
    EXPECT_EQ(none->Rules, "rows");
    EXPECT_EQ(none->Border, 1);
    // The border field can change as a result of choosing rules, so its text has to be asked for
    // again after PaneTable_SetRules.
    EXPECT_EQ(PaneTable_BorderText(doc(), none.get()), "1");

    // On the root the border-2 table keeps its own border; the field then shows nothing shared.
    none->Border = 0;
    PaneTable_SetRules(doc(), nullptr, QStringLiteral("all"));
    EXPECT_EQ(none->Border, 1);
    EXPECT_EQ(framed->Border, 2);
    EXPECT_EQ(framed->Rules, "all");
    EXPECT_EQ(PaneTable_BorderText(doc(), nullptr), "");
}

TEST_F(PaneTableAppearanceTest, TheTableWidthInPixelsOrPercent)
{
    auto percent = added(QStringLiteral("1"));
    auto pixels = added(QStringLiteral("2"));
    auto none = added(QStringLiteral("3"));
    percent->Width = QStringLiteral("80%");
    pixels->Width = QStringLiteral("600");
    // A percent sign in the stored width decides between the options and is not shown: "80%" gives
    // "80" with option 1, "600" gives option 0. An empty width on one question selects percent,
    // unlike the root, where widths that are all empty select pixels. The empty case follows the
    // pixel case, so its 1 cannot be left over from before.
    const struct {
        std::shared_ptr<QMatrix> m;
        QString text;
        int option;
    } cases[] = { { percent, "80", 1 }, { pixels, "600", 0 }, { none, "", 1 } };
    for (const auto& c : cases) {
        PaneTable_ShowOne(pane, *c.m);
        EXPECT_EQ(pane.text(QStringLiteral("TxtTableWidth")), c.text) << c.m->Heading().toStdString();
        EXPECT_EQ(pane.control(QStringLiteral("OptTablePixel")).option, c.option) << c.m->Heading().toStdString();
    }

    // The last argument says whether the number is a percentage; it is stored as a trailing
    // percent sign, "50%" as against "50".
    EXPECT_TRUE(PaneTable_SetWidth(doc(), none.get(), QStringLiteral("50"), true));
    EXPECT_EQ(none->Width, "50%");
    EXPECT_TRUE(PaneTable_SetWidth(doc(), none.get(), QStringLiteral("50"), false));
    EXPECT_EQ(none->Width, "50");
    // A cleared or wrong text keeps the stored width.
    EXPECT_FALSE(PaneTable_SetWidth(doc(), none.get(), QString(), false));
    // A wrong width is answered with false and not with an exception, unlike the border, padding
    // and spacing fields. On the root it leaves the tables as they were, which the two stored
    // widths confirm.
    EXPECT_FALSE(PaneTable_SetWidth(doc(), nullptr, QStringLiteral("wide"), false));
    EXPECT_EQ(none->Width, "50");
    EXPECT_EQ(percent->Width, "80%");
    EXPECT_TRUE(PaneTable_SetWidth(doc(), nullptr, QStringLiteral("90"), true));
    for (auto& m : { percent, pixels, none })
        EXPECT_EQ(m->Width, "90%");
}

TEST_F(PaneTableAppearanceTest, RepeatAndOddEvenControlsFollowTheTopics)
{
    // With a single topic there is no row between topics at which the categories could be
    // repeated, so both repeat controls are off while the odd/even box stays usable.
    auto one = added(QStringLiteral("1"), 1);
    auto five = added(QStringLiteral("2"), 5);
    auto random = added(QStringLiteral("3"), 5);
    // The same five topics as the question before, but in random order, so only this setting can
    // explain the disabled controls.
    random->Properties()->Randomize = true;
    auto many = chooseMany({ "Tea", "Coffee" });
    many->setHeading(QStringLiteral("4"));
    doc().AddQuestion(many);
    // The only topic, "%Q4%", names the heading of the choose-many question added just above. It
    // is one topic like that of the first question, yet the odd/even box is off for it, so the
    // number of typed topics is not what decides.
    auto dynamic = matrix(QStringLiteral("5"), { "%Q4%" });
    doc().AddQuestion(dynamic);

    PaneTable_ShowOne(pane, *one);
    EXPECT_TRUE(pane.enabled(QStringLiteral("ChkIndicateOddEven")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("ChkRepeatCategorieRows")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("CmbRepeatCats")));

    PaneTable_ShowOne(pane, *five);
    // Five topics give the entries 1 to 4, one fewer than the topics. With no repeat stored the
    // list still shows "1" but is disabled until the box is checked.
    EXPECT_EQ(pane.entries(QStringLiteral("CmbRepeatCats")), QStringList({ "1", "2", "3", "4" }));
    EXPECT_EQ(pane.shownText(QStringLiteral("CmbRepeatCats")), "1");
    EXPECT_FALSE(pane.enabled(QStringLiteral("CmbRepeatCats")));
    EXPECT_TRUE(pane.enabled(QStringLiteral("ChkRepeatCategorieRows")));
    EXPECT_EQ(pane.tick(QStringLiteral("ChkRepeatCategorieRows")), PaneTick::Unchecked);

    PaneTable_SetRepeat(*five, true, QStringLiteral("3"));
    EXPECT_EQ(five->RepeatCategories, 3);
    // PaneTable_SetRepeat changes only the question and is given no pane, so the controls follow
    // only when the question is shown again.
    PaneTable_ShowOne(pane, *five);
    EXPECT_EQ(pane.shownText(QStringLiteral("CmbRepeatCats")), "3");
    EXPECT_TRUE(pane.enabled(QStringLiteral("CmbRepeatCats")));
    EXPECT_EQ(pane.tick(QStringLiteral("ChkRepeatCategorieRows")), PaneTick::Checked);
    // Switching the repeat off stores 0, whatever number the list still shows.
    PaneTable_SetRepeat(*five, false, QStringLiteral("3"));
    EXPECT_EQ(five->RepeatCategories, 0);

    // The last question shown left all three controls enabled, so the expectations here prove that
    // they are actively switched off.
    for (auto& m : { random, dynamic }) {
        PaneTable_ShowOne(pane, *m);
        EXPECT_FALSE(pane.enabled(QStringLiteral("ChkIndicateOddEven"))) << m->Heading().toStdString();
        EXPECT_FALSE(pane.enabled(QStringLiteral("ChkRepeatCategorieRows"))) << m->Heading().toStdString();
        EXPECT_FALSE(pane.enabled(QStringLiteral("CmbRepeatCats"))) << m->Heading().toStdString();
    }
}

TEST_F(PaneTableAppearanceTest, GridRowsNameEachColumnAndStoreWidthsAndWrap)
{
    auto m = added(QStringLiteral("1"));
    // Three groups make four grid rows, because the topics come first: row 1 is the topic list and
    // row n is table element n - 1. The third group gets no category, so its row falls back to a
    // name made from its place, "Side C".
    m->AddTables(groups({ textGroup(), choiceGroup(QStringLiteral("single"), { "Yes" }),
        choiceGroup(QStringLiteral("multiple"), { "A" }) }));
    // Markup is removed and entities are resolved for the grid, so this category is listed as
    // "Price & value".
    m->TableElements()->Item(1)->setCategory(QStringLiteral("<b>Price</b> &amp; value"));
    m->TableElements()->Item(2)->setCategory(QStringLiteral("Rating"));
    m->TableElements()->Item(1)->setWidth(20);
    m->TopicList()->Width = 40;
    m->TopicList()->Wrap = true;
    m->TableElements()->Item(1)->setWrap(true);

    const QList<PaneTableColumn> rows = PaneTable_ShowOne(pane, *m);
    ASSERT_EQ(rows.size(), 4);
    QStringList seen;
    // One string for each row, with W or a dash for the wrap setting, lets a single comparison
    // cover names, widths, wrapping and order.
    for (const PaneTableColumn& row : rows)
        seen.append(row.column + u'|' + row.width + u'|' + (row.wrap ? u'W' : u'-'));
    EXPECT_EQ(seen, QStringList({ "Topics|40|W", "Price & value|20|W", "Rating|0|-", "Side C|0|-" }));

    // Halves go to the even neighbour: 20.5 becomes 20 and 21.5, below, becomes 22. Rounding
    // halves up would give 21 for the first.
    EXPECT_TRUE(PaneTable_SetColumnWidth(*m, 1, QStringLiteral("20.5")));
    EXPECT_EQ(m->TopicList()->Width, 20);
    EXPECT_TRUE(PaneTable_SetColumnWidth(*m, 3, QStringLiteral("21.5")));
    EXPECT_EQ(m->TableElements()->Item(2)->Width(), 22);
    // A text that is no number returns false and keeps the 22 stored before, while row 5, past the
    // last of the four rows, throws.
    EXPECT_FALSE(PaneTable_SetColumnWidth(*m, 3, QStringLiteral("x")));
    EXPECT_EQ(m->TableElements()->Item(2)->Width(), 22);
    EXPECT_THROW(PaneTable_SetColumnWidth(*m, 5, QStringLiteral("10")), AppError);
    PaneTable_SetColumnWrap(*m, 1, false);
    // Row 4 is the last group, table element 3.
    PaneTable_SetColumnWrap(*m, 4, true);
    EXPECT_FALSE(m->TopicList()->Wrap);
    EXPECT_TRUE(m->TableElements()->Item(3)->Wrap());
}

TEST(PaneTableTotalTest, TheTotalIsRoundedAfterEachAdditionAndBlueOnlyAt100)
{
    // The color values hold blue in the high byte and red in the low one, so 0x0000FF is red.
    const int32_t blue = 0xC00000;
    const int32_t red = 0x0000FF;
    // Rounding at each step can also miss 100 for widths that add up to it exactly: 33.5 becomes
    // 34, 34 + 33.5 = 67.5 becomes 68, and 68 + 33 gives 101, shown in red. An empty width makes
    // the total invalid just as a wrong one does, but an empty list is a valid total of 0.
    const struct {
        QStringList widths;
        QString text;
        int32_t color;
    } cases[] = {
        { { "20", "40", "40" }, "100", blue },
        { { "20", "40", "30" }, "90", red },
        { { "20", "x", "40" }, "Invalid", red },
        { { "20", "", "40" }, "Invalid", red },
        // 2.5 rounds to 2, then 2 + 2.5 = 4.5 to 4: rounding once at the end would give 5.
        { { "2.5", "2.5" }, "4", red },
        { { "33.5", "33.5", "33" }, "101", red },
        { {}, "0", red },
    };
    for (const auto& c : cases) {
        const PaneTableTotal total = PaneTable_Total(c.widths);
        EXPECT_EQ(total.text, c.text) << c.widths.join(u',').toStdString();
        EXPECT_EQ(total.color, c.color) << c.widths.join(u',').toStdString();
        EXPECT_EQ(total.valid, c.text != QLatin1String("Invalid"));
    }
}

// A value a list cannot show leaves that list without a selection; every other control still
// shows the question's own values, not those of the question shown before.
TEST_F(PaneTableAppearanceTest, AValueAListCannotShowLeavesTheOtherControlsToTheQuestion)
{
    // This question is shown first and differs from the next one in alignment, repeat, width and
    // topic width, so a control that keeps its old value would be noticed.
    auto before = added(QStringLiteral("1"), 5);
    before->alignment = QStringLiteral("left");
    before->RepeatCategories = 2;
    before->Width = QStringLiteral("80%");
    before->TopicList()->Width = 30;
    auto odd = added(QStringLiteral("2"), 4);
    // This alignment is not in the list. Neither is the repeat of 7 set below, since four topics
    // offer only 1 to 3. Both lists must end without a selection, and the two reports expected
    // below match them.
    odd->alignment = QStringLiteral("middle");
    odd->RepeatCategories = 7;
    odd->Rules = QStringLiteral("Rows");
    odd->Border = 4;
    odd->Width = QStringLiteral("300");
    odd->CellPadding = 6;
    odd->CellSpacing = 2;
    odd->TopicList()->Width = 55;
    odd->IndicateOddEven = true;

    PaneTable_ShowOne(pane, *before);
    QList<PaneTableColumn> rows;
    // The rows are assigned to a variable outside the lambda, because reportsOf returns the text
    // of the reports raised while it runs and the grid is still needed afterwards.
    const QString reports = ModelTest::reportsOf([&] { rows = PaneTable_ShowOne(pane, *odd); });
    EXPECT_EQ(reports.count(QLatin1String("SetTableView")), 2) << reports.toStdString();
    EXPECT_EQ(pane.selected(QStringLiteral("CmbTableAlignment")), -1);
    EXPECT_EQ(pane.selected(QStringLiteral("CmbRepeatCats")), -1);
    EXPECT_EQ(pane.entries(QStringLiteral("CmbRepeatCats")), QStringList({ "1", "2", "3" }));
    // The box follows the stored repeat, which is not 0, although the list has no entry for 7.
    EXPECT_EQ(pane.tick(QStringLiteral("ChkRepeatCategorieRows")), PaneTick::Checked);
    EXPECT_EQ(pane.tick(QStringLiteral("ChkIndicateOddEven")), PaneTick::Checked);
    EXPECT_EQ(pane.shownText(QStringLiteral("BorderRulesCombo")), "none");
    // "Rows" with a capital does not count as "rows": the list shows "none", and the question
    // itself holds "none" as well afterwards.
    EXPECT_EQ(odd->Rules, "none");
    EXPECT_EQ(pane.text(QStringLiteral("BorderWidthNum")), "4");
    EXPECT_EQ(pane.text(QStringLiteral("TxtTableWidth")), "300");
    EXPECT_EQ(pane.control(QStringLiteral("OptTablePixel")).option, 0);
    EXPECT_EQ(pane.text(QStringLiteral("NumCellPadding")), "6");
    EXPECT_EQ(pane.text(QStringLiteral("NumCellSpacing")), "2");
    ASSERT_FALSE(rows.isEmpty());
    // The first grid row is the topic list; 55 belongs to this question and 30 to the one shown
    // before.
    EXPECT_EQ(rows.first().width, "55");
    // Showing a question must not mark the questionnaire as changed, not even when some of its
    // values could not be shown.
    EXPECT_FALSE(doc().IsDirty);
}

} // namespace
