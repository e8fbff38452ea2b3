// The executable's built-in cursor images and corner box decode with their alpha.
#include <gtest/gtest.h>

#include "graphics/image.h"

namespace {

TEST(BuiltinImagesTest, CursorsAndCornerBoxDecodeWithAlpha) {
  struct Case {
    int id, width, height, hotX, hotY;
  } cases[] = {{70, 32, 32, 8, 1}, {71, 32, 32, 5, 1}, {72, 32, 32, 15, 13},
               {73, 32, 32, 9, 3}, {74, 32, 32, 7, 0}, {51, 14, 10, 0, 0}};
  for (const Case& c : cases) {
    Image image;
    ASSERT_TRUE(image.LoadFromResource(c.id, nullptr)) << c.id;
    EXPECT_EQ(image.GetWidth(), c.width) << c.id;
    EXPECT_EQ(image.GetHeight(), c.height) << c.id;
    // The hot spot of a cursor lies on its drawing; the far corner is see-through.
    EXPECT_TRUE(image.HitTest(c.hotX, c.hotY, 1, 1)) << c.id;
    EXPECT_FALSE(image.HitTest(c.width - 1, c.height - 1, 1, 0) && c.id != 51) << c.id;
  }
}

}  // namespace
