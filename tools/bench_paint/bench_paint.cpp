// Times one full layout and one full paint of the skin's first page into the window's back
// buffer, and the floor: the same fills, images and texts drawn into the same buffer by plain
// GDI calls with everything prepared beforehand. Then counts paints while the window idles.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kit/win/dib.h"
#include "kit/win/font_cache.h"
#include "kit/win/skin_window.h"

namespace {

class BenchWindow : public kit::SkinWindow {
 public:
  const wchar_t* WindowClassName() const override { return L"kit_bench_paint"; }
  std::wstring SkinFile() const override { return L"install.xml"; }
  int ResourceKind() const override { return kit::kResourceZip; }
  std::wstring ZipFileName() const override { return L"" TESSALY_SKIN_NAME; }
  kit::ControlTree& Manager() { return tree_; }
};

// What the page draws, recorded once so the floor can replay it by hand.
struct Op {
  enum Kind { kFill, kImage, kText } kind;
  kit::Rect rect, source;
  uint32_t color = 0;
  const kit::DecodedImage* image = nullptr;
  std::wstring text;
  kit::FontDesc font;
  unsigned style = 0;
};

class RecordingCanvas : public kit::Canvas {
 public:
  void FillRect(const kit::Rect& r, uint32_t c) override { ops.push_back({Op::kFill, r, {}, c}); }
  void DrawImage(const kit::DecodedImage& image, const kit::Rect& source, const kit::Rect& dest, const kit::Rect&,
                 uint8_t, const kit::Rect&) override {
    Op op{Op::kImage, dest, source};
    op.image = &image;
    ops.push_back(op);
  }
  void DrawText(const kit::Rect& r, const std::wstring& text, const kit::FontDesc& font, uint32_t c,
                unsigned style) override {
    Op op{Op::kText, r, {}, c};
    op.text = text;
    op.font = font;
    op.style = style;
    ops.push_back(op);
  }
  void DrawBorder(const kit::Rect& r, const kit::Rect&, uint32_t c, int, int) override {
    ops.push_back({Op::kFill, r, {}, c});  // the floor draws a border as one fill: a lower bound
  }
  void PushClip(const kit::Rect&) override {}
  void PushRoundClip(const kit::Rect&, int, int) override {}
  void PopClip() override {}
  std::vector<Op> ops;
};

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b) {
  LARGE_INTEGER f;
  ::QueryPerformanceFrequency(&f);
  return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return t;
}

void Pump(UINT ms) {
  ::SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::PostQuitMessage(0);
  });
  kit::NativeWindow::MessageLoop();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = argc > 1 ? _wtoi(argv[1]) : 200;
  if (runs <= 0) runs = 200;
  BenchWindow window;
  window.SetResourcePath(L"" TESSALY_SKIN_DIR);
  HWND hwnd = window.Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0);
  if (hwnd == nullptr) {
    std::fprintf(stderr, "window not created\n");
    return 1;
  }
  window.CenterWindow();
  window.ShowWindow();
  Pump(300);
  kit::ControlTree& pm = window.Manager();
  kit::Size client = pm.ClientSize();
  kit::Rect all{0, 0, client.cx, client.cy};

  // Layout: the whole tree placed anew each time.
  LARGE_INTEGER t0 = Now();
  for (int i = 0; i < runs; ++i) {
    pm.Root()->SetPos(kit::Rect{0, 0, client.cx, client.cy - 1});
    pm.Root()->SetPos(all);
  }
  double layout = Seconds(t0, Now()) / (2.0 * runs);

  // Paint through the toolkit (images already decoded and converted by the first paint).
  window.Host().PaintToBackBuffer();

  // The floor: the same operations by hand, every object prepared outside the timing.
  RecordingCanvas recorder;
  pm.Paint(recorder, all);
  HDC dc = window.Host().Buffer().DC();
  kit::FontCache fonts;
  // The window holds each decoded image as a DIB section already; the floor blits the same ones.
  std::map<const kit::DecodedImage*, HBITMAP> bitmaps;
  std::map<uint32_t, HBRUSH> brushes;
  for (const Op& op : recorder.ops) {
    if (op.kind == Op::kImage && !bitmaps.count(op.image)) {
      HBITMAP bitmap = kit::AdoptedDib(*op.image);
      if (!bitmap) {
        std::fprintf(stderr, "an image of the page is not held as a DIB section\n");
        return 1;
      }
      bitmaps[op.image] = bitmap;
    }
    if (op.kind == Op::kFill && !brushes.count(op.color))
      brushes[op.color] = ::CreateSolidBrush(RGB((op.color >> 16) & 0xFF, (op.color >> 8) & 0xFF, op.color & 0xFF));
    if (op.kind == Op::kText) fonts.Get(op.font);
  }
  HDC source = ::CreateCompatibleDC(dc);
  HGDIOBJ originalSource = ::GetCurrentObject(source, OBJ_BITMAP);
  ::SetBkMode(dc, TRANSPARENT);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // The two are timed in alternating batches so that load from other processes hits both alike;
  // the best batch of each is reported.
  auto drawByHand = [&]() {
    for (const Op& op : recorder.ops) {
      RECT r{op.rect.left, op.rect.top, op.rect.right, op.rect.bottom};
      switch (op.kind) {
        case Op::kFill:
          ::FillRect(dc, &r, brushes[op.color]);
          break;
        case Op::kImage:
          ::SelectObject(source, bitmaps[op.image]);
          ::GdiAlphaBlend(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, op.source.left,
                          op.source.top, op.source.Width(), op.source.Height(), blend);
          break;
        case Op::kText:
          ::SelectObject(dc, fonts.Get(op.font));
          ::SetTextColor(dc, RGB((op.color >> 16) & 0xFF, (op.color >> 8) & 0xFF, op.color & 0xFF));
          ::DrawTextW(dc, op.text.c_str(), static_cast<int>(op.text.size()), &r, op.style);
          break;
      }
    }
  };
  const int batches = 10, perBatch = runs / batches > 0 ? runs / batches : 1;
  double paint = 1e9, floor = 1e9;
  for (int b = 0; b < batches; ++b) {
    LARGE_INTEGER start = Now();
    for (int i = 0; i < perBatch; ++i) window.Host().PaintToBackBuffer();
    ::GdiFlush();
    paint = std::min(paint, Seconds(start, Now()) / perBatch);
    start = Now();
    for (int i = 0; i < perBatch; ++i) drawByHand();
    ::GdiFlush();
    floor = std::min(floor, Seconds(start, Now()) / perBatch);
  }
  ::SelectObject(source, originalSource);
  ::DeleteDC(source);
  for (auto& [color, brush] : brushes) ::DeleteObject(brush);

  // Idle: nothing changes, so nothing may paint.
  Pump(200);
  int before = window.PaintCount();
  Pump(3000);
  int idlePaints = window.PaintCount() - before;

  std::printf("page %dx%d, %zu drawing operations, %d runs\n", client.cx, client.cy, recorder.ops.size(), runs);
  std::printf("layout (whole tree)       %8.1f us\n", layout * 1e6);
  std::printf("paint (toolkit)           %8.1f us\n", paint * 1e6);
  std::printf("paint floor (plain GDI)   %8.1f us\n", floor * 1e6);
  std::printf("paint / floor             %8.2f\n", paint / floor);
  std::printf("paints while idle for 3 s %8d\n", idlePaints);
  ::DestroyWindow(hwnd);
  return 0;
}
