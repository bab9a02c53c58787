// The chart engine of libquorvexcharts.so, the module beside the program that draws the charts
// with Qt Charts. The module is loaded when the engine is first used, so that the program loads
// Qt Charts' libraries only when a chart is first drawn; its one entry, a plain C function found
// by name, makes the module's engine. The program's composition root makes one and hands it to
// the presentation windows.
#pragma once

#include "presentations/ChartEngine.h"

#include <QString>
#include <memory>

class ProgramModule;

class ChartModule final : public ChartEngine {
public:
    // Makes the module's engine; the caller owns it.
    using CreateEngineEntry = ChartEngine* (*)();
    static constexpr const char* kCreateEngineEntry = "quorvexcharts_create_engine";

    // The module at the path (a test's); empty: libquorvexcharts.so in the program's folder.
    explicit ChartModule(QString path = QString());
    ~ChartModule() override;
    ChartModule(const ChartModule&) = delete;
    ChartModule& operator=(const ChartModule&) = delete;

    QString libraryPath() const;

    bool ready() override;
    ChartEngineView* createView(QWidget* parent, ChartEngineView::Events events) override;
    void render(const ChartModel& model, QPainter& painter, const QRectF& target, const QSizeF& layoutSize) override;
    QImage picture(const ChartModel& model, const QSize& size) override;
    // Why the module could not be loaded, in a user's words; "" before the first use and once it
    // loaded.
    QString problem() const override;

private:
    // Loads the module at its first use (it stays loaded: its views and Qt Charts live on) and
    // gives its engine; nullptr when it cannot be loaded.
    ChartEngine* engine();
    // The engine, or an AppError with the problem.
    ChartEngine& drawingEngine();

    const std::unique_ptr<ProgramModule> mModule;
    std::unique_ptr<ChartEngine> mEngine;
    bool mTried = false;
};
