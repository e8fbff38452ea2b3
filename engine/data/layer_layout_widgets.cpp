// Painting a layout and making its widgets, on behalf of a layer that binds it.
#include "engine/data/layer_layout.h"

#include <algorithm>

// The layer and widget classes are not part of the build yet; until they are, a layout paints
// nothing and makes no widgets.
void LayerLayout::Measure(Layer* layer) {
  measured_ = true;
}

void LayerLayout::Paint(Layer* layer) {}

void LayerLayout::CreateWidgets(Layer* layer) {
  Measure(layer);
}

bool LayerLayout::ButtonOverlaps(const ButtonLayoutItem* record) const {
  if (record == nullptr) return false;
  for (const auto& item : widgets_) {
    if (item.get() == record || item->type != kButtonItem) continue;
    int left = std::max(record->x, item->x);
    int top = std::max(record->y, item->y);
    int right = std::min(record->x + record->width, item->x + item->width);
    int bottom = std::min(record->y + record->height, item->y + item->height);
    if (left < right && top < bottom) return true;
  }
  return false;
}
