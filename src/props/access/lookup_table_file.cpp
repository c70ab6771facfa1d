/*
 * Moves the look-up table between a fixed-column text file and the shared blocks TABLEGRID,
 * TABLEHDR, HOSTNC and REFCOMP. A read goes in a fixed order: header, size check, shaping of the
 * node stores, then, unless only the header is wanted, the nodes and, in the newer layout, the
 * tail. Steps store straight into the blocks and throw TableReadError on bad input, which the
 * entry points turn into an error pair, so a failed read leaves the blocks partly filled. The
 * writer emits the same records and shares the node visitor with the reader, which keeps the order
 * of the node values identical on both sides.
 */
#include "props/access/lookup_table_file.h"

#include <cmath>
#include <span>
#include <string_view>

#include "library/setup/file_search.h"
#include "platform/files.h"
#include "platform/fixed_fields.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"
#include "platform/list_input.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {

namespace {

// Header and tail reals are followed by one separator column, node values by none; reader and
// writer must agree on both, since fields are found by column alone.
constexpr int kRealWidth = 23;
constexpr int kRealDecimals = 16;
constexpr int kNodeValues = 26;
constexpr int kNodeValuesFirstLine = 22;
constexpr int kTailFractionsPerLine = 10;

std::string table_name() { return platform::fixed(TABLEGRID.TABFILE, kTableFileNameLength); }

// Thrown by the steps of a read, caught by LUTRD and LUTRD2, which return it as
// their error pair.
struct TableReadError {
  std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw TableReadError{message}; }

[[noreturn]] void fail_at(const platform::LineReader& in, const std::string& what) {
  fail(what + " in " + in.where() + ".  Execution terminated.");
}

// Reads the next line of the table; the end of the file inside the header or
// tail ends the run with the file and line.
std::string next_line(platform::LineReader& in, const char* record) {
  std::string line;
  if (!in.read_line(line)) fail_at(in, std::string("Missing ") + record);
  return line;
}

// Each value takes 24 columns, the field and its separator, so a record of five fills 120.
void read_reals(platform::LineReader& in, const char* record, std::span<double> values) {
  std::string line = next_line(in, record);
  platform::FixedRecord rec(line);
  for (double& v : values) {
    if (!(rec.real(kRealWidth, kRealDecimals, v) && rec.skip(1))) fail_at(in, std::string("Malformed ") + record);
  }
}

// The header after its `title_lines` title lines (the last one read is kept).
void read_header(platform::LineReader& in, int title_lines) {
  for (int n = 0; n < title_lines; ++n) TABLEGRID.TITLE = platform::fixed(next_line(in, "title"), kTableTitleLength);
  TableHdr& h = TABLEHDR;
  {
    std::string line = next_line(in, "component count");
    if (!platform::FixedRecord(line).integer(5, HOSTNC.NC)) fail_at(in, "Malformed component count");
    // Checked before NC serves as a loop bound: the tail indexes TABFLD and XMASS up to it.
    if (HOSTNC.NC < 0 || HOSTNC.NC > kMaxTableComponents)
      fail_at(in, "Component count " + std::to_string(HOSTNC.NC) + " outside 0 to " +
                      std::to_string(kMaxTableComponents) + " (the mole fractions a table node holds per phase)");
  }
  {
    std::string line = next_line(in, "component numbers");
    platform::FixedRecord rec(line);
    // All the header's component slots are read whatever NC is.
    for (int k = 1; k <= kTableHeaderComponents; ++k) {
      if (!(rec.integer(5, HOSTNC.ICOMP[k]) && rec.skip(1))) fail_at(in, "Malformed component numbers");
    }
  }
  // The blocks count from 1, so the span starts past slot 0.
  read_reals(in, "mass fractions", std::span<double>(REFCOMP.XMASS).subspan(1, kTableHeaderComponents));
  for (TableMatrix* m : {&h.TABMAT1, &h.TABMAT2}) {
    for (int i = 1; i <= 5; ++i) read_reals(in, "header matrix", std::span<double>((*m)[i]).subspan(1, 5));
  }
  {
    std::string line = next_line(in, "pressure grid");
    platform::FixedRecord rec(line);
    bool ok = true;
    // After the first bad field the && stops further reading, so the remaining values keep their
    // old contents until the failure is raised below.
    for (double* v : {&h.PHIGH, &h.PLOW, &h.DPTAB, &h.T1, &h.T2}) ok = ok && rec.real(kRealWidth, kRealDecimals, *v) && rec.skip(1);
    if (!(ok && rec.integer(5, h.NP))) fail_at(in, "Malformed pressure grid");
  }
  {
    std::string line = next_line(in, "enthalpy grid");
    platform::FixedRecord rec(line);
    bool ok = true;
    for (double* v : {&h.HMIN, &h.HMAX, &h.DHTAB}) ok = ok && rec.real(kRealWidth, kRealDecimals, *v) && rec.skip(1);
    if (!(ok && rec.integer(5, h.NH))) fail_at(in, "Malformed enthalpy grid");
  }
  {
    std::string line = next_line(in, "saturation columns");
    platform::FixedRecord rec(line);
    if (!(rec.integer(5, h.ISATL) && rec.skip(1) && rec.integer(5, h.ISATV))) fail_at(in, "Malformed saturation columns");
  }
  {
    std::string line = next_line(in, "unit record");
    platform::FixedRecord rec(line);
    if (!(rec.integer(2, h.IUNITS) && rec.skip(1))) fail_at(in, "Malformed unit record");
    h.UNITCH = rec.text(1)[0];
  }
}

// Must run after the header and before clear_nodes and read_nodes, which use NP and NH as array
// bounds.
void check_sizes() {
  if (const std::string why = table_grid_problem(TABLEHDR); !why.empty())
    fail("Table " + table_name() + ": " + why + ".  Execution terminated.");
}

// Also runs for a header-only read, which therefore leaves the row pressures at zero.
void clear_nodes(int np) {
  for (int i = 1; i <= np; ++i) TABLEGRID.PTAB[i] = 0.0;
  ShapeTableNodes(np);
}

// The 26 values of node (j, i) in file order.
template <class Visit>
void for_node_values(int j, int i, Visit&& visit) {
  // The visitor gets references, so the reader can assign through them and the writer can print
  // them. PTAB belongs to the row, not the node: it is visited again for every column, and on
  // reading the last column's value stays.
  TableGrid& g = TABLEGRID;
  visit(g.PTAB[i]);
  visit(g.QTAB[j][i]);
  visit(g.HTAB[j][i]);
  visit(g.TTAB[j][i]);
  visit(g.VLTAB[j][i]);
  visit(g.VVTAB[j][i]);
  // Six scalars, six fractions for each of the two phases and eight properties make the 26 values.
  for (int k = 1; k <= kTablePhaseComponents; ++k) visit(g.XTAB[j][i][k]);
  for (int k = 1; k <= kTablePhaseComponents; ++k) visit(g.YTAB[j][i][k]);
  for (TableNodes* a : {&g.VTAB, &g.CVTAB, &g.CPTAB, &g.WTAB, &g.ETALTAB, &g.TCXLTAB, &g.ETAVTAB, &g.TCXVTAB})
    visit((*a)[j][i]);
}

void read_nodes(platform::LineReader& in) {
  const std::string file = table_name();
  const int np = TABLEHDR.NP;
  // Two columns follow the NH enthalpy columns: NH 24 gives 26 a row.
  const int ncol = TABLEHDR.NH + 2;
  std::string lines[2];
  for (int i = 1; i <= np; ++i) {
    for (int j = 1; j <= ncol; ++j) {
      for (std::string& line : lines) {
        if (!in.read_line(line)) fail("End of " + file + " reached.  Execution terminated.");
      }
      platform::FixedRecord first(lines[0]), second(lines[1]);
      int n = 0;
      bool ok = true;
      for_node_values(j, i, [&](double& v) {
        // The count runs on across both lines: values 0 to 21 come from the first, 22 to 25 from
        // the second. The visitor cannot be stopped early, so after a bad field ok makes the
        // remaining calls do nothing but count.
        platform::FixedRecord& rec = n < kNodeValuesFirstLine ? first : second;
        ok = ok && rec.real(kRealWidth, kRealDecimals, v);
        ++n;
      });
      if (!ok) fail("Error reading " + file + ".  Execution terminated. (" + in.where() + ")");
    }
  }
  // Row pressures must rise strictly; equal neighbours would leave an interval of zero width. The
  // negated comparison also rejects NaN.
  for (int i = 2; i <= np; ++i) {
    if (!(TABLEGRID.PTAB[i] > TABLEGRID.PTAB[i - 1]))
      fail("Table " + file + ": row pressures not increasing at row " + std::to_string(i) + ".  Execution terminated.");
  }
  // The lookups interpolate up to PHIGH: it must lie within the rows (up to rounding).
  if (TABLEHDR.PHIGH > TABLEGRID.PTAB[np] * (1.0 + 1e-9))
    fail("Table " + file + ": upper pressure limit above the last row.  Execution terminated.");
}

void read_tail(platform::LineReader& in) {
  const int nc = HOSTNC.NC;
  if (auto r = platform::read_list(in, TABLEHDR.ILOGP); !r) fail(r.message);
  // The content of this line is ignored; the writer puts its " Fluids:" label here.
  next_line(in, "tail");
  // Cleared before any name is read, so a failure partway leaves no names of an earlier table in
  // these slots.
  for (int k = 1; k <= nc; ++k) TABLEGRID.TABFLD[k].clear();
  if (nc > 0) {
    platform::ListScanner scanner(in);
    for (int k = 1; k <= nc; ++k) {
      std::string name;
      if (auto r = scanner.read(name); !r) fail(r.message);
      std::string bare(platform::trim(name));
      // Tested before the name is stored, so a rejected name never reaches TABFLD.
      if (!valmeko::IsBareFluidName(bare))
        fail("Fluid name \"" + bare + "\" in " + in.where() + " is not a plain file name.  Execution terminated.");
      TABLEGRID.TABFLD[k] = platform::fixed(bare, kTableFluidNameLength);
    }
    if (auto r = scanner.finish(); !r) fail(r.message);
  }
  int k = 1;
  do {
    std::string line = next_line(in, "mass fractions");
    platform::FixedRecord rec(line);
    for (int n = 0; n < kTailFractionsPerLine && k <= nc; ++n, ++k) {
      // Replaces the header's fractions, which cover five components; a sixth gets its fraction
      // only here.
      if (!(rec.real(kRealWidth, kRealDecimals, REFCOMP.XMASS[k]) && rec.skip(1))) fail_at(in, "Malformed mass fractions");
    }
    // Names and fractions of more components than the count of the head: the
    // count was not changed with them, and the run would take the first few.
    if (k > nc && nc > 0 && !platform::trim(rec.text(line.size())).empty())
      fail_at(in, "More mass fractions than the component count " + std::to_string(nc));
  } while (k <= nc);
  // The tail's title replaces the one kept from the header.
  TABLEGRID.TITLE = platform::fixed(next_line(in, "title"), kTableTitleLength);
  // This waits for the tail because ILOGP is not known when check_sizes runs.
  if (TABLEHDR.ILOGP != 0 && !(TABLEHDR.PLOW > 0.0))
    fail("Table " + table_name() + ": rows uniform in ln P need a positive lower pressure.  Execution terminated.");
}

void open_table(platform::LineReader& in) {
  if (!in.open(platform::trim(TABLEGRID.TABFILE)))
    fail("File " + table_name() + " does not exist. Execution terminated.");
}

// Runs `read` and turns a failed step into the error pair.
template <class Read>
void read_with_error_pair(Read&& read, int& ierr, std::string& herr) {
  // Both outputs are reset first, so success gives 0 and an empty message whatever the caller
  // passed in. Exceptions other than TableReadError pass through to the caller.
  ierr = 0;
  herr.clear();
  try {
    read();
  } catch (const TableReadError& e) {
    ierr = kTableUnreadable;
    herr = e.message;
  }
}

}  // namespace

