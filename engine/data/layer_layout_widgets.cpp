// Painting a layout and making its widgets, on behalf of a layer that binds it. Painting keeps
// no per-layer state; widgets are made anew for every binding layer and belong to it.
#include <algorithm>

#include "engine/base/win_arith.h"
#include "engine/data/layer_layout.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "engine/ui/text_entry.h"
#include "graphics/image.h"

namespace {

// The size of a registered image or a packed piece; an image that is not loaded (a manual
// delayed one) measures 0 by 0 rather than anything undefined.
void MeasureImage(Layer* layer, int imageId, int* width, int* height) {
  ImageInfo info;
  layer->GetImageSize(imageId, &info);
  *width = info.width;
  *height = info.height;
}

AnimationEffect* MakeEffect(const AnimationEffectLayoutItem& record, Layer* layer) {
  auto* effect = new AnimationEffect();
  layer->AddElement(effect, true);
  effect->SetPosition(record.x, record.y);
  effect->SetId(record.id);
  effect->SetAlign(record.align, record.alignLocked);
  effect->SetStartDelay(record.startDelayMs);
  switch (record.contentKind) {
    case AnimationEffectLayoutItem::kImageContent:
      effect->SetImage(record.imageId, nullptr);
      break;
    case AnimationEffectLayoutItem::kTextContent:
      effect->SetFontText(record.font, record.lineHeight);
      effect->SetText(record.display.CStr());
      break;
    case AnimationEffectLayoutItem::kNumberContent:
      effect->SetNumberFont(record.font);
      effect->SetNumber(record.number);
      break;
    default:
      break;
  }
  // The keyframes come from code (AnimationEffect::SetKeyframes), never from the layout.
  return effect;
}

ParticleEmitter* MakeEmitter(const ParticleEmitterLayoutItem& e) {
  auto* emitter = new ParticleEmitter(e.emitterLifeMs);
  emitter->SetOffset(e.x, e.y);
  emitter->SetEmission(e.emitRate, e.particleLifeMs.first, e.particleLifeMs.second, e.maxParticles,
                       e.clusterCount, e.offsetRelative);
  emitter->SetStartDelay(e.startDelayMs);
  for (int i = 0; i < e.imageCount && i < ParticleEmitterLayoutItem::kMaxFrames; ++i) {
    emitter->AddFrame(i, e.imageIds[i]);
  }
  emitter->SetFrameOrder(e.imageSequence == 1);
  if (e.emission == ParticleEmitterLayoutItem::kEmitNormal) {
    emitter->SetEmitNormal(e.xStart.first, e.xStart.second, e.yStart.first, e.yStart.second,
                           e.xVelocity.first, e.xVelocity.second, e.yVelocity.first,
                           e.yVelocity.second, e.acceleration.first, e.acceleration.second);
  } else if (e.emission == ParticleEmitterLayoutItem::kEmitRing) {
    emitter->SetEmitRing(e.xOrigin, e.yOrigin, e.radius, e.angle, e.velocity.first,
                         e.velocity.second, e.acceleration.first, e.acceleration.second,
                         e.vectorAngle);
  }
  emitter->SetVisualStatic(e.alpha.first, e.alpha.second, e.scale.first, e.scale.second,
                           e.rotationDeg.first, e.rotationDeg.second);
  for (const ParticleVisualKey& key : e.visualKeys) {
    emitter->AddVisualKey(key.index, key.alpha, key.scale, key.rotationDeg);
  }
  if (e.velocityRotation) emitter->SetRotationAlongMotion(true, e.rotationOffsetDeg);
  if (e.xForce != 0.0f || e.yForce != 0.0f) {
    emitter->SetExternalForce(static_cast<int>(e.xForce), static_cast<int>(e.yForce));
  }
  if (e.oscillateAxis != 0) {
    emitter->SetOscillation(e.oscillateAxis, e.oscillatePeriodMs, e.oscillateDistance);
  }
  return emitter;
}

void MakeParticleEngine(const ParticleEngineLayoutItem& record, Layer* layer) {
  auto* engine = new ParticleEngine(record.engineLifeMs, nullptr);
  engine->SetId(record.id);
  engine->SetPosition(record.x, record.y);
  if (record.fadeOutDurationMs != 0) engine->SetFade(record.engineLifeMs, record.fadeOutDurationMs);
  layer->AddElement(engine, true);
  for (const auto& e : record.emitters) {
    ParticleEmitter* emitter = MakeEmitter(*e);
    engine->AddEmitter(emitter);
    if (e->gravityAcceleration != 0.0f) {
      emitter->SetPointGravity(e->gravityX, e->gravityY, e->gravityAcceleration);
    }
  }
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
      case kAnimationEffectItem:
        MakeEffect(*static_cast<const AnimationEffectLayoutItem*>(item.get()), layer);
        madeElement = true;
        break;
      case kParticleEngineItem:
        MakeParticleEngine(*static_cast<const ParticleEngineLayoutItem*>(item.get()), layer);
        madeElement = true;
        break;
      case kTextEntryItem: {
        auto* record = static_cast<TextEntryLayoutItem*>(item.get());
        auto* entry =
            new TextEntry(record->width, record->height, record->maxChars, record->showUnderline);
        layer->AddFocusableChild(entry, record->x, record->y);
        entry->SetId(record->id);
        break;
      }
      default:
        // Sprite animations, buttons, check boxes, radio buttons, sliders and list boxes are
        // made here once their classes are part of the build.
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
