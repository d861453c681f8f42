/*
 * Checks how model axes, strip lines and colour models get engine objects and stay in step with
 * them, and which label formatter an engine axis gets by default. Probe classes have mapping rows
 * registered for them that write to shared counters, so a test can see when and how often a row
 * ran. For an axis the order matters: the engine axis is filled from the recorded properties
 * first, and only then becomes the peer and is followed. Several tests finish by unhooking the
 * model and changing it once more, to see that the engine no longer moves.
 */
#include <gtest/gtest.h>

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/Color.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/NativeCounterparts.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace {

// Classes of the tests' own, so that their rows win over any row the renderer registers for
// the model's classes.
class ProbeAxis : public NumericalAxis {};
// The suite registers nothing for this class, so its engine axis has to be found through its base
// class.
class ProbeDateAxis : public DateTimeAxis {};
class ProbeStripLine : public ChartNumericalStripLine {};
// A numerical strip line whose kind makes no engine strip line.
class KindlessStripLine : public ChartNumericalStripLine {};

// What the registered probe rows saw. The two fields about the replay are also added to when a
// followed change runs the row, so they describe the replay only if read before the first such
// change.
struct Probe {
  // Counts runs of the row, one per property name, so replaying two recorded names adds 2.
  int replays = 0;
  int peerSeenDuringReplay = 0;
  size_t handlersDuringReplay = 0;
  std::vector<std::string> names;
};
// The rows are registered once for the suite and have no fixture object to write to, so they reach
// the counters through this single static instance.
Probe& probe() {
  static Probe p;
  return p;
}

class Counterparts : public ::testing::Test {
 protected:
  // Runs once, before the first test. The rows go into the registries that AxisRows,
  // StripLineKinds and StripLineRows return, which outlive a single test, so they are not added
  // again for each one.
  static void SetUpTestSuite() {
    RegisterRendererRows();
    // One row body serves both names, so a replay calls it once for each of the two that was
    // recorded. Each call copies IsInversed, whichever name caused it.
    AxisRows().Add<ProbeAxis, proxy::KRNumericalAxis>(
        {"IsInversed", "MaximumLabels"},
        [](ChartContext& ctx, ProbeAxis& axis, proxy::KRNumericalAxis& native) {
          ++probe().replays;
          // Looks at the state from inside the mapping: while the replay runs, the axis should
          // have no peer yet and no handlers.
          if (!ctx.Peer(&axis).IsNull()) ++probe().peerSeenDuringReplay;
          probe().handlersDuringReplay += ctx.Handlers().CountOn(axis);
          native.SetIsInversed(axis.IsInversed());
        });
    StripLineKinds().Add<ProbeStripLine>([](ChartContext&, ProbeStripLine&) {
      return std::make_shared<proxy::KRChartNumericalStripLine>();
    });
    // A kind may answer null; such a line is then treated as having no engine strip line.
    StripLineKinds().Add<KindlessStripLine>(
        [](ChartContext&, KindlessStripLine&) -> std::shared_ptr<proxy::NSObject> {
          return nullptr;
        });
    StripLineRows().Add<ProbeStripLine, proxy::KRChartNumericalStripLine>(
        "Width", [](ChartContext&, ProbeStripLine& line, proxy::KRChartNumericalStripLine& n) {
          probe().names.push_back("Width");
          n.SetWidth(line.Width());
        });
  }
  // The counters outlive a test, so they are cleared before each one.
  void SetUp() override { probe() = Probe(); }

  std::shared_ptr<KrChart> chart = std::make_shared<KrChart>();
  // Must stay below chart: members are initialised in the order they are declared, and the context
  // is built from the chart.
  std::shared_ptr<ChartContext> ctx = std::make_shared<ChartContext>(chart);
};

TEST_F(Counterparts, AxisKindsGiveTheirEngineAxes) {
  auto numerical = std::make_shared<NumericalAxis>();
  auto date = std::make_shared<ProbeDateAxis>();
  auto category = std::make_shared<CategoryAxis>();
  auto log = std::make_shared<LogarithmicAxis>();
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRNumericalAxis>(
      GetOrCreateNativeCounterpart(*ctx, numerical.get())));
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRDateTimeAxis>(
      GetOrCreateNativeCounterpart(*ctx, date.get())));
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRCategoryAxis>(
      GetOrCreateNativeCounterpart(*ctx, category.get())));
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRLogarithmicAxis>(
      GetOrCreateNativeCounterpart(*ctx, log.get())));
  // A null axis is allowed and gives a null counterpart.
  EXPECT_EQ(GetOrCreateNativeCounterpart(*ctx, nullptr), nullptr);
}

