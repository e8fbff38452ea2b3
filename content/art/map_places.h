#pragma once
// The twenty places on the map, by location index: the centre of each place's ring, its
// picture and its name as the map writes it. MapScreenFront.xml places the rings at these
// centres less 60 (the ring is 120 pixels wide).
#include <cstdint>

struct MapPlace {
  double x, y;
  uint32_t emoji;
  const char* label;
};

inline constexpr MapPlace kMapPlaces[20] = {
    {150, 130, 0x1F3F0, "Tormund Keep"},      {640, 480, 0x1F3D6, "Vekka Shore"},
    {300, 170, 0x1F3E1, "Pilgrim's Inn"},     {560, 350, 0x2693, "Rudder Hall"},
    {420, 290, 0x1F3EA, "Moxley Market"},     {520, 200, 0x1F5BC, "Ombra Gallery"},
    {250, 300, 0x1F4DA, "Dresden Library"},   {680, 380, 0x26F5, "Kellan Harbour"},
    {130, 420, 0x1F682, "Namsey Station"},    {380, 410, 0x1F3D8, "Quill Street"},
    {200, 510, 0x1F33C, "Zorrow Meadow"},     {470, 490, 0x26F2, "Wynford Square"},
    {680, 160, 0x1F5FC, "Fell Lighthouse"},   {630, 260, 0x1F375, "Takara Tea House"},
    {330, 520, 0x1F56F, "Huvel Attic"},       {100, 270, 0x1F373, "Galloway Kitchen"},
    {410, 130, 0x1F950, "Bryony Bakery"},     {560, 530, 0x1F309, "Edolin Bridge"},
    {570, 90, 0x1F52D, "Ivaran Observatory"}, {270, 410, 0x1F337, "Yarrow Garden"},
};

// The top-left corner of a level's token socket on the frame: along the top, down the right
// edge, then along the bottom from right to left.
inline void MapTokenSlot(int level, int* x, int* y) {
  if (level <= 18) {
    *x = 41 + 3471 * level / 90;
    *y = 0;
  } else if (level <= 40) {
    *x = 774;
    *y = 2464 * (level - 19) / 90;
  } else {
    *x = 735 + 3471 * (41 - level) / 90;
    *y = 573;
  }
}
