/*
 * Carries the settings of legends, legend label styles, chart and legend titles and axis titles
 * from the model to the engine objects that draw them. A replay subscribes a change handler, maps
 * the recorded names and stores the engine object as the model's peer. A later change reaches that
 * handler, which looks up the peer and calls the same mapper for the one changed name. Mapping a
 * legend's label style or title runs a nested replay for that child. Subscriptions and peers are
 * held in ChartContext, and a subscription can only be undone with the handler name it was made
 * under.
 */
#include "renderer/mapping/LegendTitleMapping.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartLegend.h"
#include "model/chart/ChartTitle.h"
#include "platform/forms/ValueTypes.h"
#include "platform/graphics/Geometry.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/ModelAccess.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/MappingValues.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace legend_title_detail {

// A single-precision size or offset; none for a value that is not finite as a float, which
// leaves the engine's value as it is rather than handing it NaN or infinity.
std::optional<float> FiniteFloat(double value) {
  // The test is made on the converted value rather than on the double, because a large finite
  // double such as 1e300 can stop being finite as a float.
  const float f = MappingValues::ToFloat(value);
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

// Drops the fraction toward zero: 3.9 gives 3 and -3.9 gives -3. A side that is not finite needs a
// number in its place, since insets are set as four sides together and one cannot be skipped the
// way FiniteFloat skips a size.
double TruncatedSide(double side) {
  return std::isfinite(side) ? std::trunc(side) : 0.0;
}
// Keeps the fraction, so 3.9 stays 3.9, with the same fallback of 0.
double FiniteSide(double side) {
  return std::isfinite(side) ? side : 0.0;
}

// Shared by the label and title defaults, which therefore differ in size but not in font family.
std::shared_ptr<const plat::text::Font> RegularFont(double size) {
  return ToUIFont(xf::Font::OfSize(std::string(RendererConstants::RendererLabelFontFamily), size));
}

// Follows a child with one handler; the peer is written by the child's own mapper.
template <class Model, class Handler>
void Follow(ChartContext& ctx, Model& model, std::string_view method, Handler handler) {
  // The method name is the key under which the subscription is kept, so Unfollow must be given the
  // same one to find it again.
  ctx.Handlers().Add(model, model.PropertyChanged(), method, ctx.Bind(handler));
}

// Accepts null, so callers can pass a legend's label style or title without first checking that
// there is one.
template <class Model>
void Unfollow(ChartContext& ctx, Model* model, std::string_view method) {
  if (model) ctx.Handlers().Remove(*model, model->PropertyChanged(), method);
}

// Compares against the name held by the property descriptor, so the mappers contain no property
// names spelled out as strings.
bool Named(std::string_view name, const xf::BindableProperty& property) {
  return name == property.PropertyName();
}

// Adds one row per property, each leading to the mapper that the replays and change handlers call
// directly. A property added to a mapper needs its descriptor listed here as well, otherwise
// MapLegendProperty and MapTitleProperty have no row for it even though replays and handlers would
// map it.
void RegisterRows() {
  auto& legends = LegendRows();
  for (const auto* p :
       {&ChartLegend::IsVisibleProperty, &ChartLegend::DockPositionProperty,
        &ChartLegend::LabelStyleProperty, &ChartLegend::TitleProperty,
        &ChartLegend::IconWidthProperty, &ChartLegend::ToggleSeriesVisibilityProperty,
        &ChartLegend::IsIconVisibleProperty, &ChartLegend::IconHeightProperty,
        &ChartLegend::ItemMarginProperty, &ChartLegend::OrientationProperty,
        &ChartLegend::OffsetXProperty, &ChartLegend::OffsetYProperty}) {
    std::string_view name = p->PropertyName();
    // The lambda captures a view by value, not a copy of the text, so it relies on the
    // descriptor's name living as long as the table.
    legends.Add<ChartLegend, proxy::KRChartLegend>(
        name, [name](ChartContext& ctx, ChartLegend& m, proxy::KRChartLegend& n) {
          MapChartLegendProperty(ctx, name, m, n);
        });
  }
  for (const auto* p :
       {&ChartLegendLabelStyle::MarginProperty, &ChartLegendLabelStyle::TextColorProperty,
        &ChartLegendLabelStyle::FontProperty}) {
    std::string_view name = p->PropertyName();
    legends.Add<ChartLegendLabelStyle, proxy::KRLegendLabelStyle>(
        name, [name](ChartContext& ctx, ChartLegendLabelStyle& m, proxy::KRLegendLabelStyle& n) {
          MapChartLegendLabelStyleProperty(ctx, name, m, n);
        });
  }
  auto& titles = TitleRows();
  for (const auto* p : {&ChartTitle::TextProperty, &ChartTitle::TextColorProperty,
                        &ChartTitle::FontProperty, &ChartTitle::TextAlignmentProperty,
                        &ChartTitle::MarginProperty, &ChartTitle::BackgroundColorProperty,
                        &ChartTitle::BorderColorProperty, &ChartTitle::BorderWidthProperty}) {
    std::string_view name = p->PropertyName();
    titles.Add<ChartTitle, proxy::KRChartTitle>(
        name, [name](ChartContext& ctx, ChartTitle& m, proxy::KRChartTitle& n) {
          MapChartTitleProperty(ctx, name, m, n);
        });
  }
  for (const auto* p :
       {&ChartAxisTitle::TextProperty, &ChartAxisTitle::TextColorProperty,
        &ChartAxisTitle::FontProperty, &ChartAxisTitle::MarginProperty,
        &ChartAxisTitle::BackgroundColorProperty, &ChartAxisTitle::BorderColorProperty,
        &ChartAxisTitle::BorderWidthProperty}) {
    std::string_view name = p->PropertyName();
    titles.Add<ChartAxisTitle, proxy::KRAxisTitleStyle>(
        name, [name](ChartContext& ctx, ChartAxisTitle& m, proxy::KRAxisTitleStyle& n) {
          MapChartAxisTitleProperty(ctx, name, m, n);
        });
  }
}

void ReplayLabelStyle(ChartContext& ctx, ChartLegendLabelStyle* style,
                      proxy::KRLegendLabelStyle& native) {
  // Comes before the null test, so that clearing the legend's label style returns the engine's
  // labels to the defaults instead of leaving the former style's values on them.
  ChartDefaultStyles::LegendLabelStyle(native);
  if (!style) return;
  Follow(ctx, *style, kOnLegendLabelStylePropertyChanged, &OnLegendLabelStylePropertyChanged);
  for (const auto& name : GetPendingChanges(style))
    MapChartLegendLabelStyleProperty(ctx, name, *style, native);
  // Each mapped name has already stored the peer, but a style with no recorded names never enters
  // the mapper. Without this line its handler would find no peer and drop every later change.
  ctx.SetPeer(style, xf::Object(native.shared_from_this()));
}

}  // namespace legend_title_detail

