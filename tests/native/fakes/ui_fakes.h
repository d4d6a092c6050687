#pragma once
// Stand-ins for the platform side of the toolkit in native tests: fixed text metrics, a canvas
// that records what it is asked to draw, a window host and a string-backed editor.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/canvas.h"
#include "kit/core/edit_backend.h"
#include "kit/core/text_metrics.h"
#include "kit/core/ui/document_source.h"
#include "kit/core/ui/control_tree_host.h"

namespace fakes {

// Line height = size + 4; 7 pixels per character.
class FakeMetrics : public kit::TextMetrics {
 public:
  int LineHeight(const kit::FontDesc& font) override { return font.size + 4; }
  int TextWidth(const kit::FontDesc&, const std::wstring& text) override { return 7 * static_cast<int>(text.size()); }
};

struct DrawOp {
  std::string kind;  // "fill", "image", "text", "border", "clip", "roundclip", "pop", "focus"
  kit::Rect rect;    // fill/text/border/clip: the rect; image: dest
  kit::Rect source;  // image only
  uint32_t color = 0;
  std::wstring text;
  unsigned style = 0;
  kit::FontDesc font;
  const kit::DecodedImage* image = nullptr;
  kit::Rect corners;      // image only: nine-grid borders in image pixels
  kit::Rect destCorners;  // image only: the same borders on the screen
  int round = 0;          // border, roundclip, focus: the corner width
  int width = 0;          // focus: the width of each ring
  uint32_t innerColor = 0;  // focus: the inner ring (color: the outer one)
};

class RecordingCanvas : public kit::Canvas {
 public:
  void FillRect(const kit::Rect& r, uint32_t c) override { Add({"fill", r, {}, c}); }
  void DrawImage(const kit::DecodedImage& image, const kit::Rect& source, const kit::Rect& dest,
                 const kit::Rect& corners, uint8_t, const kit::Rect& destCorners) override {
    DrawOp op{"image", dest, source};
    op.image = &image;
    op.corners = corners;
    op.destCorners = destCorners;
    Add(op);
  }
  void DrawText(const kit::Rect& r, const std::wstring& text, const kit::FontDesc& font, uint32_t c,
                unsigned style) override {
    DrawOp op{"text", r, {}, c, text, style, font};
    Add(op);
  }
  void DrawBorder(const kit::Rect& r, const kit::Rect& widths, uint32_t c, int roundCx, int) override {
    DrawOp op{"border", r, {}, c};
    op.corners = widths;
    op.round = roundCx;
    Add(op);
  }
  void PushClip(const kit::Rect& r) override { Add({"clip", r}); }
  void PushRoundClip(const kit::Rect& r, int roundCx, int) override {
    DrawOp op{"roundclip", r};
    op.round = roundCx;
    Add(op);
  }
  void PopClip() override { Add({"pop"}); }
  void DrawFocusCue(const kit::FocusCue& cue) override {
    DrawOp op{"focus", cue.rect, {}, cue.outer};
    op.width = cue.width;
    op.innerColor = cue.inner;
    op.round = cue.roundCx;
    Add(op);
  }

  std::vector<DrawOp> ops;

 private:
  void Add(const DrawOp& op) { ops.push_back(op); }
};

// A string editor: enough to see text, rect and messages reach the backend.
class FakeEditBackend : public kit::EditBackend {
 public:
  explicit FakeEditBackend(kit::EditBackendClient* client) : client_(client) {}
  void SetOptions(const kit::EditOptions& o) override { options = o; }
  void SetText(const std::wstring& t) override {
    text = t;
    client_->OnEditTextChanged();
  }
  std::wstring GetText() const override { return text; }
  void SetRect(const kit::Rect& r) override {
    rect = r;
    rects.push_back(r);
  }
  void SetFocus(bool f) override { focused = f; }
  void SelectAll() override { allSelected = true; }
  void Paint(kit::Canvas&, const kit::Rect&) override { ++paints; }
  bool HandleInput(const kit::InputEvent& input) override {
    inputs.push_back(input.kind);
    if (input.kind == kit::InputKind::kChar) {  // typed into the text, over the selection
      if (allSelected) text.clear();
      allSelected = false;
      text += static_cast<wchar_t>(input.code);
      client_->OnEditTextChanged();
    }
    return true;
  }

  kit::EditOptions options;
  std::wstring text;
  kit::Rect rect;
  std::vector<kit::Rect> rects;  // every rectangle set, in order
  bool focused = false;
  bool allSelected = false;
  int paints = 0;
  std::vector<kit::InputKind> inputs;

 private:
  kit::EditBackendClient* client_;
};

class FakeHost : public kit::ControlTreeHost {
 public:
  void InvalidateRect(const kit::Rect& r) override { invalidated.push_back(r); }
  void CaptureMouse(bool c) override { captured = c; }
  void ResizeClient(kit::Size s) override { resized = s; }
  std::unique_ptr<kit::EditBackend> CreateEditBackend(kit::EditBackendClient* client) override {
    auto backend = std::make_unique<FakeEditBackend>(client);
    lastBackend = backend.get();
    return backend;
  }

  bool RealizeFont(const kit::FontDesc& font) override { return font.face != unmakableFace; }

  std::vector<kit::Rect> invalidated;
  std::wstring unmakableFace = L"Unmakable";  // fonts of this face cannot be created
  bool captured = false;
  kit::Size resized;
  FakeEditBackend* lastBackend = nullptr;
};

// Documents held in memory by name (names compared exactly).
class MemorySource : public kit::DocumentSource {
 public:
  kit::ReadResult Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) override {
    ++reads[name];
    auto it = docs.find(name);
    if (it == docs.end()) {
      error = "Could not find ziped file";
      return kit::ReadResult::kMissing;
    }
    if (it->second.size() > maxSize) {
      error = "File too large";
      return kit::ReadResult::kFailed;
    }
    out = it->second;
    return kit::ReadResult::kRead;
  }
  std::map<std::wstring, std::string> docs;
  std::map<std::wstring, int> reads;  // Read calls by name
};

}  // namespace fakes
