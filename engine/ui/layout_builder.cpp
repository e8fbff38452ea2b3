// Painting a layout and making its widgets, on behalf of a layer that binds it. Painting keeps
// no per-layer state; widgets are made anew for every binding layer and belong to it, and what
// is worked out for one layer stays with that layer's widgets, never in the shared records.
#include "engine/ui/layout_builder.h"

#include <algorithm>
#include <array>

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

// Makes one sprite from its record: sheet and random ranges first, then the optional clip and
// movement, then the play mode. The layer receives the sprite before it is set up.
void MakeSprite(const AnimationLayoutItem& record, Layer* layer) {
  auto* sprite = new SpriteAnimation();
  layer->AddElement(sprite, true);
  sprite->SetSheet(record.x, record.y, record.id, record.tileCount, record.tileColumns);
  sprite->SetId(record.id);
  sprite->SetRandomDelayRange(record.randomStartDelayMs, record.randomEndDelayMs);
  sprite->SetRandomLoopRange(record.randomStartLoops, record.randomEndLoops);
  const Rect& clip = record.clip;
  // One edge of -1000 is enough to mean no clip: 0, 0, 100, -1000 leaves the sprite unclipped.
  if (clip.left != -1000 && clip.top != -1000 && clip.right != -1000 && clip.bottom != -1000) {
    sprite->SetClip(&record.clip);  // kept in place: the layout outlives every layer
  }
  // A step on either axis turns movement on. When both are zero, the limits and directions in the
  // record are not passed on.
  if (record.xPerFrame != 0.0f || record.yPerFrame != 0.0f) {
    sprite->SetMovement(&record.move, record.xMoveDirection, record.yMoveDirection,
                        record.xPerFrame, record.yPerFrame, record.xLimitAction,
                        record.yLimitAction);
  }
  switch (record.mode) {
    case 1:
      sprite->SetModeLoop(record.timingPerFrameMs, record.loops, record.delayMs, true,
                          record.startTile, true);
      break;
    case 2:
      sprite->SetModeForwardBack(record.timingPerFrameMs, record.loops, record.delayMs,
                                 record.midDelayMs, true, record.startTile, true);
      break;
    // Any mode other than 1 and 2 lands here, 0 included.
    default:
      sprite->SetModeOscillate(record.timingPerFrameMs, record.centerTile, record.leftStartOffset,
                               record.rightStartOffset, record.oscillateChangeDelayMs, record.loops,
                               record.delayMs, true);
      break;
  }
  if (record.movePopup) sprite->SetPopup(true, record.timingPerMoveMs);
}

// The record's id names the image and its controlId names the button, which is why SetId follows
// with controlId. If the layer gives no button, the record is skipped.
void MakeButton(const LayerLayout& layout, const ButtonLayoutItem& record, Layer* layer) {
  Button* button =
      layer->CreateButton(record.controlId, record.id, record.states, record.imageDirection);
  if (button == nullptr) return;
  layer->AddChild(button, record.x, record.y);
  // A caption without a position is centred on the button's frame.
  const int xTextPos = record.xTextPos != 0 ? record.xTextPos : button->GetFrameWidth() / 2;
  // Zero stands for "not given", so a caption cannot be put at exactly 0. On a frame 80 wide and
  // 30 high the defaults are 40 and 15, each axis on its own.
  const int yTextPos = record.yTextPos != 0 ? record.yTextPos : button->GetFrameHeight() / 2;
  // A line height above zero chooses the caption form that takes one; zero or less chooses the
  // plain caption.
  if (record.lineHeight > 0) {
    button->SetCaptionLines(record.display.CStr(), record.font, xTextPos, yTextPos,
                            record.lineHeight, record.xTextOffset, record.yTextOffset,
                            record.disabledAlpha, record.textRotationDeg);
  } else {
    button->SetCaption(record.display.CStr(), record.font, xTextPos, yTextPos, record.xTextOffset,
                       record.yTextOffset, record.disabledAlpha, record.textRotationDeg);
  }
  button->SetId(record.controlId);
  const ButtonTooltip& tip = record.tooltip;
  if (tip.imageId != -1) {
    button->SetTooltip(tip.x, tip.y, tip.imageId, tip.display.CStr(), tip.font, tip.textX,
                       tip.textY);
  }
  if (record.hitArea != 0) button->SetHitInflate(record.hitArea);
  // The overlap test works on the sizes MeasureLayout stored in the records, so measuring has to
  // come before any button is made.
  if (layout.ButtonOverlaps(&record)) button->SetRaiseOnHover(true);
}

