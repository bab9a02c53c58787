// The analysis wizards over the twenty-record survey, without a window: each wizard run is
// replaced by reading an answer file written by the test (the answers the user would have
// given), and the slides the wizards insert are checked against the survey's answers. The
// scripts the wizards write are compared byte for byte with hand-written files, and the
// installed automatic-presentation script is read by the wizard engine.
#include "PresentationTestSupport.h"
#include "SlideMarkupTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/LastWizardAnswers.h"
#include "files/fg_GridText.h"
#include "host/AppCon.h"
#include "host/ScriptedProgress.h"
#include "host/Win1252.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "reports/AnalysisWizards.h"
#include "reports/ChartModel.h"
#include "reports/ChartOperations.h"
#include "reports/PowerPointExport.h"
#include "reports/PresentationFileSave.h"
#include "reports/ReportSlideGenerators.h"
#include "reports/SlideRecalculation.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardScript.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <utility>

namespace {

// One question's answer, as answer() writes it into a question block: name to QstNam, text to
// AnsTxt, value to AnsVal.
struct Answer {
    QString name;
    QString text;
    QString value;
};

// The hand-written scripts that the written ones are compared with.
QString dataFile(const QString& name)
{
    return QStringLiteral(QUORVEX_TEST_DATA_DIR "/wizards/") + name;
}

// Runs the wizards without their windows. A test calls answer() or cancel() first, then the wizard
// under test; the replaced runWizard reads the prepared file or reports a cancel, and the test
// looks at the slides in the registry and at what the views show. Setup changes process-wide
// state, namely the wizard table and the default locale, which TearDown puts back or clears.
class AnalysisWizards : public SlideTest::SurveyFixture {
protected:
    void SetUp() override
    {
        SlideTest::SurveyFixture::SetUp();
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter));
        appData().Initialize(prompter);
        // A fixed seed gives each test the same random sequence.
        appData().seedRandom(112);
        TestEnv::clearDiagnostics();
        wizardTable().clear();
        // The title slide's date is expected with an English month name, whatever the machine's
        // own locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        view.index = registry.addPresentation();
        // Takes the place of the wizard window. No answer file means the user cancelled; otherwise
        // the result is true when the file was read without an error.
        wizards.runWizard = [this](const QString& script, const QString& answers) {
            // Logged before the cancel check, so cancelled runs are listed too. A run without an
            // answer file path leaves a blank at the end: "banner.wzu ".
            runs.append(QFileInfo(script).fileName() + u' ' + QFileInfo(answers).fileName());
            if (!answerFile)
                return false;
            int32_t error = 0;
            Wizard_OpenAns(prompter, *answerFile, error);
            return error == 0;
        };
        // A fixed day makes the date line on the title slide predictable.
        wizards.today = [] { return QDate(2026, 12, 14); };
        // The lookup goes to the answers of the run before, so tests that need differing answers
        // side by side replace it.
        wizards.answers = std::make_shared<const LastWizardAnswers>(&Wizard_LookUpAnswer);
    }
    void TearDown() override
    {
        // Undone in reverse: the table and the locale first, the base fixture last.
        wizardTable().clear();
        QLocale::setDefault(mLocale);
        SlideTest::SurveyFixture::TearDown();
    }

    // Built anew on each call over the fixture's own registry, view and views, so the calls of a
    // test all work on the same data.
    PresentationContext context() { return PresentationContext(registry, view, views, services); }
    // Looks the index up at each call, so after newPresentation() it gives the new presentation.
    PresentationState& state() { return registry.Presentations(view.index); }
    // Slides count from 1.
    QString code(int n) { return registry.TemplateCodes(view.index)[n]; }

    // The answer file the next wizard runs "finish" with; no answers: the user cancels.
    void answer(const QList<Answer>& answers)
    {
        // QstCnt has to match the number of question blocks written below.
        QString text = QStringLiteral("[Overview]\r\nWizDatFilVer=3\r\nWizScpFil=test.wzu\r\nQstCnt=")
            + QString::number(answers.size()) + QStringLiteral("\r\n\r\n");
        int i = 0;
        for (const Answer& a : answers) {
            // The number is filled in first and the three texts in one call. Filled in one after
            // another, a text holding something like "%4" would be taken for a place to fill.
            text += QStringLiteral("[Question %1]\r\nQstNam=%2\r\nQstTxt=\r\nChoiceSer=\r\nAnsTyp= 1\r\nAnsFlg= 0\r\n"
                                   "AnsTxt=%3\r\nAnsVal=%4\r\nJmpSer=\r\n\r\n")
                        .arg(++i)
                        .arg(a.name, a.text, a.value);
        }
        const QString path = TestEnv::freshDir(QStringLiteral("answers")) + QStringLiteral("/answers.wzf");
        // Encoded as Windows-1252, like the scripts the tests decode.
        TestEnv::writeBytes(path, Win1252::encode(text));
        // Stays in force for later runs until answer() or cancel() is called again; one test runs
        // the same wizard twice on it.
        answerFile = path;
    }
    // Without a file the replaced runWizard returns false.
    void cancel() { answerFile.reset(); }

    // Answers for the automatic presentation, differing only in SlideChoice. The title holds angle
    // brackets, an ampersand and quotation marks, so a mistake in escaping it would show in the
    // slide's title or text.
    static QList<Answer> autoAnswers(const QString& slideChoice)
    {
        return { { QStringLiteral("Title"), QStringLiteral("Results <2026> & \"more\""), QString() },
            { QStringLiteral("ChartTitle"), QString(), QStringLiteral("0") },
            { QStringLiteral("SlideChoice"), QString(), slideChoice },
            { QStringLiteral("Verbatims"), QString(), QStringLiteral("1") } };
    }

    QStringList titles()
    {
        QStringList out;
        for (int i = 1; i <= state().SlideCount; ++i)
            out.append(state().slide(i).Title);
        return out;
    }
    // The kinds in slide order, from slide 1 on.
    QList<SlideKind> kinds()
    {
        QList<SlideKind> out;
        for (int i = 1; i <= state().SlideCount; ++i)
            out.append(state().slide(i).Kind);
        return out;
    }
    // The question slides the automatic presentation makes of the survey.
    QStringList questionSlides()
    {
        // Uses the answers as they stand at the call, so it belongs after the wizard run it is
        // compared with.
        CoreCollection slides;
        ResRpt_GenXMLSlides(*wizards.answers, slides, *questionnaire, false, true);
        return slides.toStringList();
    }
    QString reserved(const QString& name) { return QDir(appData().ReservedDir).filePath(name); }
    // Gives the view a fresh presentation with its one blank slide. A failed ASSERT leaves this
    // helper alone, not the test that called it.
    void newPresentation()
    {
        view.index = 0;
        ASSERT_TRUE(Preso_FileNew(context()));
        ASSERT_EQ(state().SlideCount, 1);
    }

    PresentationRegistry registry;
    PresentationTest::FakeView view;
    SlideViews views;
    ScriptedPrompter prompter;
    // Members are initialised in the order they are declared: prompter has to stand before charts,
    // and both before services, which is built from them.
    ChartOperations charts = ChartOperations(
        prompter, appData(), [](const QString&) {}, [](const QString&, const QString&) { return QString(); });
    PresentationServices services { prompter, appData(), charts };
    AnalysisWizardServices wizards;
    // The file the next runs read; unset stands for a cancel.
    std::optional<QString> answerFile;
    // One entry for each run: the names of the script and of the answer file, with a blank
    // between.
    QStringList runs;

