// Painting a layout and making its widgets, on behalf of a layer that binds it. Painting keeps
// no per-layer state; widgets are made anew for every binding layer and belong to it.
#include <algorithm>

#include "engine/base/win_arith.h"
#include "engine/data/layer_layout.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "engine/ui/list_box.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_animation.h"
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

// The sprite is registered with the layer first and configured afterwards from the record. The
// record's id serves both as its sheet image and as its element id.
void MakeSprite(AnimationLayoutItem& record, Layer* layer) {
  auto* sprite = new SpriteAnimation();
  layer->AddElement(sprite, true);
  sprite->SetSheet(record.x, record.y, record.id, record.tileCount, record.tileColumns);
  sprite->SetId(record.id);
  sprite->SetRandomDelayRange(record.randomStartDelayMs, record.randomEndDelayMs);
  sprite->SetRandomLoopRange(record.randomStartLoops, record.randomEndLoops);
  const Rect& clip = record.clip;
  // A side of -1000 means not given, and one such side is enough to drop the clip: left 10, top
  // 10, right 200 with bottom -1000 leaves the sprite unclipped.
  if (clip.left != -1000 && clip.top != -1000 && clip.right != -1000 && clip.bottom != -1000) {
    sprite->SetClip(&record.clip);  // kept in place: the layout outlives every layer
  }
  if (record.xPerFrame != 0.0f || record.yPerFrame != 0.0f) {
    sprite->SetMovement(&record.move, record.xMoveDirection, record.yMoveDirection,
                        record.xPerFrame, record.yPerFrame, record.xLimitAction,
                        record.yLimitAction);
  }
  // Modes 1 and 2 loop and run forward and back; anything else oscillates around centerTile, so an
  // unexpected mode still yields a configured sprite.
  switch (record.mode) {
    case 1:
      sprite->SetModeLoop(record.timingPerFrameMs, record.loops, record.delayMs, true,
                          record.startTile, true);
      break;
    case 2:
      sprite->SetModeForwardBack(record.timingPerFrameMs, record.loops, record.delayMs,
                                 record.midDelayMs, true, record.startTile, true);
      break;
    default:
      sprite->SetModeOscillate(record.timingPerFrameMs, record.centerTile, record.leftStartOffset,
                               record.rightStartOffset, record.oscillateChangeDelayMs, record.loops,
                               record.delayMs, true);
      break;
  }
  if (record.movePopup) sprite->SetPopup(true, record.timingPerMoveMs);
}

// Builds the control from the shared record and writes the caption centre back into it, which is
// why the record is not const. The overlap test at the end reads sizes filled in by Measure, so
// that has to run before this.
void MakeButton(const LayerLayout& layout, ButtonLayoutItem& record, Layer* layer) {
  Button* button =
      layer->CreateButton(record.controlId, record.id, record.states, record.imageDirection);
  if (button == nullptr) return;
  layer->AddChild(button, record.x, record.y);
  // Centred captions are worked out once and kept in the shared record.
  if (record.xTextPos == 0) record.xTextPos = button->GetFrameWidth() / 2;
  // Zero doubles as "not given", so a caption cannot be asked for at exactly 0. A frame 40 high
  // stores 20; the next layer finds 20 and keeps it, even if its own frame differs.
  if (record.yTextPos == 0) record.yTextPos = button->GetFrameHeight() / 2;
  // A positive line height selects the multi-line caption; otherwise the same text is set as a
  // plain one without a line height.
  if (record.lineHeight > 0) {
    button->SetCaptionLines(record.display.CStr(), record.font, record.xTextPos, record.yTextPos,
                            record.lineHeight, record.xTextOffset, record.yTextOffset,
                            record.disabledAlpha, record.textRotationDeg);
  } else {
    button->SetCaption(record.display.CStr(), record.font, record.xTextPos, record.yTextPos,
                       record.xTextOffset, record.yTextOffset, record.disabledAlpha,
                       record.textRotationDeg);
  }
  button->SetId(record.controlId);
  const ButtonTooltip& tip = record.tooltip;
  // An image id of -1 means the button has no tooltip; tooltip text alone does not create one.
  if (tip.imageId != -1) {
    button->SetTooltip(tip.x, tip.y, tip.imageId, tip.display.CStr(), tip.font, tip.textX,
                       tip.textY);
  }
  if (record.hitArea != 0) button->SetHitInflate(record.hitArea);
  // Only buttons that intersect another button of this layout are raised on hover; the rest keep
  // the control's own setting.
  if (layout.ButtonOverlaps(&record)) button->SetRaiseOnHover(true);
}

