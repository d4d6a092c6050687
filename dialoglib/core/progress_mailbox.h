#pragma once
// Progress reports from any thread, coalesced for the dialog thread. A host may report far
// faster than the wizard can draw (and a thread's message queue holds only so many messages), so
// each report only raises the kept values, and the dialog thread is woken at most once while a
// wake-up is pending. The wizard then applies everything reported since it last looked as one
// report would have been applied, so the bar still only rises and glides as reported.
#include <atomic>
#include <cstdint>

namespace dialoglib {

// What the reports since the last look add up to.
struct ProgressBatch {
  static constexpr int32_t kNone = INT32_MIN;

  uint32_t reports = 0;             // 0: nothing new (a late wake-up); the rest is then kNone
  int32_t position = kNone;         // the highest position reported
  int32_t target = kNone;           // the highest target of the reports that asked for a glide
  int32_t latestPosition = kNone;   // the latest report as it came
  int32_t latestTarget = kNone;

  // Whether, after the glide the reports stopped, it runs again: the latest report asks for a
  // glide toward the highest target, and that target is above currentTarget. (Reports taken
  // together are read as in one order; a target repeated within them counts as raised once.)
  bool RestartsGlide(int32_t currentTarget) const {
    return reports > 0 && latestTarget > latestPosition && latestTarget == target && target > currentTarget;
  }
};

class ProgressMailbox {
 public:
  // Keeps a report. True when the caller is to wake the dialog thread; false when a wake-up is
  // already on its way, which takes this report along.
  bool Put(int32_t position, int32_t target);
  // The wake-up the caller was told to send could not be sent: the next report sends one again.
  void WakeFailed();
  // On the dialog thread: everything reported since the last Take, which the next report's
  // wake-up no longer covers.
  ProgressBatch Take();
  // Forgets every report, for a dialog that starts or ends.
  void Clear();

 private:
  std::atomic<int32_t> highestPosition_{ProgressBatch::kNone};
  std::atomic<int32_t> highestTarget_{ProgressBatch::kNone};
  std::atomic<uint64_t> latest_{0};  // position in the high half, target in the low half
  std::atomic<uint32_t> reports_{0};
  std::atomic<bool> wakePending_{false};
};

}  // namespace dialoglib
