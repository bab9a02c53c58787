// The presentation model's slides: inserting, duplicating, deleting and moving slides with their
// titles, kinds, template codes and content files; the limit of 999 slides; the only slide that
// cannot go; the slide list; one presentation per command.
#include "PresentationTestSupport.h"

#include "files/FileName.h"

#include <QFileInfo>

namespace {

using PresentationTest::Fixture;

using PresentationSlidesTest = Fixture;

constexpr SlideKind T = SlideKind::Table;
constexpr SlideKind C = SlideKind::Chart;
constexpr SlideKind X = SlideKind::Text;

QString codeOf(const char* title)
{
    return QLatin1String("<code of ") + QLatin1String(title) + u'>';
}

TEST_F(PresentationSlidesTest, InsertsDuplicatesDeletionsAndMovesKeepEverySlideWhole)
{
    newPresentation();
    const PresentationContext p = context();
    for (const auto& [kind, title] :
        { std::pair { T, "One" }, { C, "Two" }, { X, "Three" }, { C, "Four" }, { T, "Five" } })
        addSlide(kind, QLatin1String(title));
    ASSERT_EQ(titles(), QStringList({ "One", "Two", "Three", "Four", "Five" }));
    ASSERT_EQ(kinds(), QList<SlideKind>({ T, C, X, C, T }));
    ASSERT_EQ(codes(), QStringList({ codeOf("One"), codeOf("Two"), codeOf("Three"), codeOf("Four"), codeOf("Five") }));
    const QMap<QString, QByteArray> made = contents();
    ASSERT_TRUE(made.value(QStringLiteral("One")).startsWith("One\t12\r\ncaf\xe9\t7\r\n"));
    ASSERT_TRUE(made.value(QStringLiteral("Two")).startsWith("VELMORA CHARTFX3 FORMAT"));
    ASSERT_TRUE(made.value(QStringLiteral("Three")).startsWith("{\\rtf"));

    // Every slide still holds the content it was made with, whatever happened around it.
    const auto expectContentsKept = [&] {
        for (int i = 1; i <= state().SlideCount; ++i) {
            const QString title = state().slide(i).Title;
            if (made.contains(title)) {
                EXPECT_EQ(content(i), made.value(title)) << "slide " << i << " " << title.toStdString();
            }
        }
    };

    // Deleting slide 2 of 5: the former slide 3 takes its number and is shown as it was.
    Preso_DspSld(p, 2, true, false);
    const QString twoFile = state().slide(2).ContentFile;
    ASSERT_TRUE(Preso_DelSlide(p, false));
    EXPECT_EQ(titles(), QStringList({ "One", "Three", "Four", "Five" }));
    EXPECT_EQ(kinds(), QList<SlideKind>({ T, X, C, T }));
    EXPECT_EQ(codes(), QStringList({ codeOf("One"), codeOf("Three"), codeOf("Four"), codeOf("Five") }));
    EXPECT_EQ(state().CurrentSlide, 2);
    EXPECT_EQ(view.shown.last(), int16_t(X));
    EXPECT_EQ(views.text().Text(), QStringLiteral("The text of Three"));
    EXPECT_FALSE(QFileInfo::exists(twoFile));
    EXPECT_TRUE(QFileInfo::exists(FileName_NoExt(twoFile) + QLatin1String(".del")));
    // The slot and code the slides moved out of are empty.
    EXPECT_EQ(state().slide(5), SlideSlot());
    EXPECT_EQ(code(5), QString());
    expectContentsKept();

    // Deleting the last slide: the new last slide is current when it is shown, and no slide took
    // the deleted one's content (that no slide is current while the list alone is redrawn is
    // checked in the list display below).
    Preso_DspSld(p, 4, true, false);
    QList<int16_t> currentWhileShown;
    view.whileShowing = [&] { currentWhileShown.append(state().CurrentSlide); };
    ASSERT_TRUE(Preso_DelSlide(p, false));
    view.whileShowing = nullptr;
    EXPECT_EQ(titles(), QStringList({ "One", "Three", "Four" }));
    EXPECT_EQ(state().CurrentSlide, 3);
    EXPECT_EQ(currentWhileShown, QList<int16_t>({ 3 }));
    EXPECT_EQ(views.chart().title(ChartTitle::Top), QStringLiteral("Four"));
    EXPECT_EQ(view.shown.last(), int16_t(C));
    expectContentsKept();

    // Adding with no current slide puts the slide first, with an empty code of its own.
    Preso_SetCurSld(p, 0);
    ASSERT_TRUE(Preso_InsBlankTblSld(p, QStringLiteral("New")));
    Preso_DspSld(p, state().CurrentSlide, true, false);
    EXPECT_EQ(state().CurrentSlide, 1);
    EXPECT_EQ(titles(), QStringList({ "New", "One", "Three", "Four" }));
    EXPECT_EQ(kinds(), QList<SlideKind>({ T, T, X, C }));
    EXPECT_EQ(codes(), QStringList({ QString(), codeOf("One"), codeOf("Three"), codeOf("Four") }));
    expectContentsKept();

    // A duplicate follows its source with the source's content and template code.
    Preso_DspSld(p, 3, true, false);
    ASSERT_TRUE(Preso_InsDupSlide(p));
    EXPECT_EQ(state().CurrentSlide, 4);
    EXPECT_EQ(titles(), QStringList({ "New", "One", "Three", "Three", "Four" }));
    EXPECT_EQ(kinds(), QList<SlideKind>({ T, T, X, X, C }));
    EXPECT_EQ(codes(), QStringList({ QString(), codeOf("One"), codeOf("Three"), codeOf("Three"), codeOf("Four") }));
    EXPECT_EQ(content(4), content(3));
    EXPECT_NE(state().slide(4).ContentFile, state().slide(3).ContentFile);
    expectContentsKept();

    // A blank slide in the middle carries no code of the slides that moved on.
    Preso_DspSld(p, 2, true, false);
    ASSERT_TRUE(Preso_InsBlankChtSld(p));
    Preso_DspSld(p, state().CurrentSlide, true, false);
    EXPECT_EQ(state().CurrentSlide, 3);
    EXPECT_EQ(titles(), QStringList({ "New", "One", "", "Three", "Three", "Four" }));
    EXPECT_EQ(kinds(), QList<SlideKind>({ T, T, C, X, X, C }));
    EXPECT_EQ(codes(),
        QStringList({ QString(), codeOf("One"), QString(), codeOf("Three"), codeOf("Three"), codeOf("Four") }));
    expectContentsKept();

    // Slide 1 up and the last slide down change nothing.
    const PresentationState before = state();
    const QStringList codesBefore = codes();
    Preso_MoveSlideUp(p, 1);
    Preso_MoveSlideDown(p, 6);
    EXPECT_EQ(state().Slides, before.Slides);
    EXPECT_EQ(state().CurrentSlide, before.CurrentSlide);
    EXPECT_EQ(codes(), codesBefore);

    // Moving "One" down takes its code along; it is current and marked in the list.
    Preso_DspSld(p, 2, true, false);
    Preso_MoveSlideDown(p, 2);
    EXPECT_EQ(titles(), QStringList({ "New", "", "One", "Three", "Three", "Four" }));
    EXPECT_EQ(codes(),
        QStringList({ QString(), QString(), codeOf("One"), codeOf("Three"), codeOf("Three"), codeOf("Four") }));
    EXPECT_EQ(state().CurrentSlide, 3);
    EXPECT_EQ(views.titles().selectedRows(), std::vector<int>({ 2 }));
    EXPECT_EQ(views.table().text(1, 1), QStringLiteral("One"));
    expectContentsKept();
    Preso_MoveSlideUp(p, 3);
    EXPECT_EQ(titles(), QStringList({ "New", "One", "", "Three", "Three", "Four" }));
    EXPECT_EQ(state().CurrentSlide, 2);
    expectContentsKept();

    // A ".del" name already taken: the deletion ends with one report before anything moves.
    Preso_DspSld(p, 1, true, false);
    const QString newFile = state().slide(1).ContentFile;
    TestEnv::writeBytes(FileName_NoExt(newFile) + QLatin1String(".del"), "taken");
    const PresentationState beforeDelete = state();
    const QStringList codesBeforeDelete = codes();
    TestEnv::clearDiagnostics();
    EXPECT_FALSE(Preso_DelSlide(p, false));
    EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("Preso_DelSlide")), 1);
    EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("Preso_DspPresoMde")), 0);
    EXPECT_EQ(state().Slides, beforeDelete.Slides);
    EXPECT_EQ(state().SlideCount, beforeDelete.SlideCount);
    EXPECT_EQ(state().CurrentSlide, 1);
    EXPECT_EQ(codes(), codesBeforeDelete);
    EXPECT_TRUE(QFileInfo::exists(newFile));
    EXPECT_EQ(TestEnv::readBytes(FileName_NoExt(newFile) + QLatin1String(".del")), QByteArray("taken"));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PresentationSlidesTest, InTheTitlesDisplayADeletedSlideIsWrittenIntoNoOther)
{
    newPresentation();
    const PresentationContext p = context();
    // Slides of one kind: the view of that kind holds one of them at a time.
    for (const char* title : { "One", "Two", "Three", "Four" })
        addSlide(C, QLatin1String(title));
    const QMap<QString, QByteArray> made = contents();
    state().DisplayMode = PresentationDisplay::Titles;

    // The last slide: no slide is current while the list alone is shown again.
    Preso_SetCurSld(p, 4);
    Preso_LoadCurSld(p);
    QList<int16_t> currentWhileShown;
    view.whileShowing = [&] { currentWhileShown.append(state().CurrentSlide); };
    ASSERT_TRUE(Preso_DelSlide(p, false));
    EXPECT_EQ(currentWhileShown, QList<int16_t>({ 0 }));
    EXPECT_EQ(view.shown.last(), PresentationDisplay::Titles);
    EXPECT_EQ(state().DisplayMode, PresentationDisplay::Titles);

    // A slide in the middle: the one that takes its number keeps its own content.
    Preso_SetCurSld(p, 2);
    Preso_LoadCurSld(p);
    ASSERT_TRUE(Preso_DelSlide(p, false));
    view.whileShowing = nullptr;
    EXPECT_EQ(titles(), QStringList({ "One", "Three" }));
    for (int i = 1; i <= state().SlideCount; ++i) {
        EXPECT_EQ(content(i), made.value(state().slide(i).Title)) << i;
    }
}

