#pragma once
// The names of the version folders in listing order, kept in one growing block of memory
// (the launcher uses no allocating container of the C++ library, so it stays small).
#include <cstddef>
#include <string_view>

namespace remover {

class VersionList {
 public:
  VersionList() = default;
  VersionList(const VersionList&) = delete;
  VersionList& operator=(const VersionList&) = delete;
  ~VersionList();

  // Appends a copy of the name; false when memory runs out, and the list stays as it was.
  bool Add(std::wstring_view name);

  size_t Count() const { return count_; }
  // The index-th name added, zero-terminated in the list's memory.
  std::wstring_view Name(size_t index) const;

 private:
  wchar_t* chars_ = nullptr;   // the names one after the other, each with its terminating zero
  size_t charCount_ = 0;
  size_t charCapacity_ = 0;
  size_t* starts_ = nullptr;   // where each name begins in chars_
  size_t count_ = 0;
  size_t startCapacity_ = 0;
};

}  // namespace remover