void MakeCheckBox(const CheckBoxLayoutItem& record, Layer* layer) {
  ImageInfo info;
  layer->GetImageSize(record.id, &info);
  auto* box = new CheckBox(record.id, record.states, record.imageDirection);
  layer->AddChild(box, record.x, record.y);
  int yTextPos = record.yTextPos;
  if (yTextPos == 0) {
    // In direction 1 the frames are stacked, so the image height is shared among the states: 96
    // with 4 states is 24 a frame, and the label goes to 12. In other directions the full height
    // counts, giving 48.
    int height = record.imageDirection == 1 ? info.height / record.states : info.height;
    yTextPos = height / 2;
  }
  box->SetLabel(record.display.CStr(), record.font, record.xTextPos, yTextPos,
                record.disabledAlpha);
  box->SetId(record.controlId);
  if (record.hitArea != 0) box->SetHitInflate(record.hitArea);
}

// The button is handed a plain pointer to a group that the layer's radio map owns. Unlike a button
// or check box, a label position of 0 is taken as it stands here.
void MakeRadioButton(const RadioButtonLayoutItem& record, RadioButtonGroup* group, Layer* layer) {
  auto* radio = new RadioButton(record.id, group, record.imageDirection);
  layer->AddChild(radio, record.x, record.y);
  radio->SetLabel(record.display.CStr(), record.font, record.xTextPos, record.yTextPos,
                  record.disabledAlpha);
  radio->SetId(record.controlId);
  if (record.hitArea != 0) radio->SetHitInflate(record.hitArea);
}

void MakeSlider(const SliderLayoutItem& record, Layer* layer) {
  auto* slider = new Slider(record.id, record.width, record.imageDirection);
  layer->AddChild(slider, record.x, record.y);
  slider->SetId(record.controlId);
}

void MakeListBox(const ListBoxLayoutItem& record, Layer* layer) {
  // The record's height is the height of one row, not of the list: 20 with 5 visible items makes
  // 100 pixels of rows.
  auto* list = new ListBox(record.width, record.height, record.itemsVisible, record.itemsLocked);
  layer->AddChild(list, record.x, record.y);
  list->SetFont(record.font, record.xTextPos, record.yTextPos, record.disabledAlpha);
  // In the colour and image fields -1 means "not given", and the list then keeps its own default.
  if (record.selectionColor != -1) {
    list->SetSelectionColour(static_cast<uint32_t>(record.selectionColor));
  }
  // The frame needs all three colours; if one is missing, none is passed and the list is drawn
  // without a frame.
  if (record.borderDarkColor != -1 && record.borderLightColor != -1 &&
      record.borderShadowColor != -1) {
    list->SetFrame(static_cast<uint32_t>(record.borderDarkColor),
                   static_cast<uint32_t>(record.borderLightColor),
                   static_cast<uint32_t>(record.borderShadowColor));
  }
  // Scroll buttons come as a pair: one image without the other makes neither.
  if (record.upImageId != -1 && record.downImageId != -1) {
    list->SetScrollButtons(record.upImageId, record.downImageId, record.imageDirection,
                           record.upDownMargin);
  }
  if (record.iconsImageId != -1 && record.iconsCount > 0) {
    list->SetIcons(record.iconsImageId, record.iconsCount, record.iconsColumns);
  }
  // Lists and text entries are known by the record's id, as they have no control id of their own
  // set here. Clicks on a list reach the dialog under this id.
  list->SetId(record.id);
}

