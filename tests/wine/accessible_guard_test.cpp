// The accessibility objects under out of memory: every allocation a COM method makes (the
// snapshot, a child's object) fails in turn, and the method answers with a failure code instead
// of letting the exception run into its COM caller.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <cstdlib>
#include <functional>
#include <new>

#include "kit/win/accessible_object.h"
#include "kit/win/accessible_server.h"
#include "kit_window_fixture.h"

// Out of memory on demand: the program's operator new counts the allocations of one thread and
// throws std::bad_alloc at the chosen one (0: never).
namespace {
DWORD g_allocThread = 0;
long g_allocCount = 0;
long g_allocFailAt = 0;
bool g_allocFailed = false;
}  // namespace

void* operator new(std::size_t size) {
  if (g_allocFailAt != 0 && g_allocThread == ::GetCurrentThreadId() && ++g_allocCount == g_allocFailAt) {
    g_allocFailed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace kitwine;

namespace {

// Runs call with the nth allocation failing, for n = 1, 2, ... until a run meets no failure.
// Every run must give S_OK or S_FALSE (no failure met) or E_OUTOFMEMORY, and never throw.
void FailEachAllocationInTurn(const char* what, const std::function<HRESULT()>& call) {
  SCOPED_TRACE(what);
  for (long n = 1; n < 10000; ++n) {
    g_allocThread = ::GetCurrentThreadId();
    g_allocCount = 0;
    g_allocFailed = false;
    g_allocFailAt = n;
    HRESULT hr = E_UNEXPECTED;
    bool threw = false;
    try {
      hr = call();
    } catch (...) {
      threw = true;
    }
    g_allocFailAt = 0;
    ASSERT_FALSE(threw) << "an exception left the method at allocation " << n;
    if (!g_allocFailed) {
      EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
      return;
    }
    EXPECT_EQ(hr, E_OUTOFMEMORY) << "allocation " << n;
  }
  ADD_FAILURE() << "the call never ran without a failure";
}

class AccessibleGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = Open(window);
    ASSERT_NE(hwnd, nullptr);
    server = std::make_unique<kit::AccessibleServer>(hwnd, window.Manager());
    IDispatch* dispatch = server->ObjectFor(0);
    ASSERT_EQ(dispatch->QueryInterface(kit::kIidAccessible, reinterpret_cast<void**>(&root)), S_OK);
    dispatch->Release();
  }
  void TearDown() override {
    if (root) root->Release();
    server.reset();
    CloseAndPump(window);
  }

  FixtureWindow window{L"paint.xml"};
  HWND hwnd = nullptr;
  std::unique_ptr<kit::AccessibleServer> server;
  IAccessible* root = nullptr;
};

VARIANT Child(long id) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

TEST_F(AccessibleGuard, OutOfMemoryBecomesAFailureCode) {
  FailEachAllocationInTurn("get_accName", [&] {
    BSTR name = nullptr;
    HRESULT hr = root->get_accName(Child(CHILDID_SELF), &name);
    ::SysFreeString(name);
    return hr;
  });
  FailEachAllocationInTurn("get_accChildCount", [&] {
    long count = 0;
    return root->get_accChildCount(&count);
  });
  FailEachAllocationInTurn("get_accChild (a new object)", [&] {
    IDispatch* child = nullptr;
    HRESULT hr = root->get_accChild(Child(1), &child);
    if (child) child->Release();
    return hr;
  });
  FailEachAllocationInTurn("accNavigate", [&] {
    VARIANT end;
    HRESULT hr = root->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &end);
    ::VariantClear(&end);
    return hr;
  });
  FailEachAllocationInTurn("accHitTest", [&] {
    POINT p{120, 20};
    ::ClientToScreen(hwnd, &p);
    VARIANT at;
    HRESULT hr = root->accHitTest(p.x, p.y, &at);
    ::VariantClear(&at);
    return hr;
  });
  FailEachAllocationInTurn("get_accRole", [&] {
    VARIANT role;
    return root->get_accRole(Child(CHILDID_SELF), &role);
  });
  FailEachAllocationInTurn("accLocation", [&] {
    long l, t, w, h;
    return root->accLocation(&l, &t, &w, &h, Child(1));
  });

  // Afterwards everything answers as before.
  long count = 0;
  EXPECT_EQ(root->get_accChildCount(&count), S_OK);
  EXPECT_GT(count, 0);
}

// WM_GETOBJECT out of memory: the system answers for the client area, and the window stays.
TEST_F(AccessibleGuard, OutOfMemoryForTheClientObjectLeavesTheWindowOpen) {
  kit::AccessibleServer fresh(hwnd, window.Manager());
  g_allocThread = ::GetCurrentThreadId();
  g_allocCount = 0;
  g_allocFailAt = 1;
  LRESULT result = 0;
  bool answered = true;
  bool threw = false;
  try {
    answered = fresh.OnGetObject(0, static_cast<LPARAM>(OBJID_CLIENT), result);
  } catch (...) {
    threw = true;
  }
  g_allocFailAt = 0;
  EXPECT_FALSE(threw);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(::IsWindow(hwnd));
}

}  // namespace
