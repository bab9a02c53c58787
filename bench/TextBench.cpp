// The readers of stored and received text, each fed at 64 KB and 1 MB the input shape that once
// made it super-linear. A linear reader takes about 16 times as long for the larger input; the
// ratio of the two times is what to compare.
#include "BenchSize.h"
#include "host/SettingsStore.h"
#include "host/gui/CommandBarLayout.h"
#include "textlib/HtmlTables.h"
#include "textlib/Lst_Parse.h"
#include "textlib/MatrixText.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"
#include "textlib/TagMarkup.h"
#include "textlib/VlmTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int64_t k64K = benchSize(int64_t(64 * 1024));
const int64_t k1M = benchSize(int64_t(1024 * 1024));

// The unit repeated up to the size.
QString repeated(const QString& unit, int64_t size)
{
    return unit.repeated(qMax<qsizetype>(1, size / unit.size()));
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

#define TEXT_BENCH(name) BENCHMARK(name)->Arg(k64K)->Arg(k1M)->Unit(benchmark::kMillisecond)

// Table rows that are never closed: each "<tr>" once looked ahead for its "</tr>".
void HtmToRtfOpenRows(benchmark::State& state)
{
    const QString html = QStringLiteral("<body><table>") + repeated(QStringLiteral("<tr><td>x</td>"), state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HTM_ToRTF(html));
    setBytes(state);
}
TEXT_BENCH(HtmToRtfOpenRows);

// A header row of many tabs over many one-cell rows: the array once took rows x header columns.
void MatStrWideHeader(benchmark::State& state)
{
    const int64_t size = state.range(0);
    const QString text = QString(qsizetype(size / 2), u'\t') + repeated(QStringLiteral("\r\nx"), size / 2);
    for (auto _ : state) {
        MatrixArray array;
        MatStr_GetMatrix(text, array, QStringLiteral("STRING"));
        benchmark::DoNotOptimize(array.rows());
    }
    setBytes(state);
}
TEXT_BENCH(MatStrWideHeader);

// Images without alt text: each "<img" once searched the rest of the text for alt=".
void StripTagsImages(benchmark::State& state)
{
    const QString html = repeated(QStringLiteral("<img src=a.gif>x"), state.range(0)) + QStringLiteral("alt=\"\"");
    for (auto _ : state)
        benchmark::DoNotOptimize(String_StripTags(html));
    setBytes(state);
}
TEXT_BENCH(StripTagsImages);

// A text that is the pattern many times over: each removal once copied the rest.
void LTrimStrRepeats(benchmark::State& state)
{
    const QString text = repeated(QStringLiteral("ab"), state.range(0)) + QStringLiteral("c");
    for (auto _ : state)
        benchmark::DoNotOptimize(String_LTrimStr(text, QStringLiteral("ab")));
    setBytes(state);
}
TEXT_BENCH(LTrimStrRepeats);

void RTrimStrRepeats(benchmark::State& state)
{
    const QString text = QStringLiteral("c") + repeated(QStringLiteral("ab"), state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(String_RTrimStr(text, QStringLiteral("ab")));
    setBytes(state);
}
TEXT_BENCH(RTrimStrRepeats);

// A series of short items: each item was once found by counting bars from the start.
void AppendSeriesShortItems(benchmark::State& state)
{
    const QString series = repeated(QStringLiteral("ab|"), state.range(0));
    for (auto _ : state) {
        StrList list;
        Lst_AppendSer(list, series);
        benchmark::DoNotOptimize(list.count());
    }
    setBytes(state);
}
TEXT_BENCH(AppendSeriesShortItems);

// Nested opening tags that never close: each tag once searched every tag still pending.
void DeleteEmptyTagsNested(benchmark::State& state)
{
    QString markup;
    for (int64_t i = 0; markup.size() < state.range(0); ++i)
        markup += QStringLiteral("<t%1>").arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(XML_DeleteEmptyTags(markup));
    setBytes(state);
}
TEXT_BENCH(DeleteEmptyTagsNested);

// One line of quoted pieces whose quotes never close before a separator: each piece once looked
// for its closing quote to the end of the line.
void SeparatedFileOpenQuotes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("quotes.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        state.SkipWithError("cannot write the input file");
    file.write(QByteArray("\"a,").repeated(int(state.range(0) / 3)));
    file.close();
    for (auto _ : state) {
        VlmTable table;
        table.LoadSeperatedFile(path, QStringLiteral(","));
        benchmark::DoNotOptimize(table.Columns());
    }
    setBytes(state);
}
TEXT_BENCH(SeparatedFileOpenQuotes);

// Rows whose first column rises and falls again: a partition sort around the middle row's text
// was quadratic on them.
void VlmTableSortRisingAndFalling(benchmark::State& state)
{
    const int rows = int(state.range(0) / 8);
    for (auto _ : state) {
        state.PauseTiming();
        VlmTable table;
        for (int i = 0; i < rows; ++i)
            table.SetCell(i, 0, QStringLiteral("%1").arg(i < rows / 2 ? i : rows - 1 - i, 7, 10, QLatin1Char('0')));
        state.ResumeTiming();
        table.Sort(0);
        benchmark::DoNotOptimize(table.Cell(0, 0));
    }
    setBytes(state);
}
TEXT_BENCH(VlmTableSortRisingAndFalling);

// A layout whose band names every tool: each name was once looked up by scanning the tools.
void CommandBarLayoutCheck(benchmark::State& state)
{
    CommandBarLayout layout;
    CommandBarBandDef band;
    band.name = QStringLiteral("Standard");
    band.kind = CommandBarBandKind::Toolbar;
    for (int64_t i = 0, size = 0; size < state.range(0); ++i) {
        CommandBarToolDef tool;
        tool.id = int(i + 1);
        tool.name = QStringLiteral("tool%1").arg(i);
        size += tool.name.size() + 24; // about one line of the layout file
        band.tools.append(tool.name);
        layout.tools.append(tool);
    }
    layout.bands.append(band);
    for (auto _ : state)
        layout.check();
    setBytes(state);
}
TEXT_BENCH(CommandBarLayoutCheck);

// Every key of a settings file looked up once, as the program does at start-up.
void SettingsLookupEveryKey(benchmark::State& state)
{
    QStringList lines;
    QStringList keys;
    for (int64_t size = 0; size < state.range(0) && lines.size() < MemorySettingsStore::kMaxLines - 1;) {
        const QString key = QStringLiteral("Setting number %1").arg(lines.size(), 6, 10, QLatin1Char('0'));
        lines.append(key + QStringLiteral("=value"));
        keys.append(key.toLower());
        size += lines.last().size() + 2;
    }
    for (auto _ : state) {
        MemorySettingsStore store(lines);
        for (const QString& key : std::as_const(keys))
            benchmark::DoNotOptimize(store.getStr(key, QString()));
    }
    setBytes(state);
}
TEXT_BENCH(SettingsLookupEveryKey);

// Organ-pipe order (rising, then falling): the middle item is the greatest of every part.
void SortOrganPipe(benchmark::State& state)
{
    QStringList items;
    const int64_t n = state.range(0) / 8;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t v = i < n / 2 ? i : n - i;
        items.append(QStringLiteral("%1").arg(v, 7, 10, QLatin1Char('0')));
    }
    for (auto _ : state) {
        StrList list(items);
        Lst_Sort(list);
        benchmark::DoNotOptimize(list.count());
    }
    setBytes(state);
}
TEXT_BENCH(SortOrganPipe);

// Entity decoding and table generation over text full of what they replace.
void ConvertHtmEntities(benchmark::State& state)
{
    const QString text = repeated(QStringLiteral("a&amp;lt;b &eacute;&#8217;&nbsp;"), state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(String_ConvertHTM(text, true));
    setBytes(state);
}
TEXT_BENCH(ConvertHtmEntities);

void GenTableShortCells(benchmark::State& state)
{
    const QString matrix = repeated(QStringLiteral("a\tb<\tc\r\n"), state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HTM_GenTblStr(matrix));
    setBytes(state);
}
TEXT_BENCH(GenTableShortCells);

} // namespace
