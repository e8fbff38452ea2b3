/*
 * Checks what the layout reader makes of XML elements and attributes: which items it creates or
 * drops, which defaults it fills in and how it bounds odd values. A layout test passes a document
 * to Load, which writes it below Data/ and fetches the parsed LayerLayout through the manager.
 * Images and texts are then looked up in the paint list, and controls, animations and particle
 * engines in the widget list, through Widget. The last two tests read no XML and call the
 * enumeration parsers and BuildTransform directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/data/layout_fixture.h"

namespace {

// Gives null both for an index past the end and for an item of another type, so the caller's
// ASSERT_NE stops the test before a wrong cast is used. The layout keeps ownership of the item.
template <typename T>
const T* Widget(const LayerLayout* layout, size_t index, int type) {
  if (index >= layout->GetWidgetList().size()) return nullptr;
  const PlacedLayoutItem* item = layout->GetWidgetList()[index].get();
  return item->type == type ? static_cast<const T*>(item) : nullptr;
}

class LayoutGrammar : public LayoutFixture {};

TEST_F(LayoutGrammar, DrawableItemsAndGroups) {
  LayerLayout* layout = Load("Screen.xml", R"(<?xml version="1.0"?>
<Layer x="10" y="20" PaintFirst="false" Path="Menu">
  <Image Src="bg.jpg" ID="IMG_BG" x="0" y="0" Alpha="300"/>
  <Image Src="nox.png" y="5"/>
  <Text FontID="FONT_A" ID="TEXT_TITLE" Display="Hello" Align="ALIGN_RIGHT" LineHeight="20"/>
  <Text FontID="FONT_A" ID="TEXT_SHOWN" Visible="true" Align="bogus"/>
  <Text FontID="NOT_A_FONT" ID="TEXT_LOST" x="1" y="1"/>
  <Group ID="GRP_PANEL" x="100" y="50" Alpha="128" Path="Pics" Visible="false">
    <Image Src="a.png" x="1" y="2" xScale="2" Rotate="30"/>
    <Image Src="\Art\b.png" x="3" y="4"/>
  </Group>
  <Spacer><Image Src="c.png" x="7" y="8"/></Spacer>
</Layer>)");
  // Load gives null also when the result is not a LayerLayout, so this has to come before the
  // first use.
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetX(), 10);
  EXPECT_EQ(layout->GetY(), 20);
  EXPECT_FALSE(layout->PaintsFirst());
  const std::string root = folder_.Root();
  // The folder is the data root extended by the Layer element's Path.
  EXPECT_EQ(layout->GetFolder().ToStdString(), root + "Menu\\");

  const auto& paint = layout->GetPaintList();
  // The six are the background, two texts, two images in the group and the one in Spacer: an
  // unknown element is passed over, but its children are still read.
  ASSERT_EQ(paint.size(), 6u);  // nox.png lacks x; NOT_A_FONT is no font
  EXPECT_EQ(paint[0]->type, kImageItem);
  EXPECT_EQ(paint[0]->id, Id("IMG_BG"));
  // The file says 300, which is held at 255.
  EXPECT_EQ(paint[0]->alpha, 255);

  auto* title = static_cast<const TextLayoutItem*>(paint[1].get());
  EXPECT_EQ(title->type, kTextItem);
  EXPECT_EQ(title->id, Id("TEXT_TITLE"));
  EXPECT_EQ(title->font, manager_.FontOf("FONT_A"));
  EXPECT_STREQ(title->display.CStr(), "Hello");
  // ALIGN_RIGHT is 2; the unknown word in the next text falls back to 1.
  EXPECT_EQ(title->align, 2);
  EXPECT_EQ(title->lineHeight, 20);
  EXPECT_FALSE(title->visible);  // no position: kept, but hidden
  auto* shown = static_cast<const TextLayoutItem*>(paint[2].get());
  // An explicit Visible="true" outweighs the missing position.
  EXPECT_TRUE(shown->visible);
  EXPECT_EQ(shown->align, 1);
  EXPECT_STREQ(layout->GetTextDisplay(Id("TEXT_TITLE")).CStr(), "Hello");
  // An unknown id gives an empty string, so callers need no null check.
  EXPECT_STREQ(layout->GetTextDisplay(Id("TEXT_NONE")).CStr(), "");

  GroupLayoutItem* group = layout->FindGroup(Id("GRP_PANEL"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetAlpha(), 128);
  EXPECT_FALSE(group->visible);
  // The group's Path is appended to the layer's folder, not to the data root.
  EXPECT_EQ(group->path.ToStdString(), root + "Menu\\Pics\\");
  // Elements 2 and 5 of the matrix hold the x and y translation.
  EXPECT_FLOAT_EQ(group->GetTransform()->m[2], 100.0f);
  EXPECT_FLOAT_EQ(group->GetTransform()->m[5], 50.0f);
  // Images inside a group point back to it, and their own x and y stay relative to the group.
  EXPECT_EQ(paint[3]->group, group);
  EXPECT_EQ(paint[4]->group, group);
  EXPECT_EQ(paint[5]->group, nullptr);  // inside the unknown Spacer, not in a group
  EXPECT_EQ(paint[5]->x, 7);

  // The group's path serves a relative Src; a leading backslash starts at the data root.
  const ImageRecord* none = manager_.FindImageRecord(paint[3]->id);
  EXPECT_EQ(none, nullptr);  // loaded at once, so no record for later loading
  // Loading the same path again returns the id it already has, so equal ids prove which file the
  // reader resolved Src to.
  EXPECT_EQ(manager_.LoadImage((root + "Menu\\Pics\\a.png").c_str(), nullptr, false, -1, false),
            paint[3]->id);
  EXPECT_EQ(manager_.LoadImage((root + "Art\\b.png").c_str(), nullptr, false, -1, false),
            paint[4]->id);

  // Alpha, visibility and transform are changed together, to show that RestoreGroups brings back
  // the values read from the file.
  group->SetAlpha(0);
  group->visible = true;
  group->GetTransform()->Translate(5, 5);
  layout->RestoreGroups();
  EXPECT_EQ(group->GetAlpha(), 128);
  EXPECT_FALSE(group->visible);
  EXPECT_FLOAT_EQ(group->GetTransform()->m[2], 100.0f);
}

TEST_F(LayoutGrammar, WidgetDescriptions) {
  LayerLayout* layout = Load("Widgets.xml", R"(<?xml version="1.0"?>
<Layer>
  <AnimationSimple Src="anim.png" ID="IMG_ANIM" x="5" y="6" TileCount="0" TimingPerFrameMS="0"
      TileColumns="0" xLimitAction="ANIMATION_LIMIT_STOP" xLimitFlip="true" yLimitFlip="true"
      xMoveDirection="ANIMATION_MOVE_RANDOM" xPerFrame="1.5" MovePopup="true"/>
  <AnimationReverse ID="IMG_UNKNOWN_NO_SRC" x="0" y="0" TileCount="4" TimingPerFrameMS="50"/>
  <AnimationEffect ID="ANIEFFECT_SCORE" x="1" y="2" StartDelayMS="300" Align="ALIGN_CENTER">
    <SequenceItem/>
    <Text FontID="FONT_A" Display="ignored inside an effect" x="0" y="0"/>
    <TextEffect FontID="FONT_B" LineHeight="12" Display="Bonus"/>
  </AnimationEffect>
  <Button Src="ok.png" ID="BTN_OK" x="10" y="20" Display="OK" FontID="FONT_A" States="0"
      HitArea="4" ImageDirection="VERTICAL">
    <PopupHelp Src="tip.png" x="3" y="-4" xTextPos="5" yTextPos="6" Display="Go"/>
  </Button>
  <Button ID="BTN_NO_IMAGE" x="0" y="0"/>
  <CheckBox Src="check.png" ID="CHECKBOX_SOUND" x="1" y="1"/>
  <RadioButtonGroup ID="RADIO_GROUP">
    <RadioButton Src="radio.png" ID="RADIO_BUTTON_A" x="0" y="0"/>
  </RadioButtonGroup>
  <RadioButton Src="radio.png" ID="RADIO_BUTTON_LOOSE" x="0" y="0"/>
  <Slider Src="thumb.png" ID="SLIDER_MUSIC" x="4" y="5" Width="200" ImageDirection="bogus"/>
  <ListBox ID="LISTBOX_PLAYERS" x="1" y="2" Width="300" Height="200" ItemsVisible="0"
      UpSrc="up.png" DownSrc="down.png" IconsSrc="icons.png" IconsCount="0"
      SelectionColor="255,0,0" BorderDarkColor="1,2,3"/>
  <TextEntry ID="TEXT_NAME" x="0" y="0" Width="100" Height="20" MaxChars="12"
      ShowUnderline="TRUE" CaretColor="x10,x20,x30"/>
  <ParticleEngine ID="PARTICLE_STARS" x="400" y="300" EngineLifeMS="2000">
    <ParticleEmitter Src="spark.png" ImageCount="3" EmitRate="25.5" ParticleLifeMS="500,900"
        EmitterLifeMS="100000" StartDelayMS="-5" ImageSequence="ordered">
      <EmitRing xOrigin="1" yOrigin="2" Radius="30" Velocity="1,2"/>
      <VisualSequence Index="0.5" Alpha="128"/>
      <VisualSequence Index="1"/>
      <Oscillate Axis="y" PeriodMS="0" Distance="9"/>
      <PointGravity xOrigin="7" yOrigin="8" Acceleration="0.25"/>
    </ParticleEmitter>
    <ParticleEmitter ImageCount="40"/>
  </ParticleEngine>
</Layer>)");
  ASSERT_NE(layout, nullptr);
  const auto& widgets = layout->GetWidgetList();
  // The button without an image and the radio button outside a group are dropped, and the
  // RadioButtonGroup takes no place in this list.
  ASSERT_EQ(widgets.size(), 10u);

  auto* anim = Widget<AnimationLayoutItem>(layout, 0, kAnimationItem);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->id, Id("IMG_ANIM"));
  // The element name sets the mode: 1 for AnimationSimple, 2 for AnimationReverse.
  EXPECT_EQ(anim->mode, 1);
  EXPECT_EQ(anim->tileCount, 1);  // zeros that would divide are clamped
  EXPECT_EQ(anim->timingPerFrameMs, 1);
  // Zero columns become -1 instead of being raised to 1 like the tile count.
  EXPECT_EQ(anim->tileColumns, -1);
  // Stopping is 4 and the flip adds 2, which makes 6.
  EXPECT_EQ(anim->xLimitAction, 6);
  // No yLimitAction is given, so the default 1 plus the flip's 2 makes 3.
  EXPECT_EQ(anim->yLimitAction, 3);
  EXPECT_EQ(anim->xMoveDirection, -1);
  EXPECT_FLOAT_EQ(anim->xPerFrame, 1.5f);
  EXPECT_TRUE(anim->movePopup);
  // The clip and the loop count are missing from the file; these are their defaults.
  EXPECT_EQ(anim->clip.left, -1000);
  EXPECT_EQ(anim->loops, -2);

  // Without Src the ID names an image registered elsewhere.
  auto* reverse = Widget<AnimationLayoutItem>(layout, 1, kAnimationItem);
  ASSERT_NE(reverse, nullptr);
  EXPECT_EQ(reverse->mode, 2);
  EXPECT_EQ(reverse->id, Id("IMG_UNKNOWN_NO_SRC"));

  auto* effect = Widget<AnimationEffectLayoutItem>(layout, 2, kAnimationEffectItem);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->id, Id("ANIEFFECT_SCORE"));
  EXPECT_EQ(effect->align, 0);
  EXPECT_EQ(effect->startDelayMs, 300);
  // The TextEffect child makes this a text effect and supplies the font, line height and display
  // checked below.
  EXPECT_EQ(effect->contentKind, AnimationEffectLayoutItem::kTextContent);
  EXPECT_EQ(effect->font, manager_.FontOf("FONT_B"));
  EXPECT_EQ(effect->lineHeight, 12);
  EXPECT_STREQ(effect->display.CStr(), "Bonus");
  EXPECT_TRUE(layout->GetPaintList().empty());  // the Text inside the effect made nothing

  auto* button = Widget<ButtonLayoutItem>(layout, 3, kButtonItem);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->controlId, Id("BTN_OK"));
  EXPECT_NE(button->id, Id("BTN_OK"));  // the image takes an automatic id
  EXPECT_GE(button->id, IdRegistry::kFirstAutomaticId);
  // States="0" is raised to 1.
  EXPECT_EQ(button->states, 1);
  EXPECT_EQ(button->hitArea, 4);
  // VERTICAL is 1; the slider's unknown word below gives 0.
  EXPECT_EQ(button->imageDirection, 1);
  // The file sets no text offset, so this is the default.
  EXPECT_EQ(button->xTextOffset, 2);
  EXPECT_STREQ(button->display.CStr(), "OK");
  // An image id of -1 stands for no image.
  EXPECT_NE(button->tooltip.imageId, -1);
  EXPECT_EQ(button->tooltip.y, -4);
  EXPECT_EQ(button->tooltip.textX, 5);
  EXPECT_STREQ(button->tooltip.display.CStr(), "Go");

  auto* check = Widget<CheckBoxLayoutItem>(layout, 4, kCheckBoxItem);
  ASSERT_NE(check, nullptr);
  // The file gives no States, and a check box then gets 4.
  EXPECT_EQ(check->states, 4);

  auto* radio = Widget<RadioButtonLayoutItem>(layout, 5, kRadioButtonItem);
  ASSERT_NE(radio, nullptr);
  // The button holds a pointer to the group's item, the same one a lookup by the group's id finds.
  EXPECT_EQ(radio->group, layout->FindRadioGroupItem(Id("RADIO_GROUP")));
  EXPECT_EQ(radio->controlId, Id("RADIO_BUTTON_A"));

  auto* slider = Widget<SliderLayoutItem>(layout, 6, kSliderItem);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->controlId, Id("SLIDER_MUSIC"));
  EXPECT_EQ(slider->width, 200);
  EXPECT_EQ(slider->imageDirection, 0);

  auto* list = Widget<ListBoxLayoutItem>(layout, 7, kListBoxItem);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->id, Id("LISTBOX_PLAYERS"));
  EXPECT_EQ(list->width, 300);
  // A list shows at least one row, so 0 becomes 1, while an icon count of 0 is kept.
  EXPECT_EQ(list->itemsVisible, 1);
  EXPECT_NE(list->upImageId, -1);
  EXPECT_NE(list->downImageId, -1);
  EXPECT_NE(list->iconsImageId, -1);
  EXPECT_EQ(list->iconsCount, 0);
  // Red sits in the lowest byte: "255,0,0" becomes 0x0000FF and "1,2,3" becomes 0x030201.
  EXPECT_EQ(list->selectionColor, 0x0000FF);
  EXPECT_EQ(list->borderDarkColor, 0x030201);
  // A colour missing from the file is -1, which no red, green and blue triple produces.
  EXPECT_EQ(list->borderLightColor, -1);

  auto* entry = Widget<TextEntryLayoutItem>(layout, 8, kTextEntryItem);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->maxChars, 12);
  EXPECT_TRUE(entry->showUnderline);
  // A leading x marks a hexadecimal part, so x10,x20,x30 becomes 0x302010.
  EXPECT_EQ(entry->caretColor, 0x302010);

  auto* engine = Widget<ParticleEngineLayoutItem>(layout, 9, kParticleEngineItem);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->engineLifeMs, 2000);
  ASSERT_EQ(engine->emitters.size(), 2u);
  const ParticleEmitterLayoutItem& e = *engine->emitters[0];
  EXPECT_EQ(e.imageCount, 3);
  // ImageCount="3" fills entries 0 to 2 with an id for each frame, and the next entry stays -1.
  EXPECT_NE(e.imageIds[0], -1);
  EXPECT_NE(e.imageIds[2], e.imageIds[1]);
  EXPECT_EQ(e.imageIds[3], -1);
  EXPECT_EQ(e.imageSequence, 1);
  EXPECT_FLOAT_EQ(e.emitRate, 25.5f);
  // "500,900" is read as a pair, its first and second value.
  EXPECT_EQ(e.particleLifeMs.first, 500);
  EXPECT_EQ(e.particleLifeMs.second, 900);
  EXPECT_EQ(e.emitterLifeMs, 32767);  // kept in 16 bits: clamped, not cut
  // A negative delay counts as none.
  EXPECT_EQ(e.startDelayMs, 0);
  EXPECT_EQ(e.emission, ParticleEmitterLayoutItem::kEmitRing);
  EXPECT_EQ(e.radius, 30);
  EXPECT_FLOAT_EQ(e.velocity.second, 2.0f);
  ASSERT_EQ(e.visualKeys.size(), 2u);
  EXPECT_EQ(e.visualKeys[0].alpha, 128);
  // The second key gives just its index, so its scale is the default 1.
  EXPECT_FLOAT_EQ(e.visualKeys[1].scale, 1.0f);
  // Axis="y" is stored as 2.
  EXPECT_EQ(e.oscillateAxis, 2);
  // A period of 0 is raised to 1.
  EXPECT_EQ(e.oscillatePeriodMs, 1);
  EXPECT_EQ(e.gravityX, 7);
  EXPECT_FLOAT_EQ(e.gravityAcceleration, 0.25f);
  EXPECT_EQ(engine->emitters[1]->imageCount, 10);  // never more frames than the record holds
}

// The frame number goes before the file name's extension, so Spark.png becomes Spark0.png and
// Spark1.png. Glow has no extension and gets its number at the end; the dot in the folder name
// fx.d must not be taken for one.
TEST_F(LayoutGrammar, EmitterFramesAreNumberedBeforeTheExtension) {
  LayerLayout* layout = Load("Sparks.xml", R"(<?xml version="1.0"?>
<Layer><ParticleEngine ID="PARTICLE_A"><ParticleEmitter Src="fx.d\Spark.png" ImageCount="2"/>
<ParticleEmitter Src="fx.d\Glow" ImageCount="2"/></ParticleEngine></Layer>)");
  ASSERT_NE(layout, nullptr);
  auto* engine = Widget<ParticleEngineLayoutItem>(layout, 0, kParticleEngineItem);
  ASSERT_NE(engine, nullptr);
  const std::string folder = folder_.Root();
  struct Case {
    int emitter, frame;
    std::string path;
  } cases[] = {{0, 0, "fx.d\\Spark0.png"}, {0, 1, "fx.d\\Spark1.png"}, {1, 1, "fx.d\\Glow1"}};
  // An image has one id for each path, so equal ids show that the reader built exactly this file
  // name.
  for (const Case& c : cases) {
    EXPECT_EQ(manager_.LoadImage((folder + c.path).c_str(), nullptr, false, -1, false),
              engine->emitters[static_cast<size_t>(c.emitter)]->imageIds[c.frame])
        << c.path;
  }
}

TEST_F(LayoutGrammar, EmitterForcesStayWithinWholeNumbers) {
  // The emitters take their forces as whole numbers, so a force beyond them is held at the
  // bound and one that is not a number counts as none.
  LayerLayout* layout = Load("Forces.xml", R"(<?xml version="1.0"?>
<Layer><ParticleEngine ID="PARTICLE_A">
<ParticleEmitter><EmitNormal/><ExternalForce xForce="2.5" yForce="-7"/></ParticleEmitter>
<ParticleEmitter><EmitNormal/><ExternalForce xForce="1e30" yForce="nan"/></ParticleEmitter>
<ParticleEmitter><EmitNormal/><ExternalForce xForce="-inf" yForce="-1e30"/></ParticleEmitter>
</ParticleEngine></Layer>)");
  ASSERT_NE(layout, nullptr);
  auto* engine = Widget<ParticleEngineLayoutItem>(layout, 0, kParticleEngineItem);
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(engine->emitters.size(), 3u);
  // The bound is 1048576, a power of two, which a float holds exactly.
  const float bound = 1 << 20;
  struct Case {
    float x, y;
  } cases[] = {{2.5f, -7.0f}, {bound, 0.0f}, {-bound, -bound}};
  // Case i belongs to emitter i. A fraction such as 2.5 passes unchanged, "nan" becomes 0, and
  // infinities and 1e30 are held at the bound with their sign.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FLOAT_EQ(engine->emitters[i]->xForce, cases[i].x) << i;
    EXPECT_FLOAT_EQ(engine->emitters[i]->yForce, cases[i].y) << i;
  }
}

TEST_F(LayoutGrammar, EnumerationsWithoutRegardToCase) {
  // Each text goes through three parsers, and a word that one of them does not know gives its
  // default: align 1, delay 0, limit 1. Null is treated like an unknown word.
  struct Case {
    const char* text;
    int align, delay, limit;
  } cases[] = {
      {"align_left_bottom", 7, 0, 1},
      {"ALIGN_CENTER", 0, 0, 1},
      {"auto", 1, 1, 1},
      {"MANUAL", 1, 2, 1},
      {"animation_limit_repeat", 1, 0, 0},
      {"ANIMATION_LIMIT_STOP", 1, 0, 4},
      {nullptr, 1, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseAlign(c.text), c.align);
    EXPECT_EQ(ParseDelayLoad(c.text), c.delay);
    // With false no flip is added, so stopping is plain 4.
    EXPECT_EQ(ParseLimitAction(c.text, false), c.limit);
  }
  // Starts at 5 so that the failed parse can be seen to leave the output untouched.
  int direction = 5;
  EXPECT_FALSE(ParseImageDirection("sideways", &direction));
  EXPECT_EQ(direction, 5);
  EXPECT_TRUE(ParseMoveDirection("animation_move_backward", &direction));
  EXPECT_EQ(direction, 1);
}

TEST(LayoutTransform, PivotDependsOnMode) {
  struct Case {
    int mode;
    float xScale, rotation;
    float px, py;  // where the point (0, 0) of the item lands
  } cases[] = {
      {1, 1.0f, 0.0f, 10.0f, 20.0f},   // plain: translation only
      {1, 2.0f, 0.0f, -40.0f, 20.0f},  // scaled about the centre (width 100, height 40)
      {0, 2.0f, 0.0f, 10.0f, 20.0f},   // about the origin
      {2, 2.0f, 0.0f, 60.0f, 20.0f},   // about the far corner
      {0, 1.0f, 90.0f, 10.0f, 20.0f},
  };
  // In mode 1 a scale of 2 moves x = 0 away from the centre at 50: (0 - 50) * 2 + 50 = -50, and
  // the item's x of 10 makes -40. The y scale is left at its default, so y stays 20.
  for (const Case& c : cases) {
    VisualLayoutItem item(kImageItem);
    item.x = 10;
    item.y = 20;
    item.width = 100;
    item.height = 40;
    item.xScale = c.xScale;
    item.rotation = c.rotation;
    // The position, size, scale and rotation have to be set before this call, since the matrix is
    // built from them.
    item.BuildTransform(c.mode);
    PointF out;
    // In mode 0 the point (0, 0) is the pivot itself, so neither scaling nor turning by 90 degrees
    // moves it from (10, 20).
    item.transform.TransformPoint(&out, PointF{0, 0});
    // The tolerance allows for rounding in the float matrix.
    EXPECT_NEAR(out.x, c.px, 1e-3) << c.mode << " " << c.xScale;
    EXPECT_NEAR(out.y, c.py, 1e-3) << c.mode << " " << c.xScale;
  }
}

}  // namespace
