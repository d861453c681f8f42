// A program that forgets a start-up call: this suite runs in a process of its own, where nothing
// has called KrChartRenderer::Init() or RegisterModelTypes() before a test does. Each failure must
// say which call was missed, leave nothing behind, and the same work must succeed once the call
// is made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "model/chart/ChartDataPoint.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/control/ModelTypes.h"
#include "model/series/CartesianSeries.h"
#include "platform/forms/Collections.h"
#include "platform/forms/Element.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/XamlLoader.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "renderer/chart/ChartPlatformBridge.h"
#include "renderer/chart/KrChartRenderer.h"
#include "tests/support/PixelProbes.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace {

namespace fs = std::filesystem;
using Renderers::KrChartRenderer;

constexpr const char* kInitCall = "KrChartRenderer::Init()";
constexpr const char* kRegisterModelTypesCall = "Kestrune::KrChart::XForms::RegisterModelTypes()";

constexpr const char* kChartPage = R"(<?xml version="1.0" encoding="utf-8"?>
<ContentPage xmlns="http://xamarin.com/schemas/2014/forms"
             xmlns:x="http://schemas.microsoft.com/winfx/2009/xaml"
             xmlns:chart="clr-namespace:Kestrune.KrChart.XForms">
  <chart:KrChart x:Name="Chart">
    <chart:KrChart.PrimaryAxis>
      <chart:CategoryAxis/>
    </chart:KrChart.PrimaryAxis>
  </chart:KrChart>
</ContentPage>
)";

// Catches: markup loaded before the model types are registered failing with a message that does
// not name the call that registers them (the user is told only that the namespace is unknown).
TEST(ForgottenStartUpTest, MarkupBeforeRegisterModelTypesNamesThatCall) {
  // Defined first so that it runs first: nothing may have registered the model types yet.
  ASSERT_FALSE(xf::TypeRegistry::HasNamespace(ModelTypeNamespace));
  xf::Forms::Init();
  auto page = std::make_shared<xf::ContentPage>();
  try {
    xf::LoadFromXaml(page, kChartPage, "ChartPage.xaml");
    ADD_FAILURE() << "the page loaded without the model types";
  } catch (const xf::MarkupException& e) {
    EXPECT_NE(e.Reason().find(kRegisterModelTypesCall), std::string::npos) << e.Reason();
  }
  EXPECT_EQ(page->Content(), nullptr);

  RegisterModelTypes();
  xf::LoadFromXaml(page, kChartPage, "ChartPage.xaml");
  EXPECT_NE(page->FindByName<KrChart>("Chart"), nullptr);
}

// Points HOME at a fresh directory, so that saved pictures land in a Pictures folder of its own.
class ScratchHome {
 public:
  ScratchHome() : home_(fs::temp_directory_path() / ("kr-startup-" + std::to_string(::getpid()))) {
    fs::remove_all(home_);
    fs::create_directories(home_);
    if (const char* v = std::getenv("HOME")) savedHome_ = v;
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = v;
    ::setenv("HOME", home_.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
  }
  ~ScratchHome() {
    if (savedHome_) ::setenv("HOME", savedHome_->c_str(), 1);
    if (savedConfig_) ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
    fs::remove_all(home_);
  }
  fs::path Picture(const std::string& name) const { return home_ / "Pictures" / name; }

 private:
  fs::path home_;
  std::optional<std::string> savedHome_, savedConfig_;
};

template <class F>
std::string FailureOf(F&& action) {
  try {
    action();
  } catch (const xf::InvalidOperationException& e) {
    return e.what();
  }
  return "(no xf::InvalidOperationException)";
}

// Catches: a model chart drawn before Init() coming back as a valid all-white PNG (the renderer's
// rows missing), and saving one reporting success or failing without naming Init().
TEST(ForgottenStartUpTest, DrawingOrSavingBeforeInitNamesInitAndWritesNothing) {
  ScratchHome home;
  auto points = std::make_shared<xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>>();
  for (int i = 0; i < 4; ++i)
    points->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)), 10.0 + 5 * i));
  auto series = std::make_shared<ColumnSeries>();
  series->SetItemsSource(points);
  series->SetColor(xf::Color(1, 0, 0, 1));
  auto chart = std::make_shared<KrChart>();
  chart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
  chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  chart->Series()->Add(series);
  chart->SetWidthRequest(320);
  chart->SetHeightRequest(200);
  ChartPlatformBridge bridge;

  // The model's own save: no platform service is registered yet.
  const std::string save = FailureOf([&] { chart->SaveAsImage("model.jpg"); });
  EXPECT_NE(save.find(kInitCall), std::string::npos) << save;
  // The renderer's drawing, reached directly.
  const std::string image = FailureOf([&] { bridge.GetChartImage(chart); });
  EXPECT_NE(image.find(kInitCall), std::string::npos) << image;
  const std::string direct =
      FailureOf([&] { bridge.SaveChartAsImage("direct.jpg", xf::Object(chart)); });
  EXPECT_NE(direct.find(kInitCall), std::string::npos) << direct;
  EXPECT_FALSE(fs::exists(home.Picture("model.jpg")));
  EXPECT_FALSE(fs::exists(home.Picture("direct.jpg")));

  KrChartRenderer::Init();
  const auto png = bridge.GetChartImage(chart);
  ASSERT_TRUE(png);
  auto drawn = plat::cg::Image::fromPngData(*png, plat::ui::Screen::main().scale());
  ASSERT_TRUE(drawn);
  const auto out = fs::path(KR_TEST_OUTPUT_DIR) / "renderer" / "startup_after_init.png";
  fs::create_directories(out.parent_path());
  drawn->writePng(out.string());
  int red = 0;
  for (double y = 0.5; y < 200; y += 1)
    for (double x = 0.5; x < 320; x += 1) {
      const auto c = test_support::rgbOf(drawn->pixelAtPoint({x, y}));
      if (c.r > 200 && c.g < 60 && c.b < 60) ++red;
    }
  EXPECT_GT(red, 1000);  // four columns, not an empty frame
  chart->SaveAsImage("model.jpg");
  EXPECT_TRUE(fs::is_regular_file(home.Picture("model.jpg")));
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS
