#pragma once
// The last steps of opening a run file, after LoadRunFile has filled a new window's document:
// the four curves are rebuilt from the loaded samples and shown or hidden by their flags, the
// limit buttons follow the loaded limits, and the three limit lines are drawn against them.

namespace volt {

class GraphModel;

// Starts the refills and returns at once; GUI thread.
void FinishOpenedRun(GraphModel& model);

}  // namespace volt
