// Input Cairo cannot take as it is: far coordinates (beyond its 24.8 fixed
// point range), NaN and infinity. Each case is drawn through the context and
// compared with a reference drawing of only its visible part.

#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/PathSanitizer.h"
#include "tests/platform/graphics/RenderSupport.h"

namespace plat::cg {
namespace {

using namespace plat::cg::testing;

using test_support::kInf;
using test_support::kNaN;

// Compares byte by byte rather than whole pixels, so a one-step change in the top byte counts as 1
// and not as 2^24. The loops take their bounds from the first image, so the second must be at
// least as large.
int maxDifference(const Image& a, const Image& b) {
  int worst = 0;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const auto p = a.pixelAt(x, y), q = b.pixelAt(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        // Both bytes become int before the subtraction; unsigned values would wrap, and 3 - 5
        // would come out huge instead of -2.
        worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xff) -
                                         static_cast<int>((q >> shift) & 0xff)));
      }
    }
  }
  return worst;
}

// The two functions must give the same picture: one with extreme coordinates, the other with
// ordinary ones that end just outside the surface. The name also goes into the PNG file name, so
// it has to be unique and valid there.
struct Case {
  const char* name;
  std::function<void(Context&)> far;
  std::function<void(Context&)> reference;
};

void prepare(Context& c) {
  c.setLineWidth(4);
  c.setStrokeColor(Color::blackColor());
  c.setFillColor(Color::blueColor());
}

// Stroking empties the path, so successive calls draw independent lines with no join between them.
void line(Context& c, Point a, Point b) {
  c.moveTo(a);
  c.lineTo(b);
  c.strokePath();
}

void polygon(Context& c, std::initializer_list<Point> pts, FillRule rule = FillRule::NonZero) {
  bool first = true;
  for (Point p : pts) {
    if (first) {
      c.moveTo(p);
    } else {
      c.lineTo(p);
    }
    first = false;
  }
  c.closePath();
  c.fillPath(rule);
}

// Each case gets two fresh contexts, so a width, dash or cap set by one case cannot reach the
// next. Coordinates stay in points: at scale 2 the same 200 x 200 area has 400 x 400 pixels.
void runCases(const std::vector<Case>& cases, double scale = 1.0) {
  for (const Case& k : cases) {
    BitmapContext far({200, 200}, scale), ref({200, 200}, scale);
    prepare(far.context());
    prepare(ref.context());
    k.far(far.context());
    k.reference(ref.context());
    far.savePng(outputPath(std::string("far_") + k.name));
    // A Cairo context keeps its first error and ignores later drawing, so one check at the end
    // covers every call before it.
    EXPECT_EQ(cairo_status(far.context().cairo()), CAIRO_STATUS_SUCCESS) << k.name;
    // Without this, two blank images would match and the case would pass having drawn nothing.
    EXPECT_GT(countNonWhite(*ref.image()), 0) << k.name;
    // Two steps out of 255 leave room for antialiasing rounding, as the clipped edges are computed
    // from different end points.
    EXPECT_LE(maxDifference(*far.image(), *ref.image()), 2) << k.name;
  }
}

