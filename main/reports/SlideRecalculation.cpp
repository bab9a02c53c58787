/*
 * Turns the current slide's template code into what the slide views show, evaluating it against
 * the survey first when the registry's UpdateFromDatabase switch is on. updateCurrent evaluates
 * and stores the code, picks the table, chart or text path by the slide's kind and has the window
 * show the result. The recalculation and banner commands move the current slide along: they save
 * the slide on view, then load, redraw and save the slides they handle, and finally load the
 * remembered one. Inserting slides sends new slides down the same updateCurrent path. Work over
 * several slides shares one statistics run, begun before the loop.
 */
#include "reports/SlideRecalculation.h"

#include "host/AppCon.h"
#include "host/AppProgress.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "reports/PresentationView.h"
#include "reports/ReportStatistics.h"
#include "reports/SlideContent.h"
#include "reports/SlideEvaluation.h"
#include "reports/SlideTables.h"
#include "reports/SlideViews.h"
#include "textlib/HtmlTables.h"
#include "textlib/SlideText.h"
#include "textlib/StrList.h"
#include "textlib/TagMarkup.h"

#include <QStringList>
#include <vector>

namespace {

const QString kPresentation = QStringLiteral("Presentation");

QString typeOf(const QString& code)
{
    return XML_GetAtr(code, QStringLiteral("type"), QString());
}

void drawTable(const PresentationContext& p, const TableLayout& layout)
{
    SlideViews& views = p.views();
    Preso_DrawLayout(views.table(), layout);
    // Only takes editing away: a layout that is not read-only leaves the flag as it stands after
    // the drawing.
    if (layout.readOnly)
        views.tableEditable = false;
}

// The tag's name in capitals: its text up to the first blank.
QString tagName(const QString& tag)
{
    // The ">" stays in the name of a tag without attributes: <chart type="pie"> gives "<CHART",
    // but <chart> gives "<CHART>", so callers have to compare with both.
    const qsizetype blank = tag.indexOf(u' ');
    return (blank < 0 ? tag : tag.left(blank)).toUpper();
}

QString slideList(const std::vector<int>& slides)
{
    QStringList numbers;
    for (int n : slides)
        numbers.append(QString::number(n));
    return numbers.join(QStringLiteral(", "));
}

// Makes the remembered slide current again and loads it.
void returnTo(const PresentationContext& p, int16_t slide)
{
    if (slide < 1 || slide > Preso_SlideCount(p))
        return;
    Preso_SetCurSld(p, slide);
    Preso_LoadCurSld(p);
}

} // namespace

void Preso_SetUpdateFromDatabase(PresentationRegistry& registry, bool on)
{
    registry.UpdateFromDatabase = on;
}

bool Preso_UpdateFromDatabase(const PresentationRegistry& registry)
{
    return registry.UpdateFromDatabase;
}

void Preso_UpdateTable(const PresentationContext& p, const QString& code)
{
    guarded(QStringLiteral("Preso_UpdateTable"), [&] {
        // A table without a heading text is not drawn, so the view keeps what it showed.
        if (XML_GetAtr(code, QStringLiteral("heading"), QString()).isEmpty())
            return;
        const QString type = typeOf(code);
        if (type == QLatin1String("banner"))
            Preso_DisplayBannerTable(p, code);
        else if (type == QLatin1String("gap"))
            Preso_DisplayGapTable(p, code);
        else
            drawTable(p, Preso_PlainLayout(code));
    });
}

void Preso_DisplayBannerTable(const PresentationContext& p, const QString& code)
{
    guarded(QStringLiteral("Preso_DisplayBannerTable"),
        [&] { drawTable(p, Preso_BannerLayout(code, p.registry().BannerPercentage)); });
}

void Preso_DisplayGapTable(const PresentationContext& p, const QString& code)
{
    guarded(QStringLiteral("Preso_DisplayGapTable"), [&] { drawTable(p, Preso_GapLayout(code)); });
}

void Preso_UpdateChart(const PresentationContext& p, const QString& code)
{
    guarded(QStringLiteral("Preso_UpdateChart"), [&] {
        // These stay empty when the code is empty or holds no chart tag; the defaults "pie" and
        // "Untitled Chart" below apply only to a chart tag that lacks the attribute.
        QString type;
        QString top;
        QString bottom;
        if (!code.isEmpty()) {
            StrList tokens;
            XML_Parse(code, tokens);
            // The list counts from 1. The loop has no early exit, so with several chart tags the
            // last one supplies the type and titles.
            for (int32_t i = 1; i <= tokens.count(); ++i) {
                const QString& token = tokens.at(i);
                if (!token.startsWith(u'<'))
                    continue;
                const QString name = tagName(token);
                if (name != QLatin1String("<CHART") && name != QLatin1String("<CHART>"))
                    continue;
                type = SlideText_Decode(XML_GetAtr(token, QStringLiteral("type"), QStringLiteral("pie")));
                top = SlideText_Decode(XML_GetAtr(token, QStringLiteral("top"), QStringLiteral("Untitled Chart")));
                bottom = SlideText_Decode(XML_GetAtr(token, QStringLiteral("bottom"), QString()));
            }
        }
        const QString data = code.isEmpty() ? QString() : HTM_ToMatStr(code);
        Preso_SetCurSldCht(p, top, type, data, bottom);
    });
}

