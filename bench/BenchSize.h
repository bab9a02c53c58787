// The sizes of the benchmarks' inputs. A benchmark measures at the size it names; with the
// variable QUORVEX_BENCH_SMALL set every size is a hundredth of it (at least 1), so that CI can
// run every benchmark once, under the sanitizers, and learn that each still runs to its end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

inline bool benchIsSmall()
{
    return std::getenv("QUORVEX_BENCH_SMALL") != nullptr;
}

inline int benchSize(int full)
{
    return benchIsSmall() ? std::max(1, full / 100) : full;
}

inline int64_t benchSize(int64_t full)
{
    return benchIsSmall() ? std::max<int64_t>(1, full / 100) : full;
}

// The least time a benchmark runs for: its own, or one iteration's when the sizes are small.
inline double benchMinTime(double seconds)
{
    return benchIsSmall() ? 1e-6 : seconds;
}
