#include "renderer/navigator/KrRangeNavigatorRenderer.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "binding/generated/NavigatorProxies.h"
#include "model/control/KrRangeNavigator.h"
#include "platform/forms/Services.h"
#include "platform/formsui/Platform.h"
#include "platform/ui/View.h"
#include "renderer/core/HandlerBook.h"
#include "renderer/core/NativeViews.h"
#include "renderer/core/PeerStore.h"
#include "renderer/navigator/NavigatorMapping.h"
#include "renderer/navigator/RangeNavigatorDelegate.h"

namespace Kestrune::RangeNavigator::XForms::iOS {

namespace core = ::Kestrune::KrChart::XForms::iOS;

namespace {

constexpr std::string_view kOnNavigatorStyleChanged = "OnNavigatorStyleChanged";

using StylePtr = std::shared_ptr<model::RangeNavigatorStyleBase>;

// The replay names of a model class, looked up once.
const std::vector<std::string>& NamesOf(std::type_index modelClass) {
  static std::unordered_map<std::type_index, std::vector<std::string>> names;
  auto it = names.find(modelClass);
  if (it == names.end()) it = names.emplace(modelClass, ListPropertyNames(modelClass)).first;
  return it->second;
}

// The model class whose names replay a style (an application's subclass replays as its base).
std::type_index StyleClassOf(const model::RangeNavigatorStyleBase& style) {
  if (dynamic_cast<const model::RangeNavigatorTooltipStyle*>(&style))
    return typeid(model::RangeNavigatorTooltipStyle);
  if (dynamic_cast<const model::RangeNavigatorScaleStyle*>(&style))
    return typeid(model::RangeNavigatorScaleStyle);
  if (dynamic_cast<const model::RangeNavigatorThumbStyle*>(&style))
    return typeid(model::RangeNavigatorThumbStyle);
  return typeid(void);
}

// The six style slots of a model navigator with the engine style of each slot.
std::vector<std::pair<StylePtr, std::shared_ptr<proxy::NSObject>>> Slots(
    model::KrRangeNavigator& m, proxy::KRDateTimeRangeNavigator* n) {
  std::vector<std::pair<StylePtr, std::shared_ptr<proxy::NSObject>>> slots;
  slots.emplace_back(m.LeftTooltipStyle(), n ? n->LeftTooltipStyle() : nullptr);
  slots.emplace_back(m.RightTooltipStyle(), n ? n->RightTooltipStyle() : nullptr);
  slots.emplace_back(m.MajorScaleStyle(), n ? n->MajorScaleStyle() : nullptr);
  slots.emplace_back(m.MinorScaleStyle(), n ? n->MinorScaleStyle() : nullptr);
  slots.emplace_back(m.LeftThumbStyle(), n ? n->LeftThumbStyle() : nullptr);
  slots.emplace_back(m.RightThumbStyle(), n ? n->RightThumbStyle() : nullptr);
  return slots;
}

}  // namespace

struct KrRangeNavigatorRenderer::State : NavigatorHost, std::enable_shared_from_this<State> {
  std::weak_ptr<model::KrRangeNavigator> element;
  std::shared_ptr<proxy::KRDateTimeRangeNavigator> native;
  // Set while a newly attached element is replayed.
  bool firstReplay = false;
  // The style handlers, and the styles they are on.
  core::HandlerBook handlers;
  std::vector<std::weak_ptr<model::RangeNavigatorStyleBase>> followed;
  // The content's renderer when made here: it goes when the content does.
  std::shared_ptr<xf::ViewRenderer> contentRenderer;

  class FirstReplay {
   public:
    explicit FirstReplay(State& state) : state_(state) { state_.firstReplay = true; }
    ~FirstReplay() { state_.firstReplay = false; }
    FirstReplay(const FirstReplay&) = delete;
    FirstReplay& operator=(const FirstReplay&) = delete;

   private:
    State& state_;
  };

  void ReplayStyle(const StylePtr& style,
                   const std::shared_ptr<proxy::NSObject>& engineStyle) override {
    FollowStyles();
    if (!style || !engineStyle) return;
    core::PeerStore::Default().Set(style.get(), xf::Object(engineStyle));
    for (const auto& name : NamesOf(StyleClassOf(*style)))
      MapRangeNavigatorStyleProperty(name, *style, *engineStyle, firstReplay);
  }

  // Keeps one change handler on each style object in a slot of the element, and none on a style
  // object that left every slot: its changes no longer reach the engine.
  void FollowStyles() {
    auto navigator = element.lock();
    std::vector<StylePtr> current;
    if (navigator)
      for (auto& [style, engineStyle] : Slots(*navigator, nullptr))
        if (style && std::find(current.begin(), current.end(), style) == current.end())
          current.push_back(style);
    for (const auto& weak : followed) {
      auto style = weak.lock();
      if (style && std::find(current.begin(), current.end(), style) == current.end())
        handlers.Remove(*style, style->PropertyChanged(), kOnNavigatorStyleChanged);
    }
    followed.clear();
    const std::weak_ptr<State> self = shared_from_this();
    for (const auto& style : current) {
      followed.push_back(style);
      handlers.Add(*style, style->PropertyChanged(), kOnNavigatorStyleChanged,
                   [self](xf::RefObject& sender, const xf::PropertyChangedEventArgs& args) {
                     if (auto state = self.lock()) state->OnStyleChanged(sender, args);
                   });
    }
  }

