#pragma once

#include <string>
#include <string_view>

#include "engine/indicators/KRTechnicalIndicator.h"

namespace kr {

// The accumulation/distribution line: a running sum, from the first point, of
// the volume weighted by where the close lies between high and low. The only
// kind that reads volumes; without any volume it draws nothing. Absent prices
// and volumes are read, and kept, as 0. A point whose high equals its low makes
// the sum infinite: the line has a gap from there on.
class KRADIndicator : public KRTechnicalIndicator {
 public:
  static constexpr std::string_view kSignalLineColorKey = "signalLineColor";

  KRADIndicator();
  std::string className() const override { return "KRADIndicator"; }

  // Blue by default.
  const plat::cg::ColorRef& signalLineColor() const { return signalLineColor_; }
  void setSignalLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(signalLineColor_, std::move(color), kSignalLineColorKey);
  }

  bool readsVolumes() const override { return true; }
  using KRTechnicalIndicator::createSegments;
  void createSegments() override;
  // Draws while there are values.
  void drawIndicatorContext(plat::cg::Context& context) override;
  // The sum at the data index; not a number beyond the line.
  double getSignalPoints(int index) const override;
  KRIndicatorTrackballForm trackballForm() const override {
    return KRIndicatorTrackballForm::Plain;
  }

 private:
  plat::cg::ColorRef signalLineColor_;
};

}  // namespace kr