private:
    // Copies the default locale while the fixture is constructed, before SetUp changes it.
    QLocale mLocale;
};

// Each run is cancelled, yet its script must be on disk, so the wizards have to write it before
// they run. The second half parses the installed script and tries the chart kinds it offers.
TEST_F(AnalysisWizards, TheScriptsAreWrittenAsTheWizardEngineReadsThem)
{
    // Cancelled runs still leave their scripts behind.
    cancel();
    AppCon_SetVal(QStringLiteral("Include NotAnswered in Banners"), QStringLiteral("Yes"));
    // The banner and the crosstab wizard write the same file, so its bytes are checked before the
    // next wizard replaces them.
    Preso_BannerWizard(context(), run, survey, wizards);
    EXPECT_EQ(TestEnv::readBytes(reserved(QStringLiteral("banner.wzu"))),
        TestEnv::readBytes(dataFile(QStringLiteral("banner.wzu"))));
    // Only the exact "Yes" makes Yes the default.
    AppCon_SetVal(QStringLiteral("Include NotAnswered in Banners"), QStringLiteral("yes"));
    Preso_CrossTabWizard(context(), run, survey, wizards);
    EXPECT_EQ(TestEnv::readBytes(reserved(QStringLiteral("banner.wzu"))),
        TestEnv::readBytes(dataFile(QStringLiteral("crosstab.wzu"))));
    // The regression wizard tells a cancel by its result; the gap test expects an empty one when
    // no question fits.
    EXPECT_EQ(ResRpt_RegressionWiz(context(), survey, wizards), QStringLiteral("Canceled"));
    EXPECT_EQ(TestEnv::readBytes(reserved(QStringLiteral("regressn.wzu"))),
        TestEnv::readBytes(dataFile(QStringLiteral("regressn.wzu"))));
    // The first two wizards hand over no answer file path, hence the blank at the end.
    EXPECT_EQ(runs,
        (QStringList { QStringLiteral("banner.wzu "), QStringLiteral("banner.wzu "),
            QStringLiteral("regressn.wzu regressn.wzf") }));
    // SetUp added a presentation without slides, and the cancelled runs left it that way.
    EXPECT_EQ(state().SlideCount, 0);

    // The installed automatic-presentation script.
    const QString shipped
        = QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Reserved/autopres.wzu"));
    // A table of the test's own, so the shared one stays untouched.
    WizardTable table;
    const WizardScriptInfo info = WizardScript_Parse(Win1252::decode(TestEnv::readBytes(shipped)), table);
    // An ASSERT, since the loops and positions below rely on seven questions.
    ASSERT_EQ(info.questionCount, 7);
    QStringList names;
    for (int i = 1; i <= info.questionCount; ++i)
        names.append(table.at(i).QstNam);
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Title"), QStringLiteral("ChartTitle"), QStringLiteral("SlideChoice"),
            QStringLiteral("Verbatims"), QStringLiteral("ChooseOneCht"), QStringLiteral("ChooseAllCht"),
            QStringLiteral("RepeatedScaleCht") }));
    EXPECT_EQ(table.at(3).ChoiceSer.count(u'|'), 3); // both kinds, no tables, no charts
    // Every chart kind offered is one the window's charts and the slide show draw.
    for (int i = 5; i <= 7; ++i) {
        // A separator at the end of the list must not count as an empty kind.
        const QStringList kinds = table.at(i).ChoiceSer.split(u'|', Qt::SkipEmptyParts);
        EXPECT_GE(kinds.size(), 4) << names.at(i - 1).toStdString();
        for (const QString& kind : kinds) {
            // A new counter for each kind, so a failure names the kind that caused the report.
            Debug_ReportCounter reports;
            ChartModel chart;
            // Each kind goes through both type setters, as a name may be known to one and not to
            // the other.
            cfx_SetTypeFromStr(chart, kind);
            Pptx::Chart shown;
            MSGraph_SetChartType(shown, kind);
            EXPECT_FALSE(reports.any()) << kind.toStdString();
        }
    }
}

