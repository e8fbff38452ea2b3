// Painting a layout and making its widgets, on behalf of a layer that binds it. Painting keeps
// no per-layer state; widgets are made anew for every binding layer and belong to it.
#include <algorithm>

#include "engine/base/win_arith.h"
#include "engine/data/layer_layout.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "engine/ui/text_entry.h"

namespace {

// The size an image record measures. The image type is not part of the build yet, so images
// measure 0 by 0 until it is; a record never keeps an undefined size.
void MeasureImage(Layer* layer, int imageId, int* width, int* height) {
  *width = 0;
  *height = 0;
}

}  // namespace

void LayerLayout::Measure(Layer* layer) {
  if (measured_) return;
  measured_ = true;
  for (const auto& item : paint_) {
    int mode = 1;
    if (item->type == kImageItem) {
      MeasureImage(layer, item->id, &item->width, &item->height);
    } else if (item->type == kTextItem) {
      auto* text = static_cast<TextLayoutItem*>(item.get());
      text->width = text->font != nullptr ? text->font->TextWidth(text->display.CStr()) : 0;
      text->height = text->font != nullptr ? text->font->GetHeight() : 0;
      mode = text->align;
    }
    item->BuildTransform(mode);
  }
  // Buttons measure their whole strip, for the overlap test.
  for (const auto& item : widgets_) {
    if (item->type == kButtonItem) MeasureImage(layer, item->id, &item->width, &item->height);
  }
}

void LayerLayout::Paint(Layer* layer) {
  if (layer == nullptr) return;
  for (const auto& item : paint_) {
    const GroupLayoutItem* group = item->group;
    if (!item->visible || (group != nullptr && !group->visible)) continue;
    Transform2D matrix(&item->transform);
    int alpha = item->alpha;
    if (group != nullptr) {
      // The item's own transform first, then its group's.
      group->transform.Multiply(&matrix, item->transform);
      alpha = MulDiv(item->alpha, group->alpha, 255);
    }
    if (item->type == kImageItem) {
      layer->DrawImageTransformed(&matrix, item->id, nullptr, alpha, nullptr);
      continue;
    }
    if (item->type != kTextItem) continue;
    auto* text = static_cast<const TextLayoutItem*>(item.get());
    if (text->font == nullptr || text->display.IsEmpty()) continue;
    const char* display = text->display.CStr();
    if (text->lineHeight > 0 && text->maxWidth > 0 && text->maxHeight > 0) {
      text->font->DrawWrapped(layer, &matrix, text->align, display, text->lineHeight,
                              text->maxWidth, text->maxHeight, false, alpha, 0);
    } else if (text->lineHeight > 0) {
      text->font->DrawLines(layer, &matrix, text->align, display, text->lineHeight, alpha);
    } else {
      text->font->Draw(layer, &matrix, text->align, display, -1, alpha);
    }
  }
}

void LayerLayout::CreateWidgets(Layer* layer) {
  if (layer == nullptr) return;
  Measure(layer);
  bool madeElement = false;
  for (const auto& item : widgets_) {
    switch (item->type) {
      case kTextEntryItem: {
        auto* record = static_cast<TextEntryLayoutItem*>(item.get());
        auto* entry =
            new TextEntry(record->width, record->height, record->maxChars, record->showUnderline);
        layer->AddFocusableChild(entry, record->x, record->y);
        entry->SetId(record->id);
        break;
      }
      default:
        // Sprite animations, effects, particle engines, buttons, check boxes, radio buttons,
        // sliders and list boxes are made here once their classes are part of the build.
        break;
    }
  }
  if (madeElement) layer->SubscribeUpdate(true, false);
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