namespace ltd = legend_title_detail;

void RegisterLegendTitleRows() {
  ltd::RegisterRows();
}

plat::cg::EdgeInsets TruncatedInsets(const xf::Thickness& t) {
  using legend_title_detail::TruncatedSide;
  // The engine's order is top, left, bottom, right. A thickness with left 1.9, top 2.5, right 3
  // and a NaN bottom becomes (2, 1, 0, 3).
  return plat::cg::EdgeInsets(TruncatedSide(t.Top()), TruncatedSide(t.Left()),
                              TruncatedSide(t.Bottom()), TruncatedSide(t.Right()));
}

plat::cg::EdgeInsets UntruncatedInsets(const xf::Thickness& t) {
  using legend_title_detail::FiniteSide;
  // The same thickness, left 1.9, top 2.5, right 3 and bottom NaN, becomes (2.5, 1.9, 0, 3) here.
  return plat::cg::EdgeInsets(FiniteSide(t.Top()), FiniteSide(t.Left()), FiniteSide(t.Bottom()),
                              FiniteSide(t.Right()));
}

// The name only selects what to copy; the value is read from the model during the call, so mapping
// a name twice simply writes the current value again.
void MapChartLegendProperty(ChartContext& ctx, std::string_view name, ChartLegend& m,
                            proxy::KRChartLegend& n) {
  using L = ChartLegend;
  if (ltd::Named(name, L::IsVisibleProperty)) {
    n.SetVisible(m.IsVisible());
  } else if (ltd::Named(name, L::DockPositionProperty)) {
    // The enum is passed by its number, so the model's values must stay numbered as the engine
    // expects. The same holds for the orientation below.
    n.SetDockPosition(static_cast<std::int32_t>(m.DockPosition()));
  } else if (ltd::Named(name, L::LabelStyleProperty)) {
    // The engine legend owns its label style object, which is configured in place rather than
    // replaced. If the engine returns none, the model's style is neither followed nor mapped.
    if (auto native = n.LabelStyle())
      legend_title_detail::ReplayLabelStyle(ctx, m.LabelStyle().get(), *native);
  } else if (ltd::Named(name, L::TitleProperty)) {
    if (auto native = n.Title()) ReplayChartTitle(ctx, m.Title().get(), *native);
  } else if (ltd::Named(name, L::IconWidthProperty)) {
    // Truncated before narrowing: 12.7 is set as 12. NaN and infinity pass through trunc unchanged
    // and are then refused, so the engine keeps its previous width.
    if (auto width = ltd::FiniteFloat(std::trunc(m.IconWidth()))) n.SetIconWidth(*width);
  } else if (ltd::Named(name, L::ToggleSeriesVisibilityProperty)) {
    n.SetToggleSeriesVisibility(m.ToggleSeriesVisibility());
  } else if (ltd::Named(name, L::IsIconVisibleProperty)) {
    n.SetIsIconVisible(m.IsIconVisible());
  } else if (ltd::Named(name, L::IconHeightProperty)) {
    if (auto height = ltd::FiniteFloat(std::trunc(m.IconHeight()))) n.SetIconHeight(*height);
  } else if (ltd::Named(name, L::ItemMarginProperty)) {
    n.SetItemMargin(TruncatedInsets(m.ItemMargin()));
  } else if (ltd::Named(name, L::OrientationProperty)) {
    n.SetOrientation(static_cast<std::int32_t>(m.Orientation()));
  } else if (ltd::Named(name, L::OffsetXProperty)) {
    // Offsets keep their fraction, unlike the icon sizes: 2.5 is set as 2.5.
    if (auto offset = ltd::FiniteFloat(m.OffsetX())) n.SetOffsetX(*offset);
  } else if (ltd::Named(name, L::OffsetYProperty)) {
    if (auto offset = ltd::FiniteFloat(m.OffsetY())) n.SetOffsetY(*offset);
  }
  ctx.SetPeer(&m, xf::Object(n.shared_from_this()));
}

