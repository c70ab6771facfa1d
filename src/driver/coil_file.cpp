// Coil-description reader RDHXF.
#include "driver/coil_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "correlations/air_side.h"
#include "correlations/tube_side.h"
#include "driver/case_limits.h"
#include "driver/field_checks.h"
#include "platform/console.h"
#include "platform/fixed_fields.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr std::size_t kTitleLength = 50;
constexpr std::size_t kLabelWidth = 39;
constexpr int kMaxGivenProfilePoints = 16;
constexpr int kConnLines = 13;       // CONN records of ten tubes each
constexpr int kConnPerLine = 10;
constexpr double kPiSingle = 3.141590118408203;     // single-precision 3.14159
constexpr double kMinHeightSingle = 0.10000000149011612;  // single-precision 0.1, mm
constexpr double kAirDensitySingle = 1.1997820138931274;  // single-precision 1.199782, kg/m3
constexpr double kFaceMargin = 6.0;   // mm cut from the face height
constexpr double kOffsetMargin = 3.0;  // mm cut from the offset and the profile heights
// mm: the lowest profile height, and the step that lifts a profile point lying
// closer than kMinHeightSingle above the one before it.
constexpr double kLowestHeight = 0.1;
constexpr double kHeightStep = 0.1;

// Console lines, copied to the diagnostic file when it is open.
void report(const std::string& line) {
  platform::write_line(line);
  if (DIAGFILES.DIAGRES.is_open()) DIAGFILES.DIAGRES.write_line(line);
}

// where: "file hx\vesk.DAT, line 8".
[[noreturn]] void refuse_at(const std::string& where, const std::string& what) {
  report(" Error in the coil description: " + what);
  report(" (" + where + ")");
  report("      This run is terminated");
  platform::stop(platform::kExitError);
}

[[noreturn]] void refuse(const platform::LineReader& in, const std::string& what) { refuse_at(in.where(), what); }

template <class... Items>
void read_record(platform::LineReader& in, Items&&... items) {
  if (platform::ReadResult r = platform::read_list(in, items...); !r) refuse(in, r.message);
}

[[noreturn]] void missing_file(const std::string& fname) {
  report(" ");
  for (int i = 0; i < 29; ++i) report("");
  report(" Attempted to read a heat exchager data file.");
  report(" File " + platform::fixed(fname, 30) + " does not exist.");
  report("This execution is terminated.");
  report("");
  platform::pause();
  platform::stop(platform::kExitError);
}

// The labelled lines of records 25 to 29. The air flow and the fan power are
// checked against the coil besides (check_air_side).
const std::array<CaseField, 5> kLabelledFields = {{
    {"refrigerant heat-transfer multiplier", within(0.0, kMaxMultiplier)},
    {"refrigerant pressure-drop multiplier", within(0.0, kMaxMultiplier)},
    {"air-side heat-transfer multiplier", within(0.0, kMaxMultiplier)},
    {"air volume flow rate (m3/min)", kPositive},
    {"fan power (W)", kNonNegative},
}};
constexpr std::size_t kAirFlowLine = 3, kFanPowerLine = 4;  // places in kLabelledFields

// The air flow (m3/min, all slabs) as a face velocity over the faces of all
// slabs (face height and tube length in mm).
void check_face_velocity(const platform::LineReader& in, int k, double airflow) {
  const double face_area = COILGEO.NSECT[k] * (COILGEO.TLEN[k] / 1000.0) * (COILGEO.HFACE[k] / 1000.0);  // m2
  const double velocity = airflow / 60.0 / face_area;
  if (velocity >= kMinFaceVelocity && velocity <= kMaxFaceVelocity) return;
  refuse_field(in, kLabelledFields[kAirFlowLine].label,
               number_text(airflow) + " is a face velocity of " + derived_text(velocity) + " m/s, not within " +
                   number_text(kMinFaceVelocity) + " to " + number_text(kMaxFaceVelocity) + " m/s");
}

