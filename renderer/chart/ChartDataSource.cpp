/*
 * Answers the engine chart's questions about series, indicators and points from the model, and
 * carries model changes back to the engine. Create subscribes to both collections and their
 * elements. When the engine asks for an element's point array, the points are generated and
 * cached, and counts and single points are then answered from that cache. Point events edit the
 * cache and tell the engine step by step, or reload the element when the edit does not fit. Engine
 * and model calls can come back into this object and change the caches, so entries are looked up
 * again after them.
 */
#include "renderer/chart/ChartDataSource.h"

#include <algorithm>

#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/control/KrChart.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/MultiValueSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/foundation/Array.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/ModelAccess.h"
#include "renderer/core/NativeViews.h"
#include "renderer/mapping/Mapping.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// Each name is the key under which a handler is added and later removed, together with its element
// and event, so Add and Remove have to use the same constant. The two point names serve series and
// indicators alike; the element passed with them tells the handlers apart.
constexpr std::string_view kOnSeriesCollectionChanged = "OnSeriesCollectionChanged";
constexpr std::string_view kOnIndicatorCollectionChanged = "OnIndicatorCollectionChanged";
constexpr std::string_view kOnPointsChanged = "OnPointsChanged";
constexpr std::string_view kOnPointChanged = "OnPointChanged";
constexpr std::string_view kOnSeriesPropertyChanged = "OnSeriesPropertyChanged";
constexpr std::string_view kOnIndicatorPropertyChanged = "OnIndicatorPropertyChanged";

plat::ns::Value Number(double v) {
  return plat::ns::Value::number(v);
}

// Gives null for a missing list, an index past its end or an item that is not a T. The add and
// remove helpers that receive the result ignore null.
template <class T>
std::shared_ptr<T> ItemAt(const xf::NotifyCollectionChangedEventArgs::Items& items, size_t i) {
  if (!items || i >= items->size()) return nullptr;
  return std::dynamic_pointer_cast<T>((*items)[i].Ref());
}

// The objects of an item list that are T, in order (nulls and strangers left out).
template <class T>
std::vector<std::shared_ptr<T>> ItemsOf(const xf::NotifyCollectionChangedEventArgs::Items& items) {
  std::vector<std::shared_ptr<T>> out;
  if (!items) return out;
  for (const auto& item : *items)
    if (auto t = std::dynamic_pointer_cast<T>(item.Ref())) out.push_back(std::move(t));
  return out;
}

// Whether a collection (after its change) still lists the element.
template <class Collection, class Element>
bool StillListed(const std::shared_ptr<Collection>& collection, const Element& element) {
  // Addresses are compared, not contents: the question is whether this very object is still in the
  // list, perhaps as another copy of the one just taken out.
  if (!collection) return false;
  const auto& items = collection->Items();
  return std::any_of(items.begin(), items.end(),
                     [&](const auto& item) { return item.get() == &element; });
}

// Tells the properties that change the points themselves from those that change only the look.
// OnSeriesPropertyChanged reloads the data for the first and hands the second to the mapping, so a
// new kind of series with value paths of its own needs a branch here.
bool IsDataNameOfSeries(const ChartSeries& s, const std::string& n) {
  if (n == ChartSeries::ItemsSourceProperty.PropertyName() ||
      n == ChartSeries::XValuePathProperty.PropertyName())
    return true;
  // Once a kind matches, its branch gives the final answer, so a name that belongs to another kind
  // is no data name: Size on an XyDataSeries that is not a BubbleSeries gives false.
  if (dynamic_cast<const XyDataSeries*>(&s)) {
    if (n == XyDataSeries::YValuePathProperty.PropertyName()) return true;
    return dynamic_cast<const BubbleSeries*>(&s) && n == BubbleSeries::SizeProperty.PropertyName();
  }
  if (dynamic_cast<const AccumulationSeries*>(&s))
    return n == AccumulationSeries::YValuePathProperty.PropertyName();
  if (dynamic_cast<const PolarRadarSeriesBase*>(&s))
    return n == PolarRadarSeriesBase::YValuePathProperty.PropertyName();
  if (dynamic_cast<const FinancialSeriesBase*>(&s))
    return n == FinancialSeriesBase::HighProperty.PropertyName() ||
           n == FinancialSeriesBase::LowProperty.PropertyName() ||
           n == FinancialSeriesBase::OpenProperty.PropertyName() ||
           n == FinancialSeriesBase::CloseProperty.PropertyName();
  if (dynamic_cast<const RangeSeries*>(&s))
    return n == RangeSeries::HighProperty.PropertyName() ||
           n == RangeSeries::LowProperty.PropertyName();
  return false;
}

bool IsDataNameOfIndicator(const TechnicalIndicator& i, const std::string& n) {
  if (n == TechnicalIndicator::ItemsSourceProperty.PropertyName() ||
      n == TechnicalIndicator::XValuePathProperty.PropertyName() ||
      n == TechnicalIndicator::HighProperty.PropertyName() ||
      n == TechnicalIndicator::LowProperty.PropertyName() ||
      n == TechnicalIndicator::OpenProperty.PropertyName() ||
      n == TechnicalIndicator::CloseProperty.PropertyName())
    return true;
  // Volume counts as data for an ADIndicator alone; on another indicator the same change goes to
  // the mapping.
  return dynamic_cast<const ADIndicator*>(&i) && n == ADIndicator::VolumeProperty.PropertyName();
}

// Whether a series or indicator has items to show. The model's getter reports an items source
// that is no list of items to the application; here it is read as it is stored, and such a
// source shows no points, so that nothing leaves the engine's reload.
bool HasItems(const xf::BindableObject& element, const xf::BindableProperty& itemsSource) {
  auto source = element.Get<ItemsSourcePtr>(itemsSource);
  return source && dynamic_cast<const xf::IEnumerable*>(source.get());
}
bool HasItems(const ChartSeries& series) {
  return HasItems(series, ChartSeries::ItemsSourceProperty);
}
bool HasItems(const TechnicalIndicator& indicator) {
  return HasItems(indicator, TechnicalIndicator::ItemsSourceProperty);
}

