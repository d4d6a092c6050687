// The host side of the windowless rich-edit text services, on a rectangle of a real window.
#include "kit/win/rich_edit_text_host.h"

#include <imm.h>

#include <algorithm>

#include "kit/win/dpi_awareness.h"
#include "kit/win/font_cache.h"
#include "kit/win/gdi_canvas.h"
#include "kit/win/native_window.h"
#include "kit/win/system_library.h"

namespace kit {
namespace {

// {c5bdd8d0-d26e-11ce-a89e-00aa006cadc5}; MinGW declares it but no import library defines it.
constexpr IID kIidTextHost = {0xc5bdd8d0, 0xd26e, 0x11ce, {0xa8, 0x9e, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

constexpr LONG kTwipsPerInch = 1440;
constexpr LONG kDefaultTabTwips = 720;  // half an inch, the rich edit's own default

// Height of the font's characters without internal leading, in pixels.
LONG CharacterHeight(const LOGFONTW& lf) {
  if (lf.lfHeight < 0) return -lf.lfHeight;
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(font);
  return tm.tmHeight - tm.tmInternalLeading;
}

LONG PixelsToTwips(LONG pixels) { return MulDiv(pixels, kTwipsPerInch, SystemDpi()); }

}  // namespace

RichEditTextHost::RichEditTextHost(HWND host, EditBackendClient* client, const EditOptions& options)
    : host_(host), client_(client), options_(options), imm_(LoadSystemLibrary(L"imm32.dll")) {
  BuildFormats();
}

RichEditTextHost::~RichEditTextHost() {
  DestroyOwnCaret();
  if (imm_) FreeLibrary(imm_);
}

void RichEditTextHost::DestroyOwnCaret() {
  if (!caretCreated_) return;
  caretCreated_ = false;
  // The thread has one caret: it is this editor's only while it still lies on the host window.
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && info.hwndCaret == host_) DestroyCaret();
}

void RichEditTextHost::SetOptions(const EditOptions& options) {
  options_ = options;
  if (options_.maxLength < 0) options_.maxLength = 0;
  BuildFormats();
}

void RichEditTextHost::BuildFormats() {
  const LOGFONTW lf = FontCache::Describe(options_.font);
  charFormat_ = CHARFORMAT2W{};
  charFormat_.cbSize = sizeof(charFormat_);
  charFormat_.dwMask = CFM_SIZE | CFM_OFFSET | CFM_FACE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC |
                       CFM_UNDERLINE | CFM_STRIKEOUT;
  charFormat_.yHeight = PixelsToTwips(CharacterHeight(lf));
  charFormat_.yOffset = 0;
  charFormat_.crTextColor = ToColorRef(options_.textColor);
  charFormat_.bCharSet = lf.lfCharSet;
  charFormat_.bPitchAndFamily = lf.lfPitchAndFamily;
  charFormat_.dwEffects = 0;
  if (lf.lfWeight >= FW_BOLD) charFormat_.dwEffects |= CFE_BOLD;
  if (lf.lfItalic) charFormat_.dwEffects |= CFE_ITALIC;
  if (lf.lfUnderline) charFormat_.dwEffects |= CFE_UNDERLINE;
  if (lf.lfStrikeOut) charFormat_.dwEffects |= CFE_STRIKEOUT;
  std::copy(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), charFormat_.szFaceName);

