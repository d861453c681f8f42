/*
 * Copies a model range navigator and its style objects onto the engine's, one named property at a
 * time. A navigator name is either a style slot, handed to the host's ReplayStyle, or a plain
 * property written directly, with content going through the host's ShowContent. The renderer's
 * ReplayStyle comes back here with one style name after another, and
 * MapRangeNavigatorStyleProperty picks the class table in which Run looks up the row.
 * ListPropertyNames supplies the names for a replay; a later change arrives as a single name. Both
 * take the same path, told apart by firstReplay, and a mapping reads the model's current value
 * when it runs.
 */
#include "renderer/navigator/NavigatorMapping.h"

#include <cmath>
#include <span>

#include "binding/UIColor.h"
#include "binding/generated/NavigatorProxies.h"
#include "model/control/KrRangeNavigator.h"
#include "model/control/ModelTypes.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/text/Font.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/RendererConstants.h"

namespace Kestrune::RangeNavigator::XForms::iOS {

namespace core = ::Kestrune::KrChart::XForms::iOS;
namespace constants = ::Kestrune::KrChart::XForms::iOS::RendererConstants;

namespace {

using model::KrRangeNavigator;
using model::RangeNavigatorScaleStyle;
using model::RangeNavigatorThumbStyle;
using model::RangeNavigatorTooltipStyle;

// The size of a navigator font whose size is no number.
constexpr double kNavigatorFontSize = 9;
// The format of the engine tooltips' own formatter, for a tooltip format set back to none.
constexpr std::string_view kTooltipDateFormat = "MM/dd/yy";

// Parsed from the hex constant on the first call and then shared, so the static tables below do
// not need the color while they are being initialized.
const xf::Color& NavigatorColor() {
  static const xf::Color color = constants::ColorFromHex(constants::NavigatorHexColor);
  return color;
}

// The gray that stands in for a default grid line color; built on first use like NavigatorColor().
const xf::Color& GridLineColor() {
  static const xf::Color color = xf::Color::FromRgb(184, 184, 184);
  return color;
}

// One name of a class mapper. A ruled row copies during the first replay only what the
// application set; the others copy always.
template <class M, class N>
struct Row {
  // Held by reference, and its name is read when a lookup runs, not while the table is built.
  const xf::BindableProperty& property;
  bool ruled;
  // A plain function pointer, so a row can take a captureless lambda or a function shared by
  // several rows, such as TooltipFont.
  void (*map)(M& model, N& native);
};

// Scans the rows in order and stops at the first with this name. The result tells whether the name
// has a row, not whether anything was written: a ruled row skipped in the first replay still gives
// true. An unknown name gives false and touches nothing.
template <class M, class N>
bool Run(std::span<const Row<M, N>> rows, std::string_view name, M& model, N& native,
         bool firstReplay) {
  for (const auto& row : rows) {
    if (row.property.PropertyName() != name) continue;
    // An unset property leaves the engine's own default in place. After the first replay the test
    // no longer applies, so a property cleared later does write the model's current value over
    // what the engine had.
    if (row.ruled && firstReplay && !model.IsSet(row.property)) return true;
    row.map(model, native);
    return true;
  }
  return false;
}

// The array must not be null, since it is dereferenced at once; the dash rows test for that before
// calling.
std::shared_ptr<plat::ns::Array> Dashes(const model::DoubleArrayPtr& dashes) {
  const std::vector<double> values(dashes->Items().begin(), dashes->Items().end());
  return core::ToNSNumberArray(&values);
}

// --- Tooltip style ----------------------------------------------------------------------------

using TooltipRow = Row<RangeNavigatorTooltipStyle, proxy::KRRangeNavigatorTooltipStyle>;

// The engine takes one finished font where the model has three properties, so a change to one of
// them rebuilds the font from all three. The three rows are not ruled: a first replay writes the
// font even when the application set none of them, and repeating the write gives the same font.
void TooltipFont(RangeNavigatorTooltipStyle& m, proxy::KRRangeNavigatorTooltipStyle& n) {
  if (auto font = ToNavigatorFont(m.FontAttributes(), m.FontFamily(), m.FontSize()))
    n.SetFont(font);
}

// The order of the rows does not set the order of a replay, which follows ListPropertyNames. A new
// property needs a row here, or its name is silently passed over.
const TooltipRow kTooltipRows[] = {
    {RangeNavigatorTooltipStyle::TextColorProperty, true,
     [](auto& m, auto& n) { n.SetTextColor(ToNavigatorColor(m.TextColor(), NavigatorColor())); }},
    {RangeNavigatorTooltipStyle::MarginProperty, true,
     [](auto& m, auto& n) { n.SetMargin(ToNavigatorMargin(m.Margin())); }},
    {RangeNavigatorTooltipStyle::BackgroundColorProperty, true,
     [](auto& m, auto& n) {
       n.SetBackgroundColor(ToNavigatorColor(m.BackgroundColor(), constants::RendererColorA));
     }},
    {RangeNavigatorTooltipStyle::FontAttributesProperty, false, &TooltipFont},
    {RangeNavigatorTooltipStyle::FontFamilyProperty, false, &TooltipFont},
    {RangeNavigatorTooltipStyle::FontSizeProperty, false, &TooltipFont},
    {RangeNavigatorTooltipStyle::BorderColorProperty, true,
     [](auto& m, auto& n) {
       n.SetBorderColor(ToNavigatorColor(m.BorderColor(), NavigatorColor()));
     }},
    {RangeNavigatorTooltipStyle::BorderWidthProperty, true,
     [](auto& m, auto& n) { n.SetBorderWidth(static_cast<float>(m.BorderWidth())); }},
};

// --- Thumb style ------------------------------------------------------------------------------

using ThumbRow = Row<RangeNavigatorThumbStyle, proxy::KRRangeNavigatorThumbStyle>;

// One table for the left and the right thumb; the engine object passed in decides which one is
// written.
const ThumbRow kThumbRows[] = {
    {RangeNavigatorThumbStyle::BorderColorProperty, true,
     [](auto& m, auto& n) {
       n.SetBorderColor(ToNavigatorColor(m.BorderColor(), NavigatorColor()));
     }},
    {RangeNavigatorThumbStyle::BackgroundColorProperty, true,
     [](auto& m, auto& n) {
       n.SetBackgroundColor(ToNavigatorColor(m.BackgroundColor(), constants::RendererColorA));
     }},
    {RangeNavigatorThumbStyle::BorderWidthProperty, true,
     [](auto& m, auto& n) { n.SetBorderWidth(static_cast<float>(m.BorderWidth())); }},
    {RangeNavigatorThumbStyle::WidthProperty, true,
     [](auto& m, auto& n) { n.SetWidth(m.Width()); }},
    {RangeNavigatorThumbStyle::HeightProperty, true,
     [](auto& m, auto& n) { n.SetHeight(m.Height()); }},
    {RangeNavigatorThumbStyle::LineWidthProperty, true,
     [](auto& m, auto& n) { n.SetLineWidth(m.LineWidth()); }},
    {RangeNavigatorThumbStyle::LineColorProperty, true,
     [](auto& m, auto& n) { n.SetLineColor(ToNavigatorColor(m.LineColor(), NavigatorColor())); }},
    {RangeNavigatorThumbStyle::LineDashArrayProperty, false,
     [](auto& m, auto& n) {
       // A null array writes nothing and the engine keeps the dashes it has. That null test takes
       // the place of the ruled flag here, so dashes the model holds by default are copied in the
       // first replay too.
       if (auto dashes = m.LineDashArray()) n.SetLineDashes(Dashes(dashes));
     }},
};

// --- Scale style ------------------------------------------------------------------------------

using ScaleRow = Row<RangeNavigatorScaleStyle, proxy::KRRangeNavigatorScaleStyle>;

// Font of the labels outside the selection, rebuilt from its three properties as in TooltipFont.
void LabelFont(RangeNavigatorScaleStyle& m, proxy::KRRangeNavigatorScaleStyle& n) {
  if (auto font = ToNavigatorFont(m.LabelFontAttributes(), m.LabelFontFamily(), m.LabelFontSize()))
    n.SetLabelFont(font);
}

// The selected labels have their own three font properties and their own engine font, so a change
// here leaves the font of the other labels alone.
void SelectedLabelFont(RangeNavigatorScaleStyle& m, proxy::KRRangeNavigatorScaleStyle& n) {
  if (auto font = ToNavigatorFont(m.SelectedLabelFontAttributes(), m.SelectedLabelFontFamily(),
                                  m.SelectedLabelFontSize()))
    n.SetSelectedLabelFont(font);
}

// Serves both the major and the minor scale, which share one model class and one engine class.
const ScaleRow kScaleRows[] = {
    {RangeNavigatorScaleStyle::LabelMarginProperty, true,
     [](auto& m, auto& n) { n.SetLabelMargin(ToNavigatorMargin(m.LabelMargin())); }},
    {RangeNavigatorScaleStyle::SelectedLabelMarginProperty, true,
     [](auto& m, auto& n) {
       n.SetSelectedLabelMargin(ToNavigatorMargin(m.SelectedLabelMargin()));
     }},
    {RangeNavigatorScaleStyle::LabelTextColorProperty, true,
     [](auto& m, auto& n) {
       n.SetLabelTextColor(ToNavigatorColor(m.LabelTextColor(), constants::RendererColorC));
     }},
    {RangeNavigatorScaleStyle::SelectedLabelTextColorProperty, true,
     [](auto& m, auto& n) {
       n.SetSelectedLabelTextColor(ToNavigatorColor(m.SelectedLabelTextColor(), NavigatorColor()));
     }},
    {RangeNavigatorScaleStyle::LabelFontAttributesProperty, false, &LabelFont},
    {RangeNavigatorScaleStyle::LabelFontFamilyProperty, false, &LabelFont},
    {RangeNavigatorScaleStyle::LabelFontSizeProperty, false, &LabelFont},
    {RangeNavigatorScaleStyle::SelectedLabelFontAttributesProperty, false, &SelectedLabelFont},
    {RangeNavigatorScaleStyle::SelectedLabelFontFamilyProperty, false, &SelectedLabelFont},
    {RangeNavigatorScaleStyle::SelectedLabelFontSizeProperty, false, &SelectedLabelFont},
    {RangeNavigatorScaleStyle::LabelTextAlignmentProperty, true,
     [](auto& m, auto& n) {
       // The model's enum goes through ToNavigatorAlignment because the two sides number their
       // alignments differently; a value it does not know leaves both engine alignments as they
       // are.
       const auto alignment = ToNavigatorAlignment(static_cast<int>(m.LabelTextAlignment()));
       if (!alignment) return;
       // The model has a single alignment property here while the engine keeps two, so both are
       // set together to keep selected and other labels aligned alike.
       n.SetLabelTextAlignment(*alignment);
       n.SetSelectedLabelTextAlignment(*alignment);
     }},
    {RangeNavigatorScaleStyle::PositionProperty, true,
     [](auto& m, auto& n) {
       const int position = static_cast<int>(m.Position());
       // Both sides use the same numbers for the position, so 0 and 1 pass unchanged. Another
       // value is dropped rather than handed to the engine.
       if (position == 0 || position == 1) n.SetPosition(position);
     }},
    {RangeNavigatorScaleStyle::IsVisibleProperty, true,
     [](auto& m, auto& n) { n.SetIsVisible(m.IsVisible()); }},
    {RangeNavigatorScaleStyle::ShowGridLinesProperty, true,
     [](auto& m, auto& n) { n.SetShowGridLines(m.ShowGridLines()); }},
    {RangeNavigatorScaleStyle::GridLineWidthProperty, true,
     [](auto& m, auto& n) { n.SetGridLineWidth(static_cast<float>(m.GridLineWidth())); }},
    {RangeNavigatorScaleStyle::GridLineColorProperty, true,
     [](auto& m, auto& n) {
       n.SetGridLineColor(ToNavigatorColor(m.GridLineColor(), GridLineColor()));
     }},
    {RangeNavigatorScaleStyle::GridLineDashArrayProperty, false,
     [](auto& m, auto& n) {
       if (auto dashes = m.GridLineDashArray()) n.SetGridLineDashes(Dashes(dashes));
     }},
    {RangeNavigatorScaleStyle::TickWidthProperty, false,
     [](auto& m, auto& n) {
       // NaN stands for no width given and keeps the engine's width. The row is not ruled, so the
       // value itself decides, in the first replay as well as later.
       if (!std::isnan(m.TickWidth())) n.SetTickWidth(static_cast<float>(m.TickWidth()));
     }},
    {RangeNavigatorScaleStyle::TickColorProperty, true,
     [](auto& m, auto& n) {
       n.SetTickColor(ToNavigatorColor(m.TickColor(), constants::RendererColorB));
     }},
};

// --- The navigator ----------------------------------------------------------------------------

plat::ns::Value EngineDate(const xf::DateTime& date) {
  // Dates cross to the engine as seconds since 1970, taken from the shared ToNSDate conversion.
  return plat::ns::Value::date(core::ToNSDate(date).secondsSince1970);
}

// The six style slots: the model property and the engine style of the same role.
struct StyleSlot {
  // Only the name is used, to find the slot for a changed property.
  const xf::BindableProperty& property;
  // A getter rather than a stored style, so that the lookup finds the style that is in the slot
  // now. It returns the base class to fit three kinds of style in one table;
  // MapRangeNavigatorStyleProperty recovers the class with a cast.
  std::shared_ptr<model::RangeNavigatorStyleBase> (*model)(KrRangeNavigator&);
  std::shared_ptr<proxy::NSObject> (*native)(proxy::KRDateTimeRangeNavigator&);
};

// Model and engine getters must name the same side. A left and right mix-up within one kind would
// pass the later class check and style the wrong part. The written return types let each lambda
// convert to the one function pointer type of its field, whatever pointer type the getter itself
// returns.
const StyleSlot kStyleSlots[] = {
    {KrRangeNavigator::LeftTooltipStyleProperty,
     [](KrRangeNavigator& m) -> std::shared_ptr<model::RangeNavigatorStyleBase> {
       return m.LeftTooltipStyle();
     },
     [](proxy::KRDateTimeRangeNavigator& n) -> std::shared_ptr<proxy::NSObject> {
       return n.LeftTooltipStyle();
     }},
    {KrRangeNavigator::RightTooltipStyleProperty,
     [](KrRangeNavigator& m) -> std::shared_ptr<model::RangeNavigatorStyleBase> {
       return m.RightTooltipStyle();
     },
     [](proxy::KRDateTimeRangeNavigator& n) -> std::shared_ptr<proxy::NSObject> {
       return n.RightTooltipStyle();
     }},
    {KrRangeNavigator::MajorScaleStyleProperty,
     [](KrRangeNavigator& m) -> std::shared_ptr<model::RangeNavigatorStyleBase> {
       return m.MajorScaleStyle();
     },
     [](proxy::KRDateTimeRangeNavigator& n) -> std::shared_ptr<proxy::NSObject> {
       return n.MajorScaleStyle();
     }},
    {KrRangeNavigator::MinorScaleStyleProperty,
     [](KrRangeNavigator& m) -> std::shared_ptr<model::RangeNavigatorStyleBase> {
       return m.MinorScaleStyle();
     },
     [](proxy::KRDateTimeRangeNavigator& n) -> std::shared_ptr<proxy::NSObject> {
       return n.MinorScaleStyle();
     }},
    {KrRangeNavigator::LeftThumbStyleProperty,
     [](KrRangeNavigator& m) -> std::shared_ptr<model::RangeNavigatorStyleBase> {
       return m.LeftThumbStyle();
     },
     [](proxy::KRDateTimeRangeNavigator& n) -> std::shared_ptr<proxy::NSObject> {
       return n.LeftThumbStyle();
     }},
    {KrRangeNavigator::RightThumbStyleProperty,
     [](KrRangeNavigator& m) -> std::shared_ptr<model::RangeNavigatorStyleBase> {
       return m.RightThumbStyle();
     },
     [](proxy::KRDateTimeRangeNavigator& n) -> std::shared_ptr<proxy::NSObject> {
       return n.RightThumbStyle();
     }},
};

// The model keeps the format on the navigator, the engine on each tooltip style, so this mapping
// reaches into the styles instead of going through their table. No format gives
// kTooltipDateFormat.
void TooltipFormat(KrRangeNavigator& m, proxy::KRDateTimeRangeNavigator& n) {
  // One formatter for both tooltips, so that they always read alike.
  auto formatter =
      plat::ns::DateFormatter::make(m.TooltipFormat().value_or(std::string(kTooltipDateFormat)));
  if (auto left = n.LeftTooltipStyle()) left->SetLabelFormatter(formatter);
  if (auto right = n.RightTooltipStyle()) right->SetLabelFormatter(formatter);
}

}  // namespace

// --- Conversions ------------------------------------------------------------------------------

std::shared_ptr<const plat::text::Font> ToNavigatorFont(xf::FontAttributes attributes,
                                                        const std::optional<std::string>& family,
                                                        double size) {
  // The caller's NaN becomes 9 points, so a navigator font has a real size even when the model
  // gives none.
  if (std::isnan(size)) size = kNavigatorFontSize;
  const float points = static_cast<float>(size);
  const std::string_view name = family ? std::string_view(*family) : constants::NavigatorFontFamily;
  plat::text::FontRef font = plat::text::Font::named(name, points);
  // A family the platform cannot find falls back to the system font at the same size.
  if (!font) font = plat::text::Font::systemFont(points);
  const bool bold = xf::HasFlag(attributes, xf::FontAttributes::Bold);
  const bool italic = xf::HasFlag(attributes, xf::FontAttributes::Italic);
  const int known = static_cast<int>(attributes);
  // Only the values 0 to 3, the combinations of the two flags, are honored. A value such as 5
  // carries an unknown bit and keeps the plain font, whatever else it contains.
  if (font && (bold || italic) && known >= 0 && known <= 3) {
    // When the family has no matching bold or italic face the result is null, and the plain font
    // is kept rather than lost.
    if (auto traited = font->withSymbolicTraits(bold, italic)) font = traited;
  }
  return font;
}

// The fallback matters for a default color that gets past the ruled check, for instance when a
// property is cleared after the first replay.
std::shared_ptr<proxy::UIColor> ToNavigatorColor(const xf::Color& color,
                                                 const xf::Color& fallback) {
  return core::ToUIColor(color.IsDefault() ? fallback : color);
}

plat::cg::EdgeInsets ToNavigatorMargin(const xf::Thickness& thickness) {
  // Cuts toward zero, so 7.9 becomes 7 and -2.5 becomes -2; NaN and infinity become 0.
  const auto side = [](double v) { return std::isfinite(v) ? std::trunc(v) : 0.0; };
  // The insets take top, left, bottom, right. A thickness with left 4, top 2.7, right 6 and an
  // infinite bottom gives (2, 4, 0, 6).
  return plat::cg::EdgeInsets(side(thickness.Top()), side(thickness.Left()),
                              side(thickness.Bottom()), side(thickness.Right()));
}

// Turns a set of flags into the list of type numbers the engine takes, in ascending order. Bit n
// stands for type n: flags 5 (bits 0 and 2) give {0, 2}. No value gives all six types, 0 gives an
// empty list, and bits above 5 are ignored.
std::vector<std::int32_t> ToNavigatorIntervals(std::optional<int> flags) {
  std::vector<std::int32_t> types;
  for (std::int32_t type = 0; type <= 5; ++type)
    if (!flags || (*flags & (1 << type))) types.push_back(type);
  return types;
}

// 0 stays as it is while 1 and 2 trade places between model and engine. A cast in place of this
// switch would swap those two alignments.
std::optional<std::int64_t> ToNavigatorAlignment(int alignment) {
  switch (alignment) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return std::nullopt;
  }
}