// The x value the engine gets: an accumulation point whose x path gave nothing stands at its
// position, as a category axis would place it (the engine takes no point without an x).
plat::ns::Value XAt(const plat::ns::Value& x, std::size_t index) {
  // A point with a nil x at position 2 gets x 2.0, while a point that has an x keeps it whatever
  // its position.
  return x.isNil() ? Number(static_cast<double>(index)) : x;
}

// Copies the model's points into the cache's own records, so a later edit of a model point arrives
// only through the change events. Null entries take no place: a list of a, null, b gives two
// points, with b at position 1.
template <class List>
std::deque<ChartDataSource::Point> BuildPoints(const List& list, ChartDataSource::Shape shape) {
  std::deque<ChartDataSource::Point> points;
  const int count = list.Count();
  for (int i = 0; i < count; ++i) {
    const auto& p = list.At(i);
    if (p) points.push_back(ToCachedPoint(*p, shape));
  }
  return points;
}

}  // namespace

// Copies every value whatever the shape is. The shape decides only later, in BuildArray and
// ToNativeDataPoint, which of the values are handed to the engine.
ChartDataSource::Point ToCachedPoint(const ChartDataPoint& p, ChartDataSource::Shape shape) {
  ChartDataSource::Point out;
  out.shape = shape;
  out.x = ToNativeXValue(p.XValue());
  out.y = p.YValue();
  out.size = p.Size();
  out.high = p.High();
  out.low = p.Low();
  out.open = p.Open();
  out.close = p.Close();
  out.volume = p.Volume();
  return out;
}

ChartDataSource::Shape ShapeOfSeries(const ChartSeries& series) {
  // A bubble series has to be recognised before the final Xy answer, where its size would be lost.
  // Accumulation and polar or radar series have a single y path and need no test of their own:
  // they end at Xy.
  if (dynamic_cast<const BubbleSeries*>(&series)) return ChartDataSource::Shape::Bubble;
  if (dynamic_cast<const FinancialSeriesBase*>(&series)) return ChartDataSource::Shape::Financial;
  if (dynamic_cast<const RangeSeries*>(&series)) return ChartDataSource::Shape::Range;
  return ChartDataSource::Shape::Xy;
}

ChartDataSource::ChartDataSource(const std::shared_ptr<ChartContext>& ctx) : ctx_(ctx) {}

// A factory is needed because subscribing calls shared_from_this, which works only once a
// shared_ptr owns the object; in the constructor it would be too early. Without a context or a
// chart the source comes back with no collections and reports no series and no indicators.
std::shared_ptr<ChartDataSource> ChartDataSource::Create(const std::shared_ptr<ChartContext>& ctx) {
  std::shared_ptr<ChartDataSource> source(new ChartDataSource(ctx));
  if (auto chart = ctx ? ctx->Chart() : nullptr) {
    source->chart_ = chart;
    source->SetSeriesCollection(chart->Series());
    source->SetIndicatorCollection(chart->TechnicalIndicators());
  }
  return source;
}

ChartDataSource::~ChartDataSource() {
  // No shared_ptr owns the object any more here, so shared_from_this would throw. Release passes
  // null collections, and the setters return for those before they reach that call; keep it so
  // when changing their order.
  Release();
}

void ChartDataSource::Release() {
  // The setters come first because they walk the old collections to remove the handlers. The
  // clears then drop whatever is left, such as the entries that the setters do not erase once the
  // context is gone.
  SetSeriesCollection(nullptr);
  SetIndicatorCollection(nullptr);
  seriesCache_.clear();
  indicatorCache_.clear();
}

// --- Subscriptions -------------------------------------------------------------------------

#define KR_SELF_HANDLER(Body)                                                        \
  [weak = std::weak_ptr<ChartDataSource>(                                            \
       std::static_pointer_cast<ChartDataSource>(shared_from_this()))](auto&... a) { \
    if (auto self = weak.lock()) self->Body(a...);                                   \
  }

void ChartDataSource::SetSeriesCollection(
    const std::shared_ptr<ChartSeriesCollection>& collection) {
  auto ctx = ctx_.lock();
  // The old collection is let go before the new one is stored, so setting the same collection
  // again starts it over with fresh cache entries. When the context has expired there are no
  // handlers to reach, and only the pointer changes.
  if (series_ && ctx) {
    ctx->Handlers().Remove(*series_, series_->CollectionChanged(), kOnSeriesCollectionChanged);
    // The loop runs over a copy of the items, so a change to the collection in the meantime cannot
    // invalidate the iteration.
    for (const auto& s : std::vector(series_->Items())) {
      if (!s) continue;
      seriesCache_.erase(s.get());
      UnsubscribeSeries(*s);
    }
  }
  series_ = collection;
  if (!series_ || !ctx) return;
  // The handler holds the source weakly. A strong pointer would let a registered handler keep the
  // source alive; this way an event that comes after the source's end is dropped.
  ctx->Handlers().Add(*series_, series_->CollectionChanged(), kOnSeriesCollectionChanged,
                      [weak = std::weak_ptr<ChartDataSource>(
                           std::static_pointer_cast<ChartDataSource>(shared_from_this()))](
                          xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& e) {
                        if (auto self = weak.lock()) self->OnSeriesCollectionChanged(e);
                      });
  for (const auto& s : std::vector(series_->Items())) {
    if (!s) continue;
    // try_emplace leaves an existing entry alone, so a series listed twice shares one cache. The
    // points themselves are generated only when the engine asks for them.
    seriesCache_.try_emplace(s.get());
    SubscribeSeries(*s);
  }
}