void MapChartLegendLabelStyleProperty(ChartContext& ctx, std::string_view name,
                                      ChartLegendLabelStyle& m, proxy::KRLegendLabelStyle& n) {
  using S = ChartLegendLabelStyle;
  if (ltd::Named(name, S::MarginProperty)) {
    n.SetMargin(TruncatedInsets(m.Margin()));
  } else if (ltd::Named(name, S::TextColorProperty)) {
    // Black is also what ChartDefaultStyles::LegendLabelStyle sets, so keep the two alike when
    // changing either.
    n.SetColor(MappingValues::ColorOr(m.TextColor(), xf::Color::Black));
  } else if (ltd::Named(name, S::FontProperty)) {
    n.SetFont(ToUIFont(m.Font()));
  }
  ctx.SetPeer(&m, xf::Object(n.shared_from_this()));
}

void MapChartTitleProperty(ChartContext& ctx, std::string_view name, ChartTitle& m,
                           proxy::KRChartTitle& n) {
  using T = ChartTitle;
  if (ltd::Named(name, T::TextProperty)) {
    n.SetText(m.Text());
  } else if (ltd::Named(name, T::TextColorProperty)) {
    n.SetTextColor(MappingValues::ColorOr(m.TextColor(), xf::Color::Black));
  } else if (ltd::Named(name, T::FontProperty)) {
    n.SetFont(ToUIFont(m.Font()));
  } else if (ltd::Named(name, T::TextAlignmentProperty)) {
    const auto alignment = static_cast<std::int64_t>(m.TextAlignment());
    // Only 0, 1 and 2 are passed on. With another number the engine title keeps the alignment it
    // has, and ChartDefaultStyles::Title sets none.
    if (alignment >= 0 && alignment <= 2) n.SetTextAlignment(alignment);
  } else if (ltd::Named(name, T::MarginProperty)) {
    n.SetEdgeInsets(TruncatedInsets(m.Margin()));
  } else if (ltd::Named(name, T::BackgroundColorProperty)) {
    n.SetBackgroundColor(MappingValues::ColorOr(m.BackgroundColor(), xf::Color::Transparent));
  } else if (ltd::Named(name, T::BorderColorProperty)) {
    n.SetBorderColor(MappingValues::ColorOr(m.BorderColor(), xf::Color::Transparent));
  } else if (ltd::Named(name, T::BorderWidthProperty)) {
    // Not truncated, so a border of 0.5 stays 0.5; a width that is not finite leaves the current
    // one.
    if (auto width = ltd::FiniteFloat(m.BorderWidth())) n.SetBorderWidth(*width);
  }
  ctx.SetPeer(&m, xf::Object(n.shared_from_this()));
}

