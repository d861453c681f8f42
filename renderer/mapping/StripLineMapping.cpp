/*
 * Carries strip lines and their label styles from the chart model to the engine, one named
 * property at a time. Registration puts factories and rows into shared tables; a row knows its
 * property name and calls the mapper of the strip line's class, which compares names and passes on
 * what it does not handle. The label style is not a plain copy: mapping it resets the engine label
 * style, replays the model style and follows its later changes. Strip lines can share a style, so
 * a record kept in the context decides when a replaced style may lose its handler.
 */
#include "renderer/mapping/StripLineMapping.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "model/chart/ChartStripLine.h"
#include "platform/forms/ValueTypes.h"
#include "platform/graphics/Geometry.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/ModelAccess.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/MappingValues.h"
#include "renderer/mapping/StyleMapping.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace strip_line_detail {

// The strip-line fill the model leaves unset: a light translucent grey.
const xf::Color kStripLineFill{0.86667, 0.86667, 0.8667, 0.9};

bool Named(std::string_view name, const xf::BindableProperty& property) {
  return name == property.PropertyName();
}

// An unset date becomes an empty value rather than zero seconds, which would stand for the start
// of 1970.
plat::ns::Value DateOrNone(const OptionalDateTime& date) {
  if (!date) return plat::ns::Value();
  return plat::ns::Value::date(ToNSDate(*date).secondsSince1970);
}

// Which label style each strip line of the chart last replayed, so that a style replaced on
// the strip line (or by null) stops reaching the engine label style it no longer stands for.
struct LabelStyleBindings {
  // Both sides are held weakly, so the record keeps neither a strip line nor a style alive. The
  // weak line also guards the map's key, which is a bare address: a new strip line may be given
  // the address of a dead one.
  struct Entry {
    std::weak_ptr<xf::RefObject> line;
    std::weak_ptr<xf::RefObject> style;
  };
  std::unordered_map<const void*, Entry> entries;

  // Records the strip line's new style and answers the one it replaces, when that one is
  // alive, differs and no other strip line of the chart still uses it.
  std::shared_ptr<xf::RefObject> Rebind(ChartStripLine& line, ChartStripLineLabelStyle* style) {
    Entry& entry = entries[&line];
    std::shared_ptr<xf::RefObject> previous;
    // An entry left by a dead strip line at the same address no longer locks to this line, so its
    // style is not taken for this line's previous one.
    if (auto owner = entry.line.lock(); owner.get() == &line) previous = entry.style.lock();
    entry.line = line.weak_from_this();
    entry.style = style ? style->weak_from_this() : std::weak_ptr<xf::RefObject>();
    // Replaying the same style, or a first one, replaces nothing, so the caller has nothing to
    // unhook.
    if (!previous || previous.get() == style) return nullptr;
    // One pass both drops entries of dead strip lines and looks for another user of the old style.
    // Say lines A and B share style S: when A moves to T, B's entry still holds S and the answer
    // is null; when B moves on as well, S is answered. The early return may leave dead entries for
    // a later pass.
    for (auto it = entries.begin(); it != entries.end();) {
      if (it->second.line.expired()) {
        it = entries.erase(it);
        continue;
      }
      if (it->first != &line && it->second.style.lock() == previous) return nullptr;
      ++it;
    }
    return previous;
  }

  // Forgets a strip line; answers its style when no other strip line of the chart uses it.
  std::shared_ptr<xf::RefObject> Forget(ChartStripLine& line) {
    auto it = entries.find(&line);
    if (it == entries.end()) return nullptr;
    auto style = it->second.style.lock();
    // Erased before the search below, so that the line does not count as another user of its own
    // style.
    entries.erase(it);
    if (!style) return nullptr;
    for (const auto& [key, entry] : entries)
      if (!entry.line.expired() && entry.style.lock() == style) return nullptr;
    return style;
  }
};

// The label style handler of a strip line's label style: its own names first, the label-style
// names of every label style after them. Kept under the label-style handler's name, so that
// whatever releases label styles releases it.
void OnLabelStyleChanged(ChartContext& ctx, xf::RefObject& sender,
                         const xf::PropertyChangedEventArgs& e) {
  auto* style = dynamic_cast<ChartStripLineLabelStyle*>(&sender);
  if (!style) return OnStylePropertyChanged(ctx, sender, e);
  // The peer is the engine label style that ReplayLabelStyle stored; without one of that type the
  // change is dropped.
  if (auto native = ctx.PeerAs<proxy::KRStripLineLabelStyle>(style))
    MapChartStripLineLabelStyleProperty(ctx, e.PropertyName(), *style, *native);
}