// Takes the same steps in the same order as SetSeriesCollection, over the indicators' cache and
// handlers. The early return for a null collection matters here too, since Release also runs from
// the destructor.
void ChartDataSource::SetIndicatorCollection(
    const std::shared_ptr<TechnicalIndicatorCollection>& collection) {
  auto ctx = ctx_.lock();
  if (indicators_ && ctx) {
    ctx->Handlers().Remove(*indicators_, indicators_->CollectionChanged(),
                           kOnIndicatorCollectionChanged);
    for (const auto& i : std::vector(indicators_->Items())) {
      if (!i) continue;
      indicatorCache_.erase(i.get());
      UnsubscribeIndicator(*i);
    }
  }
  indicators_ = collection;
  if (!indicators_ || !ctx) return;
  ctx->Handlers().Add(*indicators_, indicators_->CollectionChanged(), kOnIndicatorCollectionChanged,
                      [weak = std::weak_ptr<ChartDataSource>(
                           std::static_pointer_cast<ChartDataSource>(shared_from_this()))](
                          xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& e) {
                        if (auto self = weak.lock()) self->OnIndicatorCollectionChanged(e);
                      });
  for (const auto& i : std::vector(indicators_->Items())) {
    if (!i) continue;
    indicatorCache_.try_emplace(i.get());
    SubscribeIndicator(*i);
  }
}

void ChartDataSource::SubscribeSeries(ChartSeries& series) {
  auto ctx = ctx_.lock();
  if (!ctx) return;
  auto weak =
      std::weak_ptr<ChartDataSource>(std::static_pointer_cast<ChartDataSource>(shared_from_this()));
  // The last argument, false here and true in SubscribeIndicator, chooses the cache map that the
  // shared handler searches. With the wrong value the sender would not be found there and its
  // event would be ignored.
  ctx->Handlers().Add(series, series.DataPointsChanged, kOnPointsChanged,
                      [weak](xf::RefObject& sender, DataPointsChangedArgs& e) {
                        if (auto self = weak.lock()) self->OnPointsChanged(sender, e, false);
                      });
  ctx->Handlers().Add(series, series.DataPointChanged, kOnPointChanged,
                      [weak](xf::RefObject& sender, DataPointChangedArgs& e) {
                        if (auto self = weak.lock()) self->OnPointChanged(sender, e, false);
                      });
}

void ChartDataSource::UnsubscribeSeries(ChartSeries& series) {
  auto ctx = ctx_.lock();
  if (!ctx) return;
  ctx->Handlers().Remove(series, series.DataPointsChanged, kOnPointsChanged);
  ctx->Handlers().Remove(series, series.DataPointChanged, kOnPointChanged);
}

void ChartDataSource::SubscribeIndicator(TechnicalIndicator& indicator) {
  auto ctx = ctx_.lock();
  if (!ctx) return;
  auto weak =
      std::weak_ptr<ChartDataSource>(std::static_pointer_cast<ChartDataSource>(shared_from_this()));
  ctx->Handlers().Add(indicator, indicator.DataPointsChanged, kOnPointsChanged,
                      [weak](xf::RefObject& sender, DataPointsChangedArgs& e) {
                        if (auto self = weak.lock()) self->OnPointsChanged(sender, e, true);
                      });
  ctx->Handlers().Add(indicator, indicator.DataPointChanged, kOnPointChanged,
                      [weak](xf::RefObject& sender, DataPointChangedArgs& e) {
                        if (auto self = weak.lock()) self->OnPointChanged(sender, e, true);
                      });
}

void ChartDataSource::UnsubscribeIndicator(TechnicalIndicator& indicator) {
  auto ctx = ctx_.lock();
  if (!ctx) return;
  ctx->Handlers().Remove(indicator, indicator.DataPointsChanged, kOnPointsChanged);
  ctx->Handlers().Remove(indicator, indicator.DataPointChanged, kOnPointChanged);
}

#undef KR_SELF_HANDLER

// --- Engine questions ----------------------------------------------------------------------

ChartSeries* ChartDataSource::SeriesAt(std::int64_t index) const {
  // The index comes from the engine and is checked against the collection as it is now, so one
  // that is out of date gives null or the element now at that place. The result does not own the
  // series: it is valid while the collection holds it.
  if (!series_ || index < 0 || index >= series_->Count()) return nullptr;
  return series_->Items()[static_cast<size_t>(index)].get();
}

TechnicalIndicator* ChartDataSource::IndicatorAt(std::int64_t index) const {
  if (!indicators_ || index < 0 || index >= indicators_->Count()) return nullptr;
  return indicators_->Items()[static_cast<size_t>(index)].get();
}

namespace {
// Sets a flag for the rest of a scope and then gives it back the value it had.
class FlagScope {
 public:
  // Scopes nest. When insert sets inSeriesEdit_ to true and ReloadElement runs inside that call,
  // the inner scope makes it false, gives back true on leaving, and the outer one then restores
  // the value from before the edit.
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  // Held by reference, so the flag has to outlive the scope object.
  bool& flag_;
  bool saved_;
};

// The engine answers a position it does not hold with its not-found mark, far past any list.
std::int64_t Listed(std::int64_t index, std::size_t modelCount) {
  // With three series in the model, 0 to 2 pass through, while 3, a negative value or a huge
  // not-found mark gives -1. The sign is tested first because a negative index would turn into a
  // large number in the unsigned comparison.
  return index >= 0 && static_cast<std::uint64_t>(index) < modelCount ? index : -1;
}
}  // namespace

// Asks the engine for its own position, since its list need not match the model's at that moment.
// The result is -1 without a native chart, without a peer that has a handle, or when the engine
// does not list the peer; callers then leave the engine alone.
std::int64_t ChartDataSource::EngineIndexOfSeries(const xf::RefObject& series) const {
  auto ctx = ctx_.lock();
  auto chart = ctx ? ctx->NativeChart() : nullptr;
  auto peer = ctx ? ctx->PeerAs<proxy::KRSeries>(&series) : nullptr;
  if (!chart || !peer || !peer->HasHandle() || !series_) return -1;
  return Listed(chart->IndexOfSeries(peer), series_->Items().size());
}

