/*
 * Turns short pieces of layout XML into live widgets and checks what lands on the layer. Create
 * wraps a body in a Layer element, loads it and has layer_ make the widgets; the tests then find
 * effects, animations and particle engines through GetElements, and buttons, lists and entries
 * through GetChildren, in document order. A loaded layout can be bound to more than one layer, so
 * two tests bind a second layer and compare the results. The probe classes replace the plain
 * button and layer to expose settings that the tests could not read otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/animation_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/layer.h"
#include "engine/ui/layout_builder.h"
#include "engine/ui/list_box.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_animation.h"
#include "engine/ui/text_entry.h"
#include "tests/ui/layout_ui_fixture.h"

namespace {

// Reads members that Button leaves open to subclasses only. The casts to this type in the tests
// work because ProbeLayer makes the buttons.
class ProbeButton : public Button {
 public:
  using Button::Button;
  bool Raises() const { return raiseOnHover_; }
  int HitInflate() const { return hitInflate_; }
};

// A layer that shows whether it asked for update ticks, and makes buttons that show their
// settings.
class ProbeLayer : public Layer {
 public:
  bool Subscribed() const { return updateListener_; }
  // The id is not passed to the button here, yet the button test expects it on the result, so the
  // code that calls this has to set it.
  Button* CreateButton(int id, int imageId, int states, int orientation) override {
    return new ProbeButton(imageId, states, orientation);
  }
};

class LayoutWidgets : public LayoutUiFixture {
 protected:
  // Takes the widgets down while the base fixture, and with it the fonts they may use, still
  // exists.
  ~LayoutWidgets() override { layer_.Destroy(); }
  LayerLayout* Create(const std::string& body) {
    // The counter gives each call in a test its own file name: Widgets1.xml, then Widgets2.xml.
    LayerLayout* layout = Load("Widgets" + std::to_string(++count_) + ".xml",
                               "<?xml version=\"1.0\"?><Layer>" + body + "</Layer>");
    // An ASSERT cannot be used in a function that returns a value, so a failed load is reported
    // here and null goes back. Tests that use the layout must assert on it themselves.
    EXPECT_NE(layout, nullptr);
    if (layout != nullptr) layer_.CreateLayoutWidgets(layout);
    return layout;
  }

  ProbeLayer layer_;
  int count_ = 0;
};

TEST_F(LayoutWidgets, ElementsAndTextEntriesInDocumentOrder) {
  LayerLayout* layout = Create(R"(
    <AnimationEffect ID="ANIEFFECT_BONUS" x="40" y="50">
      <TextEffect FontID="FONT_A" LineHeight="14" Display="Bonus"/>
    </AnimationEffect>
    <AnimationEffect ID="ANIEFFECT_SCORE"><NumberTextEffect FontID="FONT_A" Display="250"/>
    </AnimationEffect>
    <ParticleEngine ID="PARTICLE_WIN" x="400" y="300" EngineLifeMS="1000"
        FadeOutDurationMS="500">
      <ParticleEmitter Src="spark.png" ImageCount="3" EmitRate="100" ParticleLifeMS="500">
        <EmitNormal xVelocity="-1,1"/>
        <VisualSequence Index="0"/><VisualSequence Index="1" Alpha="0"/>
      </ParticleEmitter>
      <ParticleEmitter Src="glow.png" EmitRate="10" ParticleLifeMS="500">
        <EmitRing Radius="20" Angle="30"/>
      </ParticleEmitter>
    </ParticleEngine>
    <TextEntry ID="TEXT_NAME" x="10" y="20" Width="200" Height="24" MaxChars="12"/>)");
  ASSERT_NE(layout, nullptr);
  // Create has no measuring step of its own, so this holds only if loading the layout or making
  // its widgets measures it.
  EXPECT_TRUE(layout->IsMeasured());
  // The two effects and the particle engine are elements; the text entry is a child and is checked
  // further down.
  ASSERT_EQ(layer_.GetElements().size(), 3u);

  auto* bonus = dynamic_cast<AnimationEffect*>(layer_.GetElements()[0]);
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->GetId(), Id("ANIEFFECT_BONUS"));
  EXPECT_STREQ(bonus->GetText().CStr(), "Bonus");
  IntPoint at;
  bonus->GetPosition(&at);
  EXPECT_EQ(at.x, 40);
  EXPECT_EQ(at.y, 50);
  EXPECT_EQ(bonus->GetKeyframeCount(), 0);  // keyframes come from code
  auto* score = dynamic_cast<AnimationEffect*>(layer_.GetElements()[1]);
  ASSERT_NE(score, nullptr);
  // The Display text of a NumberTextEffect arrives as a number, not as a caption.
  EXPECT_EQ(score->GetNumber(), 250);

  auto* engine = dynamic_cast<ParticleEngine*>(layer_.GetElements()[2]);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->GetId(), Id("PARTICLE_WIN"));
  engine->GetPosition(&at);
  EXPECT_EQ(at.x, 400);
  // Totals over both emitters, so the checks do not depend on their order in the chain: frames are
  // 3 from ImageCount plus 1 for the emitter that names no count, and keys are 2 from the first
  // emitter plus none from the second.
  int frames = 0, keys = 0, emitters = 0;
  for (ParticleEmitter* e = engine->GetEmitter(0); e != nullptr; e = e->GetNext()) {
    ++emitters;
    frames += e->GetFrameCount();
    keys += e->GetVisualKeyCount();
  }
  EXPECT_EQ(emitters, 2);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(keys, 2);

  ASSERT_EQ(layer_.GetChildren().size(), 1u);
  auto* entry = dynamic_cast<TextEntry*>(layer_.GetChildren()[0]);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetId(), Id("TEXT_NAME"));
  IntPoint position;
  entry->GetPosition(&position);
  EXPECT_EQ(position.x, 10);
  EXPECT_EQ(position.y, 20);
  // The elements cause this, not the entry: a layer with only a text entry and an image stays
  // unsubscribed in a later test.
  EXPECT_TRUE(layer_.Subscribed());
}

TEST_F(LayoutWidgets, SpriteAnimationsTakeTheirSheetAndId) {
  Create(R"(<AnimationSimple Src="fire.png" ID="IMG_FIRE" x="30" y="40" TileCount="6"
                TimingPerFrameMS="80" ClipLeft="0" ClipTop="0" ClipRight="50"/>
            <AnimationOscillate Src="flag.png" x="0" y="0" TileCount="5" TimingPerFrameMS="60"
                CenterTile="2" xPerFrame="0.5" MoveRight="100" MoveBottom="10"/>)");
  // Both tags end up as the same class, SpriteAnimation, and differ only in their settings.
  ASSERT_EQ(layer_.GetElements().size(), 2u);
  auto* fire = dynamic_cast<SpriteAnimation*>(layer_.GetElements()[0]);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->GetId(), Id("IMG_FIRE"));
  EXPECT_FLOAT_EQ(fire->GetX(), 30);
  EXPECT_FLOAT_EQ(fire->GetY(), 40);
  EXPECT_NE(dynamic_cast<SpriteAnimation*>(layer_.GetElements()[1]), nullptr);
  EXPECT_TRUE(layer_.Subscribed());
}

TEST_F(LayoutWidgets, ButtonsWithCaptionsTooltipsAndOverlap) {
  // Loaded directly and not through Create, because the sizes must be changed between measuring
  // and making the widgets.
  LayerLayout* layout = Load("Buttons.xml", R"(<?xml version="1.0"?><Layer>
    <Button Src="ok.png" ID="BTN_OK" x="0" y="0" Display="OK" FontID="FONT_A" HitArea="3">
      <PopupHelp Src="tip.png" x="5" y="-20" Display="Confirm" FontID="FONT_A"/>
    </Button>
    <Button Src="cancel.png" ID="BTN_CANCEL" x="30" y="10" Display="Cancel" LineHeight="16"/>
    <Button Src="help.png" ID="BTN_HELP" x="500" y="500"/>
  </Layer>)");
  ASSERT_NE(layout, nullptr);
  // The strips' sizes come from their images; stand them in before widgets are made.
  MeasureLayout(layout, &layer_);
  // At 40 by 20, OK covers x 0 to 40 and y 0 to 20, and Cancel covers x 30 to 70 and y 10 to 30,
  // so they share a 10 by 10 corner. Help starts at 500,500 and touches neither.
  for (const auto& item : layout->GetWidgetList()) {
    item->width = 40;
    item->height = 20;
  }
  layer_.CreateLayoutWidgets(layout);
  ASSERT_EQ(layer_.GetChildren().size(), 3u);
  auto* ok = dynamic_cast<ProbeButton*>(layer_.GetChildren()[0]);
  auto* cancel = dynamic_cast<ProbeButton*>(layer_.GetChildren()[1]);
  auto* help = dynamic_cast<ProbeButton*>(layer_.GetChildren()[2]);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(ok->GetId(), Id("BTN_OK"));
  EXPECT_STREQ(ok->GetCaption().CStr(), "OK");
  // The same font object that the manager holds for this name, not an equal copy.
  EXPECT_EQ(ok->GetCaptionFont(), manager_.FontOf("FONT_A"));
  EXPECT_EQ(ok->HitInflate(), 3);
  EXPECT_STREQ(cancel->GetCaption().CStr(), "Cancel");
  // Without a HitArea attribute the hit area is not enlarged.
  EXPECT_EQ(help->HitInflate(), 0);
  EXPECT_TRUE(ok->Raises());  // the first two overlap
  EXPECT_TRUE(cancel->Raises());
  EXPECT_FALSE(help->Raises());
  EXPECT_FALSE(layer_.Subscribed());  // buttons alone need no ticks
}

TEST_F(LayoutWidgets, CheckBoxesSlidersAndListBoxes) {
  // The first list names an icon image but a count of 0, so making it must cope with an empty icon
  // strip.
  Create(R"(<CheckBox Src="check.png" ID="CHECKBOX_MUSIC" x="5" y="6" Display="Music"
               FontID="FONT_A" ImageDirection="VERTICAL"/>
            <Slider Src="thumb.png" ID="SLIDER_VOLUME" x="10" y="200" Width="150"/>
            <ListBox ID="LISTBOX_PLAYERS" x="20" y="30" Width="200" Height="20" ItemsVisible="5"
               UpSrc="up.png" DownSrc="down.png" IconsSrc="icons.png" IconsCount="0"/>
            <ListBox ID="LISTBOX_PLAIN" x="0" y="0" Width="100" Height="20" ItemsVisible="3"/>)");
  ASSERT_EQ(layer_.GetChildren().size(), 4u);
  auto* check = dynamic_cast<CheckBox*>(layer_.GetChildren()[0]);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->GetId(), Id("CHECKBOX_MUSIC"));
  EXPECT_STREQ(check->GetCaption().CStr(), "Music");
  EXPECT_FALSE(check->IsChecked());
  auto* slider = dynamic_cast<Slider*>(layer_.GetChildren()[1]);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetId(), Id("SLIDER_VOLUME"));
  auto* players = dynamic_cast<ListBox*>(layer_.GetChildren()[2]);
  ASSERT_NE(players, nullptr);
  EXPECT_EQ(players->GetId(), Id("LISTBOX_PLAYERS"));
  // Scroll buttons exist only where the layout names their images: this list has UpSrc and
  // DownSrc, the plain one has neither.
  EXPECT_NE(players->GetUpButton(), nullptr);
  EXPECT_NE(players->GetDownButton(), nullptr);
  auto* plain = dynamic_cast<ListBox*>(layer_.GetChildren()[3]);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetUpButton(), nullptr);
  EXPECT_FALSE(layer_.Subscribed());
}

TEST_F(LayoutWidgets, RadioGroupsBelongToEachBindingLayer) {
  LayerLayout* layout = Create(R"(<RadioButtonGroup ID="RADIO_MODE">
      <RadioButton Src="radio.png" ID="RADIO_BUTTON_TIMED" x="0" y="0" Display="Timed"/>
      <RadioButton Src="radio.png" ID="RADIO_BUTTON_RELAXED" x="0" y="40" Display="Relaxed"/>
    </RadioButtonGroup>)");
  ASSERT_NE(layout, nullptr);
  // Binds the layout that layer_ already uses, so anything kept in the layout instead of the layer
  // would show up in both.
  ProbeLayer second;
  second.CreateLayoutWidgets(layout);

  RadioButtonGroup* first = layer_.FindRadioGroup(Id("RADIO_MODE"));
  RadioButtonGroup* other = second.FindRadioGroup(Id("RADIO_MODE"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(first, other);
  ASSERT_EQ(first->GetMembers().size(), 2u);
  ASSERT_EQ(other->GetMembers().size(), 2u);
  // Members keep document order and are the very buttons the layer holds as children, not copies.
  EXPECT_EQ(first->GetMembers()[1], layer_.GetChildren()[1]);
  EXPECT_EQ(other->GetMembers()[0], second.GetChildren()[0]);

  // Choosing on one screen leaves the other alone.
  first->Select(Id("RADIO_BUTTON_RELAXED"), false);
  EXPECT_TRUE(static_cast<RadioButton*>(layer_.GetChildren()[1])->IsChecked());
  EXPECT_FALSE(static_cast<RadioButton*>(second.GetChildren()[1])->IsChecked());
  // Minus one means that no button is selected; nothing has been chosen on this layer.
  EXPECT_EQ(other->GetSelectedIndex(), -1);

  // Taking one layer down must remove its own group, so the lookup gives null, and leave the other
  // layer's group with both members.
  second.Destroy();
  EXPECT_EQ(second.FindRadioGroup(Id("RADIO_MODE")), nullptr);
  EXPECT_EQ(layer_.FindRadioGroup(Id("RADIO_MODE")), first);
  EXPECT_EQ(first->GetMembers().size(), 2u);
}

TEST_F(LayoutWidgets, LayersWithoutElementsDoNotTick) {
  Create(R"(<TextEntry ID="TEXT_NAME" x="0" y="0" Width="100" Height="20" MaxChars="8"/>
            <Image Src="bg.png" x="0" y="0"/>)");
  // Only the entry becomes a child; the background image adds none.
  EXPECT_EQ(layer_.GetChildren().size(), 1u);
  EXPECT_FALSE(layer_.Subscribed());
}

TEST_F(LayoutWidgets, EachBindingLayerGetsItsOwnWidgets) {
  LayerLayout* layout = Create(R"(<AnimationEffect ID="ANIEFFECT_A"/>)");
  ASSERT_NE(layout, nullptr);
  ProbeLayer second;
  // The layout only describes the effect, so a second binding has to make a new object and not
  // hand out the first one.
  second.CreateLayoutWidgets(layout);
  ASSERT_EQ(layer_.GetElements().size(), 1u);
  ASSERT_EQ(second.GetElements().size(), 1u);
  EXPECT_NE(layer_.GetElements()[0], second.GetElements()[0]);
  second.Destroy();
}

// Numbers far outside any real screen, as a damaged file gives them: each is bounded when it is
// read, so the widgets made from it divide by nothing and overflow nothing.
TEST_F(LayoutWidgets, DamagedNumbersAreBoundedBeforeWidgetsUseThem) {
  // The values are mostly the two ends of a 32-bit int; DelayMS goes beyond that range, so reading
  // it must also cope with a number that does not fit.
  LayerLayout* layout = Create(R"(
    <ListBox ID="LISTBOX_A" x="2147483647" y="-2147483648" Width="2147483647" Height="2147483647"
        ItemsVisible="2147483647" ItemsLocked="-2147483648" IconsSrc="icons.png"
        IconsCount="2147483647" IconsColumns="2147483647"/>
    <Button Src="ok.png" ID="BTN_OK" x="2147483647" y="0" States="2147483647"
        HitArea="-2147483648"/>
    <AnimationSimple Src="anim.png" x="0" y="0" TileCount="2147483647" TileColumns="-2147483648"
        TimingPerFrameMS="2147483647" Loops="-2147483648" DelayMS="99999999999"/>
    <TextEntry ID="TEXT_NAME" x="0" y="0" Width="-2147483648" Height="20" MaxChars="2147483647"/>)");
  ASSERT_NE(layout, nullptr);
  // The items are checked, not the widgets, because the bounding has to be done by the time a
  // widget reads them.
  const auto& widgets = layout->GetWidgetList();
  ASSERT_EQ(widgets.size(), 4u);
  // These casts are unchecked and rely on the order of the tags above: list, button, animation,
  // entry. Reordering the XML means reordering them too.
  auto* list = static_cast<const ListBoxLayoutItem*>(widgets[0].get());
  auto* button = static_cast<const ButtonLayoutItem*>(widgets[1].get());
  auto* sprite = static_cast<const AnimationLayoutItem*>(widgets[2].get());
  auto* entry = static_cast<const TextEntryLayoutItem*>(widgets[3].get());
  // Counts such as rows, icons, tiles, states and characters are held to 1 << 10, which is 1024;
  // positions, sizes, times and loops to 1 << 20, which is 1048576.
  struct Case {
    const char* what;
    int value, bound;
  } cases[] = {
      {"list x", list->x, 1 << 20},
      {"list y", list->y, 1 << 20},
      {"list height", list->height, 1 << 20},
      {"list rows", list->itemsVisible, 1 << 10},
      {"list locked rows", list->itemsLocked, 1 << 10},
      {"icons", list->iconsCount, 1 << 10},
      {"icon columns", list->iconsColumns, 1 << 10},
      {"button states", button->states, 1 << 10},
      {"hit area", button->hitArea, 1 << 20},
      {"tiles", sprite->tileCount, 1 << 10},
      {"tile columns", sprite->tileColumns, 1 << 10},
      {"frame time", sprite->timingPerFrameMs, 1 << 20},
      {"loops", sprite->loops, 1 << 20},
      {"delay", sprite->delayMs, 1 << 20},
      {"entry width", entry->width, 1 << 20},
      {"characters", entry->maxChars, 1 << 10},
  };
  for (const Case& c : cases) {
    // Both ends are compared because taking the absolute value of -2147483648 would itself
    // overflow an int. A negative value within the bound passes.
    EXPECT_LE(c.value, c.bound) << c.what;
    EXPECT_GE(c.value, -c.bound) << c.what;
  }
  EXPECT_EQ(layer_.GetChildren().size(), 3u);  // the list, the button and the entry were made
  // The animation is the one element, so bounding the numbers made no widget disappear.
  EXPECT_EQ(layer_.GetElements().size(), 1u);
}

}  // namespace
