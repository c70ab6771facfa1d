#pragma once
// Blocks filled by the refrigerant look-up table reader and read by the
// table routines, the wrappers, the coil model and the correlations.
//
// The table holds, per pressure row i = 1..NP, NH nodes on a uniform molar
// enthalpy grid followed by the saturated-liquid (ISATL) and saturated-vapour
// (ISATV) nodes of the row. Node arrays are indexed [column j][row i].
// Units: kPa, K, J/mol, L/mol, J/(mol K), m/s, Pa s, kW/(m K).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "library/limits.h"
#include "platform/lazy_block.h"
#include "platform/one_based.h"

namespace condenser {

inline constexpr int kMaxTableRows = 150;        // pressure rows
inline constexpr int kMaxTableColumns = 102;     // enthalpy grid and the two saturation nodes
inline constexpr int kMaxTableGrid = 100;        // enthalpy grid columns
inline constexpr int kComponentCount = static_cast<int>(valmeko::kMaxComponents);  // as an int
inline constexpr int kTablePhaseComponents = 6;  // mole fractions per phase in a node
inline constexpr int kTableHeaderComponents = 5; // component numbers and mass fractions in the header
// Components of a refrigerant that a table can carry: a node holds the
// composition of each phase in six mole fractions.
inline constexpr int kMaxTableComponents = kTablePhaseComponents;
inline constexpr double kEmptyNode = 998.0;      // a quality cell at or above this holds no value
// The builder's mark of a cell whose value it could not compute; in a quality
// cell it makes the node empty. It is no quality code (a node at or above the
// critical pressure has quality 1): a reader takes any quality cell at or
// above kEmptyNode as no value, whatever put it there.
inline constexpr double kFailedCell = 999.0;
static_assert(kFailedCell >= kEmptyNode);
inline constexpr int kTableFluidNameLength = 10;
inline constexpr int kTableFileNameLength = 15;
inline constexpr int kTableTitleLength = 80;

// Component numbers of the refrigerant, 1..NC in table order.
using ComponentList = platform::OneBased<int, valmeko::kMaxComponents>;

// HOSTNC: the refrigerant's component count (from the table, at most six) and
// component list (set to 1..NC when the table is read).
struct HostNc {
  int NC = 0;
  ComponentList ICOMP{};
};
extern thread_local constinit HostNc HOSTNC;

// A node array, indexed [column j][row i] (both from 1). Its columns lie as
// many nodes apart as the table it holds has rows (plus the unused row 0), so
// that a table of few rows fills few pages; the array is mapped as it is used.
template <class Node>
class TableColumns {
 public:
  Node* operator[](std::size_t j) { return nodes() + j * stride_; }
  const Node* operator[](std::size_t j) const { return nodes() + j * stride_; }

  // Every node zero, and the columns laid out for `rows` rows (1..kMaxTableRows).
  void shape(int rows) {
    storage_.clear();
    stride_ = static_cast<std::size_t>(std::clamp(rows, 1, kMaxTableRows)) + 1;
  }

 private:
  using Storage = std::array<Node, (kMaxTableColumns + 1) * (kMaxTableRows + 1)>;
  Node* nodes() { return static_cast<Storage&>(storage_).data(); }
  const Node* nodes() const { return static_cast<const Storage&>(storage_).data(); }

  platform::MappedArray<Storage> storage_;
  std::size_t stride_ = kMaxTableRows + 1;
};

using TablePhase = platform::OneBased<double, kTablePhaseComponents>;
using TableNodes = TableColumns<double>;
using TableNodeFractions = TableColumns<TablePhase>;

// TABLEGRID: the look-up table's fluid names, file name, title and nodes.
struct TableGrid {
  platform::OneBased<std::string, valmeko::kMaxComponents> TABFLD{};  // 10 characters each
  std::string TABFILE;                                               // 15 characters
  std::string TITLE;                                                 // 80 characters, the table title
  platform::OneBased<double, kMaxTableRows> PTAB{};
  TableNodes QTAB, HTAB, TTAB, VLTAB;
  TableNodeFractions XTAB;  // liquid mole fractions [j][i][k]
  TableNodes VVTAB;
  TableNodeFractions YTAB;  // vapour mole fractions [j][i][k]
  TableNodes VTAB, CVTAB, CPTAB, WTAB, ETALTAB, TCXLTAB, ETAVTAB, TCXVTAB;
};
extern thread_local TableGrid TABLEGRID;

// Every node of TABLEGRID zero, its arrays laid out for a table of `rows` rows:
// whoever fills the nodes of a table calls it first.
void ShapeTableNodes(int rows);

using TableMatrix = platform::OneBased2<double, 5, 5>;

// TABLEHDR: the table's header, grid and switches.
struct TableHdr {
  TableMatrix TABMAT1{};  // carried from the file into a rebuilt table only
  TableMatrix TABMAT2{};
  int IERRPH = 0;    // error code of the last pressure-enthalpy flash of PHFLW
  int IUNITS = 1;    // display units: 1 SI, 0 inch-pound
  char UNITCH = 'C'; // temperature letter of the display units
  int IUSETB = 1;    // 1 lets the lookups use the table
  double PHIGH = 0.0, PLOW = 0.0, DPTAB = 0.0;  // pressure range and row step (P or ln P)
  int NP = 0;                                   // pressure rows
  int NH = 0;                                   // enthalpy grid columns
  double T1 = 0.0, T2 = 0.0;                    // temperatures kept by the configuration dialog
  double HMIN = 0.0, HMAX = 0.0, DHTAB = 0.0;   // enthalpy grid, J/mol
  int ILOGP = 0;                                // 0 rows uniform in P, else in ln P
  int ISATL = 0, ISATV = 0;                     // saturated-liquid and saturated-vapour columns
};
extern thread_local constinit TableHdr TABLEHDR;

}  // namespace condenser