// --- Mappers ----------------------------------------------------------------------------------

void MapRangeNavigatorTooltipStyleProperty(std::string_view name,
                                           model::RangeNavigatorTooltipStyle& style,
                                           proxy::KRRangeNavigatorTooltipStyle& native,
                                           bool firstReplay) {
  // The template arguments are spelled out because they cannot be deduced from a plain array
  // passed as a span. The result is dropped, so a name without a row does nothing.
  Run<RangeNavigatorTooltipStyle, proxy::KRRangeNavigatorTooltipStyle>(kTooltipRows, name, style,
                                                                       native, firstReplay);
}

void MapRangeNavigatorThumbStyleProperty(std::string_view name,
                                         model::RangeNavigatorThumbStyle& style,
                                         proxy::KRRangeNavigatorThumbStyle& native,
                                         bool firstReplay) {
  Run<RangeNavigatorThumbStyle, proxy::KRRangeNavigatorThumbStyle>(kThumbRows, name, style, native,
                                                                   firstReplay);
}

void MapRangeNavigatorScaleStyleProperty(std::string_view name,
                                         model::RangeNavigatorScaleStyle& style,
                                         proxy::KRRangeNavigatorScaleStyle& native,
                                         bool firstReplay) {
  Run<RangeNavigatorScaleStyle, proxy::KRRangeNavigatorScaleStyle>(kScaleRows, name, style, native,
                                                                   firstReplay);
}