// Four runs: on a blank presentation, again on the filled one, with table slides left out, and
// cancelled.
TEST_F(AnalysisWizards, TheAutomaticPresentationReplacesTheBlankSlideOrAppends)
{
    newPresentation();
    ScriptedProgress progress;
    answer(autoAnswers(QStringLiteral("0")));
    Preso_VodoDodezor(context(), run, survey, wizards);
    EXPECT_EQ(runs, QStringList { QStringLiteral("autopres.wzu autopres.wzf") });

    const QStringList markups = questionSlides();
    // The title slide takes the place of the blank one, and one slide follows for each generated
    // markup.
    ASSERT_EQ(state().SlideCount, 1 + markups.size());
    EXPECT_EQ(state().slide(1).Kind, SlideKind::Text);
    EXPECT_EQ(state().slide(1).Title, QStringLiteral("Results <2026> & \"more\""));
    EXPECT_EQ(state().CurrentSlide, 1); // the title slide is shown
    const QString body = views.text().Text();
    EXPECT_TRUE(body.contains(QStringLiteral("Results <2026> & \"more\""))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("\u2022 Analyzing 20 responses."))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("\u2022 Presentation generated on December 14, 2026.")))
        << body.toStdString();
    // With the switch on, the inserted codes are evaluated over the responses, so they are
    // compared with the evaluated markup, not the raw one. Slide 2 goes with markup 0, hence n -
    // 2.
    EXPECT_TRUE(registry.UpdateFromDatabase);
    for (int n = 2; n <= state().SlideCount; ++n)
        EXPECT_EQ(code(n), Preso_UpdXMLTemCde(run, survey, markups.at(n - 2))) << n;

    // Again on the presentation that now has slides: no title slide, the slides appended, the
    // slide that was last before them shown.
    const int before = state().SlideCount;
    // The same answer file is still in force, so the same question slides are made a second time.
    Preso_VodoDodezor(context(), run, survey, wizards);
    ASSERT_EQ(state().SlideCount, before + markups.size());
    // The first slide added repeats the first question slide of the run before, which shows that
    // no second title slide came between.
    EXPECT_EQ(state().slide(before + 1).Title, state().slide(2).Title);
    EXPECT_EQ(state().CurrentSlide, before);

    // SlideChoice 1: no table slides; the verbatim text slides stay.
    newPresentation();
    // The fresh presentation is blank again, so a title slide is expected once more.
    answer(autoAnswers(QStringLiteral("1")));
    Preso_VodoDodezor(context(), run, survey, wizards);
    const QList<SlideKind> made = kinds();
    EXPECT_FALSE(made.contains(SlideKind::Table));
    EXPECT_GE(made.count(SlideKind::Text), 2); // the title slide and Q3's answers
    EXPECT_TRUE(made.contains(SlideKind::Chart));

    // Cancel leaves the blank slide.
    newPresentation();
    cancel();
    Preso_VodoDodezor(context(), run, survey, wizards);
    EXPECT_EQ(state().SlideCount, 1);
    // The blank slide's empty title shows that it was not replaced.
    EXPECT_EQ(state().slide(1).Title, QString());
}

