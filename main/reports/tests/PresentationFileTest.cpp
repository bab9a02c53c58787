// The presentation file: an empty presentation's size, a file laid out byte by byte here opened
// and saved back to the same bytes, the three slide kinds through save and open with characters
// inside and outside Windows-1252, an overlong typed-answer code, damaged files, and the save
// steps of closing.
#include "PresentationTestSupport.h"

#include "datastores/VlmSurvey.h"
#include "host/AppCon.h"
#include "host/Win1252.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "reports/PresentationFile.h"
#include "reports/PresentationFileSave.h"
#include "reports/SlideRecalculation.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace {

using PresentationTest::Fixture;

// A presentation file put together by hand from its layout.
class Layout {
public:
    Layout& raw(const QByteArray& b)
    {
        bytes += b;
        return *this;
    }
    // Written byte by byte as little endian, so the fixture is the same on every machine: 3 gives
    // 03 00.
    Layout& i16(int16_t v)
    {
        char b[2];
        qToLittleEndian<int16_t>(v, b);
        bytes.append(b, 2);
        return *this;
    }
    Layout& i32(int32_t v)
    {
        char b[4];
        qToLittleEndian<int32_t>(v, b);
        bytes.append(b, 4);
        return *this;
    }
    // A string is its length in two unsigned bytes, then its bytes with no end mark; an empty one
    // is 00 00. The cast keeps only 16 bits, so s must be at most 65535 bytes long.
    Layout& str(const QByteArray& s)
    {
        char b[2];
        qToLittleEndian<uint16_t>(uint16_t(s.size()), b);
        bytes.append(b, 2);
        bytes += s;
        return *this;
    }
    QByteArray bytes;
};

// Texts are raw bytes in the file's encoding, so a test can place a byte such as 0x80 itself. The
// valid kinds used below are 0 for a table, 1 for a chart and 2 for text.
struct FixtureSlide {
    QByteArray title;
    int16_t kind;
    QByteArray code;
    QByteArray content;
};

// Header, path, data source, the slots, the four counters, the codes, the blocks.
QByteArray presentationBytes(const QByteArray& path, const QList<FixtureSlide>& slides, int16_t current, int16_t count,
    int16_t loaded, int16_t mode, const QByteArray& tail = {})
{
    Layout l;
    l.raw("VELMORA PRE5 FILEFORMAT").str(path).str("/data/caf\xe9.mdb");
    // All 999 slots are written whatever the number of slides. An unused one takes 6 bytes: 2 for
    // the empty title, 2 for the kind and 2 for the empty path.
    for (int n = 0; n < 999; ++n) {
        if (n < slides.size())
            l.str(slides[n].title).i16(slides[n].kind).str("C:\\TEMP\\slide" + QByteArray::number(n + 1) + ".tmp");
        else
            l.str({}).i16(0).str({});
    }
    // The caller gives the counters apart from the list, so a file can claim 1200 slides or a
    // current slide 40 that it does not have.
    l.i16(current).i16(count).i16(loaded).i16(mode);
    for (int n = 0; n < 999; ++n)
        l.str(n < slides.size() ? slides[n].code : QByteArray());
    // Only slides that exist get a block, so a count of 1200 over a list of one still writes one.
    // Unlike strings, a block has a signed length of four bytes.
    for (int n = 0; n < count && n < slides.size(); ++n)
        l.i32(int32_t(slides[n].content.size())).raw(slides[n].content);
    return l.bytes + tail;
}

using PresentationFileTest = Fixture;

TEST_F(PresentationFileTest, ANewPresentationHasOneBlankChartAndRunsTheWizardWhenTheSettingSays)
{
    struct Case {
        const char* base;
        int16_t expectedBase;
        const char* showWizard;
        bool wizardRuns;
    };
    // The case without the setting has to stand first: the values set by a case remain for the
    // next one, and the loop has no step that removes them.
    const Case cases[] = {
        { "3", 3, nullptr, true }, // the setting missing counts as yes
        { "2", 2, "no", false }, { "7", 1, "Yes", true }, // a base out of range gives the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        AppCon_SetVal(QStringLiteral("BannerPercentage"), QLatin1String(c.base));
        if (c.showWizard)
            AppCon_SetVal(
                QStringLiteral("Show VodoDodezor Wizard at New Presentation Load"), QLatin1String(c.showWizard));
        const int16_t before = Preso_PresentationCount(registry);
        int wizardRuns = 0;
        int16_t wizardIndex = 0;
        VlmSurvey survey(prompter, OpeningTest::idleOpening());
        // The callback takes the wizard's place and notes the index it was given; that index has
        // to equal the view's, so the wizard works on the new presentation.
        ASSERT_TRUE(Preso_NewForSurvey(context(), survey, [&](const PresentationContext& q, VlmSurvey&) {
            ++wizardRuns;
            wizardIndex = q.index();
        }));
        EXPECT_EQ(Preso_PresentationCount(registry), before + 1);
        EXPECT_EQ(view.index, before + 1);
        EXPECT_EQ(registry.BannerPercentage, c.expectedBase);
        EXPECT_EQ(kinds(), QList<SlideKind>({ SlideKind::Chart }));
        EXPECT_EQ(state().DisplayMode, PresentationDisplay::Slide);
        EXPECT_FALSE(state().Modified);
        EXPECT_EQ(wizardRuns, c.wizardRuns ? 1 : 0);
        if (c.wizardRuns) {
            EXPECT_EQ(wizardIndex, view.index);
        }
    }
}

