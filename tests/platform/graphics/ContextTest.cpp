#include "platform/graphics/Context.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Image.h"
#include "tests/platform/graphics/RenderSupport.h"

namespace plat::cg {
namespace {

using namespace plat::cg::testing;

using test_support::kInf;
using test_support::kNaN;

bool cairoOk(Context& c) {
  return cairo_status(c.cairo()) == CAIRO_STATUS_SUCCESS;
}

TEST(ContextTest, FillStrokeAndNoColour) {
  BitmapContext bc({100, 100});
  Context& c = bc.context();
  c.setFillColor(Color::redColor());
  c.fillRect({10, 10, 30, 30});
  EXPECT_EQ(bc.pixelAtPoint({20, 20}), 0xffff0000u);
  EXPECT_EQ(bc.pixelAtPoint({45, 20}), 0xffffffffu);

  c.setStrokeColor(Color::blueColor());
  c.setLineWidth(4);
  c.moveTo(0, 60);
  c.lineTo(100, 60);
  c.strokePath();
  EXPECT_EQ(bc.pixelAtPoint({50, 59}), 0xff0000ffu);
  EXPECT_EQ(bc.pixelAtPoint({50, 63}), 0xffffffffu);
  EXPECT_TRUE(c.isPathEmpty());  // painting consumes the path

  // No colour draws nothing; neither does the clear colour.
  c.setFillColor(nullptr);
  c.setStrokeColor(Color::clearColor());
  c.addRect({50, 70, 20, 20});
  c.drawPath(DrawingMode::FillStroke);
  EXPECT_EQ(bc.pixelAtPoint({60, 80}), 0xffffffffu);
  EXPECT_EQ(bc.pixelAtPoint({50, 70}), 0xffffffffu);

  // Fill then stroke in one call.
  c.setFillColor(Color::greenColor());
  c.setStrokeColor(Color::blackColor());
  c.setLineWidth(2);
  c.addRect({70, 10, 20, 20});
  c.drawPath(DrawingMode::FillStroke);
  EXPECT_EQ(bc.pixelAtPoint({80, 20}), 0xff00ff00u);
  EXPECT_EQ(bc.pixelAtPoint({70.5, 20}), 0xff000000u);
  bc.savePng(outputPath("fill_stroke"));
}

TEST(ContextTest, AlphaAndTranslucentColours) {
  BitmapContext bc({20, 20});
  Context& c = bc.context();
  c.setAlpha(0.5);
  c.setFillColor(Color::redColor());
  c.fillRect({0, 0, 10, 20});
  const auto p = bc.pixelAtPoint({5, 5});
  EXPECT_EQ(redOf(p), 255);
  EXPECT_NEAR(greenOf(p), 128, 1);
  c.setAlpha(1);
  c.setFillColor(Color::blackColor()->withAlpha(0.25));
  c.fillRect({10, 0, 10, 20});
  EXPECT_NEAR(redOf(bc.pixelAtPoint({15, 5})), 191, 1);
}

TEST(ContextTest, ScaleAndZeroWidthLine) {
  // At scale 2 a point is two pixels.
  BitmapContext bc({50, 50}, 2.0);
  Context& c = bc.context();
  EXPECT_EQ(bc.image()->pixelWidth(), 100);
  c.fillRect({0, 0, 10, 10});
  EXPECT_TRUE(isInk(bc.image()->pixelAt(19, 19)));
  EXPECT_TRUE(isWhite(bc.image()->pixelAt(20, 20)));

  // Width 0 is one device pixel; width 1 two of them.
  c.setLineWidth(0);
  c.moveTo(0, 20.25);  // device row 40 is 40..41
  c.lineTo(50, 20.25);
  c.strokePath();
  c.setLineWidth(1);
  c.moveTo(0, 30);  // device rows 59 and 60
  c.lineTo(50, 30);
  c.strokePath();
  bc.savePng(outputPath("zero_width"));
  const Image& img = *bc.image();
  EXPECT_EQ(inkInRow(img, 40), 100);
  EXPECT_EQ(inkInRow(img, 39), 0);
  EXPECT_EQ(inkInRow(img, 41), 0);
  EXPECT_EQ(inkInRow(img, 59), 100);
  EXPECT_EQ(inkInRow(img, 60), 100);
  EXPECT_EQ(inkInRow(img, 61), 0);
  // Negative and NaN widths are ignored.
  c.setLineWidth(-3);
  c.setLineWidth(kNaN);
  EXPECT_EQ(c.lineWidth(), 1);
}

TEST(ContextTest, DashPatternsAndInvalidDashesDrawSolid) {
  BitmapContext bc({100, 100});
  Context& c = bc.context();
  c.setLineWidth(4);
  auto line = [&](double y) {
    c.moveTo(0, y);
    c.lineTo(100, y);
    c.strokePath();
  };
  c.setLineDash(0, {10, 10});
  line(10);
  c.setLineDash(5, {10, 10});
  line(20);
  c.setLineDash(0, {10});  // one length: on and off alike
  line(30);
  const double negative[] = {10, -1};
  const double nanDash[] = {10, kNaN};
  const double zeros[] = {0, 0};
  for (int i = 0; i < 4; ++i) {
    switch (i) {
      case 0:
        c.setLineDash(0, negative);
        break;
      case 1:
        c.setLineDash(0, nanDash);
        break;
      case 2:
        c.setLineDash(0, zeros);
        break;
      case 3:
        c.setLineDash(kInf, {});
        break;
    }
    EXPECT_TRUE(c.lineDash().empty());
    line(50 + 10 * i);
  }
  bc.savePng(outputPath("dashes"));
  EXPECT_TRUE(isInk(bc.pixelAtPoint({5, 10})));
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({15, 10})));
  EXPECT_TRUE(isInk(bc.pixelAtPoint({25, 10})));
  EXPECT_TRUE(isInk(bc.pixelAtPoint({2, 20})));  // phase 5: on for 5, off for 10
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({10, 20})));
  EXPECT_TRUE(isInk(bc.pixelAtPoint({17, 20})));
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({15, 30})));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(inkInRow(*bc.image(), 50 + 10 * i), 100) << i;
}

