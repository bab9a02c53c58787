// The slide show output of presentations.
#include "presentations/PowerPointOutput.h"

#include "appenv/LastWizardAnswers.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "platform/VLMExcel.h"
#include "reports/PptxWriter.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"
#include "reports/SlideViews.h"
#include "richtext/RichText.h"

#include <QTemporaryFile>
#include <memory>

namespace {

void tell(Prompter& prompter, const QString& text)
{
    prompter.message({ text, appEnv().productNameLong(), PromptIcon::Information, PromptButtons::Ok });
}

// The codes of the slides, in the order given, for the slide show. A text slide without markup of
// its own (the automatic presentation's title slide, a text slide typed in the window) is given
// markup of its title and its text, loaded into the window for that, so that the slide show
// keeps it as the other outputs do; the slide that was current is shown again after.
QStringList slideShowCodes(const PresentationContext& p, const QList<int>& slides, const QString& procedure)
{
    const PresentationState& state = p.state();
    const TemplateCodeRecord& codes = p.codes();
    QStringList chosen;
    QList<int> typed;
    for (int n : slides) {
        // A number outside 1 to SlideCount adds no code, so a current slide of 0 gives an empty
        // list.
        if (n < 1 || n > state.SlideCount)
            continue;
        const QString code = codes[n];
        chosen << code;
        if (state.slide(n).Kind == SlideKind::Text && !code.contains(QLatin1String("<text"), Qt::CaseInsensitive))
            typed << int(chosen.size()) - 1;
    }
    if (typed.isEmpty())
        return chosen;
    const int16_t noted = state.CurrentSlide;
    // Loading another slide replaces what the text view shows, so the current slide is saved
    // before the first switch.
    guarded(procedure, [&] { Preso_SaveCurSld(p); });
    for (int at : std::as_const(typed)) {
        const int n = slides.at(at);
        // Guarded slide by slide: after a failure the plain code stays in its place in the list
        // and the next slide is still tried.
        guarded(procedure, [&] {
            Preso_SetCurSld(p, int16_t(n));
            if (!Preso_LoadCurSld(p))
                return; // reported by the load
            chosen[at] = PowerPoint_TextSlideMarkup(p.state().slide(n).Title, p.views().text().Text());
        });
    }
    if (noted >= 1 && noted <= p.state().SlideCount)
        guarded(procedure, [&] { Preso_DspSld(p, noted, false, false); });
    return chosen;
}

} // namespace

// The markups become a presentation in memory first, and a path is chosen only once that is built,
// so Cancel leaves no file behind. The same write serves both uses; showOnly adds the test for a
// program before it and the opening after it, and ignores fileName.
bool PowerPoint_SaveAsPPT(Prompter& prompter, const QString& fileName, const QStringList& markups, bool showOnly,
    const std::optional<PowerPointOverview>& overview, const WorkbookDesktop& desktop, int slideChoice)
{
    return guarded(QStringLiteral("POWERPOINT.PowerPoint_SaveAsPPT"), false, [&] {
        // An empty programRegistered counts as no program. Saving under a name skips this test,
        // which is why Preso_SaveSlideShow can pass an empty WorkbookDesktop.
        if (showOnly && (!desktop.programRegistered || !desktop.programRegistered(QStringLiteral("pptx")))) {
            tell(prompter, QStringLiteral("Microsoft PowerPoint must be installed to use this feature"));
            return false;
        }
        Pptx::Presentation presentation;
        {
            // Declared outside the callbacks because open creates it and close destroys it;
            // leaving the block destroys it too, before the write starts. set uses the window
            // without a test, so open has to be called before it, while cancelled also works with
            // no window.
            std::unique_ptr<AppProgress> window;
            PowerPointProgress progress;
            progress.open = [&](const QString& title, const QString& message) {
                window = std::make_unique<AppProgress>(title, message, true);
            };
            // The window counts in thousandths: a fraction of 0.25 becomes step 250 of 1000.
            progress.set = [&](double fraction) { window->step(int64_t(fraction * 1000), 1000); };
            progress.cancelled = [&] { return window && window->cancelled(); };
            progress.close = [&] { window.reset(); };
            if (!PowerPoint_CreatePresentation(presentation, markups, overview, slideChoice, progress))
                return false;
        }
        QString path = fileName;
        if (showOnly) {
            // The program reads the file after this returns: it stays in the temporary folder.
            QTemporaryFile file(HostPaths::tempDir() + QLatin1String("/Presentation-XXXXXX.pptx"));
            file.setAutoRemove(false);
            if (!file.open())
                throw AppError(Rt::ErrPathFileAccess, QStringLiteral("No temporary file for the slide show"));
            // open has put a unique name in place of the X's. The QTemporaryFile closes its handle
            // at the end of this block, so it no longer holds the file when the writer starts.
            path = file.fileName();
        }
        try {
            Pptx::write(presentation, path);
        } catch (const AppError& error) {
            // Only an AppError of the writer is turned into this message, with its own number and
            // text kept in the log; the caller gets false.
            Debug_Log(error.number(), error.text(), QStringLiteral("POWERPOINT.PowerPoint_SaveAsPPT"));
            tell(prompter, QStringLiteral("The Destination File is in use by another applciation"));
            return false;
        }
        // Called without a test for an empty function, so a caller that shows has to supply
        // openWithProgram as well as programRegistered.
        if (showOnly && !desktop.openWithProgram(path))
            throw AppError(Rt::ErrPathFileAccess, QStringLiteral("The presentation program could not open ") + path);
        return true;
    });
}