// The fan power (W) as the warming of the coil's air (m3/min) behind the coil.
void check_fan_heat(const platform::LineReader& in, double airflow, double fan_power) {
  const double rise = fan_power / (kAirDensitySingle * airflow / 60.0 * kAirHeatCapacity);
  if (rise <= kMaxFanAirRise) return;
  refuse_field(in, kLabelledFields[kFanPowerLine].label,
               number_text(fan_power) + " warms the air by " + derived_text(rise) + " K, more than " +
                   number_text(kMaxFanAirRise) + " K");
}

// Labelled line: a 39-character label and a 16-character real. The end of the
// file leaves the value (and all later ones) as they were; false then.
bool read_labelled(platform::LineReader& in, const std::string& fname, const CaseField& field, double& value) {
  std::string line;
  if (!in.read_line(line)) return false;
  const std::string misplaced = platform::misplaced_number(line, kLabelWidth + 1, platform::kRealFieldWidth);
  if (!misplaced.empty() || !platform::read_real_field(line, kLabelWidth + 1, platform::kRealFieldWidth,
                                                       platform::kLabelledImpliedDecimals, value)) {
    platform::write_line("      Error in reading file" + platform::fixed(fname, 12) + ".  Execution is terminanted.");
    platform::write_line("");
    platform::write_line(" (" + in.where() + ", " + field.label + (misplaced.empty() ? "" : ": " + misplaced) + ")");
    platform::pause();
    platform::stop(platform::kExitError);
  }
  return true;
}

// Records 25 to 29. Lines missing at the end of the file keep their values
// (zero in a fresh run), which are checked all the same: a coil without an air
// flow is refused.
void read_labelled_lines(platform::LineReader& in, const std::string& fname, int k, double& airflow) {
  const std::array<double*, 5> values{&HXMULT.HMULTR[k], &HXMULT.DPMULT[k], &HXMULT.HMULTA[k], &airflow,
                                      &COILGEO.FANPWR[k]};
  bool at_end = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    at_end = at_end || !read_labelled(in, fname, kLabelledFields[i], *values[i]);
    const CaseField& f = kLabelledFields[i];
    check_field(in, at_end ? f.label + " (line missing)" : f.label, *values[i], f.range);
    if (i == kAirFlowLine) check_face_velocity(in, k, airflow);
    if (i == kFanPowerLine) check_fan_heat(in, airflow, COILGEO.FANPWR[k]);
  }
}

void read_geometry(platform::LineReader& in, int k) {
  auto& g = COILGEO;
  read_record(in, g.DI[k], g.DO[k], g.PT[k], g.PR[k], g.TLEN[k], g.HFACE[k], g.YOFF[k]);
  check_field(in, "tube inner diameter (mm)", g.DI[k], within(kMinTubeInnerDiameter, kMaxTubeDiameter));
  check_field(in, "tube outer diameter (mm)", g.DO[k], above_up_to(g.DI[k], kMaxTubeDiameter));
  // Neighbouring tubes of a row, and of neighbouring rows, must not touch.
  check_field(in, "tube pitch (mm)", g.PT[k], above_up_to(g.DO[k], kMaxPitch));
  check_field(in, "row pitch (mm)", g.PR[k], above_up_to(g.DO[k], kMaxPitch));
  check_field(in, "tube length (mm)", g.TLEN[k], above_up_to(0.0, kMaxTubeLength));
  // The face is stored 6 mm less than given.
  check_field(in, "face height (mm)", g.HFACE[k], above_up_to(kFaceMargin, kMaxFaceHeight));
  check_field(in, "offset of the first tube (mm)", g.YOFF[k], within(0.0, g.HFACE[k]));
  g.DEQ[k] = 2.0 * std::sqrt(g.PT[k] * g.PR[k] / kPiSingle);
  read_record(in, g.FPITCH[k], g.FTHK[k], g.KFIN[k], g.KTUBE[k]);
  check_field(in, "fin thickness (mm)", g.FTHK[k], above_up_to(0.0, kMaxFinThickness));
  check_field(in, "fin pitch (mm)", g.FPITCH[k], above_up_to(g.FTHK[k], kMaxFinPitch));
  check_field(in, "fin conductivity (kW/(m K))", g.KFIN[k], above_up_to(0.0, kMaxConductivity));
  check_field(in, "tube conductivity (kW/(m K))", g.KTUBE[k], above_up_to(0.0, kMaxConductivity));
  read_record(in, g.IFIN[k], g.ISURF[k]);
  if (!fin_type_supported(g.IFIN[k])) refuse(in, "fin type " + std::to_string(g.IFIN[k]) + " is not 1 to 4.");
  if (std::string why; !surface_kind_supported(g.ISURF[k], why)) {
    refuse(in, "surface kind " + std::to_string(g.ISURF[k]) + ": " + why);
  }
  g.NREP[k] = 1;
  read_record(in, g.NSECT[k]);
  if (g.NSECT[k] < 1 || g.NSECT[k] > kMaxSlabs) {
    refuse(in, "number of slabs " + std::to_string(g.NSECT[k]) + " is not 1 to " + std::to_string(kMaxSlabs) + ".");
  }
}

