/*
 * Translates model styles (lines, ticks, markers, labels) into engine styles, one named property
 * at a time. Mappers are tables of handlers chained from derived to base style, and the kind table
 * picks the mapper from the runtime types of the model and engine objects together. ReplayStyle
 * links the pair: it records the engine object as the model's peer, adds the change handler and
 * maps the names already recorded. Later changes come in through OnStylePropertyChanged, which
 * finds that peer again and takes the same path through the shared style rows, so
 * RegisterStyleRows has to run first.
 */
#include "renderer/mapping/StyleMapping.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartLineStyle.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/ModelAccess.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/ChartDefaultStyles.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/MappingValues.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

using namespace MappingValues;
using Ctx = ChartContext;

xf::Color LineColorFallback() {
  static const xf::Color color = RendererConstants::ColorFromHex(ChartDefaultStyles::LineHexColor);
  return color;
}

std::shared_ptr<plat::ns::Array> Dashes(const DoubleArrayPtr& dashes) {
  if (!dashes) return ToNSNumberArray(nullptr);
  const std::vector<double> values(dashes->Items().begin(), dashes->Items().end());
  return ToNSNumberArray(&values);
}

// A thickness side truncated toward zero to whole points; a side that is no number is 0.
double WholePoints(double v) {
  // 2.9 gives 2 and -2.9 gives -2. An infinite side is passed through unchanged.
  if (std::isnan(v)) return 0;
  return std::isfinite(v) ? std::trunc(v) : v;
}

template <class N>
void SetDashes(Ctx&, ChartLineStyle& m, N& n, bool) {
  n.SetDashes(Dashes(m.StrokeDashArray()));
}

}  // namespace

// Root of the line style mappers. The table is built on the first call and lives until the program
// ends, so derived mappers can keep its address; their own initialisation calls this function,
// which makes the base ready before them.
const StyleMapper& MapChartLineStyleProperty() {
  static const StyleMapper mapper("MapChartLineStyleProperty", nullptr, [](StyleMapper& t) {
    t.On(
         ChartLineStyle::StrokeColorProperty,
         +[](Ctx&, ChartLineStyle& m, proxy::KRLineStyle& n, bool) {
           n.SetLineColor(ColorOr(m.StrokeColor(), LineColorFallback()));
         })
        .On(
            ChartLineStyle::StrokeWidthProperty,
            +[](Ctx&, ChartLineStyle& m, proxy::KRLineStyle& n, bool) {
              // A width that is infinite or no number is skipped, which leaves the engine's
              // present width. The same guard stands before the connector and marker sizes below.
              if (std::isfinite(m.StrokeWidth()))
                n.SetLineWidth(plat::ns::Value::number(ToFloat(m.StrokeWidth())));
            })
        // A plain engine line style has no dashes.
        .Ignore(ChartLineStyle::StrokeDashArrayProperty);
  });
  return mapper;
}

// The base ignores the dash array; the row added here takes that name first, so that axis lines
// get their dashes while colour and width still come from the base.
const StyleMapper& MapAxisLineStyleProperty() {
  static const StyleMapper mapper(
      "MapAxisLineStyleProperty", &MapChartLineStyleProperty(), [](StyleMapper& t) {
        t.On(ChartLineStyle::StrokeDashArrayProperty, &SetDashes<proxy::KRAxisLineStyle>);
      });
  return mapper;
}

const StyleMapper& MapGridLineStyleProperty() {
  static const StyleMapper mapper(
      "MapGridLineStyleProperty", &MapChartLineStyleProperty(), [](StyleMapper& t) {
        t.On(ChartLineStyle::StrokeDashArrayProperty, &SetDashes<proxy::KRAxisGridLineStyle>);
      });
  return mapper;
}

// As with axis and grid lines, the model side is a plain ChartLineStyle; the engine object's class
// is what leads to this mapper.
const StyleMapper& MapTrackballLineStyleProperty() {
  static const StyleMapper mapper(
      "MapTrackballLineStyleProperty", &MapChartLineStyleProperty(), [](StyleMapper& t) {
        t.On(ChartLineStyle::StrokeDashArrayProperty, &SetDashes<proxy::KRChartTrackballLineStyle>);
      });
  return mapper;
}