  paraFormat_ = PARAFORMAT{};
  paraFormat_.cbSize = sizeof(paraFormat_);
  paraFormat_.dwMask = PFM_ALL;
  paraFormat_.wAlignment = PFA_LEFT;
  paraFormat_.cTabCount = 1;
  paraFormat_.rgxTabs[0] = kDefaultTabTwips;
}

HRESULT RichEditTextHost::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIidTextHost)) {
    *object = static_cast<ITextHost*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG RichEditTextHost::AddRef() { return ++refs_; }
ULONG RichEditTextHost::Release() { return refs_ > 1 ? --refs_ : 1; }

HDC RichEditTextHost::TxGetDC() { return GetDC(host_); }
INT RichEditTextHost::TxReleaseDC(HDC hdc) { return ReleaseDC(host_, hdc); }

// The editor shows no scroll bars (TxGetScrollBars asks for none); these only confirm.
WINBOOL RichEditTextHost::TxShowScrollBar(INT, WINBOOL) { return TRUE; }
WINBOOL RichEditTextHost::TxEnableScrollBar(INT, INT) { return TRUE; }
WINBOOL RichEditTextHost::TxSetScrollRange(INT, LONG, INT, WINBOOL) { return TRUE; }
WINBOOL RichEditTextHost::TxSetScrollPos(INT, INT, WINBOOL) { return TRUE; }

void RichEditTextHost::TxInvalidateRect(LPCRECT prc, WINBOOL) {
  if (!client_) return;
  // Only the edit area is ours to repaint, whatever the text services ask for.
  const Rect edit{rect_.left, rect_.top, rect_.right, rect_.bottom};
  const Rect asked = prc ? Rect{prc->left, prc->top, prc->right, prc->bottom} : edit;
  const Rect dirty = asked.Intersect(edit);
  if (!dirty.IsEmpty()) client_->OnEditInvalidate(dirty);
}

void RichEditTextHost::TxViewChange(WINBOOL fUpdate) {
  if (fUpdate) UpdateWindow(host_);
}

WINBOOL RichEditTextHost::TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) {
  caretCreated_ = CreateCaret(host_, hbmp, xWidth, yHeight) != FALSE;
  return caretCreated_;
}

WINBOOL RichEditTextHost::TxShowCaret(WINBOOL fShow) { return fShow ? ShowCaret(host_) : HideCaret(host_); }
WINBOOL RichEditTextHost::TxSetCaretPos(INT x, INT y) { return SetCaretPos(x, y); }

WINBOOL RichEditTextHost::TxSetTimer(UINT idTimer, UINT uTimeout) {
  return SetTimer(host_, kEditTimerBase + idTimer, uTimeout, nullptr) != 0;
}

void RichEditTextHost::TxKillTimer(UINT idTimer) { KillTimer(host_, kEditTimerBase + idTimer); }

void RichEditTextHost::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT lprcUpdate, UINT) {
  // Windowless: moving the window's pixels would move other controls too; repaint the edit
  // area instead.
  if (lprcUpdate) *lprcUpdate = rect_;
  TxInvalidateRect(&rect_, FALSE);
}

void RichEditTextHost::TxSetCapture(WINBOOL fCapture) {
  if (fCapture) {
    SetCapture(host_);
  } else if (GetCapture() == host_) {
    ReleaseCapture();
  }
}

void RichEditTextHost::TxSetFocus() { ::SetFocus(host_); }
void RichEditTextHost::TxSetCursor(HCURSOR hcur, WINBOOL) { SetCursor(hcur); }
WINBOOL RichEditTextHost::TxScreenToClient(LPPOINT lppt) { return ScreenToClient(host_, lppt); }
WINBOOL RichEditTextHost::TxClientToScreen(LPPOINT lppt) { return ClientToScreen(host_, lppt); }

HRESULT RichEditTextHost::TxActivate(LONG* plOldState) {
  if (plOldState) *plOldState = 0;
  return S_OK;
}

HRESULT RichEditTextHost::TxDeactivate(LONG) { return S_OK; }

HRESULT RichEditTextHost::TxGetClientRect(LPRECT prc) {
  if (!prc) return E_INVALIDARG;
  *prc = rect_;
  return S_OK;
}

HRESULT RichEditTextHost::TxGetViewInset(LPRECT prc) {
  if (!prc) return E_INVALIDARG;
  *prc = RECT{};  // the control's inset and padding are already out of the client rect
  return S_OK;
}

