/*
 * Gives pages, layouts and labels their native look by overriding ViewRenderer's hooks, and
 * registers the default renderers. The base asks VisualChildren which elements need child
 * renderers and later calls LayoutChildren to place them, so both work from the current element
 * and keep no state. The label renderer instead copies its element's properties into a native
 * label, on arrival and again when one of them changes. Forms::Init has to run before renderers
 * are created, or the lookup finds none of these.
 */
#include "platform/formsui/DefaultRenderers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/forms/Label.h"
#include "platform/forms/Services.h"
#include "platform/graphics/Color.h"
#include "platform/text/Font.h"
#include "platform/ui/Label.h"

namespace xf {

void PageRenderer::OnElementChanged(const ElementChangedEventArgs& e) {
  // The native view is made transparent, so the page turns it white and opaque before the base
  // adds the children.
  if (auto view = NativeView()) {
    view->setBackgroundColor(plat::cg::Color::whiteColor());
    view->setOpaque(true);
  }
  ViewRenderer::OnElementChanged(e);
}

std::vector<std::shared_ptr<View>> PageRenderer::VisualChildren() const {
  auto page = std::dynamic_pointer_cast<Page>(Element());
  if (!page || !page->Content()) return {};
  return {page->Content()};
}

std::vector<std::shared_ptr<View>> LayoutRenderer::VisualChildren() const {
  if (auto layout = std::dynamic_pointer_cast<Layout>(Element())) return layout->Children();
  return {};
}

void LayoutRenderer::LayoutChildren(const plat::cg::Rect& bounds) {
  auto stack = std::dynamic_pointer_cast<StackLayout>(Element());
  if (!stack) {
    ViewRenderer::LayoutChildren(bounds);
    return;
  }
  // Infinity along the stacking direction leaves a child's length open; the other direction is
  // limited to the bounds.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const bool vertical = stack->Orientation() == StackOrientation::Vertical;
  double offset = 0;
  for (const auto& child : ChildRenderers()) {
    const SizeRequest wanted = vertical ? child->GetDesiredSize(bounds.size.width, kNone)
                                        : child->GetDesiredSize(kNone, bounds.size.height);
    double length = vertical ? wanted.Request.Height : wanted.Request.Width;
    // An infinite or NaN length would spoil the offset of the children after it, so it counts as
    // 0, as does a negative one.
    if (!std::isfinite(length) || length < 0) length = 0;
    const plat::cg::Rect frame =
        vertical
            ? plat::cg::Rect{bounds.origin.x, bounds.origin.y + offset, bounds.size.width, length}
            : plat::cg::Rect{bounds.origin.x + offset, bounds.origin.y, length, bounds.size.height};
    PlaceChild(*child, frame);
    // In a vertical stack starting at y = 0, children 20 and 30 high get y = 0 and y = 26 (20 +
    // 6). A child of length 0 still takes its spacing.
    offset += length + kSpacing;
  }
}

void LabelRenderer::OnElementChanged(const ElementChangedEventArgs& e) {
  // The native label is made once and kept for later elements; with a null element, Update returns
  // without touching it.
  if (e.NewElement && !label_) {
    label_ = std::make_shared<plat::ui::Label>();
    label_->setNumberOfLines(0);
    SetNativeControl(label_);
  }
  Update();
  ViewRenderer::OnElementChanged(e);
}

void LabelRenderer::OnElementPropertyChanged(RefObject& sender, const PropertyChangedEventArgs& e) {
  const std::string& name = e.PropertyName();
  if (name == Label::TextProperty.PropertyName() ||
      name == Label::TextColorProperty.PropertyName() ||
      name == Label::FontSizeProperty.PropertyName() ||
      name == Label::FontAttributesProperty.PropertyName()) {
    Update();
  }
  ViewRenderer::OnElementPropertyChanged(sender, e);
}

void LabelRenderer::Update() {
  auto label = std::dynamic_pointer_cast<Label>(Element());
  if (!label || !label_) return;
  label_->setText(label->Text());
  const Color color = label->TextColor();
  label_->setTextColor(color.IsDefault()
                           ? plat::cg::Color::blackColor()
                           : plat::cg::Color::rgba(color.R(), color.G(), color.B(), color.A()));
  double size = label->FontSize();
  if (!std::isfinite(size) || size <= 0) size = plat::ui::Label::kDefaultFontSize;
  const auto attributes = label->FontAttributes();
  auto font = plat::text::Font::withTraits(plat::text::Font::kSystemFamilyName, size,
                                           HasFlag(attributes, FontAttributes::Bold),
                                           HasFlag(attributes, FontAttributes::Italic));
  label_->setFont(font ? font : plat::text::Font::systemFont(size));
  if (auto view = NativeView()) view->setNeedsLayout();
}

namespace {
bool gInitialized = false;
}  // namespace

void Forms::Init() {
  // The delegate calls Init again at launch; without this check the defaults would then replace
  // renderers registered since for the same classes.
  if (gInitialized) return;
  gInitialized = true;
  RendererRegistry::Register<View>([](Element&) { return std::make_shared<ViewRenderer>(); });
  RendererRegistry::Register<Layout>([](Element&) { return std::make_shared<LayoutRenderer>(); });
  RendererRegistry::Register<Page>([](Element&) { return std::make_shared<PageRenderer>(); });
  RendererRegistry::Register<Label>([](Element&) { return std::make_shared<LabelRenderer>(); });
}

bool Forms::IsInitialized() {
  return gInitialized;
}

}  // namespace xf