// Here the model has a class of its own, which adds height and rotation angle. Both go over as
// floats and are skipped when not finite; the dash row again replaces the ignored one.
const StyleMapper& MapConnectorLineStyleProperty() {
  static const StyleMapper mapper(
      "MapConnectorLineStyleProperty", &MapChartLineStyleProperty(), [](StyleMapper& t) {
        t.On(
             ConnectorLineStyle::ConnectorHeightProperty,
             +[](Ctx&, ConnectorLineStyle& m, proxy::KRConnectorLineStyle& n, bool) {
               if (std::isfinite(m.ConnectorHeight()))
                 n.SetConnectorHeight(ToFloat(m.ConnectorHeight()));
             })
            .On(
                ConnectorLineStyle::ConnectorRotationAngleProperty,
                +[](Ctx&, ConnectorLineStyle& m, proxy::KRConnectorLineStyle& n, bool) {
                  if (std::isfinite(m.ConnectorRotationAngle()))
                    n.SetConnectorRotationAngle(ToFloat(m.ConnectorRotationAngle()));
                })
            .On(ChartLineStyle::StrokeDashArrayProperty, &SetDashes<proxy::KRConnectorLineStyle>);
      });
  return mapper;
}

// The tick style has its own colour and width properties, so it starts a chain of its own instead
// of resting on the line style mapper, though it shares the fallback colour.
const StyleMapper& MapChartAxisTickStyleProperty() {
  static const StyleMapper mapper("MapChartAxisTickStyleProperty", nullptr, [](StyleMapper& t) {
    t.On(
         ChartAxisTickStyle::StrokeColorProperty,
         +[](Ctx&, ChartAxisTickStyle& m, proxy::KRAxisTickStyle& n, bool) {
           n.SetLineColor(ColorOr(m.StrokeColor(), LineColorFallback()));
         })
        .On(
            ChartAxisTickStyle::StrokeWidthProperty,
            +[](Ctx&, ChartAxisTickStyle& m, proxy::KRAxisTickStyle& n, bool) {
              if (std::isfinite(m.StrokeWidth()))
                n.SetLineWidth(plat::ns::Value::number(ToFloat(m.StrokeWidth())));
            })
        // A size that is no number is passed as such: the engine then sizes ticks itself.
        .On(
            ChartAxisTickStyle::LineSizeProperty,
            +[](Ctx&, ChartAxisTickStyle& m, proxy::KRAxisTickStyle& n, bool) {
              // The test is isinf, not isfinite, because NaN has to get through: NaN is sent, 5 is
              // sent, infinity is skipped. Testing as the width does would lose the engine's own
              // sizing.
              if (!std::isinf(m.LineSize()))
                n.SetLineSize(plat::ns::Value::number(ToFloat(m.LineSize())));
            });
  });
  return mapper;
}

const StyleMapper& MapChartTrackballMarkerStyleProperty() {
  using M = ChartTrackballMarkerStyle;
  using N = proxy::KRChartTrackballMarkerStyle;
  static const StyleMapper mapper(
      "MapChartTrackballMarkerStyleProperty", nullptr, [](StyleMapper& t) {
        t.On(
             M::ShowMarkerProperty, +[](Ctx&, M& m, N& n, bool) { n.SetVisible(m.ShowMarker()); })
            .On(
                M::WidthProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  if (std::isfinite(m.Width())) n.SetWidth(ToFloat(m.Width()));
                })
            .On(
                M::HeightProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  if (std::isfinite(m.Height())) n.SetHeight(ToFloat(m.Height()));
                })
            .On(
                M::ColorProperty,
                +[](Ctx&, M& m, N& n, bool) { n.SetColor(ColorOrNil(m.Color())); })
            .On(
                M::BorderColorProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  n.SetBorderColor(ColorOr(m.BorderColor(), xf::Color::Transparent));
                })
            .On(
                M::BorderWidthProperty, +[](Ctx&, M& m, N& n, bool) {
                  if (std::isfinite(m.BorderWidth())) n.SetBorderWidth(ToFloat(m.BorderWidth()));
                });
      });
  return mapper;
}