TEST_F(PresentationSlidesTest, DeleteAsksFirstWhenToldAndNoKeepsTheSlide)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("One"));
    addSlide(C, QStringLiteral("Two"));
    prompter.queueAnswer(PromptAnswer::No);
    EXPECT_FALSE(Preso_DelSlide(p, true));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().text,
        QStringLiteral("Are you sure you want to delete the current slide?  (This action cannot be undone.)"));
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Delete Slide"));
    EXPECT_EQ(prompter.messages().first().buttons, PromptButtons::YesNo);
    EXPECT_EQ(titles(), QStringList({ "One", "Two" }));

    prompter.queueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(Preso_DelSlide(p, true));
    EXPECT_EQ(titles(), QStringList({ "One" }));
    EXPECT_TRUE(state().Modified);
}

TEST_F(PresentationSlidesTest, TheOnlySlideRefusesDeleteAndCut)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(C, QStringLiteral("Only"));
    const PresentationState before = state();
    const QString text = QStringLiteral(
        "This presentation contains only one slide.  You cannot delete the last slide from a presentation.\r\r"
        "If you selected Cut (Ctrl+X), the contents of this slide have still been copied to the Clipboard.");

    EXPECT_FALSE(Preso_DelSlide(p, true));
    Preso_EditCut(p);
    ASSERT_EQ(prompter.messages().size(), 2);
    for (const PromptMessage& m : prompter.messages()) {
        EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.title, QStringLiteral("Delete Slide"));
        EXPECT_EQ(m.icon, PromptIcon::Warning);
        EXPECT_EQ(m.buttons, PromptButtons::Ok);
    }
    EXPECT_EQ(state().Slides, before.Slides);
    EXPECT_EQ(state().SlideCount, 1);
    // The chart went to the clipboard all the same.
    ASSERT_EQ(view.pictures.size(), 1);
    EXPECT_EQ(view.pictures.first().title(ChartTitle::Top), QStringLiteral("Only"));
    EXPECT_TRUE(QFileInfo::exists(state().slide(1).ContentFile));
}

