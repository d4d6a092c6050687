// Progress reports coalesced from any thread for the dialog thread.
#include "dialoglib/core/progress_mailbox.h"

namespace dialoglib {

namespace {

void RaiseTo(std::atomic<int32_t>& value, int32_t candidate) {
  int32_t now = value.load();
  while (candidate > now && !value.compare_exchange_weak(now, candidate)) {
  }
}

uint64_t Pack(int32_t position, int32_t target) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(position)) << 32) | static_cast<uint32_t>(target);
}

}  // namespace

// The fields are written in this order and read by Take in the reverse one: a report whose
// count Take sees is seen whole; one that races with Take may leave part of itself behind, which
// the next wake-up (the report's own, since Take cleared the pending one first) then brings.
bool ProgressMailbox::Put(int32_t position, int32_t target) {
  RaiseTo(highestPosition_, position);
  if (target > position) RaiseTo(highestTarget_, target);
  latest_.store(Pack(position, target));
  reports_.fetch_add(1);
  return !wakePending_.exchange(true);
}

void ProgressMailbox::WakeFailed() { wakePending_.store(false); }

ProgressBatch ProgressMailbox::Take() {
  wakePending_.store(false);
  ProgressBatch batch;
  batch.reports = reports_.exchange(0);
  if (batch.reports == 0) return batch;
  uint64_t latest = latest_.load();
  batch.latestPosition = static_cast<int32_t>(static_cast<uint32_t>(latest >> 32));
  batch.latestTarget = static_cast<int32_t>(static_cast<uint32_t>(latest));
  batch.target = highestTarget_.exchange(ProgressBatch::kNone);
  batch.position = highestPosition_.exchange(ProgressBatch::kNone);
  return batch;
}

void ProgressMailbox::Clear() {
  reports_.store(0);
  highestTarget_.store(ProgressBatch::kNone);
  highestPosition_.store(ProgressBatch::kNone);
  wakePending_.store(false);
}

}  // namespace dialoglib
