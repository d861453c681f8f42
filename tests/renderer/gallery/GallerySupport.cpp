/*
 * Supplies the gallery tests with fixed sample data, common chart decoration, pixel measurements
 * and the fixture that turns a model chart into an image. The data is computed or listed without
 * any randomness, so repeated runs draw the same charts. The fixture's Draw clears away the
 * previous chart, creates a renderer for the new one in a fresh window and ends in Snapshot, which
 * settles the run loop and writes the picture. Snapshot can be called again afterwards on the same
 * window, for instance while a touch is held.
 */
#include "tests/renderer/gallery/GallerySupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/series/ChartSeries.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"

namespace Kestrune::KrChart::XForms::iOS::gallery_test {

// Each day opens at the previous close, and two sine waves move the close, so there are rising and
// falling days. Day 0 opens and closes at 100 with high 102 and low 98; day 1 opens at 100, closes
// near 106.35, and has a high near 109.65 and a low of 97.3.
std::shared_ptr<Items> DailyPrices(int days) {
  auto items = std::make_shared<Items>();
  // Kept in UTC so that the dates do not depend on the machine's time zone; the engine's candle
  // test counts from this same instant.
  const xf::DateTime start(2024, 1, 2, 0, 0, 0, 0, xf::DateTimeKind::Utc);
  double close = 100;
  for (int i = 0; i < days; ++i) {
    const double open = close;
    close = 100 + 12 * std::sin(i / 5.0) + 4 * std::sin(i * 1.7);
    const double high = std::max(open, close) + 2 + std::fmod(i * 1.3, 2.0);
    const double low = std::min(open, close) - 2 - std::fmod(i * 0.7, 2.0);
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(start.AddDays(i)), open, high, low,
                                                close, 1000 + 50 * i));
  }
  return items;
}

// The five values add up to 100, so each can be read as a percentage.
std::shared_ptr<Items> Shares() {
  auto items = std::make_shared<Items>();
  const std::pair<const char*, double> shares[] = {
      {"Rent", 35}, {"Food", 22}, {"Travel", 15}, {"Savings", 18}, {"Other", 10}};
  for (const auto& [name, value] : shares)
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(name), value));
  return items;
}

// Three values give N, NE and E; values beyond the eighth are dropped.
std::shared_ptr<Items> Compass(const std::vector<double>& ys) {
  static const char* const points[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  auto items = std::make_shared<Items>();
  for (std::size_t i = 0; i < ys.size() && i < 8; ++i)
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(points[i]), ys[i]));
  return items;
}

// Changes the text of the title the chart already has, but replaces its legend with a new one, so
// earlier legend settings are lost.
void Decorate(KrChart& chart, const std::string& title) {
  chart.Title()->SetText(title);
  auto legend = std::make_shared<ChartLegend>();
  legend->SetIsVisible(true);
  legend->SetDockPosition(LegendDockPosition::Bottom);
  chart.SetLegend(legend);
}

// Installs a new marker, replacing whatever marker the series had.
void ShowDataLabels(ChartSeries& series, bool markers) {
  auto marker = std::make_shared<ChartDataMarker>();
  marker->SetShowLabel(true);
  marker->SetShowMarker(markers);
  series.SetDataMarker(marker);
}

// Call this after the axes are set: a chart without one of them is simply left without that name.
void NameAxes(KrChart& chart, const std::string& x, const std::string& y) {
  if (auto axis = chart.PrimaryAxis()) axis->Title()->SetText(x);
  if (auto axis = chart.SecondaryAxis()) axis->Title()->SetText(y);
}

int SaturatedPixels(const plat::cg::Image& image) {
  int count = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) {
      const std::uint32_t p = image.pixelAt(x, y);
      const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // Colour strength is the gap between the largest and smallest channel. A grey such as (102,
      // 102, 102) gives 0 and is not counted, while (200, 40, 40) gives 160 and is.
      if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++count;
    }
  return count;
}

int DifferingPixels(const plat::cg::Image& a, const plat::cg::Image& b) {
  // A negative result keeps images of different size from passing as equal.
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
  int count = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      if (a.pixelAt(x, y) != b.pixelAt(x, y)) ++count;
  return count;
}

void WriteDifference(const plat::cg::Image& a, const plat::cg::Image& b, const std::string& file) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return;
  auto out = plat::cg::Image::create(a.size(), a.scale(), plat::cg::Image::Background::White);
  if (!out) return;
  plat::cg::Context context(out);
  context.drawImage(a, plat::cg::Rect({0, 0}, a.size()));
  // A white veil at 75% fades the first image, turning black into a light grey, so the red marks
  // stand out.
  context.setFillColor(plat::cg::Color::rgba(1, 1, 1, 0.75));
  context.fillRect(plat::cg::Rect({0, 0}, a.size()));
  context.setFillColor(plat::cg::Color::rgba(1, 0, 0, 1));
  // The context draws in points while the loop counts pixels. At a scale of 2 a pixel is 0.5
  // points wide, so pixel (10, 4) is filled at (5, 2).
  const double side = 1 / a.scale();
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      if (a.pixelAt(x, y) != b.pixelAt(x, y)) context.fillRect({x * side, y * side, side, side});
  out->writePng((OutputDir() / file).string());
}

std::vector<std::uint32_t> PixelsOf(const plat::cg::Image& image) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(image.pixelWidth() * image.pixelHeight()));
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x)
      pixels.push_back(image.pixelAt(x, y));
  return pixels;
}

std::shared_ptr<plat::cg::Image> ModelChartGallery::Draw(const std::shared_ptr<KrChart>& chart,
                                                         const std::string& file) {
  // The previous renderer is disposed before its window is replaced.
  Detach();
  window_ = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
  renderer_ = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
  // Returns null when no renderer of the expected class was created; callers assert on the image.
  if (!renderer_) return nullptr;
  auto view = renderer_->NativeView();
  view->setFrame({0, 0, kWidth, kHeight});
  window_->addSubview(view);
  window_->makeKeyAndVisible();
  return Snapshot(file);
}

std::shared_ptr<plat::cg::Image> ModelChartGallery::Snapshot(const std::string& file) {
  if (!window_) return nullptr;
  // The first pass does the work already queued, the advance lets timed work come due, and the
  // last pass finishes what that queued in turn.
  loop_->runUntilIdle();
  loop_->advance(4);
  loop_->runUntilIdle();
  auto image = window_->snapshot();
  if (image) image->writePng((OutputDir() / file).string());
  return image;
}

void ModelChartGallery::Detach() {
  // The renderer is disposed and released first, then the loop runs while the window still exists,
  // so work left in the queue does not outlive it. With nothing attached, no step has any effect.
  if (renderer_) renderer_->Dispose();
  renderer_.reset();
  if (window_) loop_->runUntilIdle();
  window_.reset();
}

}  // namespace Kestrune::KrChart::XForms::iOS::gallery_test
