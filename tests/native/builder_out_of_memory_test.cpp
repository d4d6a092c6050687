// Building a layout when memory runs out part way: whatever allocation fails, the exception
// leaves the builder and every control, document and string built so far is freed. This program
// replaces the global operator new, so it is a test program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/layout_builder.h"

namespace {

// Counting is armed only around the build; gtest's own allocations are not counted.
std::atomic<bool> g_armed{false};
std::atomic<long> g_allocations{0};  // while armed
std::atomic<long> g_live{0};         // armed allocations not yet freed
std::atomic<long> g_failAt{0};       // 0: never fail

// Every block carries a word that says whether it was counted, so frees match allocations.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
  bool counted = g_armed.load(std::memory_order_relaxed);
  if (counted && ++g_allocations == g_failAt.load()) throw std::bad_alloc();
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<bool*>(block) = counted;
  if (counted) ++g_live;
  return block + kHeader;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  if (*reinterpret_cast<bool*>(block)) --g_live;
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

namespace {

// Documents by name, read without allocating anything that outlives the call.
class Documents : public kit::DocumentSource {
 public:
  kit::ReadResult Fetch(const std::wstring& name, std::string& out, std::string& error, size_t) override {
    if (name == L"item.xml") {
      out = "<R><Font id=\"2\" name=\"Item\"/><HorizontalLayout><Label text=\"x\"/><Button/></HorizontalLayout></R>";
      return kit::ReadResult::kRead;
    }
    error = "Could not find ziped file";
    return kit::ReadResult::kMissing;
  }
};

const wchar_t kLayout[] =
    L"<Window size=\"300,200\"><Font id=\"1\" name=\"A\" default=\"true\"/>"
    L"<Default name=\"Button\" value=\"width=&quot;20&quot;\"/>"
    L"<VerticalLayout name=\"root\"><TabLayout><Container><Text text=\"t\"/></Container>"
    L"<Include source=\"item.xml\" count=\"3\"/></TabLayout>"
    L"<CheckBox/><Progress/><Slider/><RichEdit/><Option/></VerticalLayout></Window>";

// Builds the layout into a tree of its own and frees everything; the tree's destruction is part
// of the count, so what the failed build left behind is what stays live.
void BuildAndFree() {
  kit::ControlTree tree;
  Documents documents;
  kit::LayoutBuilder builder;
  kit::Control* root = builder.Create(kLayout, documents, nullptr, &tree);
  if (root != nullptr) {
    tree.AttachRoot(root);
    tree.DetachRoot();
  }
}

TEST(BuilderOutOfMemory, EveryFailedAllocationFreesThePartialTree) {
  g_failAt = 0;
  g_allocations = 0;
  g_live = 0;
  g_armed = true;
  BuildAndFree();
  g_armed = false;
  const long total = g_allocations;
  ASSERT_EQ(g_live, 0) << "a build without failures must free everything";
  ASSERT_GT(total, 100) << "the layout should allocate";

  for (long failAt = 1; failAt <= total; ++failAt) {
    g_allocations = 0;
    g_live = 0;
    g_failAt = failAt;
    bool threw = false;
    g_armed = true;
    try {
      BuildAndFree();
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    g_armed = false;
    g_failAt = 0;
    EXPECT_TRUE(threw) << "allocation " << failAt;
    EXPECT_EQ(g_live, 0) << "leaked after allocation " << failAt << " of " << total << " failed";
    if (HasFailure()) break;
  }
}

}  // namespace
