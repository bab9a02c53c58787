// The conversion of an older styled document's HTML into QML lines at 2 000 and 4 000 generated
// questions of every kind (with a side-by-side scale in every tenth). Counter "growth" (on
// 4 000): its time over the time at 2 000; linear is about 2. The same for one question of 2 000
// and 4 000 choice paragraphs.
#include "BenchSize.h"
#include "styledtext/QmlConversion.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

// Means at the smaller size, carried from one benchmark run to the next: the run at 2000 writes
// them and the run at 4000 divides by them. Zero means the smaller size has not run, as when a
// filter picks 4000 alone, and the growth counter is then left out.
double gConvert2000 = 0;
double gOneQuestion2000 = 0;

StrList olderDocument(int questions)
{
    StrList html({ "<HTML>", "<HEAD><TITLE></TITLE></HEAD>", "<BODY BGCOLOR=#FFFFFF>" });
    const auto add
        = [&](const QString& p) { html.append(QLatin1String("<FONT SIZE=4 COLOR=#000000>") + p + "</FONT><P>"); };
    for (int i = 1; i <= questions; ++i) {
        // Section headings come before questions 1, 51, 101 and so on.
        if (i % 50 == 1)
            add(QStringLiteral("SECTION Part %1").arg(i));
        add(QStringLiteral("%1. Question number %1 asks something?").arg(i));
        switch (i % 6) {
        case 0:
            add(QStringLiteral("m Yes m No m <B>Maybe</B>"));
            add(QStringLiteral("m Other ____"));
            break;
        case 1:
            add(QStringLiteral("q Apples q Pears q Plums"));
            break;
        case 2:
            // Both i % 6 == 2 and i % 10 == 2 hold for questions 2, 32 and 62, so one question in
            // thirty gets the two-scale heading and the other scale questions the plain one.
            add(i % 10 == 2 ? QStringLiteral("t Now t Good t Bad t &lt;&gt; t Then t Better t Worse")
                            : QStringLiteral("t Good t Fair t Bad"));
            add(QStringLiteral("Price&#9;m"));
            add(QStringLiteral("Service&#9;m"));
            break;
        case 3:
            add(QStringLiteral("Name: ______ Town: ____"));
            add(QStringLiteral("^REQUIRED"));
            break;
        case 4:
            // Question 4 points at Q6. With 4000 questions the last one is of this kind too and
            // names Q4002, which the document does not hold.
            add(QStringLiteral("m Yes [Go to Q%1]").arg(i + 2));
            add(QStringLiteral("m No"));
            break;
        default:
            add(QString(60, u'_'));
            add(QStringLiteral("; a comment"));
        }
    }
    // Items are counted from 1 here, so index count() is the last paragraph, and the closing tags
    // end that line instead of adding one.
    html[html.count()] += QLatin1String("</BODY></HTML>");
    return html;
}

void BM_CnvHTMToQML(benchmark::State& state)
{
    const int questions = int(state.range(0));
    const StrList html = olderDocument(questions);
    double total = 0;
    int written = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The result outlives the reading of the timer, so releasing its lines is not measured.
        const QmlConversionResult result = QSTYLE_ConvertHtmlLines(html, QString());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        written = result.lines.count();
    }
    if (state.iterations() == 0)
        return;
    const double mean = total / double(state.iterations());
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the mean, so the last one stands.
    if (questions == benchSize(2000))
        gConvert2000 = mean;
    state.counters["lines"] = double(written);
    if (questions == benchSize(4000) && gConvert2000 > 0)
        state.counters["growth"] = mean / gConvert2000;
}

// One question of many paragraphs: go-to choices, specify choices and fill-in blanks, which count
// and extend the question's items as they come.
void BM_CnvHTMToQMLOneQuestion(benchmark::State& state)
{
    const int paragraphs = int(state.range(0));
    StrList html({ "<HTML>", "<BODY BGCOLOR=#FFFFFF>", "Q. Long<P>" });
    for (int i = 1; i <= paragraphs; ++i) {
        // The first arg fills both %1 marks and the second fills %2: i = 3 gives "m Choice 3 [Go
        // to Q3] [Go to Q4]<P>".
        html.append(i % 2 ? QStringLiteral("m Choice %1 [Go to Q%1] [Go to Q%2]<P>").arg(i).arg(i + 1)
                          : QStringLiteral("m Other %1 ____<P>").arg(i));
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The result is a temporary that dies in this statement, so its release is inside the
        // measured time.
        benchmark::DoNotOptimize(QSTYLE_ConvertHtmlLines(html, QString()));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.iterations() == 0)
        return;
    const double mean = total / double(state.iterations());
    if (paragraphs == benchSize(2000))
        gOneQuestion2000 = mean;
    if (paragraphs == benchSize(4000) && gOneQuestion2000 > 0)
        state.counters["growth"] = mean / gOneQuestion2000;
}

} // namespace

// The sizes run in the order given, and 2000 must come first for the growth counter to have its
// divisor. UseManualTime makes the library report the times passed to SetIterationTime.
BENCHMARK(BM_CnvHTMToQMLOneQuestion)
    ->Arg(benchSize(2000))
    ->Arg(benchSize(4000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchMinTime(1.0));
BENCHMARK(BM_CnvHTMToQML)
    ->Arg(benchSize(2000))
    ->Arg(benchSize(4000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchMinTime(1.0));
