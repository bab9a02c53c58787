// The presentation window over a presentation of a chart, a table and a text slide, with the
// installation's command bar (its tools and their categories) on a main window of the test's own.
#pragma once

#include "presentations/frmPreso.h"

#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"
#include "reports/tests/ReportsTestSupport.h"
#include "richtext/RichText.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <memory>

class PresentationWindow : public ReportsTest::Fixture {
protected:
    void SetUp() override
    {
        ReportsTest::Fixture::SetUp();
        bar->loadFile(HostPaths::installDataDir() + QStringLiteral("/commandbars.txt"));
        services.registry = registry;
        services.charts = std::make_shared<ChartOperations>(operations());
        services.prompter = &prompter;
        services.commandBar = [this] { return bar; };
    }

    // A window with a new presentation of a chart, a table and a text slide, the first one shown.
    frmPreso* threeSlides()
    {
        auto* window = new frmPreso(services);
        window->resize(900, 560);
        const PresentationContext p = window->context();
        EXPECT_TRUE(Preso_FileNew(p));
        const PresentationContext q = window->context();
        SlideViews& views = window->slideViews();
        cfx_CreateChartFromData(
            views.chart(), QStringLiteral("\tMen\tWomen\r\n18-24\t12\t15\r\n25-39\t30\t22\r\n40-64\t25\t31"), false);
        views.chart().setTitle(ChartTitle::Top, QStringLiteral("Respondents by age"));
        q.state().slide(1).Title = QStringLiteral("Respondents by age");
        Preso_SaveCurSld(q);
        EXPECT_TRUE(Preso_InsBlankTblSld(q, QStringLiteral("Age groups")));
        views.table().resize(4, 3);
        views.table().setText(1, 1, QStringLiteral("18-24"));
        views.table().setText(1, 2, QStringLiteral("27"));
        views.table().setText(2, 1, QStringLiteral("25-39"));
        views.table().setText(2, 2, QStringLiteral("52"));
        Preso_SaveCurSld(q);
        EXPECT_TRUE(Preso_InsTxtBlankSlide(q));
        views.text().setText(QStringLiteral("Most respondents are between 25 and 64."));
        q.state().slide(3).Title = QStringLiteral("Summary");
        Preso_SaveCurSld(q);
        Preso_DspSld(q, 1, true, false);
        q.state().Modified = false;
        window->UpdateMenus();
        return window;
    }

    // The installation's tool of that name.
    CommandBarTool& tool(const char* name) const { return bar->tool(QLatin1String(name)); }

    // Lets the deferred deletions run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<QMainWindow> main = std::make_unique<QMainWindow>();
    CommandBar* bar = new CommandBar(main.get());
    std::shared_ptr<PresentationRegistry> registry = std::make_shared<PresentationRegistry>();
    PresentationWindowServices services;
};
