#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/forms/Object.h"

namespace xf {

class Element;

// Register and find the platform's implementation of an interface.
class DependencyService {
 public:
  template <class Interface>
  static void Register(std::shared_ptr<Interface> implementation) {
    Store(typeid(Interface), std::move(implementation));
  }
  template <class Interface>
  static void Unregister() {
    Store(typeid(Interface), nullptr);
  }
  // InvalidOperationException when no implementation was registered.
  template <class Interface>
  static std::shared_ptr<Interface> Get() {
    return std::static_pointer_cast<Interface>(Load(typeid(Interface)));
  }

 private:
  static void Store(std::type_index id, std::shared_ptr<void> implementation);
  static std::shared_ptr<void> Load(std::type_index id);
};

// Makes views from a factory, as page markup's templates do.
class DataTemplate : public RefObject {
 public:
  explicit DataTemplate(std::function<std::shared_ptr<RefObject>()> factory)
      : factory_(std::move(factory)) {}
  std::shared_ptr<RefObject> CreateContent() const { return factory_ ? factory_() : nullptr; }

 private:
  std::function<std::shared_ptr<RefObject>()> factory_;
};

// Which renderer shows an element: the registration for the element's own class wins over one
// for a base class; among base classes the latest registration wins.
class RendererRegistry {
 public:
  using Factory = std::function<std::shared_ptr<RefObject>(Element&)>;
  template <class TElement>
  static void Register(Factory factory) {
    Add(
        typeid(TElement),
        [](const Element& e) { return dynamic_cast<const TElement*>(&e) != nullptr; },
        std::move(factory));
  }
  // A new renderer for the element, or nullptr when none is registered.
  static std::shared_ptr<RefObject> CreateRenderer(Element& element);

 private:
  static void Add(std::type_index id, std::function<bool(const Element&)> matches, Factory factory);
};

}  // namespace xf
