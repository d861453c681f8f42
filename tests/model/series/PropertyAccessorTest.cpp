#include "model/series/PropertyAccessor.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/series/CartesianSeries.h"
#include "tests/model/series/SeriesTestItems.h"

namespace {

using namespace Kestrune::KrChart::XForms;

class Tally : public xf::RefObject {
 public:
  void Bump() { ++count; }
  int count = 0;
};

const bool kTallyRegistered = [] {
  xf::TypeRegistry::Class<Tally>("Tally").Method("Bump", &Tally::Bump);
  return true;
}();

// Tables of the application's own kind, counting what they are asked to make.
class CountingProperties : public PropertyAccessorTable {
 public:
  explicit CountingProperties(int* made) : made_(made) {}

 protected:
  std::unique_ptr<PropertyAccessor> Create(const xf::PropertyInfo* const& property) override {
    ++*made_;
    return PropertyAccessorTable::Create(property);
  }

 private:
  int* made_;
};

class CountingMethods : public MethodCallerTable {
 public:
  explicit CountingMethods(int* made) : made_(made) {}

 protected:
  std::unique_ptr<MethodCaller> Create(const xf::MethodInfo* const& method) override {
    ++*made_;
    return MethodCallerTable::Create(method);
  }

 private:
  int* made_;
};

// A maker of the application's own kind, counting what it makes.
class CountingMaker : public MethodCallerMaker {
 public:
  explicit CountingMaker(int* made) : made_(made) {}
  std::unique_ptr<MethodCaller> Create(const xf::MethodInfo& method) override {
    ++*made_;
    return MethodCallerMaker::Create(method);
  }

 private:
  int* made_;
};

// The process-wide tables can be replaced; value paths read through the table in place, which
// makes each accessor once and hands the same one out again. A null table is refused.
TEST(AccessorTablesTest, StaticSettersReplaceTheTablesThatPathsReadThrough) {
  int properties = 0, methods = 0;
  AccessorTables::SetPropertyAccessors(std::make_unique<CountingProperties>(&properties));
  AccessorTables::SetMethodCallers(std::make_unique<CountingMethods>(&methods));
  AccessorTables::SetPropertyAccessors(nullptr);
  AccessorTables::SetMethodCallers(nullptr);

  auto series = std::make_shared<LineSeries>();
  series->SetXValuePath("When");
  series->SetYValuePath("Price.Value");
  auto items = std::make_shared<kr_test::SaleList>();
  items->Add(kr_test::MakeSale(1, 10));
  items->Add(kr_test::MakeSale(2, 20));
  series->SetItemsSource(items);
  EXPECT_EQ(series->GenerateDataPoints()->Count(), 2);
  EXPECT_EQ(properties, 3);  // When, Price, Value: once each for both items
  const xf::Type* sale = xf::TypeRegistry::TypeOf(*items->At(0));
  const xf::PropertyInfo* when = sale->GetProperty("When");
  EXPECT_EQ(&AccessorTables::PropertyAccessors().Get(when),
            &AccessorTables::PropertyAccessors().Get(when));

  Tally tally;
  const xf::MethodInfo* bump = xf::TypeRegistry::TypeOf(tally)->GetMethod("Bump");
  ASSERT_NE(bump, nullptr);
  AccessorTables::MethodCallers().Get(bump).Invoke(&tally, {});
  AccessorTables::MethodCallers().Get(bump).Invoke(&tally, {});
  EXPECT_EQ(methods, 1);
  EXPECT_EQ(tally.count, 2);

  AccessorTables::SetPropertyAccessors(std::make_unique<PropertyAccessorTable>());
  AccessorTables::SetMethodCallers(std::make_unique<MethodCallerTable>());
  EXPECT_EQ(series->GenerateDataPoints()->Count(), 2);
  EXPECT_EQ(properties, 3);  // the counting table is gone

  // The method table has the held maker make its callers; the maker can be replaced too (a null
  // one is refused), and a fresh table asks the new one.
  int made = 0;
  AccessorMakers::SetMaker(std::make_unique<CountingMaker>(&made));
  AccessorMakers::SetMaker(nullptr);
  AccessorTables::MethodCallers().Get(bump).Invoke(&tally, {});
  AccessorTables::MethodCallers().Get(bump).Invoke(&tally, {});
  EXPECT_EQ(made, 1);
  EXPECT_EQ(tally.count, 4);
  AccessorMakers::SetMaker(std::make_unique<MethodCallerMaker>());
  AccessorTables::SetMethodCallers(std::make_unique<MethodCallerTable>());
  AccessorTables::MethodCallers().Get(bump).Invoke(&tally, {});
  EXPECT_EQ(made, 1);
  EXPECT_EQ(tally.count, 5);
}

}  // namespace
