#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/KRLargeStorage.h"
#include "engine/series/KRChartSegment.h"

namespace kr {

// Segments of one class made together in one allocation, for a series that makes one segment per
// point: a million segments then cost a single allocation rather than a million, and no control
// block of their own. Every segment is handed out as a pointer sharing the block's owner, so the
// block lives while any of its segments is held, and the segment's weak_from_this answers through
// that owner.
class KRSegmentBlock {
 public:
  KRSegmentBlock(const KRSegmentBlock&) = delete;
  KRSegmentBlock& operator=(const KRSegmentBlock&) = delete;
  virtual ~KRSegmentBlock() = default;

  // The owner of the block while any of its segments is held; none once the last is gone.
  std::shared_ptr<void> owner() const { return self_.lock(); }
  // How many copies of the settings the block keeps for its segments.
  std::size_t settingsCopyCount() const { return sharedCopies_.size(); }

 protected:
  KRSegmentBlock() = default;
  // The segment starts from the block's first copy of the settings (every setting at its
  // default), or, when its constructor set some, from a block copy of what it set.
  void adopt(KRChartSegment& segment) const {
    if (sharedCopies_.empty()) {
      sharedCopies_.push_back(std::make_unique<KRChartSegment::Shared>());
      sharedCopies_.back()->block = this;
    }
    if (segment.shared_) {
      sharedCopies_.emplace_back(segment.shared_);
      segment.shared_->block = this;
    } else {
      segment.shared_ = sharedCopies_.front().get();
    }
    ++segment.shared_->uses;
  }

  std::weak_ptr<void> self_;

 private:
  friend class KRChartSegment;
  // The copies of the settings the block's segments point to, and the one handed out last: a
  // series setting up its segments one by one hands most of them the same.
  mutable std::vector<std::unique_ptr<KRChartSegment::Shared>> sharedCopies_;
  mutable KRChartSegment::Shared* recentShared_ = nullptr;
  // Copies that no segment pointed to any more when they were left (one may have been taken
  // again since): reused before a new copy is made, so that recolouring a block whose segments
  // each hold their own settings, again and again, keeps the number of copies.
  mutable std::vector<KRChartSegment::Shared*> unusedShared_;
};

template <class T>
class KRSegmentArray final : public KRSegmentBlock {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

 public:
  explicit KRSegmentArray(std::size_t count) : KRSegmentArray(count, [](T&, std::size_t) {}) {}
  // Each segment is set up by `setUp(segment, i)` as soon as it is made, while its memory is
  // still at hand: a million segments are then walked once, not twice.
  template <class SetUp>
  KRSegmentArray(std::size_t count, SetUp&& setUp)
      : items_(static_cast<T*>(KRAcquireLargeStorage(count * sizeof(T)))),
        count_(0),
        capacity_(count) {
    try {
      for (; count_ < count; ++count_) {
        T& segment = *new (items_ + count_) T();
        adopt(segment);
        setUp(segment, count_);
      }
    } catch (...) {
      destroy();
      throw;
    }
  }
  ~KRSegmentArray() override { destroy(); }

  // The block with count default-made segments, each knowing its block.
  static std::shared_ptr<KRSegmentArray> make(std::size_t count) {
    auto block = std::make_shared<KRSegmentArray>(count);
    block->self_ = block;
    return block;
  }
  // The block with each segment set up by `setUp(segment, i)` as it is made.
  template <class SetUp>
  static std::shared_ptr<KRSegmentArray> make(std::size_t count, SetUp&& setUp) {
    auto block = std::make_shared<KRSegmentArray>(count, std::forward<SetUp>(setUp));
    block->self_ = block;
    return block;
  }

  std::size_t size() const { return count_; }
  T& operator[](std::size_t i) { return items_[i]; }

  // The owning pointer of segment i, sharing the block's owner.
  static std::shared_ptr<KRChartSegment> share(const std::shared_ptr<KRSegmentArray>& block,
                                               std::size_t i) {
    return std::shared_ptr<KRChartSegment>(block, &block->items_[i]);
  }

 private:
  void destroy() noexcept {
    for (std::size_t i = count_; i > 0; --i)
      items_[i - 1].~T();
    KRReleaseLargeStorage(items_, capacity_ * sizeof(T));
  }

  T* items_;
  std::size_t count_;
  std::size_t capacity_;
};

}  // namespace kr