// Writes the name if the style and the engine object are of the same kind. The result speaks of
// the classes only, not of the name, which lets the renderer's OnStyleChanged use a call without a
// name to test whether a style's peer fits it.
bool MapRangeNavigatorStyleProperty(std::string_view name, model::RangeNavigatorStyleBase& style,
                                    proxy::NSObject& native, bool firstReplay) {
  if (auto* m = dynamic_cast<RangeNavigatorTooltipStyle*>(&style)) {
    auto* n = dynamic_cast<proxy::KRRangeNavigatorTooltipStyle*>(&native);
    // A mismatch ends the search with nothing written; the other kinds are not tried.
    if (!n) return false;
    MapRangeNavigatorTooltipStyleProperty(name, *m, *n, firstReplay);
    return true;
  }
  if (auto* m = dynamic_cast<RangeNavigatorScaleStyle*>(&style)) {
    auto* n = dynamic_cast<proxy::KRRangeNavigatorScaleStyle*>(&native);
    if (!n) return false;
    MapRangeNavigatorScaleStyleProperty(name, *m, *n, firstReplay);
    return true;
  }
  if (auto* m = dynamic_cast<RangeNavigatorThumbStyle*>(&style)) {
    auto* n = dynamic_cast<proxy::KRRangeNavigatorThumbStyle*>(&native);
    if (!n) return false;
    MapRangeNavigatorThumbStyleProperty(name, *m, *n, firstReplay);
    return true;
  }
  // A style of none of the three kinds has no table.
  return false;
}