std::int64_t ChartDataSource::EngineIndexOfIndicator(const xf::RefObject& indicator) const {
  auto ctx = ctx_.lock();
  auto chart = ctx ? ctx->NativeChart() : nullptr;
  auto peer = ctx ? ctx->PeerAs<proxy::KRTechnicalIndicator>(&indicator) : nullptr;
  if (!chart || !peer || !peer->HasHandle() || !indicators_) return -1;
  return Listed(chart->IndexOfIndicator(peer), indicators_->Items().size());
}

std::shared_ptr<ChartSeries> ChartDataSource::ModelSeriesOf(const proxy::KRSeries* series) const {
  auto ctx = ctx_.lock();
  if (!ctx || !series || !series_) return nullptr;
  // Peers are compared by address, and only series still in the collection are looked at. A peer
  // whose series has been taken out therefore gives null, even if the peer itself lives on.
  for (const auto& s : series_->Items())
    if (s && ctx->PeerAs<proxy::KRSeries>(s.get()).get() == series) return s;
  return nullptr;
}

std::int64_t ChartDataSource::NumberOfSeriesInChart(const std::shared_ptr<proxy::KRChart>&) {
  // Null entries are counted as well, since the engine's indexes have to agree with the positions
  // SeriesAt uses. ChartSeriesAtIndex then answers null for such an entry.
  return series_ ? series_->Count() : 0;
}

std::int64_t ChartDataSource::NumberOfIndicatorsInChart(const std::shared_ptr<proxy::KRChart>&) {
  return indicators_ ? indicators_->Count() : 0;
}

std::shared_ptr<proxy::KRSeries> ChartDataSource::ChartSeriesAtIndex(
    const std::shared_ptr<proxy::KRChart>&, std::int64_t index) {
  auto ctx = ctx_.lock();
  ChartSeries* series = SeriesAt(index);
  if (!ctx || !series) return nullptr;
  // Present exactly once however often the engine asks.
  auto weak =
      std::weak_ptr<ChartDataSource>(std::static_pointer_cast<ChartDataSource>(shared_from_this()));
  ctx->Handlers().Remove(*series, series->PropertyChanged(), kOnSeriesPropertyChanged);
  ctx->Handlers().Add(*series, series->PropertyChanged(), kOnSeriesPropertyChanged,
                      [weak](xf::RefObject& sender, const xf::PropertyChangedEventArgs& e) {
                        if (auto self = weak.lock()) self->OnSeriesPropertyChanged(sender, e);
                      });
  // An existing peer is handed out again, so a chart reload does not replace the engine object of
  // a series that has one. Creation happens only when the context knows no peer, and a result that
  // is not a KRSeries becomes null.
  if (auto existing = ctx->PeerAs<proxy::KRSeries>(series)) return existing;
  return std::dynamic_pointer_cast<proxy::KRSeries>(CreateNativeSeries(*ctx, *series));
}

std::shared_ptr<proxy::KRTechnicalIndicator> ChartDataSource::ChartIndicatorAtIndex(
    const std::shared_ptr<proxy::KRChart>&, std::int64_t index) {
  auto ctx = ctx_.lock();
  TechnicalIndicator* indicator = IndicatorAt(index);
  if (!ctx || !indicator) return nullptr;
  auto weak =
      std::weak_ptr<ChartDataSource>(std::static_pointer_cast<ChartDataSource>(shared_from_this()));
  // Removed before it is added, as for a series, so that repeated questions from the engine do not
  // pile up handlers and run one property change several times.
  ctx->Handlers().Remove(*indicator, indicator->PropertyChanged(), kOnIndicatorPropertyChanged);
  ctx->Handlers().Add(*indicator, indicator->PropertyChanged(), kOnIndicatorPropertyChanged,
                      [weak](xf::RefObject& sender, const xf::PropertyChangedEventArgs& e) {
                        if (auto self = weak.lock()) self->OnIndicatorPropertyChanged(sender, e);
                      });
  if (auto existing = ctx->PeerAs<proxy::KRTechnicalIndicator>(indicator)) return existing;
  return std::dynamic_pointer_cast<proxy::KRTechnicalIndicator>(
      CreateNativeIndicator(*ctx, *indicator));
}

std::int64_t ChartDataSource::ChartNumberOfDataPointsForSeriesAtIndex(
    const std::shared_ptr<proxy::KRChart>&, std::int64_t seriesIndex) {
  ChartSeries* series = SeriesAt(seriesIndex);
  // Reads the cache and generates nothing, so the count is 0 until ChartDataPointsForSeriesAtIndex
  // has filled it. The items source is tested as well: a series whose source was taken away
  // reports 0 even while old points are still cached.
  if (!series || !HasItems(*series)) return 0;
  auto it = seriesCache_.find(series);
  if (it == seriesCache_.end() || !it->second.present) return 0;
  return static_cast<std::int64_t>(it->second.points.size());
}

std::int64_t ChartDataSource::ChartNumberOfDataPointsForIndicatorAtIndex(
    const std::shared_ptr<proxy::KRChart>&, std::int64_t indicatorIndex) {
  TechnicalIndicator* indicator = IndicatorAt(indicatorIndex);
  if (!indicator || !HasItems(*indicator)) return 0;
  auto it = indicatorCache_.find(indicator);
  if (it == indicatorCache_.end() || !it->second.present) return 0;
  return static_cast<std::int64_t>(it->second.points.size());
}

