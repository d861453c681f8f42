#pragma once

#include <memory>
#include <unordered_map>

#include "platform/forms/Object.h"

namespace Kestrune::KrChart::XForms::iOS {

// Where the renderer keeps the engine counterpart of each model object. Every read and write of
// a counterpart goes through one store, so that a chart can be rendered with counterparts of
// its own (an off-screen image) without touching the peers the model holds.
//
// The default store is the model's own NativePeer slot: every recording model object, the
// model collections that carry a peer, the range navigator and its styles. Objects without a
// slot read as null and ignore writes.
class PeerStore {
 public:
  virtual ~PeerStore() = default;
  virtual xf::Object Get(const xf::RefObject* model) const;
  virtual void Set(xf::RefObject* model, const xf::Object& peer);

  // The peer as P, or null when there is none or it is of another class.
  template <class P>
  std::shared_ptr<P> GetAs(const xf::RefObject* model) const {
    return std::dynamic_pointer_cast<P>(Get(model).Ref());
  }

  // The model's NativePeer slots.
  static PeerStore& Default();
};

// Counterparts kept apart from the model, by object identity. An entry of an object that has
// gone reads as null, also when a new object takes its address.
class PrivatePeerStore : public PeerStore {
 public:
  xf::Object Get(const xf::RefObject* model) const override;
  void Set(xf::RefObject* model, const xf::Object& peer) override;
  size_t Size() const { return peers_.size(); }
  void Clear() { peers_.clear(); }

 private:
  struct Entry {
    std::weak_ptr<void> life;
    xf::Object peer;
  };
  std::unordered_map<const xf::RefObject*, Entry> peers_;
};

}  // namespace Kestrune::KrChart::XForms::iOS