void MakeTextEntry(const TextEntryLayoutItem& record, Layer* layer) {
  auto* entry = new TextEntry(record.width, record.height, record.maxChars, record.showUnderline);
  // An entry goes in through AddFocusableChild, where the other widgets use AddChild.
  layer->AddFocusableChild(entry, record.x, record.y);
  entry->SetFont(record.font, record.yTextPos, record.disabledAlpha);
  // The selection colour decides for both: a caret colour given without it is not applied.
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

// The layer already has the effect when it is returned, so the result is for further setup only;
// the widget table drops it.
AnimationEffect* MakeEffect(const AnimationEffectLayoutItem& record, Layer* layer) {
  auto* effect = new AnimationEffect();
  layer->AddElement(effect, true);
  effect->SetPosition(record.x, record.y);
  effect->SetId(record.id);
  effect->SetAlign(record.align, record.alignLocked);
  effect->SetStartDelay(record.startDelayMs);
  // An effect has one kind of content, and only the fields of that kind are read. An unknown kind
  // leaves the effect in the layer with no content set.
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

// Builds an emitter that belongs to no engine yet. The caller has to hand it over, as
// MakeParticleEngine does, and adds point gravity itself.
ParticleEmitter* MakeEmitter(const ParticleEmitterLayoutItem& e) {
  auto* emitter = new ParticleEmitter(e.emitterLifeMs);
  emitter->SetOffset(e.x, e.y);
  emitter->SetEmission(e.emitRate, e.particleLifeMs.first, e.particleLifeMs.second, e.maxParticles,
                       e.clusterCount, e.offsetRelative);
  emitter->SetStartDelay(e.startDelayMs);
  // Both limits apply: the record's own count, and kMaxFrames for a record that claims more.
  for (int i = 0; i < e.imageCount && i < ParticleEmitterLayoutItem::kMaxFrames; ++i) {
    emitter->AddFrame(i, e.imageIds[i]);
  }
  emitter->SetFrameOrder(e.imageSequence == 1);
  // Each emission kind reads its own fields: ranges of start and velocity for the normal one,
  // origin, radius and angles for the ring. Another kind sets neither.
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
  // The record holds fractions but the emitter takes whole numbers; the cast cuts toward zero, so
  // 2.7 is passed as 2 and -2.7 as -2.
  if (e.xForce != 0.0f || e.yForce != 0.0f) {
    emitter->SetExternalForce(static_cast<int>(e.xForce), static_cast<int>(e.yForce));
  }
  if (e.oscillateAxis != 0) {
    emitter->SetOscillation(e.oscillateAxis, e.oscillatePeriodMs, e.oscillateDistance);
  }
  return emitter;
}

// Makes the engine and then its emitters in record order. The engine joins the layer before its
// emitters join the engine.
void MakeParticleEngine(const ParticleEngineLayoutItem& record, Layer* layer) {
  auto* engine = new ParticleEngine(record.engineLifeMs, nullptr);
  engine->SetId(record.id);
  engine->SetPosition(record.x, record.y);
  if (record.fadeOutDurationMs != 0) engine->SetFade(record.engineLifeMs, record.fadeOutDurationMs);
  layer->AddElement(engine, true);
  for (const auto& e : record.emitters) {
    ParticleEmitter* emitter = MakeEmitter(*e);
    engine->AddEmitter(emitter);
    // Gravity is set once the emitter has joined its engine. The acceleration decides: at zero the
    // gravity point is ignored, whatever its coordinates.
    if (e->gravityAcceleration != 0.0f) {
      emitter->SetPointGravity(e->gravityX, e->gravityY, e->gravityAcceleration);
    }
  }
}

}  // namespace

void MeasureLayout(LayerLayout* layout, Layer* layer) {
  // The sizes live in the shared records, so the work is done once. Images should therefore be
  // loaded by the first call: one that is absent then keeps 0 by 0 in the record. BindLayout loads
  // the delayed ones before AttachLayout gets here.
  if (layout == nullptr || layout->IsMeasured()) return;
  layout->SetMeasured();
  for (const auto& item : layout->GetPaintList()) {
    // Images are built with mode 1, texts with their own alignment. The item's size is stored
    // before BuildTransform is called.
    int mode = 1;
    if (item->type == kImageItem) {
      MeasureImage(layer, item->id, &item->width, &item->height);
    } else if (item->type == kTextItem) {
      auto* text = static_cast<TextLayoutItem*>(item.get());
      // A text without a font measures 0 by 0; PaintLayout skips it as well.
      text->width = text->font != nullptr ? text->font->TextWidth(text->display.CStr()) : 0;
      text->height = text->font != nullptr ? text->font->GetHeight() : 0;
      mode = text->align;
    }
    item->BuildTransform(mode);
  }
  // Buttons measure their whole strip, for the overlap test.
  for (const auto& item : layout->GetWidgetList()) {
    if (item->type == kButtonItem) MeasureImage(layer, item->id, &item->width, &item->height);
  }
}

// Paints in list order, so later items lie over earlier ones. The layout is shared between layers
// and is only read here.
void PaintLayout(const LayerLayout& layout, Layer* layer) {
  if (layer == nullptr) return;
  for (const auto& item : layout.GetPaintList()) {
    const GroupLayoutItem* group = item->group;
    // A hidden group hides its items whatever their own flag says; an item without a group depends
    // on its own flag alone.
    if (!item->visible || (group != nullptr && !group->visible)) continue;
    // The work is done in a local matrix. It starts from the item's transform, and for a grouped
    // item the product with the group's transform replaces it.
    Transform2D matrix(&item->transform);
    int alpha = item->alpha;
    if (group != nullptr) {
      // The item's own transform first, then its group's.
      group->transform.Multiply(&matrix, item->transform);
      // Alphas multiply on a scale of 255: an item at 128 in a group at 128 is drawn at 64, and a
      // group at 255 leaves its items as they are.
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
    // Wrapping needs a line height and both limits. With line height 20, width 300 and height 0
    // the text goes to DrawLines and the width is ignored; without a line height it is drawn by
    // the plain Draw.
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

namespace {

// One maker per kind of widget record; kinds without a maker are painted or looked up, not made.
struct WidgetMaker {
  // All makers share this signature so that they fit one table; only the button maker reads layout
  // and only the radio maker reads radios.
  void (*make)(const LayerLayout& layout, const PlacedLayoutItem& item, Layer* layer,
               LayerRadioGroups* radios);
  bool isElement;  // an element of the layer, which then needs the update ticks
};

// Every kind that gets a maker must be below this number. The table is filled at compile time, so
// a larger index does not build.
constexpr int kItemKindCount = 32;

// The braces clear the whole table first, so a kind not filled in below has a null make, which
// BuildLayoutWidgets takes as "nothing to make". Each maker casts the item without a check: the
// slot's kind must match the record's real type.
constexpr std::array<WidgetMaker, kItemKindCount> MakeWidgetTable() {
  std::array<WidgetMaker, kItemKindCount> table{};
  table[kAnimationEffectItem] = {
      [](const LayerLayout&, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups*) {
        MakeEffect(static_cast<const AnimationEffectLayoutItem&>(item), layer);
      },
      true};
  table[kParticleEngineItem] = {
      [](const LayerLayout&, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups*) {
        MakeParticleEngine(static_cast<const ParticleEngineLayoutItem&>(item), layer);
      },
      true};
  table[kAnimationItem] = {
      [](const LayerLayout&, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups*) {
        MakeSprite(static_cast<const AnimationLayoutItem&>(item), layer);
      },
      true};
  table[kButtonItem] = {
      [](const LayerLayout& layout, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups*) {
        MakeButton(layout, static_cast<const ButtonLayoutItem&>(item), layer);
      },
      false};
  table[kCheckBoxItem] = {
      [](const LayerLayout&, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups*) {
        MakeCheckBox(static_cast<const CheckBoxLayoutItem&>(item), layer);
      },
      false};
  table[kRadioButtonItem] = {
      [](const LayerLayout&, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups* radios) {
        const auto& record = static_cast<const RadioButtonLayoutItem&>(item);
        // The group must already be in the map. Looking up a record that BuildLayoutWidgets did
        // not enter would add an empty entry and give the button a null group.
        MakeRadioButton(record, (*radios)[record.group].get(), layer);
      },
      false};
  table[kSliderItem] = {
      [](const LayerLayout&, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups*) {
        MakeSlider(static_cast<const SliderLayoutItem&>(item), layer);
      },
      false};
  table[kListBoxItem] = {
      [](const LayerLayout&, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups*) {
        MakeListBox(static_cast<const ListBoxLayoutItem&>(item), layer);
      },
      false};
  table[kTextEntryItem] = {
      [](const LayerLayout&, const PlacedLayoutItem& item, Layer* layer, LayerRadioGroups*) {
        MakeTextEntry(static_cast<const TextEntryLayoutItem&>(item), layer);
      },
      false};
  return table;
}

// A compile-time constant, so it is ready before any code runs and all layers can share it.
constexpr std::array<WidgetMaker, kItemKindCount> kWidgetMakers = MakeWidgetTable();

}  // namespace

// The order matters: sizes first, as the button overlap test reads them; then one live group for
// each record; then the widgets, whose radio buttons look their groups up. A null argument makes
// nothing.
void BuildLayoutWidgets(LayerLayout* layout, Layer* layer, LayerRadioGroups* radios) {
  if (layout == nullptr || layer == nullptr || radios == nullptr) return;
  MeasureLayout(layout, layer);
  // This layer's radio groups start empty; another layer's stay with that layer.
  radios->clear();
  for (const auto& record : layout->GetRadioGroupRecords()) {
    (*radios)[record.get()] = std::make_unique<RadioButtonGroup>();
  }
  bool madeElement = false;
  for (const auto& item : layout->GetWidgetList()) {
    const int kind = item->type;
    // The range test guards the table index, and the null test passes over kinds that are only
    // painted or looked up.
    if (kind < 0 || kind >= kItemKindCount || kWidgetMakers[kind].make == nullptr) continue;
    kWidgetMakers[kind].make(*layout, *item, layer, radios);
    madeElement = madeElement || kWidgetMakers[kind].isElement;
  }
  // One subscription serves all elements, so it waits until the loop is done. A layout of buttons
  // and sliders alone asks for no update ticks.
  if (madeElement) layer->SubscribeUpdate(true, false);
}
