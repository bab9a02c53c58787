// The response grid filled from a store as the benchmark FillGridOfTheStore fills it, for the
// benchmarks that measure a window beside it.
#pragma once

class IDataConnection;

// One fill of a fresh grid from the open store, timed; its seconds, or -1 when the grid does not
// hold the heading row and `records` records.
double fillGridOfTheStore(IDataConnection& store, int records);
