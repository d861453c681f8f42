// The platform bridge with right and wrong peers, and the image export under a temporary home.
#include "renderer/chart/ChartPlatformBridge.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "engine/axes/KRDateTimeAxis.h"
#include "model/chart/ChartDataPoint.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "platform/forms/Collections.h"
#include "renderer/chart/ChartTrackballBehaviorHelper.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "renderer/chart/KrChartRenderer.h"
#include "tests/renderer/chart/EventTestSupport.h"
#include "tests/support/JpegDecode.h"

namespace kr_events_test {
namespace {

namespace fs = std::filesystem;

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() {
    f.chart->ChartBehaviors()->Add(zoom);
    helper->SetBehavior(zoom);
    helper->SetContext(f.context);
    zoom->SetNativePeer(helper);
    f.native->AddChartBehavior(helper);
    f.loop->runUntilIdle();
  }
  ~BridgeTest() override { zoom->SetNativePeer(nullptr); }

  EventChart f;
  rend::ChartPlatformBridge bridge;
  std::shared_ptr<model::ChartZoomPanBehavior> zoom =
      std::make_shared<model::ChartZoomPanBehavior>();
  std::shared_ptr<rend::ChartZoomPanBehaviorHelper> helper =
      std::make_shared<rend::ChartZoomPanBehaviorHelper>();
};

TEST_F(BridgeTest, ZoomsReachTheEngineAndComeBackToTheModelAxes) {
  zoom->ZoomIn();
  EXPECT_LT(f.engineX->ZoomFactor(), 1);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomFactor(), f.engineX->ZoomFactor());
  zoom->ResetZoom();
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomFactor(), 1);
  zoom->ZoomToRange(*f.xAxis, 2.0, 4.0);
  EXPECT_LT(f.engineX->ZoomFactor(), 1);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomFactor(), f.engineX->ZoomFactor());
  zoom->ResetZoom();

  // Edges narrowed to single precision: left 10, right 110, top 20, bottom 70.
  const auto p = f.plot();
  zoom->ZoomToRect(
      {p.origin.x, p.origin.x + p.size.width / 2, p.origin.y, p.origin.y + p.size.height / 2});
  EXPECT_NEAR(f.engineX->ZoomFactor(), 0.5, 1e-3);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomFactor(), f.engineX->ZoomFactor());
  zoom->ResetZoom();
  // A rectangle with an edge that is not finite zooms nowhere.
  zoom->ZoomToRect({NAN, 100, 0, 100});
  zoom->ZoomToRect({0, 1e300, 0, 100});
  EXPECT_FLOAT_EQ(f.engineX->ZoomFactor(), 1);

  // Wrong peers do nothing: an axis is no behaviour, a model axis no engine axis.
  bridge.ZoomIn(xf::Object(f.engineX));
  bridge.ZoomByFactor(xf::Object(), 0.5f);
  bridge.ZoomAxis(xf::Object(helper), xf::Object(f.xAxis), 0.1f, 0.5f);
  bridge.ZoomByCumulativeScale(xf::Object(helper), xf::Object(), 2, 0.5f);
  bridge.ZoomByCumulativeScale(xf::Object(helper), xf::Object(f.chart), 2, 0.5f);
  EXPECT_FLOAT_EQ(f.engineX->ZoomFactor(), 1);
  bridge.ZoomAxis(xf::Object(helper), xf::Object(f.engineX), 0.25f, 0.5f);
  EXPECT_FLOAT_EQ(f.engineX->ZoomFactor(), 0.5f);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomPosition(), 0.25);
}

