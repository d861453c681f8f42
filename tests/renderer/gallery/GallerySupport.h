#pragma once
// Model-built charts attached through the renderer in a window of their own, drawn with every
// animation run to its end, and written as PNGs under test-output/renderer/ for a person to
// look at; with the data and decorations the gallery's charts share.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/chart/ChartDataMarker.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/ChartLegend.h"
#include "model/chart/ChartTitle.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "platform/forms/Collections.h"
#include "platform/forms/DateTime.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/KrChartRenderer.h"

namespace Kestrune::KrChart::XForms::iOS::gallery_test {

using Renderers::KrChartRenderer;
using Items = xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>;

constexpr double kWidth = 360;
constexpr double kHeight = 260;

inline std::filesystem::path OutputDir() {
  auto dir = std::filesystem::path(KR_TEST_OUTPUT_DIR) / "renderer";
  std::filesystem::create_directories(dir);
  return dir;
}

inline const std::vector<std::string>& Months() {
  static const std::vector<std::string> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
  return months;
}

// One point per month with the values given.
inline std::shared_ptr<Items> MonthItems(const std::vector<double>& ys) {
  auto items = std::make_shared<Items>();
  for (std::size_t i = 0; i < ys.size() && i < Months().size(); ++i)
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(Months()[i]), ys[i]));
  return items;
}

// One point per month carrying two values: a y and a size, or a high and a low.
inline std::shared_ptr<Items> MonthPairs(const std::vector<double>& a,
                                         const std::vector<double>& b) {
  auto items = std::make_shared<Items>();
  for (std::size_t i = 0; i < a.size() && i < b.size() && i < Months().size(); ++i)
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(Months()[i]), a[i], b[i]));
  return items;
}

// Prices of `days` trading days from 2 January 2024, rising and falling in waves.
std::shared_ptr<Items> DailyPrices(int days);
// Labelled shares of a whole, for the circular and triangular kinds.
std::shared_ptr<Items> Shares();
// Values at the eight compass points, for the polar and radar kinds.
std::shared_ptr<Items> Compass(const std::vector<double>& ys);

inline xf::Color Rgb(int r, int g, int b) {
  return xf::Color(r / 255.0, g / 255.0, b / 255.0, 1);
}

// A title and a legend docked below the plot, as every gallery chart has.
void Decorate(KrChart& chart, const std::string& title);
// Labels (and optionally markers) on a series' points.
void ShowDataLabels(ChartSeries& series, bool markers = false);
// Axis titles.
void NameAxes(KrChart& chart, const std::string& x, const std::string& y);

// Pixels of a strong colour (no grey, white or black): what series, indicators and bands draw.
int SaturatedPixels(const plat::cg::Image& image);
// Pixels that differ between two images of the same size; -1 when the sizes differ.
int DifferingPixels(const plat::cg::Image& a, const plat::cg::Image& b);
// A picture of where two images of the same size differ: red over a faded copy of the first.
void WriteDifference(const plat::cg::Image& a, const plat::cg::Image& b, const std::string& file);
// The pixel box of a window image as bytes, for comparing two images exactly.
std::vector<std::uint32_t> PixelsOf(const plat::cg::Image& image);

// Attaches model charts through the renderer; each chart gets its own window and is drawn at the
// end of its animations.
class ModelChartGallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { KrChartRenderer::Init(); }

  // Attaches, lays out, runs the animations to their end and snapshots; the PNG goes to
  // test-output/renderer/<file>. The chart stays attached until the next Draw or the test's end.
  std::shared_ptr<plat::cg::Image> Draw(const std::shared_ptr<KrChart>& chart,
                                        const std::string& file);
  // The picture again, after the touches or changes a test made.
  std::shared_ptr<plat::cg::Image> Snapshot(const std::string& file);

  void TearDown() override { Detach(); }
  void Detach();

  plat::ns::ScopedVirtualRunLoop loop_;
  std::shared_ptr<plat::ui::Window> window_;
  std::shared_ptr<KrChartRenderer> renderer_;
};

}  // namespace Kestrune::KrChart::XForms::iOS::gallery_test
