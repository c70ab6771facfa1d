#pragma once
// Refrigerant blends of the project's fluid files, set up with the project's
// mixture file HMX.BNC.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "setup_test_state.h"

namespace valmeko::setup_test {

struct ProjectBlend {
  const char* name;
  std::vector<const char*> files;      // in the fluids folder
  std::vector<double> mole_fractions;  // from the mass fractions of the blend
};

// R410A: R32/R125 50/50 by mass; R407C: R32/R125/R134a 23/25/52 by mass;
// R404A: R125/R143a/R134a 44/52/4 by mass; R454B: R32/R1234yf 68.9/31.1 by mass.
inline const ProjectBlend kR410A{"R410A", {"R32.FLD", "R125.FLD"}, {0.697614699376, 0.302385300624}};
inline const ProjectBlend kR407C{
    "R407C", {"R32.FLD", "R125.FLD", "R134A.FLD"}, {0.381109419954, 0.179558888662, 0.439331691384}};
inline const ProjectBlend kR404A{
    "R404A", {"R125.FLD", "R143A.FLD", "R134A.FLD"}, {0.357816784026, 0.603919220933, 0.038263995041}};
inline const ProjectBlend kR454B{"R454B", {"R32.FLD", "R1234YF.FLD"}, {0.829247921809, 0.170752078191}};
// R507A: R125/R143a 50/50 by mass; R513A: R1234yf/R134a 56/44 by mass (near-azeotropes).
inline const ProjectBlend kR507A{"R507A", {"R125.FLD", "R143A.FLD"}, {0.4118397118, 0.5881602882}};
inline const ProjectBlend kR513A{"R513A", {"R1234YF.FLD", "R134A.FLD"}, {0.5324257402, 0.4675742598}};

// Sets up the fluid files (in the fluids folder) and returns the composition.
inline CompVec LoadProjectBlend(const std::vector<const char*>& fluid_files, const std::vector<double>& mole_fractions) {
  FileNameList files;
  files.fill("");
  CompVec z{};
  for (std::size_t i = 0; i < fluid_files.size(); ++i) {
    files[i + 1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + fluid_files[i];
    z[i + 1] = mole_fractions[i];
  }
  int ierr = 0;
  std::string herr;
  SETUP(static_cast<int>(fluid_files.size()), files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return z;
}

inline CompVec LoadProjectBlend(const ProjectBlend& blend) {
  return LoadProjectBlend(blend.files, blend.mole_fractions);
}

// "R410A" or "R407C".
inline CompVec LoadProjectBlend(const std::string& name) {
  return LoadProjectBlend(name == kR410A.name ? kR410A : kR407C);
}

// A fresh library holding R410A, its composition in z.
class FreshR410A : public FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    z = LoadProjectBlend(kR410A);
    ASSERT_FALSE(HasFailure());
  }
  CompVec z{};
};

}  // namespace valmeko::setup_test
