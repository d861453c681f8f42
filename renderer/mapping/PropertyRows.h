#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "binding/NSObject.h"
#include "renderer/core/ChartContext.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace detail {
// How far below the root of the type registry a model class sits: rows of deeper classes are
// tried first. Classes the registry does not know (an application's subclass) count as
// deepest.
int ModelClassDepth(std::type_index type);
}  // namespace detail

// The rows of one PropertyMapper family: what each property name does to the engine object
// for model objects of a class (and its subclasses). Rows are added at start-up by the helper
// that owns the class (a static initialiser or an explicit Register call):
//
//   SeriesRows().Add<ColumnSeries, proxy::KRColumnSeries>(
//       "Spacing", [](ChartContext&, ColumnSeries& m, proxy::KRColumnSeries& n) {
//         n.SetSpacing(static_cast<float>(m.Spacing()));
//       });
//
// Mapping a name runs the row of the most derived class the model object belongs to whose
// engine class the engine object belongs to; that is how a derived class' mapper hands the
// names it does not know to its base class' mapper. A name no row knows changes nothing.
// Extra are further arguments of every row of the family (a label style's numeric-axis flag).
template <class ModelBase, class... Extra>
class PropertyRows {
 public:
  template <class M, class N>
  using RowFn = std::function<void(ChartContext&, M&, N&, Extra...)>;

  template <class M, class N>
  void Add(std::string_view name, RowFn<M, N> fn) {
    Row row;
    row.type = typeid(M);
    row.run = [fn = std::move(fn)](ChartContext& ctx, ModelBase& model, proxy::NSObject& native,
                                   Extra... extra) {
      auto* m = dynamic_cast<M*>(&model);
      auto* n = dynamic_cast<N*>(&native);
      if (!m || !n) return false;
      fn(ctx, *m, *n, extra...);
      return true;
    };
    auto& list = rows_[std::string(name)];
    list.push_back(std::move(row));
    sorted_ = false;
  }
  // The same row for several names.
  template <class M, class N>
  void Add(std::initializer_list<std::string_view> names, const RowFn<M, N>& fn) {
    for (auto name : names)
      Add<M, N>(name, fn);
  }

  // Runs the row for the name; false when none applies.
  bool Map(ChartContext& ctx, std::string_view name, ModelBase& model, proxy::NSObject& native,
           Extra... extra) const {
    auto it = rows_.find(std::string(name));
    if (it == rows_.end()) return false;
    Sort();
    for (const Row& row : it->second)
      if (row.run(ctx, model, native, extra...)) return true;
    return false;
  }
  bool Knows(std::string_view name) const { return rows_.count(std::string(name)) != 0; }
  void Clear() { rows_.clear(); }

 private:
  struct Row {
    std::type_index type = typeid(void);
    int depth = 0;
    std::function<bool(ChartContext&, ModelBase&, proxy::NSObject&, Extra...)> run;
  };
  // The registry may learn classes after rows were added, so depths are found when mapping.
  void Sort() const {
    if (sorted_) return;
    for (auto& [name, list] : rows_) {
      for (Row& row : list)
        row.depth = detail::ModelClassDepth(row.type);
      std::stable_sort(list.begin(), list.end(),
                       [](const Row& a, const Row& b) { return a.depth > b.depth; });
    }
    sorted_ = true;
  }
  mutable std::unordered_map<std::string, std::vector<Row>> rows_;
  mutable bool sorted_ = false;
};

// The kinds of one model family: which engine object a model object of a class (and its
// subclasses) gets. The row of the most derived class the object belongs to makes it; a model
// object of no registered kind gets none.
//
//   SeriesKinds().Add<LineSeries>([](ChartContext&, LineSeries&) {
//     return std::make_shared<proxy::KRLineSeries>();
//   });
template <class ModelBase>
class KindRows {
 public:
  template <class M>
  using MakeFn = std::function<std::shared_ptr<proxy::NSObject>(ChartContext&, M&)>;

  template <class M>
  void Add(MakeFn<M> make) {
    Row row;
    row.type = typeid(M);
    row.accepts = [](ModelBase& model) { return dynamic_cast<M*>(&model) != nullptr; };
    row.make = [make = std::move(make)](ChartContext& ctx, ModelBase& model) {
      return make(ctx, static_cast<M&>(model));
    };
    rows_.push_back(std::move(row));
    sorted_ = false;
  }

  // Whether a row accepts the model object; Make answers null when none does.
  bool Accepts(ModelBase& model) const { return Find(model) != nullptr; }
  std::shared_ptr<proxy::NSObject> Make(ChartContext& ctx, ModelBase& model) const {
    const Row* row = Find(model);
    return row ? row->make(ctx, model) : nullptr;
  }
  void Clear() { rows_.clear(); }

 private:
  struct Row {
    std::type_index type = typeid(void);
    int depth = 0;
    std::function<bool(ModelBase&)> accepts;
    std::function<std::shared_ptr<proxy::NSObject>(ChartContext&, ModelBase&)> make;
  };
  const Row* Find(ModelBase& model) const {
    if (!sorted_) {
      for (Row& row : rows_)
        row.depth = detail::ModelClassDepth(row.type);
      std::stable_sort(rows_.begin(), rows_.end(),
                       [](const Row& a, const Row& b) { return a.depth > b.depth; });
      sorted_ = true;
    }
    for (const Row& row : rows_)
      if (row.accepts(model)) return &row;
    return nullptr;
  }
  mutable std::vector<Row> rows_;
  mutable bool sorted_ = false;
};

}  // namespace Kestrune::KrChart::XForms::iOS