TEST(ContextTest, ZeroLengthSubpathCaps) {
  BitmapContext bc({60, 20});
  Context& c = bc.context();
  c.setLineWidth(8);
  const LineCap caps[] = {LineCap::Butt, LineCap::Square, LineCap::Round};
  for (int i = 0; i < 3; ++i) {
    c.setLineCap(caps[i]);
    c.moveTo(10 + 20 * i, 10);
    c.lineTo(10 + 20 * i, 10);
    c.strokePath();
  }
  bc.savePng(outputPath("zero_length_caps"));
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({10, 10})));     // butt: nothing
  EXPECT_TRUE(isInk(bc.pixelAtPoint({30, 10})));       // square
  EXPECT_TRUE(isInk(bc.pixelAtPoint({26.5, 6.5})));    // its corner
  EXPECT_TRUE(isInk(bc.pixelAtPoint({50, 10})));       // round dot
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({46.5, 6.5})));  // no corner
}

TEST(ContextTest, SaveRestoreCoversStateButNotPath) {
  BitmapContext bc({40, 40});
  Context& c = bc.context();
  c.setFillColor(Color::redColor());
  c.setLineWidth(3);
  c.save();
  c.setFillColor(Color::blueColor());
  c.setLineWidth(7);
  c.setLineDash(0, {1, 1});
  c.translateCTM(20, 0);
  c.clipToRect({0, 0, 5, 5});
  c.moveTo(1, 1);
  c.restore();
  c.restore();  // unbalanced: ignored
  EXPECT_EQ(c.fillColor(), Color::redColor());
  EXPECT_EQ(c.lineWidth(), 3);
  EXPECT_TRUE(c.lineDash().empty());
  EXPECT_EQ(c.ctm(), AffineTransform());
  EXPECT_FALSE(c.isPathEmpty());  // the path survives
  EXPECT_EQ(c.currentPoint(), Point(21, 1));
  c.beginPath();
  c.fillRect({0, 0, 40, 40});  // the clip is gone too
  EXPECT_EQ(bc.pixelAtPoint({39, 39}), 0xffff0000u);
  EXPECT_TRUE(cairoOk(c));
}

