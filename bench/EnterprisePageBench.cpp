// The enterprise download's page reader on pages of growing size: a regular page with many files,
// and pages built to make a careless reader go back over its input (tags and quotes left open,
// comments and scripts never closed, attributes repeated). Each should grow linearly.
#include "BenchSize.h"
#include "appenv/EnterpriseFiles.h"

#include <benchmark/benchmark.h>

namespace {

QString regularPage(int n)
{
    QString page = QStringLiteral("<html><body><form>");
    for (int i = 0; i < n; ++i) {
        const QString k = QString::number(i);
        page += "<input type=hidden name=L" + k + " value=Styles><input type=hidden name=F" + k + " value='f" + k
            + ".css'><input type=hidden name=C" + k + " value='body &amp;amp; p { color: #123 }'>";
    }
    return page + QStringLiteral("</form></body></html>");
}

QString hostilePage(int n, int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("<form>") + QString(n, u'<');
    case 1:
        return QStringLiteral("<form><input value=\"") + QString(n, u'x');
    case 2:
        return QStringLiteral("<form>") + QStringLiteral("<!--x").repeated(n);
    case 3:
        return QStringLiteral("<form>") + QStringLiteral("<script>x").repeated(n);
    default:
        return QStringLiteral("<form><input ") + QStringLiteral("a=1 ").repeated(n) + u'>';
    }
}

void BM_RegularPage(benchmark::State& state)
{
    const QString page = regularPage(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EnterprisePage_Files(page));
    state.SetComplexityN(page.size());
}
BENCHMARK(BM_RegularPage)->RangeMultiplier(4)->Range(64, std::max(64, benchSize(16384)))->Complexity(benchmark::oN);

void BM_HostilePage(benchmark::State& state)
{
    const QString page = hostilePage(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EnterprisePage_HiddenFields(page));
    state.SetComplexityN(page.size());
}
BENCHMARK(BM_HostilePage)
    ->ArgsProduct({ benchmark::CreateRange(benchSize(4096), benchSize(1 << 20), 16), { 0, 1, 2, 3, 4 } });

} // namespace
