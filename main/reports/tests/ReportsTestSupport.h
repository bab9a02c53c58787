// Helpers of the chart tests: a fixture that readies the branding and the application data and
// installs a scripted prompter, the chart operations over them with a recorded status line, and
// small charts built in code.
#pragma once

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "host/ScriptedPrompter.h"
#include "reports/ChartModel.h"
#include "reports/ChartOperations.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace ReportsTest {

inline QString dataFile(const QString& name)
{
    return QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + name;
}

// Whether a diagnostics line was written for the procedure with the error number.
inline bool reported(const QString& procedure, int number)
{
    return TestEnv::diagnostics().contains(TestEnv::report(procedure, number));
}

// The number of diagnostics lines that name the procedure.
inline int reportsOf(const QString& procedure)
{
    return int(TestEnv::diagnostics().count(u'\'' + procedure + QLatin1String("', ")));
}

// A chart of the points and series given: values[s][p].
inline ChartModel chartOf(const QStringList& labels, const QStringList& legends, const QList<QList<double>>& values)
{
    ChartModel chart;
    chart.resetData(int(legends.size()), int(labels.size()));
    for (int p = 0; p < labels.size(); ++p)
        chart.setPointLabel(p, labels.at(p));
    for (int s = 0; s < legends.size(); ++s) {
        chart.setSeriesLegend(s, legends.at(s));
        for (int p = 0; p < labels.size(); ++p)
            chart.setValue(s, p, values.at(s).at(p));
    }
    return chart;
}

// "Men" and "Women" over three age groups, every part of the look changed from the default.
inline ChartModel richChart()
{
    ChartModel chart = chartOf({ QStringLiteral("18-24"), QStringLiteral("25 < 40 & \"older\""),
                                   QStringLiteral("caf\u00e9 \u4e2d\u6587 \U0001F600") },
        { QStringLiteral("Men"), QStringLiteral("Women\tand\r\nothers") }, { { 12, 7.5, -3 }, { 0.1, 1e20, 42 } });
    chart.setGallery(ChartGallery::Area);
    chart.setStacking(ChartStacking::Stacked100);
    chart.setStyle(0x40321A00);
    chart.setTitle(ChartTitle::Left, QStringLiteral("Respondents"));
    chart.setTitle(ChartTitle::Right, QStringLiteral("right <side>"));
    chart.setTitle(ChartTitle::Top, QStringLiteral("Age & sex"));
    chart.setTitle(ChartTitle::Bottom, QStringLiteral("Line one\r\nline two"));
    chart.setView3D(true);
    chart.setAngles(15, -40);
    chart.setGrid(ChartGrid::Horizontal | ChartGrid::Vertical);
    chart.setValueScale({ -10.0, 120.5, 10.0 });
    chart.setFont(ChartElement::Values, ChartFont { QStringLiteral("DejaVu Serif"), 9.5, true, true, true });
    chart.setLook(1, ChartLook { QColor(0x12, 0x34, 0x56), Qt::Dense4Pattern });
    return chart;
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter));
        appData().Initialize(prompter);
        TestEnv::clearDiagnostics();
    }

    ChartOperations operations()
    {
        return ChartOperations(
            prompter, appData(), [this](const QString& text) { status.append(text); },
            [](const QString& menu, const QString& item) {
                return QLatin1String("select the ") + menu + QLatin1String(" menu and then choose ") + item;
            });
    }

    ScriptedPrompter prompter;
    QStringList status;
};

} // namespace ReportsTest
