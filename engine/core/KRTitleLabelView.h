#pragma once

#include <memory>

#include "platform/ui/Label.h"

namespace kr {

class KRTitleLabel;

// The view that shows a title label's state (text, colour, font, alignment,
// background, border, opacity). Titles push their settings into the state;
// the owner of the view calls update() when it lays the view out, which copies
// the state into the view and redraws it.
class KRTitleLabelView : public plat::ui::Label {
 public:
  KRTitleLabelView() = default;
  explicit KRTitleLabelView(std::shared_ptr<KRTitleLabel> label) : label_(std::move(label)) {}

  const std::shared_ptr<KRTitleLabel>& label() const { return label_; }
  void setLabel(std::shared_ptr<KRTitleLabel> label);

  // Copies the state into the view (nothing without a label).
  void update();

 private:
  std::shared_ptr<KRTitleLabel> label_;
};

}  // namespace kr
