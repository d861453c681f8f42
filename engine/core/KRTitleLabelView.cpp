#include "engine/core/KRTitleLabelView.h"

#include "engine/core/KRTitleLabel.h"
#include "platform/animation/Layer.h"

namespace kr {

void KRTitleLabelView::setLabel(std::shared_ptr<KRTitleLabel> label) {
  label_ = std::move(label);
  update();
}

void KRTitleLabelView::update() {
  if (!label_) return;
  setText(label_->text());
  setFont(label_->font());
  setTextColor(label_->textColor());
  setTextAlignment(label_->textAlignment());
  setBackgroundColor(label_->backgroundColor());
  layer()->setBorderColor(label_->borderColor());
  layer()->setBorderWidth(label_->borderWidth());
  // The label's setters redraw it when the text or its look changed; the chart updates the
  // title at every layout, which must not redraw it for nothing.
  setAlpha(label_->opacity());
}

}  // namespace kr