TEST_F(PresentationSlidesTest, ThePresentationOf999SlidesRefusesAnotherUnchanged)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(C, QStringLiteral("Chart"));
    const SlideSlot chart = state().slide(1);
    // 999 slides: the slots are filled as a presentation file would fill them.
    for (int i = 2; i <= PresentationState::kMaxSlides; ++i) {
        state().slide(i) = SlideSlot { QStringLiteral("Slide %1").arg(i), T, chart.ContentFile };
        registry.TemplateCodes(view.index)[i] = QStringLiteral("<code %1>").arg(i);
    }
    state().SlideCount = PresentationState::kMaxSlides;
    state().Modified = false;
    const PresentationState before = state();
    const QStringList codesBefore = codes();
    const QString slideFile = TestEnv::freshDir(QStringLiteral("files")) + QLatin1String("/chart.sld");
    TestEnv::writeBytes(slideFile, content(1));
    TestEnv::writeBytes(appData().ReservedDir + QLatin1String(kClipboardSlideFile), content(1));
    TestEnv::clearDiagnostics();

    struct Attempt {
        const char* what;
        std::function<void()> run;
    };
    const Attempt attempts[] = {
        { "blank chart slide", [&] { EXPECT_FALSE(Preso_InsBlankChtSld(p)); } },
        { "blank table slide", [&] { EXPECT_FALSE(Preso_InsBlankTblSld(p, QStringLiteral("x"))); } },
        { "blank text slide", [&] { EXPECT_FALSE(Preso_InsTxtBlankSlide(p)); } },
        { "duplicate", [&] { EXPECT_FALSE(Preso_InsDupSlide(p)); } },
        { "slide file", [&] { EXPECT_FALSE(Preso_InsSldFil(p, slideFile)); } },
        { "text slide", [&] { EXPECT_FALSE(Preso_InsTxtSld(p, QStringLiteral("<text title='x'>"), QString())); } },
        { "paste", [&] { Preso_EditPaste(p); } },
        { "add", [&] { EXPECT_FALSE(Preso_AddNewSlide(p, T, QStringLiteral("x"))); } },
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.what);
        prompter.clear();
        attempt.run();
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().first().text,
            QStringLiteral("This presentation already holds 999 slides, the most a presentation can hold.  Delete a "
                           "slide before you add another one."));
        EXPECT_EQ(state().Slides, before.Slides);
        EXPECT_EQ(state().SlideCount, PresentationState::kMaxSlides);
        EXPECT_EQ(state().CurrentSlide, before.CurrentSlide);
        EXPECT_EQ(state().LoadedSlide, before.LoadedSlide);
        EXPECT_FALSE(state().Modified);
        EXPECT_EQ(codes(), codesBefore);
    }
    // The opening of a slot beyond 999 is refused as a range error and writes nothing.
    EXPECT_FALSE(Preso_InsSpaceForNewSlide(p, 5));
    EXPECT_TRUE(ReportsTest::reported(QStringLiteral("Preso_InsSpaceForNewSlide"), 9));
    EXPECT_EQ(state().Slides, before.Slides);
    EXPECT_EQ(codes(), codesBefore);
}

