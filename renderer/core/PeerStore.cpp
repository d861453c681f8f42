/*
 * Reads and writes the engine counterpart of a model object, either in the object's own NativePeer
 * slot or in a separate map. PeerStore finds the slot by trying the classes that have one, in the
 * same order for Get and Set; PrivatePeerStore keys its map by address and pairs each entry with
 * the object's lifetime.
 */
#include "renderer/core/PeerStore.h"

#include <type_traits>

#include "model/chart/ChartCollections.h"
#include "model/chart/ModelObject.h"
#include "model/chart/RangeNavigatorStyle.h"
#include "model/control/KrRangeNavigator.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// Calls f with the model collection the object is, when it is one that carries a peer.
template <class R, class F>
void WithCollection(R* model, F&& f) {
  using Series =
      std::conditional_t<std::is_const_v<R>, const ChartSeriesCollection, ChartSeriesCollection>;
  using Indicators = std::conditional_t<std::is_const_v<R>, const TechnicalIndicatorCollection,
                                        TechnicalIndicatorCollection>;
  using Behaviors = std::conditional_t<std::is_const_v<R>, const ChartBehaviorCollection,
                                       ChartBehaviorCollection>;
  using Numerical = std::conditional_t<std::is_const_v<R>, const NumericalStripLineCollection,
                                       NumericalStripLineCollection>;
  using Dates = std::conditional_t<std::is_const_v<R>, const DateTimeStripLineCollection,
                                   DateTimeStripLineCollection>;
  // The first cast that succeeds ends the search; an object of no listed class leaves f uncalled.
  // A new collection class with a peer needs its line here to be seen by both Get and Set.
  if (auto* c = dynamic_cast<Series*>(model)) return f(*c);
  if (auto* c = dynamic_cast<Indicators*>(model)) return f(*c);
  if (auto* c = dynamic_cast<Behaviors*>(model)) return f(*c);
  if (auto* c = dynamic_cast<Numerical*>(model)) return f(*c);
  if (auto* c = dynamic_cast<Dates*>(model)) return f(*c);
}

}  // namespace

xf::Object PeerStore::Get(const xf::RefObject* model) const {
  if (!model) return nullptr;
  if (auto* recorder = dynamic_cast<const ChangeRecorder*>(model)) return recorder->NativePeer();
  if (auto* navigator = dynamic_cast<const KrRangeNavigator*>(model))
    return navigator->NativePeer();
  if (auto* style = dynamic_cast<const RangeNavigatorStyleBase*>(model)) return style->NativePeer();
  // Stays empty when WithCollection finds no match, which is how an object without a slot reads as
  // null.
  xf::Object peer;
  WithCollection(model, [&](const auto& c) { peer = c.NativePeer(); });
  return peer;
}

void PeerStore::Set(xf::RefObject* model, const xf::Object& peer) {
  if (!model) return;
  if (auto* recorder = dynamic_cast<ChangeRecorder*>(model)) return recorder->SetNativePeer(peer);
  if (auto* navigator = dynamic_cast<KrRangeNavigator*>(model))
    return navigator->SetNativePeer(peer);
  if (auto* style = dynamic_cast<RangeNavigatorStyleBase*>(model))
    return style->SetNativePeer(peer);
  WithCollection(model, [&](auto& c) { c.SetNativePeer(peer); });
}

PeerStore& PeerStore::Default() {
  static PeerStore store;
  return store;
}

xf::Object PrivatePeerStore::Get(const xf::RefObject* model) const {
  if (!model) return nullptr;
  auto it = peers_.find(model);
  // The address alone does not prove identity, so an entry whose object has gone counts as absent.
  // It stays in the map, and in Size(), until Clear or a Set on the same address.
  if (it == peers_.end() || it->second.life.expired()) return nullptr;
  return it->second.peer;
}

void PrivatePeerStore::Set(xf::RefObject* model, const xf::Object& peer) {
  if (!model) return;
  auto& entry = peers_[model];
  // Renewed together with the peer, so an entry left by an earlier object at this address becomes
  // valid for the new one.
  entry.life = model->Lifetime();
  entry.peer = peer;
}

}  // namespace Kestrune::KrChart::XForms::iOS
