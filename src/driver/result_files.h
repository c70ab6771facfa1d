#pragma once
// The result files of a run: "results\SI.RES" and "results\BT.RES" (the
// summary) and "results\VESK.RES" (the per-tube table). Before the coil is
// simulated they hold placeholders (the not-completed notice, the zero frame);
// after it, the results of this run. A run never leaves a file that looks
// complete beside one it could not write: a result file that cannot be written
// stops the run with the other files put back to placeholders, or removed.
namespace condenser {

// Makes the output folders "results" and "diag" of the case when they are
// missing (a case copied with only "hx" and "table" runs). A folder that
// cannot be made (a file holds its name) stops the run, naming it.
void make_result_folder();
void make_diagnostic_folder();

// Writes NOTDONE into "results\SI.RES" and "results\BT.RES" and the HXTAB0
// frame of coil slot 2 into "results\VESK.RES" (each created when absent).
// A file that cannot be written is removed when it can be, reported on the
// console and the diagnostic file, and stops the run.
void write_result_placeholders();

// The same placeholders written when a run starts, before any input is read
// (the frame then has no tube lines), so that the result files of an earlier
// run cannot pass for this run's, however early the run stops. A file that
// cannot be written is removed instead; one that can be neither is reported
// when the driver writes the placeholders again.
void mark_results_not_completed();

// The results of the completed run: CNSUMM in inch-pound units into
// "results\BT.RES" and in SI units into "results\SI.RES" (the unit flag of
// TABLEHDR gets its value back afterwards), then VSKTAB into
// "results\VESK.RES". All three files are opened before any is written; when
// one cannot be opened or written, all three are put back to placeholders (or
// removed) and the run stops with a message naming that file.
void write_run_results();

}  // namespace condenser