// The old style is unhooked first, then the engine style goes back to the defaults, and the new
// style's recorded names are laid over them. With a null style the work stops at the defaults.
// When the engine has no label style, nothing is recorded or hooked.
void ReplayLabelStyle(ChartContext& ctx, ChartStripLine& line, proxy::KRChartStripLine& native) {
  auto engineStyle = native.LabelStyle();
  if (!engineStyle) return;
  auto style = line.LabelStyle();
  if (auto replaced = ctx.State<LabelStyleBindings>().Rebind(line, style.get()))
    UnhookStyle(ctx, dynamic_cast<xf::BindableObject*>(replaced.get()), StyleHandler::LabelStyle);
  // Needed because a style replays just the names recorded on it: if the old style had turned the
  // label by 45 and the new one records no angle, the engine would otherwise keep 45 instead of 0.
  ChartDefaultStyles::StripLineLabelStyle(*engineStyle);
  if (!style) return;
  // Stored first: a style with nothing recorded still follows its changes.
  ctx.SetPeer(style.get(), xf::Object(engineStyle));
  ctx.Handlers().Add(*style, style->PropertyChanged(), StyleHandlerName(StyleHandler::LabelStyle),
                     ctx.Bind(&OnLabelStyleChanged));
  for (const auto& name : GetPendingChanges(style.get()))
    MapChartStripLineLabelStyleProperty(ctx, name, *style, *engineStyle);
}

// The strip-line rows hold nothing but a name; the mapper they call holds the branch for it. A new
// property therefore needs both an entry in the list here and a branch in the mapper.
void RegisterRows() {
  StripLineKinds().Add<ChartNumericalStripLine>([](ChartContext&, ChartNumericalStripLine&) {
    return std::make_shared<proxy::KRChartNumericalStripLine>();
  });
  StripLineKinds().Add<ChartDateTimeStripLine>([](ChartContext&, ChartDateTimeStripLine&) {
    return std::make_shared<proxy::KRChartDateTimeStripLine>();
  });

  auto& rows = StripLineRows();
  for (const auto* p :
       {&ChartNumericalStripLine::StartProperty, &ChartStripLine::WidthProperty,
        &ChartNumericalStripLine::RepeatUntilProperty, &ChartStripLine::RepeatEveryProperty,
        &ChartStripLine::SegmentStartValueProperty, &ChartStripLine::SegmentEndValueProperty,
        &ChartStripLine::IsPixelWidthProperty, &ChartStripLine::EnableSegmentStripLineProperty,
        &ChartStripLine::SegmentAxisNameProperty, &ChartStripLine::TextProperty,
        &ChartStripLine::IsVisibleProperty, &ChartStripLine::FillColorProperty,
        &ChartStripLine::StrokeColorProperty, &ChartStripLine::StrokeWidthProperty,
        &ChartStripLine::LabelStyleProperty}) {
    std::string_view name = p->PropertyName();
    rows.Add<ChartNumericalStripLine, proxy::KRChartNumericalStripLine>(
        name,
        [name](ChartContext& ctx, ChartNumericalStripLine& m, proxy::KRChartNumericalStripLine& n) {
          MapChartNumericalStripLineProperty(ctx, name, m, n);
        });
  }
  for (const auto* p :
       {&ChartDateTimeStripLine::StartProperty, &ChartStripLine::WidthProperty,
        &ChartDateTimeStripLine::WidthTypeProperty,
        &ChartDateTimeStripLine::RepeatEveryTypeProperty, &ChartStripLine::RepeatEveryProperty,
        &ChartDateTimeStripLine::RepeatUntilProperty, &ChartStripLine::SegmentStartValueProperty,
        &ChartStripLine::SegmentEndValueProperty, &ChartStripLine::IsPixelWidthProperty,
        &ChartStripLine::EnableSegmentStripLineProperty, &ChartStripLine::SegmentAxisNameProperty,
        &ChartStripLine::TextProperty, &ChartStripLine::IsVisibleProperty,
        &ChartStripLine::FillColorProperty, &ChartStripLine::StrokeColorProperty,
        &ChartStripLine::StrokeWidthProperty, &ChartStripLine::LabelStyleProperty}) {
    std::string_view name = p->PropertyName();
    rows.Add<ChartDateTimeStripLine, proxy::KRChartDateTimeStripLine>(
        name,
        [name](ChartContext& ctx, ChartDateTimeStripLine& m, proxy::KRChartDateTimeStripLine& n) {
          MapChartDateTimeStripLineProperty(ctx, name, m, n);
        });
  }

  // The label style's own names; the shared label-style rows take the others.
  for (const auto* p : {&ChartStripLineLabelStyle::VerticalAlignmentProperty,
                        &ChartStripLineLabelStyle::HorizontalAlignmentProperty,
                        &ChartStripLineLabelStyle::AngleProperty}) {
    std::string_view name = p->PropertyName();
    StyleRows().Add<ChartStripLineLabelStyle, proxy::KRStripLineLabelStyle>(
        name,
        [name](ChartContext& ctx, ChartStripLineLabelStyle& m, proxy::KRStripLineLabelStyle& n,
               bool) { MapChartStripLineLabelStyleProperty(ctx, name, m, n); });
  }
}

