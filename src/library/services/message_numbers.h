#pragma once
// Names of the library's error and warning numbers, each beside the words the
// message table gives it (or what it means where the table has no text).
// Code that registers, returns or tests one of these numbers uses its name.
//
// Sign: a positive number is an error, a negative one a warning. A name holds
// the number as the library usually reports it:
// - a number reported only as a warning has a negative name
//   (kReferenceFileMissing = -101);
// - a number reported as an error or as a warning for the same event has one
//   name holding the positive number, and the warning is written -kName
//   (kQualityOutOfRange = 19: error 19, warning -19);
// - where the error and the warning of one magnitude tell different events,
//   each has its own name (kFileOpenFailed = 101, kReferenceFileMissing = -101).
// A few numbers are internal codes that no message text describes; their
// comment says so.
//
// Below the numbers, the boundaries that callers test and small predicates
// over them.

namespace valmeko {

// No message: ERRSET with it clears the error record (or, with the recall
// marker, hands back the pending error).
inline constexpr int kNoError = 0;

// --- Range check of a state against the limits of the models (numbers 1-16).
// The check adds the code of each violated quantity; the sum is negative when
// every violation is only a warning (then -1 and -4 have warning texts).
// "Temperature above 1.5x(upper limit)" / "below triple-point or minimum
// temperature" / warning "Temperature above upper limit"
inline constexpr int kTemperatureOutOfRange = 1;
// "Density below zero" / "below triple-point vapor density" / "above upper limit"
inline constexpr int kDensityOutOfRange = 2;
// "Pressure below zero" / "above melting pressure" / "above 2x(upper limit)" /
// warning "Pressure above upper limit"
inline constexpr int kPressureOutOfRange = 4;
// "Compositions out of range, xsum = ..."
inline constexpr int kCompositionOutOfRange = 8;
// "Inputs are within the solid phase" (water)
inline constexpr int kInSolidPhase = 16;

// --- Flash inputs and reference states (numbers 17-29).
// "Input value of ... for ... is outside limits" (-17: outside the two-phase
// region, the saturated state returned)
inline constexpr int kInputOutsideLimits = 17;
// "Input quality is out of range (quality must be between 0 and 1)"; -19
// "Input quality out of range."
inline constexpr int kQualityOutOfRange = 19;
// "[SETUP warning 22] Minimum temperature ... greater than IIR reference temperature"
inline constexpr int kMinimumAboveIirReference = 22;
// "[SETUP warning 23] Critical temperature ... less than IIR reference temperature"
inline constexpr int kCriticalBelowIirReference = 23;
// "[SETUP warning 24] Minimum temperature ... greater than ASHRAE reference temperature"
inline constexpr int kMinimumAboveAshraeReference = 24;
// "[SETUP warning 25] Critical temperature ... less than ASHRAE reference temperature"
inline constexpr int kCriticalBelowAshraeReference = 25;
// "[SETUP warning 26] Minimum temperature ... greater than boiling point temperature"
inline constexpr int kMinimumAboveBoilingPoint = 26;
// "Cannot apply reference state (DEF) at a specified mixture composition ..."
inline constexpr int kMixtureDefaultReferencesDiffer = -28;
// "Reference state not found, default reference state will be used."
inline constexpr int kReferenceStateNotFound = -29;

// --- Saturation bounds of the caloric saturation routines (numbers 54-68).
// "[SATH error 54] Enthalpy below triple-point value"
inline constexpr int kEnthalpyBelowTriplePoint = 54;
// "[SATH error 55] Enthalpy greater than maximum value"
inline constexpr int kEnthalpyAboveMaximum = 55;
// "[SATH error 56] Enthalpy greater than triple point value" (vapour side)
inline constexpr int kEnthalpyAboveTriplePoint = 56;
// "[SATS error 66] Entropy below minimum entropy"
inline constexpr int kEntropyBelowMinimum = 66;
// "[SATS error 67] Entropy greater than maximum entropy"
inline constexpr int kEntropyAboveMaximum = 67;
// "[SATS error 68] Entropy less than triple point entropy"
inline constexpr int kEntropyBelowTriplePoint = 68;

// --- Transport ranges (numbers 73-76).
// "[TRNECS error 73] One or more inputs are out of bounds for the ECS transport model."
inline constexpr int kEcsInputsOutOfBounds = 73;
// "[TRNPRP error 74] Inputs to the viscosity and thermal conductivity correlations are out of range."
inline constexpr int kTransportInputsOutOfRange = 74;
// "Inputs to the viscosity correlation are out of range" (error 75, warning -75)
inline constexpr int kViscosityInputsOutOfRange = 75;
// "Inputs to the thermal conductivity correlation are out of range" (76, -76)
inline constexpr int kConductivityInputsOutOfRange = 76;

// --- Set-up: fluid and mixture files, models (numbers 101-119).
// "Error in opening mixture file" / "Error in opening file for component ..."
inline constexpr int kFileOpenFailed = 101;
// "[SETUP warning -101] Error in opening fluid file for component ..., which
// may be required for the calculation of transport properties"
inline constexpr int kReferenceFileMissing = -101;
// "[SETUP error 102] Error in file or premature end of file ..."
inline constexpr int kFileError = 102;
// "[SETMIX warning -102] The mixture file contains updated parameters, which have been ignored."
inline constexpr int kMixtureUpdatesIgnored = -102;
// "[SETUP warning -103] The HMX.BNC file may contain data that cannot be read by this version ..."
inline constexpr int kMixtureFileNewerVersion = -103;
// "[VALMEKO error 104] No fluid files have been loaded."
inline constexpr int kNoFluidsLoaded = 104;
// "[TPFLSH error 106] no fluid is set up": a property call before a
// successful SETUP (none made, or the last one failed)
inline constexpr int kNoFluidSetUp = 106;
// "[SETUP error 105] Selected equation ... not found for component ..."
inline constexpr int kModelNotFound = 105;
// "[SETUP warning -105] Must use routine SETREF for (OTH) reference state choice ..."
inline constexpr int kOtherReferenceNeedsSetref = -105;
// "[SETUP error 107] Ideal-gas heat capacity equation not found for component ..."
inline constexpr int kIdealGasModelNotFound = 107;
// "[SETUP warning -107] Unknown model ... encountered in file for component ..."
inline constexpr int kUnknownModelInFile = -107;
// "[SETAGA error 108] Not all requested fluids are available in AGA8 ..."
inline constexpr int kAga8FluidMissing = 108;
// "Insufficient fluid names" / "Too many fluid names"
inline constexpr int kFluidNameCount = 109;
// "[SETHMX error 112] Mixture file does not match model."
inline constexpr int kMixtureFileModelMismatch = 112;
// "Number of components out of bounds."
inline constexpr int kComponentCountOutOfBounds = 113;
// "[SETUP error 114] Number of components does not match value sent to SETMOD."
inline constexpr int kComponentCountMismatch = 114;
// "[SETUP warning -114] Entry of "Air" for fluid name is ambiguous ..."
inline constexpr int kAirNameAmbiguous = -114;
// "[SETFEQ error 116] Insufficient terms in EOS for component ..."
inline constexpr int kTooFewEosTerms = 116;
// "Estimation of mixing parameters is not possible ..." / "Mixture data have
// not been fitted for one or more binary pairs ..." (117, warning -117)
inline constexpr int kMixingParametersMissing = 117;
// "Error in reading mixture file ..."
inline constexpr int kMixtureFileReadError = 118;
// "[SETREF error 119] Convergence failure in calculating reference state ..."
inline constexpr int kReferenceStateNotConverged = 119;

// --- Saturation and iterations (numbers 121-192).
// "Temperature input is greater than the critical or maxcondentherm temperature"
inline constexpr int kTemperatureAboveCritical = 121;
// "[SATT error 124] Iteration for saturation state did not converge for T = ..."
inline constexpr int kSaturationAtTNotConverged = 124;
// "Pressure input to saturation routine is greater than critical or maxcondentherm pressure"
inline constexpr int kPressureAboveCritical = 141;
// "Input values for pseudo-pure fluid are two-phase; the full mixture model must be used ..."
inline constexpr int kPseudoPureTwoPhase = 142;
// "Input value equal to or less than zero."
inline constexpr int kInputNotPositive = 143;
// "[SATP error 144] Iteration for saturation state did not converge for P = ..."
inline constexpr int kSaturationAtPNotConverged = 144;
// "Input value of ... is not a finite number."
inline constexpr int kInputNotFinite = 145;
// "The Peng-Robinson attraction parameter exceeds its cut-off at T = ..."
inline constexpr int kPengRobinsonCutoff = -146;
// "Iteration failed to converge."
inline constexpr int kIterationNotConverged = 151;
// "[SATTP error 156] Probable Type III mixture with no liquid solution"
inline constexpr int kTypeThreeNoLiquid = 156;
// "Wrong input value for ..."
inline constexpr int kWrongInputValue = 159;
// "[SATD error 160] Iteration for saturation state did not converge for D = ..."
inline constexpr int kSaturationAtDNotConverged = 160;
// "[SATGV error 172] vf greater than 1 or less than 0."
inline constexpr int kVapourFractionOutOfRange = 172;
// "Method not yet implemented for ..."
inline constexpr int kMethodNotImplemented = 175;
// "[SATH error 181] Iteration for saturation state did not converge for h = ..."
inline constexpr int kSaturationAtHNotConverged = 181;
// "Derivative not available."
inline constexpr int kDerivativeNotAvailable = 191;
// "[SATS error 192] Iteration for saturation state given entropy did not converge ..."
inline constexpr int kSaturationAtSNotConverged = 192;

// --- Density solver and flashes (numbers 201-290).
// "[TPRHO error 201] Illegal input to TPRHO (kph <= 0); use TPFLSH instead."
inline constexpr int kDensityPhaseIllegal = 201;
// "[TPRHO error 202] Liquid iteration has not converged for T = ... and P = ..."
inline constexpr int kLiquidDensityNotConverged = 202;
// "[TPRHO error 203] Vapor iteration has not converged for T = ... and P = ..."
inline constexpr int kVapourDensityNotConverged = 203;
// "Density or pressure equal to or less than zero, no solution available."
inline constexpr int kNonPositiveDensityOrPressure = 207;
// "Single-phase iteration has not converged for D = ..."
inline constexpr int kSinglePhaseAtDNotConverged = 208;
// "The density is a liquid's at two temperatures at this pressure, and the
// warmer is superheated, no stable state ..." (water below its density maximum)
inline constexpr int kOnlySuperheatedLiquidRoot = 209;
// "The state lies inside the loop of the equation of state above the
// critical temperature ..., no stable single phase" (a pure fluid whose
// equation's own critical point lies above its file's)
inline constexpr int kInsideEquationLoop = 210;
// "Density iteration did not converge; ..."
inline constexpr int kDensityNotConverged = 213;
// "Supercritical density iteration did not converge; ..."
inline constexpr int kSupercriticalDensityNotConverged = 215;
// "Bubble point calculation did not converge; ..."
inline constexpr int kBubblePointFailed = 223;
// "Dew point calculation did not converge; ..."
inline constexpr int kDewPointFailed = 224;
// "2-phase iteration did not converge."
inline constexpr int kTwoPhaseNotConverged = 226;
// "Saturation state routine failed to converge and thus the phase is unknown ..."
inline constexpr int kPhaseUnknown = -235;
// "No root exists in the liquid phase for the input temperature ..."
inline constexpr int kNoLiquidRoot = 238;
// "Two solutions exist for the input values; the higher density root has been calculated."
inline constexpr int kHigherDensityRootTaken = -238;
// "Two solutions exist for the input values; the lower density root has been calculated."
inline constexpr int kLowerDensityRootTaken = -239;
// "Single-phase iteration did not converge for ... and ..."
inline constexpr int kSinglePhaseFlashNotConverged = 248;
// "[HSFLSH error 260] h-s inputs are two-phase or out of bounds ..."
inline constexpr int kEnthalpyEntropyUnsolved = 260;
// "[MELTT warning -271] The properties returned from the melting line routines
// for mixtures are NOT based on actual mixture data."
inline constexpr int kMixtureMeltingEstimated = -271;
// "[PHIDERVPR error 290] V+vtrans < b"
inline constexpr int kVolumeBelowCovolume = 290;

// --- Mixture critical points and splines (numbers 301-362).
// "Mixing rule not found for i,j."
inline constexpr int kMixingRuleNotFound = 301;
// "Compositions are not identical to that used in the call to SATSPLN." (311, -311)
inline constexpr int kCompositionNotSplined = 311;
// "sum(z)=0"
inline constexpr int kZeroComposition = 312;
// "Coefficients are not available for critical line calculations ..." (an
// estimate follows; see IsCriticalEstimate)
inline constexpr int kNoCriticalLineCoefficients = 313;
// "Failed to find critical point from splines, estimated values ..."
inline constexpr int kCriticalFromSplinesFailed = 314;
// "The mixture may not have a critical point, the maximum saturation temperature was returned."
inline constexpr int kNoCriticalPoint = 315;
// "The true critical point is unknown.  Estimated values based on previous fits ..."
inline constexpr int kCriticalPointEstimated = -316;
// "Mixture appears to be Type III because the critical point, maximum temperature, and maximum ..."
inline constexpr int kAppearsTypeThree = 317;
// "Mixture is most likely Type III as indicated by previous fits of the critical line. ..."
inline constexpr int kLikelyTypeThree = 318;
// "These values for the critical point come from the predefined *.MIX file. ..."
inline constexpr int kCriticalPointFromMixFile = -319;
// "No solution."
inline constexpr int kNoSolution = 321;
// "Splines not available for saturation calculations."
inline constexpr int kSplinesNotAvailable = 331;
// "[SATGUESS error 332] Initialize variable d72l first before calling SATGUESS."
inline constexpr int kSplineGuessNotReady = 332;
// "[SATSPLN error 355] Spline routine failed."
inline constexpr int kSplineFailed = 355;
// "[MAXT warning -361] Maximum temperature not known."
inline constexpr int kMaxTemperatureUnknown = -361;
// "[MAXP warning -362] Maximum pressure not known."
inline constexpr int kMaxPressureUnknown = -362;

// --- Models and transport (numbers 501-561).
// "Equation not available."
inline constexpr int kEquationNotAvailable = 501;
// "Unknown model specified: ..."
inline constexpr int kUnknownModel = 502;
// "Two solutions exist for the input property, the higher pressure state has been returned."
inline constexpr int kHigherPressureStateTaken = -503;
// "Unknown model type specified: ..."
inline constexpr int kUnknownModelType = 504;
// "[TRNECS warning -508] Invalid region for viscosity of reference fluid 1."
inline constexpr int kReferenceViscosityRegion = -508;
// "[TRNPRP warning -510] Pure fluid correlation out of range; attempted to use
// ECS method, it generated error: ..." (returned as +510 when that failed too)
inline constexpr int kEcsFallbackFailed = 510;
// "[TRNPRP error 512] Pure fluid correlation for the reference fluid was not loaded ..."
inline constexpr int kReferenceCorrelationMissing = 512;
// "[SURFT error 517] CRITF did not converge."
inline constexpr int kSurfaceTensionCriticalFailed = 517;
// "[SURFT error 518] Surface tension calculations for mixtures with water or
// alcohols are not currently supported."
inline constexpr int kSurfaceTensionMixtureUnsupported = 518;
// "[TRNPRP error 540] Transport equations are not available for one or more of the fluids."
inline constexpr int kTransportNotAvailable = 540;
// "[TRNPRP error 541] ... not available for mixtures with water at molar concentrations greater ..."
inline constexpr int kTransportWaterMixture = 541;
// "[TRNPRP error 542] ... not available for mixtures with alcohols."
inline constexpr int kTransportAlcoholMixture = 542;
// "[TRNPRP error 543] ... not available for the ammonia/water mixture."
inline constexpr int kTransportAmmoniaWater = 543;
// No message text: the conformal-state residual part or compressibility
// factor passed 1e10 (the state is unusable).
inline constexpr int kConformalStateDiverged = 555;
// "2-D Newton-Raphson method for conformal temperature and density did not converge ..."
inline constexpr int kConformalStateNotConverged = -558;
// "[TCXM1C warning -560] Pure fluid is exactly at the critical point; thermal conductivity is infinite."
inline constexpr int kConductivityAtCriticalPoint = -560;
// "[TRNPRP error 561] Pure fluid correlation produced an erroneous value ..."
inline constexpr int kTransportValueErroneous = 561;

// --- Units, numerics, spinodals, heating values (numbers 601-691).
// "Invalid input: ..."
inline constexpr int kInvalidInput = 601;
// "[UNITCONV error 610] Requested unit is not available or array indices are out of bounds."
inline constexpr int kUnitNotAvailable = 610;
// "[UNITCONV error 611] Molar mass required for conversion or input value is zero."
inline constexpr int kMolarMassRequired = 611;
// No message text: the linear solver met a singular or invalid system.
inline constexpr int kLinearSystemFailed = 621;
// "[CSPLNVAL error 631] No data have been saved."
inline constexpr int kNoSplineData = 631;
// "Iteration for spinodal did not converge for T = ..."
inline constexpr int kSpinodalNotConverged = 633;
// "Spinodal not found, point of zero curvature returned."
inline constexpr int kSpinodalNotFound = -638;
// "Heating values are not available for all species in the mixture."
inline constexpr int kHeatingValueMissing = 662;
// "[SPECIES error 664] Unknown species in chemical formula."
inline constexpr int kUnknownSpecies = 664;
// "[SPECIES error 665] Error in chemical formula."
inline constexpr int kFormulaError = 665;
// "[FITL error 679] Invalid inputs."
inline constexpr int kFitInputsInvalid = 679;
// "[RPNEQN error 691] Error in setup of reverse Polish notation equations: ..."
inline constexpr int kEquationTextError = 691;

// --- State check (numbers 700-720, either sign): "State appears to be
// two-phase: ..." followed by the reason. A positive number is an error, a
// negative one a warning; the name holds the magnitude.
// "Density is between ancillary values."
inline constexpr int kBetweenAncillaryDensities = 700;
// "State is deep within 2-phase boundary."
inline constexpr int kDeepInTwoPhase = 701;
// "dP/dD is negative."
inline constexpr int kNegativePressureSlope = 702;
// "dD/dT is positive."
inline constexpr int kPositiveDensitySlope = 703;
// "d^2(P)/dTdD is negative."
inline constexpr int kNegativeCrossDerivative = 704;
// "d(Cv)/dT is positive." (a warning, -705)
inline constexpr int kCvRisesWithTemperature = 705;
// "Cv is negative."
inline constexpr int kNegativeCv = 706;
// "d^2(T)/dPdD is positive."
inline constexpr int kPositiveTemperatureCrossDerivative = 707;
// "Residual energy is positive."
inline constexpr int kPositiveResidualEnergy = 708;
// No message text: the state check's place for a test that always passes (never reported).
inline constexpr int kUnusedStateCheck = 709;
// "d(ln(P))/d(ln(D)) is positive." (a warning, -710)
inline constexpr int kPositiveLogPressureSlope = 710;
// "Pressure is negative." (a warning, -711)
inline constexpr int kNegativePressureState = 711;

// --- The text-driven interface (numbers 801-854).
// "[VALMEKO error 801] Invalid input."
inline constexpr int kInvalidCallInput = 801;
// "[VALMEKO error 802] TH or TE inputs require a third input to specify which solution ..."
inline constexpr int kRootChoiceRequired = 802;
// "[VALMEKO warning -803] The maximum density of the equation of state does not
// occur at the maximum pressure ..."
inline constexpr int kMaxDensityNotAtMaxPressure = -803;
// "Component number out of range." (error 804, warning -804)
inline constexpr int kComponentNumberOutOfRange = 804;
// "The composition of the mixture does not sum to one ..."
inline constexpr int kCompositionSumNotOne = 805;
// "[VALMEKO warning -806] No output string was requested even though an input string was specified."
inline constexpr int kNoOutputRequested = -806;
// "[VALMEKO warning -807] An input string is required for the requested output string."
inline constexpr int kInputStringRequired = -807;
// "[VALMEKO warning -808] Fluids strings should not be sent in the same command while setting flags."
inline constexpr int kFluidsWithFlags = -808;
// "The AGA8 and GERG08 models cannot be simultaneously active - no change was made."
inline constexpr int kAga8AndGergActive = 809;
// "One or more of the input properties is not thermophysically defined for
// two-phase states ..." (error 810 alone, else warning -810)
inline constexpr int kNotDefinedForTwoPhase = 810;
// "[GETENUM error 811] Input string not recognized: ..."
inline constexpr int kStringNotRecognised = 811;
// "[VALMEKO error 812] The input code Q is invalid because it is not always
// clear if the value is given on a mass or molar basis ..."
inline constexpr int kQualityBasisUnclear = 812;
// "[VALMEKO error 813] The input composition must match that of the predefined mixture ..."
inline constexpr int kCompositionNotOfMixture = 813;
// "The composition of the mixture holds a negative mole fraction."
inline constexpr int kNegativeMoleFraction = 814;
// "[ALLPROPS warning -851] Number of inputs exceeds length of output array."
inline constexpr int kMoreInputsThanOutputs = -851;
// "[ALLPROPS warning -852] Additional properties are included in the output array ..."
inline constexpr int kExtraPropertiesInOutput = -852;
// "[ALLPROPS error 853] Unknown parameter: ..."
inline constexpr int kUnknownParameter = 853;
// "[ALLPROPS error 854] One or more properties cannot be calculated for mixtures."
inline constexpr int kNotForMixtures = 854;
// Text of the property list itself: "State is single phase, quality not calculated"
inline constexpr int kQualityNotCalculated = -998;
// No message text: what the flag setter returns for "NAN" or a keyword it does
// not know; a merged result drops it.
inline constexpr int kFlagNotSet = -999;

// --- Files, pair parameters and models set by call (numbers 901-912).
// "[SETUP error 901] The file name ... is no longer valid, please use ... instead."
inline constexpr int kFileNameRetired = 901;
// "A pure fluid is currently in use. This subroutine is valid only for mixtures."
inline constexpr int kPureFluidInUse = 902;
// "[SETKTV error 903] Binary parameters for i=j cannot be changed, or component
// number is greater than number of components."
inline constexpr int kPairNotChangeable = 903;
// "[SETKTV error 904] Fluid order is backwards than that in the HMX.BNC file. ..."
inline constexpr int kPairOrderReversed = 904;
// "Binary interaction parameters are not presently available for this mixture ..."
inline constexpr int kNoPairParameters = -905;
// "[READFLUIDSTRING error 906] Error in input string."
inline constexpr int kFluidStringError = 906;
// "[SETUP error 907] Old HMX.BNC file found, please obtain a new file ..."
inline constexpr int kOldMixtureFile = 907;
// "[SETHMX error 908] Wrong components; model TR1 valid for ammonia + water only."
inline constexpr int kWrongComponentsForModel = 908;
// "[SETFLD error 911] Hash number must be exactly eight characters long."
inline constexpr int kBadHashLength = 911;
// "[SETMOD warning -912] Models specified by a call to SETMOD will not be
// active till the next call to SETUP."
inline constexpr int kModelsWaitForSetup = -912;

// No message text: a failure that a routine reports to its caller alone (an
// unusable state, a start that did not hold, an uncomputable property); the
// caller registers its own message or falls back.
inline constexpr int kFailedWithoutMessage = 999;

// --- Sub-codes (ERRSET's second argument) that hold for every number.
// Most sub-codes choose among the texts of one number; these two make any
// number's message the generic "[tag warning n] text2" or "[tag error n]
// text2", so that the caller's second text is the whole message body.
inline constexpr int kGenericWarningSubcode = 777;
inline constexpr int kGenericErrorSubcode = 888;

// --- Boundaries that callers test.
// Numbers from 100 on stop the call: its outputs are not a result, and the
// library's own callers do not go on with them. Below 100 are the range-check,
// flash-input and saturation-bound numbers, after which an inner step's caller
// may go on (a public routine that reports one may still have refused the
// state). No routine returns 100 itself, so "ierr > 99" and "ierr >= 100" agree.
inline constexpr int kFirstStoppingError = 100;
// Numbers from 201 on are failures of the density solver, the flashes and the
// routines above them; 100-200 are set-up, input and saturation failures. The
// look-up table's temperature search keeps a flash state that ends with one
// of those.
inline constexpr int kFirstDensityError = 201;
// Critical-point numbers from 313 to 330 come with estimated values that a
// caller may use.
inline constexpr int kFirstCriticalEstimate = kNoCriticalLineCoefficients;
inline constexpr int kLastCriticalEstimate = 330;
// The state-check numbers, of either sign.
inline constexpr int kFirstStateCheck = kBetweenAncillaryDensities;
inline constexpr int kLastStateCheck = 720;
// The largest sum of the range check without the solid phase.
inline constexpr int kAnyLimitButSolid =
    kTemperatureOutOfRange + kDensityOutOfRange + kPressureOutOfRange + kCompositionOutOfRange;

// ierr is an error that stops the call (not a warning, not a number below 100).
constexpr bool StopsTheCall(int ierr) { return ierr >= kFirstStoppingError; }
// ierr is an error of any kind (a warning or no error is not).
constexpr bool IsError(int ierr) { return ierr > 0; }
// ierr is an estimate of the critical point (see kFirstCriticalEstimate).
constexpr bool IsCriticalEstimate(int ierr) {
  return ierr >= kFirstCriticalEstimate && ierr <= kLastCriticalEstimate;
}
// ierr is a state-check number, error or warning.
constexpr bool IsStateCheck(int ierr) {
  return (ierr >= kFirstStateCheck && ierr <= kLastStateCheck) ||
         (ierr >= -kLastStateCheck && ierr <= -kFirstStateCheck);
}

}  // namespace valmeko
