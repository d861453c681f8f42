#pragma once

// Engine-wide aliases. The engine lives in namespace kr and keeps the names its
// classes were designed with (KRChart, KRAxis, ...).
namespace kr {}
