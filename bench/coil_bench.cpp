// Speed of one coil-solver run on the R134a sample coil (3 rows of 12 tubes,
// 3 circuits) at the sample's operating point: R134a at 1200 kPa and 75 C,
// 60 kg/h, air at 35 C and 40 % relative humidity. The states come from the
// look-up table or from the property library alone. Every run starts from the
// circuits' tube-count shares, as the driver's first run does.
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench_fluids.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil/coil_solver.h"
#include "driver/driver.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/property_access.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace {

using condenser::kDriverSlot;

void hxcoil_sample(benchmark::State& state, int table_switch) {
  bench::load_sample_case("r134a");
  condenser::TABLEHDR.IUSETB = table_switch;
  std::ostringstream diagnostics;
  condenser::set_diagnostic_stream(&diagnostics);
  const condenser::OpCond& c = condenser::OPCOND;
  const double T_in = c.VAL6 + 273.15, P_in = c.VAL5;
  condenser::CompVec x{}, y{};
  double q = 0, v = 0, vl = 0, vv = 0, h = 0, hl = 0, hv = 0;
  condenser::TPINTB(T_in, P_in, condenser::REFCOMP.XMOLE, q, x, y, v, vl, vv, h, hl, hv);
  const double h_in = h / condenser::REFCOMP.WMIX;
  double T_out = 0, P_out = 0, h_out = 0, x_out = 0;
  for (auto _ : state) {
    condenser::CIRINI(kDriverSlot);
    condenser::HXCOIL(kDriverSlot, c.RMASS, h_in, P_in, c.TAIR, c.PAIR, c.RHAIR, T_out, P_out, h_out, x_out);
    benchmark::DoNotOptimize(h_out);
  }
  condenser::set_diagnostic_stream(nullptr);
  if (condenser::COILRES.ISTAT != 1) state.SkipWithError("the coil did not converge");
  state.counters["Q_kW"] = condenser::COILRES.QCOIL;
}

void BM_HxcoilSampleTable(benchmark::State& state) { hxcoil_sample(state, 1); }
void BM_HxcoilSampleLibrary(benchmark::State& state) { hxcoil_sample(state, 0); }

}  // namespace

BENCHMARK(BM_HxcoilSampleTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HxcoilSampleLibrary)->Unit(benchmark::kMillisecond);
