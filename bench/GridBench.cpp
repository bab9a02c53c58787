// The grid with a response table's size: 100 000 records of 75 fields under a header row and a
// header column. Loading it cell by cell (painting off, as loaders do, and on), row by row, and
// what a user then waits for: showing and scrolling the view, filtering every row, showing them
// all again.
#include "BenchSize.h"
#include "host/gui/Grid.h"
#include "platform/fg_Helpers.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const int kRecords = benchSize(100000);
constexpr int kFields = 75;

// What a response table holds: mostly short codes, some numbers, some free text.
const std::vector<QString>& samples()
{
    static const std::vector<QString> s = [] {
        std::vector<QString> v;
        for (int i = 0; i < 97; ++i) {
            if (i % 5 == 0)
                v.push_back(QStringLiteral("Free text answer number ") + QString::number(i));
            else if (i % 3 == 0)
                v.push_back(QString::number(i * 12.25));
            else
                v.push_back(QString::number(i % 7));
        }
        return v;
    }();
    return s;
}

const QString& sample(int row, int col)
{
    return samples()[size_t((row * 31 + col * 7) % 97)];
}

void sizeGrid(Grid& g)
{
    g.setRows(kRecords + 1);
    g.setCols(kFields + 1);
    for (int c = 1; c <= kFields; ++c)
        g.setTextMatrix(0, c, QStringLiteral("Q") + QString::number(c));
}

void loadByCell(Grid& g)
{
    for (int r = 1; r <= kRecords; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c <= kFields; ++c)
            g.setTextMatrix(r, c, sample(r, c));
    }
}

std::unique_ptr<Grid> loadedGrid()
{
    auto g = std::make_unique<Grid>();
    g->setRedraw(false);
    sizeGrid(*g);
    loadByCell(*g);
    g->setRedraw(true);
    return g;
}

void BM_GridLoadCellsPaintingOff(benchmark::State& state)
{
    for (auto _ : state) {
        Grid g;
        g.setRedraw(false);
        sizeGrid(g);
        loadByCell(g);
        g.setRedraw(true);
        QApplication::processEvents();
        benchmark::DoNotOptimize(g.TextMatrix(kRecords, kFields));
    }
    state.counters["cells/s"]
        = benchmark::Counter(double(kRecords) * kFields, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GridLoadCellsPaintingOn(benchmark::State& state)
{
    for (auto _ : state) {
        Grid g;
        g.resize(1000, 700);
        g.show();
        sizeGrid(g);
        loadByCell(g);
        QApplication::processEvents();
        benchmark::DoNotOptimize(g.TextMatrix(kRecords, kFields));
    }
    state.counters["cells/s"]
        = benchmark::Counter(double(kRecords) * kFields, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GridLoadRows(benchmark::State& state)
{
    std::vector<QStringList> rows(size_t(kRecords) + 1);
    for (int r = 1; r <= kRecords; ++r) {
        rows[size_t(r)].append(QString::number(r));
        for (int c = 1; c <= kFields; ++c)
            rows[size_t(r)].append(sample(r, c));
    }
    for (auto _ : state) {
        Grid g;
        g.setRedraw(false);
        sizeGrid(g);
        for (int r = 1; r <= kRecords; ++r)
            g.setRowTexts(r, rows[size_t(r)]);
        g.setRedraw(true);
        QApplication::processEvents();
        benchmark::DoNotOptimize(g.TextMatrix(kRecords, kFields));
    }
    state.counters["cells/s"]
        = benchmark::Counter(double(kRecords) * kFields, benchmark::Counter::kIsIterationInvariantRate);
}

// Showing the loaded grid, then paging from the top to the bottom and back.
void BM_GridShowAndScroll(benchmark::State& state)
{
    auto g = loadedGrid();
    g->resize(1000, 700);
    for (auto _ : state) {
        g->show();
        QApplication::processEvents();
        QScrollBar* bar = g->view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        g->view()->viewport()->repaint();
        bar->setValue(0);
        g->view()->viewport()->repaint();
        g->hide();
    }
}

// A filter by selection over every record, then every record shown again.
void BM_GridFilterAndShowAll(benchmark::State& state)
{
    auto g = loadedGrid();
    g->resize(1000, 700);
    g->show();
    QApplication::processEvents();
    for (auto _ : state) {
        g->select(1, 3, 1, 3);
        fg_FilterGrid(*g, 1);
        QApplication::processEvents();
        fg_ShowAllRows(*g);
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_GridLoadCellsPaintingOff)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridLoadCellsPaintingOn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridLoadRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridShowAndScroll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GridFilterAndShowAll)->Unit(benchmark::kMillisecond)->Iterations(3);
