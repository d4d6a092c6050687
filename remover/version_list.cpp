#include "remover/version_list.h"

#include <cstdlib>

#include "remover/version_name.h"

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

void VersionList::SortNewestFirst() {
  // Reversed first, so the stable insertion sort below keeps later-listed names ahead among
  // equal versions. A launcher folder holds a handful of versions: quadratic time is nothing.
  for (size_t i = 0, j = count_; i + 1 < j; ++i) {
    const size_t swapped = starts_[i];
    starts_[i] = starts_[--j];
    starts_[j] = swapped;
  }
  for (size_t i = 1; i < count_; ++i) {
    const size_t moving = starts_[i];
    const std::wstring_view name(chars_ + moving);
    size_t j = i;
    while (j > 0 && CompareVersionNames(std::wstring_view(chars_ + starts_[j - 1]), name) < 0) {
      starts_[j] = starts_[j - 1];
      --j;
    }
    starts_[j] = moving;
  }
}

std::wstring_view VersionList::Name(size_t index) const {
  // Found by its terminating zero, not by where the next name starts: sorting reorders the starts.
  return std::wstring_view(chars_ + starts_[index]);
}

}  // namespace remover