  void OnStyleChanged(xf::RefObject& sender, const xf::PropertyChangedEventArgs& args) {
    auto* style = dynamic_cast<model::RangeNavigatorStyleBase*>(&sender);
    auto navigator = element.lock();
    if (!style || !navigator || !native) return;
    // A style whose peer is no engine style of its class is not one the renderer shows.
    auto peer = core::PeerStore::Default().GetAs<proxy::NSObject>(style);
    if (!peer || !MapRangeNavigatorStyleProperty({}, *style, *peer, false)) return;
    // A style object in several slots shows in each of them.
    for (auto& [slotStyle, engineStyle] : Slots(*navigator, native.get()))
      if (slotStyle.get() == style && engineStyle)
        MapRangeNavigatorStyleProperty(args.PropertyName(), *style, *engineStyle, false);
  }

  void ReleaseNavigatorStyles() {
    handlers.RemoveAll();
    followed.clear();
  }

  void ShowContent(const std::shared_ptr<xf::View>& content) override {
    if (!native) return;
    if (!content) {
      ReleaseContent();
      // The engine takes no null content: an empty view shows nothing.
      native->SetContent(std::make_shared<plat::ui::View>());
      return;
    }
    auto renderer = xf::Platform::GetRenderer(*content);
    const bool made = !renderer;
    if (made) {
      renderer = xf::Platform::CreateRenderer(*content);
      xf::Platform::SetRenderer(*content, renderer);
    }
    if (renderer != contentRenderer) ReleaseContent();
    if (made) contentRenderer = renderer;
    auto view = renderer ? renderer->NativeView() : nullptr;
    if (!view) return;
    view->setLayoutMargins(plat::cg::EdgeInsets::zero());
    if (native->Content() != view) native->SetContent(view);
  }

  void ReleaseContent() {
    if (!contentRenderer) return;
    auto renderer = std::move(contentRenderer);
    contentRenderer.reset();
    renderer->Dispose();
  }
};

void KrRangeNavigatorRenderer::Init() {
  static bool done = false;
  if (done) return;
  done = true;
  xf::RendererRegistry::Register<model::KrRangeNavigator>(
      [](xf::Element&) { return std::make_shared<KrRangeNavigatorRenderer>(); });
}

KrRangeNavigatorRenderer::KrRangeNavigatorRenderer() : state_(std::make_shared<State>()) {}

KrRangeNavigatorRenderer::~KrRangeNavigatorRenderer() {
  // A renderer let go without Dispose still takes its handlers off the model, and lets go of
  // the content's renderer, which its view would otherwise keep alive with itself.
  state_->ReleaseNavigatorStyles();
  state_->ReleaseContent();
}

std::shared_ptr<model::KrRangeNavigator> KrRangeNavigatorRenderer::FormsNavigator() const {
  return state_->element.lock();
}

std::shared_ptr<proxy::KRDateTimeRangeNavigator> KrRangeNavigatorRenderer::NativeNavigator() const {
  return state_->native;
}

std::shared_ptr<xf::ViewRenderer> KrRangeNavigatorRenderer::ContentRenderer() const {
  return state_->contentRenderer;
}

void KrRangeNavigatorRenderer::OnElementChanged(const xf::ElementChangedEventArgs& e) {
  state_->firstReplay = false;
  xf::ViewRenderer::OnElementChanged(e);
  Detach();
  auto navigator = std::dynamic_pointer_cast<model::KrRangeNavigator>(e.NewElement);
  if (!navigator) return;

  state_->element = navigator;
  auto native = std::make_shared<proxy::KRDateTimeRangeNavigator>();
  // Snapping is the engine's own and off by default; the model has no setting for it.
  native->SetAllowSnapping(false);
  state_->native = native;
  {
    State::FirstReplay replay(*state_);
    for (const auto& name : NamesOf(typeid(model::KrRangeNavigator)))
      MapRangeNavigatorProperty(name, *navigator, *native, *state_, true);
  }
  native->SetDelegate(std::make_shared<RangeNavigatorDelegate>(navigator));
  core::PeerStore::Default().Set(navigator.get(), xf::Object(native));
  SetNativeControl(core::ViewOf(native.get()));
}

void KrRangeNavigatorRenderer::OnElementPropertyChanged(xf::RefObject& sender,
                                                        const xf::PropertyChangedEventArgs& e) {
  auto navigator = state_->element.lock();
  if (navigator && state_->native && &sender == navigator.get())
    MapRangeNavigatorProperty(e.PropertyName(), *navigator, *state_->native, *state_,
                              state_->firstReplay);
  xf::ViewRenderer::OnElementPropertyChanged(sender, e);
}

void KrRangeNavigatorRenderer::Detach() {
  if (auto native = std::move(state_->native)) {
    state_->native.reset();
    native->SetDelegate(nullptr);
    SetNativeControl(nullptr);
    native->Dispose();
  }
  state_->ReleaseNavigatorStyles();
  state_->ReleaseContent();
  state_->element.reset();
}

void KrRangeNavigatorRenderer::Dispose(bool disposing) {
  Detach();
  xf::ViewRenderer::Dispose(disposing);
}

}  // namespace Kestrune::RangeNavigator::XForms::iOS
