// Slides brought up to date with the responses: a ten-slide presentation over the markup tests'
// survey recalculated whole, stopped by Cancel, with a slide that fails, and a slide redrawn
// without reading the responses; chart and text slides drawn from their codes.
#include "PresentationTestSupport.h"
#include "SlideMarkupTestSupport.h"

#include "files/fg_GridText.h"
#include "host/AppCon.h"
#include "host/CoreCollection.h"
#include "host/ScriptedProgress.h"
#include "reports/PresentationFileSave.h"
#include "reports/ReportSlideGenerators.h"
#include "reports/SlideRecalculation.h"
#include "richtext/RichText.h"
#include "textlib/HtmlTables.h"

namespace {

// Puts a presentation with its slide views on top of the survey. tenSlides() fills it and keeps
// the codes as they were before any evaluation, computed() tells what evaluation must make of
// each, and show() loads a slide into the views, where a test can read what was drawn.
class SlideRecalculation : public SlideTest::SurveyFixture {
protected:
    void SetUp() override
    {
        SlideTest::SurveyFixture::SetUp();
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter));
        appData().Initialize(prompter);
        // A fixed seed, so that whatever draws random numbers does the same in each run.
        appData().seedRandom(111);
        // Loading the branding and the application data may leave diagnostics of its own; the
        // tests are to see only theirs.
        TestEnv::clearDiagnostics();
        // context(), state() and code() all go by this index, so a test changes presentation by
        // assigning it.
        view.index = registry.addPresentation();
    }

    PresentationContext context() { return PresentationContext(registry, view, views, services); }
    PresentationState& state() { return registry.Presentations(view.index); }
    // Slides count from 1 here, whereas originals counts from 0: code(n) belongs to originals.at(n
    // - 1).
    QString code(int n) { return registry.TemplateCodes(view.index)[n]; }

    // Appends a slide of the kind with the code, saved.
    void add(SlideKind kind, const QString& slideCode)
    {
        const PresentationContext p = context();
        switch (kind) {
        case SlideKind::Table:
            ASSERT_TRUE(Preso_InsBlankTblSld(p, QStringLiteral("Table")));
            break;
        case SlideKind::Chart:
            ASSERT_TRUE(Preso_InsBlankChtSld(p));
            break;
        case SlideKind::Text:
            ASSERT_TRUE(Preso_InsTxtBlankSlide(p));
            break;
        }
        // Neither call names a slide; both work on the current one. The insertion above therefore
        // has to come first, and the code has to be set before the slide is saved.
        Preso_SetCurSldTemCde(p, slideCode);
        Preso_SaveCurSld(p);
    }

    // Ten slides: Q2's chart and table, Q3's verbatim text, Q4's four slides, a banner table over
    // Q2, a table whose code cannot be evaluated and a blank table.
    void tenSlides()
    {
        const QStringList q2 = slidesOf(QStringLiteral("Q2"));
        const QStringList q3 = slidesOf(QStringLiteral("Q3"));
        const QStringList q4 = slidesOf(QStringLiteral("Q4"));
        CoreCollection crosstab;
        const std::shared_ptr<IQuestion> question = questionnaire->GetQuestion(QStringLiteral("Q2"));
        // The banner comes as three lines with one tab-separated cell per column: caption, field,
        // and the value that field must hold. The first column thus takes records whose Q3 is say
        // "hi", the second those whose Q2_1 is 1.
        ResRpt_GenCrosstabSlide(noWizard.answers(), *question, crosstab,
            QStringLiteral("Said \"hi\"\tFish & Chips\r\nQ3\tQ2_1\r\nsay \"hi\"\t1"));
        add(SlideKind::Chart, q2.at(0));
        add(SlideKind::Table, q2.at(1));
        add(SlideKind::Text, q3.at(0));
        // The tags in the code decide the kind: a chart tag first, then a lookup for a text slide,
        // and a table if there is neither.
        for (const QString& slide : q4)
            add(slide.contains(QLatin1String("<chart"))
                    ? SlideKind::Chart
                    : (slide.contains(QLatin1String("<lookup")) ? SlideKind::Text : SlideKind::Table),
                slide);
        add(SlideKind::Table, crosstab.Item(1).toString());
        add(SlideKind::Table,
            QStringLiteral("<slide><table title=\"Broken\" heading=\"X\"><tr><td field=\"Q4_1\" "
                           "stat=\"cnt\">1</td></tr></table></slide>"));
        // No cells, so there is nothing to compute. Unlike the broken table before it, this one
        // must not count as a failure.
        add(SlideKind::Table, QStringLiteral("<slide><table title=\"Blank\"></table></slide>"));
        // A failed ASSERT inside add() ends only add(), so a slide that was not inserted shows up
        // here at the latest.
        ASSERT_EQ(state().SlideCount, 10);
        originals.clear();
        // Read back from the registry instead of reusing the strings above, so that later
        // comparisons start from the codes as stored.
        for (int n = 1; n <= 10; ++n)
            originals.append(code(n));
    }

    static QString q2Chart(const QString& code) { return SlideTest::withValues(code, { "8", "5", "1" }); }
    static QString q2Table(const QString& code)
    {
        // Three cells for each colour: the count, its share of the 16 asked and its share of all
        // 20 records. Green gives 5, then 5/16 = 31.25, shown as 31.2%, then 5/20 = 25.0%.
        return SlideTest::withValues(code, { "8", "50.0%", "40.0%", "5", "31.2%", "25.0%", "1", "6.2%", "5.0%" });
    }
    // The verbatim list of the six typed answers, each kept from being read as markup.
    static QString typedAnswers()
    {
        // The less-than sign, the ampersand and the equals sign are written as entities; the
        // greater-than sign and the quotes stay. Without its equals sign a typed answer can pass
        // neither for a cell's attribute nor for a file line.
        return QStringLiteral("\u2022 Age &lt;18 <p> \u2022 Fish &amp; Chips <p> \u2022 &lt;/lookup> <p> "
                              "\u2022 &lt;td field&#61;\"Q1\" stat&#61;\"cnt\">1&lt;/td> <p> "
                              "\u2022 file&#61;tips.txt <p> \u2022 say \"hi\" <p> ");
    }

    // The code slide n of tenSlides() has once evaluated, worked out by hand from the survey:
    // Q2's ticks Red 8 (records 1-8), Green 5 (5-9), Blue 1 (10) of 16 asked and 20 in all, 5/16
    // and 1/16 to the even digit; Q3 and Q4_2 the five hostile answers and `say "hi"`, Q4_1 10
    // and 20; the banner's columns record 6 alone (it said "hi") and records 1-8 (Red). The
    // broken and the blank table stay as they were.
    QString computed(int n) const
    {
        const QString& original = originals.at(n - 1);
        switch (n) {
        case 1:
            return q2Chart(original);
        case 2:
            return q2Table(original);
        // Q3 and Q4_2 were given the same six texts, so both verbatim slides share one list and
        // one count.
        case 3:
        case 7:
            return SlideTest::withLookup(original, typedAnswers(), 6);
        case 4:
            // Every record appears in a frequency list, those without an answer in its last line:
            // 1 + 1 + 18 = 20 here, and six answers plus 14 for Q4_2. The count beside it takes
            // only those who answered, 2 and 6.
            return SlideTest::withLookup(original,
                QStringLiteral("Question Q4_1 Frequency List <p> 10: 1 <p> 20: 1 <p> (no answer): 18 <p> "), 2);
        case 5:
            return SlideTest::withLookup(original, QStringLiteral("\u2022 10 <p> \u2022 20 <p> "), 2);
        case 6:
            return SlideTest::withLookup(original,
                QStringLiteral("Question Q4_2 Frequency List <p> Age &lt;18: 1 <p> Fish &amp; Chips: 1 <p> "
                               "&lt;/lookup>: 1 <p> &lt;td field&#61;\"Q1\" stat&#61;\"cnt\">1&lt;/td>: 1 <p> "
                               "file&#61;tips.txt: 1 <p> say \"hi\": 1 <p> (no answer): 14 <p> "),
                6);
        case 8:
            // Row by row, with the "hi" column before the Red one. Record 6 ticked Red and Green,
            // which gives 1 in both rows. Of records 1 to 8 all ticked Red and 5 to 8 ticked
            // Green, hence 8 and 4. Blue's record 10 is in neither column.
            return SlideTest::withValues(original, { "1", "8", "1", "4", "0", "0" });
        default:
            return original;
        }
    }

    void show(int n)
    {
        const PresentationContext p = context();
        // Choosing the slide only sets the number; the views get its contents from the load after
        // it.
        Preso_SetCurSld(p, int16_t(n));
        ASSERT_TRUE(Preso_LoadCurSld(p));
    }

    PresentationRegistry registry;
    PresentationTest::FakeView view;
    SlideViews views;
    ScriptedPrompter prompter;
    QStringList status;
    // Members are initialised in the order they are declared. This one takes the prompter and
    // services below takes this one, so neither may move above what it uses. The messages it sends
    // end up in status.
    ChartOperations charts = ChartOperations(
        prompter, appData(), [this](const QString& text) { status.append(text); },
        [](const QString&, const QString&) { return QString(); });
    PresentationServices services { prompter, appData(), charts };
    QStringList originals;
};