// The file line on which each entry of the connection table stands.
using EntryLines = std::array<int, kMaxTubes + 1>;

// Records 7 to 19: CONN of tubes 1 to 130, ten to a record.
EntryLines read_connections(platform::LineReader& in, int k) {
  EntryLines lines{};
  for (int record = 0; record < kConnLines; ++record) {
    platform::ListScanner scanner(in);
    for (int tube = 1 + kConnPerLine * record; tube <= kConnPerLine * (record + 1); ++tube) {
      if (platform::ReadResult r = scanner.read(COILGEO.CONN[k][tube]); !r) refuse(in, r.message);
      lines[static_cast<std::size_t>(tube)] = in.line_number();
    }
    if (platform::ReadResult r = scanner.finish(); !r) refuse(in, r.message);
  }
  return lines;
}

// A fault of one tube names the line of its entry; a fault of the whole table
// (no outlet, too many inlets) the lines of the table.
void check_connections(const platform::LineReader& in, int k, const EntryLines& lines) {
  int ibad = 0, ierr = 0;
  std::string herr;
  CHKCONN(k, ibad, ierr, herr);
  if (ierr == 0) return;
  const std::string file = "file " + in.name();
  const auto line_of = [&lines](int tube) { return std::to_string(lines[static_cast<std::size_t>(tube)]); };
  if (ibad >= 1 && ibad <= kMaxTubes) refuse_at(file + ", line " + line_of(ibad), herr);
  refuse_at(file + ", lines " + line_of(1) + " to " + line_of(kMaxTubes), herr);
}

void read_tubes(platform::LineReader& in, int k) {
  auto& g = COILGEO;
  read_record(in, std::span<int>(g.NTROW[k]).subspan(1, kMaxRows));
  g.NTUBE[k] = 0;
  g.NROW[k] = kMaxRows;
  for (int r = kMaxRows; r >= 1; --r) {
    if (g.NTROW[k][r] < 0 || g.NTROW[k][r] > kMaxTubes) {
      refuse(in, "row " + std::to_string(r) + " has " + std::to_string(g.NTROW[k][r]) + " tubes, not 0 to " +
                     std::to_string(kMaxTubes) + ".");
    }
    if (g.NTROW[k][r] == 0) g.NROW[k] = r - 1;
  }
  for (int r = 1; r <= kMaxRows; ++r) g.NTUBE[k] += g.NTROW[k][r];
  if (g.NTUBE[k] > kMaxTubes) {
    refuse(in, "the rows hold " + std::to_string(g.NTUBE[k]) + " tubes, more than " + std::to_string(kMaxTubes) + ".");
  }
  g.NTPR[k] = g.NREP[k] * g.NTROW[k][1];
  check_connections(in, k, read_connections(in, k));
}

