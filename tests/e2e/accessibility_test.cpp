// A screen reader's view of the wizard and of the uninstall dialog: a client on the test's thread (the wizard runs on a
// dialog thread of its own, in its own COM apartment) that uses only AccessibleObjectFromWindow,
// IAccessible and an out-of-context WinEvent hook, plus Tab, Space, Enter and typed keys,
// installs from the configuration page to the finish page without a mouse click, and finds that
// keys and default actions do what the focus says and nothing under a question.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_harness.h"

using namespace e2e;
namespace wd = wizard_driver;

namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}, spelt out: an import library may carry a stub for it.
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

struct HeardEvent {
  DWORD event;
  HWND hwnd;
  LONG object;
  LONG child;
};
std::vector<HeardEvent> g_heard;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  g_heard.push_back({event, hwnd, object, child});
}

VARIANT Self() {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

VARIANT Child(LONG id) {
  VARIANT v = Self();
  v.lVal = id;
  return v;
}

std::wstring Take(BSTR text) {
  std::wstring out = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
  ::SysFreeString(text);
  return out;
}

// An element of the wizard as the client holds it: its object (child id CHILDID_SELF).
class Element {
 public:
  Element() = default;
  explicit Element(IAccessible* object) : object_(object) {}
  Element(const Element& o) : object_(o.object_) {
    if (object_) object_->AddRef();
  }
  Element& operator=(Element o) {
    std::swap(object_, o.object_);
    return *this;
  }
  ~Element() {
    if (object_) object_->Release();
  }
  explicit operator bool() const { return object_ != nullptr; }
  IAccessible* get() const { return object_; }

  std::wstring Name() const {
    BSTR name = nullptr;
    return object_ && SUCCEEDED(object_->get_accName(Self(), &name)) ? Take(name) : L"";
  }
  std::wstring Value() const {
    BSTR value = nullptr;
    return object_ && SUCCEEDED(object_->get_accValue(Self(), &value)) ? Take(value) : L"(none)";
  }
  std::wstring Description() const {
    BSTR text = nullptr;
    return object_ && SUCCEEDED(object_->get_accDescription(Self(), &text)) ? Take(text) : L"(none)";
  }
  HRESULT SetValue(const std::wstring& value) const {
    BSTR text = ::SysAllocString(value.c_str());
    HRESULT hr = object_->put_accValue(Self(), text);
    ::SysFreeString(text);
    return hr;
  }
  // The element's rectangle in the window's client coordinates; empty when it has none.
  RECT ClientRect(HWND window) const {
    long x = 0, y = 0, w = 0, h = 0;
    if (!object_ || FAILED(object_->accLocation(&x, &y, &w, &h, Self()))) return RECT{};
    POINT origin{x, y};
    ::ScreenToClient(window, &origin);
    return RECT{origin.x, origin.y, origin.x + w, origin.y + h};
  }
  HRESULT TakeFocus() const { return object_->accSelect(SELFLAG_TAKEFOCUS, Self()); }
  LONG Role() const { return Long(&IAccessible::get_accRole); }
  LONG State() const { return Long(&IAccessible::get_accState); }
  HRESULT DoDefaultAction() const { return object_->accDoDefaultAction(Self()); }
  std::vector<Element> Children() const {
    std::vector<Element> out;
    long count = 0;
    if (!object_ || FAILED(object_->get_accChildCount(&count))) return out;
    for (long i = 1; i <= count; ++i) {
      IDispatch* dispatch = nullptr;
      if (FAILED(object_->get_accChild(Child(i), &dispatch)) || dispatch == nullptr) continue;
      IAccessible* child = nullptr;
      dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&child));
      dispatch->Release();
      if (child) out.emplace_back(child);
    }
    return out;
  }
  // The first element of that name and role below this one, depth first.
  Element Find(const std::wstring& name, LONG role) const {
    for (const Element& child : Children()) {
      if (child.Name() == name && child.Role() == role) return child;
      if (Element found = child.Find(name, role)) return found;
    }
    return Element();
  }

 private:
  LONG Long(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
    VARIANT out;
    ::VariantInit(&out);
    if (!object_ || FAILED((object_->*get)(Self(), &out)) || out.vt != VT_I4) return -1;
    return out.lVal;
  }
  IAccessible* object_ = nullptr;
};

