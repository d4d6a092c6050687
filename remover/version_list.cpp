#include "remover/version_list.h"

#include <cstdlib>

namespace remover {

namespace {

// Grows a malloc'd array to hold at least `needed` elements; false when memory runs out, with
// the old array untouched.
template <typename T>
bool Grow(T*& items, size_t& capacity, size_t needed) {
  if (needed <= capacity) {
    return true;
  }
  size_t next = capacity < 16 ? 16 : capacity * 2;
  if (next < needed) {
    next = needed;
  }
  void* moved = std::realloc(items, next * sizeof(T));
  if (moved == nullptr) {
    return false;
  }
  items = static_cast<T*>(moved);
  capacity = next;
  return true;
}

}  // namespace

VersionList::~VersionList() {
  std::free(chars_);
  std::free(starts_);
}

bool VersionList::Add(std::wstring_view name) {
  if (!Grow(chars_, charCapacity_, charCount_ + name.size() + 1) ||
      !Grow(starts_, startCapacity_, count_ + 1)) {
    return false;
  }
  starts_[count_++] = charCount_;
  for (const wchar_t c : name) {
    chars_[charCount_++] = c;
  }
  chars_[charCount_++] = L'\0';
  return true;
}

std::wstring_view VersionList::Name(size_t index) const {
  const size_t end = index + 1 < count_ ? starts_[index + 1] : charCount_;
  return std::wstring_view(chars_ + starts_[index], end - starts_[index] - 1);
}

}  // namespace remover