// Each presentation's slides follow the answers its own wizards were handed, whichever wizard ran
// last: the chart types of the automatic presentation and the "Not Answered" row of banner slides.
TEST_F(AnalysisWizards, EachPresentationsSlidesFollowTheAnswersItsWizardsWereHanded)
{
    ScriptedProgress progress;
    // Answers by name: text and value.
    using Table = QMap<QString, std::pair<QString, QString>>;
    // Makes services whose wizard run succeeds at once and whose answers come from the given
    // table. The lookup outlives this call, so it holds a copy of the table; a name not in it
    // gives empty text and value.
    const auto handed = [this](const Table& table) {
        AnalysisWizardServices own = wizards;
        own.runWizard = [](const QString&, const QString&) { return true; };
        own.answers = std::make_shared<const LastWizardAnswers>([table](const QString& name, int which) {
            const std::pair<QString, QString> answer = table.value(name);
            // Selector 1 asks for the answer's text, any other for its value.
            return which == 1 ? answer.first : answer.second;
        });
        return own;
    };
    const Table banner { { QStringLiteral("Banners"), { QStringLiteral("Q2: Colours"), QStringLiteral("1|") } } };
    Table chosen = banner;
    chosen.insert(QStringLiteral("ChooseOneCht"), { QStringLiteral("PIE"), QString() });
    chosen.insert(QStringLiteral("ChooseAllCht"), { QStringLiteral("BAR"), QString() });
    chosen.insert(QStringLiteral("Responses"), { QStringLiteral("Yes"), QStringLiteral("0") });
    // Names no chart types, so the presentation made with it has to fall back to the default
    // chart.
    Table defaults = banner;
    defaults.insert(QStringLiteral("Responses"), { QStringLiteral("No"), QStringLiteral("1") });
    const AnalysisWizardServices chosenWizards = handed(chosen);
    const AnalysisWizardServices defaultWizards = handed(defaults);

    // A second view on the same registry, so two presentations are open at once.
    PresentationTest::FakeView otherView;
    const auto contextOf
        = [this](PresentationTest::FakeView& v) { return PresentationContext(registry, v, views, services); };
    for (PresentationTest::FakeView* v : { &view, &otherView }) {
        v->index = 0;
        ASSERT_TRUE(Preso_FileNew(contextOf(*v)));
    }
    // Were both views on one presentation, the comparison below would prove nothing.
    ASSERT_NE(view.index, otherView.index);
    // The runs alternate on purpose: each banner run comes after the other presentation was worked
    // on, so answers kept in one common place would turn up in the wrong slides.
    Preso_VodoDodezor(contextOf(view), run, survey, chosenWizards);
    Preso_VodoDodezor(contextOf(otherView), run, survey, defaultWizards);
    Preso_BannerWizard(contextOf(view), run, survey, chosenWizards);
    Preso_BannerWizard(contextOf(otherView), run, survey, defaultWizards);

    // Joins the codes of all slides, as the checks ask whether a markup occurs at all, not where.
    const auto codesOf = [this](const PresentationTest::FakeView& v) {
        QString all;
        for (int n = 1; n <= registry.Presentations(v.index).SlideCount; ++n)
            all += registry.TemplateCodes(v.index)[n];
        return all;
    };
    const QString withChosen = codesOf(view);
    const QString withDefaults = codesOf(otherView);
    // Each row names a piece of markup and whether it must occur in either presentation. The last
    // must occur in both: it proves that banner slides were made, without which a missing "Not
    // Answered" row would mean nothing.
    const struct {
        const char* markup;
        bool inChosen;
        bool inDefaults;
    } expected[] = { { "<chart type=\"PIE\"", true, false }, { "<chart type=\"BAR\"", true, false },
        { "<chart type=\"COLUMN\"", false, true }, { "<tr><td>Not Answered</td>", true, false },
        { "title=\"Banner Q1\"", true, true } };
    for (const auto& e : expected) {
        EXPECT_EQ(withChosen.contains(QLatin1String(e.markup)), e.inChosen) << e.markup;
        EXPECT_EQ(withDefaults.contains(QLatin1String(e.markup)), e.inDefaults) << e.markup;
    }
}

