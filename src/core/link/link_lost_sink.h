#pragma once
// What the port search tells the layer above when the link is lost (the watchdog ran out): the
// monitor resets both channels, which ends their runs.

namespace volt {

class LinkLostSink {
  public:
    virtual ~LinkLostSink() = default;
    virtual void LinkLost() = 0;
};

}  // namespace volt