std::shared_ptr<plat::ns::Array> ChartDataSource::ChartDataPointsForSeriesAtIndex(
    const std::shared_ptr<proxy::KRChart>&, std::int64_t seriesIndex) {
  ChartSeries* series = SeriesAt(seriesIndex);
  // Stays empty when the series has no items or its generation failed. The cache is still marked
  // present below, so a later point event is applied to the empty list as an edit where it fits,
  // instead of always causing a reload.
  PointList points;
  if (series && HasItems(*series)) {
    std::shared_ptr<ChartDataPointList> generated;
    // A value that cannot become a point fails the generation: the series shows no points
    // rather than stopping the engine's reload.
    RunModelCode([&] { generated = series->GenerateDataPoints(); });
    if (generated) points = BuildPoints(*generated, ShapeOfSeries(*series));
  }
  // Has to come before the cache takes the points, because the move leaves the local list without
  // them.
  auto array = BuildArray(points);
  if (series) {
    // Looked up only after the generation, which runs model code that may add or erase entries; a
    // reference taken earlier could be left dangling. The index operator also makes the entry
    // again if it was erased meanwhile.
    Cache& cache = seriesCache_[series];
    cache.present = true;
    cache.points = std::move(points);
  }
  return array;
}

std::shared_ptr<plat::ns::Array> ChartDataSource::ChartDataPointsForIndicatorAtIndex(
    const std::shared_ptr<proxy::KRChart>&, std::int64_t indicatorIndex) {
  TechnicalIndicator* indicator = IndicatorAt(indicatorIndex);
  if (!indicator) return BuildArray({});
  Cache& cache = indicatorCache_[indicator];
  // Differs from a series here: an indicator without items gets null rather than an empty array,
  // and its entry is set back to a new one, so no old points remain for a later question.
  if (!HasItems(*indicator)) {
    cache = Cache();
    return nullptr;
  }
  // The engine reloads its indicators after a point edit of a series. The items may already hold
  // edits whose point events this indicator has yet to hear (it shares the series' price list
  // and its handler runs later): built afresh, its points would take them twice. What its events
  // have brought so far is what it shows; each later event brings the rest.
  if (inSeriesEdit_ && cache.present) return BuildArray(cache.points);
  std::shared_ptr<ChartDataPointList> generated;
  RunModelCode([&] { generated = indicator->GenerateDataPoints(); });
  PointList points;
  if (generated) points = BuildPoints(*generated, Shape::Indicator);
  auto array = BuildArray(points);
  Cache& again = indicatorCache_[indicator];  // the model code may have edited the caches
  again.present = true;
  again.points = std::move(points);
  return array;
}

std::shared_ptr<proxy::KRChartDataPoint> ChartDataSource::ChartDataPointAtIndexForSeriesAtIndex(
    const std::shared_ptr<proxy::KRChart>&, std::int64_t pointIndex, std::int64_t seriesIndex) {
  ChartSeries* series = SeriesAt(seriesIndex);
  // Answers from the cache alone and gives null outside its range. This is why OnPointsChanged
  // puts a new point into the cache before it tells the engine: a question asked back during that
  // call already finds the point.
  auto it = series ? seriesCache_.find(series) : seriesCache_.end();
  if (it == seriesCache_.end() || pointIndex < 0 ||
      pointIndex >= static_cast<std::int64_t>(it->second.points.size()))
    return nullptr;
  return ToNativeDataPoint(it->second.points[static_cast<size_t>(pointIndex)],
                           static_cast<size_t>(pointIndex));
}

std::shared_ptr<proxy::KRChartDataPoint> ChartDataSource::ChartDataPointAtIndexForIndicatorAtIndex(
    const std::shared_ptr<proxy::KRChart>&, std::int64_t pointIndex, std::int64_t indicatorIndex) {
  TechnicalIndicator* indicator = IndicatorAt(indicatorIndex);
  auto it = indicator ? indicatorCache_.find(indicator) : indicatorCache_.end();
  if (it == indicatorCache_.end() || pointIndex < 0 ||
      pointIndex >= static_cast<std::int64_t>(it->second.points.size()))
    return nullptr;
  return ToNativeDataPoint(it->second.points[static_cast<size_t>(pointIndex)],
                           static_cast<size_t>(pointIndex));
}

std::shared_ptr<plat::ns::Array> ChartDataSource::BuildArray(const PointList& points) const {
  auto array = std::make_shared<proxy::KRChartMutableArray>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    const plat::ns::Value x = XAt(p.x, i);
    // The prices are plain doubles, so the compiler cannot catch a swapped pair: they go in as
    // open, high, low, close, and a range as high before low. ToNativeDataPoint follows the same
    // order, and the two have to stay in step.
    switch (p.shape) {
      case Shape::Xy:
        array->AddXValueAndYValue(x, p.y);
        break;
      case Shape::Bubble:
        array->AddXValueYValueAndSize(x, p.y, p.size);
        break;
      case Shape::Financial:
        array->AddXValueOpenHighLowAndClose(x, p.open, p.high, p.low, p.close);
        break;
      case Shape::Range:
        array->AddXValueHighAndLow(x, p.high, p.low);
        break;
      case Shape::Indicator:
        array->AddXValueOpenHighLowCloseAndVolume(x, p.open, p.high, p.low, p.close, p.volume);
        break;
      // Generated points never have this shape; a point replaced or edited in place does. It
      // arrives here when an indicator's cached points are handed out again during a series edit.
      case Shape::Full:
        // A point with all its values is made whole and handed over as the object it is.
        if (auto engine = ArrayOf(array))
          if (auto object = PlainObjectOf(ToNativeDataPoint(p, i)))
            engine->addObject(plat::ns::Value::object(std::move(object)));
        break;
    }
  }
  return ArrayOf(array);
}