// Follows the banner slides from the answers through the generated codes to the counts drawn in
// the table, then appends a crosstab to the same presentation.
TEST_F(AnalysisWizards, BannerAndCrosstabSlidesComeFromTheChosenQuestions)
{
    newPresentation();
    // The presentation window computes slides from the responses from the moment it loads.
    Preso_SetUpdateFromDatabase(registry, true);
    ScriptedProgress progress;
    // Q2 (Red, Green, Blue) as the banner, Not Answered left out.
    answer({ { QStringLiteral("Banners"), QStringLiteral("Q2: Colours"), QStringLiteral("1|") },
        { QStringLiteral("Responses"), QStringLiteral("No"), QStringLiteral("1") } });
    Preso_BannerWizard(context(), run, survey, wizards);
    // The answer to "Responses" is kept as the setting; the crosstab further down turns it back to
    // "Yes".
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("Include NotAnswered in Banners"), QString()), QStringLiteral("No"));
    CoreCollection expected;
    // Calls the generator directly with the banner written out by hand (choices, their fields and
    // a line of ones) to learn how many slides the wizard should insert.
    ResRpt_GenBannerSlides(*wizards.answers, *questionnaire, expected,
        QStringLiteral("Red\tGreen\tBlue\t\r\nQ2_1\tQ2_2\tQ2_3\t\r\n1\t1\t1\t"));
    ASSERT_GT(expected.Count(), 0);
    ASSERT_EQ(state().SlideCount, expected.Count()); // the blank slide replaced
    EXPECT_EQ(state().CurrentSlide, 1);
    // Q2's own banner slide, its rows the colours.
    int q2 = 0;
    // Slides start at 1, so 0 means that none was found.
    for (int n = 1; n <= state().SlideCount; ++n)
        if (code(n).contains(QStringLiteral("title=\"Banner Q2\"")))
            q2 = n;
    ASSERT_GT(q2, 0);
    // Draws the slide into the views, from which the text is read next.
    Preso_DspSld(context(), int16_t(q2), true, false);
    const QString shown = fg_GetContents(views.table(), 0, 0);
    // Red is ticked in records 1-8, Green in 5-9, Blue in 10: the Red column holds Red 8, Green 4
    // (5-8), Blue 0; the Green column Red 4, Green 5, Blue 0; the Blue column Blue 1 alone.
    const QStringList lines = shown.split(QStringLiteral("\n"));
    // Each line starts with the empty header cell, so a row reads "\tRed\t8\t...". The tabs on
    // both sides of the label keep it from matching a longer one, and section 2 starts at the
    // first count. An unknown label gives an empty list, which fails the comparison.
    auto row = [&](const QString& label) {
        for (const QString& line : lines)
            if (line.startsWith(u'\t' + label + u'\t'))
                return line.section(u'\t', 2).split(u'\t');
        return QStringList();
    };
    // Position p is grid column p + 2. The banner has three categories, so the row total stands in
    // column 9, position 7.
    auto counts = [](const QStringList& cells) {
        // Count and percentage alternate; the row total follows an empty separating column.
        return QStringList { cells.value(0), cells.value(2), cells.value(4), cells.value(7) };
    };
    EXPECT_EQ(counts(row(QStringLiteral("Red"))), QStringList({ "8", "4", "0", "12" })) << shown.toStdString();
    EXPECT_EQ(counts(row(QStringLiteral("Green"))), QStringList({ "4", "5", "0", "9" })) << shown.toStdString();
    EXPECT_EQ(counts(row(QStringLiteral("Blue"))), QStringList({ "0", "0", "1", "1" })) << shown.toStdString();
    // A record adds one count for each pair of its ticks: records 5 to 8 tick two colours and add
    // 4 each, the other six add 1 each, together 22.
    EXPECT_EQ(counts(row(QStringLiteral("Column Totals"))), QStringList({ "12", "9", "1", "22" }))
        << shown.toStdString();

    // The crosstab: Q1 under Q2's banner, one slide appended.
    const int before = state().SlideCount;
    answer({ { QStringLiteral("Banners"), QStringLiteral("Q2: Colours"), QStringLiteral("1") },
        { QStringLiteral("Cross Tabs"), QStringLiteral("Q1: Do you agree?"), QStringLiteral("0") },
        { QStringLiteral("Responses"), QStringLiteral("Yes"), QStringLiteral("0") } });
    Preso_CrossTabWizard(context(), run, survey, wizards);
    // Unlike the banner run on the blank slide, this one keeps the slides there are and shows the
    // one it added.
    ASSERT_EQ(state().SlideCount, before + 1);
    EXPECT_EQ(state().slide(before + 1).Kind, SlideKind::Table);
    EXPECT_TRUE(code(before + 1).contains(QStringLiteral("title=\"Banner Q1\""))) << code(before + 1).toStdString();
    EXPECT_EQ(state().CurrentSlide, before + 1);
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("Include NotAnswered in Banners"), QString()), QStringLiteral("Yes"));
}

