#pragma once
// What the port search tells the layer above about ports it may not open: a charger behind a
// device the user has no permission for would otherwise never appear, without a word why.

#include <string>

namespace volt {

class PortAccessSink {
  public:
    virtual ~PortAccessSink() = default;
    // A listed port is there but this user may not open it. Told once per port until a link is
    // made; the search skips the port as it skips any other that fails the probe.
    virtual void PortAccessDenied(const std::string& port) = 0;
    // A link was made after a denial was told: what was told no longer stands in the way.
    virtual void PortAccessCleared() = 0;
};

}  // namespace volt
