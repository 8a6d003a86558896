// The core benchmarks' entry: the library's run, then the side-by-side summary.
#include "bench/side_by_side.h"

int main(int argc, char** argv) { return lumivo::bench::runBenchmarksWithSummary(argc, argv); }