// Three attempts on one blank presentation: without usable numbers, cancelled, and with data. The
// first two must leave the blank slide as it was.
TEST_F(AnalysisWizards, TheRegressionSlideHoldsTheTableOfTheTwoQuestions)
{
    newPresentation();
    // No record holds a number for Q1 yet.
    answer({ { QStringLiteral("IndependentVbl"), QStringLiteral("Q1: Do you agree?"), QStringLiteral("0") },
        { QStringLiteral("DependentVbl"), QStringLiteral("Q1: Do you agree?"), QStringLiteral("0") } });
    Preso_BuildRegressionSlide(context(), survey, wizards);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, QStringLiteral("No correlation"));
    EXPECT_EQ(state().SlideCount, 1);
    EXPECT_EQ(state().slide(1).Title, QString());
    // Cancel changes nothing either.
    cancel();
    Preso_BuildRegressionSlide(context(), survey, wizards);
    EXPECT_EQ(state().SlideCount, 1);
    // Still the one message from before, so a cancel says nothing.
    EXPECT_EQ(prompter.messages().size(), 1);

    // Records 1 to 4 get 2, 1, 2, 1. Two different values are needed, as a correlation is
    // undefined for values that are all the same.
    for (int record = 1; record <= 4; ++record)
        ASSERT_TRUE(store->UpdateField(QString::number(record), QStringLiteral("Q1"), QString::number(record % 2 + 1)));
    // The same question on both sides makes X equal to Y for each record, hence the coefficient
    // 1.0000 and the line Y = 1 * X + 0 below.
    answer({ { QStringLiteral("IndependentVbl"), QStringLiteral("Q1: Do you agree?"), QStringLiteral("0") },
        { QStringLiteral("DependentVbl"), QStringLiteral("Q1: Do you agree?"), QStringLiteral("0") } });
    Preso_BuildRegressionSlide(context(), survey, wizards);
    ASSERT_EQ(state().SlideCount, 1);
    EXPECT_EQ(state().slide(1).Title, QStringLiteral("Regression"));
    EXPECT_EQ(state().slide(1).Kind, SlideKind::Table);
    // The slide has no template code; its table lives in the grid, and redrawing leaves a slide
    // with an empty code as it is.
    EXPECT_EQ(code(1), QString());
    EXPECT_EQ(state().CurrentSlide, 1);
    const GridStore& grid = views.table();
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("Independent Question"));
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("Q1: Do you agree?"));
    EXPECT_EQ(grid.text(4, 1), QStringLiteral("Correlation coefficient"));
    EXPECT_EQ(grid.text(5, 1), QStringLiteral("1.0000"));
    EXPECT_EQ(grid.text(5, 2), QStringLiteral("Linear"));
    EXPECT_EQ(grid.text(5, 3), QStringLiteral("Y = 1 * X + 0"));
    // The format comes as a pointer, so it is checked before its bold mark is read.
    const GridCellFormat* bold = grid.format(1, 3);
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->bold);
}