TEST_F(PresentationSlidesTest, TheSlideListNumbersTitlesAndPictures)
{
    struct ListCase {
        int slides;
        const char* first;
        const char* ninth;
        const char* last;
    };
    const ListCase cases[] = {
        { 9, "1. Slide 1", "9. Slide 9", "9. Slide 9" },
        { 12, " 1. Slide 1", " 9. Slide 9", "12. Slide 12" },
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.slides);
        newPresentation();
        const PresentationContext p = context();
        const SlideKind order[] = { T, C, X, SlideKind(7) };
        for (int i = 1; i <= c.slides; ++i) {
            state().slide(i) = SlideSlot { QStringLiteral("Slide %1").arg(i), order[(i - 1) % 4], QString() };
            state().SlideCount = int16_t(i);
        }
        Preso_DspTtls(p);
        const GridStore& list = views.titles();
        ASSERT_EQ(list.rows(), c.slides);
        EXPECT_EQ(list.text(0, 0), QLatin1String(c.first));
        EXPECT_EQ(list.text(8, 0), QLatin1String(c.ninth));
        EXPECT_EQ(list.text(c.slides - 1, 0), QLatin1String(c.last));
        // Pictures of the window's image list: 2 table, 3 chart, 1 text, none for another kind.
        EXPECT_EQ(list.data(0, 0), QVariant(2));
        EXPECT_EQ(list.data(1, 0), QVariant(3));
        EXPECT_EQ(list.data(2, 0), QVariant(1));
        EXPECT_FALSE(list.data(3, 0).isValid());
        EXPECT_FALSE(registry.TitlesRefreshing);
    }
}

