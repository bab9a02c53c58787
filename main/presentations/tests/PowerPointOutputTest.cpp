// A presentation as a slide show: the slides offered and chosen (marked slides in the slide list's
// order), the .pptx handed to the desktop's program, the message without one, a save that
// cannot write its file, and Cancel showing nothing.
#include "reports/tests/PresentationTestSupport.h"

#include "files/ZipArchive.h"
#include "host/AppError.h"
#include "host/ScriptedProgress.h"
#include "platform/VLMExcel.h"
#include "presentations/PowerPointOutput.h"
#include "testsupport/OfficePackageCheck.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString tableCode(const QString& title)
{
    return QStringLiteral("<slide title=\"") + title + QStringLiteral("\"><table title=\"") + title
        + QStringLiteral("\"><tr><td>Answer</td><td>Count</td></tr>"
                         "<tr><td>Yes</td><td>12</td></tr></table></slide>");
}

class PowerPointOutputTest : public PresentationTest::Fixture {
protected:
    // Safe to repeat within one test, as the loop over the cases does, because it begins with a
    // new presentation each time.
    void makePresentation()
    {
        newPresentation();
        for (const char* title : { "One", "Two", "Three" })
            addSlide(SlideKind::Table, QString::fromLatin1(title));
        TemplateCodeRecord& codes = registry.TemplateCodes(view.index);
        // Template codes count from 1, like the slides. This title differs from the slide's own
        // title "One", so finding "One &amp; only" in the file shows that the export works from
        // the code.
        codes[1] = tableCode(QStringLiteral("One &amp; only"));
        codes[2] = tableCode(QStringLiteral("Two"));
        codes[3] = tableCode(QStringLiteral("Three"));
    }

    WorkbookDesktop desktop(bool registered = true)
    {
        // The extension is compared without a dot, and anything other than "pptx" counts as having
        // no program.
        return { [registered](const QString& extension) { return registered && extension == u"pptx"; },
            [this](const QString& file) {
                // The lambda keeps a pointer to the fixture, so the desktop must not outlive the
                // test that made it.
                shown << file;
                return true;
            } };
    }

    // The titles of the slides of the file.
    static QStringList titlesOf(const QString& path)
    {
        // EXPECT rather than ASSERT, because a gtest ASSERT needs a function returning void and
        // this one returns the titles.
        EXPECT_EQ(TestEnv::officePackageFaults(path), QStringList());
        ZipArchive zip;
        zip.openRead(path);
        QStringList titles;
        // Slide parts are numbered from 1 and the loop ends at the first missing number, so a gap
        // would cut the list short and show up as missing titles.
        for (int n = 1; zip.contains(QStringLiteral("ppt/slides/slide%1.xml").arg(n)); ++n) {
            const QString slide = QString::fromUtf8(zip.read(QStringLiteral("ppt/slides/slide%1.xml").arg(n)));
            // Takes the first text run of the slide as its title. For "<a:t>Two</a:t>" found at 0,
            // the text starts at 5, the end tag is at 8, and 8 - 0 - 5 gives the 3 characters of
            // "Two". The XML is not decoded, so an ampersand comes back as "&amp;".
            const qsizetype at = slide.indexOf(QLatin1String("<a:t>"));
            titles << slide.mid(at + 5, slide.indexOf(QLatin1String("</a:t>"), at) - at - 5);
        }
        return titles;
    }

    QStringList shown;
};

} // namespace

TEST_F(PowerPointOutputTest, ChosenSlidesAreShownWithTheDesktopsProgram)
{
    struct Case {
        const char* name;
        std::vector<int> marked; // rows of the slide list
        // Counts from 1 in the list offered: 1 for all slides, 2 for the current one, 3 for the
        // marked ones.
        int choice;
        QStringList titles;
    };
    // The last case marks row 2 before row 0 and still expects "One" ahead of "Three", so the
    // order of marking must not reach the file.
    const Case cases[] = {
        { "all slides", {}, 1, { "One &amp; only", "Two", "Three" } },
        { "the current slide", {}, 2, { "Two" } },
        { "the marked slides in the slide list's order", { 2, 0 }, 3, { "One &amp; only", "Three" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makePresentation();
        // Slides count from 1 and list rows from 0, so 2 here is the slide "Two", which stands in
        // row 1.
        state().CurrentSlide = 2;
        // A row left marked would make "Selected Slides" appear in the two cases that expect it to
        // be missing.
        for (int row = 0; row < views.titles().rows(); ++row)
            views.titles().setRowSelected(row, false);
        for (int row : c.marked)
            views.titles().setRowSelected(row, true);
        // Emptied for each case, since the check below wants exactly one file from this run.
        shown.clear();
        prompter.queueChoice(c.choice);
        Preso_PresentWithPowerPoint(context(), desktop());
        // The prompter keeps the lists of the earlier cases too, so the latest one is read.
        EXPECT_EQ(prompter.lists().last().title, QStringLiteral("Present With PowerPoint..."));
        EXPECT_EQ(prompter.lists().last().choices.contains(QStringLiteral("Selected Slides")), !c.marked.empty());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.at(0).endsWith(QLatin1String(".pptx")));
        EXPECT_EQ(titlesOf(shown.at(0)), c.titles);
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PowerPointOutputTest, NoProgramUnwritableFileAndCancel)
{
    makePresentation();
    prompter.queueChoice(1);
    Preso_PresentWithPowerPoint(context(), desktop(false));
    EXPECT_TRUE(shown.isEmpty());
    // The first message of this test; the count goes on to 2 below.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(
        prompter.messages().at(0).text, QStringLiteral("Microsoft PowerPoint must be installed to use this feature"));

    // Saved under a name: a file that cannot be written is told, the old one stays.
    const QString folder = TestEnv::freshDir(QStringLiteral("ppt"));
    const QString path = folder + QStringLiteral("/show.pptx");
    const QStringList codes { tableCode(QStringLiteral("Saved")) };
    ASSERT_TRUE(PowerPoint_SaveAsPPT(prompter, path, codes, false, std::nullopt, desktop()));
    EXPECT_EQ(titlesOf(path), QStringList { "Saved" });
    // The existing show.pptx is used as if it were a folder, which makes the write fail without
    // depending on file permissions.
    EXPECT_FALSE(
        PowerPoint_SaveAsPPT(prompter, path + QStringLiteral("/inside.pptx"), codes, false, std::nullopt, desktop()));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().at(1).text, QStringLiteral("The Destination File is in use by another applciation"));
    EXPECT_EQ(titlesOf(path), QStringList { "Saved" });

    // Cancel in the progress window saves nothing.
    ScriptedProgress progress;
    // The object is not passed to the save: it scripts the progress window simply by being alive,
    // so it has to exist before the call.
    progress.cancelAfter(0);
    EXPECT_FALSE(PowerPoint_SaveAsPPT(
        prompter, folder + QStringLiteral("/cancelled.pptx"), codes, false, std::nullopt, desktop()));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/cancelled.pptx")));
    ASSERT_FALSE(progress.openings().isEmpty());
    EXPECT_EQ(progress.openings().at(0).title, QStringLiteral("Presentation"));
    EXPECT_EQ(progress.openings().at(0).message, QStringLiteral("Exporting slides..."));
    // Still the two messages from before: a cancelled save returns false just as a failed one
    // does, but tells the user nothing.
    EXPECT_EQ(prompter.messages().size(), 2);
}