// Runs over a survey of its own, with a new database that holds no records. The kind of slides is
// picked from a list prompt rather than a wizard, so the choices are queued in the prompter.
TEST_F(AnalysisWizards, GapSlidesOfTheChosenKinds)
{
    // The gap survey: matrix questions only, no responses.
    auto gap = std::make_shared<Questionnaire>(ModelTest::testServices());
    ASSERT_TRUE(gap->XmlLoad(prompter, ReportsTest::dataFile(QStringLiteral("gap.que"))));
    auto gapStore = std::make_shared<JetDataConnection>(prompter);
    const QString file = TestEnv::freshDir(QStringLiteral("gap")) + QLatin1String("/gap.mdb");
    ASSERT_TRUE(gapStore->CreateDatabase(*gap, file));
    ASSERT_TRUE(gapStore->OpenConnection(file));
    VlmSurvey gapSurvey(prompter, OpeningTest::idleOpening());
    gapSurvey.SetQuestionnaire(gap);
    gapSurvey.SetDataConnection(gapStore);

    ScriptedProgress progress;
    struct Case {
        int choice;
        QList<SlideKind> perQuestion;
    };
    // The number picked from the list and the slides each question then gets, in order: chart and
    // table, chart alone, table alone.
    const Case cases[] = {
        { 1, { SlideKind::Chart, SlideKind::Table } },
        { 2, { SlideKind::Chart } },
        { 3, { SlideKind::Table } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        newPresentation();
        prompter.queueChoice(c.choice);
        Preso_BuildGapSlides(context(), run, gapSurvey);
        // Without this check the loop below would pass on a presentation without slides.
        ASSERT_GT(state().SlideCount, 0);
        ASSERT_EQ(state().SlideCount % c.perQuestion.size(), 0);
        for (int n = 1; n <= state().SlideCount; ++n)
            EXPECT_EQ(state().slide(n).Kind, c.perQuestion.at((n - 1) % c.perQuestion.size())) << n;
        EXPECT_EQ(state().CurrentSlide, 1);
    }
    EXPECT_EQ(prompter.lists().last().title, QStringLiteral("Type of Gap Slides..."));
    // Cancel changes nothing; neither does a survey without choice questions offer banners,
    // crosstabs or a regression.
    newPresentation();
    prompter.queueChoice(0);
    Preso_BuildGapSlides(context(), run, gapSurvey);
    EXPECT_EQ(state().SlideCount, 1);

    // An answer file is in place, so a wizard that ran would not be taken for cancelled. The empty
    // list of runs shows that none got that far.
    answer({});
    Preso_BannerWizard(context(), run, gapSurvey, wizards);
    Preso_CrossTabWizard(context(), run, gapSurvey, wizards);
    EXPECT_EQ(ResRpt_RegressionWiz(context(), gapSurvey, wizards), QString());
    EXPECT_TRUE(runs.isEmpty());
    // A survey without fitting questions must be turned down before a script is written.
    EXPECT_FALSE(QFileInfo::exists(reserved(QStringLiteral("banner.wzu"))));
    EXPECT_FALSE(QFileInfo::exists(reserved(QStringLiteral("regressn.wzu"))));
    QStringList titles;
    for (const PromptMessage& m : prompter.messages())
        titles.append(m.title);
    // One message from each of the three wizards and no other, so the gap slides above were made
    // without any.
    EXPECT_EQ(titles, QStringList(3, QStringLiteral("No Valid Questions")));
    gapStore->CloseConnection();
}

// Pins the limit from both sides: 30 choices are still offered as a banner, 31 are not. The survey
// has no data connection, as writing the script needs none.
TEST_F(AnalysisWizards, AQuestionOfMoreThanThirtyChoicesIsNoBannerButCanBeTheCrosstabQuestion)
{
    // Q1 has 31 choices, Q2 30; the user cancels each wizard, which has written its script.
    auto wide = std::make_shared<Questionnaire>(ModelTest::testServices());
    ASSERT_TRUE(wide->XmlLoad(prompter, ReportsTest::dataFile(QStringLiteral("choices.que"))));
    VlmSurvey wideSurvey(prompter, OpeningTest::idleOpening());
    wideSurvey.SetQuestionnaire(wide);
    // The choices ("C:" lines) of each question of the script written, by question name.
    auto offered = [this] {
        // Reads the file anew at each call, because both wizards write it. A "C:" line belongs to
        // the last "Q:" line before it, so the question's name is kept from line to line.
        QMap<QString, QStringList> choices;
        QString question;
        const QString text = Win1252::decode(TestEnv::readBytes(reserved(QStringLiteral("banner.wzu"))));
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QLatin1String("Q:")))
                question = line.mid(2);
            else if (line.startsWith(QLatin1String("C:")))
                choices[question].append(line.mid(2));
        }
        return choices;
    };
    const QString q1 = QStringLiteral("Q1: Day of the month");
    const QString q2 = QStringLiteral("Q2: Day of a short month");
    cancel();
    Preso_BannerWizard(context(), run, wideSurvey, wizards);
    EXPECT_EQ(offered().value(QStringLiteral("Banners")), QStringList { q2 });
    Preso_CrossTabWizard(context(), run, wideSurvey, wizards);
    EXPECT_EQ(offered().value(QStringLiteral("Banners")), QStringList { q2 });
    // The limit holds for the banner side alone, so both questions are offered here, in survey
    // order.
    EXPECT_EQ(offered().value(QStringLiteral("Cross Tabs")), QStringList({ q1, q2 }));
    // One fitting banner question is enough for the wizards to go ahead without a message.
    EXPECT_TRUE(prompter.messages().isEmpty());
}

} // namespace