std::shared_ptr<proxy::KRChartDataPoint> ChartDataSource::ToNativeDataPoint(const Point& p,
                                                                            std::size_t index) {
  // The index has to be the point's position in the cache, the same one BuildArray uses. A nil x
  // at position 4 then becomes 4.0 both in the array and in the single point.
  const plat::ns::Value x = XAt(p.x, index);
  switch (p.shape) {
    case Shape::Xy:
      return std::make_shared<proxy::KRChartDataPoint>(x, Number(p.y));
    case Shape::Bubble:
      return std::make_shared<proxy::KRChartDataPoint>(x, Number(p.y), Number(p.size));
    case Shape::Financial:
      return std::make_shared<proxy::KRChartDataPoint>(x, Number(p.open), Number(p.high),
                                                       Number(p.low), Number(p.close));
    case Shape::Range:
      return proxy::KRChartDataPoint::WithXValueHighAndLow(x, Number(p.high), Number(p.low));
    case Shape::Indicator:
      return std::make_shared<proxy::KRChartDataPoint>(
          x, Number(p.open), Number(p.high), Number(p.low), Number(p.close), Number(p.volume));
    // The constructors used above take only part of the values, so all eight are set one by one.
    // The point then fits whatever kind of series or indicator it was edited in.
    case Shape::Full: {
      auto point = std::make_shared<proxy::KRChartDataPoint>();
      point->SetXValue(x);
      point->SetYValue(Number(p.y));
      point->SetSize(Number(p.size));
      point->SetHigh(Number(p.high));
      point->SetLow(Number(p.low));
      point->SetOpen(Number(p.open));
      point->SetClose(Number(p.close));
      point->SetVolume(Number(p.volume));
      return point;
    }
  }
  // Reached only for a shape that none of the cases above names.
  return nullptr;
}

// --- Model changes -------------------------------------------------------------------------

void ChartDataSource::ReloadElement(xf::RefObject& model) {
  auto ctx = ctx_.lock();
  if (!ctx) return;
  // A reload asked for here wants the points built afresh, even inside a series' edit.
  FlagScope fresh(inSeriesEdit_, false);
  // The indicator lookup is tried only when no series peer is found. An element with neither has
  // nothing in the engine to reload; its points are generated when the engine first asks for them.
  if (auto series = ctx->PeerAs<proxy::KRSeries>(&model)) {
    ++elementReloads_;
    series->ReloadData();
  } else if (auto indicator = ctx->PeerAs<proxy::KRTechnicalIndicator>(&model)) {
    ++elementReloads_;
    indicator->ReloadData();
  }
}

void ChartDataSource::ReloadChart() {
  auto ctx = ctx_.lock();
  if (!ctx || !ctx->NativeChart()) return;
  // Cleared for the same reason as in ReloadElement: with the flag left set, the indicators would
  // be answered from their cached points during this reload.
  FlagScope fresh(inSeriesEdit_, false);
  // Counts only reloads that are really sent, since a missing context or native chart has already
  // returned above.
  ++chartReloads_;
  ctx->NativeChart()->ReloadData();
}

void ChartDataSource::OnSeriesCollectionChanged(
    const xf::NotifyCollectionChangedEventArgs& change) {
  using Action = xf::NotifyCollectionChangedAction;
  auto add = [&](const std::shared_ptr<ChartSeries>& s) {
    if (!s) return;
    seriesCache_.try_emplace(s.get());
    SubscribeSeries(*s);
  };
  // A series listed more than once keeps its cache and handlers while a copy is left.
  auto remove = [&](const std::shared_ptr<ChartSeries>& s) {
    if (!s || StillListed(series_, *s)) return;
    seriesCache_.erase(s.get());
    UnsubscribeSeries(*s);
  };
  // The collection has already changed when this runs, and remove relies on that: StillListed
  // looks at the new contents to see whether a copy is left.
  switch (change.Action()) {
    case Action::Add:
      for (const auto& s : ItemsOf<ChartSeries>(change.NewItems()))
        add(s);
      break;
    case Action::Remove:
      for (const auto& s : ItemsOf<ChartSeries>(change.OldItems()))
        remove(s);
      break;
    case Action::Replace:
      remove(ItemAt<ChartSeries>(change.OldItems(), 0));
      add(ItemAt<ChartSeries>(change.NewItems(), 0));
      break;
    // A move changes no membership, so caches and handlers stay as they are. The reload at the end
    // lets the engine ask for the series in their new order.
    case Action::Move:
      break;
    case Action::Reset: {
      // What the collection held before its clear: the chart's mirror, which the reset left.
      auto chart = ctx_.lock() ? ctx_.lock()->Chart() : nullptr;
      bool emptied = false;
      if (chart && chart->SeriesMirror()) {
        for (const auto& s : std::vector(chart->SeriesMirror()->Items())) {
          if (!s) continue;
          // The whole cache is cleared once, at the first mirrored series that has an entry; the
          // others lose only their handlers. This has to happen before the current series are
          // added below, whose new entries would otherwise be wiped out.
          if (!emptied && seriesCache_.count(s.get())) {
            seriesCache_.clear();
            emptied = true;
          }
          UnsubscribeSeries(*s);
        }
      }
      // Whatever the collection holds now is observed afresh.
      // The mirror is left by the reset; it now follows the collection as it is.
      if (chart && chart->SeriesMirror()) {
        // Refilled from the collection so that the next reset again finds here what was held
        // before it. The unsubscribing loop above needs the old contents and therefore has to run
        // first.
        chart->SeriesMirror()->Clear();
        if (series_)
          for (const auto& s : series_->Items())
            chart->SeriesMirror()->Add(s);
      }
      if (series_)
        for (const auto& s : std::vector(series_->Items()))
          add(s);
      break;
    }
  }
  // Comes last for every action, because the engine's questions during the reload have to meet
  // caches and handlers that already match the collection.
  ReloadChart();
}