// Record 20 and, for a count other than 0, records 21 to 24 (heights in mm).
void read_profile(platform::LineReader& in, int k) {
  auto& p = AIRPROF;
  read_record(in, p.NPROF[k]);
  const int n = p.NPROF[k];
  if (n < 0 || n > kMaxGivenProfilePoints) {
    refuse(in, "profile point count " + std::to_string(n) + " is not 0 to " + std::to_string(kMaxGivenProfilePoints) +
                   ".");
  }
  if (n == 0) return;
  read_record(in, std::span<double>(p.HPROF[k]).subspan(1, 8));
  read_record(in, std::span<double>(p.HPROF[k]).subspan(9, 8));
  for (int i = 1; i <= n; ++i) {
    check_field(in, "profile height " + std::to_string(i) + " (mm)", p.HPROF[k][i], within(0.0, kMaxFaceHeight));
  }
  read_record(in, std::span<double>(p.VPROF[k]).subspan(1, 8));
  read_record(in, std::span<double>(p.VPROF[k]).subspan(9, 8));
  for (int i = 1; i <= n; ++i) {
    check_field(in, "profile velocity " + std::to_string(i), p.VPROF[k][i], within(0.0, kMaxProfileVelocity));
  }
  for (int i = 2; i <= n; ++i) {
    if (p.HPROF[k][i] < p.HPROF[k][i - 1]) {
      refuse(in, "profile height " + std::to_string(i) + " lies below the height before it.");
    }
  }
}

// Profile heights in mm: lifted off the face bottom, at least 0.1 mm apart,
// limited to the face height h; then points at 0 and at h added as needed. A
// file without points gets a uniform profile over the face.
void prepare_profile(int k) {
  auto& p = AIRPROF;
  auto& hp = p.HPROF[k];
  auto& vp = p.VPROF[k];
  const double h = COILGEO.HFACE[k] - kFaceMargin;
  int& n = p.NPROF[k];
  if (n == 0) {
    n = 2;
    hp[1] = 0.0;
    hp[2] = h;
    vp[1] = vp[2] = 1.0;
    return;
  }
  for (int i = 1; i <= n; ++i) hp[i] = std::max(kLowestHeight, hp[i] - kOffsetMargin);
  for (int i = 2; i <= n; ++i) {
    if (hp[i] - hp[i - 1] < kMinHeightSingle) hp[i] += kHeightStep;
    hp[i] = std::min(hp[i], h);
  }
  if (hp[1] > 0.0) {
    for (int i = n; i >= 1; --i) {
      hp[i + 1] = hp[i];
      vp[i + 1] = vp[i];
    }
    hp[1] = 0.0;
    vp[1] = vp[2];
    ++n;
  }
  if (h > hp[n]) {
    hp[n + 1] = h;
    vp[n + 1] = vp[n];
    ++n;
  }
}

void convert_to_metres(int k) {
  auto& g = COILGEO;
  for (auto* v : {&g.DI, &g.DO, &g.DEQ, &g.PT, &g.PR, &g.TLEN, &g.FPITCH, &g.FTHK}) (*v)[k] /= 1000.0;
  g.HFACE[k] = (g.HFACE[k] - kFaceMargin) / 1000.0;
  g.YOFF[k] = (g.YOFF[k] - kOffsetMargin) / 1000.0;
  for (int i = 1; i <= AIRPROF.NPROF[k]; ++i) AIRPROF.HPROF[k][i] /= 1000.0;
}

}  // namespace

void RDHXF(const std::string& fname, int icoil) {
  const int k = icoil;
  platform::LineReader in(fname);
  if (!in.is_open()) missing_file(fname);
  std::string title;
  if (!in.read_line(title)) refuse(in, "the file is empty.");
  COILGEO.TITLE[k] = platform::fixed(title, kTitleLength);
  read_geometry(in, k);
  read_tubes(in, k);
  read_profile(in, k);

  double airflow = 0.0;  // m3/min, all slabs
  read_labelled_lines(in, fname, k, airflow);
  in.close();

  prepare_profile(k);
  COILGEO.AIRM[k] = kAirDensitySingle * airflow / (COILGEO.NSECT[k] * 60.0);
  convert_to_metres(k);
}

}  // namespace condenser