// Follows the chart title's mapper, but an axis title has no text alignment here, and its text
// colour and margin go through differently named setters of the engine class.
void MapChartAxisTitleProperty(ChartContext& ctx, std::string_view name, ChartAxisTitle& m,
                               proxy::KRAxisTitleStyle& n) {
  using T = ChartAxisTitle;
  if (ltd::Named(name, T::TextProperty)) {
    n.SetText(m.Text());
  } else if (ltd::Named(name, T::TextColorProperty)) {
    n.SetColor(MappingValues::ColorOr(m.TextColor(), xf::Color::Black));
  } else if (ltd::Named(name, T::FontProperty)) {
    n.SetFont(ToUIFont(m.Font()));
  } else if (ltd::Named(name, T::MarginProperty)) {
    n.SetMargin(TruncatedInsets(m.Margin()));
  } else if (ltd::Named(name, T::BackgroundColorProperty)) {
    n.SetBackgroundColor(MappingValues::ColorOr(m.BackgroundColor(), xf::Color::Transparent));
  } else if (ltd::Named(name, T::BorderColorProperty)) {
    n.SetBorderColor(MappingValues::ColorOr(m.BorderColor(), xf::Color::Transparent));
  } else if (ltd::Named(name, T::BorderWidthProperty)) {
    if (auto width = ltd::FiniteFloat(m.BorderWidth())) n.SetBorderWidth(*width);
  }
  ctx.SetPeer(&m, xf::Object(n.shared_from_this()));
}

void ReplayLegend(ChartContext& ctx, ChartLegend* legend, proxy::KRChartLegend& native) {
  // Runs even for a null legend, which leaves the engine legend hidden with default settings.
  ChartDefaultStyles::Legend(native);
  if (!legend) return;
  legend_title_detail::Follow(ctx, *legend, kOnLegendPropertyChanged, &OnLegendPropertyChanged);
  // The legend needs a second subscription because its children have handlers of their own, and an
  // outgoing child must be unhooked while the legend still returns it.
  ctx.Handlers().Add(*legend, legend->PropertyChanging(), kOnLegendPropertyChanging,
                     ctx.Bind(&OnLegendPropertyChanging));
  // The engine's label style and title are reached from here only when LabelStyle or Title is
  // among the recorded names; their defaults are then applied inside the nested replay.
  for (const auto& name : GetPendingChanges(legend))
    MapChartLegendProperty(ctx, name, *legend, native);
  ctx.SetPeer(legend, xf::Object(native.shared_from_this()));
}

void ReplayChartTitle(ChartContext& ctx, ChartTitle* title, proxy::KRChartTitle& native) {
  // The defaults include an empty text, so replaying a null title wipes the text of the title
  // shown before.
  ChartDefaultStyles::Title(native);
  if (!title) return;
  legend_title_detail::Follow(ctx, *title, kOnChartTitlePropertyChanged,
                              &OnChartTitlePropertyChanged);
  for (const auto& name : GetPendingChanges(title))
    MapChartTitleProperty(ctx, name, *title, native);
  // A title with nothing recorded still follows its later changes onto this engine title.
  ctx.SetPeer(title, xf::Object(native.shared_from_this()));
}

void ReplayAxisTitle(ChartContext& ctx, ChartAxisTitle* title, proxy::KRAxisTitleStyle& native) {
  // With no title nothing is written, so the engine title keeps whatever the caller set on it
  // beforehand.
  if (!title) return;
  legend_title_detail::Follow(ctx, *title, kOnAxisTitlePropertyChanged,
                              &OnAxisTitlePropertyChanged);
  for (const auto& name : GetPendingChanges(title))
    MapChartAxisTitleProperty(ctx, name, *title, native);
  ctx.SetPeer(title, xf::Object(native.shared_from_this()));
}

// When the changed name is LabelStyle or Title, the mapper replays the new child onto the engine's
// existing one, completing the swap that OnLegendPropertyChanging began.
void OnLegendPropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                             const xf::PropertyChangedEventArgs& e) {
  auto* legend = dynamic_cast<ChartLegend*>(&sender);
  if (!legend) return;
  if (auto native = ctx.PeerAs<proxy::KRChartLegend>(legend))
    MapChartLegendProperty(ctx, e.PropertyName(), *legend, *native);
}

void OnLegendLabelStylePropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                       const xf::PropertyChangedEventArgs& e) {
  auto* style = dynamic_cast<ChartLegendLabelStyle*>(&sender);
  if (!style) return;
  if (auto native = ctx.PeerAs<proxy::KRLegendLabelStyle>(style))
    MapChartLegendLabelStyleProperty(ctx, e.PropertyName(), *style, *native);
}