TEST_F(PresentationSlidesTest, ACommandKeepsThePresentationItBeganWith)
{
    // Two presentation windows; while a deletion in the first shows its slide, the second
    // becomes the one the window reports. The deletion finishes on the first.
    newPresentation();
    const int16_t first = view.index;
    addSlide(T, QStringLiteral("A1"));
    addSlide(C, QStringLiteral("A2"));
    addSlide(X, QStringLiteral("A3"));
    newPresentation();
    const int16_t second = view.index;
    addSlide(T, QStringLiteral("B1"));
    addSlide(C, QStringLiteral("B2"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    view.index = first;
    const PresentationContext p = context();
    Preso_DspSld(p, 1, true, false);
    view.indexAsked = 0;
    view.whileShowing = [&] { view.index = second; };
    ASSERT_TRUE(Preso_DelSlide(p, false));
    view.whileShowing = nullptr;
    EXPECT_EQ(view.indexAsked, 0) << "the index was asked once, when the command began";
    EXPECT_EQ(registry.Presentations(first).SlideCount, 2);
    EXPECT_EQ(registry.Presentations(first).slide(1).Title, QStringLiteral("A2"));
    EXPECT_EQ(registry.Presentations(first).CurrentSlide, 1);
    EXPECT_EQ(registry.Presentations(second).SlideCount, 2);
    EXPECT_EQ(registry.Presentations(second).slide(1).Title, QStringLiteral("B1"));
    EXPECT_EQ(registry.TemplateCodes(second)[1], codeOf("B1"));
    EXPECT_EQ(views.chart().title(ChartTitle::Top), QStringLiteral("A2"));
    // A third presentation gets the next index; none is ever reused.
    EXPECT_EQ(registry.addPresentation(), 3);
}

TEST_F(PresentationSlidesTest, TheCurrentSlidesAccessorsReportWhatTheyCannotGive)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Table"));
    addSlide(C, QStringLiteral("Chart"));
    EXPECT_EQ(Preso_CurSld(p), 2);
    EXPECT_EQ(Preso_CurSldTyp(p), C);
    EXPECT_EQ(Preso_CurSldTemCde(p), codeOf("Chart"));
    EXPECT_EQ(Preso_CurrentSlide(p).Title, QStringLiteral("Chart"));
    EXPECT_EQ(Preso_CurPresoOrSlideTyp(p), 1);
    EXPECT_EQ(Preso_CurPresentation(p).SlideCount, 2);
    state().DisplayMode = PresentationDisplay::Titles;
    EXPECT_EQ(Preso_CurPresoOrSlideTyp(p), 4);
    state().DisplayMode = 9;
    EXPECT_EQ(Preso_CurPresoOrSlideTyp(p), 0);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Unknown switch in Select Case statement (9)")));

    // No current slide: each accessor reports and gives its empty answer.
    Preso_SetCurSld(p, 0);
    EXPECT_EQ(Preso_CurrentSlide(p), SlideSlot());
    EXPECT_EQ(Preso_CurSldTemCde(p), QString());
    EXPECT_EQ(Preso_CurSldTyp(p), T);
    for (const char* name : { "Preso_CurrentSlide", "Preso_CurSldTemCde", "Preso_CurSldTyp" }) {
        EXPECT_TRUE(ReportsTest::reported(QLatin1String(name), 9)) << name;
    }
    EXPECT_FALSE(Preso_LoadCurSld(p));

    // A window without a presentation.
    view.index = 0;
    EXPECT_EQ(Preso_CurSld(context()), 0);
}

TEST_F(PresentationSlidesTest, ReadyForAppendDropsOnlyTheUntouchedBlankSlide)
{
    newPresentation();
    const PresentationContext p = context();
    ASSERT_TRUE(Preso_InsBlankChtSld(p));
    Preso_StoreXMLTemplate(p, 1);
    Preso_DspSld(p, 1, true, false);
    const QString blankFile = state().slide(1).ContentFile;
    EXPECT_EQ(Preso_ReadyForAppend(p), 0);
    EXPECT_EQ(state().SlideCount, 0);
    EXPECT_EQ(state().CurrentSlide, 0);
    EXPECT_FALSE(QFileInfo::exists(blankFile));
    ASSERT_TRUE(Preso_InsTxtSld(p, QStringLiteral("<text title=\"Results\">"), QStringLiteral("Ten respondents")));
    EXPECT_EQ(titles(), QStringList({ "Results" }));
    EXPECT_EQ(code(1), QString());

    // A titled slide stays, and new slides follow the last one.
    addSlide(T, QStringLiteral("Table"));
    Preso_DspSld(p, 1, true, false);
    EXPECT_EQ(Preso_ReadyForAppend(p), 2);
    EXPECT_EQ(state().CurrentSlide, 2);
    ASSERT_TRUE(Preso_InsTxtSld(p, QStringLiteral("<text>"), QString()));
    EXPECT_EQ(titles(), QStringList({ "Results", "Table", "Untitled" }));
}

} // namespace