TEST(ContextRobustnessTest, StrokesToFarPointsDrawTheirVisiblePart) {
  // Sideways drift per point of the "vertical" line, which moves 90 across while falling 1e7 - 10.
  // At y = 400, 390 below its start, x is about 100.0035.
  const double slope = 90.0 / (1e7 - 10);
  runCases({
      {"horizontal",
       [](Context& c) {
         line(c, {10, 100}, {1e7, 100});
       },
       [](Context& c) {
         line(c, {10, 100}, {400, 100});
       }},
      {"vertical",
       [](Context& c) {
         line(c, {100, 10}, {190, 1e7});
       },
       [&](Context& c) {
         line(c, {100, 10}, {100 + slope * 390, 400});
       }},
      {"diagonal_both_ends_far",
       [](Context& c) {
         // Both ends lie on y = x + 20, as do (-100, -80) and (400, 420) in the reference.
         line(c, {-3e9, -3e9 + 20}, {5e8, 5e8 + 20});
       },
       [](Context& c) {
         line(c, {-100, -80}, {400, 420});
       }},
      {"far_then_back",  // leaves the surface and returns: two visible pieces
       [](Context& c) {
         c.moveTo(20, 50);
         c.lineTo(1e10, 50);
         c.lineTo(20, 150);
         c.strokePath();
       },
       [](Context& c) {
         line(c, {20, 50}, {400, 50});
         // The way back climbs from y = 150 at x = 20 to y = 50 at x = 1e10, so at x = 400 it has
         // risen by only about 0.000004.
         line(c, {400, 150 - 100 * 380 / (1e10 - 20)}, {20, 150});
       }},
      {"huge_circle_stroke",  // top of a circle of radius 1e7: flat at y = 100
       [](Context& c) {
         // At the surface's edge, 100 points from the top of the circle, the curve has dropped by
         // 100 * 100 / (2 * 1e7) = 0.0005 points, too little to show against a straight line.
         c.addEllipseInRect({100 - 1e7, 100, 2e7, 2e7});
         c.strokePath();
       },
       [](Context& c) {
         line(c, {-100, 100}, {300, 100});
       }},
      {"enormous_width",
       [](Context& c) {
         // With butt ends the stroke covers x from 10 to 190 and the full height, hence the filled
         // rectangle in the reference. That fill has to be set to black, the stroke's colour.
         c.setLineWidth(1e9);
         line(c, {10, 100}, {190, 100});
       },
       [](Context& c) {
         c.setFillColor(Color::blackColor());
         c.fillRect({10, -10, 180, 220});
       }},
      {"closed_rect_corner_keeps_its_join",
       [](Context& c) {
         c.setLineWidth(12);
         // Only the corner at (100, 100) is in view. If clipping split the outline there into two
         // open lines, the 6 x 6 square outside the corner, from (94, 94), would be missing.
         c.strokeRect({100, 100, 1e9, 1e9});
       },
       [](Context& c) {
         c.setLineWidth(12);
         c.strokeRect({100, 100, 300, 300});
       }},
  });
}

TEST(ContextRobustnessTest, NonFiniteCoordinatesLeaveGaps) {
  BitmapContext bc({200, 200});
  Context& c = bc.context();
  c.setLineWidth(4);
  c.moveTo(10, 50);
  c.lineTo(100, 50);
  // A non-finite point ends the current piece, and the next finite point starts a new one instead
  // of being joined to the last.
  c.lineTo(kNaN, kNaN);
  c.lineTo(100, 150);
  c.lineTo(190, 150);
  c.lineTo(190, kInf);
  c.lineTo(150, 190);
  // For these three calls the test relies on Cairo staying free of errors and the probed pixels
  // keeping their colour.
  c.curveTo({kNaN, 0}, {0, 0}, {10, 10});
  c.addArc({100, 100}, kNaN, 0, 1, true);
  c.addArcTo({kInf, 0}, {0, 0}, 5);
  c.strokePath();
  bc.savePng(outputPath("nan_gaps"));
  EXPECT_EQ(cairo_status(c.cairo()), CAIRO_STATUS_SUCCESS);
  EXPECT_TRUE(isInk(bc.pixelAtPoint({50, 50})));
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({100, 100})));  // no stroke across the gap
  EXPECT_TRUE(isInk(bc.pixelAtPoint({150, 150})));
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({190, 170})));
  // The midpoint of (190, 150) and (150, 190), which would be inked if the points on either side
  // of the infinite one were connected.
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({170, 170})));
}