// The element a WinEvent names, resolved the way a client does: the client object of the
// window, asked for the event's child.
Element FromEvent(const Element& client, LONG child) {
  if (child == CHILDID_SELF) return client;
  IDispatch* dispatch = nullptr;
  if (FAILED(client.get()->get_accChild(Child(child), &dispatch)) || dispatch == nullptr) return Element();
  IAccessible* object = nullptr;
  dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object));
  dispatch->Release();
  return Element(object);
}

class AccessibleWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().Reset();
    g_heard.clear();
    ASSERT_NE(LibraryExports().showInstall, nullptr) << "dialoglib.dll did not load";
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    hook_ = ::SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE, nullptr, OnWinEvent,
                              ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook_, nullptr);
  }
  void TearDown() override {
    if (hook_) ::UnhookWinEvent(hook_);
    ::CoUninitialize();
  }

  static Element ClientOf(HWND wizard) {
    IAccessible* object = nullptr;
    HRESULT hr = ::AccessibleObjectFromWindow(wizard, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                              reinterpret_cast<void**>(&object));
    return SUCCEEDED(hr) ? Element(object) : Element();
  }

  // Waits (pumping, so events arrive) until an event of that kind names an element whose name
  // starts with name; returns the event's child id, 0 when none came.
  LONG Heard(const Element& client, DWORD event, const std::wstring& name, DWORD timeoutMs = 5000) {
    LONG child = 0;
    wd::WaitUntil(
        [&] {
          for (const HeardEvent& e : g_heard) {
            if (e.event == event && e.object == OBJID_CLIENT && FromEvent(client, e.child).Name().rfind(name, 0) == 0) {
              child = e.child;
              return true;
            }
          }
          return false;
        },
        timeoutMs);
    return child;
  }
  int CountHeard(DWORD event, LONG child) {
    int count = 0;
    for (const HeardEvent& e : g_heard) count += e.event == event && e.object == OBJID_CLIENT && e.child == child;
    return count;
  }
  bool FocusIs(const Element& client, const std::wstring& name) {
    return wd::WaitUntil(
        [&] {
          VARIANT focus;
          ::VariantInit(&focus);
          if (FAILED(client.get()->get_accFocus(&focus)) || focus.vt != VT_DISPATCH) return false;
          IAccessible* object = nullptr;
          focus.pdispVal->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object));
          ::VariantClear(&focus);
          return Element(object).Name() == name;
        },
        3000);
  }

  // A fresh install dialog in the foreground, and its client object.
  Element OpenWizard(DialogRun& run, HWND* wizard) {
    *wizard = run.Window();
    if (*wizard == nullptr) return Element();
    ::SetForegroundWindow(*wizard);
    return ClientOf(*wizard);
  }

  // The element of that name and role, given the focus as a screen reader gives it; empty when
  // it is missing or the focus did not come to it.
  Element Focused(const Element& client, const std::wstring& name, LONG role) {
    Element element = client.Find(name, role);
    if (!element || FAILED(element.TakeFocus()) || !FocusIs(client, name)) return Element();
    return element;
  }

  const Exports& api = LibraryExports();
  HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(AccessibleWizard, InstallsFromTheFirstPageToTheFinishWithoutTheMouse) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  ::SetForegroundWindow(wizard);
  Element client = ClientOf(wizard);
  ASSERT_TRUE(client) << "no IAccessible for OBJID_CLIENT";
  EXPECT_EQ(client.Role(), ROLE_SYSTEM_DIALOG);
  EXPECT_EQ(client.Name(), L"Tessaly");

  // The wizard opens with the focus on its default button, and says so.
  Element agreement = client.Find(L"同意《Tessaly服务条款》", ROLE_SYSTEM_CHECKBUTTON);
  Element install = client.Find(L"立即安装", ROLE_SYSTEM_PUSHBUTTON);
  ASSERT_TRUE(agreement && install);
  EXPECT_TRUE(agreement.State() & STATE_SYSTEM_CHECKED);
  ASSERT_TRUE(FocusIs(client, L"立即安装"));
  EXPECT_NE(Heard(client, EVENT_OBJECT_FOCUS, L"立即安装"), 0);
  EXPECT_TRUE(install.State() & STATE_SYSTEM_DEFAULT);
  EXPECT_TRUE(install.State() & STATE_SYSTEM_FOCUSED);
  EXPECT_EQ(client.Find(L"Tessaly", ROLE_SYSTEM_STATICTEXT).get(), nullptr) << "the title repeats the window's name";
  // Tab once reaches the agreement box, named for what it agrees to.
  wd::PressKey(wizard, VK_TAB);
  ASSERT_TRUE(FocusIs(client, L"同意《Tessaly服务条款》"));
  EXPECT_NE(Heard(client, EVENT_OBJECT_FOCUS, L"同意"), 0);
  EXPECT_TRUE(agreement.State() & STATE_SYSTEM_FOCUSED);

  // Space unticks it: the install button becomes unavailable, and both changes are heard.
  g_heard.clear();
  wd::PressKey(wizard, VK_SPACE);
  ASSERT_TRUE(wd::WaitUntil([&] { return !(agreement.State() & STATE_SYSTEM_CHECKED); }, 3000));
  EXPECT_NE(Heard(client, EVENT_OBJECT_STATECHANGE, L"同意"), 0);
  EXPECT_NE(Heard(client, EVENT_OBJECT_STATECHANGE, L"立即安装"), 0);
  EXPECT_TRUE(install.State() & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(install.DoDefaultAction(), E_FAIL) << "an unavailable button takes no default action";
  wd::PressKey(wizard, VK_SPACE);
  ASSERT_TRUE(wd::WaitUntil([&] { return (agreement.State() & STATE_SYSTEM_CHECKED) != 0; }, 3000));
  EXPECT_FALSE(install.State() & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(Log().starts, 0);

  // Tab past the terms link to the options button; Space opens the panel, which is heard.
  wd::PressKey(wizard, VK_TAB);
  ASSERT_TRUE(FocusIs(client, L"《Tessaly服务条款》"));
  wd::PressKey(wizard, VK_TAB);
  ASSERT_TRUE(FocusIs(client, L"自定义选项"));
  EXPECT_TRUE(client.Find(L"自定义选项", ROLE_SYSTEM_PUSHBUTTON).State() & STATE_SYSTEM_COLLAPSED);
  g_heard.clear();
  wd::PressKey(wizard, VK_SPACE);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 3000));
  EXPECT_NE(Heard(client, EVENT_OBJECT_SHOW, L"自定义选项"), 0);
  // The hide button took the show button's place, and the focus with it: now expanded.
  ASSERT_TRUE(FocusIs(client, L"自定义选项"));
  EXPECT_TRUE(client.Find(L"自定义选项", ROLE_SYSTEM_PUSHBUTTON).State() & STATE_SYSTEM_EXPANDED);
  Element path = client.Find(L"安装位置", ROLE_SYSTEM_TEXT);
  ASSERT_TRUE(path);
  EXPECT_EQ(path.Value(), L"C:\\Tessaly");
  EXPECT_NE(path.Description().find(L"可用空间（C盘）"), std::wstring::npos) << path.Description();
  // Tab into the path box selects its text: typing replaces it, and the space feedback, read as
  // the box's description, follows while the focus stays in the box.
  wd::PressKey(wizard, VK_TAB);
  ASSERT_TRUE(FocusIs(client, L"安装位置"));
  g_heard.clear();
  wd::TypeText(wizard, L"Q");
  ASSERT_TRUE(wd::WaitUntil([&] { return path.Value() == L"Q"; }, 3000)) << "typed over the whole path";
  EXPECT_NE(Heard(client, EVENT_OBJECT_DESCRIPTIONCHANGE, L"安装位置"), 0);
  EXPECT_NE(path.Description().find(L"无效路径或磁盘不可用"), std::wstring::npos) << path.Description();
  // A dictation tool sets the value as typing would.
  ASSERT_EQ(path.SetValue(L"C:\\Tessaly"), S_OK);
  EXPECT_EQ(path.Value(), L"C:\\Tessaly");
  EXPECT_TRUE(wd::WaitUntil([&] { return path.Description().find(L"可用空间（C盘）") != std::wstring::npos; }, 3000));

  // The install starts by the button's default action, as a click would start it.
  g_heard.clear();
  ASSERT_EQ(install.DoDefaultAction(), S_OK);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_EQ(Log().Path(), L"C:\\Tessaly");
  // The installing page comes: the bar is heard appearing, and what went is heard going.
  EXPECT_NE(Heard(client, EVENT_OBJECT_SHOW, L"安装进度"), 0);
  EXPECT_TRUE(wd::WaitUntil([] {
    for (const HeardEvent& e : g_heard) {
      if (e.event == EVENT_OBJECT_HIDE && e.object == OBJID_CLIENT) return true;
    }
    return false;
  }, 3000));
  Element bar;
  ASSERT_TRUE(wd::WaitUntil([&] { return bool(bar = client.Find(L"安装进度", ROLE_SYSTEM_PROGRESSBAR)); }, 3000));
  EXPECT_EQ(bar.Value(), L"0%");
  ASSERT_TRUE(FocusIs(client, L"安装进度")) << "the installing page holds the focus on its bar";
  EXPECT_NE(Heard(client, EVENT_OBJECT_FOCUS, L"安装进度"), 0);

  // Progress: the value reads as shown and each visible step is heard once.
  api.updateProgress(40, 40);
  ASSERT_TRUE(wd::WaitUntil([&] { return bar.Value() == L"40%"; }, 3000));
  LONG barId = Heard(client, EVENT_OBJECT_VALUECHANGE, L"安装进度");
  ASSERT_NE(barId, 0);
  g_heard.clear();
  api.updateProgress(40, 43);  // 40 again (no change), then a glide of three ticks
  ASSERT_TRUE(wd::WaitUntil([&] { return bar.Value() == L"43%"; }, 5000));
  wd::Pause(700);  // the last step is heard at the end of its half second
  int valueEvents = CountHeard(EVENT_OBJECT_VALUECHANGE, barId);
  EXPECT_GE(valueEvents, 1);
  EXPECT_LE(valueEvents, 3) << "at most one event per visible step";
  // A host that reports every 10 ms: the reader hears the bar twice a second, not at every step.
  g_heard.clear();
  const DWORD floodStart = ::GetTickCount();
  for (int percent = 44; percent <= 90; ++percent) {
    api.updateProgress(percent, percent);
    ::Sleep(10);
  }
  ASSERT_TRUE(wd::WaitUntil([&] { return bar.Value() == L"90%"; }, 5000));
  wd::Pause(700);
  const DWORD floodMs = ::GetTickCount() - floodStart;
  valueEvents = CountHeard(EVENT_OBJECT_VALUECHANGE, barId);
  EXPECT_GE(valueEvents, 1);
  EXPECT_LE(valueEvents, static_cast<int>(floodMs / 500 + 2)) << "47 steps in " << floodMs << " ms";
  g_heard.clear();
  api.updateProgress(43, 43);  // nothing changes: nothing is said
  wd::Pause(500);
  EXPECT_EQ(CountHeard(EVENT_OBJECT_VALUECHANGE, barId), 0);
  // The tip under the bar gains a dot every second for the eye; a screen reader hears nothing of it.
  Element tip = client.Find(L"正在安装", ROLE_SYSTEM_STATICTEXT);
  ASSERT_TRUE(tip);
  wd::Pause(2500);
  EXPECT_EQ(Heard(client, EVENT_OBJECT_NAMECHANGE, L"正在安装", 100), 0);
  EXPECT_EQ(tip.Name(), L"正在安装");

  // At 100 the value is heard while the bar is still there, then the focus on "立即体验", the
  // finish page's default button; Enter finishes.
  g_heard.clear();
  api.updateProgress(100, 100);
  Element finish;
  ASSERT_TRUE(wd::WaitUntil([&] { return bool(finish = client.Find(L"立即体验", ROLE_SYSTEM_PUSHBUTTON)); }, 5000));
  LONG finishId = Heard(client, EVENT_OBJECT_FOCUS, L"立即体验");
  ASSERT_NE(finishId, 0);
  size_t valueAt = g_heard.size(), focusAt = g_heard.size();
  for (size_t i = 0; i < g_heard.size(); ++i) {
    if (g_heard[i].event == EVENT_OBJECT_VALUECHANGE && g_heard[i].child == barId && valueAt == g_heard.size()) valueAt = i;
    if (g_heard[i].event == EVENT_OBJECT_FOCUS && g_heard[i].child == finishId && focusAt == g_heard.size()) focusAt = i;
  }
  EXPECT_LT(valueAt, focusAt) << "the 100 % value comes first";
  ASSERT_TRUE(FocusIs(client, L"立即体验"));
  EXPECT_TRUE(finish.State() & STATE_SYSTEM_DEFAULT);
  // The focus lands with what has happened: the button is read with "安装完成".
  EXPECT_EQ(finish.Description(), L"安装完成");
  // A reader that resolves the bar's last value change only now, its page gone, still reads
  // "100%": the hidden bar answers, invisible, as a hidden native window does.
  IAccessible* late = nullptr;
  VARIANT lateChild;
  ::VariantInit(&lateChild);
  ASSERT_EQ(::AccessibleObjectFromEvent(wizard, static_cast<DWORD>(OBJID_CLIENT), static_cast<DWORD>(barId), &late,
                                        &lateChild),
            S_OK);
  ASSERT_NE(late, nullptr);
  BSTR lateValue = nullptr;
  EXPECT_EQ(late->get_accValue(lateChild, &lateValue), S_OK);
  EXPECT_EQ(Take(lateValue), L"100%");
  VARIANT lateState;
  ::VariantInit(&lateState);
  ASSERT_EQ(late->get_accState(lateChild, &lateState), S_OK);
  EXPECT_TRUE(lateState.lVal & STATE_SYSTEM_INVISIBLE);
  EXPECT_FALSE(lateState.lVal & STATE_SYSTEM_FOCUSABLE);
  late->Release();
  wd::PressKey(wizard, VK_RETURN);
  ASSERT_TRUE(run.WaitForReturn(10000)) << "the dialog did not end";
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().finishes, 1);
  EXPECT_EQ(Log().lastLaunch, 1);
  // Objects the client still holds answer without the window, and do not crash.
  EXPECT_EQ(finish.Name(), L"");
}

}  // namespace