// After a restore the context knows Cairo's state as it was at the save and hands it only what
// differs: colours, width, transform, antialiasing and clip changed and used inside the save are
// all undone for the drawing after it.
TEST(ContextTest, DrawingAfterRestoreUsesTheSavedState) {
  BitmapContext bc({60, 60});
  Context& c = bc.context();
  c.setFillColor(Color::redColor());
  c.setStrokeColor(Color::blueColor());
  c.setLineWidth(2);
  c.fillRect({0, 0, 1, 1});
  c.strokeRect({40.5, 40.5, 5, 5});
  for (int round = 0; round < 2; ++round) {
    c.save();
    c.setFillColor(Color::greenColor());
    c.setStrokeColor(Color::blackColor());
    c.setLineWidth(9);
    c.setShouldAntialias(false);
    c.scaleCTM(3, 3);
    c.clipToRect({0, 0, 2, 2});
    c.fillRect({0, 0, 20, 20});
    c.strokeRect({0.5, 0.5, 1, 1});
    c.restore();
  }
  c.fillRect({10, 10, 10, 10});
  c.beginPath();
  c.moveTo(10, 30.5);
  c.lineTo(50, 30.5);
  c.strokePath();
  EXPECT_EQ(bc.pixelAtPoint({15, 15}), 0xffff0000u);  // red, unscaled, unclipped
  EXPECT_EQ(bc.pixelAtPoint({25, 15}), 0xffffffffu);
  EXPECT_EQ(bc.pixelAtPoint({45, 30.5}), 0xff0000ffu);  // blue, two points wide
  EXPECT_EQ(bc.pixelAtPoint({45, 33}), 0xffffffffu);
  EXPECT_EQ(bc.pixelAtPoint({3, 3}), 0xff000000u);  // the drawing inside the save
  // A colour set after the restore is the one painted.
  c.setFillColor(Color::greenColor());
  c.fillRect({30, 10, 5, 5});
  EXPECT_EQ(bc.pixelAtPoint({32, 12}), 0xff00ff00u);
  EXPECT_TRUE(cairoOk(c));
}

TEST(ContextTest, ClipToRectAndPath) {
  BitmapContext bc({100, 100});
  Context& c = bc.context();
  c.save();
  c.clipToRect({10, 10, 30, 30});
  c.fillRect({0, 0, 100, 100});
  c.restore();
  EXPECT_TRUE(isInk(bc.pixelAtPoint({20, 20})));
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({50, 50})));
  EXPECT_EQ(c.clipBoundingBox(), Rect(0, 0, 100, 100));

  // Even-odd clip: a frame.
  c.save();
  c.addRect({50, 50, 40, 40});
  c.addRect({60, 60, 20, 20});
  c.clip(FillRule::EvenOdd);
  EXPECT_EQ(c.clipBoundingBox(), Rect(50, 50, 40, 40));
  c.setFillColor(Color::redColor());
  c.fillRect({0, 0, 100, 100});
  c.restore();
  EXPECT_EQ(bc.pixelAtPoint({55, 55}), 0xffff0000u);
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({70, 70})));

  // An empty path clips everything away.
  c.save();
  c.clip();
  c.fillRect({0, 0, 100, 100});
  c.restore();
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({5, 95})));
  bc.savePng(outputPath("clip"));
}