TEST(ContextRobustnessTest, FillsReachingFarOutsideFillTheVisiblePartExactly) {
  runCases({
      {"half_plane_triangle",  // everything with x + y >= 100
       [](Context& c) {
         polygon(c, {{-1e9, 1e9 + 100}, {1e9, -1e9 + 100}, {1e9, 1e9}});
       },
       [](Context& c) {
         polygon(c, {{-10, 110}, {110, -10}, {210, -10}, {210, 210}, {-10, 210}});
       }},
      {"just_beyond_fixed_point",
       [](Context& c) {
         // A 24.8 number ends at 2^23 = 8388608, so 9e6 is only slightly too large.
         polygon(c, {{-9e6, 9e6 + 100}, {9e6, -9e6 + 100}, {9e6, 9e6}});
       },
       [](Context& c) {
         polygon(c, {{-10, 110}, {110, -10}, {210, -10}, {210, 210}, {-10, 210}});
       }},
      {"rect",
       [](Context& c) {
         c.fillRect({-1e12, 50, 2e12, 100});
       },
       [](Context& c) {
         c.fillRect({-10, 50, 220, 100});
       }},
      {"even_odd_hole",
       [](Context& c) {
         // No edge of the outer rectangle is in view, yet it must still count: if it were dropped,
         // the inner rectangle would be filled instead of left as a hole.
         c.addRect({-1e9, -1e9, 2e9, 2e9});
         c.addRect({50, 50, 100, 100});
         c.fillPath(FillRule::EvenOdd);
       },
       [](Context& c) {
         c.addRect({-10, -10, 220, 220});
         c.addRect({50, 50, 100, 100});
         c.fillPath(FillRule::EvenOdd);
       }},
      {"winding_twice_round",  // a far square wound twice: non-zero keeps it
       [](Context& c) {
         c.moveTo(-1e9, -1e9);
         for (int i = 0; i < 2; ++i) {
           c.lineTo(1e9, -1e9);
           c.lineTo(1e9, 1e9);
           c.lineTo(-1e9, 1e9);
           c.lineTo(-1e9, -1e9);
         }
         c.closePath();
         c.addRect({50, 50, 100, 100});
         // Under even-odd the two turns cancel out, and the inner rectangle makes the count odd,
         // so it alone is painted. Clipping that merged the two turns into one would invert the
         // picture.
         c.fillPath(FillRule::EvenOdd);
       },
       [](Context& c) {
         c.fillRect({50, 50, 100, 100});
       }},
      {"huge_circle_fill",
       [](Context& c) {
         c.fillEllipseInRect({100 - 1e7, 100, 2e7, 2e7});
       },
       [](Context& c) {
         c.fillRect({-10, 100, 220, 120});
       }},
      {"area_series_zoomed_in",  // an area shape whose points run far off both sides
       [](Context& c) {
         c.moveTo(-5e8, 180);
         c.lineTo(-5e8, 40);
         c.lineTo(60, 90);
         c.lineTo(140, 30);
         c.lineTo(5e8, 5e8);
         c.lineTo(5e8, 180);
         c.closePath();
         c.fillPath();
       },
       [](Context& c) {
         // The left edge runs from (-5e8, 40) to (60, 90); at x = -10 it is
         // 90 - 50 * 70 / (5e8 + 60). The right edge runs from (140, 30) to
         // (5e8, 5e8); at x = 210 it is 30 + (5e8 - 30) * 70 / (5e8 - 140).
         const double l = 90 - 50 * 70 / (5e8 + 60);
         const double r = 30 + (5e8 - 30) * 70 / (5e8 - 140);
         polygon(c, {{-10, 180}, {-10, l}, {60, 90}, {140, 30}, {210, r}, {210, 180}});
       }},
  });
}

TEST(ContextRobustnessTest, DashesKeepTheirPhaseAcrossTheClippedPart) {
  // Length of the diagonal from (-1e7, -1e7) to (-100, -100), the part the reference leaves out.
  const double diag = (1e7 - 100) * std::numbers::sqrt2;
  runCases({
      {"dash_horizontal",
       [](Context& c) {
         c.setLineDash(0, {10, 10});
         // The reference starts 9999900 points later, exactly 499995 periods of 20, so both use
         // phase 0.
         line(c, {-1e7, 50}, {1e7, 50});
       },
       [](Context& c) {
         c.setLineDash(0, {10, 10});
         line(c, {-100, 50}, {300, 50});
       }},
      {"dash_diagonal_phase",
       [](Context& c) {
         c.setLineDash(3, {7, 5});
         line(c, {-1e7, -1e7}, {1e7, 1e7});
       },
       [&](Context& c) {
         // The skipped length is added to the phase, then reduced by the period 7 + 5 = 12.
         c.setLineDash(std::fmod(3 + diag, 12), {7, 5});
         line(c, {-100, -100}, {300, 300});
       }},
      {"dash_odd_count_round_caps",
       [](Context& c) {
         c.setLineCap(LineCap::Round);
         c.setLineDash(1, {0, 9, 6});
         line(c, {-2e7, 120}, {2e7, 120});
       },
       [](Context& c) {
         c.setLineCap(LineCap::Round);
         // An odd list is run through twice before on and off repeat, so the period is 2 * 15 =
         // 30. The phase becomes 11: past the dot and the gap of 9, two points into the dash of 6.
         c.setLineDash(std::fmod(1 + (2e7 - 100), 30), {0, 9, 6});
         line(c, {-100, 120}, {300, 120});
       }},
  });
  // The same under a scaled context: dash lengths are in points.
  runCases({{"dash_scaled",
             [](Context& c) {
               c.setLineDash(0, {10, 10});
               line(c, {-1e7, 50}, {1e7, 50});
             },
             [](Context& c) {
               c.setLineDash(0, {10, 10});
               line(c, {-100, 50}, {300, 50});
             }}},
           2.0);
}

