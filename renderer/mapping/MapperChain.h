#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "binding/NSObject.h"
#include "platform/forms/BindableProperty.h"
#include "renderer/core/RendererTypes.h"

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// One PropertyMapper: the names a model class adds, each compared with its property's
// registered name in row order (the first equal name wins), then the mapper of the base class.
// A row without an action recognises its name and changes nothing (the engine class lacks the
// property). The model and engine objects are checked against the mapper's classes before a
// row runs; an object of another class changes nothing.
//
// Rows name their properties through the model's descriptors, so a renamed model property
// fails to compile here rather than going quiet at run time.
template <class ModelBase, class... Extra>
class MapperChain {
 public:
  using Action = std::function<void(ChartContext&, ModelBase&, proxy::NSObject&, Extra...)>;
  struct Row {
    const xf::BindableProperty* property;
    Action action;
  };

  MapperChain(std::string_view name, const MapperChain* base) : name_(name), base_(base) {}
  // Built in place: rows are added by build.
  template <class Build>
  MapperChain(std::string_view name, const MapperChain* base, Build build)
      : name_(name), base_(base) {
    build(*this);
  }
  MapperChain(const MapperChain&) = delete;
  MapperChain& operator=(const MapperChain&) = delete;

  std::string_view Name() const { return name_; }
  const MapperChain* Base() const { return base_; }
  const std::vector<Row>& Rows() const { return rows_; }

  // Adds a row whose action receives the objects as the mapper's classes M and N.
  template <class M, class N>
  MapperChain& On(const xf::BindableProperty& property,
                  void (*action)(ChartContext&, M&, N&, Extra...)) {
    rows_.push_back({&property, [action](ChartContext& ctx, ModelBase& model,
                                         proxy::NSObject& native, Extra... extra) {
                       auto* m = dynamic_cast<M*>(&model);
                       auto* n = dynamic_cast<N*>(&native);
                       if (m && n) action(ctx, *m, *n, extra...);
                     }});
    return *this;
  }
  // Recognises the name and leaves the engine as it is.
  MapperChain& Ignore(const xf::BindableProperty& property) {
    rows_.push_back({&property, nullptr});
    return *this;
  }

  // The row for the name in this mapper or its bases; null when none knows it.
  const Row* Find(std::string_view name) const {
    for (const MapperChain* m = this; m; m = m->base_)
      for (const Row& row : m->rows_)
        if (row.property->PropertyName() == name) return &row;
    return nullptr;
  }
  // Maps one name; false when no mapper of the chain knows it.
  bool Map(ChartContext& ctx, std::string_view name, ModelBase& model, proxy::NSObject& native,
           Extra... extra) const {
    const Row* row = Find(name);
    if (!row) return false;
    if (row->action) row->action(ctx, model, native, extra...);
    return true;
  }

  // Every name this mapper and its bases know, base names last.
  template <class Fn>
  void ForEachName(Fn&& fn) const {
    for (const MapperChain* m = this; m; m = m->base_)
      for (const Row& row : m->rows_)
        fn(std::string_view(row.property->PropertyName()));
  }

 private:
  std::string_view name_;
  const MapperChain* base_;
  std::vector<Row> rows_;
};

}  // namespace Kestrune::KrChart::XForms::iOS
