// Helpers of the chart window tests: the fixture of the chart tests below the windows, charts of
// every type, and pictures of what the view shows (saved when QUORVEX_SCREENSHOT_DIR names a
// folder).
#pragma once

#include "reports/tests/ReportsTestSupport.h"

#include "presentations/ChartModule.h"
#include "presentations/frmPreso.h"
#include "reports/ChartOperations.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace PresentationsTest {

// The services of a presentation window whose charts are drawn by the module beside the test
// program, as the program's are; the test binds the rest.
inline PresentationWindowServices windowServices()
{
    PresentationWindowServices services;
    services.chartEngine = std::make_shared<ChartModule>();
    return services;
}

// Four age groups and two series, built from data text and typed by the name as slide markup or
// a menu writes it, as a chart slide is.
inline ChartModel chartOfType(const QString& typeName)
{
    ChartModel chart;
    cfx_CreateChartFromData(chart,
        QStringLiteral("Age\tMen\tWomen\r\n18-24\t12\t15\r\n25-39\t30\t22\r\n40-64\t25\t31\r\n"
                       "65 and over\t9\t14\r\n"),
        false);
    cfx_SetTypeFromStr(chart, typeName);
    chart.setTitle(ChartTitle::Top, QStringLiteral("Respondents by age (") + typeName + u')');
    return chart;
}

// How many pixels of the picture are within a small distance of the colour.
inline int pixelsNear(const QImage& picture, const QColor& colour, int tolerance = 24)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (std::abs(qRed(line[x]) - colour.red()) <= tolerance
                && std::abs(qGreen(line[x]) - colour.green()) <= tolerance
                && std::abs(qBlue(line[x]) - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// Saves the picture under the name when QUORVEX_SCREENSHOT_DIR names a folder.
inline void keepScreenshot(const QImage& picture, const QString& name)
{
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        picture.save(out + u'/' + name);
}

} // namespace PresentationsTest
