// Registry hives with one wide key: N values, or N sub-keys given in reverse order (a hand-edited
// or generated file need not be sorted), parsed from the file's text; and the values read through
// the key object, which fills its cache from the file. Two sizes 16 times apart: linear work
// shows a time ratio near 16. The sizes are those of hive files of about 64 KB and 1 MB.
#include "BenchSize.h"
#include "host/HostPaths.h"
#include "registry/RegAccess.h"
#include "registry/RegistryHive.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const int kSmall = benchSize(2048);
const int kLarge = 16 * kSmall;

QString hiveWithValues(int n)
{
    QString text = QStringLiteral("[Software\\Velmora\\Wide]\n");
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("\"Value %1\"=\"text %1\"\n").arg(i);
    return text;
}

QString hiveWithSubKeys(int n)
{
    QString text;
    for (int i = n - 1; i >= 0; --i)
        text += QStringLiteral("[Software\\Velmora\\Wide\\Key %1]\n\"V\"=dword:00000001\n").arg(i, 8, 10, QChar(u'0'));
    return text;
}

void BM_RegistryParseValues(benchmark::State& state)
{
    const QString text = hiveWithValues(int(state.range(0)));
    for (auto _ : state) {
        auto root = RegistryHive::parse(text);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RegistryParseSubKeys(benchmark::State& state)
{
    const QString text = hiveWithSubKeys(int(state.range(0)));
    for (auto _ : state) {
        auto root = RegistryHive::parse(text);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Through the key object: open, read every value into the cache, look one up.
void BM_RegAccessAllValues(benchmark::State& state)
{
    const int n = int(state.range(0));
    QDir().mkpath(HostPaths::configDir());
    QFile f(HostPaths::configDir() + QLatin1String("/registry.reg"));
    if (!f.open(QIODevice::WriteOnly) || f.write(hiveWithValues(n).toUtf8()) < 0) {
        state.SkipWithError("cannot write the hive");
        return;
    }
    f.close();
    for (auto _ : state) {
        RegAccess reg;
        reg.Key(QStringLiteral("Software\\Velmora\\Wide"));
        benchmark::DoNotOptimize(reg.AllValues().size());
        benchmark::DoNotOptimize(reg.Value(QStringLiteral("VALUE %1").arg(n - 1)));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_RegistryParseValues)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryParseSubKeys)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegAccessAllValues)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
