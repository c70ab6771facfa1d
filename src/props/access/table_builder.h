#pragma once
// The look-up table builder and its configuration dialog. Nothing in the
// simulation calls them; the program table_builder runs the dialog in a case
// folder.
namespace condenser {

// Where the builder writes the table: the file the simulation reads.
inline constexpr const char* kBuiltTableFile = "table\\TABLE.VSK";

// Runs the configuration dialog on the console, updates TABLEHDR, builds the
// table (LUTBLD) and sets IUSETB to 1.
void LUTCFG();

// The same dialog with IFLAG in place of IUSETB (0: no table in use); it
// neither builds the table nor changes IUSETB.
void LUTCFG2(int IFLAG);

// Computes every node of the table described by TABLEHDR for XMOLE with the
// property library and writes the complete table (head titles, nodes and the
// tail with the fluid names) to "table\TABLE.VSK". A grid spanning the critical
// pressure gains a row at the critical pressure.
void LUTBLD();

}  // namespace condenser