TEST_F(SlideRecalculation, UpdateAllSlidesRecomputesEverySlideAndNamesTheOneThatFailed)
{
    tenSlides();
    // Neither the first nor the last slide, so finding it current again afterwards shows that the
    // update returned to it.
    show(4);
    // Not handed to the update, which finds it while it exists, so it has to be created before the
    // call.
    ScriptedProgress progress;
    // The update asks before it starts, with No as the default, so the answer must be waiting.
    prompter.queueAnswer(PromptAnswer::Yes);
    Preso_UpdAllSlds(context(), run, survey);

    EXPECT_TRUE(Preso_UpdateFromDatabase(registry));
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().first().title, QStringLiteral("Presentation"));
    EXPECT_EQ(progress.openings().first().message, QStringLiteral("Updating all charts..."));
    EXPECT_TRUE(progress.openings().first().allowCancel);
    EXPECT_FALSE(progress.visible());
    EXPECT_EQ(state().CurrentSlide, 4);
    // The question at the start and one message at the end, naming slide 9 alone. The blank tenth
    // slide is not in it.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().at(0).defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(prompter.messages().at(1).text.contains(QLatin1String(": 9.")));

    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(code(n), computed(n)) << n;
    EXPECT_EQ(code(9), originals.at(8));
    EXPECT_EQ(code(10), originals.at(9));

    // By hand: Q2's chart counts the ticks, its table the shares, and the banner table Red's
    // row (record 6 said "hi", records 1 to 8 ticked Red).
    show(1);
    ASSERT_EQ(views.chart().pointCount(), 3);
    // Series and point count from 0, so the points 0, 1 and 2 are Red, Green and Blue.
    EXPECT_EQ(views.chart().value(0, 0), 8);
    EXPECT_EQ(views.chart().value(0, 1), 5);
    EXPECT_EQ(views.chart().value(0, 2), 1);
    show(2);
    EXPECT_TRUE(fg_GetContents(views.table(), 1, 1).contains(QLatin1String("50.0%")));
    show(8);
    EXPECT_EQ(views.table().text(5, 2), QStringLiteral("1"));
    EXPECT_EQ(views.table().text(5, 4), QStringLiteral("8"));
    // The row total adds the columns, 1 + 8 = 9, although only eight records ticked Red: record 6
    // stands in both columns.
    EXPECT_EQ(views.table().text(5, 6 + 1), QStringLiteral("9"));
    EXPECT_EQ(views.table().text(3, 7), QStringLiteral("Row Totals"));
    // The text slide shows the answers as typed.
    show(3);
    EXPECT_TRUE(views.text().Text().contains(QStringLiteral("Age <18")));
}