// Runs the same course as OnSeriesCollectionChanged over the indicators' own cache and mirror,
// with the same need to unsubscribe the mirrored elements before the mirror is refilled.
void ChartDataSource::OnIndicatorCollectionChanged(
    const xf::NotifyCollectionChangedEventArgs& change) {
  using Action = xf::NotifyCollectionChangedAction;
  auto add = [&](const std::shared_ptr<TechnicalIndicator>& i) {
    if (!i) return;
    indicatorCache_.try_emplace(i.get());
    SubscribeIndicator(*i);
  };
  auto remove = [&](const std::shared_ptr<TechnicalIndicator>& i) {
    if (!i || StillListed(indicators_, *i)) return;
    indicatorCache_.erase(i.get());
    UnsubscribeIndicator(*i);
  };
  switch (change.Action()) {
    case Action::Add:
      for (const auto& i : ItemsOf<TechnicalIndicator>(change.NewItems()))
        add(i);
      break;
    case Action::Remove:
      for (const auto& i : ItemsOf<TechnicalIndicator>(change.OldItems()))
        remove(i);
      break;
    case Action::Replace:
      remove(ItemAt<TechnicalIndicator>(change.OldItems(), 0));
      add(ItemAt<TechnicalIndicator>(change.NewItems(), 0));
      break;
    case Action::Move:
      break;
    case Action::Reset: {
      auto chart = ctx_.lock() ? ctx_.lock()->Chart() : nullptr;
      bool emptied = false;
      // The mirror is the only place that still names the indicators from before the reset, as the
      // event is not asked for its items here. Without a mirror, the old handlers and entries stay
      // and only the current indicators are added.
      if (chart && chart->TechnicalIndicatorsMirror()) {
        for (const auto& i : std::vector(chart->TechnicalIndicatorsMirror()->Items())) {
          if (!i) continue;
          if (!emptied && indicatorCache_.count(i.get())) {
            indicatorCache_.clear();
            emptied = true;
          }
          UnsubscribeIndicator(*i);
        }
      }
      // The mirror is left by the reset; it now follows the collection as it is.
      if (chart && chart->TechnicalIndicatorsMirror()) {
        chart->TechnicalIndicatorsMirror()->Clear();
        if (indicators_)
          for (const auto& i : indicators_->Items())
            chart->TechnicalIndicatorsMirror()->Add(i);
      }
      if (indicators_)
        for (const auto& i : std::vector(indicators_->Items()))
          add(i);
      break;
    }
  }
  ReloadChart();
}

// Carries an edit to the engine point by point where it can. A report whose indexes or counts do
// not fit the cached points falls back to ReloadElement, which has the points generated anew from
// the model.
void ChartDataSource::OnPointsChanged(xf::RefObject& sender, DataPointsChangedArgs& args,
                                      bool indicator) {
  auto ctx = ctx_.lock();
  if (!ctx) return;
  CacheMap& caches = indicator ? indicatorCache_ : seriesCache_;
  auto it = caches.find(&sender);
  if (it == caches.end()) return;  // not one of ours
  Cache& cache = it->second;
  // Without a cached array the engine has not asked yet, or the array is lost: the next
  // question gets the whole series.
  if (!cache.present) return ReloadElement(sender);

  // The dereferenced cast relies on the lookup above: the keys of seriesCache_ are series, so a
  // sender found there is a ChartSeries.
  const Shape shape =
      indicator
          ? Shape::Indicator
          : ShapeOfSeries(static_cast<const ChartSeries&>(*dynamic_cast<ChartSeries*>(&sender)));
  auto& points = cache.points;
  auto chart = ctx->NativeChart();
  // Asked at each step: the engine's answer to an earlier one may have run model code that
  // changed the collections. An element the engine does not list hears nothing; its cache keeps
  // in step for the engine's next reload.
  auto engineIndex = [&] {
    return indicator ? EngineIndexOfIndicator(sender) : EngineIndexOfSeries(sender);
  };
  // Into the cache as it stands: the engine's answer to an earlier step may have run model code
  // (a range handler) that let the series go and took it back with a new cache.
  auto insert = [&](PointList& into, int index, const ChartDataPoint& point) {
    into.insert(into.begin() + index, ToCachedPoint(point, shape));
    const std::int64_t k = chart ? engineIndex() : -1;
    if (k < 0) return;
    if (indicator) {
      chart->InsertDataPointAtIndexInIndicatorAtIndex(index, k);
    } else {
      // Set for series only. If the engine reloads its indicators within this call,
      // ChartDataPointsForIndicatorAtIndex answers with their cached points, and each indicator's
      // own event brings the edit later.
      FlagScope edit(inSeriesEdit_, true);
      chart->InsertDataPointAtIndexInSeriesAtIndex(index, k);
    }
  };
  // Works in the reverse order of insert: the engine is told while the cache still holds the
  // point, and only then is the point erased. When the engine does not list the element, only the
  // cache changes.
  auto removeAt = [&](int index) {
    if (const std::int64_t k = chart ? engineIndex() : -1; k >= 0) {
      if (indicator) {
        chart->RemoveDataPointAtIndexInIndicatorAtIndex(index, k);
      } else {
        FlagScope edit(inSeriesEdit_, true);
        chart->RemoveDataPointAtIndexInSeriesAtIndex(index, k);
      }
    }
    // The engine's answer may have rebuilt the cache; look again.
    auto again = caches.find(&sender);
    if (again != caches.end() && index < static_cast<int>(again->second.points.size()))
      again->second.points.erase(again->second.points.begin() + index);
  };
  const int size = static_cast<int>(points.size());
  const int newIndex = args.NewStartingIndex;
  const int oldIndex = args.OldStartingIndex;
  std::vector<std::shared_ptr<ChartDataPoint>> newPoints;
  // Nulls are dropped before the counts are tested below, so a replace or move that brings only a
  // null point ends in a reload.
  for (const auto& p : args.NewPoints)
    if (p) newPoints.push_back(p);
  switch (args.Action()) {
    case 0: {  // add: the points go in one after the other from the reported index
      // An index equal to size is allowed and appends: with 4 cached points, 4 is accepted and 5
      // reloads the element.
      if (newIndex < 0 || newIndex > size) return ReloadElement(sender);
      for (size_t j = 0; j < newPoints.size(); ++j) {
        // Two points reported at index 3 go to 3 and then 4. The entry is looked up for each,
        // since telling the engine about the first may have changed the caches; if it is gone or
        // no longer present, the remaining points are dropped.
        auto live = caches.find(&sender);
        if (live == caches.end() || !live->second.present) return;
        auto& livePoints = live->second.points;
        const int at = newIndex + static_cast<int>(j);
        if (at > static_cast<int>(livePoints.size())) return ReloadElement(sender);
        insert(livePoints, at, *newPoints[j]);
      }
      break;
    }
    case 1:  // remove: the model names the removed points only when there are several
      if (args.OldPoints.size() > 1 || oldIndex < 0 || oldIndex >= size)
        return ReloadElement(sender);
      removeAt(oldIndex);
      break;
    case 2:  // replace
      // Here the index has to be below size, because there must be a point to overwrite; a
      // position that an add would accept as an append reloads the element instead.
      if (newPoints.size() != 1 || args.OldPoints.size() > 1 || newIndex < 0 || newIndex >= size)
        return ReloadElement(sender);
      // Stored with all its values and before the reload, so the cache already shows the new point
      // if the engine asks for it ahead of the new array.
      points[static_cast<size_t>(newIndex)] = ToCachedPoint(*newPoints[0], Shape::Full);
      ReloadElement(sender);
      break;
    case 3:  // move: out of the old place, into the new one
      if (newPoints.size() != 1 || oldIndex < 0 || oldIndex >= size || newIndex < 0 ||
          newIndex >= size)
        return ReloadElement(sender);
      // With 4 points, a move from 0 to 3 first leaves 3 points, and inserting at 3 then appends.
      // The new index thus counts in the list without the moved point, which is why it may equal
      // the live size in the check below.
      removeAt(oldIndex);
      {
        auto live = caches.find(&sender);
        if (live == caches.end() || !live->second.present ||
            newIndex > static_cast<int>(live->second.points.size()))
          return ReloadElement(sender);
        insert(live->second.points, newIndex, *newPoints[0]);
      }
      break;
    case 4:  // reset
      // Emptied ahead of the reload, so that a count asked for before the new array reports 0 and
      // not the old points.
      points.clear();
      ReloadElement(sender);
      break;
    // An action outside 0 to 4 changes neither the cache nor the engine.
    default:
      break;
  }
}