HRESULT RichEditTextHost::TxGetCharFormat(const CHARFORMATW** ppCF) {
  if (!ppCF) return E_INVALIDARG;
  *ppCF = reinterpret_cast<const CHARFORMATW*>(&charFormat_);
  return S_OK;
}

HRESULT RichEditTextHost::TxGetParaFormat(const PARAFORMAT** ppPF) {
  if (!ppPF) return E_INVALIDARG;
  *ppPF = &paraFormat_;
  return S_OK;
}

COLORREF RichEditTextHost::TxGetSysColor(int nIndex) { return GetSysColor(nIndex); }

HRESULT RichEditTextHost::TxGetBackStyle(TXTBACKSTYLE* pstyle) {
  if (!pstyle) return E_INVALIDARG;
  *pstyle = TXTBACK_TRANSPARENT;  // the control paints its own background
  return S_OK;
}

HRESULT RichEditTextHost::TxGetMaxLength(DWORD* plength) {
  if (!plength) return E_INVALIDARG;
  *plength = static_cast<DWORD>(options_.maxLength);
  return S_OK;
}

HRESULT RichEditTextHost::TxGetScrollBars(DWORD* pdwScrollBar) {
  if (!pdwScrollBar) return E_INVALIDARG;
  // No bars; only the automatic scrolling that keeps the caret in view.
  *pdwScrollBar = (options_.autoHScroll ? ES_AUTOHSCROLL : 0) | (options_.multiline ? ES_AUTOVSCROLL : 0);
  return S_OK;
}

HRESULT RichEditTextHost::TxGetPasswordChar(TCHAR* pch) {
  if (pch) *pch = 0;
  return S_FALSE;  // not a password box
}

HRESULT RichEditTextHost::TxGetAcceleratorPos(LONG* pcp) {
  if (pcp) *pcp = -1;
  return S_OK;
}

HRESULT RichEditTextHost::TxGetExtent(LPSIZEL) { return E_NOTIMPL; }  // no zoom
HRESULT RichEditTextHost::OnTxCharFormatChange(const CHARFORMATW*) { return S_OK; }
HRESULT RichEditTextHost::OnTxParaFormatChange(const PARAFORMAT*) { return S_OK; }

HRESULT RichEditTextHost::TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) {
  if (!pdwBits) return E_INVALIDARG;
  DWORD bits = TXTBIT_HIDESELECTION;
  if (options_.multiline) bits |= TXTBIT_MULTILINE;
  // A single line never wraps; several lines wrap unless they scroll sideways.
  if (options_.multiline && !options_.autoHScroll) bits |= TXTBIT_WORDWRAP;
  *pdwBits = bits & dwMask;
  return S_OK;
}

HRESULT RichEditTextHost::TxNotify(DWORD iNotify, void*) {
  // The change goes on to the window's listeners; nothing they throw may unwind through the
  // text services, which are in the middle of an edit.
  if (iNotify == EN_CHANGE && !muted_ && client_) NativeWindow::Guard(host_, [this] { client_->OnEditTextChanged(); });
  return S_OK;
}

HIMC RichEditTextHost::TxImmGetContext() {
  using GetContext = HIMC(WINAPI*)(HWND);
  auto get = imm_ ? reinterpret_cast<GetContext>(GetProcAddress(imm_, "ImmGetContext")) : nullptr;
  return get ? get(host_) : nullptr;
}

void RichEditTextHost::TxImmReleaseContext(HIMC himc) {
  using ReleaseContext = BOOL(WINAPI*)(HWND, HIMC);
  auto release = imm_ ? reinterpret_cast<ReleaseContext>(GetProcAddress(imm_, "ImmReleaseContext")) : nullptr;
  if (release && himc) release(host_, himc);
}

HRESULT RichEditTextHost::TxGetSelectionBarWidth(LONG* lSelBarWidth) {
  if (!lSelBarWidth) return E_INVALIDARG;
  *lSelBarWidth = 0;
  return S_OK;
}

}  // namespace kit
