/*
 * Checks that Rect's right and bottom edges are exclusive: rects meeting at x=10 share no area,
 * and point (10,9) lies outside.
 */
#include "kit/core/geometry.h"

#include <gtest/gtest.h>

TEST(Rect, IntersectionOfDisjointRectsIsEmpty) {
  kit::Rect a{0, 0, 10, 10}, b{10, 0, 20, 10};
  EXPECT_TRUE(a.Intersect(b).IsEmpty());
  EXPECT_EQ(a.Intersect(kit::Rect{5, 5, 20, 20}), (kit::Rect{5, 5, 10, 10}));
  EXPECT_TRUE(a.Contains({9, 9}));
  EXPECT_FALSE(a.Contains({10, 9}));
}
