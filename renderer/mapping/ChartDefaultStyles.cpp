#include "renderer/mapping/ChartDefaultStyles.h"

#include "binding/UIColor.h"
#include "binding/generated/SettingsProxies.h"
#include "platform/forms/ValueTypes.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/RendererConstants.h"

namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles {

namespace {
constexpr std::int32_t kMarkerSquare = 8;
constexpr std::int32_t kLabelContentYValue = 0;
}  // namespace

std::shared_ptr<plat::ns::NumberFormatter> NewNumberFormatter() {
  // Made with its pattern: each pattern set afterwards would build the number library's
  // formatter again.
  return plat::ns::NumberFormatter::make(NumberPattern);
}

std::shared_ptr<plat::ns::NumberFormatter> SharedNumberFormatter() {
  // Every series' label style takes one: an attach would otherwise build a formatter per series.
  // The engine never changes a number formatter it is given, and the renderer hands this one
  // to no code that does. A locale change since it was made makes a new one, as a new formatter
  // takes the locale current when it is made.
  thread_local std::shared_ptr<plat::ns::NumberFormatter> shared;
  if (!shared || !(shared->locale() == plat::ns::Locale::current())) shared = NewNumberFormatter();
  return shared;
}

std::shared_ptr<plat::ns::DateFormatter> NewDateFormatter() {
  return plat::ns::DateFormatter::make(DatePattern);
}

void ColorModel(proxy::KRChartColorModel& model) {
  model.SetPalette(0);
  model.SetCustomColors({});
}

void DataMarker(proxy::KRChartDataMarker& marker, bool barConnector) {
  marker.SetShowLabel(false);
  marker.SetShowMarker(false);
  marker.SetUseSeriesPalette(true);
  marker.SetMarkerType(kMarkerSquare);
  marker.SetMarkerWidth(7);
  marker.SetMarkerHeight(7);
  marker.SetMarkerColor(ToUIColor(RendererConstants::MarkerDefaultColor));
  marker.SetMarkerBorderColor(ToUIColor(RendererConstants::RendererColorB));
  marker.SetMarkerBorderWidth(1);
  marker.SetLabelContent(kLabelContentYValue);
  if (auto connector = marker.ConnectorLineStyle()) ConnectorLineStyle(*connector, barConnector);
  if (auto label = marker.LabelStyle()) DataMarkerLabelStyle(*label);
}

void ConnectorLineStyle(proxy::KRConnectorLineStyle& style, bool barConnector) {
  style.SetConnectorHeight(0);
  style.SetConnectorRotationAngle(barConnector ? 0.0f : 90.0f);
  style.SetLineWidth(plat::ns::Value::number(1));
  style.SetDashes(std::make_shared<plat::ns::Array>());
}

void DataMarkerLabelStyle(proxy::KRDataMarkerLabelStyle& style) {
  if (auto font = ToUIFont(xf::Font::OfSize(std::string(RendererConstants::RendererLabelFontFamily),
                                            11, xf::FontAttributes::Bold)))
    style.SetFont(font);
  style.SetMargin(plat::cg::EdgeInsets(1, 1, 1, 1));
  style.SetBorderWidth(1);
  style.SetBorderColor(ToUIColor(xf::Color::Transparent));
  style.SetLabelFormatter(SharedNumberFormatter());
}

}  // namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles
