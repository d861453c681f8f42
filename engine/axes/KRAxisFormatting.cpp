/*
 * Turns a number into text and, separately, lets the chart's delegate replace the text of an axis
 * label.
 */
#include "engine/axes/KRAxisFormatting.h"

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "platform/foundation/NumberFormatter.h"

namespace kr::axis_formatting {

namespace {

// One default formatter per thread: making one per label would rebuild the
// number library's formatter every time.
const plat::ns::NumberFormatter& defaultNumberFormatter() {
  thread_local const auto formatter = plat::ns::NumberFormatter::make();
  return *formatter;
}

}  // namespace

std::string numberText(const std::shared_ptr<plat::ns::Formatter>& formatter, double value,
                       MissingFormatter missing) {
  if (!formatter && missing == MissingFormatter::GiveEmptyText) return {};
  // The cast gives null for a missing formatter and for one that is not a NumberFormatter, so both
  // cases use the thread's default formatter.
  const auto* number = dynamic_cast<const plat::ns::NumberFormatter*>(formatter.get());
  const plat::ns::Formatter& used =
      number ? static_cast<const plat::ns::Formatter&>(*number) : defaultNumberFormatter();
  // A number the formatter has no text for becomes an empty string.
  return used.stringFromNumber(value).value_or(std::string());
}

std::string delegateLabelText(KRAxis& axis, std::string text, const plat::ns::Value& value) {
  // The axis holds its chart weakly; this local shared pointer keeps the chart alive through the
  // delegate call below.
  const auto chart = axis.chart();
  if (!chart) return text;
  const auto delegate = chart->delegate();
  // The callback is optional, so a delegate that lacks it leaves the text unchanged.
  if (!delegate ||
      !delegate->respondsTo(KRChartDelegate::kChartFormattedAxisLabelForLabelForValueAxis)) {
    return text;
  }
  return delegate->chartFormattedAxisLabelForLabelForValueAxis(chart->hostChart(), text, value,
                                                               axis);
}

}  // namespace kr::axis_formatting
