/*
 * Holds a graph window's sample list and its cursors. The constructor makes the permanent head
 * node, AppendSampleNode grows the list at ListTail and publishes each node with a release store,
 * NavigateTo moves CurrentSample along Prev and Next, and the destructor frees the chain. The
 * title helpers convert between UTF-8 and the header's Windows-1252 bytes.
 */
#include "graph/graph_document.h"

#include <algorithm>
#include <new>

#include "common/cp1252.h"

namespace volt {

// ExportCursor, CurrentSample and ListTail all start on the head node, so a new document is an
// empty list whose tail has TimeIndex 0.
GraphDocument::GraphDocument() : ListHead(new SampleRecord{}) {
    ExportCursor = ListHead;
    CurrentSample = ListHead;
    ListTail = ListHead;
    for (auto& live : SeriesLive) {
        // Relaxed stores are enough here because the document is still being constructed and no
        // refill can see it yet.
        live.store(kFlagOn, std::memory_order_relaxed);
    }
}

GraphDocument::~GraphDocument() {
    SampleRecord* node = ListHead;
    while (node != nullptr) {
        // A relaxed load is enough here because the owner joins every refill before destroying the
        // document.
        SampleRecord* next = node->Next.load(std::memory_order_relaxed);
        delete node;
        node = next;
    }
}

bool NavigateTo(GraphDocument& document, std::int32_t timeIndex) noexcept {
    SampleRecord* node = document.CurrentSample;
    // The walk steps forward only when the target lies after the current node and steps back
    // otherwise, so looking up a nearby time takes a few steps instead of a walk from the head.
    if (node->TimeIndex < timeIndex) {
        while (node->TimeIndex != timeIndex) {
            SampleRecord* next = node->Next.load(std::memory_order_acquire);
            if (next == nullptr) {
                break;
            }
            node = next;
        }
    } else {
        while (node->TimeIndex != timeIndex && node->Prev != nullptr) {
            node = node->Prev;
        }
    }
    document.CurrentSample = node;
    return node->TimeIndex == timeIndex;
}

void SetTitle(GraphDocument& document, std::string_view cp1252Text) noexcept {
    auto& title = document.Header.Title;
    const std::size_t count = std::min(cp1252Text.size(), kTitleMaxChars);
    // The fill writes zeros from the end of the copied bytes to the end of Title.
    std::fill(std::copy_n(cp1252Text.begin(), count, title.begin()), title.end(), '\0');
}

void SetTitleUtf8(GraphDocument& document, std::string_view utf8Text) {
    SetTitle(document, Utf8ToCp1252(utf8Text));
}

std::string TitleUtf8(const GraphDocument& document) {
    return Cp1252ToUtf8(TitleText(document.Header));
}

SampleRecord* AppendSampleNode(GraphDocument& document, const SampleValues& values) noexcept {
    SampleRecord* tail = document.ListTail;
    auto* node = new (std::nothrow) SampleRecord{};
    if (node == nullptr) {
        return nullptr;
    }
    // Numbering follows the tail: a tail at 41 gives 42, and the first append after the head gives
    // 1.
    node->TimeIndex = tail->TimeIndex + 1;
    node->Prev = tail;
    node->Voltage = values.Voltage;
    node->Current = values.Current;
    node->Capacity = values.Capacity;
    node->Temperature = values.Temperature;
    node->Cells = values.Cells;
    // Published last: a walker that sees the link sees the whole node.
    tail->Next.store(node, std::memory_order_release);
    // ListTail moves only after the link is published, and only the GUI thread reads it.
    document.ListTail = node;
    return node;
}

}  // namespace volt