TEST(ContextTest, CurrentContextStack) {
  EXPECT_EQ(Context::current(), nullptr);
  Context::pop();  // empty: nothing happens
  BitmapContext a({1, 1});
  Context::push(&a.context());
  {
    BitmapContext b({1, 1});
    Context::push(&b.context());
    EXPECT_EQ(Context::current(), &b.context());
    Context::push(nullptr);  // ignored
    EXPECT_EQ(Context::current(), &b.context());
  }  // destroyed while pushed: removed
  EXPECT_EQ(Context::current(), &a.context());
  Context::pop();
  EXPECT_EQ(Context::current(), nullptr);
}

TEST(ContextTest, TransformsAndArcDirection) {
  BitmapContext bc({100, 100});
  Context& c = bc.context();
  c.translateCTM(50, 50);
  c.rotateCTM(std::numbers::pi / 2);  // x now points down
  c.fillRect({10, -2, 20, 4});
  EXPECT_TRUE(isInk(bc.pixelAtPoint({50, 70})));
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({70, 50})));
  EXPECT_EQ(c.cairo() != nullptr, true);
  cairo_matrix_t m;
  cairo_get_matrix(c.cairo(), &m);  // Pango drawing sees the same transform
  EXPECT_NEAR(m.x0, 50, 1e-12);
  EXPECT_NEAR(m.yx, 1, 1e-12);

  // Clockwise from 0 to a quarter turn: the quadrant below and to the right.
  BitmapContext pie({100, 100});
  Context& p = pie.context();
  p.moveTo(50, 50);
  p.addArc({50, 50}, 40, 0, std::numbers::pi / 2, true);
  p.closePath();
  p.fillPath();
  EXPECT_TRUE(isInk(pie.pixelAtPoint({70, 70})));
  EXPECT_TRUE(isWhite(pie.pixelAtPoint({70, 30})));
  EXPECT_TRUE(isWhite(pie.pixelAtPoint({30, 70})));
  pie.savePng(outputPath("pie_clockwise"));
}

TEST(ContextTest, TransparencyLayerCompositesItsDrawingAsOnePicture) {
  BitmapContext bc({30, 10});
  Context& c = bc.context();
  c.setFillColor(Color::blackColor());
  c.setAlpha(0.5);
  c.beginTransparencyLayer();
  EXPECT_EQ(c.alpha(), 1);
  c.fillRect({0, 0, 20, 10});
  c.fillRect({10, 0, 20, 10});  // the overlap is no darker than the rest
  c.save();
  c.setLineWidth(7);
  c.restore();
  c.restore();  // would end the layer: ignored
  c.endTransparencyLayer();
  EXPECT_EQ(c.alpha(), 0.5);
  c.endTransparencyLayer();  // none open
  const std::uint32_t half = bc.pixelAtPoint({5, 5});
  EXPECT_EQ(half >> 24, 0xffu);
  EXPECT_NEAR(static_cast<int>(half & 0xff), 128, 1);
  EXPECT_EQ(bc.pixelAtPoint({15, 5}), half);
  EXPECT_EQ(bc.pixelAtPoint({25, 5}), half);
  EXPECT_TRUE(cairoOk(c));
}

TEST(ContextTest, SingularTransformDrawsNothingUntilRestored) {
  BitmapContext bc({20, 20});
  Context& c = bc.context();
  for (const AffineTransform& t :
       {AffineTransform::scale(0, 0), AffineTransform(kNaN, 0, 0, 1, 0, 0),
        AffineTransform::scale(1e-200, 1e-200)}) {
    c.save();
    c.concatCTM(t);
    c.fillRect({0, 0, 20, 20});
    c.strokeRect({0, 0, 20, 20});
    c.addArc({1, 1}, 5, 0, 1, true);
    c.strokePath();
    EXPECT_FALSE(c.currentPoint());
    EXPECT_TRUE(c.clipBoundingBox().isNull());
    c.restore();
    EXPECT_TRUE(cairoOk(c));
  }
  EXPECT_EQ(countNonWhite(*bc.image()), 0);
  c.fillRect({0, 0, 20, 20});
  EXPECT_TRUE(isInk(bc.pixelAtPoint({10, 10})));
}