void Preso_PresentWithPowerPoint(const PresentationContext& p, const WorkbookDesktop& desktop)
{
    guarded(QStringLiteral("Preso_PresentWithPowerPoint"), [&] {
        const PresentationState& state = p.state();
        const std::vector<int>& marked = p.views().titles().selectedRows();
        PromptList list { QStringLiteral("Present With PowerPoint..."),
            { QStringLiteral("All Slides"), QStringLiteral("Current Slide") }, 0, 1 };
        // Offered last and only with marked rows, so index 3 cannot come back without them and the
        // final branch below needs no test.
        if (!marked.empty())
            list.choices << QStringLiteral("Selected Slides");
        const int choice = p.prompts().choose(list).index;
        if (choice == 0)
            return;
        QList<int> slides;
        if (choice == 1) {
            for (int n = 1; n <= state.SlideCount; ++n)
                slides << n;
        } else if (choice == 2) {
            slides << state.CurrentSlide;
        } else {
            // Rows count from 0 and slides from 1: marked rows 0 and 2 give slides 1 and 3.
            for (int row : marked)
                slides << row + 1;
        }
        const QStringList chosen = slideShowCodes(p, slides, QStringLiteral("Preso_PresentWithPowerPoint"));
        PowerPoint_SaveAsPPT(p.prompts(), QString(), chosen, true, std::nullopt, desktop);
    });
}

void PowerPoint_PresentWith(
    Prompter& prompter, VlmSurvey& survey, ReportRun& run, const PowerPointPresentServices& services)
{
    guarded(QStringLiteral("POWERPOINT.PowerPoint_PresentWith"), [&] {
        if (!services.wizards.runWizard || !services.wizards.runWizard(services.script, services.answers))
            return;
        // Followed without a test for null: whoever supplies runWizard has to supply answers too.
        const LastWizardAnswers& answers = *services.wizards.answers;
        // The answers are text. ChartTitle counts only as the number 1, Verbatims as any number
        // but 0; an empty text or one that is no number converts to 0.
        const bool titlesFromText = answers.value(QStringLiteral("ChartTitle")).trimmed().toDouble() == 1;
        const int slideChoice = answers.value(QStringLiteral("SlideChoice")).trimmed().toInt();
        const bool verbatims = answers.value(QStringLiteral("Verbatims")).trimmed().toDouble() != 0;
        std::optional<QStringList> evaluated;
        {
            // Lives only in this block, so it is gone before PowerPoint_SaveAsPPT opens its own
            // progress window. It exists before the evaluation starts, so the progress gets no
            // open or close.
            AppProgress window(QStringLiteral("Presentation"), QStringLiteral("Generating Slide Data..."), true);
            PowerPointProgress progress;
            progress.set = [&](double fraction) { window.step(int64_t(fraction * 1000), 1000); };
            progress.cancelled = [&] { return window.cancelled(); };
            evaluated = PowerPoint_SurveySlides(answers, survey, run, titlesFromText, verbatims, progress);
        }
        if (!evaluated)
            return;
        PowerPointOverview overview;
        overview.title = answers.text(QStringLiteral("Title"));
        overview.recordCount = PowerPoint_RecordCount(survey);
        overview.date = services.wizards.today ? services.wizards.today() : QDate::currentDate();
        PowerPoint_SaveAsPPT(prompter, QString(), *evaluated, true, overview,
            WorkbookDesktop { services.programRegistered, services.openWithProgram }, slideChoice);
    });
}

bool Preso_SaveSlideShow(const PresentationContext& p, const QString& path)
{
    return guarded(QStringLiteral("Preso_FileSavePPT"), false, [&] {
        QList<int> slides;
        for (int n = 1; n <= p.state().SlideCount; ++n)
            slides << n;
        return PowerPoint_SaveAsPPT(p.prompts(), path, slideShowCodes(p, slides, QStringLiteral("Preso_FileSavePPT")),
            false, std::nullopt, WorkbookDesktop {});
    });
}

PresentationOutputs Preso_SlideShowOutputs(PresentationOutputs others)
{
    // Sets one entry; the outputs already in others pass through, so functions of this kind can be
    // chained.
    others.slideShow = &Preso_SaveSlideShow;
    return others;
}
