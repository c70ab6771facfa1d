#pragma once
// The result files of a run before the coil is simulated: the not-completed
// notice in both summaries and the zero frame of the per-tube table, so that
// a run that stops early leaves them behind.
namespace condenser {

// Writes NOTDONE into "results\SI.RES" and "results\BT.RES" and the HXTAB0
// frame of coil slot 2 into "results\VESK.RES" (each created when absent).
// A file that cannot be written is reported on the console and stops the run.
void write_result_placeholders();

// The same placeholders written when a run starts, before any input is read
// (the frame then has no tube lines), so that the result files of an earlier
// run cannot pass for this run's, however early the run stops. Files that
// cannot be written are skipped: a missing "results" folder is reported when
// the driver writes the placeholders again.
void mark_results_not_completed();

}  // namespace condenser
