#pragma once
// One piece of work run on a second thread and waited for once. What the work throws is kept and
// thrown again by Wait on the waiting thread, so a failure is handled there as if the work had
// run in place. Where no thread can be made, Wait runs the work itself.
#include <windows.h>

#include <exception>
#include <functional>

namespace kit {

class BackgroundTask {
 public:
  BackgroundTask() = default;
  // Waits for work still running; what it threw is dropped.
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Starts work (one task at a time). Never throws: without a thread the work waits for Wait.
  void Start(std::function<void()> work) noexcept;
  // Whether work was started and not yet waited for.
  bool Pending() const { return pending_; }
  // Waits until the work has ended, then throws what it threw, once. Returns at once when no
  // work is pending.
  void Wait();

 private:
  static DWORD WINAPI ThreadMain(void* task);
  void Run() noexcept;
  void Join() noexcept;

  std::function<void()> work_;
  // A plain system thread: the C runtime's thread wrapper adds its own bookkeeping, which the
  // process would hold after the thread ends.
  HANDLE thread_ = nullptr;
  std::exception_ptr failure_;
  bool pending_ = false;
};

}  // namespace kit
