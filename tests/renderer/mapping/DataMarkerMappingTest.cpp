/*
 * Tests how a series' data marker is carried to the engine series, without showing a chart. Attach
 * makes the engine series and subscribes the changing handler, and SetMarker then stores a model
 * marker and dispatches the change by hand. From there on, changes to the marker or its styles are
 * expected to reach the engine with no further dispatch. The engine marker stays the same object
 * while model markers come and go, so the tests keep one pointer to it and read every result from
 * that.
 */
#include <any>
#include <limits>

#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartDataMarker.h"
#include "model/series/CartesianSeries.h"
#include "platform/forms/Services.h"
#include "renderer/mapping/DataMarkerMapping.h"
#include "renderer/mapping/SeriesMapping.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace {

class DataMarkerMapping : public MappingTest {
 protected:
  // An engine series for the model series, with the series' changing handler as the chart's
  // series hooks subscribe it.
  std::shared_ptr<proxy::KRSeries> Attach(ChartSeries& series) {
    // The cast gives null if the created object is no KRSeries. The tests use the result at once,
    // so a series passed here must have an engine class.
    auto native = std::dynamic_pointer_cast<proxy::KRSeries>(CreateNativeSeries(*ctx_, series));
    // Subscribed before any marker is set, so the handler sees each later replacement while the
    // old marker is still the series' value.
    ctx_->Handlers().Add(series, series.PropertyChanging(), kOnSeriesPropertyChanging,
                         ctx_->Bind(&OnSeriesPropertyChanging));
    return native;
  }
  // Stores first and dispatches second, because the dispatch works from the value the series holds
  // by then. A null marker is allowed and means going back to the defaults.
  void SetMarker(ChartSeries& series, std::shared_ptr<ChartDataMarker> marker) {
    series.SetDataMarker(std::move(marker));
    DispatchSeriesPropertyChange(*ctx_, series, ChartSeries::DataMarkerProperty.PropertyName());
  }
};

TEST_F(DataMarkerMapping, NullMarkerLeavesTheRendererDefaults) {
  // Run for a line and for a bar because one default differs between them: the connector's
  // rotation is 90 for the line and 0 for the bar.
  for (bool bar : {false, true}) {
    std::shared_ptr<ChartSeries> series;
    if (bar)
      series = std::make_shared<StackingBar100Series>();
    else
      series = std::make_shared<LineSeries>();
    auto native = Attach(*series);
    auto marker = native->DataMarker();
    // Written straight to the engine marker, past the model, so that the values checked below can
    // only come from a reset: the label goes from true to false and the type from 2 to 8.
    marker->SetShowLabel(true);
    marker->SetMarkerType(2);
    SetMarker(*series, std::make_shared<ChartDataMarker>());
    SetMarker(*series, nullptr);
    EXPECT_FALSE(marker->ShowLabel());
    EXPECT_FALSE(marker->ShowMarker());
    EXPECT_TRUE(marker->UseSeriesPalette());
    EXPECT_EQ(marker->MarkerType(), 8);
    EXPECT_EQ(marker->MarkerWidth(), 7.0f);
    EXPECT_EQ(marker->MarkerHeight(), 7.0f);
    // The engine's own blue: a white marker with its clear border would not show.
    EXPECT_EQ(Rgba(marker->MarkerColor()), (std::array<double, 4>{0, 0, 1, 1}));
    EXPECT_EQ(marker->LabelContent(), 0);
    // A bar's connectors leave the point sideways.
    EXPECT_EQ(marker->ConnectorLineStyle()->ConnectorRotationAngle(), bar ? 0.0f : 90.0f);
    EXPECT_EQ(marker->LabelStyle()->BorderWidth(), 1.0f);
  }
}