namespace {

// Key down, held for repeats (as the keyboard repeats a held key: the previous-state bit set),
// then up; posted like the driver's keys.
void HoldKey(HWND wizard, UINT key, int repeats) {
  const UINT scan = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  ::PostMessageW(wizard, WM_KEYDOWN, key, 1 | (scan << 16));
  for (int i = 0; i < repeats; ++i) ::PostMessageW(wizard, WM_KEYDOWN, key, 1 | (scan << 16) | (1u << 30));
  ::PostMessageW(wizard, WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

}  // namespace

// Screen-reader users press Enter on buttons by habit: on "关闭" it asks the cancel question and
// installs nothing; answered No, the wizard stays as it was.
TEST_F(AccessibleWizard, EnterOnCloseAsksTheCancelQuestionAndDoesNotInstall) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = nullptr;
  Element client = OpenWizard(run, &wizard);
  ASSERT_TRUE(client);
  ASSERT_TRUE(Focused(client, L"关闭", ROLE_SYSTEM_PUSHBUTTON));
  wd::PressKey(wizard, VK_RETURN);
  EXPECT_EQ(AnswerMessageBox(wizard, IDNO), L"您确定要取消安装 Tessaly 吗？");
  wd::Pause(500);
  EXPECT_EQ(wd::FindDialogBox(wizard), nullptr);
  EXPECT_EQ(Log().starts + Log().cancels, 0);
  EXPECT_TRUE(::IsWindow(wizard));
  // Enter held on a button acts once: one question, not one per repeat.
  HoldKey(wizard, VK_RETURN, 4);
  EXPECT_EQ(AnswerMessageBox(wizard, IDNO), L"您确定要取消安装 Tessaly 吗？");
  wd::Pause(700);
  EXPECT_EQ(wd::FindDialogBox(wizard), nullptr) << "a repeat asked again";
  EXPECT_EQ(Log().starts + Log().cancels, 0);
}

// One held Space toggles the agreement box once, when it is released.
TEST_F(AccessibleWizard, SpaceWithAutoRepeatTogglesOnce) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = nullptr;
  Element client = OpenWizard(run, &wizard);
  ASSERT_TRUE(client);
  Element agreement = Focused(client, L"同意《Tessaly服务条款》", ROLE_SYSTEM_CHECKBUTTON);
  ASSERT_TRUE(agreement);
  HoldKey(wizard, VK_SPACE, 6);
  ASSERT_TRUE(wd::WaitUntil([&] { return !(agreement.State() & STATE_SYSTEM_CHECKED); }, 3000));
  wd::Pause(500);
  EXPECT_FALSE(agreement.State() & STATE_SYSTEM_CHECKED) << "toggled more than once";
  EXPECT_TRUE(client.Find(L"立即安装", ROLE_SYSTEM_PUSHBUTTON).State() & STATE_SYSTEM_UNAVAILABLE);
}