TEST_F(PowerPointOutputTest, SaveAsWritesEverySlideAsASlideShow)
{
    makePresentation();
    const QString folder = TestEnv::freshDir(QStringLiteral("saveas"));
    // The path asks for .ppt, while the file is written with the extension .pptx and nothing is
    // left under the name asked for.
    ASSERT_TRUE(Preso_FileSaveAsPath(context(), Preso_SlideShowOutputs(), folder + QStringLiteral("/results.ppt")));
    EXPECT_EQ(titlesOf(folder + QStringLiteral("/results.pptx")), (QStringList { "One &amp; only", "Two", "Three" }));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/results.ppt")));
}

// A text slide without markup of its own, the title slide of the automatic presentation and a
// text slide typed in the window, goes into the slide show with its title and its text, whether
// saved or shown; the slide that was current stays current.
TEST_F(PowerPointOutputTest, TheTitleSlideAndTypedTextSlidesAreKept)
{
    newPresentation();
    const PresentationContext p = context();
    // As the automatic presentation makes its title slide.
    ASSERT_TRUE(Preso_InsTxtSld(p, QStringLiteral("<text title=\"Colours &amp; more\">"),
        QStringLiteral("\u2022 Analyzing 20 responses.\r\n\u2022 Presentation generated on May 4, 2026.\r\n")));
    addSlide(SlideKind::Table, QStringLiteral("One"));
    // Only the table slide gets a code here. Slides 1 and 3 are left as they were inserted, so the
    // export has to build their content from title and text.
    registry.TemplateCodes(view.index)[2] = tableCode(QStringLiteral("One"));
    // This title is plain text, unlike the markup given for the first slide, so the export must
    // escape it: "<18 &" is expected as "&lt;18 &amp;".
    addSlide(SlideKind::Text, QStringLiteral("Summary <18 & more"));
    // Puts the current slide between the two text slides, so that an export which moves to them
    // and does not return is noticed.
    Preso_DspSld(p, 2, true, false);
    ASSERT_EQ(state().CurrentSlide, 2);

    const QString path = TestEnv::freshDir(QStringLiteral("titled")) + QStringLiteral("/results.pptx");
    ASSERT_TRUE(Preso_FileSaveAsPath(p, Preso_SlideShowOutputs(), path));
    EXPECT_EQ(titlesOf(path), (QStringList { "Colours &amp; more", "One", "Summary &lt;18 &amp; more" }));
    ZipArchive zip;
    zip.openRead(path);
    const QString first = QString::fromUtf8(zip.read(QStringLiteral("ppt/slides/slide1.xml")));
    // The bullet character and the line break of the inserted text are not part of the run; each
    // line becomes a run of its own.
    EXPECT_TRUE(first.contains(QLatin1String("<a:t>Analyzing 20 responses.</a:t>"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QLatin1String("<a:t>Presentation generated on May 4, 2026.</a:t>")))
        << first.toStdString();
    EXPECT_EQ(first.count(QLatin1String("Colours &amp; more")), 1) << "the title once";
    const QString third = QString::fromUtf8(zip.read(QStringLiteral("ppt/slides/slide3.xml")));
    EXPECT_TRUE(third.contains(QLatin1String("<a:t>The text of Summary &lt;18 &amp; more</a:t>")))
        << third.toStdString();
    EXPECT_EQ(state().CurrentSlide, 2);
    // Checks the view besides the number, since the state could say 2 while the table still held
    // something else.
    EXPECT_EQ(views.table().text(1, 1), QStringLiteral("One")) << "the current slide shown again";

    // Present With PowerPoint, the current slide being the title slide.
    Preso_DspSld(p, 1, true, false);
    prompter.queueChoice(2);
    Preso_PresentWithPowerPoint(p, desktop());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(titlesOf(shown.at(0)), QStringList { "Colours &amp; more" });
    EXPECT_TRUE(prompter.messages().isEmpty());
}