TEST_F(PresentationFileTest, AnEmptyPresentationTakes8027Bytes)
{
    PresentationFileContent empty;
    const PresentationFileEncoded encoded = PresentationFile_Encode(empty);
    ASSERT_TRUE(encoded.ok);
    // Header 23, two empty strings of 2 each, 999 slots of 6, four counters of 2 and 999 empty
    // codes of 2: 23 + 4 + 5994 + 8 + 1998 = 8027.
    EXPECT_EQ(encoded.bytes.size(), 8027);
    PresentationFileContent back;
    EXPECT_EQ(PresentationFile_Read(encoded.bytes, back).status, PresentationFileStatus::Read);
    EXPECT_EQ(back.state.SlideCount, 0);
}

TEST_F(PresentationFileTest, AFileLaidOutByHandOpensAndSavesToTheSameBytes)
{
    // The slides' contents in the program's own formats, made by saving slides.
    newPresentation();
    addSlide(SlideKind::Table, QStringLiteral("Ages"));
    addSlide(SlideKind::Chart, QStringLiteral("Colours"));
    addSlide(SlideKind::Text, QStringLiteral("Notes"));
    // The byte 0x80 is the euro sign in Windows-1252 and has to come back as U+20AC. The numeric
    // character reference in the last code is plain text in the file and stays as it is on
    // opening.
    const QList<FixtureSlide> slides = {
        { "Ages", 0, "<slide><table title=\"Ages\"></table></slide>", content(1) },
        { "Colours \x80", 1, "<slide><chart type=\"pie\" top=\"Colours\"></chart></slide>", content(2) },
        { "Notes", 2, "<slide><text title=\"Notes\">Hello &#20013;</text></slide>", content(3) },
    };
    const QString path = TestEnv::root() + QStringLiteral("/fixture.pre");
    // The path inside the file is the one it is written to, because a save stores its own path and
    // the bytes are compared afterwards. The last argument adds 8 bytes behind the end.
    const QByteArray fixture
        = presentationBytes(QFile::encodeName(path), slides, 2, 3, 2, PresentationDisplay::Slide, "old tail");
    TestEnv::writeBytes(path, fixture);

    const PresentationContext p = context();
    ASSERT_TRUE(Preso_FileOpen(p, path));
    EXPECT_EQ(titles(), QStringList({ "Ages", QStringLiteral("Colours \u20ac"), "Notes" }));
    EXPECT_EQ(kinds(), QList<SlideKind>({ SlideKind::Table, SlideKind::Chart, SlideKind::Text }));
    EXPECT_EQ(code(3), QStringLiteral("<slide><text title=\"Notes\">Hello &#20013;</text></slide>"));
    EXPECT_EQ(state().CurrentSlide, 2);
    EXPECT_EQ(state().DataSource, QStringLiteral("/data/caf\u00e9.mdb"));
    EXPECT_EQ(state().Path, path);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(content(n), slides[n - 1].content) << n; // byte for byte, nothing added
    EXPECT_FALSE(state().Modified);

    ASSERT_TRUE(Preso_FileSave(context(), path));
    // All but the 8 tail bytes come back, so saving replaces the whole file and does not just
    // write over its start.
    EXPECT_EQ(TestEnv::readBytes(path), fixture.left(fixture.size() - 8));

    // Open and save again: every block keeps its size.
    ASSERT_TRUE(Preso_FileOpen(context(), path));
    ASSERT_TRUE(Preso_FileSave(context(), path));
    EXPECT_EQ(TestEnv::readBytes(path), fixture.left(fixture.size() - 8));
}

