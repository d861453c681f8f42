#pragma once
// Tables of mapping rows checked through a chart shown by the renderer: each row names a model
// property, two distinct values and the engine value each must give, read back from the engine
// object. The expected values are written from the mapping's rules, not computed by the mapper.
//
// A table is checked twice: every row's first value is set before the chart is shown (the
// attach replays what the model recorded), then each row in turn gets its second value while the
// chart is shown, and after each change every row of the table is read again, so a row that
// writes another row's engine property, or answers to another row's name, fails.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "binding/UIColor.h"
#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartLineStyle.h"
#include "model/chart/ModelObject.h"
#include "model/control/KrChart.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/KrChartRenderer.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {

template <class M, class N>
struct MappingRow {
  std::string what;
  // Sets the model property to its first (false) or second (true) value.
  std::function<void(M&, bool)> set;
  // Expects the engine to show the first or second value.
  std::function<void(N&, bool)> expect;
};

template <class M, class N>
using MappingRowList = std::vector<MappingRow<M, N>>;

// A row from a setter and a getter: a and b go to the model, ea and eb are what the engine must
// answer for them.
template <class M, class N, class V, class E, class Set, class Get>
MappingRow<M, N> MapRow(std::string what, Set set, Get get, V a, E ea, V b, E eb) {
  return {what, [set, a, b](M& m, bool second) { set(m, second ? b : a); },
          [what, get, ea, eb](N& n, bool second) { EXPECT_EQ(get(n), second ? eb : ea) << what; }};
}

