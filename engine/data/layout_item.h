#pragma once
// The records a layout keeps for its elements: drawable items painted by the layout, widget
// descriptions from which live controls and elements are made on each layer, and groups.
#include <memory>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/base/transform2d.h"

class Font;
class LayoutValue;
struct GroupLayoutItem;

enum LayoutItemType {
  kArrayItem = 0,
  kGroupItem = 1,
  kImageItem = 2,
  kPackedImageItem = 3,
  kTextItem = 4,
  kAnimationItem = 5,
  kAnimationEffectItem = 6,
  kButtonItem = 7,
  kCheckBoxItem = 8,
  kRadioButtonGroupItem = 9,
  kRadioButtonItem = 10,
  kSliderItem = 11,
  kListBoxItem = 12,
  kTextEntryItem = 13,
  kParticleEngineItem = 14,
  kParticleEmitterItem = 15,
};

struct LayoutItem {
  explicit LayoutItem(int typeCode) : type(typeCode) {}
  virtual ~LayoutItem();
  int type = -1;
  int id = -1;
};

// A temporary parent for the Item or StringItem children of an array Constant or StringArray.
struct ArrayLayoutItem : LayoutItem {
  ArrayLayoutItem() : LayoutItem(kArrayItem) {}
  LayoutValue* value = nullptr;  // owned by the layout's value map
};

struct PlacedLayoutItem : LayoutItem {
  using LayoutItem::LayoutItem;
  int x = 0;
  int y = 0;
  int width = 0;  // set by measuring
  int height = 0;
};

struct VisualLayoutItem : PlacedLayoutItem {
  using PlacedLayoutItem::PlacedLayoutItem;
  // The item's transform from its position, scale and rotation: mode 1 pivots about the
  // centre, mode 2 about the opposite corner, other modes about the origin.
  void BuildTransform(int mode);

  float xScale = 1.0f;
  float yScale = 1.0f;
  float rotation = 0.0f;  // degrees
  int alpha = 255;
  bool visible = true;
  GroupLayoutItem* group = nullptr;
  Transform2D transform;
};

struct GroupLayoutItem : LayoutItem {
  GroupLayoutItem() : LayoutItem(kGroupItem) {}
  int GetAlpha() const { return alpha; }
  void SetAlpha(int value) { alpha = value < 0 ? 0 : (value > 255 ? 255 : value); }
  Transform2D* GetTransform() { return &transform; }
  void Save();
  void Restore();

  String path;  // ends in a backslash
  bool visible = true;
  Transform2D transform;
  int alpha = 255;
  bool savedVisible = true;
  Transform2D savedTransform;
  int savedAlpha = 255;
};

struct ImageLayoutItem : VisualLayoutItem {  // id holds the image id
  ImageLayoutItem() : VisualLayoutItem(kImageItem) {}
};

// A temporary parent for the ImageItem pieces of a packed image sheet.
struct PackedImageLayoutItem : PlacedLayoutItem {  // id holds the sheet's image id
  PackedImageLayoutItem() : PlacedLayoutItem(kPackedImageItem) {}
};

struct TextLayoutItem : VisualLayoutItem {
  TextLayoutItem() : VisualLayoutItem(kTextItem) {}
  String display;
  int align = 1;
  int lineHeight = 0;
  int maxWidth = 0;
  int maxHeight = 0;
  Font* font = nullptr;
  int fontId = -1;
};

// Every attribute of an AnimationSimple, AnimationReverse or AnimationOscillate element.
struct AnimationLayoutItem : PlacedLayoutItem {  // id holds the image id
  AnimationLayoutItem() : PlacedLayoutItem(kAnimationItem) {}
  int mode = 1;  // 1 loop, 2 forward and back, 3 oscillate
  int tileCount = 1;
  int tileColumns = -1;
  int timingPerFrameMs = 100;
  int startTile = 0;
  int loops = -2;
  int delayMs = 0;
  int midDelayMs = 0;
  int randomStartDelayMs = 0;
  int randomEndDelayMs = 0;
  int randomStartLoops = 1;
  int randomEndLoops = 3;
  int centerTile = 0;
  int leftStartOffset = 0;
  int rightStartOffset = 0;
  int oscillateChangeDelayMs = 0;
  // The animation keeps pointers to these two, so they live in the record.
  Rect clip{-1000, -1000, -1000, -1000};  // -1000 on any edge: no clip
  Rect move;
  int xMoveDirection = 0;
  int yMoveDirection = 0;
  float xPerFrame = 0.0f;
  float yPerFrame = 0.0f;
  int xLimitAction = 1;
  int yLimitAction = 1;
  bool movePopup = false;
  int timingPerMoveMs = 100;
};

struct AnimationEffectLayoutItem : PlacedLayoutItem {
  AnimationEffectLayoutItem() : PlacedLayoutItem(kAnimationEffectItem) {}
  enum Content { kNoContent = 0, kImageContent = 1, kTextContent = 3, kNumberContent = 4 };
  int align = 1;
  bool alignLocked = false;
  int startDelayMs = 0;
  int contentKind = kNoContent;
  int imageId = -1;
  Font* font = nullptr;
  String display;
  int number = 0;
  int lineHeight = 0;
};