TEST_F(SlideRecalculation, CancelKeepsTheSlidesDoneAndNoIsNothing)
{
    tenSlides();
    show(5);
    {
        // Kept in a block of its own so that it is gone before the second progress is created.
        ScriptedProgress progress;
        prompter.queueAnswer(PromptAnswer::No);
        Preso_UpdAllSlds(context(), run, survey);
        EXPECT_TRUE(progress.openings().isEmpty());
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(code(n), originals.at(n - 1)) << n;
    }
    ScriptedProgress progress;
    // Cancel pressed while the third slide is worked on: seen before the fourth.
    progress.cancelAfter(4);
    prompter.queueAnswer(PromptAnswer::Yes);
    Preso_UpdAllSlds(context(), run, survey);
    for (int n = 1; n <= 3; ++n) {
        // Makes sure the slide's code changes at all; otherwise the next line would also hold for
        // a slide that was passed over.
        ASSERT_NE(computed(n), originals.at(n - 1)) << n;
        EXPECT_EQ(code(n), computed(n)) << n;
    }
    for (int n = 4; n <= 10; ++n)
        EXPECT_EQ(code(n), originals.at(n - 1)) << n;
    ASSERT_NE(computed(4), originals.at(3)) << "the fourth slide would have changed";
    EXPECT_EQ(state().CurrentSlide, 5);
    // After a cancelled run, too, the slide shown before must be both the current and the loaded
    // one.
    EXPECT_EQ(state().LoadedSlide, 5);
}

