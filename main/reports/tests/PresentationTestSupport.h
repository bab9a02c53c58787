// Helpers of the presentation model tests: a window that records what the model asks of it, the
// model's services over the chart tests' fixture, and presentations built through the model's
// own commands with a distinct content and template code on every slide.
#pragma once

#include "ReportsTestSupport.h"

#include "host/GridStore.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/PresentationView.h"
#include "reports/SlideContent.h"
#include "reports/SlideMarkupSetters.h"
#include "reports/SlideViews.h"
#include "richtext/RichText.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <functional>
#include <optional>

namespace PresentationTest {

// The presentation window as the model sees it: its index, and a record of every call.
class FakeView final : public PresentationView {
public:
    int16_t index = 0;
    mutable int indexAsked = 0;
    QList<int16_t> shown; // UpdateVisibleSlide's kinds, in order
    int refreshes = 0;
    int tableCopies = 0;
    int tableCuts = 0;
    int tablePastes = 0;
    QList<ChartModel> pictures; // the charts put on the clipboard
    QStringList datasheets; // the data each data-sheet dialog showed
    std::optional<QString> datasheetAnswer; // what the dialog gives back (no value: Cancel)
    int focusGiven = 0;
    // Runs inside UpdateVisibleSlide, while the model is in the middle of a command.
    std::function<void()> whileShowing;

    int16_t Ca_GetPresentationIndex() const override
    {
        ++indexAsked;
        return index;
    }
    void Ca_SetPresentationIndex(int16_t i) override { index = i; }
    void UpdateVisibleSlide(int16_t kind) override
    {
        shown.append(kind);
        if (whileShowing)
            whileShowing();
    }
    void Af_Refresh() override { ++refreshes; }
    void tableEditCopy() override { ++tableCopies; }
    void tableEditCut() override { ++tableCuts; }
    void tableEditPaste() override { ++tablePastes; }
    void copyChartPicture(const ChartModel& chart) override { pictures.append(chart); }
    std::optional<QString> editDatasheet(const QString& caption, const QString& data) override
    {
        datasheets.append(caption + u'|' + data);
        return datasheetAnswer;
    }
    void focusSlideList() override { ++focusGiven; }
};

// What a test knows of a slide it made: the content file's bytes it must keep.
struct MadeSlide {
    SlideKind kind;
    QString title;
    QString code;
};

class Fixture : public ReportsTest::Fixture {
protected:
    void SetUp() override
    {
        ReportsTest::Fixture::SetUp();
        appData().seedRandom(109);
    }

    PresentationContext context() { return PresentationContext(registry, view, views, services); }

    // A new presentation for the window, with nothing in it.
    void newPresentation() { view.index = registry.addPresentation(); }

    PresentationState& state() { return registry.Presentations(view.index); }
    QString code(int n) { return registry.TemplateCodes(view.index)[n]; }
    QStringList titles()
    {
        QStringList out;
        for (int i = 1; i <= state().SlideCount; ++i)
            out.append(state().slide(i).Title);
        return out;
    }
    QList<SlideKind> kinds()
    {
        QList<SlideKind> out;
        for (int i = 1; i <= state().SlideCount; ++i)
            out.append(state().slide(i).Kind);
        return out;
    }
    QStringList codes()
    {
        QStringList out;
        for (int i = 1; i <= state().SlideCount; ++i)
            out.append(code(i));
        return out;
    }
    QByteArray content(int n) { return TestEnv::readBytes(state().slide(n).ContentFile); }

    // Adds a slide of the kind after the current one, as the window's Insert commands do, with
    // content that names the title, the title and the template code "<code of TITLE>"; the slide
    // is saved and shown.
    void addSlide(SlideKind kind, const QString& title)
    {
        const PresentationContext p = context();
        switch (kind) {
        case SlideKind::Table:
            ASSERT_TRUE(Preso_InsBlankTblSld(p, title));
            views.table().resize(3, 3);
            views.table().setText(1, 1, title);
            views.table().setText(1, 2, QStringLiteral("12"));
            views.table().setText(2, 1, QStringLiteral("caf\u00e9"));
            views.table().setText(2, 2, QStringLiteral("7"));
            break;
        case SlideKind::Chart:
            ASSERT_TRUE(Preso_InsBlankChtSld(p));
            cfx_CreateChartFromData(
                views.chart(), QStringLiteral("\tCount\r\n") + title + QStringLiteral("\t4\r\nOther\t6"), false);
            views.chart().setTitle(ChartTitle::Top, title);
            state().slide(state().CurrentSlide).Title = title;
            break;
        case SlideKind::Text:
            ASSERT_TRUE(Preso_InsTxtBlankSlide(p));
            views.text().setText(QStringLiteral("The text of ") + title);
            state().slide(state().CurrentSlide).Title = title;
            break;
        }
        Preso_SetCurSldTemCde(p, QStringLiteral("<code of ") + title + u'>');
        Preso_SaveCurSld(p);
        Preso_DspSld(p, state().CurrentSlide, true, false);
    }

    // The slides' content files by title, to compare after later steps.
    QMap<QString, QByteArray> contents()
    {
        QMap<QString, QByteArray> out;
        for (int i = 1; i <= state().SlideCount; ++i)
            out.insert(state().slide(i).Title, content(i));
        return out;
    }

    PresentationRegistry registry;
    FakeView view;
    SlideViews views;
    ChartOperations charts = operations();
    PresentationServices services { prompter, appData(), charts };
};

} // namespace PresentationTest