// A row of the model property Prop (written through SetProp) read back through the engine
// getter Get; M and N are the model and engine classes of the table.
#define KR_MAP_ROW(Prop, a, b, Get, ea, eb) \
  MapRow<M, N>(                             \
      #Prop, [](M& m, auto v) { m.Set##Prop(v); }, [](N& n) { return n.Get(); }, a, ea, b, eb)
// The same for a colour: the shades i and j.
#define KR_COLOR_MAP_ROW(Prop, Get, i, j)                      \
  MapRow<M, N>(                                                \
      #Prop, [](M& m, const xf::Color& v) { m.Set##Prop(v); }, \
      [](N& n) { return EngineRgba(n.Get()); }, Shade(i), ShadeRgba(i), Shade(j), ShadeRgba(j))

// A colour of its own per index; its components are exact in single precision too.
inline xf::Color Shade(int i) {
  return xf::Color((i % 4) * 0.25, ((i / 4) % 4) * 0.25, 0.125 * (1 + (i / 16) % 7), 1);
}
inline std::array<double, 4> ShadeRgba(int i) {
  const xf::Color c = Shade(i);
  return {c.R(), c.G(), c.B(), c.A()};
}
inline std::array<double, 4> EngineRgba(const std::shared_ptr<proxy::UIColor>& color) {
  if (!color || !color->Handle()) return {-1, -1, -1, -1};
  return color->Handle()->components();
}

inline DoubleArrayPtr Dashes(std::vector<double> values) {
  return std::make_shared<DoubleArray>(std::move(values));
}

// The double the engine keeps for a model double that crosses in single precision.
inline double ViaFloat(double v) {
  return static_cast<double>(static_cast<float>(v));
}

// One table after another.
template <class M, class N>
MappingRowList<M, N> operator+(MappingRowList<M, N> a, const MappingRowList<M, N>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The rows of every label style; the border width is the thickness' left side, the margin is
// truncated to whole points.
template <class M, class N>
MappingRowList<M, N> LabelStyleRows(int shade) {
  return {KR_COLOR_MAP_ROW(TextColor, Color, shade, shade + 1),
          KR_COLOR_MAP_ROW(BackgroundColor, BackgroundColor, shade + 2, shade + 3),
          KR_COLOR_MAP_ROW(BorderColor, BorderColor, shade + 4, shade + 5),
          KR_MAP_ROW(BorderThickness, xf::Thickness(2.5, 5, 7, 9), xf::Thickness(3.25, 1, 1, 1),
                     BorderWidth, 2.5f, 3.25f),
          KR_MAP_ROW(Margin, xf::Thickness(0.5, 2.7, 1.2, 3.9), xf::Thickness(4.9, 3.1, 2.2, 1.8),
                     Margin, plat::cg::EdgeInsets(2, 0, 3, 1), plat::cg::EdgeInsets(3, 4, 1, 2)),
          KR_MAP_ROW(Font, xf::Font::OfSize("DejaVu Sans", 17.5),
                     xf::Font::OfSize("DejaVu Sans", 12.5), Font()->pointSize, 17.5, 12.5)};
}

// Shows model charts through the renderer, one at a time.
class ShownChartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Renderers::KrChartRenderer::Init(); }
  void TearDown() override { Hide(); }

  void Show(const std::shared_ptr<KrChart>& chart) {
    Hide();
    window_ = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 320, 240));
    renderer_ =
        std::dynamic_pointer_cast<Renderers::KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
    ASSERT_TRUE(renderer_);
    auto view = renderer_->NativeView();
    view->setFrame({0, 0, 320, 240});
    window_->addSubview(view);
    Settle();
  }
  void Hide() {
    if (renderer_) renderer_->Dispose();
    renderer_.reset();
    if (window_) Settle();
    window_.reset();
  }
  void Settle() { loop_->runUntilIdle(); }
  std::shared_ptr<proxy::KRChart> EngineChart() const {
    return renderer_ ? renderer_->NativeChart() : nullptr;
  }
  template <class N>
  static std::shared_ptr<N> PeerOf(ModelObject& model) {
    return std::dynamic_pointer_cast<N>(model.NativePeer().Ref());
  }

  // The XAxis and YAxis rows of a series or indicator: each slot answers the engine counterpart
  // of the model axis set in it, first a, then b.
  template <class M, class N, class XA, class YA>
  static MappingRowList<M, N> AxisSlotRows(std::shared_ptr<XA> x1, std::shared_ptr<XA> x2,
                                           std::shared_ptr<YA> y1, std::shared_ptr<YA> y2) {
    auto axisRow = [](std::string what, auto set, auto get, auto a, auto b) {
      return MappingRow<M, N>{what, [=](M& m, bool second) { set(m, second ? b : a); },
                              [=](N& n, bool second) {
                                auto expected = PeerOf<proxy::KRAxis>(second ? *b : *a);
                                ASSERT_TRUE(expected) << what;
                                EXPECT_EQ(get(n), expected) << what;
                              }};
    };
    return {axisRow(
                "XAxis", [](M& m, std::shared_ptr<XA> a) { m.SetXAxis(a); },
                [](N& n) { return std::static_pointer_cast<proxy::KRAxis>(n.XAxis()); }, x1, x2),
            axisRow(
                "YAxis", [](M& m, std::shared_ptr<YA> a) { m.SetYAxis(a); },
                [](N& n) { return std::static_pointer_cast<proxy::KRAxis>(n.YAxis()); }, y1, y2)};
  }

  // Sets every row's first value on the model, shows the chart (built by show, which holds the
  // model), checks every row, then changes the rows one by one while shown.
  template <class M, class N>
  void CheckRows(M& model, const MappingRowList<M, N>& rows, const std::function<void()>& show,
                 const std::function<std::shared_ptr<N>()>& engine) {
    for (const auto& row : rows)
      row.set(model, false);
    show();
    auto native = engine();
    ASSERT_TRUE(native) << "no engine object";
    {
      SCOPED_TRACE("set before the chart was shown");
      for (const auto& row : rows)
        row.expect(*native, false);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("after changing " + rows[i].what + " while shown");
      rows[i].set(model, true);
      Settle();
      ASSERT_EQ(engine(), native) << "the engine object is kept";
      for (std::size_t j = 0; j < rows.size(); ++j)
        rows[j].expect(*native, j <= i);
    }
  }

  plat::ns::ScopedVirtualRunLoop loop_;
  std::shared_ptr<plat::ui::Window> window_;
  std::shared_ptr<Renderers::KrChartRenderer> renderer_;
};

}  // namespace Kestrune::KrChart::XForms::iOS::test