void RegisterHooks() {
  Hooks().unhookStripLineChildren = [](ChartContext& ctx, ChartStripLine& line) {
    UnhookStripLineLabelStyle(ctx, line);
  };
}

}  // namespace strip_line_detail

namespace sld = strip_line_detail;

void RegisterStripLineRows() {
  sld::RegisterHooks();
  sld::RegisterRows();
}

std::optional<std::int32_t> EngineStripLineIntervalType(int modelType) {
  // The model number indexes the table. Up to 4 the engine number is one higher, but the last two
  // break the pattern (5 gives 7, 6 gives 6), so adding one would not do.
  static constexpr std::int32_t kEngineTypes[] = {1, 2, 3, 4, 5, 7, 6};
  // Tested before the table is read; when there is no answer, the date-time mapper leaves the
  // engine's present type alone.
  if (modelType < 0 || modelType > 6) return std::nullopt;
  return kEngineTypes[modelType];
}

std::int32_t EngineLabelAlignment(int modelAlignment) {
  // 0 and 2 trade places and 1 stays. An unknown number ends at 0 as well, whereas an unknown
  // interval type is not passed on at all.
  if (modelAlignment == 0) return 2;
  if (modelAlignment == 1) return 1;
  return 0;
}

void MapChartNumericalStripLineProperty(ChartContext& ctx, std::string_view name,
                                        ChartNumericalStripLine& m,
                                        proxy::KRChartNumericalStripLine& n) {
  using L = ChartNumericalStripLine;
  if (sld::Named(name, L::StartProperty)) {
    n.SetStart(m.Start());
  } else if (sld::Named(name, L::WidthProperty)) {
    n.SetWidth(m.Width());
  } else if (sld::Named(name, L::RepeatUntilProperty)) {
    n.SetRepeatUntil(m.RepeatUntil());
  } else if (sld::Named(name, L::RepeatEveryProperty)) {
    n.SetRepeatEvery(m.RepeatEvery());
  } else {
    MapChartStripLineProperty(ctx, name, m, n);
  }
}

void MapChartDateTimeStripLineProperty(ChartContext& ctx, std::string_view name,
                                       ChartDateTimeStripLine& m,
                                       proxy::KRChartDateTimeStripLine& n) {
  using L = ChartDateTimeStripLine;
  if (sld::Named(name, L::StartProperty)) {
    n.SetStart(strip_line_detail::DateOrNone(m.Start()));
  } else if (sld::Named(name, L::WidthProperty)) {
    n.SetWidth(m.Width());
  } else if (sld::Named(name, L::WidthTypeProperty)) {
    if (auto type = EngineStripLineIntervalType(static_cast<int>(m.WidthType())))
      n.SetWidthType(*type);
  } else if (sld::Named(name, L::RepeatEveryTypeProperty)) {
    if (auto type = EngineStripLineIntervalType(static_cast<int>(m.RepeatEveryType())))
      n.SetRepeatEveryType(*type);
  } else if (sld::Named(name, L::RepeatEveryProperty)) {
    n.SetRepeatEvery(m.RepeatEvery());
  } else if (sld::Named(name, L::RepeatUntilProperty)) {
    n.SetRepeatUntil(strip_line_detail::DateOrNone(m.RepeatUntil()));
  } else {
    MapChartStripLineProperty(ctx, name, m, n);
  }
}