TEST_F(BridgeTest, RequestsSetTheFlagsOfTheRightHelperOnly) {
  bridge.RequestNativeTouchBegan(xf::Object(helper), 1, 2);
  EXPECT_TRUE(helper->TouchBeganRequested());
  EXPECT_FALSE(helper->PinchAccepted());
  bridge.RequestNativePinchStarted(xf::Object(helper), 1, 2, 3);
  bridge.RequestNativePinchEnded(xf::Object(helper), 1, 2, 3);
  EXPECT_TRUE(helper->PinchAccepted());
  EXPECT_FALSE(helper->PinchingRequested());
  // Requests for objects of no helper class, null included, and for another helper reach
  // neither this helper nor the other one.
  auto other = std::make_shared<rend::ChartZoomPanBehaviorHelper>();
  for (const xf::Object& peer :
       {xf::Object(), xf::Object(f.engineX), xf::Object(f.chart), xf::Object(other)}) {
    bridge.RequestNativeTouchEnded(peer, 0, 0);
    bridge.RequestNativePanning(peer, 0, 0, 0, 0);
    bridge.RequestNativePinching(peer, 0, 0, 2);
    bridge.ShowTrackball(peer, 1, 1);
    bridge.HideTrackball(peer);
    model::ChartSelectionEventArgs args;
    bridge.ContinueNativeSelectionChanging(args, peer);
  }
  bridge.ShowTrackball(xf::Object(helper), 1, 1);  // a zoom helper is no trackball
  EXPECT_FALSE(helper->TouchEndedRequested());
  EXPECT_FALSE(helper->PanningRequested());
  EXPECT_FALSE(helper->PinchingRequested());
  EXPECT_TRUE(other->TouchEndedRequested());
  EXPECT_TRUE(other->PanningRequested());
  EXPECT_TRUE(other->PinchingRequested());
}

TEST_F(BridgeTest, ConversionsAnswerNaNForPeersTheyCannotUse) {
  const double onAxis = bridge.AxisValueToPoint(xf::Object(f.engineX), 3);
  EXPECT_TRUE(std::isfinite(onAxis));
  // The chart's conversion is in chart coordinates, the axis' in its own.
  EXPECT_TRUE(std::isfinite(bridge.ConvertChartValue(*f.xAxis, xf::Object(f.native), 3)));
  EXPECT_NEAR(bridge.AxisPointToValue(xf::Object(f.engineX), onAxis, 0), 3, 1e-6);
  EXPECT_TRUE(std::isfinite(bridge.ConvertChartPoint(*f.xAxis, xf::Object(f.native), onAxis, 0)));
  // Each model axis converts through its own engine axis: the vertical one answers heights.
  const double high = bridge.ConvertChartValue(*f.yAxis, xf::Object(f.native), 9);
  const double low = bridge.ConvertChartValue(*f.yAxis, xf::Object(f.native), 3);
  EXPECT_DOUBLE_EQ(high, f.native->PointForValueWithAxis(9, f.engineY));
  EXPECT_LT(high, low) << "higher values are drawn higher up";
  EXPECT_NEAR(bridge.ConvertChartPoint(*f.yAxis, xf::Object(f.native), 0, low), 3, 1e-6);

  auto foreign = std::make_shared<model::NumericalAxis>();
  auto otherChart = std::make_shared<proxy::KRChart>();
  foreign->SetNativePeer(std::make_shared<proxy::KRNumericalAxis>());
  for (const xf::Object& peer : {xf::Object(), xf::Object(f.native), xf::Object(f.chart)}) {
    EXPECT_TRUE(std::isnan(bridge.AxisValueToPoint(peer, 1)));
    EXPECT_TRUE(std::isnan(bridge.AxisValueToCoefficient(peer, 1)));
    EXPECT_TRUE(std::isnan(bridge.AxisCoefficientToValue(peer, 1)));
    EXPECT_TRUE(std::isnan(bridge.AxisPointToValue(peer, 1, 1)));
    EXPECT_EQ(bridge.GetActualIntervalType(peer), 0);
    EXPECT_EQ(bridge.FindDataPointIndex(peer, 1, 1), -1);
  }
  EXPECT_EQ(bridge.FindDataPointIndex(xf::Object(f.engineX), 1, 1), -1);
  EXPECT_TRUE(std::isnan(bridge.ConvertChartValue(*f.xAxis, xf::Object(otherChart), 1)));
  EXPECT_TRUE(std::isnan(bridge.ConvertChartValue(*foreign, xf::Object(f.native), 1)));
  EXPECT_TRUE(std::isnan(bridge.ConvertChartPoint(*f.xAxis, xf::Object(), 1, 1)));
  // Through the model: an axis not attached yet.
  EXPECT_TRUE(std::isnan(std::make_shared<model::NumericalAxis>()->ValueToPoint(1)));
}

