/*
 * Loads a predefined mixture from its file. SETMIX finds the file, reads it completely into a
 * local MixtureFile, brings the fractions to a sum of one and hands the component files to SETUP.
 * It then records composition and name in MIXFILECMP and SETUPREQ, which READFLUIDSTRING consults
 * when the same mixture is named again. SETMIXTURE wraps this for callers that give only a name,
 * and adds the reference state.
 */
#include "library/setup/mixture_file.h"

#include <cmath>
#include <cstdlib>

#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/text_utils.h"
#include "library/setup/compositions.h"
#include "library/setup/file_search.h"
#include "library/setup/fluid_strings.h"
#include "library/setup/reference_state.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

struct MixtureFile {
  std::string description;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int nc = 0;
  FileNameList names;
  CompVec x{};
  int flag = 0;
};

bool read_line(platform::LineReader& in, std::string& line) {
  if (!in.read_line(line)) return false;
  // A file with CR LF line ends leaves the '\r' on the text, where it would become part of a
  // component file name.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > platform::kLen255) line.resize(platform::kLen255);
  return true;
}

// Reads the groups of the file; false on a failed read or a premature end.
bool read_groups(platform::LineReader& in, MixtureFile& m) {
  if (!read_line(in, m.description)) return false;
  double first = 0.0;
  // The leading number is read only to reach the three values after it and is not kept.
  if (!platform::read_list(in, first, m.tc, m.pc, m.dc)) return false;
  if (!platform::read_list(in, m.nc)) return false;
  // The count must be checked before it indexes names and sizes the span over x.
  if (m.nc < 1 || m.nc > static_cast<int>(kMaxComponents)) return false;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(m.nc); ++i) {
    if (!read_line(in, m.names[i])) return false;
  }
  // Components are numbered from 1, so a count of 2 fills x[1] and x[2] and leaves x[0] alone.
  if (!platform::read_list(in, std::span<double>(m.x).subspan(1, static_cast<std::size_t>(m.nc)))) return false;
  return static_cast<bool>(platform::read_list(in, m.flag));
}

bool has_folder(const std::string& name) { return name.find_first_of("\\:/") != std::string::npos; }

// The mixture-parameter file lies beside the component files unless a folder
// prefix is set or it names its own folder.
void complete_parameter_file(std::string& name, std::string& hfmix) {
  // For the component "C:\FLUIDS\A.FLD", "HMX.BNC" becomes "C:\FLUIDS\HMX.BNC". It then has a
  // folder, so the calls for the remaining components return here.
  if (platform::to_upper(name.substr(0, 5)) == "BDATA" || has_folder(hfmix)) return;
  const std::string prefix(platform::trim_right(platform::before_nul(SETUPSTR.hprefix)));
  if (!prefix.empty()) {
    hfmix = prefix + hfmix;
    return;
  }
  name = std::string(platform::before_nul(name));
  std::size_t sep = name.rfind('\\');
  if (sep == std::string::npos) sep = name.rfind('/');
  if (sep == std::string::npos) sep = name.rfind(':');
  if (sep != std::string::npos) hfmix = name.substr(0, sep + 1) + std::string(platform::trim(hfmix));
}

void normalise(MixtureFile& m, int& kept, std::string& kept_herr) {
  double sum = 0.0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(m.nc); ++i) sum += m.x[i];
  // A sum of zero or less cannot be scaled, and a single component is left alone. Otherwise 0.4
  // and 0.4 become 0.5 and 0.5, with the error noted in kept.
  if (std::abs(sum - 1.0) <= kFractionSumTolerance || sum <= 0.0 || m.nc <= 1) return;
  ERRSET(kCompositionSumNotOne, 0, "SETMIX", "", 0.0, 0.0, 0.0, kept, kept_herr);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(m.nc); ++i) m.x[i] /= sum;
}

std::string name_before_mix(const std::string& hmxnme) {
  std::string upper = UPCASEL(hmxnme);
  const std::size_t mix = upper.find(".MIX");
  if (mix != std::string::npos) upper.resize(mix);
  return std::string(platform::trim_right(upper));
}

}  // namespace

void SETMIX(const std::string& hmxnme, std::string& hfmix, const std::string& hrf, int& ncc, FileNameList& hfiles,
            CompVec& x, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  int kept = 0;
  std::string kept_herr;
  SETUPSTR.hlookup.clear();
  platform::LineReader in;
  std::string path;
  int search = 0;
  std::string search_herr;
  FINDFL(0, in, hmxnme, path, kSearchMixtures, search, search_herr);
  MixtureFile m;
  if (search != 0 || !read_groups(in, m)) {
    // The sub-code equal to the number asks for the mixture file's text.
    ERRSET(kFileOpenFailed, kFileOpenFailed, "SETMIX", std::string(platform::trim_right(hmxnme)), 0.0, 0.0, 0.0, ierr,
           herr);
    return;
  }
  in.close();
  FLDTEXT.hname[0] = FLDTEXT.hfull[0] = std::string(platform::trim_right(m.description));
  for (std::size_t i = 1; i <= static_cast<std::size_t>(m.nc); ++i) complete_parameter_file(m.names[i], hfmix);
  normalise(m, kept, kept_herr);
  if (m.flag != 0) ERRSET(kMixtureUpdatesIgnored, 0, "", "", 0.0, 0.0, 0.0, kept, kept_herr);
  ncc = m.nc;
  hfiles = m.names;
  x = m.x;
  SETUP(m.nc, hfiles, hfmix, hrf, ierr, herr);
  // Messages raised before SETUP were held in kept, because SETUP writes ierr and herr itself.
  ERRKEEP(ierr, kept, herr, kept_herr);
  MIXFILECMP.nc = m.nc;
  MIXFILECMP.tc = m.tc;
  MIXFILECMP.pc = m.pc;
  MIXFILECMP.dc = m.dc;
  MIXFILECMP.x.fill(0.0);
  // The loop runs to the count of loaded components; the entries above it stay zero. The fractions
  // stored are the normalised ones.
  for (std::size_t i = 1; i <= static_cast<std::size_t>(FLDCONST.nc); ++i) MIXFILECMP.x[i] = m.x[i];
  // The name is stored in the form that predefined_guard compares: "r410a.mix" becomes "R410A".
  SETUPREQ.hlastmix = name_before_mix(hmxnme);
}

void SETMIXTURE(const std::string& hmxnme, CompVec& x, int& ierr) {
  FldStrMod& mod = FLDSTRMOD;
  mod.hrefcode = "   ";
  mod.hfmix = kDefaultMixtureParameterFile;
  std::string name = MixtureFileName(hmxnme);
  int ncc = 0;
  SETMIX(name, mod.hfmix, mod.hrefcode, ncc, mod.mixnames, x, ierr, mod.herr);
  reference_state_as_warning(x, ierr, mod.herr);
}

}  // namespace valmeko