TEST(ContextTest, WrapsForeignCairoContextAndRestoresIt) {
  auto image = Image::createPixels(10, 10, 1.0, Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  cairo_translate(cr, 2, 3);
  cairo_set_source_rgb(cr, 0, 1, 0);
  {
    Context c(cr);
    EXPECT_EQ(c.ctm(), AffineTransform::translation(2, 3));
    c.scaleCTM(2, 2);
    c.save();
    c.clipToRect({0, 0, 1, 1});
    c.fillRect({0, 0, 1, 1});  // device 2..4, 3..5
    c.restore();
  }
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  EXPECT_EQ(m.x0, 2);
  EXPECT_EQ(m.xx, 1);
  cairo_rectangle(cr, 5, 5, 1, 1);  // the caller's clip and source are back
  cairo_fill(cr);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  EXPECT_EQ(image->pixelAt(3, 4), 0xff000000u);
  EXPECT_EQ(image->pixelAt(7, 8), 0xff00ff00u);

  Context none(static_cast<cairo_t*>(nullptr));
  none.fillRect({0, 0, 1, 1});  // no target: nothing happens
  EXPECT_TRUE(none.clipBoundingBox().isNull());
}

TEST(ContextTest, DrawsImagesAndPatternColours) {
  // A 2x2 image at scale 2 (1x1 point): red, green / blue, black.
  auto tile = Image::createPixels(2, 2, 2.0);
  {
    BitmapContext dummy({1, 1});
    Context t(tile);
    t.scaleCTM(0.5, 0.5);  // back to pixels
    t.setFillColor(Color::redColor());
    t.fillRect({0, 0, 1, 1});
    t.setFillColor(Color::greenColor());
    t.fillRect({1, 0, 1, 1});
    t.setFillColor(Color::blueColor());
    t.fillRect({0, 1, 1, 1});
    t.setFillColor(Color::blackColor());
    t.fillRect({1, 1, 1, 1});
  }
  EXPECT_EQ(tile->size(), Size(1, 1));
  BitmapContext bc({100, 60});
  Context& c = bc.context();
  c.drawImage(*tile, {0, 0, 40, 40});
  EXPECT_EQ(bc.pixelAtPoint({5, 5}), 0xffff0000u);
  EXPECT_EQ(bc.pixelAtPoint({35, 5}), 0xff00ff00u);
  EXPECT_EQ(bc.pixelAtPoint({5, 35}), 0xff0000ffu);
  EXPECT_EQ(bc.pixelAtPoint({35, 35}), 0xff000000u);
  EXPECT_TRUE(isWhite(bc.pixelAtPoint({45, 5})));
  // Far beyond the surface: the visible corner still shows the right pixel.
  c.drawImage(*tile, {50, 0, 1e9, 1e9});
  EXPECT_EQ(bc.pixelAtPoint({55, 5}), 0xffff0000u);
  EXPECT_TRUE(cairoOk(c));
  c.drawImage(*tile, {kNaN, 0, 10, 10});
  c.drawImage(*Image::createPixels(0, 0), {0, 0, 10, 10});

  // A pattern colour tiles the image from the origin, one tile per point.
  BitmapContext hi({20, 20}, 2.0);
  Context& h = hi.context();
  h.setFillColor(Color::pattern(tile));
  h.fillRect({5, 5, 2, 2});
  EXPECT_EQ(hi.image()->pixelAt(10, 10), 0xffff0000u);
  EXPECT_EQ(hi.image()->pixelAt(11, 10), 0xff00ff00u);
  EXPECT_EQ(hi.image()->pixelAt(12, 10), 0xffff0000u);
  EXPECT_EQ(hi.image()->pixelAt(10, 11), 0xff0000ffu);
  h.setFillColor(Color::pattern(tile, 0.5));
  h.fillRect({0, 0, 1, 1});
  EXPECT_EQ(redOf(hi.image()->pixelAt(0, 0)), 255);
  EXPECT_NEAR(greenOf(hi.image()->pixelAt(0, 0)), 128, 1);
  h.setFillColor(Color::pattern(nullptr));
  h.fillRect({0, 0, 20, 20});  // draws nothing
  EXPECT_TRUE(isWhite(hi.pixelAtPoint({15, 15})));
  bc.savePng(outputPath("images"));
}

TEST(ContextTest, ClearRectAndMakeImage) {
  BitmapContext bc({10, 10}, 2.0);
  Context& c = bc.context();
  c.fillRect({0, 0, 10, 10});
  c.clearRect({0, 0, 5, 10});
  EXPECT_EQ(bc.pixelAtPoint({2, 2}), 0u);
  const auto snapshot = c.makeImage();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->scale(), 2.0);
  EXPECT_EQ(snapshot->pixelAtPoint({7, 7}), 0xff000000u);
  c.fillRect({0, 0, 10, 10});
  EXPECT_EQ(snapshot->pixelAtPoint({2, 2}), 0u);  // a copy
}