// Root of the label style mappers: the axis, trackball axis and data marker labels add rows in
// front of it, and strip-line labels come here for the names they do not handle themselves.
const StyleMapper& MapChartLabelStyleProperty() {
  using M = ChartLabelStyle;
  using N = proxy::KRLabelStyle;
  static const StyleMapper mapper("MapChartLabelStyleProperty", nullptr, [](StyleMapper& t) {
    t.On(
         M::BackgroundColorProperty,
         +[](Ctx&, M& m, N& n, bool) {
           n.SetBackgroundColor(ColorOr(m.BackgroundColor(), xf::Color::Transparent));
         })
        .On(
            M::MarginProperty,
            +[](Ctx&, M& m, N& n, bool) {
              const xf::Thickness t = m.Margin();
              // The insets take top, left, bottom, right, not the order left, top, right, bottom
              // of a thickness. Left 2.7, top 1.2, right 3 and bottom 4 give insets of 1, 2, 4, 3.
              n.SetMargin(plat::cg::EdgeInsets(WholePoints(t.Top()), WholePoints(t.Left()),
                                               WholePoints(t.Bottom()), WholePoints(t.Right())));
            })
        .On(
            M::TextColorProperty,
            +[](Ctx&, M& m, N& n, bool) { n.SetColor(ColorOr(m.TextColor(), xf::Color::Black)); })
        .On(
            M::LabelFormatProperty,
            +[](Ctx&, M& m, N& n, bool numericAxis) {
              // The numeric flag passed down through the mappers ends here; the other handlers of
              // these mappers ignore it.
              n.SetLabelFormatter(LabelFormatter(m.LabelFormat(), numericAxis));
            })
        .On(
            M::FontProperty,
            +[](Ctx&, M& m, N& n, bool) {
              if (auto font = ToUIFont(m.Font())) n.SetFont(font);
            })
        .On(
            M::BorderColorProperty,
            +[](Ctx&, M& m, N& n, bool) {
              n.SetBorderColor(ColorOr(m.BorderColor(), xf::Color::Transparent));
            })
        .On(
            M::BorderThicknessProperty, +[](Ctx&, M& m, N& n, bool) {
              // The engine takes a single border width, so the left side stands for all four: a
              // thickness of 1, 5, 5, 5 starting from the left gives 1.
              const double left = m.BorderThickness().Left();
              if (std::isfinite(left)) n.SetBorderWidth(ToFloat(left));
            });
  });
  return mapper;
}

const StyleMapper& MapChartAxisLabelStyleProperty() {
  static const StyleMapper mapper(
      "MapChartAxisLabelStyleProperty", &MapChartLabelStyleProperty(), [](StyleMapper& t) {
        t.On(
            ChartAxisLabelStyle::LabelsPositionProperty,
            +[](Ctx&, ChartAxisLabelStyle& m, proxy::KRAxisLabelStyle& n, bool) {
              // The number goes over unchanged, so both enumerations have to number the positions
              // alike.
              n.SetLabelsPosition(static_cast<std::int32_t>(m.LabelsPosition()));
            });
      });
  return mapper;
}

const StyleMapper& MapChartTrackballAxisLabelStyleProperty() {
  static const StyleMapper mapper("MapChartTrackballAxisLabelStyleProperty",
                                  &MapChartLabelStyleProperty(), [](StyleMapper& t) {
                                    t.On(
                                        ChartTrackballAxisLabelStyle::LabelAlignmentProperty,
                                        +[](Ctx&, ChartTrackballAxisLabelStyle& m,
                                            proxy::KRChartTrackballAxisLabelStyle& n, bool) {
                                          // Model: 0 centre, 1 end, 2 start. Engine: 0 start, 1
                                          // end, 2 centre.
                                          switch (static_cast<int>(m.LabelAlignment())) {
                                            case 0:
                                              n.SetLabelAlignment(2);
                                              break;
                                            case 1:
                                              n.SetLabelAlignment(1);
                                              break;
                                            default:
                                              n.SetLabelAlignment(0);
                                          }
                                        });
                                  });
  return mapper;
}