struct ControlLayoutItem : PlacedLayoutItem {  // id holds the image id
  using PlacedLayoutItem::PlacedLayoutItem;
  int controlId = -1;
  int states = 1;
  String display;
  Font* font = nullptr;
  int xTextPos = 0;  // 0: centred, filled in when the first control is made
  int yTextPos = 0;
  int disabledAlpha = 255;
  int imageDirection = 0;  // 0 horizontal, 1 vertical
  int hitArea = 0;
};

struct ButtonTooltip {
  int imageId = -1;
  int x = 0;
  int y = 0;
  int textX = 0;
  int textY = 0;
  String display;
  Font* font = nullptr;
};

struct ButtonLayoutItem : ControlLayoutItem {
  ButtonLayoutItem() : ControlLayoutItem(kButtonItem) { states = 3; }
  int xTextOffset = 2;
  int yTextOffset = 2;
  int lineHeight = 0;
  float textRotationDeg = 0.0f;
  ButtonTooltip tooltip;
};

struct CheckBoxLayoutItem : ControlLayoutItem {
  CheckBoxLayoutItem() : ControlLayoutItem(kCheckBoxItem) { states = 4; }
};

// The radio buttons of one group. The live group object belongs to each layer that binds the
// layout, so two layers on one layout never share or dangle each other's members.
struct RadioButtonGroupLayoutItem : LayoutItem {
  RadioButtonGroupLayoutItem() : LayoutItem(kRadioButtonGroupItem) {}
};

struct RadioButtonLayoutItem : ControlLayoutItem {
  RadioButtonLayoutItem() : ControlLayoutItem(kRadioButtonItem) {}
  RadioButtonGroupLayoutItem* group = nullptr;  // owned by the layout
};

struct SliderLayoutItem : PlacedLayoutItem {  // id holds the image id
  SliderLayoutItem() : PlacedLayoutItem(kSliderItem) {}
  int controlId = -1;
  int imageDirection = 0;
};

struct BoxLayoutItem : PlacedLayoutItem {  // width and height come from the element
  using PlacedLayoutItem::PlacedLayoutItem;
  int xTextPos = 0;
  int yTextPos = 0;
  int disabledAlpha = 255;
  Font* font = nullptr;
  int selectionColor = -1;
  int borderDarkColor = -1;
  int borderLightColor = -1;
  int borderShadowColor = -1;
};

struct ListBoxLayoutItem : BoxLayoutItem {
  ListBoxLayoutItem() : BoxLayoutItem(kListBoxItem) {}
  int itemsVisible = 1;
  int itemsLocked = 0;
  int upImageId = -1;
  int downImageId = -1;
  int imageDirection = 0;
  int upDownMargin = 1;
  int iconsImageId = -1;
  int iconsCount = 0;
  int iconsColumns = -1;
};

struct TextEntryLayoutItem : BoxLayoutItem {
  TextEntryLayoutItem() : BoxLayoutItem(kTextEntryItem) {}
  int maxChars = 0;
  bool showUnderline = false;
  int caretColor = -1;
};

struct ParticleVisualKey {
  float index = 0.0f;
  int alpha = 255;
  float scale = 1.0f;
  float rotationDeg = 0.0f;
};

template <typename T>
struct LayoutRange {
  T first{};
  T second{};
};

struct ParticleEmitterLayoutItem : LayoutItem {
  static constexpr int kMaxFrames = 10;
  enum Emission { kNoEmission = -1, kEmitNormal = 0, kEmitRing = 1 };

  ParticleEmitterLayoutItem() : LayoutItem(kParticleEmitterItem) {}
  int x = 0;
  int y = 0;
  // The particle system keeps these three in 16 bits; they are clamped to 0..32767 at load.
  int startDelayMs = 0;
  int emitterLifeMs = 0;
  LayoutRange<int> particleLifeMs{1000, 1000};
  float emitRate = 0.0f;
  int maxParticles = 0;
  int clusterCount = 1;
  bool offsetRelative = false;
  int imageSequence = 0;  // 0 random, 1 ordered
  int imageCount = 1;     // 0..kMaxFrames
  int imageIds[kMaxFrames] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  int emission = kNoEmission;
  LayoutRange<int> xStart, yStart;
  LayoutRange<float> xVelocity, yVelocity, acceleration;
  int xOrigin = 0;
  int yOrigin = 0;
  int radius = 0;
  float angle = 0.0f;
  LayoutRange<float> velocity;
  float vectorAngle = 0.0f;

  LayoutRange<int> alpha{255, 255};
  LayoutRange<float> scale{1.0f, 1.0f};
  LayoutRange<float> rotationDeg;
  std::vector<ParticleVisualKey> visualKeys;

  bool velocityRotation = false;
  float rotationOffsetDeg = 0.0f;
  float xForce = 0.0f;
  float yForce = 0.0f;
  int gravityX = 0;
  int gravityY = 0;
  float gravityAcceleration = 0.0f;
  int oscillateAxis = 0;  // 0 none, 1 x, 2 y
  int oscillatePeriodMs = 1000;
  int oscillateDistance = 0;
};

struct ParticleEngineLayoutItem : PlacedLayoutItem {
  ParticleEngineLayoutItem() : PlacedLayoutItem(kParticleEngineItem) {}
  int engineLifeMs = 0;
  int fadeOutDurationMs = 0;
  std::vector<std::unique_ptr<ParticleEmitterLayoutItem>> emitters;
};