namespace {

// The current slide recalculated in a run of its own, or in the caller's run of several slides.
bool updateCurrent(const PresentationContext& p, ReportRun& run, VlmSurvey& survey, bool ownRun)
{
    return guarded(QStringLiteral("Preso_UpdCurSld"), false, [&] {
        QString code = Preso_CurSldTemCde(p);
        if (code.isEmpty())
            return true;
        if (p.registry().UpdateFromDatabase) {
            const QString evaluated
                = ownRun ? Preso_UpdXMLTemCde(run, survey, code) : Preso_UpdXMLTemCdeInRun(run, survey, code);
            // A failed evaluation also returns the code unchanged, so nothing is stored, and the
            // old values are drawn below with a result of true. That is why callers watch the
            // reports as well as the return value.
            if (evaluated != code) {
                code = evaluated;
                Preso_SetCurSldTemCde(p, code);
            }
        }
        const SlideKind kind = Preso_CurSldTyp(p);
        switch (kind) {
        case SlideKind::Table:
            Preso_UpdateTable(p, code);
            break;
        case SlideKind::Chart:
            Preso_UpdateChart(p, code);
            break;
        case SlideKind::Text:
            Preso_UpdateText(p, HTM_ToRTF(QStringLiteral("<body>") + code));
            break;
        default:
            Debug_IllegalCase(int(kind), QStringLiteral("Preso_UpdCurSld"));
            return false;
        }
        p.view().UpdateVisibleSlide(int16_t(kind));
        return true;
    });
}

} // namespace

bool Preso_UpdCurSld(const PresentationContext& p, ReportRun& run, VlmSurvey& survey)
{
    return updateCurrent(p, run, survey, true);
}

void Preso_UpdAllSlds(const PresentationContext& p, ReportRun& run, VlmSurvey& survey)
{
    guarded(QStringLiteral("Preso_UpdAllSlds"), [&] {
        const PromptAnswer answer = p.prompts().message({
            QStringLiteral("Are you sure you want to recalculate every slide from the current results in the "
                           "database?  (This action cannot be undone.)"),
            QStringLiteral("Update All Slides"),
            PromptIcon::Question,
            PromptButtons::YesNo,
            PromptAnswer::No,
        });
        if (answer != PromptAnswer::Yes)
            return;
        // The switch has to be on before the loop, since updateCurrent would otherwise only redraw
        // the stored values. It stays on after the command.
        Preso_SetUpdateFromDatabase(p.registry(), true);
        const int16_t remembered = Preso_CurSld(p);
        // Loading the first slide replaces what is on view, so edits there have to be stored
        // first.
        Preso_SaveCurSld(p);

        std::vector<int> failed;
        run.Begin(); // one run for every slide: the responses as they stood when the command began
        {
            AppProgress progress(kPresentation, QStringLiteral("Updating all charts..."), true);
            const int16_t count = Preso_SlideCount(p);
            for (int16_t i = 1; i <= count; ++i) {
                progress.step(i, count);
                // Cancelling stops before the next slide; those already done stay saved, and the
                // remembered slide is still loaded again.
                if (progress.cancelled())
                    break;
                // A fresh counter for each slide, created before loading, so that problems
                // reported while loading, evaluating, drawing or saving count against this slide
                // alone.
                Debug_ReportCounter reports;
                Preso_SetCurSld(p, i);
                const bool loaded = Preso_LoadCurSld(p);
                // A slide that did not load is neither evaluated nor saved and goes straight to
                // the failed list.
                const bool updated = loaded && updateCurrent(p, run, survey, false);
                if (updated)
                    Preso_SaveCurSld(p);
                if (!updated || reports.any())
                    failed.push_back(i);
            }
        }
        returnTo(p, remembered);
        if (!failed.empty()) {
            p.prompts().message({
                QStringLiteral("These slides could not be recalculated completely and keep what they showed where "
                               "they failed: ")
                    + slideList(failed) + QStringLiteral(". Every other slide was updated."),
                QStringLiteral("Update All Slides"),
                PromptIcon::Warning,
            });
        }
    });
}

