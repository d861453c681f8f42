/*
 * Keeps two process-wide tables: one implementation per interface type, and an ordered list of
 * renderer factories. The public templates turn their type argument into a type_index before
 * calling in, so the tables stay untyped. Registration has to come before the lookup that relies
 * on it.
 */
#include "platform/forms/Services.h"

#include <unordered_map>

#include "platform/forms/Element.h"

namespace xf {

namespace {
// Built on first use, so registrations made during static initialisation find a ready map.
std::unordered_map<std::type_index, std::shared_ptr<void>>& Implementations() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> map;
  return map;
}

struct RendererEntry {
  std::type_index id;
  std::function<bool(const Element&)> matches;
  RendererRegistry::Factory factory;
};
std::vector<RendererEntry>& Renderers() {
  static std::vector<RendererEntry> entries;
  return entries;
}
}  // namespace

void DependencyService::Store(std::type_index id, std::shared_ptr<void> implementation) {
  if (implementation) {
    Implementations()[id] = std::move(implementation);
  } else {
    Implementations().erase(id);
  }
}

std::shared_ptr<void> DependencyService::Load(std::type_index id) {
  auto& map = Implementations();
  auto it = map.find(id);
  if (it == map.end())
    throw InvalidOperationException("No implementation of " + TypeName(id) +
                                    " is registered with the dependency service.");
  return it->second;
}

void RendererRegistry::Add(std::type_index id, std::function<bool(const Element&)> matches,
                           Factory factory) {
  Renderers().push_back({id, std::move(matches), std::move(factory)});
}

// Runs two passes, both from the newest entry back. If a base class is registered after the
// element's own class, the first pass still picks the own class; the predicates, which accept
// subclasses, are asked only when no id matches.
std::shared_ptr<RefObject> RendererRegistry::CreateRenderer(Element& element) {
  auto& entries = Renderers();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->id == std::type_index(typeid(element))) return it->factory(element);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->matches(element)) return it->factory(element);
  return nullptr;
}

}  // namespace xf
