#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "renderer/core/HandlerBook.h"
#include "renderer/core/PeerStore.h"
#include "renderer/core/RendererTypes.h"

namespace Kestrune::KrChart::XForms::iOS {

// The renderer's state for one model chart it shows: the model chart (held weakly), the engine
// chart, the store its counterparts go to and the book of every handler it subscribed. Every
// mapper, handler and helper of that chart receives it; handlers subscribed through Handlers()
// are taken off together at detach and disposal, so the model is left as it was found.
//
// Helpers keep per-chart state of their own with State<T>() (one T per chart, made on first
// use), rather than in globals.
class ChartContext : public std::enable_shared_from_this<ChartContext> {
 public:
  // Peers go to the model's own slots unless a store is given (it must outlive the context).
  explicit ChartContext(const std::shared_ptr<KrChart>& chart, PeerStore* peers = nullptr);
  ~ChartContext();
  ChartContext(const ChartContext&) = delete;
  ChartContext& operator=(const ChartContext&) = delete;

  std::shared_ptr<KrChart> Chart() const { return chart_.lock(); }
  const std::shared_ptr<proxy::KRChart>& NativeChart() const { return nativeChart_; }
  // Also makes the context findable from its engine chart (For).
  void SetNativeChart(std::shared_ptr<proxy::KRChart> chart);
  // The live context that serves an engine chart, or null.
  static std::shared_ptr<ChartContext> For(const proxy::KRChart* chart);

  PeerStore& Peers() const { return *peers_; }
  // Whether the counterparts are kept apart from the model (an off-screen chart).
  bool HasPrivatePeers() const { return peers_ != &PeerStore::Default(); }
  HandlerBook& Handlers() { return handlers_; }

  // The peer of a model object as P (null when absent or of another class), and a write.
  template <class P>
  std::shared_ptr<P> PeerAs(const xf::RefObject* model) const {
    return peers_->GetAs<P>(model);
  }
  xf::Object Peer(const xf::RefObject* model) const { return peers_->Get(model); }
  void SetPeer(xf::RefObject* model, const xf::Object& peer) { peers_->Set(model, peer); }

  // A handler that runs fn(context, arguments...) while the context lives, keeping it alive
  // while it runs (a detach may happen inside a handler). Contexts are made with make_shared;
  // one that is not shared-owned is trusted to outlive its handlers.
  template <class Fn>
  auto Bind(Fn fn) {
    std::weak_ptr<ChartContext> weak = weak_from_this();
    const bool owned = !weak.expired();
    return [weak, owned, raw = this, fn](auto&&... args) {
      std::shared_ptr<ChartContext> keep =
          owned ? weak.lock() : std::shared_ptr<ChartContext>(std::shared_ptr<void>(), raw);
      if (keep) fn(*keep, args...);
    };
  }

  template <class T>
  T& State() {
    auto& slot = state_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }

 private:
  std::weak_ptr<KrChart> chart_;
  std::shared_ptr<proxy::KRChart> nativeChart_;
  PeerStore* peers_;
  // Declared after the state so that handlers go before the state they may use.
  std::unordered_map<std::type_index, std::shared_ptr<void>> state_;
  HandlerBook handlers_;
};

}  // namespace Kestrune::KrChart::XForms::iOS