TEST_F(Counterparts, ASharedAxisGetsOneEngineAxisReplayedOnceBeforeItIsFollowed) {
  auto axis = std::make_shared<ProbeAxis>();
  // Both properties are set before the first request, so their names are recorded and the replay
  // has two to apply.
  axis->SetIsInversed(true);
  axis->SetMaximumLabels(4);
  auto first = GetOrCreateNativeCounterpart(*ctx, axis.get());
  // The second request finds the peer left by the first and returns it, with no new replay.
  auto second = GetOrCreateNativeCounterpart(*ctx, axis.get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(probe().replays, 2) << "two recorded names, replayed once";
  EXPECT_EQ(probe().peerSeenDuringReplay, 0);
  EXPECT_EQ(probe().handlersDuringReplay, 0u);
  EXPECT_TRUE(first->IsInversed());
  EXPECT_EQ(axis->NativePeer().Get(), first.get());
  EXPECT_EQ(ctx->Handlers().CountOn(*axis), 2u);

  // Later changes reach the engine axis through the forwarder.
  axis->SetIsInversed(false);
  EXPECT_FALSE(first->IsInversed());
  // The axis has two handlers, yet one change runs the row once: the count goes from 2 to 3.
  EXPECT_EQ(probe().replays, 3);

  UnhookAxis(*ctx, axis.get());
  EXPECT_EQ(ctx->Handlers().Count(), 0u);
  EXPECT_FALSE(axis->PropertyChanged().HasHandlers());
  // The model still changes, but with the forwarders gone the row is not run and the count stays
  // at 3.
  axis->SetIsInversed(true);
  EXPECT_EQ(probe().replays, 3);
}

TEST_F(Counterparts, AnAxisOfNoKindIsFollowedOnceAndHasNoPeer) {
  auto bare = std::make_shared<RangeAxisBase>();
  // The request must clear a peer that is no engine axis rather than hand it back, so the peer is
  // null afterwards.
  bare->SetNativePeer(xf::Object::From(5));  // something that is no engine axis
  EXPECT_EQ(GetOrCreateNativeCounterpart(*ctx, bare.get()), nullptr);
  EXPECT_EQ(GetOrCreateNativeCounterpart(*ctx, bare.get()), nullptr);
  EXPECT_TRUE(bare->NativePeer().IsNull());
  EXPECT_EQ(ctx->Handlers().CountOn(*bare), 2u) << "one pair, however often asked";
}

TEST_F(Counterparts, ReplacedStylesLoseTheirHandlerBeforeTheChange) {
  auto axis = std::make_shared<NumericalAxis>();
  GetOrCreateNativeCounterpart(*ctx, axis.get());
  // What the axis mappers do for each style they map.
  auto hookStyle = [&](xf::BindableObject* style) {
    ASSERT_NE(style, nullptr);
    ctx->Handlers().Add(*style, style->PropertyChanged(), "OnStyleChanged",
                        [](xf::RefObject&, const xf::PropertyChangedEventArgs&) {});
  };
  auto oldLabel = axis->LabelStyle();
  auto oldMinorTick = axis->MinorTickStyle();
  auto oldTitle = axis->Title();
  hookStyle(oldLabel.get());
  hookStyle(oldMinorTick.get());
  hookStyle(oldTitle.get());
  hookStyle(axis->TrackballLabelStyle().get());

  // Assigning a new style takes the handler off the old one, while the styles that were not
  // replaced, such as the title, keep theirs.
  axis->SetLabelStyle(std::make_shared<ChartAxisLabelStyle>());
  EXPECT_EQ(ctx->Handlers().CountOn(*oldLabel), 0u);
  axis->SetMinorTickStyle(std::make_shared<ChartAxisTickStyle>());
  EXPECT_EQ(ctx->Handlers().CountOn(*oldMinorTick), 0u);
  EXPECT_GT(ctx->Handlers().CountOn(*oldTitle), 0u);

  UnhookAxisStyles(*ctx, axis.get());
  EXPECT_EQ(ctx->Handlers().CountOn(*oldTitle), 0u);
  EXPECT_EQ(ctx->Handlers().CountOn(*axis->TrackballLabelStyle()), 0u);
  EXPECT_EQ(ctx->Handlers().CountOn(*axis), 2u) << "the axis' own forwarders are left";
}

TEST_F(Counterparts, StripLineCollectionActions) {
  auto axis = std::make_shared<NumericalAxis>();
  auto native = std::make_shared<proxy::KRNumericalAxis>();
  auto lines = axis->StripLines();
  ASSERT_NE(lines, nullptr);
  auto a = std::make_shared<ProbeStripLine>();
  auto b = std::make_shared<ProbeStripLine>();
  auto c = std::make_shared<ProbeStripLine>();
  a->SetWidth(2);
  auto peerOf = [&](const std::shared_ptr<ProbeStripLine>& line) {
    return ctx->PeerAs<proxy::KRChartStripLine>(line.get());
  };
  // Makes the engine axis the collection's peer, which is where later changes to the collection
  // find their target.
  FollowStripLines(*ctx, lines.get(), native);
  EXPECT_EQ(lines->NativePeer().Get(), native.get());

  lines->Add(a);
  ASSERT_NE(peerOf(a), nullptr);
  EXPECT_EQ(probe().names, std::vector<std::string>{"Width"}) << "replayed";
  EXPECT_EQ(peerOf(a)->Width(), 2);
  // From here the two orders differ: the model holds b, a and the engine a, b.
  lines->Insert(0, b);  // appended at the end of the engine's list whatever the index
  ASSERT_EQ(native->StripLines().size(), 2u);
  EXPECT_EQ(native->StripLines()[1], peerOf(b));

  // Changes of a strip line follow onto its engine strip line.
  b->SetWidth(5);
  EXPECT_EQ(peerOf(b)->Width(), 5);

  // Move: removed and appended anew.
  auto bPeerBefore = peerOf(b);
  lines->Move(0, 1);  // b (at 0) moves behind a
  ASSERT_EQ(native->StripLines().size(), 2u);
  EXPECT_NE(peerOf(b), bPeerBefore);
  EXPECT_EQ(native->StripLines()[1], peerOf(b));

  // Replace: the old one leaves (and is no longer followed), the new one is appended.
  lines->Set(0, c);
  ASSERT_EQ(native->StripLines().size(), 2u);
  EXPECT_EQ(native->StripLines()[0], peerOf(b));
  EXPECT_EQ(native->StripLines()[1], peerOf(c));
  EXPECT_EQ(ctx->Handlers().CountOn(*a), 0u);

  lines->RemoveAt(1);  // b
  ASSERT_EQ(native->StripLines().size(), 1u);
  EXPECT_EQ(native->StripLines()[0], peerOf(c));
  EXPECT_EQ(ctx->Handlers().CountOn(*b), 0u);

  // The cleared lines must still be released one by one, so c loses its engine line and its
  // handler too.
  lines->Clear();
  EXPECT_TRUE(native->StripLines().empty());
  EXPECT_EQ(lines->ItemsBeforeClear()->Count(), 0) << "the renderer empties what was cleared";
  EXPECT_EQ(ctx->Handlers().CountOn(*c), 0u);

  UnfollowStripLines(*ctx, lines.get());
  EXPECT_EQ(ctx->Handlers().Count(), 0u);
  lines->Add(a);
  EXPECT_TRUE(native->StripLines().empty());
}

TEST_F(Counterparts, StripLinesOfNoKindOrWithoutAnEngineAxisChangeNothing) {
  auto lines = std::make_shared<NumericalStripLineCollection>();
  // No engine axis yet: nothing happens.
  ctx->Handlers().Add(*lines, lines->CollectionChanged(), kOnAxisStripLinesChanged,
                      ctx->Bind(&OnAxisStripLinesChanged));
  auto line = std::make_shared<ProbeStripLine>();
  lines->Add(line);
  EXPECT_TRUE(line->NativePeer().IsNull());
  // A strip line of no kind gets no engine strip line, and its removal sends nothing.
  auto native = std::make_shared<proxy::KRNumericalAxis>();
  // The line added earlier is still in the collection, yet the engine's list stays empty:
  // following carries over later changes, not the lines already there.
  FollowStripLines(*ctx, lines.get(), native);
  auto plain = std::make_shared<KindlessStripLine>();
  lines->Add(plain);
  EXPECT_TRUE(native->StripLines().empty());
  lines->Remove(plain);
  EXPECT_TRUE(native->StripLines().empty());
}

TEST_F(Counterparts, ColourModels) {
  auto model = std::make_shared<ChartColorModel>();
  auto native = std::make_shared<proxy::KRChartColorModel>();
  const auto palette = ChartColorModel::PaletteProperty.PropertyName();
  // These five palettes keep their number on the engine. Nothing is hooked yet, so each change is
  // mapped by an explicit call.
  for (int p : {0, 1, 2, 3, 4}) {
    model->SetPalette(static_cast<ChartColorPalette>(p));
    MapChartColorModelProperty(*ctx, palette, *model, native);
    EXPECT_EQ(native->Palette(), p);
  }
  // The cast makes a value outside the mapped range; the 4 from the last turn of the loop must
  // stay.
  model->SetPalette(static_cast<ChartColorPalette>(7));
  MapChartColorModelProperty(*ctx, palette, *model, native);
  EXPECT_EQ(native->Palette(), 4) << "a palette outside 0 to 4 changes nothing";

  const auto custom = ChartColorModel::CustomColorsProperty.PropertyName();
  auto colors = std::make_shared<ColorList>();
  colors->Add(xf::Color(1, 0, 0));
  colors->Add(xf::Color(0, 1, 0));
  colors->Add(xf::Color(0, 0, 1));
  model->SetCustomColors(colors);
  MapChartColorModelProperty(*ctx, custom, *model, native);
  auto engineColors = native->CustomColors();
  ASSERT_EQ(engineColors.size(), 3u);
  // The second colour is pure green, so a green component of 1 at index 1 shows that the order was
  // kept.
  EXPECT_EQ(engineColors[1]->Handle()->components()[1], 1);
  model->SetCustomColors(nullptr);
  MapChartColorModelProperty(*ctx, custom, *model, native);
  EXPECT_EQ(native->CustomColors().size(), 3u) << "null changes nothing";
  EXPECT_EQ(model->NativePeer().Get(), native.get());

  // Followed changes.
  HookColorModel(*ctx, *model);
  model->SetPalette(ChartColorPalette::Pineapple);
  EXPECT_EQ(native->Palette(), 3);
  UnhookColorModel(*ctx, *model);
  model->SetPalette(ChartColorPalette::Metro);
  EXPECT_EQ(native->Palette(), 3);
}

TEST_F(Counterparts, DefaultLabelFormatters) {
  auto date = std::make_shared<proxy::KRDateTimeAxis>();
  auto number = std::make_shared<proxy::KRNumericalAxis>();
  auto log = std::make_shared<proxy::KRLogarithmicAxis>();
  auto category = std::make_shared<proxy::KRCategoryAxis>();
  EXPECT_TRUE(std::dynamic_pointer_cast<plat::ns::DateFormatter>(
      CreateDefaultAxisLabelFormatter(date.get())));
  auto numberFormatter = std::dynamic_pointer_cast<plat::ns::NumberFormatter>(
      CreateDefaultAxisLabelFormatter(number.get()));
  ASSERT_TRUE(numberFormatter);
  // The formatter keeps at most two decimals here and rounds: 1.256 gives 1.26.
  EXPECT_EQ(numberFormatter->stringFromNumber(1.256), "1.26");
  EXPECT_TRUE(std::dynamic_pointer_cast<plat::ns::NumberFormatter>(
      CreateDefaultAxisLabelFormatter(log.get())));
  // A category axis still gets a formatter object, but one that gives no string for a number.
  auto plain = CreateDefaultAxisLabelFormatter(category.get());
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->stringFromNumber(1));
  // The earlier formatter is still held, so a different pointer means a new object was made.
  EXPECT_NE(CreateDefaultAxisLabelFormatter(number.get()), numberFormatter) << "new every call";
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS
