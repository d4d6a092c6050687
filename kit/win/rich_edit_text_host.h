#pragma once
// The host side of the system's windowless rich-edit text services: tells the text services
// where they live (a rectangle of a real window), how they look, and passes their requests on
// to that window (caret, timers, capture, invalidation) and their notifications to the client.
#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include "kit/core/edit_backend.h"

namespace kit {

// Timer ids the text services set on the host window are their own ids plus this base, apart
// from the window's own timers; the window base hands WM_TIMER of ids from here up to the
// backend's HandleMessage.
constexpr UINT_PTR kEditTimerBase = 0x5E00;

class RichEditTextHost : public ITextHost {
 public:
  RichEditTextHost(HWND host, EditBackendClient* client, const EditOptions& options);
  ~RichEditTextHost();
  RichEditTextHost(const RichEditTextHost&) = delete;
  RichEditTextHost& operator=(const RichEditTextHost&) = delete;

  HWND Host() const { return host_; }
  EditBackendClient* Client() const { return client_; }
  const EditOptions& Options() const { return options_; }
  void SetOptions(const EditOptions& options);
  const RECT& ClientRect() const { return rect_; }
  void SetClientRect(const RECT& rect) { rect_ = rect; }
  const CHARFORMAT2W& CharFormat() const { return charFormat_; }
  // While muted, EN_CHANGE from the text services is not passed on (text set by code reports
  // its change itself, exactly once).
  void MuteChanges(bool muted) { muted_ = muted; }
  // The editor lost the focus: the caret it made on the window goes, so the next one to show is
  // the system caret of whatever has the focus now (screen readers and magnifiers follow it).
  void DestroyOwnCaret();

  // IUnknown. The backend owns the host; the count only keeps COM's rules.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // ITextHost
  HDC TxGetDC() override;
  INT TxReleaseDC(HDC hdc) override;
  WINBOOL TxShowScrollBar(INT fnBar, WINBOOL fShow) override;
  WINBOOL TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) override;
  WINBOOL TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, WINBOOL fRedraw) override;
  WINBOOL TxSetScrollPos(INT fnBar, INT nPos, WINBOOL fRedraw) override;
  void TxInvalidateRect(LPCRECT prc, WINBOOL fMode) override;
  void TxViewChange(WINBOOL fUpdate) override;
  WINBOOL TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) override;
  WINBOOL TxShowCaret(WINBOOL fShow) override;
  WINBOOL TxSetCaretPos(INT x, INT y) override;
  WINBOOL TxSetTimer(UINT idTimer, UINT uTimeout) override;
  void TxKillTimer(UINT idTimer) override;
  void TxScrollWindowEx(INT dx, INT dy, LPCRECT lprcScroll, LPCRECT lprcClip, HRGN hrgnUpdate, LPRECT lprcUpdate,
                        UINT fuScroll) override;
  void TxSetCapture(WINBOOL fCapture) override;
  void TxSetFocus() override;
  void TxSetCursor(HCURSOR hcur, WINBOOL fText) override;
  WINBOOL TxScreenToClient(LPPOINT lppt) override;
  WINBOOL TxClientToScreen(LPPOINT lppt) override;
  HRESULT TxActivate(LONG* plOldState) override;
  HRESULT TxDeactivate(LONG lNewState) override;
  HRESULT TxGetClientRect(LPRECT prc) override;
  HRESULT TxGetViewInset(LPRECT prc) override;
  HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) override;
  HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) override;
  COLORREF TxGetSysColor(int nIndex) override;
  HRESULT TxGetBackStyle(TXTBACKSTYLE* pstyle) override;
  HRESULT TxGetMaxLength(DWORD* plength) override;
  HRESULT TxGetScrollBars(DWORD* pdwScrollBar) override;
  HRESULT TxGetPasswordChar(TCHAR* pch) override;
  HRESULT TxGetAcceleratorPos(LONG* pcp) override;
  HRESULT TxGetExtent(LPSIZEL lpExtent) override;
  HRESULT OnTxCharFormatChange(const CHARFORMATW* pcf) override;
  HRESULT OnTxParaFormatChange(const PARAFORMAT* ppf) override;
  HRESULT TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override;
  HRESULT TxNotify(DWORD iNotify, void* pv) override;
  HIMC TxImmGetContext() override;
  void TxImmReleaseContext(HIMC himc) override;
  HRESULT TxGetSelectionBarWidth(LONG* lSelBarWidth) override;

 private:
  void BuildFormats();

  HWND host_;
  EditBackendClient* client_;
  EditOptions options_;
  RECT rect_{};
  CHARFORMAT2W charFormat_{};
  PARAFORMAT paraFormat_{};
  ULONG refs_ = 1;
  bool muted_ = false;
  bool caretCreated_ = false;
  HMODULE imm_ = nullptr;  // imm32, for the input-method context of the host window
};

}  // namespace kit
