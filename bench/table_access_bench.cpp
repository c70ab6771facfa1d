// Speed of the simulation's refrigerant states for R134a from the sample
// case's look-up table (examples/r134a, 300 to 3000 kPa) against the same
// routines answered by the property library (table switch 0): HPINTB for a
// subcooled liquid, a two-phase state and a superheated vapour at 1000 kPa,
// TPINTB for the liquid and the vapour. The enthalpy or temperature
// alternates by a small step so that no cache answers a call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_fluids.h"
#include "library/setup/compositions.h"
#include "platform/fixed_text.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/lookup_table_file.h"
#include "props/access/property_access.h"

namespace {

using condenser::CompVec;

// Reads the R134a sample table and sets up its refrigerant as the main program does.
void load_r134a_table(int use_table) {
  namespace fs = std::filesystem;
  const fs::path saved = fs::current_path();
  fs::current_path(fs::path(PROJECT_DATA_DIR) / ".." / "examples" / "r134a");
  condenser::TABLEGRID.TABFILE = platform::fixed("table\\TABLE.VSK", condenser::kTableFileNameLength);
  int ierr = 0;
  std::string herr;
  condenser::LUTRD(1, ierr, herr);
  fs::current_path(saved);
  bench::load_project_fluid("R134A.FLD", "ASH");
  condenser::REFCOMP.XMOLE = {};
  condenser::REFCOMP.XMOLE[1] = 1.0;
  condenser::TABLEHDR.IUSETB = use_table;
}

constexpr double kPressure = 1000.0;  // kPa; R134a boils at 312.5 K

void hpintb_at(benchmark::State& state, double h) {
  load_r134a_table(static_cast<int>(state.range(0)));
  double T = 0, Q = 0, VL = 0, VV = 0, HL = 0, HV = 0, step = 0.5;
  CompVec X{}, Y{};
  for (auto _ : state) {
    step = -step;
    condenser::HPINTB(kPressure, h + step, condenser::REFCOMP.XMOLE, T, Q, X, Y, VL, VV, HL, HV);
    benchmark::DoNotOptimize(T);
  }
}

void tpintb_at(benchmark::State& state, double T) {
  load_r134a_table(static_cast<int>(state.range(0)));
  double Q = 0, V = 0, VL = 0, VV = 0, H = 0, HL = 0, HV = 0, step = 0.01;
  CompVec X{}, Y{};
  for (auto _ : state) {
    step = -step;
    condenser::TPINTB(T + step, kPressure, condenser::REFCOMP.XMOLE, Q, X, Y, V, VL, VV, H, HL, HV);
    benchmark::DoNotOptimize(H);
  }
}

// Enthalpies at 1000 kPa (reference state ASH): a liquid about 10 K below the
// boiling point, quality 0.5, a vapour about 20 K above the dew point.
void BM_HpintbLiquidR134a(benchmark::State& state) { hpintb_at(state, 9480.0); }
void BM_HpintbTwoPhaseR134a(benchmark::State& state) { hpintb_at(state, 19270.0); }
void BM_HpintbVapourR134a(benchmark::State& state) { hpintb_at(state, 29690.0); }
void BM_TpintbLiquidR134a(benchmark::State& state) { tpintb_at(state, 290.0); }
void BM_TpintbVapourR134a(benchmark::State& state) { tpintb_at(state, 340.0); }

}  // namespace

// Argument: the table switch (1 table, 0 library).
BENCHMARK(BM_HpintbLiquidR134a)->ArgName("table")->Arg(1)->Arg(0);
BENCHMARK(BM_HpintbTwoPhaseR134a)->ArgName("table")->Arg(1)->Arg(0);
BENCHMARK(BM_HpintbVapourR134a)->ArgName("table")->Arg(1)->Arg(0);
BENCHMARK(BM_TpintbLiquidR134a)->ArgName("table")->Arg(1)->Arg(0);
BENCHMARK(BM_TpintbVapourR134a)->ArgName("table")->Arg(1)->Arg(0);
