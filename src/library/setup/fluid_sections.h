#pragma once
// Model sections of a fluid file (used by SETFLD): the scan for section lines
// and the hand-over of each selected section to its reader.
#include <string>

#include "library/setup/fluid_file.h"
#include "platform/files.h"

namespace valmeko {

// What one read of one fluid file has found so far.
struct SectionScan {
  SectionScan(platform::LineReader& reader, int slot, FluidFileList& names)
      : unit(reader), k(slot), fnames(names) {}
  platform::LineReader& unit;  // not open for built-in data
  int k;                       // slot being filled
  FluidFileList& fnames;
  bool eos_read = false;       // the selected equation of state was read
  bool pr_read = false;        // a Peng-Robinson section was read
  std::string altvis;          // alternative viscosity code (from an "@TRN" section)
  std::string alttcx;          // alternative conductivity code
  int ierr = 0;                // SETFLD's own result
  std::string herr;
  bool failed = false;         // a reader failed: SETFLD ends at once
};

// Scans the sections of the open file until "END" or its end.
void ScanSections(SectionScan& scan);

// Handles one section whose model line has been read (steps 8 to 11 of SETFLD).
void HandleSection(SectionScan& scan, char hsection, const std::string& kind, const std::string& model,
                   const std::string& desc);

// Reads one record of a fluid file: a line cut at 255 characters.
bool ReadRecord(platform::LineReader& unit, std::string& line);

// Error 102 for slot k: "Error in file or premature end of file for component";
// `detail` (what is wrong, in which file and line) goes into the error record's second text.
void ReportFileError(int k, int& ierr, std::string& herr, const std::string& detail = std::string());

// Merges a step's result into the scan's result.
void KeepResult(SectionScan& scan, int ierr, const std::string& herr);

// A reference-fluid name read from a fluid file, accepted when it is a bare
// name; otherwise warning -101 (pending) for the slot it was meant for.
bool AcceptReferenceName(const std::string& name, int target_slot);

}  // namespace valmeko
