#pragma once
// What a chart keeps per text and font between paintings (text widths, text stamps): per
// thread, for the few fonts in use at a resolution and with render hints, a bounded table each.
// The oldest font goes first; a full table starts afresh.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace volt {

template <typename Value>
class PerFontCache {
  public:
    static constexpr std::size_t kFonts = 8;
    static constexpr qsizetype kTextsPerFont = 512;

    // The values of one font by text.
    class Texts {
      public:
        [[nodiscard]] const Value* Find(const QByteArray& text) const {
            const auto known = values_.constFind(text);
            return known != values_.cend() ? &*known : nullptr;
        }
        const Value& Add(const QByteArray& text, Value value) {
            if (values_.size() >= kTextsPerFont) {
                values_.clear();
            }
            return *values_.insert(text, std::move(value));
        }

      private:
        QHash<QByteArray, Value> values_;
    };

    // The table of the painter's font, resolution and render hints.
    Texts& For(const QPainter& painter) {
        const QFont& font = painter.font();
        const QPaintDevice* device = painter.device();
        const int dpiX = device != nullptr ? device->logicalDpiX() : 0;
        const int dpiY = device != nullptr ? device->logicalDpiY() : 0;
        const QPainter::RenderHints hints = painter.renderHints();
        auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& entry) {
            return entry->DpiX == dpiX && entry->DpiY == dpiY && entry->Hints == hints &&
                   entry->Font == font;
        });
        if (found == fonts_.end()) {
            if (fonts_.size() == kFonts) {
                fonts_.erase(fonts_.begin());
            }
            fonts_.push_back(std::make_unique<Entry>(Entry{font, dpiX, dpiY, hints, {}}));
            found = fonts_.end() - 1;
        }
        return (*found)->Values;
    }

  private:
    struct Entry {
        QFont Font;
        int DpiX = 0;
        int DpiY = 0;
        QPainter::RenderHints Hints;
        Texts Values;
    };
    std::vector<std::unique_ptr<Entry>> fonts_;
};

}  // namespace volt