// Returns the first problem found, so later ones show up only once it is cured. The tests on steps
// and limits are written as negated comparisons so that NaN fails them too.
std::string table_grid_problem(const TableHdr& h) {
  // Interpolation in pressure needs at least one interval, hence two rows.
  if (h.NP < 2 || h.NP > kMaxTableRows)
    return "number of pressure rows " + std::to_string(h.NP) + " outside 2 to " + std::to_string(kMaxTableRows);
  if (h.NH < 1 || h.NH > kMaxTableGrid)
    return "number of enthalpy columns " + std::to_string(h.NH) + " outside 1 to " + std::to_string(kMaxTableGrid);
  for (int c : {h.ISATL, h.ISATV}) {
    // The two columns beyond NH are valid here: with NH 24 the range is 1 to 26.
    if (c < 1 || c > h.NH + 2)
      return "saturation column " + std::to_string(c) + " outside 1 to " + std::to_string(h.NH + 2);
  }
  if (!(h.DPTAB > 0.0) || !(h.DHTAB > 0.0)) return "pressure or enthalpy step not positive";
  if (!(h.PHIGH >= h.PLOW)) return "upper pressure limit below the lower limit";
  return "";
}

void LUTRD(int IREAD, int& ierr, std::string& herr) {
  read_with_error_pair(
      [IREAD] {
        platform::LineReader in;
        open_table(in);
        // Clears fractions of an earlier table, which would otherwise survive in slots that this
        // one does not fill.
        for (int k = 1; k <= 10; ++k) REFCOMP.XMASS[k] = 0.0;
        read_header(in, 2);
        check_sizes();
        clear_nodes(TABLEHDR.NP);
        if (IREAD == 0) return;
        read_nodes(in);
        read_tail(in);
        // Positions 1 to NC replace the header's component numbers, matching the order of the
        // names and fractions in the tail; slots above NC keep the header's numbers. A header-only
        // read returns earlier and keeps them all.
        for (int k = 1; k <= HOSTNC.NC; ++k) HOSTNC.ICOMP[k] = k;
      },
      ierr, herr);
}