TEST_F(PresentationFileTest, TheThreeKindsComeBackWithTheirTitlesAndCodes)
{
    newPresentation();
    addSlide(SlideKind::Table, QStringLiteral("Caf\u00e9"));
    addSlide(SlideKind::Chart, QStringLiteral("Price in \u20ac"));
    // The first character here is not in Windows-1252, while the accented letter and the euro sign
    // of the titles above are.
    addSlide(SlideKind::Text, QStringLiteral("\u4e2d text"));
    const PresentationContext p = context();
    Preso_SetCurSld(p, 1);
    Preso_LoadCurSld(p);
    registry.TemplateCodes(view.index)[2] = QStringLiteral("<slide><chart top=\"\u4e2d\"></chart></slide>");
    const QStringList contentsBefore = { QString::fromLatin1(content(1).toHex()),
        QString::fromLatin1(content(2).toHex()), QString::fromLatin1(content(3).toHex()) };
    const QString path = TestEnv::root() + QStringLiteral("/kinds.pre");
    prompter.clear();
    ASSERT_TRUE(Preso_FileSave(p, path));
    // One message, naming slide 3 alone: its title loses a character. Slide 2 has the same
    // character in its code, where it can be kept as a numeric reference, 0x4E2D being 20013.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.contains(QStringLiteral("slides 3 hold characters")));

    ASSERT_TRUE(Preso_FileOpen(p, path));
    EXPECT_EQ(titles(), QStringList({ QStringLiteral("Caf\u00e9"), QStringLiteral("Price in \u20ac"), "? text" }));
    EXPECT_EQ(kinds(), QList<SlideKind>({ SlideKind::Table, SlideKind::Chart, SlideKind::Text }));
    EXPECT_EQ(code(2), QStringLiteral("<slide><chart top=\"&#20013;\"></chart></slide>"));
    EXPECT_EQ(code(1), QStringLiteral("<code of Caf\u00e9>"));
    EXPECT_EQ(QStringList({ QString::fromLatin1(content(1).toHex()), QString::fromLatin1(content(2).toHex()),
                  QString::fromLatin1(content(3).toHex()) }),
        contentsBefore);
}

TEST_F(PresentationFileTest, AnOverlongAnswerCodeIsSavedWithoutItsAnswers)
{
    newPresentation();
    addSlide(SlideKind::Text, QStringLiteral("Comments"));
    // 70000 characters are more than the 65535 that a two-byte length can tell.
    const QString answers = QString(70000, u'x');
    const QString longCode = QStringLiteral("<slide><text title=\"Comments\"><lookup field=\"Q1\" type=\"verbatim\">")
        + answers + QStringLiteral("</lookup></text></slide>");
    registry.TemplateCodes(view.index)[1] = longCode;
    const QByteArray block = content(1);
    const QString path = TestEnv::root() + QStringLiteral("/long.pre");
    prompter.clear();
    ASSERT_TRUE(Preso_FileSave(context(), path));
    EXPECT_TRUE(prompter.messages().first().text.contains(QStringLiteral("No answers")));

    ASSERT_TRUE(Preso_FileOpen(context(), path));
    // Only the text between the lookup tags gave way; the tags with their attributes remain.
    EXPECT_EQ(code(1),
        QStringLiteral("<slide><text title=\"Comments\"><lookup field=\"Q1\" type=\"verbatim\">No "
                       "answers</lookup></text></slide>"));
    EXPECT_EQ(content(1), block);

    // Any other string that long refuses the save and leaves the file as it was.
    const QByteArray saved = TestEnv::readBytes(path);
    // A title has no such replacement. The code was already shortened by opening the saved file,
    // so the title is the only string too long here.
    state().slide(1).Title = answers;
    prompter.clear();
    EXPECT_FALSE(Preso_FileSave(context(), path));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.contains(QStringLiteral("The title of slide 1")));
    EXPECT_EQ(TestEnv::readBytes(path), saved);
}

TEST_F(PresentationFileTest, ASaveOntoAFullDiskLeavesTheOldFileWhole)
{
    newPresentation();
    addSlide(SlideKind::Table, QStringLiteral("First"));
    const QString path = TestEnv::root() + QStringLiteral("/full.pre");
    ASSERT_TRUE(Preso_FileSave(context(), path));
    const QByteArray before = TestEnv::readBytes(path);
    state().slide(1).Title = QStringLiteral("Second");
    state().Modified = true;
    prompter.clear();
    {
        // Even an empty presentation takes 8027 bytes, so a limit of 4096 stops the write partway.
        // The inner block ends the limit before the checks.
        TestEnv::FileSizeLimit limit(4096);
        EXPECT_FALSE(Preso_FileSave(context(), path));
    }
    EXPECT_EQ(TestEnv::readBytes(path), before);
    // Still set, so a later close asks again before the change is lost.
    EXPECT_TRUE(state().Modified);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.contains(QLatin1String("unchanged")));
    // The old file stands alone, so a failed save leaves no half-written one beside it.
    EXPECT_EQ(QDir(TestEnv::root()).entryList(QDir::Files), QStringList({ "full.pre" }));
}

