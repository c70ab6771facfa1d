#pragma once
// The look-up table builder and its configuration dialog. Nothing in the
// simulation calls them; the program table_builder runs the dialog in a case
// folder.
namespace condenser {

// Where the builder writes the table: the file the simulation reads.
inline constexpr const char* kBuiltTableFile = "table\\TABLE.VSK";

// Runs the configuration dialog on the console, updates TABLEHDR, builds the
// table (LUTBLD) and sets IUSETB to 1. A refrigerant of more components than
// a table carries is refused before the dialog asks anything.
void LUTCFG();

// The same dialog with IFLAG in place of IUSETB (0: no table in use), with the
// same refusal; it neither builds the table nor changes IUSETB.
void LUTCFG2(int IFLAG);

// Computes every node of the table described by TABLEHDR for XMOLE with the
// property library and writes the complete table (head titles, nodes and the
// tail with the fluid names) to "table\TABLE.VSK". A grid spanning the critical
// pressure gains a row at the critical pressure. A refrigerant of more
// components than a table carries, a grid the reader would refuse (see
// table_grid_problem) and a file that cannot be written stop the program with
// a console message and the error status, before anything is written.
void LUTBLD();

// Stops the program with a console message and the error status when the
// refrigerant (NC of HOSTNC) has more components than a table carries.
void refuse_components_beyond_the_table();

}  // namespace condenser
