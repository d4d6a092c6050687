/*
 * Runs one function on a plain system thread, or inline in Wait when no thread was made, and
 * carries any exception back: Run stores it, and Wait joins, clears the state and rethrows.
 */
#include "kit/win/background_task.h"

#include <utility>

namespace kit {

BackgroundTask::~BackgroundTask() { Join(); }

void BackgroundTask::Start(std::function<void()> work) noexcept {
  // A second Start while work is pending is ignored.
  if (pending_) return;
  work_ = std::move(work);
  pending_ = true;
  // Without a thread (out of threads or memory) Wait runs the work on the waiting thread.
  thread_ = ::CreateThread(nullptr, 0, &BackgroundTask::ThreadMain, this, 0, nullptr);
}

void BackgroundTask::Wait() {
  if (!pending_) return;
  if (thread_ != nullptr) {
    Join();
  } else {
    Run();
  }
  pending_ = false;
  work_ = nullptr;
  // exchange clears failure_ first, so it is thrown once.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

DWORD WINAPI BackgroundTask::ThreadMain(void* task) {
  static_cast<BackgroundTask*>(task)->Run();
  return 0;
}

void BackgroundTask::Run() noexcept {
  try {
    work_();
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void BackgroundTask::Join() noexcept {
  if (thread_ == nullptr) return;
  ::WaitForSingleObject(thread_, INFINITE);
  ::CloseHandle(thread_);
  thread_ = nullptr;
}

}  // namespace kit
