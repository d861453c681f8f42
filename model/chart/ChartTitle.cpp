/*
 * Defines chart and axis title properties with their defaults and registers both classes. There
 * are no constructors here, so a new title's pending list holds the marker alone until something
 * is set.
 */
#include "model/chart/ChartTitle.h"

namespace Kestrune::KrChart::XForms {

// Margin's platform default is evaluated once at static initialisation: 10, 0, 10, 5 on iOS, for
// example. A later SetPlatformId doesn't change it.
KR_RECORDED(ChartTitle, std::string, Text, std::string())
KR_RECORDED(ChartTitle, xf::Color, TextColor, xf::Color())
KR_RECORDED(ChartTitle, xf::Font, Font, xf::Font())
KR_RECORDED(ChartTitle, ChartTitleAlignment, TextAlignment, ChartTitleAlignment::Center)
KR_RECORDED(ChartTitle, xf::Thickness, Margin,
            PlatformSelect(xf::Thickness(10, 0, 10, 5), xf::Thickness(0, 0, 0, 10),
                           xf::Thickness(2)))
KR_RECORDED(ChartTitle, xf::Color, BackgroundColor, xf::Color())
KR_RECORDED(ChartTitle, xf::Color, BorderColor, xf::Color())
KR_RECORDED(ChartTitle, double, BorderWidth, 1.0)

KR_RECORDED(ChartAxisTitle, std::string, Text, std::string())
KR_RECORDED(ChartAxisTitle, xf::Color, TextColor, xf::Color())
KR_RECORDED(ChartAxisTitle, xf::Font, Font, xf::Font())
KR_RECORDED(ChartAxisTitle, xf::Thickness, Margin,
            PlatformSelect(xf::Thickness(2), xf::Thickness(7), xf::Thickness(2)))
KR_RECORDED(ChartAxisTitle, xf::Color, BackgroundColor, xf::Color())
KR_RECORDED(ChartAxisTitle, xf::Color, BorderColor, xf::Color())
KR_RECORDED(ChartAxisTitle, double, BorderWidth, 1.0)

KR_REGISTER_MODEL_TYPE(ChartTitle, xf::BindableObject)
KR_REGISTER_MODEL_TYPE(ChartAxisTitle, xf::BindableObject)

}  // namespace Kestrune::KrChart::XForms