// Serves chart titles and legend titles alike, since both have a KRChartTitle as their peer.
void OnChartTitlePropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                 const xf::PropertyChangedEventArgs& e) {
  auto* title = dynamic_cast<ChartTitle*>(&sender);
  if (!title) return;
  if (auto native = ctx.PeerAs<proxy::KRChartTitle>(title))
    MapChartTitleProperty(ctx, e.PropertyName(), *title, *native);
}

void OnAxisTitlePropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                const xf::PropertyChangedEventArgs& e) {
  auto* title = dynamic_cast<ChartAxisTitle*>(&sender);
  if (!title) return;
  if (auto native = ctx.PeerAs<proxy::KRAxisTitleStyle>(title))
    MapChartAxisTitleProperty(ctx, e.PropertyName(), *title, *native);
}

// Must act before the change: afterwards the legend returns the new child, and the old one would
// keep a handler that still writes to the engine object now used by its successor.
void OnLegendPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                              const xf::PropertyChangingEventArgs& e) {
  auto* legend = dynamic_cast<ChartLegend*>(&sender);
  if (!legend) return;
  if (ltd::Named(e.PropertyName(), ChartLegend::LabelStyleProperty)) {
    legend_title_detail::Unfollow(ctx, legend->LabelStyle().get(),
                                  kOnLegendLabelStylePropertyChanged);
  } else if (ltd::Named(e.PropertyName(), ChartLegend::TitleProperty)) {
    UnhookChartTitle(ctx, legend->Title().get());
  }
}

// Leaves the legend's own two subscriptions in place; ReleaseLegend removes those too.
void UnhookLegend(ChartContext& ctx, ChartLegend& legend) {
  legend_title_detail::Unfollow(ctx, legend.LabelStyle().get(), kOnLegendLabelStylePropertyChanged);
  UnhookChartTitle(ctx, legend.Title().get());
}

// Takes away subscriptions only and clears no peer.
void ReleaseLegend(ChartContext& ctx, ChartLegend* legend) {
  if (!legend) return;
  UnhookLegend(ctx, *legend);
  ctx.Handlers().Remove(*legend, legend->PropertyChanged(), kOnLegendPropertyChanged);
  ctx.Handlers().Remove(*legend, legend->PropertyChanging(), kOnLegendPropertyChanging);
}

void UnhookChartTitle(ChartContext& ctx, ChartTitle* title) {
  legend_title_detail::Unfollow(ctx, title, kOnChartTitlePropertyChanged);
}

void UnhookAxisTitle(ChartContext& ctx, ChartAxisTitle* title) {
  legend_title_detail::Unfollow(ctx, title, kOnAxisTitlePropertyChanged);
}

namespace ChartDefaultStyles {

void Legend(proxy::KRChartLegend& legend) {
  legend.SetIsIconVisible(true);
  legend.SetIconHeight(10);
  legend.SetIconWidth(10);
  // Top 0, left 3, bottom 10, right 3, the order EdgeInsets takes throughout.
  legend.SetItemMargin(plat::cg::EdgeInsets(0, 3, 10, 3));
  legend.SetOrientation(0);
  legend.SetToggleSeriesVisibility(false);
  legend.SetOffsetX(0);
  legend.SetOffsetY(0);
  legend.SetDockPosition(1);
  legend.SetVisible(false);
}

void LegendLabelStyle(proxy::KRLegendLabelStyle& style) {
  style.SetColor(ToUIColor(xf::Color::Black));
  style.SetFont(legend_title_detail::RegularFont(9));
  style.SetMargin(plat::cg::EdgeInsets(0, 5, 0, 0));
}

void Title(proxy::KRChartTitle& title) {
  // Needed when an engine title is reused: a new model title that never recorded a text would
  // otherwise show the old one.
  title.SetText(std::string());
  title.SetTextColor(ToUIColor(xf::Color::Black));
  title.SetFont(legend_title_detail::RegularFont(15));
  title.SetEdgeInsets(plat::cg::EdgeInsets(0, 10, 10, 10));
  // The width is 1 although the border is transparent, so a model that records only a border
  // colour gets a visible line.
  title.SetBorderWidth(1);
  title.SetBackgroundColor(ToUIColor(xf::Color::Transparent));
  title.SetBorderColor(ToUIColor(xf::Color::Transparent));
}

}  // namespace ChartDefaultStyles

}  // namespace Kestrune::KrChart::XForms::iOS