TEST(ContextTest, HasPaintedOnlyOnceSomethingReachedTheTarget) {
  struct Case {
    const char* what;
    std::function<void(Context&)> draw;
    bool painted;
  };
  const Case cases[] = {
      {"nothing", [](Context&) {}, false},
      {"clear",
       [](Context& c) {
         c.clearRect({0, 0, 10, 10});
       },
       false},
      {"transparent fill",
       [](Context& c) {
         c.setFillColor(Color::clearColor());
         c.fillRect({0, 0, 10, 10});
       },
       false},
      {"empty path stroke", [](Context& c) { c.strokePath(); }, false},
      {"fill",
       [](Context& c) {
         c.fillRect({0, 0, 1, 1});
       },
       true},
      {"stroke",
       [](Context& c) {
         c.strokeRect({2, 2, 4, 4});
       },
       true},
      {"image",
       [](Context& c) {
         c.drawImage(*Image::createPixels(1, 1), {0, 0, 1, 1});
       },
       true},
      {"Cairo handed out", [](Context& c) { (void)c.cairo(); }, true},
  };
  for (const auto& test : cases) {
    Context c(Image::createPixels(10, 10));
    test.draw(c);
    EXPECT_EQ(c.hasPainted(), test.painted) << test.what;
  }
}

// One context hands a pen and colour to Cairo once for a run of strokes: what it remembers must be
// forgotten wherever Cairo's state changes behind it. Every step sets all it needs, so drawing each
// step through a fresh context must give the same pixels.
TEST(ContextTest, StrokesSharingAPenMatchStrokesDrawnOneByOne) {
  auto stroke = [](Context& c, ColorRef color, double width, std::vector<double> dashes, double y) {
    c.setStrokeColor(std::move(color));
    c.setLineWidth(width);
    c.setLineDash(0, dashes);
    c.moveTo(5, y);
    c.lineTo(95, y + 3);
    c.strokePath();
  };
  const std::vector<std::function<void(Context&)>> steps = {
      [&](Context& c) { stroke(c, Color::redColor(), 3, {}, 5); },
      [&](Context& c) { stroke(c, Color::redColor(), 3, {}, 12); },
      [&](Context& c) {
        stroke(c, Color::redColor(), 5, {4, 2}, 20);
      },
      // Inside a save the pen, dash and colour change; the restore takes Cairo back.
      [&](Context& c) {
        c.save();
        c.clipToRect({0, 0, 50, 100});
        stroke(c, Color::blueColor(), 7, {}, 30);
        c.restore();
      },
      [&](Context& c) { stroke(c, Color::blueColor(), 7, {}, 40); },
      [&](Context& c) {
        c.setFillColor(Color::greenColor());
        c.fillRect({10, 50, 20, 5});
      },
      [&](Context& c) { stroke(c, Color::greenColor(), 7, {}, 60); },
      [&](Context& c) {
        c.beginTransparencyLayer();
        stroke(c, Color::redColor()->withAlpha(0.5), 2, {}, 70);
        c.endTransparencyLayer();
      },
      [&](Context& c) { stroke(c, Color::redColor()->withAlpha(0.5), 2, {}, 78); },
      [&](Context& c) {
        c.setFillColor(Color::pattern(Image::createPixels(2, 2, 1, Image::Background::White)));
        c.fillRect({60, 50, 20, 5});
        stroke(c, Color::blackColor(), 1, {}, 88);
      },
  };
  auto together = Image::createPixels(100, 100);
  auto apart = Image::createPixels(100, 100);
  {
    Context c(together);
    for (const auto& step : steps)
      step(c);
  }
  for (const auto& step : steps) {
    Context c(apart);
    step(c);
  }
  int differing = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x)
      differing += together->pixelAt(x, y) != apart->pixelAt(x, y) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
}