TEST(ContextRobustnessTest, SubPixelDashPeriodsAreApproximatedNotWalked) {
  // The second end is beyond Cairo's range, so tiny dashes are also tried together with clipping.
  for (double end : {190.0, 1e9}) {
    BitmapContext bc({200, 200});
    Context& c = bc.context();
    c.setLineWidth(2);
    c.setLineDash(0, {1e-9, 1e-9});  // two billion dashes a point
    line(c, {10, 100}, {end, 100});
    EXPECT_EQ(cairo_status(c.cairo()), CAIRO_STATUS_SUCCESS);
    // Accepts a solid line or a paler tint, since dashes this fine have no single right rendering.
    EXPECT_FALSE(isWhite(bc.pixelAtPoint({100, 100})));
  }
}

// The sanitiser on its own: output inside the box, and the same winding as
// the input at every point inside it.
TEST(PathSanitizerTest, ClippedFillKeepsWindingInsideTheBox) {
  // The fixed seed gives a build the same shapes on every run, so a failing trial can be repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> far(-1e9, 1e9), near(-50, 250);
  const detail::Box box{0, 0, 200, 200};
  for (int trial = 0; trial < 20; ++trial) {
    Path p;
    for (int i = 0; i < 8; ++i) {
      // Points 0, 3 and 6 fall in or near the box and the rest far away, so edges keep crossing
      // its border. Points 3 and 7 end curves.
      const Point pt = (i % 3 == 0) ? Point{near(rng), near(rng)} : Point{far(rng), far(rng)};
      if (i == 0) {
        p.moveTo(pt);
      } else if (i % 4 == 3) {
        p.curveTo({near(rng), near(rng)}, {far(rng), near(rng)}, pt);
      } else {
        p.lineTo(pt);
      }
    }
    p.closeSubpath();
    Path out;
    detail::clipForFill(p, box, out);
    EXPECT_TRUE(detail::insideBox(out, box));
    for (int k = 0; k < 400; ++k) {
      // A 20 x 20 grid from 5 to 189.3, which keeps the samples off the box's border, where
      // clipped edges may run.
      const Point q{5 + (k % 20) * 9.7, 5 + (k / 20) * 9.7};
      for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
        // Stops at the first mismatch, as one bad shape could otherwise report hundreds of points.
        ASSERT_EQ(p.containsPoint(q, rule), out.containsPoint(q, rule))
            << "trial " << trial << " at " << q.x << "," << q.y;
      }
    }
  }
}

TEST(PathSanitizerTest, ClippedStrokeStaysInsideTheBox) {
  const detail::Box box{-10, -10, 210, 210};
  Path p;
  p.moveTo(50, 50);
  p.lineTo(1e12, 60);
  p.curveTo({-1e9, 1e9}, {3e8, -2e8}, {100, 100});
  p.lineTo(150, 150);
  p.closeSubpath();
  Path out;
  detail::clipForStroke(p, box, out);
  EXPECT_TRUE(detail::insideBox(out, box));
  // An empty path has nothing outside the box, so the check above needs this one to mean anything.
  EXPECT_FALSE(out.isEmpty());
  const double lengths[] = {3, 2};
  Path dashed;
  // With a period of 5, the first line alone, 1e12 long, holds 2e11 periods, far too many to step
  // through one by one.
  detail::dashForStroke(p, box, {lengths, 0, {}, false}, dashed);
  EXPECT_TRUE(detail::insideBox(dashed, box));
  EXPECT_FALSE(dashed.isEmpty());
}

}  // namespace
}  // namespace plat::cg