// Maps one navigator name. A name that matches no branch is ignored, which the renderer relies on
// when it forwards every changed name of the element, framework properties included.
void MapRangeNavigatorProperty(std::string_view name, model::KrRangeNavigator& m,
                               proxy::KRDateTimeRangeNavigator& n, NavigatorHost& host,
                               bool firstReplay) {
  // Slots come first and skip the IsSet test: a style object the application never assigned must
  // still be replayed and followed, since its own properties may be set.
  for (const auto& slot : kStyleSlots) {
    if (slot.property.PropertyName() != name) continue;
    // firstReplay is not passed on; the host has to know it by itself, as the renderer does with
    // its own flag. Either style may be null here, and the renderer's ReplayStyle accepts that.
    host.ReplayStyle(slot.model(m), slot.native(n));
    return;
  }
  // The same rule as a ruled row: in the first replay only what the application set, afterwards
  // everything.
  const auto copies = [&](const xf::BindableProperty& p) { return !firstReplay || m.IsSet(p); };
  using N = KrRangeNavigator;
  if (name == N::MinimumProperty.PropertyName()) {
    if (copies(N::MinimumProperty)) n.SetMinimum(EngineDate(m.Minimum()));
  } else if (name == N::MaximumProperty.PropertyName()) {
    if (copies(N::MaximumProperty)) n.SetMaximum(EngineDate(m.Maximum()));
  } else if (name == N::ViewRangeStartProperty.PropertyName()) {
    // A null start has no engine date to write, so the engine keeps its current start; the end
    // below works alike.
    if (copies(N::ViewRangeStartProperty) && m.ViewRangeStart())
      n.SetViewRangeStart(EngineDate(*m.ViewRangeStart()));
  } else if (name == N::ViewRangeEndProperty.PropertyName()) {
    if (copies(N::ViewRangeEndProperty) && m.ViewRangeEnd())
      n.SetViewRangeEnd(EngineDate(*m.ViewRangeEnd()));
  } else if (name == N::IntervalsProperty.PropertyName()) {
    if (!copies(N::IntervalsProperty)) return;
    const auto intervals = m.Intervals();
    // Null must stay distinct from 0 on the way: null selects all interval types, 0 selects none.
    n.SetIntervals(ToNavigatorIntervals(intervals ? std::optional<int>(static_cast<int>(*intervals))
                                                  : std::nullopt));
  } else if (name == N::EnableTooltipProperty.PropertyName()) {
    if (copies(N::EnableTooltipProperty)) n.SetShowTooltip(m.EnableTooltip());
  } else if (name == N::EnableDeferredUpdateProperty.PropertyName()) {
    if (copies(N::EnableDeferredUpdateProperty))
      n.SetEnableDeferredUpdate(m.EnableDeferredUpdate());
  } else if (name == N::TooltipFormatProperty.PropertyName()) {
    if (copies(N::TooltipFormatProperty)) TooltipFormat(m, n);
  } else if (name == N::ContentProperty.PropertyName()) {
    // Null content is passed on as well, so that the renderer can replace the old view with an
    // empty one.
    if (copies(N::ContentProperty)) host.ShowContent(m.Content());
  } else if (name == N::ItemsSourceProperty.PropertyName() ||
             name == N::XValuePathProperty.PropertyName() ||
             name == N::YValuePathProperty.PropertyName()) {
    // These three names lead to the same action, so in the first replay one set property is enough
    // for all three. Showing the content repeatedly does little, because the renderer sets the
    // engine's content only if the view differs.
    const bool set = m.IsSet(N::ItemsSourceProperty) || m.IsSet(N::XValuePathProperty) ||
                     m.IsSet(N::YValuePathProperty);
    if (firstReplay && !set) return;
    // The content is read again after the data change. Null is skipped here, as passing it on
    // would make the renderer clear the engine's view.
    if (auto content = m.Content()) host.ShowContent(content);
  } else if (name == N::OverlayColorProperty.PropertyName()) {
    // Converted directly, without a fallback color.
    if (copies(N::OverlayColorProperty)) n.SetOverlayColor(core::ToUIColor(m.OverlayColor()));
  }
}