void MakeCheckBox(CheckBoxLayoutItem& record, Layer* layer) {
  ImageInfo info;
  // This is the size of the whole strip with its states, not of one frame.
  layer->GetImageSize(record.id, &info);
  auto* box = new CheckBox(record.id, record.states, record.imageDirection);
  layer->AddChild(box, record.x, record.y);
  if (record.yTextPos == 0) {
    // Direction 1 stacks the states vertically, so the height is shared among them: a strip 96
    // high with 4 states has frames of 24 and a label centre of 12. For other directions a frame
    // is as high as the strip. As with buttons, the result stays in the shared record.
    int height = record.imageDirection == 1 ? info.height / record.states : info.height;
    record.yTextPos = height / 2;
  }
  box->SetLabel(record.display.CStr(), record.font, record.xTextPos, record.yTextPos,
                record.disabledAlpha);
  box->SetId(record.controlId);
  if (record.hitArea != 0) box->SetHitInflate(record.hitArea);
}

// The group must be the one made for this same layer, because the buttons bound to one group
// object act together. Unlike the check box, nothing is worked out or stored: text positions are
// used as the layout gives them, zero included.
void MakeRadioButton(const RadioButtonLayoutItem& record, RadioButtonGroup* group, Layer* layer) {
  auto* radio = new RadioButton(record.id, group, record.imageDirection);
  layer->AddChild(radio, record.x, record.y);
  radio->SetLabel(record.display.CStr(), record.font, record.xTextPos, record.yTextPos,
                  record.disabledAlpha);
  radio->SetId(record.controlId);
  if (record.hitArea != 0) radio->SetHitInflate(record.hitArea);
}

void MakeSlider(const SliderLayoutItem& record, Layer* layer) {
  // The record's id names the slider's image here, while controlId below is the id the control
  // itself is known by.
  auto* slider = new Slider(record.id, record.width, record.imageDirection);
  layer->AddChild(slider, record.x, record.y);
  slider->SetId(record.controlId);
}

// Optional parts are applied only when their settings are complete, so a half-described frame or
// scroll bar leaves the list box as its constructor made it.
void MakeListBox(const ListBoxLayoutItem& record, Layer* layer) {
  auto* list = new ListBox(record.width, record.height, record.itemsVisible, record.itemsLocked);
  layer->AddChild(list, record.x, record.y);
  list->SetFont(record.font, record.xTextPos, record.yTextPos, record.disabledAlpha);
  // Colours are stored as int with -1 for "not given". The cast keeps the bits, so 0xFFFFFFFF is
  // the one colour that cannot be requested: it reads as -1 and is skipped.
  if (record.selectionColor != -1) {
    list->SetSelectionColour(static_cast<uint32_t>(record.selectionColor));
  }
  // The frame needs its dark, light and shadow colours together; one missing colour means no frame
  // is set.
  if (record.borderDarkColor != -1 && record.borderLightColor != -1 &&
      record.borderShadowColor != -1) {
    list->SetFrame(static_cast<uint32_t>(record.borderDarkColor),
                   static_cast<uint32_t>(record.borderLightColor),
                   static_cast<uint32_t>(record.borderShadowColor));
  }
  // Both arrow images are required, since the call takes them as a pair along with their shared
  // direction and margin.
  if (record.upImageId != -1 && record.downImageId != -1) {
    list->SetScrollButtons(record.upImageId, record.downImageId, record.imageDirection,
                           record.upDownMargin);
  }
  if (record.iconsImageId != -1 && record.iconsCount > 0) {
    list->SetIcons(record.iconsImageId, record.iconsCount, record.iconsColumns);
  }
  // A list box has no image of its own, so the record's id is free to identify the control, where
  // buttons use controlId.
  list->SetId(record.id);
}

void MakeTextEntry(const TextEntryLayoutItem& record, Layer* layer) {
  auto* entry = new TextEntry(record.width, record.height, record.maxChars, record.showUnderline);
  // Added through the focusable variant, unlike the other controls made here, because typing needs
  // keyboard focus.
  layer->AddFocusableChild(entry, record.x, record.y);
  entry->SetFont(record.font, record.yTextPos, record.disabledAlpha);
  // The selection colour decides for both: a caret colour given without it is not applied, and a
  // selection colour given alone passes the caret's stored value along.
  if (record.selectionColor != -1) {
    entry->SetColours(static_cast<uint32_t>(record.selectionColor),
                      static_cast<uint32_t>(record.caretColor));
  }
  if (record.borderDarkColor != -1 && record.borderLightColor != -1 &&
      record.borderShadowColor != -1) {
    entry->SetFrame(static_cast<uint32_t>(record.borderDarkColor),
                    static_cast<uint32_t>(record.borderLightColor),
                    static_cast<uint32_t>(record.borderShadowColor));
  }
  entry->SetId(record.id);
}