// Under the cancel question nothing acts: default actions are refused (the window is disabled),
// and after the answer No they work again.
TEST_F(AccessibleWizard, ADefaultActionUnderTheCancelQuestionIsRefused) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = nullptr;
  Element client = OpenWizard(run, &wizard);
  ASSERT_TRUE(client);
  Element close = client.Find(L"关闭", ROLE_SYSTEM_PUSHBUTTON);
  Element install = client.Find(L"立即安装", ROLE_SYSTEM_PUSHBUTTON);
  ASSERT_TRUE(close && install);
  ASSERT_EQ(close.DoDefaultAction(), S_OK);
  HWND box = wd::WaitForDialogBox(wizard, 5000);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(FAILED(install.DoDefaultAction())) << "the install would start under the question";
  EXPECT_TRUE(FAILED(close.DoDefaultAction())) << "a second question would stack";
  wd::Pause(700);
  EXPECT_EQ(Log().starts, 0);
  wd::PressDialogButton(box, IDNO);
  ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(box); }, 5000));
  wd::Pause(500);
  EXPECT_EQ(wd::FindDialogBox(wizard), nullptr) << "a refused action ran after all";
  EXPECT_EQ(Log().starts + Log().cancels, 0);
  ASSERT_EQ(install.DoDefaultAction(), S_OK);
  EXPECT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
}

