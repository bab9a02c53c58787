// Opening a wide response database of 100 000 records of 75 response fields of mixed kinds
// (choose-one codes shown as their labels, choose-many ticks, essays, numbers and texts) in the
// response data window: from Af_OpenFile until the window shows the records with the columns'
// choice lists and widths set, has been painted and the program waits for the user. The window
// is made and shown before the clock starts. Its peer, run in turn with it on the same file:
// FillGridOfTheStore (bench/StoreBench.cpp), the store filling a fresh grid. Counters: "vs_fill",
// the median of the openings over the median of the fills (the goal is 1.3 or less), with the two
// medians in milliseconds ("open_ms", "fill_ms").
#include "BenchSize.h"
#include "PaintWatch.h"
#include "SpssBenchSurvey.h"
#include "StoreBench.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "datastores/JetDataConnection.h"
#include "dataview/DatabaseView.h"
#include "dataview/tests/DataWindowServices.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "matrix/MatrixClasses.h"
#include "model/FieldDictionary.h"
#include "questions/QuestionClasses.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

const int kRecords = benchSize(100000);

void setUpOnce()
{
    static const bool done = [] {
        ScriptedPrompter quiet; // no user: a refused file's box is answered at once
        appBranding().LoadBrandingXML(quiet);
        appData().Initialize(quiet);
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        return true;
    }();
    (void)done;
}

// The database file, made once by the store from the survey and its records; "" when it could not
// be made.
const QString& surveyFile()
{
    static const QString file = []() -> QString {
        const QString folder = QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT")) + QLatin1String("/view-bench");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1String("/responses.mdb");
        QFile::remove(path);
        SpssBenchSurvey survey;
        ScriptedPrompter quiet; // no user
        JetDataConnection store(quiet);
        if (!store.CreateDatabase(survey.questionnaire(), path) || !store.OpenConnection(path) || !store.BeginBatch())
            return {};
        QStringList row;
        const QStringList& fields = survey.fields();
        for (int r = 0; r < kRecords; ++r) {
            survey.nextRecord(row);
            FieldDictionary record;
            for (qsizetype c = 0; c < fields.size(); ++c)
                record.Add(fields.at(c), row.at(c));
            if (!store.AddRecord(record))
                return {};
        }
        if (!store.EndBatch())
            return {};
        store.CloseConnection();
        return path;
    }();
    return file;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What the loaded window must show: every record, the coded columns with their choice lists,
// the heading and key columns sized, the field columns fitted.
const char* loadedWrongly(DatabaseView& view, int fieldCount)
{
    const Grid& grid = view.DataGrid();
    const GridStore& data = grid.store();
    if (data.rows() != kRecords + 1 || data.cols() != fieldCount + 2)
        return "the window lacks records or fields";
    int lists = 0;
    for (int c = 2; c < data.cols(); ++c)
        if (!data.column(c).comboList.isEmpty())
            ++lists;
    if (lists == 0)
        return "the window shows no choice lists";
    if (data.column(0).width < 0 || data.column(2).width < 0)
        return "the window's columns were not sized";
    return nullptr;
}

void DatabaseViewOpensWideStore(benchmark::State& state)
{
    setUpOnce();
    const QString file = surveyFile();
    if (file.isEmpty()) {
        state.SkipWithError("the response database could not be made");
        return;
    }
    const int fieldCount = int(SpssBenchSurvey().fields().size());
    ScriptedPrompter quiet;
    JetDataConnection peerStore(quiet);
    if (!peerStore.OpenConnection(file)) {
        state.SkipWithError("the store did not open");
        return;
    }
    // The services the window's tests make it with, without a main window.
    DataViewTest::DataWindowServices made(quiet, []() -> frmMain* { return nullptr; });
    const DatabaseViewServices& services = made.services;
    // One opening untimed, so the first one measured does not carry what the program does once
    // (fonts looked up, the first window's styles, the file's pages first read).
    {
        QPointer<DatabaseView> warm = new DatabaseView(services);
        warm->resize(1000, 700);
        warm->show();
        warm->Af_OpenFile(file);
        delete warm.data();
    }
    std::vector<double> opens;
    std::vector<double> fills;
    bool peerFirst = true;
    for (auto _ : state) {
        auto runPeer = [&] {
            const double seconds = fillGridOfTheStore(peerStore, kRecords);
            if (seconds < 0)
                state.SkipWithError("the grid lacks records");
            fills.push_back(seconds);
        };
        if (peerFirst)
            runPeer();

        QPointer<DatabaseView> view = new DatabaseView(services);
        view->resize(1000, 700);
        view->show();
        PaintWatch watch(view->DataGrid().view()->viewport());
        watch.untilPaintedAndIdle();
        watch.reset();

        QElapsedTimer opening;
        opening.start();
        const bool opened = view && view->Af_OpenFile(file);
        const bool idle = opened && watch.untilPaintedAndIdle();
        const double seconds = double(opening.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        opens.push_back(seconds);
        if (!opened || !view) {
            state.SkipWithError("the window did not open the database");
            return;
        }
        if (!idle)
            state.SkipWithError("the window was not painted within a minute");
        if (const char* wrong = loadedWrongly(*view, fieldCount))
            state.SkipWithError(wrong);
        delete view.data();

        if (!peerFirst)
            runPeer();
        peerFirst = !peerFirst;
    }
    const double open = median(opens);
    const double fill = median(fills);
    state.counters["open_ms"] = open * 1000;
    state.counters["fill_ms"] = fill * 1000;
    if (fill > 0)
        state.counters["vs_fill"] = open / fill;
}

} // namespace

BENCHMARK(DatabaseViewOpensWideStore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
