// Opening a questionnaire typed as plain text in the designer (Af_OpenFile of a .txt file: the
// text loaded into the Normal view and parsed), from the call until the Normal view has been
// painted and the program waits for the user, and what Qt would still lay out of the window's
// documents while it waits is laid out, for 3 300 and 33 000 paragraphs (some 50 KB and 512 KB).
// The window is made and shown before the clock starts. Its peer, run in turn with it:
// the same file read and decoded, QTextDocument::setPlainText, and a full layout at the width the
// Normal view shows the text at. Counters: "vs_plain", the open's time over the peer's (the goal
// is 3 or less); "growth" on 33 000, the open's time over its time for 3 300 (linear: 10; the
// goal is 12 or less), and "plain_growth", the same for the peer.
#include "BenchSize.h"
#include "GeneratedQuestionnaire.h"
#include "PaintWatch.h"
#include "SpssBenchSurvey.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "designer/DesignerServices.h"
#include "designer/QuestionnaireDesigner.h"
#include "designer/tests/DesignerTestServices.h"
#include "host/Prompter.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"
#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "styledtext/StyledTextParser.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsView>
#include <QTextDocument>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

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

// What the opened designers use: the designer tests' services (a user who cancels every dialog,
// no browsers, no property pane, no main window) with the real styled-text parser.
std::shared_ptr<const DesignerServices> openingServices(Prompter& prompts)
{
    std::shared_ptr<DesignerServices> services
        = DesignerTest::recordingServices(prompts, std::make_shared<QStringList>());
    services->opening = benchOpening();
    services->parse = [made = benchServices()](RichText& text, Questionnaire* previous) {
        StyledTextParse parsed = ParseTx(text, made, previous);
        DesignerParse result { std::move(parsed.questionnaire), {} };
        for (const TxQuestionPlace& place : parsed.places)
            result.places.append({ place.heading, place.position });
        return result;
    };
    return services;
}

QString questionnaireFile(int paragraphs)
{
    const QString folder = QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(QStringLiteral("open"));
    QDir().mkpath(folder);
    const QString file = folder + QLatin1String("/typed-") + QString::number(paragraphs) + QLatin1String(".txt");
    if (!QFile::exists(file)) {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(plainTextQuestionnaire(paragraphs, false));
    }
    return file;
}

struct Times {
    double open = 0;
    double plain = 0;
};
std::map<int, Times>& means()
{
    static std::map<int, Times> m;
    return m;
}

void DesignerOpensPlainText(benchmark::State& state)
{
    setUpOnce();
    const int paragraphs = int(state.range(0));
    const QString file = questionnaireFile(paragraphs);
    // One opening untimed, so the first size measured does not carry what the program does once
    // (expressions compiled, fonts looked up, the first window's styles).
    static const bool warm = [] {
        ScriptedPrompter quiet; // no user: a question goes nowhere
        QuestionnaireDesigner designer(openingServices(quiet));
        designer.resize(800, 600);
        designer.show();
        return designer.Af_OpenFile(questionnaireFile(benchSize(3300)), false);
    }();
    (void)warm;
    double openTotal = 0;
    double plainTotal = 0;
    int questions = 0;
    int64_t characters = 0;
    ScriptedPrompter quiet; // no user: a question goes nowhere
    const std::shared_ptr<const DesignerServices> services = openingServices(quiet);
    for (auto _ : state) {
        auto designer = std::make_unique<QuestionnaireDesigner>(services);
        designer->resize(800, 600);
        designer->show();
        auto* view = designer->findChild<QGraphicsView*>(QStringLiteral("TXNormal"));
        if (!view) {
            state.SkipWithError("the designer has no Normal view");
            return;
        }
        PaintWatch watch(view->viewport());
        watch.untilPaintedAndIdle();
        watch.reset();

        QElapsedTimer opening;
        opening.start();
        const bool opened = designer->Af_OpenFile(file, false);
        const bool idle = opened && watch.untilPaintedAndIdle();
        // What Qt would go on laying out while the program waits is laid out now, in both of the
        // window's documents: the time includes every layout the opening started.
        for (RichText* text : { &designer->TXNormal(), &designer->TXTemp() })
            text->document()->documentLayout()->documentSize();
        const double open = double(opening.nsecsElapsed()) / 1e9;
        if (!idle) {
            state.SkipWithError("the designer did not open the file and paint it");
            return;
        }
        questions = designer->questionnaire() ? designer->questionnaire()->Questions()->Count() : 0;
        characters = designer->TXNormal().TextLength();
        const int width = view->viewport()->width();
        designer.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The peer: the same file read, decoded and laid out at the view's width.
        QElapsedTimer plainTimer;
        plainTimer.start();
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file cannot be read");
            return;
        }
        QTextDocument document;
        QFont font(RichText_DefaultFamily());
        font.setPointSize(12);
        document.setDefaultFont(font);
        document.setTextWidth(width);
        document.setPlainText(Win1252::decode(in.readAll()));
        const QSizeF size = document.documentLayout()->documentSize();
        const double plain = double(plainTimer.nsecsElapsed()) / 1e9;
        benchmark::DoNotOptimize(size);

        state.SetIterationTime(open);
        openTotal += open;
        plainTotal += plain;
    }
    if (state.iterations() == 0)
        return;
    if (questions < paragraphs / 7) {
        state.SkipWithError("the parse did not read the questions");
        return;
    }
    Times& mine = means()[paragraphs];
    mine.open = openTotal / double(state.iterations());
    mine.plain = plainTotal / double(state.iterations());
    state.counters["questions"] = questions;
    state.counters["characters"] = double(characters);
    state.counters["plain_ms"] = mine.plain * 1000;
    state.counters["vs_plain"] = mine.open / mine.plain;
    const int smaller = benchSize(3300);
    if (paragraphs == benchSize(33000) && means().count(smaller) && means()[smaller].open > 0) {
        state.counters["growth"] = mine.open / means()[smaller].open;
        state.counters["plain_growth"] = mine.plain / means()[smaller].plain;
    }
}

} // namespace

BENCHMARK(DesignerOpensPlainText)
    ->Arg(benchSize(3300))
    ->Arg(benchSize(33000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