// The uninstall dialog as a reader hears it and a user drives it: the question with "卸载" on
// opening, Escape giving up before anything started; the box ticked with the mouse, "卸载" by
// Enter; while uninstalling no close control to find and no key that closes; "42%" read from the
// bar and beside it; "卸载完成" heard with "完成" at the end, which the mouse presses. The rules
// behind each step are rows of the flow's table.
TEST_F(AccessibleWizard, UninstallDialogFromTheQuestionToDone) {
  ASSERT_NE(api.showUninstall, nullptr);
  {
    DialogRun run(UninstallDialog(api));
    HWND window = nullptr;
    Element client = OpenWizard(run, &window);
    ASSERT_TRUE(client);
    EXPECT_EQ(wd::ClientSize(window).cx, 312);
    EXPECT_EQ(wd::ClientSize(window).cy, 422);
    EXPECT_EQ(client.Name(), L"Tessaly");
    ASSERT_TRUE(FocusIs(client, L"卸载"));
    EXPECT_NE(Heard(client, EVENT_OBJECT_FOCUS, L"卸载"), 0);
    Element uninstall = client.Find(L"卸载", ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(uninstall.Description(), L"确定要卸载Tessaly吗？") << "the question is read with the focused button";
    EXPECT_TRUE(uninstall.State() & STATE_SYSTEM_DEFAULT);
    EXPECT_TRUE(client.Find(L"确定要卸载Tessaly吗？", ROLE_SYSTEM_STATICTEXT));
    EXPECT_TRUE(client.Find(L"取消", ROLE_SYSTEM_PUSHBUTTON));
    wd::PressKey(window, VK_ESCAPE);
    ASSERT_TRUE(run.WaitForReturn(10000));
    EXPECT_EQ(run.Result(), 0);
    EXPECT_EQ(wd::FindDialogBox(nullptr, run.ThreadId()), nullptr) << "no question before anything started";
    EXPECT_EQ(Log().cancels, 1);
    EXPECT_EQ(Log().uninstalls + Log().finishes, 0);
  }
  Log().Reset();
  DialogRun run(UninstallDialog(api));
  HWND window = nullptr;
  Element client = OpenWizard(run, &window);
  ASSERT_TRUE(client);
  // The driver's points lie on the elements they name.
  const struct {
    const wchar_t* name;
    LONG role;
    POINT at;
  } targets[] = {{L"同时删除浏览数据", ROLE_SYSTEM_CHECKBUTTON, wd::kDeleteUserDataBox},
                 {L"卸载", ROLE_SYSTEM_PUSHBUTTON, wd::kUninstallButton},
                 {L"取消", ROLE_SYSTEM_PUSHBUTTON, wd::kCancelUninstallButton},
                 {L"关闭", ROLE_SYSTEM_PUSHBUTTON, wd::kUninstallCloseButton}};
  for (const auto& target : targets) {
    RECT r = client.Find(target.name, target.role).ClientRect(window);
    EXPECT_TRUE(::PtInRect(&r, target.at)) << "driver point off " << r.left << "," << r.top << "," << r.right << ","
                                           << r.bottom;
  }
  Element box = client.Find(L"同时删除浏览数据", ROLE_SYSTEM_CHECKBUTTON);
  EXPECT_FALSE(box.State() & STATE_SYSTEM_CHECKED);
  wd::Click(window, wd::kDeleteUserDataBox);
  ASSERT_TRUE(wd::WaitUntil([&] { return (box.State() & STATE_SYSTEM_CHECKED) != 0; }, 3000));
  wd::PressKey(window, VK_TAB);
  ASSERT_TRUE(FocusIs(client, L"卸载"));
  wd::PressKey(window, VK_RETURN);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().uninstalls == 1; }, 5000));
  EXPECT_EQ(Log().lastOptions, DIALOGLIB_UNINSTALL_DELETE_USER_DATA);

  ASSERT_TRUE(FocusIs(client, L"卸载进度"));
  EXPECT_FALSE(client.Find(L"关闭", ROLE_SYSTEM_PUSHBUTTON)) << "no close control while uninstalling";
  EXPECT_TRUE(client.Find(L"正在卸载", ROLE_SYSTEM_STATICTEXT));
  wd::PressKey(window, VK_ESCAPE);
  ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4
  wd::Click(window, wd::kUninstallCloseButton);
  EXPECT_NE(api.updateProgress(42, 42), 0);
  Element bar = client.Find(L"卸载进度", ROLE_SYSTEM_PROGRESSBAR);
  ASSERT_TRUE(wd::WaitUntil([&] { return bar.Value() == L"42%"; }, 5000));
  EXPECT_TRUE(client.Find(L"42%", ROLE_SYSTEM_STATICTEXT)) << "the percentage beside the bar";
  EXPECT_TRUE(::IsWindow(window));
  EXPECT_EQ(Log().cancels + Log().finishes, 0);

  EXPECT_NE(api.updateProgress(100, 100), 0);
  ASSERT_TRUE(FocusIs(client, L"完成"));
  EXPECT_NE(Heard(client, EVENT_OBJECT_FOCUS, L"完成"), 0);
  EXPECT_EQ(client.Find(L"完成", ROLE_SYSTEM_PUSHBUTTON).Description(), L"卸载完成");
  EXPECT_TRUE(client.Find(L"卸载完成", ROLE_SYSTEM_STATICTEXT));
  EXPECT_TRUE(client.Find(L"关闭", ROLE_SYSTEM_PUSHBUTTON)) << "the done page closes again";
  RECT done = client.Find(L"完成", ROLE_SYSTEM_PUSHBUTTON).ClientRect(window);
  EXPECT_TRUE(::PtInRect(&done, wd::kUninstalledButton));
  wd::Click(window, wd::kUninstalledButton);
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().finishes, 1);
  EXPECT_EQ(Log().lastLaunch, 0);
  EXPECT_EQ(Log().cancels, 0);
}