void ChartDataSource::OnPointChanged(xf::RefObject& sender, DataPointChangedArgs& args,
                                     bool indicator) {
  CacheMap& caches = indicator ? indicatorCache_ : seriesCache_;
  auto it = caches.find(&sender);
  if (it == caches.end()) return;
  Cache& cache = it->second;
  // Without a cached list, a point or a fitting index there is no place to put the change, so the
  // element is reloaded as a whole.
  if (!cache.present || !args.DataPoint || args.Index < 0 ||
      args.Index >= static_cast<int>(cache.points.size()))
    return ReloadElement(sender);
  // The cache is corrected first and the reload follows. The reload clears inSeriesEdit_, so an
  // indicator is generated anew and not answered from this cache.
  cache.points[static_cast<size_t>(args.Index)] = ToCachedPoint(*args.DataPoint, Shape::Full);
  ReloadElement(sender);
}

void ChartDataSource::AddTooltipHelperIfNeeded() {
  auto ctx = ctx_.lock();
  if (!ctx || !ctx->NativeChart() || !Hooks().createTooltipHelper) return;
  // One tooltip behaviour serves the whole chart, so nothing is added when the chart already has
  // one, whoever put it there.
  for (const auto& behavior : ctx->NativeChart()->Behaviors())
    if (std::dynamic_pointer_cast<proxy::KRChartTooltipBehavior>(behavior)) return;
  if (auto helper =
          std::dynamic_pointer_cast<proxy::KRChartBehavior>(Hooks().createTooltipHelper(*ctx)))
    ctx->NativeChart()->AddChartBehavior(helper);
}

void ChartDataSource::OnSeriesPropertyChanged(xf::RefObject& sender,
                                              const xf::PropertyChangedEventArgs& e) {
  auto* series = dynamic_cast<ChartSeries*>(&sender);
  auto ctx = ctx_.lock();
  if (!series || !ctx) return;
  const std::string& name = e.PropertyName();
  // Data names are tested first and end the handling: the points are generated again, and the
  // mapping does not hear of the change.
  if (IsDataNameOfSeries(*series, name)) return ReloadElement(*series);
  // The helper is added before the peer's tooltip is switched on, so it is in place by then.
  // Switching the tooltip off leaves the helper on the chart, where other series may still use it.
  if (name == ChartSeries::EnableTooltipProperty.PropertyName()) {
    if (series->EnableTooltip()) AddTooltipHelperIfNeeded();
    if (auto native = ctx->PeerAs<proxy::KRSeries>(series))
      native->SetEnableTooltip(series->EnableTooltip());
    return;
  }
  DispatchSeriesPropertyChange(*ctx, *series, name);
}

void ChartDataSource::OnIndicatorPropertyChanged(xf::RefObject& sender,
                                                 const xf::PropertyChangedEventArgs& e) {
  auto* indicator = dynamic_cast<TechnicalIndicator*>(&sender);
  auto ctx = ctx_.lock();
  if (!indicator || !ctx) return;
  // The same split as for series: a path or source change reloads the points, and other names go
  // to the mapping. There is no tooltip case here.
  if (IsDataNameOfIndicator(*indicator, e.PropertyName())) return ReloadElement(*indicator);
  DispatchIndicatorPropertyChange(*ctx, *indicator, e.PropertyName());
}

// Tells an empty list from a missing one: 0 means the points were cached and there are none, while
// -1 means there is no entry or no cached list yet. The series map is searched first, and an entry
// found there settles the answer.
int ChartDataSource::CachedPointCount(const xf::RefObject* model) const {
  for (const CacheMap* map : {&seriesCache_, &indicatorCache_}) {
    auto it = map->find(model);
    if (it != map->end())
      return it->second.present ? static_cast<int>(it->second.points.size()) : -1;
  }
  return -1;
}

// True as soon as an entry exists, even before its points are cached, when CachedPointCount still
// gives -1.
bool ChartDataSource::HasCacheKey(const xf::RefObject* model) const {
  return seriesCache_.count(model) || indicatorCache_.count(model);
}

}  // namespace Kestrune::KrChart::XForms::iOS
