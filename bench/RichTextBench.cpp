// The rich-text control's RTF reader at 64 KB and 1 MB: a document of mixed paragraphs (runs of
// changing looks, links, characters by code, a table row) and one of nested groups. A linear
// reader takes about 16 times as long for the larger input; the ratio is what to compare.
#include "BenchSize.h"
#include "richtext/RichText.h"
#include "richtext/RichTextRtf.h"

#include <benchmark/benchmark.h>

namespace {

const int64_t k64K = benchSize(int64_t(64 * 1024));
const int64_t k1M = benchSize(int64_t(1024 * 1024));

QByteArray rtfOf(const QByteArray& unit, int64_t size)
{
    QByteArray body;
    body.reserve(size + 256);
    while (body.size() < size)
        body += unit;
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
           "{\\colortbl;\\red255\\green0\\blue0;}"
        + body + "}";
}

const QByteArray kMixed = "\\pard\\plain\\f0\\fs24 Plain \\b bold\\b0  \\i italic\\i0  caf\\'e9 \\u8364? "
                          "{\\field{\\*\\fldinst{HYPERLINK \"http://example.com/\"}}{\\fldrslt{\\ul link}}} "
                          "\\f1\\cf1 red code\\par\r\n"
                          "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\r\n";
const QByteArray kParagraphs = "\\pard\\plain\\f0\\fs24 Plain \\b bold\\b0  \\i italic\\i0  caf\\'e9 \\u8364? "
                               "{\\field{\\*\\fldinst{HYPERLINK \"http://example.com/\"}}{\\fldrslt{\\ul link}}} "
                               "\\f1\\cf1 red code\\par\r\n";
const QByteArray kNested = "{\\b{\\i{\\ul{\\strike x}}}}{\\*\\unknown{\\bin4 }}}}}";

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void RtfReadMixed(benchmark::State& state)
{
    const QByteArray rtf = rtfOf(kMixed, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(RichTextRtf::read(rtf));
    setBytes(state);
}
BENCHMARK(RtfReadMixed)->Arg(k64K)->Arg(k1M)->Unit(benchmark::kMillisecond);

void RtfReadNested(benchmark::State& state)
{
    const QByteArray rtf = rtfOf(kNested, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(RichTextRtf::read(rtf));
    setBytes(state);
}
BENCHMARK(RtfReadNested)->Arg(k64K)->Arg(k1M)->Unit(benchmark::kMillisecond);

// Read into the control: the document built from what was read and laid out, once with a table
// row in every unit (some 4,000 tables at 1 MB, which Qt's layout takes more than linear time
// for) and once paragraphs alone.
void RtfLoadIntoControl(benchmark::State& state)
{
    const QByteArray rtf = rtfOf(kMixed, state.range(0));
    for (auto _ : state) {
        RichText tx;
        benchmark::DoNotOptimize(tx.loadRtf(rtf, false));
    }
    setBytes(state);
}
BENCHMARK(RtfLoadIntoControl)->Arg(k64K)->Arg(k1M)->Unit(benchmark::kMillisecond);

void RtfLoadParagraphsIntoControl(benchmark::State& state)
{
    const QByteArray rtf = rtfOf(kParagraphs, state.range(0));
    for (auto _ : state) {
        RichText tx;
        benchmark::DoNotOptimize(tx.loadRtf(rtf, false));
    }
    setBytes(state);
}
BENCHMARK(RtfLoadParagraphsIntoControl)->Arg(k64K)->Arg(k1M)->Unit(benchmark::kMillisecond);

} // namespace
