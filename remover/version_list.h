#pragma once
// The names of the version folders, in listing order until sorted newest first, kept in one
// growing block of memory (the launcher uses no allocating container of the C++ library, so it
// stays small).
#include <cstddef>
#include <string_view>

namespace remover {

class VersionList {
 public:
  VersionList() = default;
  VersionList(const VersionList&) = delete;
  VersionList& operator=(const VersionList&) = delete;
  ~VersionList();

  // Appends a copy of the name (a file name: it holds no zero); false when memory runs out, and
  // the list stays as it was.
  bool Add(std::wstring_view name);

  // Puts the newest version first, by CompareVersionNames; of two names for the same version
  // ("1.0.0.10" and "1.0.0.010") the one listed later comes first. Every name must be a version
  // name.
  void SortNewestFirst();

  size_t Count() const { return count_; }
  // The index-th name in the list's order, zero-terminated in the list's memory.
  std::wstring_view Name(size_t index) const;

 private:
  wchar_t* chars_ = nullptr;   // the names one after the other, each with its terminating zero
  size_t charCount_ = 0;
  size_t charCapacity_ = 0;
  size_t* starts_ = nullptr;   // where each name begins in chars_, in the list's order
  size_t count_ = 0;
  size_t startCapacity_ = 0;
};

}  // namespace remover