const StyleMapper& MapDataMarkerLabelStyleProperty() {
  using M = DataMarkerLabelStyle;
  using N = proxy::KRDataMarkerLabelStyle;
  static const StyleMapper mapper(
      "MapDataMarkerLabelStyleProperty", &MapChartLabelStyleProperty(), [](StyleMapper& t) {
        t.On(
             M::LabelPaddingProperty,
             +[](Ctx&, M& m, N& n, bool) {
               if (std::isfinite(m.LabelPadding())) n.SetLabelPadding(m.LabelPadding());
             })
            .On(
                M::OffsetXProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  if (std::isfinite(m.OffsetX())) n.SetOffsetX(m.OffsetX());
                })
            .On(
                M::OffsetYProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  if (std::isfinite(m.OffsetY())) n.SetOffsetY(m.OffsetY());
                })
            .On(
                M::LabelPositionProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  const int position = static_cast<int>(m.LabelPosition());
                  // 0 to 2 keep their number; anything else becomes 3, so 3 stays 3, and both 7
                  // and -1 turn into 3.
                  n.SetLabelPosition(position >= 0 && position <= 2 ? position : 3);
                })
            .On(
                M::AngleProperty, +[](Ctx&, M& m, N& n, bool) {
                  if (auto degrees = WholeDegrees(m.Angle())) n.SetAngle(*degrees);
                });
      });
  return mapper;
}

namespace {

// The style kinds in the order they are tested; each test accepts subclasses, so a derived
// class (of the model or of the engine) comes before its base.
struct StyleKind {
  bool (*accepts)(const xf::BindableObject&, const proxy::NSObject&);
  const StyleMapper& (*mapper)();
  // Whether the caller's numeric flag is passed to the mapper; for the other kinds it is forced to
  // false.
  bool keepsNumericFlag;
};

template <class M, class N>
bool Accepts(const xf::BindableObject& model, const proxy::NSObject& native) {
  return dynamic_cast<const M*>(&model) && dynamic_cast<const N*>(&native);
}

// The order decides the result. A plain line style with an engine axis line also fits the
// KRLineStyle row; were that row first, the dash array would be ignored. Likewise the
// ChartLabelStyle row stays last, as the special labels fit it too.
constexpr std::array<StyleKind, 11> kStyleKinds{{
    {&Accepts<ConnectorLineStyle, proxy::KRConnectorLineStyle>, &MapConnectorLineStyleProperty,
     false},
    {&Accepts<ChartLineStyle, proxy::KRChartTrackballLineStyle>, &MapTrackballLineStyleProperty,
     false},
    {&Accepts<ChartLineStyle, proxy::KRAxisLineStyle>, &MapAxisLineStyleProperty, false},
    {&Accepts<ChartLineStyle, proxy::KRAxisGridLineStyle>, &MapGridLineStyleProperty, false},
    {&Accepts<ChartLineStyle, proxy::KRLineStyle>, &MapChartLineStyleProperty, false},
    {&Accepts<ChartAxisTickStyle, proxy::KRAxisTickStyle>, &MapChartAxisTickStyleProperty, false},
    {&Accepts<ChartTrackballMarkerStyle, proxy::KRChartTrackballMarkerStyle>,
     &MapChartTrackballMarkerStyleProperty, false},
    {&Accepts<ChartAxisLabelStyle, proxy::KRAxisLabelStyle>, &MapChartAxisLabelStyleProperty, true},
    {&Accepts<DataMarkerLabelStyle, proxy::KRDataMarkerLabelStyle>,
     &MapDataMarkerLabelStyleProperty, false},
    {&Accepts<ChartTrackballAxisLabelStyle, proxy::KRChartTrackballAxisLabelStyle>,
     &MapChartTrackballAxisLabelStyleProperty, false},
    {&Accepts<ChartLabelStyle, proxy::KRLabelStyle>, &MapChartLabelStyleProperty, false},
}};

// The first fitting row wins. The answer points into a constant table and stays valid; null means
// that no mapper knows the pair.
const StyleKind* FindStyleKind(const xf::BindableObject& style, const proxy::NSObject& native) {
  for (const StyleKind& kind : kStyleKinds)
    if (kind.accepts(style, native)) return &kind;
  return nullptr;
}

// Indexed by the number of the StyleHandler value, so the order must follow that enumeration.
constexpr std::array<std::string_view, 8> kHandlerNames{
    "OnLineStylePropertyChanged",
    "OnAxisLineStylePropertyChanged",
    "OnGridLineStylePropertyChanged",
    "OnTrackballLineStylePropertyChanged",
    "OnConnectorLineStylePropertyChanged",
    "OnTickStylePropertyChanged",
    "OnTrackballMarkerStylePropertyChanged",
    "OnLabelStylePropertyChanged",
};

// A change event brings no flag along, so it is read from the style itself; a style that is not an
// axis label style gives false.
bool NumericFlagOf(const xf::BindableObject& style) {
  auto* axisLabel = dynamic_cast<const ChartAxisLabelStyle*>(&style);
  return axisLabel && axisLabel->IsNumericAxis();
}

// Other helpers' rows (the strip-line label style's own names) are reached through the shared
// style table; the names of these mappers are registered there once, leading here.
void MapStyleRow(Ctx& ctx, std::string_view name, xf::BindableObject& style,
                 proxy::NSObject& native, bool numericAxis) {
  // A pair without a kind is skipped silently. Both parts of the flag must hold: true for a data
  // marker label still arrives as false, since its kind does not keep the flag.
  if (const StyleKind* kind = FindStyleKind(style, native))
    kind->mapper().Map(ctx, name, style, native, kind->keepsNumericFlag && numericAxis);
}

}  // namespace