TEST_F(SlideRecalculation, WithTheSwitchOffUpdateSlideDrawsTheStoredCode)
{
    tenSlides();
    // Loaded while the connection is still open; only the drawing below has to manage without it.
    show(8);
    Preso_SetUpdateFromDatabase(registry, false);
    // The responses cannot be read now: the stored code is drawn as it is.
    store->CloseConnection();
    TestEnv::clearDiagnostics();
    ASSERT_TRUE(Preso_UpdCurSld(context(), run, survey));
    // The cells still hold their placeholders, so nothing was evaluated on the way to the grid.
    EXPECT_EQ(code(8), originals.at(7));
    EXPECT_EQ(views.table().text(3, 7), QStringLiteral("Row Totals"));
    EXPECT_EQ(TestEnv::diagnostics(), QString());
}

TEST_F(SlideRecalculation, ChartAndTextSlidesFromTheirCodes)
{
    add(SlideKind::Chart,
        QStringLiteral("<slide><table><tr><th></th><th>Count</th></tr><tr><td>A</td><td>4</td></tr>"
                       "</table></slide>"));
    const PresentationContext p = context();
    TestEnv::clearDiagnostics();
    // The diagnostics were cleared just before, since the count below must be exactly one.
    Preso_UpdateChart(p, code(1));
    // No chart tag: the empty type is reported once and drawn as bars.
    EXPECT_EQ(views.chart().gallery(), ChartGallery::Bar);
    EXPECT_EQ(views.chart().pointCount(), 1);
    EXPECT_EQ(TestEnv::diagnostics().count(QLatin1String("cfx_SetTypeFromStr")), 1)
        << TestEnv::diagnostics().toStdString();

    // Draws the code it is handed, not the slide's own: the stored code still has no chart tag,
    // yet the pie and its title appear.
    Preso_UpdateChart(p,
        QStringLiteral("<slide><chart type=\"pie\" top=\"Fish &amp; Chips\"><table><tr><th></th>"
                       "<th>Count</th></tr><tr><td>A</td><td>4</td></tr></table></chart></slide>"));
    EXPECT_EQ(views.chart().gallery(), ChartGallery::Pie);
    EXPECT_EQ(views.chart().title(ChartTitle::Top), QStringLiteral("Fish & Chips"));

    // Backslash and braces are control characters in RTF and have to come through as plain text.
    // The entities have to turn back into characters without the result being read as a table
    // cell.
    add(SlideKind::Text,
        QStringLiteral("<slide><text title=\"Back\\slash {braces}\"><b>Back\\slash {braces}</b><p>"
                       "&lt;td field=&quot;Q1&quot;&gt; &amp; more</text></slide>"));
    Preso_SetUpdateFromDatabase(registry, false);
    ASSERT_TRUE(Preso_UpdCurSld(context(), run, survey));
    const QString shown = views.text().Text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Back\\slash {braces}"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("<td field=\"Q1\"> & more"))) << shown.toStdString();
}