void MapChartStripLineProperty(ChartContext& ctx, std::string_view name, ChartStripLine& m,
                               proxy::KRChartStripLine& n) {
  using L = ChartStripLine;
  if (sld::Named(name, L::SegmentStartValueProperty)) {
    n.SetSegmentStartValue(ToNativeXValue(m.SegmentStartValue()));
  } else if (sld::Named(name, L::SegmentEndValueProperty)) {
    n.SetSegmentEndValue(ToNativeXValue(m.SegmentEndValue()));
  } else if (sld::Named(name, L::IsPixelWidthProperty)) {
    n.SetIsPixelWidth(m.IsPixelWidth());
  } else if (sld::Named(name, L::EnableSegmentStripLineProperty)) {
    n.SetEnableSegmentStripLine(m.EnableSegmentStripLine());
  } else if (sld::Named(name, L::SegmentAxisNameProperty)) {
    n.SetSegmentAxisName(m.SegmentAxisName());
  } else if (sld::Named(name, L::TextProperty)) {
    n.SetText(m.Text());
  } else if (sld::Named(name, L::IsVisibleProperty)) {
    n.SetVisible(m.IsVisible());
  } else if (sld::Named(name, L::FillColorProperty)) {
    // The fallback is sent when the model has no colour, so clearing a colour brings the grey back
    // instead of leaving the last one in place.
    n.SetBackgroundColor(MappingValues::ColorOr(m.FillColor(), strip_line_detail::kStripLineFill));
  } else if (sld::Named(name, L::StrokeColorProperty)) {
    n.SetBorderColor(MappingValues::ColorOr(m.StrokeColor(), xf::Color::Transparent));
  } else if (sld::Named(name, L::StrokeWidthProperty)) {
    n.SetBorderWidth(m.StrokeWidth());
  } else if (sld::Named(name, L::LabelStyleProperty)) {
    strip_line_detail::ReplayLabelStyle(ctx, m, n);
  }
}

void MapChartStripLineLabelStyleProperty(ChartContext& ctx, std::string_view name,
                                         ChartStripLineLabelStyle& m,
                                         proxy::KRStripLineLabelStyle& n) {
  using S = ChartStripLineLabelStyle;
  if (sld::Named(name, S::VerticalAlignmentProperty)) {
    n.SetVerticalAlignment(EngineLabelAlignment(static_cast<int>(m.VerticalAlignment())));
  } else if (sld::Named(name, S::HorizontalAlignmentProperty)) {
    n.SetHorizontalAlignment(EngineLabelAlignment(static_cast<int>(m.HorizontalAlignment())));
  } else if (sld::Named(name, S::AngleProperty)) {
    // The test is made on the converted value, the very one the engine would get; an angle that is
    // not finite leaves the engine's angle as it was.
    const float angle = MappingValues::ToFloat(m.Angle());
    if (std::isfinite(angle)) n.SetAngle(angle);
  } else if (const StyleMapper* base = FindStyleMapper(m, n)) {
    // Other names go to the mapper found by the runtime types of the two objects; when none fits,
    // the name is ignored. With the flag false, a label format is built as for an axis that is not
    // numeric.
    base->Map(ctx, name, m, n, false);
  }
}

void UnhookStripLineLabelStyle(ChartContext& ctx, ChartStripLine& line) {
  // Forget answers null while another strip line uses the style, and UnhookStyle does nothing for
  // null, so a shared style goes on being followed.
  auto style = ctx.State<strip_line_detail::LabelStyleBindings>().Forget(line);
  UnhookStyle(ctx, dynamic_cast<xf::BindableObject*>(style.get()), StyleHandler::LabelStyle);
}

namespace ChartDefaultStyles {

void StripLineLabelStyle(proxy::KRStripLineLabelStyle& style) {
  style.SetColor(ToUIColor(xf::Color::Black));
  style.SetFont(
      ToUIFont(xf::Font::OfSize(std::string(RendererConstants::RendererLabelFontFamily), 9)));
  style.SetMargin(plat::cg::EdgeInsets(2, 2, 2, 2));
  style.SetBorderWidth(2);
  style.SetBackgroundColor(ToUIColor(xf::Color::Transparent));
  style.SetBorderColor(ToUIColor(xf::Color::Transparent));
  // 2 is the engine's centre, the number EngineLabelAlignment gives for the model's 0.
  style.SetVerticalAlignment(2);
  style.SetHorizontalAlignment(2);
  style.SetAngle(0);
}

}  // namespace ChartDefaultStyles

}  // namespace Kestrune::KrChart::XForms::iOS
