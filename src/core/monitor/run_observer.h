#pragma once
// What happens to a channel's run, told to whoever keeps runs beyond the window (the journals):
// a run starts in a new window, the recording tick has put a sample into it, or the run ends
// (an idle frame, a lost link, RUN switched off, a full list, or a change straight to the other
// mode, which starts a new run). GUI thread, called by RunTracker.

namespace volt {

class GraphWindowOps;

class RunObserver {
  public:
    virtual ~RunObserver() = default;
    virtual void RunStarted(int channel, GraphWindowOps& window) = 0;
    // After the sample and the run's identity and limits are in the window's document.
    virtual void SampleRecorded(int channel, GraphWindowOps& window) = 0;
    // The window holds the whole run; no sample follows.
    virtual void RunEnded(int channel, GraphWindowOps& window) = 0;
};

}  // namespace volt