TEST_F(SlideRecalculation, InsertedMarkupSlidesAreComputedByKindAndMode)
{
    const QStringList q2 = slidesOf(QStringLiteral("Q2"));
    const QStringList q3 = slidesOf(QStringLiteral("Q3"));
    CoreCollection markup;
    // The slides are inserted in this order, and a mode leaves out a kind without moving the
    // others.
    markup.Add(q2.at(0)); // chart
    markup.Add(q2.at(1)); // table
    markup.Add(q3.at(0)); // text
    Preso_SetUpdateFromDatabase(registry, true);
    struct Case {
        int mode;
        QList<SlideKind> kinds;
    };
    const Case cases[] = {
        { SlideInsertion::Every, { SlideKind::Chart, SlideKind::Table, SlideKind::Text } },
        { SlideInsertion::NoTables, { SlideKind::Chart, SlideKind::Text } },
        { SlideInsertion::NoCharts, { SlideKind::Table, SlideKind::Text } },
    };
    // 0 means not yet set, so that only the first round's presentation is remembered, the one that
    // holds all three kinds.
    int16_t first = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new presentation for each mode, so that its slides count from 1 and can be matched
        // with the list of kinds.
        view.index = registry.addPresentation();
        if (first == 0)
            first = view.index;
        ScriptedProgress progress;
        EXPECT_EQ(Preso_InsXMLSlds(context(), run, survey, markup, c.mode), c.kinds.size());
        ASSERT_EQ(state().SlideCount, c.kinds.size());
        for (int n = 1; n <= state().SlideCount; ++n) {
            EXPECT_EQ(state().slide(n).Kind, c.kinds.at(n - 1)) << n;
            const SlideKind kind = state().slide(n).Kind;
            // The mode decides only which slides go in; the values computed for a kind are the
            // same in each round.
            EXPECT_EQ(code(n),
                kind == SlideKind::Chart
                    ? q2Chart(q2.at(0))
                    : (kind == SlideKind::Table ? q2Table(q2.at(1))
                                                : SlideTest::withLookup(q3.at(0), typedAnswers(), 6)))
                << n;
        }
        ASSERT_EQ(progress.openings().size(), 1);
        EXPECT_EQ(progress.openings().first().title, QStringLiteral("Auto Present"));
        EXPECT_EQ(progress.openings().first().message, QStringLiteral("Inserting slides..."));
    }
    // The first case's chart slide shows Q2's ticks.
    view.index = first;
    show(1);
    EXPECT_EQ(views.chart().value(0, 0), 8);

    // Cancel keeps the slides inserted so far.
    view.index = registry.addPresentation();
    ScriptedProgress progress;
    progress.cancelAfter(2);
    // The return value counts the slides really inserted, two of the three here, and agrees with
    // the presentation.
    EXPECT_EQ(Preso_InsXMLSlds(context(), run, survey, markup, SlideInsertion::Every), 2);
    EXPECT_EQ(state().SlideCount, 2);
}

