#pragma once
// What a graph window needs of the main window that holds it. The main window implements it;
// the graph window never sees the main window's class.

namespace volt {

class CursorReadoutSink;
class TTMDIForm;

class GraphWindowHost {
  public:
    virtual ~GraphWindowHost() = default;

    // The main window's side of activating a graph window: view buttons, graph commands, the
    // channel and readout of a live window, export and print, the cell-bar type while RUN is off.
    virtual void GraphWindowActivated(TTMDIForm& window) = 0;
    // The user asked to close the window: "Is runing..." while its channel records into it,
    // otherwise the release queue. The close request itself is always refused.
    virtual void GraphWindowCloseRequested(TTMDIForm& window) = 0;
    // No channel refers to the window any more: it stopped taking samples.
    virtual void DetachGraphWindow(const TTMDIForm& window) = 0;
    // The RUN switch: the main window's readout follows a graph cursor only while it is off.
    [[nodiscard]] virtual bool RunEnabled() const = 0;
    // A channel records into the window: it is that channel's live window.
    [[nodiscard]] virtual bool IsLiveWindow(const TTMDIForm& window) const = 0;
    // Where a graph cursor's readout goes besides its window: the cell view and the main window.
    [[nodiscard]] virtual CursorReadoutSink& CursorReadoutTarget() = 0;
};

}  // namespace volt