// With no tail to read, ILOGP and TABFLD keep what they held before the call, and ICOMP keeps the
// header's numbers.
void LUTRD2(int IREAD, int& ierr, std::string& herr) {
  read_with_error_pair(
      [IREAD] {
        platform::LineReader in;
        open_table(in);
        for (int k = 1; k <= 10; ++k) REFCOMP.XMASS[k] = 0.0;
        // The older layout has one short header line in place of the two title lines.
        read_header(in, 1);
        check_sizes();
        clear_nodes(TABLEHDR.NP);
        if (IREAD == 0) return;
        read_nodes(in);
      },
      ierr, herr);
}

// In both cases the saturation columns are the two after the enthalpy columns, NH + 1 and NH + 2.
void LUTSAT() {
  if (TABLEHDR.NH == 24) {
    TABLEHDR.ISATL = 25;
    TABLEHDR.ISATV = 26;
  } else if (TABLEHDR.NH == 48) {
    TABLEHDR.ISATL = 49;
    TABLEHDR.ISATV = 50;
  }
}

bool write_lookup_table(const std::string& name) {
  // The nodes could not hold the phases of more components: the table would not read back.
  if (HOSTNC.NC < 0 || HOSTNC.NC > kMaxTableComponents) return false;
  platform::LineWriter out(name, platform::WriteMode::kOpenOrCreate);
  if (!out.is_open()) return false;
  const TableHdr& h = TABLEHDR;
  // Leaves a blank after each value, so an integer appended to the line starts where the reader
  // looks for it.
  auto reals = [](std::initializer_list<double> values) {
    platform::FormatLine line;
    for (double v : values) line.d(v, kRealWidth, kRealDecimals).x(1);
    return line;
  };
  const std::string title = platform::fixed(TABLEGRID.TITLE, kTableTitleLength);
  out.write_line(title);
  out.write_line(title);
  out.write_line(platform::FormatLine().i(HOSTNC.NC, 5).x(1).str());
  platform::FormatLine comps;
  for (int k = 1; k <= kTableHeaderComponents; ++k) comps.i(HOSTNC.ICOMP[k], 5).x(1);
  out.write_line(comps.str());
  const CompVec& xm = REFCOMP.XMASS;
  out.write_line(reals({xm[1], xm[2], xm[3], xm[4], xm[5]}).str());
  for (const TableMatrix* m : {&h.TABMAT1, &h.TABMAT2}) {
    for (int i = 1; i <= 5; ++i) out.write_line(reals({(*m)[i][1], (*m)[i][2], (*m)[i][3], (*m)[i][4], (*m)[i][5]}).str());
  }
  out.write_line(reals({h.PHIGH, h.PLOW, h.DPTAB, h.T1, h.T2}).i(h.NP, 5).str());
  out.write_line(reals({h.HMIN, h.HMAX, h.DHTAB}).i(h.NH, 5).str());
  out.write_line(platform::FormatLine().i(h.ISATL, 5).x(1).i(h.ISATV, 5).x(1).str());
  out.write_line(platform::FormatLine().i(h.IUNITS, 2).x(1).a(std::string(1, h.UNITCH)).str());
  for (int i = 1; i <= h.NP; ++i) {
    for (int j = 1; j <= h.NH + 2; ++j) {
      platform::FormatLine line;
      int n = 0;
      for_node_values(j, i, [&](double& v) {
        // At the 23rd value the full first line goes out and a new one begins; the last four
        // values are written after the visit.
        if (n == kNodeValuesFirstLine) {
          out.write_line(line.str());
          line = platform::FormatLine();
        }
        line.d(v, kRealWidth, kRealDecimals);
        ++n;
      });
      out.write_line(line.str());
    }
  }
  out.write_line(platform::free_line(h.ILOGP));
  out.write_line(" Fluids:");
  platform::FormatLine names;
  // The quotes delimit each name for the free-format read, and trimming drops the padding of the
  // fixed-width store.
  for (int k = 1; k <= HOSTNC.NC; ++k) names.a(" '").a(platform::trim(TABLEGRID.TABFLD[k])).a("'");
  out.write_line(names.str());
  int k = 1;
  do {
    platform::FormatLine line;
    for (int n = 0; n < kTailFractionsPerLine && k <= HOSTNC.NC; ++n, ++k) line.d(xm[k], kRealWidth, kRealDecimals).x(1);
    out.write_line(line.str());
  } while (k <= HOSTNC.NC);
  out.write_line(title);
  out.flush();
  // Tested after the flush, so that a failure while buffered text is written out still counts.
  const bool ok = out.good();
  out.close();
  return ok;
}

}  // namespace condenser
