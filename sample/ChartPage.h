#pragma once

#include <memory>
#include <string_view>

#include "platform/forms/Element.h"

namespace Kestrune::KrChart::XForms {
class KrChart;
}  // namespace Kestrune::KrChart::XForms

namespace Ploventa {

// The page: its content comes from the markup built into the program (ChartPage.xaml).
class ChartPage : public xf::ContentPage {
 public:
  // A page with its markup loaded. The markup's objects refer to their page, so the page is made
  // first and loaded once it is owned (a constructor cannot hand out its owner).
  // xf::MarkupException when the markup is faulty.
  static std::shared_ptr<ChartPage> Create();

  // Loads the page's markup into it and keeps the chart it names "Chart". A page whose markup
  // fails is left without content and without a chart (xf::MarkupException).
  void LoadChartPageXaml();

  const std::shared_ptr<Kestrune::KrChart::XForms::KrChart>& Chart() const { return chart_; }

  // The markup as built into the program.
  static std::string_view Markup();

 private:
  std::shared_ptr<Kestrune::KrChart::XForms::KrChart> chart_;
};

}  // namespace Ploventa