TEST_F(SlideRecalculation, AChartOfTheEarlierComponentIsDrawnFromItsCode)
{
    const QString markup
        = QStringLiteral("<slide><chart type=\"pie\" top=\"Colours\"><table><tr><th></th><th>Count</th></tr>"
                         "<tr><td>Red</td><td>8</td></tr><tr><td>Blue</td><td>1</td></tr></table></chart>"
                         "</slide>");
    add(SlideKind::Chart, markup);
    // This insertion makes slide 2 the current one, so show(1) further down has to read slide 1's
    // file, which is replaced in between.
    add(SlideKind::Table, QStringLiteral("<slide><table title=\"Other\"></table></slide>"));
    // The usual heading, but no XML behind it. The length is given because one of the bytes is
    // zero, where a plain C string would end.
    TestEnv::writeBytes(
        state().slide(1).ContentFile, QByteArray("VELMORA CHARTFX3 FORMAT") + QByteArray("\x01\x00\x07\xff", 4));
    prompter.clear();
    status.clear();
    show(1);
    EXPECT_EQ(views.chart().gallery(), ChartGallery::Pie);
    ASSERT_EQ(views.chart().pointCount(), 2);
    EXPECT_EQ(views.chart().value(0, 0), 8);
    // The chart is drawn from the code, and the code itself must not change through that.
    EXPECT_EQ(code(1), markup);
    // The user learns of it by one line of status text, without a message to answer.
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status.first().contains(QLatin1String("earlier version"))) << status.first().toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A damaged chart file of this version is still refused.
    TestEnv::writeBytes(
        state().slide(1).ContentFile, QByteArray("VELMORA CHARTFX3 FORMAT<?xml version=\"1.0\"?><chart"));
    // Called directly because show() asserts that the load succeeds. The heading is followed by
    // XML that breaks off, and this time there is no falling back on the code.
    Preso_SetCurSld(context(), 1);
    EXPECT_FALSE(Preso_LoadCurSld(context()));
}

TEST_F(SlideRecalculation, BannerPercentageRedrawsOnlyTheBannerSlides)
{
    tenSlides(); // slide 8 the banner table
    show(2);
    // The file of a slide without a banner, kept byte for byte to show later that it was not
    // written again.
    const QByteArray other = TestEnv::readBytes(state().slide(1).ContentFile);

    // Cancel changes nothing.
    prompter.queueChoice(0);
    Preso_UpdateBannerSlides(context());
    EXPECT_EQ(registry.BannerPercentage, 1);

    prompter.queueChoice(2);
    Preso_UpdateBannerSlides(context());
    // The choice is kept twice, in the registry for the drawing and as text among the
    // application's settings.
    EXPECT_EQ(registry.BannerPercentage, 2);
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("BannerPercentage"), QString()), QStringLiteral("2"));
    EXPECT_EQ(state().CurrentSlide, 2);
    EXPECT_EQ(TestEnv::readBytes(state().slide(1).ContentFile), other);
    show(8);
    EXPECT_EQ(views.table().text(4, 3), QStringLiteral("% Column"));
    EXPECT_EQ(code(8), originals.at(7)); // drawn, not evaluated
}

TEST_F(SlideRecalculation, AnOverlongAnswerSlideIsComputedAgainAfterReopening)
{
    const QString essay = slidesOf(QStringLiteral("Q3")).at(0);
    const qsizetype end = essay.indexOf(QLatin1String("</lookup>"));
    ASSERT_GT(end, 0);
    QString longCode = essay;
    // The filler goes in just before the closing tag, so it counts as part of the lookup's list.
    longCode.insert(end, QString(70000, u'x'));
    add(SlideKind::Text, longCode);
    const QString path = TestEnv::root() + QStringLiteral("/answers.pre");
    ASSERT_TRUE(Preso_FileSave(context(), path));
    ASSERT_TRUE(Preso_FileOpen(context(), path));
    // The long list is not kept through saving and opening. What has to survive is the lookup tag,
    // from which the update below fills the list again out of the survey.
    EXPECT_FALSE(code(1).contains(QLatin1String("xxxx")));
    Preso_SetUpdateFromDatabase(registry, true);
    ASSERT_TRUE(Preso_UpdCurSld(context(), run, survey));
    EXPECT_TRUE(code(1).contains(QLatin1String("Fish &amp; Chips"))) << code(1).left(400).toStdString();
    EXPECT_TRUE(views.text().Text().contains(QLatin1String("Fish & Chips")));
}

} // namespace
