#pragma once
// The shared look of every screen: parchment panels with soft shadows, dark-brown title bars,
// gold-edged wooden buttons with four states, check boxes, slider parts, sunken fields, list
// frames and character medallions. Strips keep the engine's 2-pixel gutters between frames.
#include <cstdint>
#include <memory>

#include "content/art/canvas.h"

namespace style {

// The palette.
extern const Rgba kParchmentLight, kParchmentDark, kWoodDark, kWoodMid, kWoodLight, kGold,
    kGoldDark, kInk, kTitleBar;

// The width of a strip of n frames of that width, and where frame i starts.
int StripWidth(int frames, int frameWidth);
int FrameLeft(int frame, int frameWidth);

// A soft shadow under a rounded rectangle, spread pixels wide.
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread,
                double alpha);
// A parchment sheet with a wooden rim and a gold inner line; with titleHeight above 0 its top
// carries a dark-brown title bar that tall.
void Parchment(cairo_t* cr, double x, double y, double w, double h, double titleHeight);

// A whole dialog image: the sheet with room for its shadow (10 pixels right and below).
std::unique_ptr<Canvas> DialogPanel(int width, int height, int titleHeight);

// A wooden button face with a gold edge; state 0 normal, 1 hover, 2 pressed, 3 disabled.
void WoodButton(cairo_t* cr, double x, double y, double w, double h, int state);
std::unique_ptr<Canvas> ButtonStrip(int frameWidth, int frameHeight);

// Unchecked, unchecked under the pointer, checked, checked under the pointer.
std::unique_ptr<Canvas> CheckBoxStrip(int size);
// The slider's thumb (normal, under the pointer) and its groove.
std::unique_ptr<Canvas> SliderThumbStrip(int width, int height);
std::unique_ptr<Canvas> SliderTrack(int width, int height);
// A sunken cream field (text entries, list boxes).
void SunkenField(cairo_t* cr, double x, double y, double w, double h);
std::unique_ptr<Canvas> Field(int width, int height);
// A list box's scroll button, four states.
std::unique_ptr<Canvas> ArrowStrip(int size, bool up);

// A coloured medallion with a gold rim holding an emoji; selected adds a glowing ring.
void Medallion(cairo_t* cr, double cx, double cy, double radius, Rgba colour, uint32_t emoji,
               bool selected);

// A ribbon banner with a shadow and a gold edge: its ends point outward by notch pixels, or cut
// inward when inward is set.
void Banner(cairo_t* cr, double x, double y, double w, double h, double notch, bool inward,
            Rgba top, Rgba bottom);

// A thin ornamental gold rule with a diamond in its middle.
void OrnamentRule(cairo_t* cr, double x, double y, double w);

}  // namespace style