TEST_F(DataMarkerMapping, DefaultModelMarkerShowsLabelsAndMapsItsNames) {
  auto series = std::make_shared<ColumnSeries>();
  auto native = Attach(*series);
  auto model = std::make_shared<ChartDataMarker>();
  // Set before the series has the marker, so these two values must arrive by replay and not as
  // change events.
  model->SetMarkerType(DataMarkerType::Diamond);
  model->SetMarkerWidth(12.6);
  SetMarker(*series, model);
  auto marker = native->DataMarker();
  EXPECT_TRUE(marker->ShowLabel()) << "ShowLabel's default true is never recorded";
  EXPECT_EQ(marker->MarkerType(), 2);
  EXPECT_EQ(marker->MarkerWidth(), 12.6f);
  // The model marker's peer is the engine series' own marker, not a second object beside it.
  EXPECT_EQ(ctx_->PeerAs<proxy::KRChartDataMarker>(model.get()), marker);

  // Later changes follow; label content outside the table changes nothing.
  model->SetLabelContent(DataMarkerLabelContent::Percentage);
  EXPECT_EQ(marker->LabelContent(), 1);
  // The engine keeps the 1 from Percentage; an unknown value does not fall back to 0.
  model->SetLabelContent(static_cast<DataMarkerLabelContent>(5));
  EXPECT_EQ(marker->LabelContent(), 1);
  // The height was not set before, so 7 is still the default, and the NaN must not reach the
  // engine.
  model->SetMarkerHeight(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(marker->MarkerHeight(), 7.0f);
  model->SetMarkerColor(xf::Color());
  EXPECT_EQ(Rgba(marker->MarkerColor()), (std::array<double, 4>{0, 0, 1, 1}));
}

TEST_F(DataMarkerMapping, ReplacedMarkerIsReplayedOntoTheSameEngineMarker) {
  auto series = std::make_shared<LineSeries>();
  auto native = Attach(*series);
  auto old = std::make_shared<ChartDataMarker>();
  old->SetShowMarker(true);
  old->SetMarkerType(DataMarkerType::Hexagon);
  SetMarker(*series, old);
  auto marker = native->DataMarker();
  EXPECT_TRUE(marker->ShowMarker());

  auto fresh = std::make_shared<ChartDataMarker>();
  // Only the label is recorded on the new marker. Its hidden marker and type 8 must therefore come
  // from the defaults, which are applied before the replay and wipe out the old marker's true and
  // Hexagon.
  fresh->SetShowLabel(false);
  SetMarker(*series, fresh);
  EXPECT_EQ(native->DataMarker(), marker);
  EXPECT_FALSE(marker->ShowMarker()) << "defaults first";
  EXPECT_FALSE(marker->ShowLabel());
  EXPECT_EQ(marker->MarkerType(), 8);
  old->SetMarkerType(DataMarkerType::Cross);
  // The old marker already holds true, so setting true alone would change nothing. Going through
  // false makes two real changes, and neither may arrive.
  old->SetShowMarker(false), old->SetShowMarker(true);
  EXPECT_EQ(marker->MarkerType(), 8) << "the old marker no longer reaches the engine";
  EXPECT_FALSE(marker->ShowMarker());
  EXPECT_EQ(ctx_->Handlers().CountOn(*old), 0u);
  fresh->SetMarkerType(DataMarkerType::Triangle);
  EXPECT_EQ(marker->MarkerType(), 9);
}

TEST_F(DataMarkerMapping, ConnectorStyleKeepsTheBarOrientationWhenReplaced) {
  auto series = std::make_shared<BarSeries>();
  auto native = Attach(*series);
  auto model = std::make_shared<ChartDataMarker>();
  SetMarker(*series, model);
  auto connector = native->DataMarker()->ConnectorLineStyle();
  auto old = model->ConnectorLineStyle();
  old->SetConnectorHeight(5);
  EXPECT_EQ(connector->ConnectorHeight(), 5.0f);

  auto fresh = std::make_shared<ConnectorLineStyle>();
  // Only the width is set on the new style. The height of 5 left by the old style must go back to
  // 0, and the rotation must be the bar's 0, not the 90 of other series.
  fresh->SetStrokeWidth(3);
  model->SetConnectorLineStyle(fresh);
  EXPECT_EQ(connector->ConnectorRotationAngle(), 0.0f) << "a bar's connector stays sideways";
  EXPECT_EQ(connector->ConnectorHeight(), 0.0f);
  EXPECT_EQ(connector->LineWidth().doubleValue(), 3.0);
  old->SetConnectorHeight(9);
  EXPECT_EQ(connector->ConnectorHeight(), 0.0f);
  fresh->SetConnectorRotationAngle(45);
  EXPECT_EQ(connector->ConnectorRotationAngle(), 45.0f);

  // A null label style leaves the label defaults; the old one is let go.
  auto oldLabel = model->LabelStyle();
  // Zero handlers on the old style show that it was released although no new style took its place.
  model->SetLabelStyle(nullptr);
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldLabel), 0u);
}

TEST_F(DataMarkerMapping, LabelTemplateMarksCustomLabelViewsOnlyWhileSet) {
  auto series = std::make_shared<LineSeries>();
  auto native = Attach(*series);
  auto model = std::make_shared<ChartDataMarker>();
  SetMarker(*series, model);
  // The flag is read by key as a std::any. any_cast throws if the value held is not exactly a
  // bool, so a change of its type fails the test as well.
  auto custom = [&] { return std::any_cast<bool>(native->ValueForKey("isCustomView")); };
  EXPECT_FALSE(custom());
  // The template has no content, so its mere presence must turn the flag on.
  model->SetLabelTemplate(std::make_shared<xf::DataTemplate>(nullptr));
  EXPECT_TRUE(custom());
  model->SetLabelTemplate(nullptr);
  EXPECT_FALSE(custom());
}

TEST_F(DataMarkerMapping, MarkerSharedByTwoSeriesFollowsTheLastReplay) {
  auto first = std::make_shared<LineSeries>();
  auto second = std::make_shared<ColumnSeries>();
  auto a = Attach(*first);
  auto b = Attach(*second);
  auto shared = std::make_shared<ChartDataMarker>();
  SetMarker(*first, shared);
  SetMarker(*second, shared);
  // The second series was replayed last, so its engine marker is the one that follows the shared
  // model marker.
  shared->SetMarkerType(DataMarkerType::Plus);
  EXPECT_EQ(b->DataMarker()->MarkerType(), 7);
  // Replacing it on one series resets that series' marker and lets the shared one go.
  SetMarker(*first, nullptr);
  EXPECT_EQ(a->DataMarker()->MarkerType(), 8);
  shared->SetMarkerType(DataMarkerType::Cross);
  // No handler is left on the shared marker, even though the second series' model still refers to
  // it.
  EXPECT_EQ(ctx_->Handlers().CountOn(*shared), 0u);
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::test