// --- Names ------------------------------------------------------------------------------------

std::vector<std::string> ListPropertyNames(std::type_index modelClass) {
  // The model's classes carry their namespace once they are registered for markup.
  model::RegisterModelTypes();
  // Compared as a prefix, so namespaces nested below it count too.
  constexpr std::string_view kModelNamespace = "Kestrune.KrChart";
  std::vector<std::string> names;
  // Walks from the class up to its bases, so a class's own properties are replayed before
  // inherited ones. A class the registry does not know gives an empty list, and its replay does
  // nothing.
  for (const xf::Type* type = xf::TypeRegistry::Find(modelClass); type; type = type->BaseType()) {
    for (const auto& property : type->Properties()) {
      const xf::Type* declaring = property->DeclaringType;
      if (!declaring) continue;
      // Skips properties declared outside the model, such as those of framework base classes,
      // without ending the walk.
      if (!declaring->Namespace().starts_with(kModelNamespace)) continue;
      if (!property->IsPublic || !property->CanRead() || !property->Bindable) continue;
      // The mappers compare this name with PropertyName(), so the two must be equal for a replay
      // to reach its row. Duplicates are not removed: a name declared at two levels would be
      // mapped twice.
      names.push_back(property->Name);
    }
  }
  return names;
}

}  // namespace Kestrune::RangeNavigator::XForms::iOS
