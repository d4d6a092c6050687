// The rich-edit backend: the system's windowless text services behind a text box.
#include "kit/win/rich_edit_backend.h"

#include <oleauto.h>

#include "kit/win/input_translation.h"
#include "kit/win/system_library.h"

namespace kit {
namespace {

// {8d33f740-cf58-11ce-a89d-00aa006cadc5}; declared by MinGW's textserv.h, defined nowhere.
constexpr IID kIidTextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

using CreateTextServicesFn = HRESULT(STDAPICALLTYPE*)(IUnknown* outer, ITextHost* host, IUnknown** unknown);

RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

bool IsLineBreakKey(const InputEvent& input) {
  if (input.kind == InputKind::kChar) return input.code == L'\r' || input.code == L'\n';  // Ctrl+Enter types '\n'
  return input.IsKey() && input.code == VK_RETURN;
}

// The text of a BSTR, which is freed. oleaut32 comes with the text services anyway: the window
// does not import it for these two calls, so a window without a shown text box never loads it.
std::wstring TakeText(BSTR text) {
  auto length = SystemFunction<decltype(&::SysStringLen)>(L"oleaut32.dll", "SysStringLen");
  auto release = SystemFunction<decltype(&::SysFreeString)>(L"oleaut32.dll", "SysFreeString");
  if (length == nullptr || release == nullptr) return std::wstring();
  std::wstring result(text, length(text));
  release(text);
  return result;
}

class RichEditBackend : public EditBackend {
 public:
  RichEditBackend(HWND host, EditBackendClient* client) : host_(host, client, EditOptions{}) {}

  ~RichEditBackend() override {
    // The text services may still call their host while they go; the host outlives them.
    if (services_) services_->Release();
    if (unknown_) unknown_->Release();
    if (library_) FreeLibrary(library_);
  }

  bool Create() {
    library_ = LoadSystemLibrary(L"riched20.dll");
    if (!library_) return false;
    auto create = reinterpret_cast<CreateTextServicesFn>(GetProcAddress(library_, "CreateTextServices"));
    if (!create || FAILED(create(nullptr, &host_, &unknown_)) || !unknown_) return false;
    if (FAILED(unknown_->QueryInterface(kIidTextServices, reinterpret_cast<void**>(&services_))) || !services_) {
      return false;
    }
    Send(EM_SETEVENTMASK, 0, ENM_CHANGE);
    ApplyOptions();
    services_->OnTxInPlaceActivate(&host_.ClientRect());
    return true;
  }

  void SetOptions(const EditOptions& options) override {
    host_.SetOptions(options);
    ApplyOptions();
  }

  void SetText(const std::wstring& text) override {
    // Text beyond the limit could never have been typed; keep what fits.
    const size_t limit = static_cast<size_t>(host_.Options().maxLength);
    const std::wstring kept = text.size() > limit ? text.substr(0, limit) : text;
    host_.MuteChanges(true);
    services_->TxSetText(kept.c_str());
    host_.MuteChanges(false);
    host_.TxInvalidateRect(nullptr, FALSE);
    if (EditBackendClient* client = host_.Client()) client->OnEditTextChanged();
  }

  std::wstring GetText() const override {
    BSTR text = nullptr;
    if (FAILED(services_->TxGetText(&text)) || !text) return std::wstring();
    return TakeText(text);
  }

  void SetRect(const Rect& rect) override {
    host_.SetClientRect(ToRect(rect));
    services_->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE, TXTBIT_CLIENTRECTCHANGE);
    host_.TxInvalidateRect(nullptr, FALSE);
  }

  void SetFocus(bool focused) override {
    Send(focused ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
    if (!focused) host_.DestroyOwnCaret();
  }
  void SelectAll() override { Send(EM_SETSEL, 0, -1); }

  void Paint(Canvas& canvas, const Rect& dirty) override {
    HDC dc = static_cast<HDC>(canvas.NativeHandle());
    const RECT& client = host_.ClientRect();
    const Rect edit{client.left, client.top, client.right, client.bottom};
    const Rect area = dirty.Intersect(edit);
    if (!dc || area.IsEmpty()) return;
    canvas.PushClip(area);
    // The text services select fonts and colours of their own; the canvas gets its DC back as it was.
    const int saved = SaveDC(dc);
    RECTL bounds{client.left, client.top, client.right, client.bottom};
    RECT update = ToRect(area);
    services_->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, dc, nullptr, &bounds, nullptr, &update, nullptr, 0,
                      TXTVIEW_ACTIVE);
    RestoreDC(dc, saved);
    canvas.PopClip();
  }

  bool HandleInput(const InputEvent& input) override {
    if (input.kind == InputKind::kTimer && input.code < kEditTimerBase) return false;  // one of the window's own
    if (!host_.Options().multiline && IsLineBreakKey(input)) return true;  // a single line takes no line break
    WindowMessage m = MessageFor(input);
    if (input.kind == InputKind::kTimer) m.wParam -= kEditTimerBase;
    LRESULT ignored = 0;
    return services_->TxSendMessage(m.message, m.wParam, m.lParam, &ignored) == S_OK;
  }

 private:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    services_->TxSendMessage(message, wParam, lParam, &result);
    return result;
  }

  void ApplyOptions() {
    host_.MuteChanges(true);
    constexpr DWORD kChanged =
        TXTBIT_MAXLENGTHCHANGE | TXTBIT_CHARFORMATCHANGE | TXTBIT_PARAFORMATCHANGE | TXTBIT_SCROLLBARCHANGE;
    DWORD bits = 0;
    host_.TxGetPropertyBits(TXTBIT_MULTILINE | TXTBIT_WORDWRAP, &bits);
    services_->OnTxPropertyBitsChange(TXTBIT_MULTILINE | TXTBIT_WORDWRAP | kChanged, bits | kChanged);
    Send(EM_EXLIMITTEXT, 0, host_.Options().maxLength);
    // The default format applies to text typed later as well as to what is there.
    Send(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&host_.CharFormat()));
    host_.MuteChanges(false);
    host_.TxInvalidateRect(nullptr, FALSE);
  }

  RichEditTextHost host_;
  HMODULE library_ = nullptr;
  IUnknown* unknown_ = nullptr;
  ITextServices* services_ = nullptr;
};

}  // namespace

std::unique_ptr<EditBackend> CreateRichEditBackend(HWND host, EditBackendClient* client) {
  auto backend = std::make_unique<RichEditBackend>(host, client);
  if (!backend->Create()) return nullptr;
  return backend;
}

}  // namespace kit