// A context works out what strokes need of the transform and the clip once and keeps Cairo's
// matrix as the last stroke left it: each change of transform or clip between strokes must still
// move, thicken or cut the next stroke, and the Cairo context handed out must carry the transform.
TEST(ContextTest, StrokesFollowTransformAndClipChangesBetweenThem) {
  // 200 x 80 points at scale 2: device rows are twice the user rows.
  BitmapContext bc({200, 80}, 2.0);
  Context& c = bc.context();
  struct Step {
    const char* what;
    std::function<void()> change;
    double y;               // user y of a stroke of width 1 across the whole width
    int firstRow, lastRow;  // device rows it inks
    int inkPerRow;          // inked pixels in those rows
  };
  const std::vector<Step> steps = {
      {"identity at scale 2", [] {}, 5, 9, 10, 400},
      {"translated", [&] { c.translateCTM(0, 10); }, 5, 29, 30, 400},
      // Non-uniform: the pen is twice as tall as wide.
      {"stretched in y", [&] { c.scaleCTM(1, 2); }, 5, 38, 41, 400},
      {"stretched again while Cairo holds the last matrix", [&] { c.scaleCTM(1, 2); }, 5, 56, 63,
       400},
      {"clipped",
       [&] {
         c.save();
         c.clipToRect({0, 0, 30, 100});
       },
       7, 72, 79, 60},
      {"restored: whole width again", [&] { c.restore(); }, 10, 96, 103, 400},
      {"back to a uniform scale", [&] { c.scaleCTM(1, 0.25); }, 60, 139, 140, 400},
  };
  c.setStrokeColor(Color::blackColor());
  c.setLineWidth(1);
  for (const auto& step : steps) {
    step.change();
    c.moveTo(0, step.y);
    c.lineTo(200, step.y);
    c.strokePath();
  }
  bc.savePng(outputPath("strokes_follow_transform_and_clip"));
  const Image& img = *bc.image();
  for (const auto& step : steps) {
    EXPECT_EQ(inkInRow(img, step.firstRow - 1), 0) << step.what;
    for (int row = step.firstRow; row <= step.lastRow; ++row)
      EXPECT_EQ(inkInRow(img, row), step.inkPerRow) << step.what << " row " << row;
    EXPECT_EQ(inkInRow(img, step.lastRow + 1), 0) << step.what;
  }
  // A stroke under a stretch leaves Cairo the transform; a translation after it must reach the
  // Cairo context handed out (for text).
  c.scaleCTM(1, 2);
  c.moveTo(0, -50);
  c.lineTo(200, -50);
  c.strokePath();
  c.translateCTM(5, 0);
  cairo_matrix_t m;
  cairo_get_matrix(c.cairo(), &m);
  EXPECT_DOUBLE_EQ(m.xx, 2);
  EXPECT_DOUBLE_EQ(m.yy, 4);
  EXPECT_DOUBLE_EQ(m.x0, 10);
  EXPECT_DOUBLE_EQ(m.y0, 20);
}

}  // namespace
}  // namespace plat::cg