// Creates the element with its position, alignment, delay and one kind of content. An effect with
// no content kind is still made and keeps its id.
AnimationEffect* MakeEffect(const AnimationEffectLayoutItem& record, Layer* layer) {
  auto* effect = new AnimationEffect();
  layer->AddElement(effect, true);
  effect->SetPosition(record.x, record.y);
  effect->SetId(record.id);
  effect->SetAlign(record.align, record.alignLocked);
  effect->SetStartDelay(record.startDelayMs);
  // The kinds exclude each other, so the record's fields for the other kinds are ignored. For text
  // and numbers the font is set before the content.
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

// Translates one record into a new emitter; the caller attaches it to an engine. Ranges are held
// as pairs and passed as first and second values, in that order.
ParticleEmitter* MakeEmitter(const ParticleEmitterLayoutItem& e) {
  auto* emitter = new ParticleEmitter(e.emitterLifeMs);
  emitter->SetOffset(e.x, e.y);
  emitter->SetEmission(e.emitRate, e.particleLifeMs.first, e.particleLifeMs.second, e.maxParticles,
                       e.clusterCount, e.offsetRelative);
  emitter->SetStartDelay(e.startDelayMs);
  // Bounded by the array size as well as by the count, so a count above kMaxFrames cannot read
  // past imageIds.
  for (int i = 0; i < e.imageCount && i < ParticleEmitterLayoutItem::kMaxFrames; ++i) {
    emitter->AddFrame(i, e.imageIds[i]);
  }
  emitter->SetFrameOrder(e.imageSequence == 1);
  // Start ranges belong to the normal emission, and origin, radius and angle to the ring. With
  // neither kind set, the emitter keeps its default emission.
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
  // Keys are added after the static visuals, each under the index stored in the key rather than
  // its position in the list.
  for (const ParticleVisualKey& key : e.visualKeys) {
    emitter->AddVisualKey(key.index, key.alpha, key.scale, key.rotationDeg);
  }
  if (e.velocityRotation) emitter->SetRotationAlongMotion(true, e.rotationOffsetDeg);
  // The record holds floats but the emitter takes whole numbers, so fractions are cut toward zero:
  // 2.7 arrives as 2 and -2.7 as -2.
  if (e.xForce != 0.0f || e.yForce != 0.0f) {
    emitter->SetExternalForce(static_cast<int>(e.xForce), static_cast<int>(e.yForce));
  }
  // Axis 0 stands for no oscillation; period and distance are then ignored.
  if (e.oscillateAxis != 0) {
    emitter->SetOscillation(e.oscillateAxis, e.oscillatePeriodMs, e.oscillateDistance);
  }
  return emitter;
}

// One engine is made per record and filled with a fresh emitter for each emitter record, so two
// layers bound to the same layout do not share particles.
void MakeParticleEngine(const ParticleEngineLayoutItem& record, Layer* layer) {
  auto* engine = new ParticleEngine(record.engineLifeMs, nullptr);
  engine->SetId(record.id);
  engine->SetPosition(record.x, record.y);
  // A zero duration leaves the engine without a fade; otherwise the engine's life time goes along
  // with the duration.
  if (record.fadeOutDurationMs != 0) engine->SetFade(record.engineLifeMs, record.fadeOutDurationMs);
  layer->AddElement(engine, true);
  for (const auto& e : record.emitters) {
    ParticleEmitter* emitter = MakeEmitter(*e);
    engine->AddEmitter(emitter);
    // Point gravity is set here rather than in MakeEmitter, once the emitter belongs to its
    // engine. An acceleration of 0 skips it, whatever the gravity position says.
    if (e->gravityAcceleration != 0.0f) {
      emitter->SetPointGravity(e->gravityX, e->gravityY, e->gravityAcceleration);
    }
  }
}

}  // namespace