void RegisterStyleRows() {
  std::vector<std::string_view> names;
  // Names repeat between mappers (the stroke colour is in both the line and the tick mapper), so a
  // name is taken once. One row per name is enough because it is registered for the base types and
  // MapStyleRow picks the mapper from the actual objects. The walk also builds all eleven mappers.
  for (const StyleKind& kind : kStyleKinds)
    kind.mapper().ForEachName([&](std::string_view n) {
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    });
  // The rows capture the name by value, because the vector is gone by the time they run.
  for (std::string_view name : names)
    StyleRows().Add<xf::BindableObject, proxy::NSObject>(
        name, [name](Ctx& ctx, xf::BindableObject& style, proxy::NSObject& native, bool flag) {
          MapStyleRow(ctx, name, style, native, flag);
        });
}

// For callers that use a mapper directly, such as the strip-line label style; they pass the
// numeric flag themselves, as keepsNumericFlag is not applied here.
const StyleMapper* FindStyleMapper(const xf::BindableObject& style, const proxy::NSObject& native) {
  const StyleKind* kind = FindStyleKind(style, native);
  return kind ? &kind->mapper() : nullptr;
}

// Recording the peer here means that a single mapped name is enough for later changes to find the
// engine object. The native object must be owned by a shared pointer, otherwise shared_from_this
// throws.
void MapStyle(Ctx& ctx, std::string_view name, xf::BindableObject& style, proxy::NSObject& native,
              bool numericAxis) {
  MapStyleProperty(ctx, name, style, native, numericAxis);
  ctx.SetPeer(&style, native.shared_from_this());
}

std::string_view StyleHandlerName(StyleHandler handler) {
  return kHandlerNames.at(static_cast<size_t>(handler));
}

void OnStylePropertyChanged(Ctx& ctx, xf::RefObject& sender,
                            const xf::PropertyChangedEventArgs& e) {
  auto* style = dynamic_cast<xf::BindableObject*>(&sender);
  if (!style) return;
  auto native = ctx.PeerAs<proxy::NSObject>(style);
  if (!native) return;
  MapStyle(ctx, e.PropertyName(), *style, *native, NumericFlagOf(*style));
}

// The handler is kept under its name, so HookStyle and UnhookStyle have to be given the same
// StyleHandler value for a style, or the removal misses it.
void HookStyle(Ctx& ctx, xf::BindableObject* style, StyleHandler handler) {
  if (!style) return;
  ctx.Handlers().Add(*style, style->PropertyChanged(), StyleHandlerName(handler),
                     ctx.Bind(&OnStylePropertyChanged));
}

void UnhookStyle(Ctx& ctx, xf::BindableObject* style, StyleHandler handler) {
  if (!style) return;
  ctx.Handlers().Remove(*style, style->PropertyChanged(), StyleHandlerName(handler));
}

void ReplayStyle(Ctx& ctx, xf::BindableObject* style, proxy::NSObject& native, StyleHandler handler,
                 bool numericAxis) {
  if (!style) return;
  // The peer is recorded first, so that a style with nothing recorded still follows changes.
  ctx.SetPeer(style, native.shared_from_this());
  HookStyle(ctx, style, handler);
  // Just the names recorded on the style are mapped, so the other properties keep the values the
  // engine object already has.
  for (const auto& name : GetPendingChanges(style))
    MapStyle(ctx, name, *style, native, numericAxis);
}

}  // namespace Kestrune::KrChart::XForms::iOS
