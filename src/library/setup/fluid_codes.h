#pragma once
// The fluid codes (FLDCONST.ifluidid, given by HASHID from fluid_code_table.h)
// that routines test to switch on fluid-specific behaviour. A fluid the
// library knows no special code for has kNoFluidCode.

namespace valmeko {

inline constexpr int kNoFluidCode = 0;
inline constexpr int kFluidWater = 1;  // ordinary water
inline constexpr int kFluidAmmonia = 2;
inline constexpr int kFluidHeavyWater = 3;
inline constexpr int kFluidHelium = 10;  // helium-4
inline constexpr int kFluidParahydrogen = 11;
inline constexpr int kFluidHydrogen = 12;  // normal hydrogen
inline constexpr int kFluidDeuterium = 14;
inline constexpr int kFluidNeon = 15;
inline constexpr int kFluidNitrogen = 16;
inline constexpr int kFluidArgon = 19;
inline constexpr int kFluidOxygen = 20;
inline constexpr int kFluidKrypton = 22;
inline constexpr int kFluidEthylene = 26;
// The code the Peng-Robinson kij estimate gives family 9; no fluid of the
// code table carries it.
inline constexpr int kFluidPrFamilyNine = 30;
inline constexpr int kFluidCarbonDioxide = 31;
inline constexpr int kFluidHydrogenSulfide = 32;
inline constexpr int kFluidMethane = 101;
inline constexpr int kFluidEthane = 102;
// The alcohols: methanol 500, ethanol 501, the propanols and butanols up to 507.
inline constexpr int kFluidMethanol = 500;
inline constexpr int kFluidEthanol = 501;
inline constexpr int kFluidLastAlcohol = 507;

// Ordinary or heavy water, the two fluids with ice phases and melting lines of their own.
constexpr bool is_water_code(int code) { return code == kFluidWater || code == kFluidHeavyWater; }

}  // namespace valmeko