TEST_F(PresentationFileTest, DamagedFilesAreRefusedWhole)
{
    const QList<FixtureSlide> one = { { "A", 0, "<slide>", "a\tb\r\n" } };
    const QByteArray good = presentationBytes("/p.pre", one, 1, 1, 1, 3);
    // Header 23, path 2 + 6, data source 2 + 14, slot 1 2 + 1 + 2 + 2 + 17, the other slots 6 each.
    const qsizetype slotsEnd = 23 + 8 + 16 + 24 + 998 * 6;
    QByteArray negative = good;
    // The file ends with a length of 4 bytes and the block's 5 bytes, so the length starts 9
    // before the end.
    qToLittleEndian<int32_t>(-5, negative.data() + good.size() - 9);
    QByteArray oversized = good;
    qToLittleEndian<int32_t>(1000, oversized.data() + good.size() - 9);

    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // Cut at 25, the file has the header and the path's length but no path; cut by 2, the block
    // has 3 of its 5 bytes. A length of 1000 passes the end, 1200 passes the 999 slots and kind 7
    // passes the last kind, 2. The earlier header is also 23 bytes, so the rest fits behind it,
    // and its refusal has its own title.
    const QList<Case> cases = {
        { "cut in the path", good.left(25), "Presentation Error" },
        { "cut in the slots", good.left(500), "Presentation Error" },
        { "cut in the counters", good.left(int(slotsEnd) + 3), "Presentation Error" },
        { "cut in the codes", good.left(good.size() - 100), "Presentation Error" },
        { "cut in a block", good.left(good.size() - 2), "Presentation Error" },
        { "negative block length", negative, "Presentation Error" },
        { "oversized block length", oversized, "Presentation Error" },
        { "1200 slides", presentationBytes("/p.pre", one, 1, 1200, 1, 3), "Presentation Error" },
        { "kind 7", presentationBytes("/p.pre", { { "A", 7, "", "x" } }, 1, 1, 1, 3), "Presentation Error" },
        { "display mode 5", presentationBytes("/p.pre", one, 1, 1, 1, 5), "Presentation Error" },
        { "current slide 40 of 3", presentationBytes("/p.pre", { one[0], one[0], one[0] }, 40, 3, 1, 3),
            "Presentation Error" },
        { "earlier format", QByteArray("VELMORA PRE3 FILEFORMAT") + good.mid(23), "Previous Presentation Format" },
        { "a text file", "Age,Sex\r\n18,1\r\n", "Presentation Error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newPresentation();
        // The new presentation has the highest index, and the view shows it. Both values have to
        // be the same after the refusal, so a record made for the damaged file may not remain.
        const int16_t before = registry.upperBound();
        const QString path = TestEnv::root() + QStringLiteral("/damaged.pre");
        TestEnv::writeBytes(path, c.bytes);
        prompter.clear();
        EXPECT_FALSE(Preso_FileOpen(context(), path));
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().first().title, QLatin1String(c.message));
        EXPECT_EQ(registry.upperBound(), before);
        EXPECT_EQ(view.index, before);
    }

    // Bytes after the last block are not read.
    const QString path = TestEnv::root() + QStringLiteral("/tail.pre");
    TestEnv::writeBytes(path, good + QByteArray(100, '\xff'));
    EXPECT_TRUE(Preso_FileOpen(context(), path));
    EXPECT_EQ(content(1), QByteArray("a\tb\r\n"));
}

TEST_F(PresentationFileTest, CloseAfterYesClosesOnlyWhenSaved)
{
    struct Case {
        const char* name;
        bool hasPath;
        bool saveAsSaves;
        bool closes;
    };
    const Case cases[] = {
        { "saved to its file", true, false, true },
        { "Save As saved", false, true, true },
        { "Save As cancelled or failed", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int saveAsCalls = 0;
        // The callback takes the place of Save As: it counts its calls and returns the case's
        // result without writing a file.
        PresentationServices withSaveAs { prompter, appData(), charts, [&](const PresentationContext&) {
                                             ++saveAsCalls;
                                             return c.saveAsSaves;
                                         } };
        newPresentation();
        addSlide(SlideKind::Table, QStringLiteral("T"));
        // Built here and not by context(), so that Preso_Close uses the services with this
        // callback.
        const PresentationContext p(registry, view, views, withSaveAs);
        if (c.hasPath)
            state().Path = TestEnv::root() + QStringLiteral("/close.pre");
        state().Modified = true;
        prompter.clear();
        prompter.queueAnswer(PromptAnswer::Yes);
        bool cancel = false;
        Preso_Close(p, cancel);
        EXPECT_EQ(cancel, !c.closes);
        // Save As is asked for only when the presentation has no path; otherwise Yes saves
        // straight to its file.
        EXPECT_EQ(saveAsCalls, c.hasPath ? 0 : 1);
        if (c.hasPath) {
            EXPECT_TRUE(QFileInfo::exists(state().Path));
        }
    }
}

} // namespace