// Fills in the sizes that the transforms and the button overlap test depend on, using the first
// binding layer's images and fonts. Later layers reuse the results, so sizes do not follow an
// image that changes afterwards.
void LayerLayout::Measure(Layer* layer) {
  if (measured_) return;
  measured_ = true;
  for (const auto& item : paint_) {
    // Alignment used for building the transform: images keep 1, texts use their own.
    int mode = 1;
    if (item->type == kImageItem) {
      MeasureImage(layer, item->id, &item->width, &item->height);
    } else if (item->type == kTextItem) {
      auto* text = static_cast<TextLayoutItem*>(item.get());
      // A text without a font measures 0 by 0 and is skipped when painting.
      text->width = text->font != nullptr ? text->font->TextWidth(text->display.CStr()) : 0;
      text->height = text->font != nullptr ? text->font->GetHeight() : 0;
      mode = text->align;
    }
    // Has to follow the measuring above, because alignment shifts the item by its own width and
    // height.
    item->BuildTransform(mode);
  }
  // Buttons measure their whole strip, for the overlap test.
  for (const auto& item : widgets_) {
    if (item->type == kButtonItem) MeasureImage(layer, item->id, &item->width, &item->height);
  }
}

// Draws in list order, so later items cover earlier ones. Nothing in the records is changed, which
// lets several layers paint the same layout in turn.
void LayerLayout::Paint(Layer* layer) {
  if (layer == nullptr) return;
  for (const auto& item : paint_) {
    const GroupLayoutItem* group = item->group;
    // An item needs both its own flag and its group's; hiding a group hides its members without
    // touching their flags.
    if (!item->visible || (group != nullptr && !group->visible)) continue;
    Transform2D matrix(&item->transform);
    int alpha = item->alpha;
    if (group != nullptr) {
      // The item's own transform first, then its group's.
      group->transform.Multiply(&matrix, item->transform);
      // Opacities multiply on a 0 to 255 scale: an item at 200 in a group at 100 is drawn at 200 *
      // 100 / 255, about 78. A group at 255 leaves the item's alpha as it is.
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
    // Wrapping needs a line height and both limits. With a line height but a limit missing, the
    // text is drawn as lines without a box; with no line height it goes out in a single plain
    // draw.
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
  // Comes before the loop because MakeButton asks ButtonOverlaps, which sees unmeasured buttons as
  // empty and would find no overlap.
  Measure(layer);
  // This layer's radio groups start empty; another layer's stay with that layer.
  auto& radios = layerRadios_[layer];
  // Binding the same layer again discards the groups of its earlier binding.
  radios.clear();
  for (const auto& record : radioRecords_) {
    // Keyed by record address, not by id: two groups declared with the same id stay separate, and
    // each radio button finds the one it was read under. The groups must exist before the loop
    // below makes the buttons.
    radios[record.get()] = std::make_unique<RadioButtonGroup>();
  }
  lastRadioLayer_ = layer;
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
      case kAnimationItem:
        // The record is passed as non-const, since the sprite is given pointers to its clip and
        // movement data instead of being built from values alone.
        MakeSprite(*static_cast<AnimationLayoutItem*>(item.get()), layer);
        madeElement = true;
        break;
      case kButtonItem:
        MakeButton(*this, *static_cast<ButtonLayoutItem*>(item.get()), layer);
        break;
      case kCheckBoxItem:
        MakeCheckBox(*static_cast<CheckBoxLayoutItem*>(item.get()), layer);
        break;
      case kRadioButtonItem: {
        auto* record = static_cast<const RadioButtonLayoutItem*>(item.get());
        MakeRadioButton(*record, radios[record->group].get(), layer);
        break;
      }
      case kSliderItem:
        MakeSlider(*static_cast<const SliderLayoutItem*>(item.get()), layer);
        break;
      case kListBoxItem:
        MakeListBox(*static_cast<const ListBoxLayoutItem*>(item.get()), layer);
        break;
      case kTextEntryItem:
        MakeTextEntry(*static_cast<const TextEntryLayoutItem*>(item.get()), layer);
        break;
      default:
        break;  // groups, images and texts are painted or looked up, not made
    }
  }
  // Effects, particle engines and sprites change over time and need the layer's updates. A layout
  // with only controls does not subscribe the layer here.
  if (madeElement) layer->SubscribeUpdate(true, false);
}

// Intersects the record's rectangle with that of each other button. At x 0 and width 100, a
// neighbour at x 90 gives left 90 and right 100, an overlap; one at x 100 gives 100 and 100, none.
// The widths are those of the whole image strip, so a strip with its states side by side reaches
// further than the visible frame.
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
