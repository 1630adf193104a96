#pragma once
// What a graph window needs of the main window that holds it. The main window implements it;
// the graph window never sees the main window's class.

namespace volt {

class CellView;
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
    // The cell view, which the graph windows feed whether it is shown or not.
    [[nodiscard]] virtual CellView& IndividualCells() = 0;
};

}  // namespace volt