TEST_F(BridgeTest, ActualIntervalTypesAreRenumberedByName) {
  auto axis = std::make_shared<proxy::KRDateTimeAxis>();
  auto engine = EventChart::EngineOf<kr::KRDateTimeAxis>(*axis);
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                       {5, 5}, {6, 7}, {7, 6}, {42, 0}};
  for (auto [engineValue, modelValue] : cases) {
    axis->SetActualIntervalType(engineValue);
    EXPECT_EQ(bridge.GetActualIntervalType(xf::Object(axis)), modelValue) << engineValue;
  }
}

// Points HOME at a fresh directory for one test.
class ExportTest : public BridgeTest {
 protected:
  ExportTest() {
    home = fs::temp_directory_path() / ("kr-export-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    if (const char* v = ::getenv("HOME")) savedHome = v;
    if (const char* v = ::getenv("XDG_CONFIG_HOME")) savedConfig = v;
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    f.chart->SetNativePeer(f.native);
  }
  ~ExportTest() override {
    f.chart->SetNativePeer(nullptr);
    if (savedHome) ::setenv("HOME", savedHome->c_str(), 1);
    if (savedConfig) ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    fs::remove_all(home);
  }
  fs::path home;
  std::optional<std::string> savedHome, savedConfig;
};

// The picture written under the name in Pictures; nothing when there is none or it is no JPEG.
// A copy is kept under the test output for a person to look at.
std::optional<test_support::DecodedJpeg> Written(const fs::path& home, const std::string& name) {
  const fs::path file = home / "Pictures" / name;
  if (!fs::is_regular_file(file)) return std::nullopt;
  const fs::path kept = fs::path(KR_TEST_OUTPUT_DIR) / "renderer" / ("saved_" + name);
  fs::create_directories(kept.parent_path());
  fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return test_support::decodeJpeg(bytes);
}

// Anything drawn on the white ground: the grey text and grid, the line.
bool Ink(test_support::Rgb c) {
  return c.r < 200 || c.g < 200 || c.b < 200;
}

TEST_F(ExportTest, WritesAJpegIntoPicturesAndRefusesAnythingButOneName) {
  using namespace std::string_literals;
  f.chart->SaveAsImage("chart.jpg");
  const auto picture = Written(home, "chart.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 480);
  EXPECT_EQ(picture->height, 320);
  // The view has no background of its own: the picture is white under it, as the page was, and
  // its text and lines show on it.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{478, 318}, std::pair{240, 2}}) {
    const auto c = picture->at(x, y);
    EXPECT_TRUE(c.r > 245 && c.g > 245 && c.b > 245) << x << "," << y;
  }
  const int ink = picture->count(&Ink);
  EXPECT_GT(ink, 500);
  EXPECT_LT(ink, 480 * 320 / 10);

  // A background of its own is what the picture shows there.
  f.view()->setBackgroundColor(plat::cg::Color::rgba(0, 0, 1));
  f.chart->SaveAsImage("blue.jpg");
  const auto blue = Written(home, "blue.jpg");
  ASSERT_TRUE(blue);
  EXPECT_LT(blue->at(1, 1).r, 10);
  EXPECT_GT(blue->at(1, 1).b, 245);

  // A link at the name is replaced, never written through.
  { std::ofstream(home / "target") << "keep"; }
  fs::create_symlink(home / "target", home / "Pictures" / "link.jpg");
  f.chart->SaveAsImage("link.jpg");
  EXPECT_FALSE(fs::is_symlink(home / "Pictures" / "link.jpg"));
  std::ifstream target(home / "target");
  std::string kept;
  target >> kept;
  EXPECT_EQ(kept, "keep");

  for (const std::string& name :
       {"../escape.jpg"s, "sub/a.jpg"s, ".."s, "."s, ""s, "a\0b.jpg"s, std::string(256, 'n')}) {
    EXPECT_THROW(f.chart->SaveAsImage(name), xf::ArgumentException) << name;
  }
  EXPECT_FALSE(fs::exists(home / "escape.jpg"));

  // Pictures that cannot take a file: the failure reaches the caller.
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/proc\"\n";
  EXPECT_THROW(f.chart->SaveAsImage("chart.jpg"), rend::ChartImageException);
  if (::geteuid() != 0) {
    fs::remove(home / ".config" / "user-dirs.dirs");
    fs::permissions(home / "Pictures", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(f.chart->SaveAsImage("other.jpg"), rend::ChartImageException);
    fs::permissions(home / "Pictures", fs::perms::owner_all);
  }
}

TEST_F(ExportTest, AChartNotShownIsDrawnOffScreenAtItsRequestedSize) {
  rend::Renderers::KrChartRenderer::Init();
  auto chart = std::make_shared<model::KrChart>();
  chart->SetPrimaryAxis(std::make_shared<model::NumericalAxis>());
  chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
  auto items = std::make_shared<xf::ObservableCollection<std::shared_ptr<model::ChartDataPoint>>>();
  for (int i = 0; i < 8; ++i)
    items->Add(std::make_shared<model::ChartDataPoint>(xf::Object::From(double(i)), 3.0 * i));
  auto line = std::make_shared<model::LineSeries>();
  line->SetItemsSource(items);
  line->SetColor(xf::Color(1, 0, 0, 1));
  line->SetStrokeWidth(4);
  chart->Series()->Add(line);
  chart->SetWidthRequest(300);
  chart->SetHeightRequest(200);

  chart->SaveAsImage("unshown.jpg");
  const auto picture = Written(home, "unshown.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 300);  // at scale 1, as a shown chart is saved
  EXPECT_EQ(picture->height, 200);
  const auto corner = picture->at(1, 1);
  EXPECT_TRUE(corner.r > 245 && corner.g > 245 && corner.b > 245);
  EXPECT_GT(picture->count([](test_support::Rgb c) { return c.r > 200 && c.g < 80 && c.b < 80; }),
            100)
      << "the red line is drawn";
  EXPECT_TRUE(chart->NativePeer().IsNull()) << "the chart is left unshown";
  EXPECT_TRUE(line->NativePeer().IsNull());

  // A size that cannot be drawn is an error, not a silent return.
  chart->SetWidthRequest(0);
  EXPECT_THROW(chart->SaveAsImage("none.jpg"), rend::ChartImageException);
  EXPECT_FALSE(fs::exists(home / "Pictures" / "none.jpg"));
  chart->SetWidthRequest(300);
  EXPECT_THROW(chart->SaveAsImage("../escape.jpg"), xf::ArgumentException);
}

TEST_F(ExportTest, AChartWithoutADrawableSizeFailsFirst) {
  f.view()->setFrame({0, 0, 0, 0});
  EXPECT_THROW(bridge.SaveChartAsImage("../bad", xf::Object(f.native)), rend::ChartImageException);
  f.view()->setFrame({0, 0, NAN, 100});
  EXPECT_THROW(bridge.SaveChartAsImage("a.jpg", xf::Object(f.native)), rend::ChartImageException);
  // No engine chart: nothing happens at all.
  EXPECT_NO_THROW(bridge.SaveChartAsImage("../bad", xf::Object(f.engineX)));
  EXPECT_FALSE(fs::exists(home / "Pictures"));
}

}  // namespace
}  // namespace kr_events_test
