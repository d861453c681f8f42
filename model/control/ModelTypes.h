#pragma once

#include <string_view>

namespace Kestrune::KrChart::XForms {

// The namespace under which page markup finds the model's types:
// xmlns:chart="clr-namespace:Kestrune.KrChart.XForms".
inline constexpr std::string_view ModelTypeNamespace = "Kestrune.KrChart.XForms";

// Makes every model type, its collections and its enumerations known to page markup: names,
// factories, the collections' items and the enumerations' member names. An application calls
// it once before loading markup (a static registration of a class that only markup names would
// be dropped by the linker). Calling it again does nothing.
void RegisterModelTypes();

}  // namespace Kestrune::KrChart::XForms
