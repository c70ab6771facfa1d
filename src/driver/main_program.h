#pragma once
// The program's entry: prepares the working files of a run, reads the
// refrigerant look-up table, loads the refrigerant into the property library,
// fills the composition and critical-point blocks and runs the driver.
//
// All paths are relative to the working folder, which must hold the folders
// "diag", "table", "hx" and "results", and may hold "fluids".
namespace condenser {

// Runs the whole program once: the steps below in order, then HXDRV and the
// closing lines. Every error stop ends the run with a non-zero exit status.
void MAINPG();

// Prints the configuration of the look-up table and waits for the user.
// Nothing in the program calls it.
void SHOWCFG();

// The steps of MAINPG, in order.

// Removes "VESK.RES" from the working folder, sets the run mode and the
// message-copy switch, makes the folders "results" and "diag" when they are
// missing, replaces the result files of an earlier run by the not-completed
// placeholders, and recreates "diag\diag.res" with its first line; the file
// stays open in DIAGFILES for the whole run. The flow-pattern model's debug
// file of an earlier run is closed, so that this run makes its own. A folder
// or the diagnostic file that cannot be made stops the run.
void start_working_files();

// Checks that "table\TABLE.VSK" exists (else a message, a pause and an error
// stop), reads it with LUTRD and sets the table switch: 1, or the integer in
// "table\usetable.txt" when that file exists.
void read_lookup_table();

// Sets the table switch IUSETB: 1, or the integer on the first line of
// "table\usetable.txt" when that file exists (a line without an integer is
// reported and stops the run).
void read_table_switch();

// Finds the fluid files "<name>.fld" of the table's components (the case's
// "fluids", else those beside the program: fluid_folders.h), stops naming every
// place searched when no place holds them all, loads them with the mixture
// file "HMX.bnc" of the same place and the reference state "ASH", and fills XMOLE, WMIX, WM and the critical
// point. A SETUP result that leaves the fluids loaded (a warning, or an error
// such as 22-26, 117, 119 or 901 after which the library falls back) is shown
// on the console, noted in the diagnostic file, and the run goes on; only a
// load that left nothing loaded stops the run with its message on the console
// and in the diagnostic file.
void load_refrigerant();

}  // namespace condenser
