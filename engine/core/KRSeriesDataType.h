#pragma once

namespace kr {

// How a series reads its x values, decided from its first data point: numbers,
// dates (kept as seconds since 1970), category strings, or anything else.
enum class KRSeriesDataType : int {
  Number = 0,
  Date = 1,
  String = 2,
  Other = 3,
};

}  // namespace kr