void Preso_UpdateBannerSlides(const PresentationContext& p)
{
    guarded(QStringLiteral("Preso_UpdateBannerSlides"), [&] {
        PromptList list;
        list.title = QStringLiteral("Banner Percentage");
        list.choices = { QStringLiteral("% of Row"), QStringLiteral("% of Column"), QStringLiteral("% of Total") };
        // The registry numbers the choices from 1 but the preselection counts from 0, and the
        // clamp keeps a stray stored value inside the list: 2 preselects index 1, while 0 and 9
        // become 1 and 3 and preselect 0 and 2.
        list.current = std::clamp(int(p.registry().BannerPercentage), 1, 3) - 1;
        list.picture = 21;
        const PromptChoice choice = p.prompts().choose(list);
        if (choice.index < 1 || choice.index > 3)
            return;
        // Set before the redraw, because Preso_DisplayBannerTable reads the percentage from the
        // registry.
        p.registry().BannerPercentage = int16_t(choice.index);
        AppCon_SetVal(QStringLiteral("BannerPercentage"), QString::number(choice.index));
        Preso_RedrawBannerSlides(p);
    });
}

void Preso_RedrawBannerSlides(const PresentationContext& p)
{
    guarded(QStringLiteral("Preso_RedrawBannerSlides"), [&] {
        const int16_t remembered = Preso_CurSld(p);
        Preso_SaveCurSld(p);
        {
            AppProgress progress(kPresentation, QStringLiteral("Updating the banner tables..."), true);
            const int16_t count = Preso_SlideCount(p);
            for (int16_t i = 1; i <= count; ++i) {
                progress.step(i, count);
                if (progress.cancelled())
                    break;
                // No statistics are run here: the banner is laid out again from the stored code.
                // The code is read by index, so slides of other types are passed over without
                // being made current or loaded.
                const QString code = p.codes()[i];
                if (typeOf(code) != QLatin1String("banner"))
                    continue;
                Preso_SetCurSld(p, i);
                if (!Preso_LoadCurSld(p))
                    continue;
                Preso_DisplayBannerTable(p, code);
                Preso_SaveCurSld(p);
            }
        }
        returnTo(p, remembered);
    });
}

int Preso_InsXMLSlds(
    const PresentationContext& p, ReportRun& run, VlmSurvey& survey, const CoreCollection& slides, int mode)
{
    return guarded(QStringLiteral("Preso_InsXMLSlds"), 0, [&] {
        int inserted = 0;
        std::vector<int> failed;
        // One run serves every inserted slide, because updateCurrent is called below without a run
        // of its own and relies on this one having begun.
        run.Begin();
        {
            AppProgress progress(QStringLiteral("Auto Present"), QStringLiteral("Inserting slides..."), true);
            const int32_t count = slides.Count();
            for (int32_t i = 1; i <= count; ++i) {
                if (progress.cancelled())
                    break;
                progress.step(i, count);
                const QString s = slides.Item(i).toString();
                Debug_ReportCounter reports;
                bool added = false;
                // Charts are tested first because a chart slide's markup may also hold a table for
                // its data, as the blank chart code does; tested the other way round it would be
                // inserted as a table slide.
                if (s.contains(QLatin1String("<chart"), Qt::CaseInsensitive)) {
                    if (mode == SlideInsertion::NoCharts)
                        continue;
                    added = Preso_InsBlankChtSld(p);
                } else if (!s.contains(QLatin1String("<table"), Qt::CaseInsensitive)) {
                    added = Preso_InsTxtSld(p, s, QString());
                } else {
                    if (mode == SlideInsertion::NoTables)
                        continue;
                    const QString title
                        = SlideText_Decode(XML_GetAtr(s, QStringLiteral("title"), QStringLiteral("Untitled")));
                    added = Preso_InsBlankTblSld(p, title);
                }
                if (!added)
                    continue; // reported where it failed
                // Counted before the evaluation, so a slide whose values fail is still part of the
                // result and is listed in the warning.
                ++inserted;
                Preso_SetCurSldTemCde(p, s);
                // With the update switch off this draws the supplied markup without computing its
                // values.
                const bool updated = updateCurrent(p, run, survey, false);
                Preso_SaveCurSld(p);
                if (!updated || reports.any())
                    failed.push_back(Preso_CurSld(p));
            }
        }
        if (!failed.empty()) {
            p.prompts().message({
                QStringLiteral("These slides could not be computed completely: ") + slideList(failed)
                    + QStringLiteral(". The other slides were inserted."),
                QStringLiteral("Auto Present"),
                PromptIcon::Warning,
            });
        }
        return inserted;
    });
}
