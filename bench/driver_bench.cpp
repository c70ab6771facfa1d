// Whole runs of the sample cases of examples/ (table read, library set-up,
// subcooling loop, result files), answered from the look-up table and from the
// library alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "bench_fluids.h"
#include "coil/coil_blocks.h"
#include "driver/main_program.h"
#include "platform/console.h"

namespace {

void whole_case(benchmark::State& state, const char* name, int table_switch) {
  const std::filesystem::path folder = bench::lay_out_sample_case(name, table_switch);
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  int status = 0;
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    platform::ConsoleRedirect redirect(in, out);
    status = platform::run_program([] { condenser::MAINPG(); });
  }
  std::filesystem::current_path(saved);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (status != platform::kExitCompleted) {
    state.SkipWithError("the run did not complete");
    return;
  }
  state.counters["capacity_kW"] = condenser::COILRES.QCOIL * condenser::COILGEO.NSECT[2];
  state.counters["flow_kg_h"] = 3600.0 * condenser::COILRES.RMASS * condenser::COILGEO.NSECT[2];
}

}  // namespace

BENCHMARK_CAPTURE(whole_case, r134a_table, "r134a", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_case, r134a_library, "r134a", 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(whole_case, r134a_mode12_table, "r134a-mode12", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_case, r134a_mode12_library, "r134a-mode12", 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(whole_case, r410a_table, "r410a", 1)->Unit(benchmark::kMillisecond);
// About 40 s a run: the mixture's flashes and saturation states, hundreds of
// thousands of them, come from the library.
BENCHMARK_CAPTURE(whole_case, r410a_library, "r410a", 0)->Unit(benchmark::kMillisecond)->Iterations(1);
