// Deferred default actions: what a reader asks for through accDoDefaultAction runs as a click,
// and the registered message that carries it, posted by anyone else, does nothing.
#include <gtest/gtest.h>

#include <oleacc.h>

#include "kit/win/accessible_object.h"
#include "kit_window_fixture.h"

using namespace kitwine;

namespace {

using AccessibleFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

class AccessibleAction : public ::testing::Test {
 protected:
  void SetUp() override {
    ::CoInitialize(nullptr);
    hwnd = Open(window);
    ASSERT_NE(hwnd, nullptr);
    oleacc = ::LoadLibraryW(L"oleacc.dll");
    ASSERT_NE(oleacc, nullptr);
  }
  void TearDown() override {
    CloseAndPump(window);
    if (oleacc != nullptr) ::FreeLibrary(oleacc);
    ::CoUninitialize();
  }

  // The window's client object, as a reader gets it.
  IAccessible* ClientObject() {
    auto fromWindow = reinterpret_cast<AccessibleFromWindowFn>(
        reinterpret_cast<void*>(::GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    IAccessible* object = nullptr;
    if (fromWindow == nullptr ||
        FAILED(fromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), kit::kIidAccessible, reinterpret_cast<void**>(&object))))
      return nullptr;
    return object;
  }

  FixtureWindow window{L"paint.xml"};
  HWND hwnd = nullptr;
  HMODULE oleacc = nullptr;
};

TEST_F(AccessibleAction, OnlyTheWindowsOwnDeferredActionRuns) {
  // Anyone on the desktop can post the registered message with any element id, without the
  // window's token or with a guess at it: nothing acts.
  const UINT message = ::RegisterWindowMessageW(L"kit.AccessibleDefaultAction");
  for (WPARAM id = 0; id < 64; ++id) {
    for (LPARAM forged : {LPARAM{0}, LPARAM{1}, LPARAM{-1}}) ::PostMessageW(hwnd, message, id, forged);
  }
  Pump(200);
  EXPECT_TRUE(window.events.empty()) << "a forged message pressed a button";

  // A reader's accDoDefaultAction on the button still clicks it, once the call has returned.
  IAccessible* client = ClientObject();
  ASSERT_NE(client, nullptr);
  POINT center{120, 20};
  ::ClientToScreen(hwnd, &center);
  VARIANT hit;
  ::VariantInit(&hit);
  ASSERT_EQ(client->accHitTest(center.x, center.y, &hit), S_OK);
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  HRESULT acted = E_FAIL;
  if (hit.vt == VT_DISPATCH) {
    IAccessible* button = nullptr;
    ASSERT_EQ(hit.pdispVal->QueryInterface(kit::kIidAccessible, reinterpret_cast<void**>(&button)), S_OK);
    acted = button->accDoDefaultAction(self);
    button->Release();
  } else {
    ASSERT_EQ(hit.vt, VT_I4);
    acted = client->accDoDefaultAction(hit);
  }
  ::VariantClear(&hit);
  client->Release();
  EXPECT_EQ(acted, S_OK);
  Pump(200);
  EXPECT_EQ(window.events, (std::vector<std::wstring>{L"click:btn"}));
}

}  // namespace
