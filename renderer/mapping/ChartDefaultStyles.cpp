#include "renderer/mapping/ChartDefaultStyles.h"

#include "binding/UIColor.h"
#include "binding/generated/SettingsProxies.h"
#include "platform/forms/ValueTypes.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/DateFormatter.h"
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
  auto formatter = plat::ns::NumberFormatter::make();
  formatter->setPositiveFormat(NumberPattern);
  formatter->setNegativeFormat(NumberPattern);
  return formatter;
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
  style.SetLabelFormatter(NewNumberFormatter());
}

}  // namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles
