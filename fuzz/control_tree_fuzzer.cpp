// Builds a control tree from fuzzed layout documents and lays it out, paints it and hit-tests it.
// The input is up to eight documents separated by NUL bytes, named like the skin's layout files
// in this order, so the package's own files make the seed and Include elements reach each other.
// Checks beyond the sanitizers: the tree stays within the depth cap, every placed rectangle lies
// in the coordinate range, and the painting's clips are balanced.
#include <cstdlib>
#include <string>
#include <vector>

#include "fakes/ui_fakes.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/layout_builder.h"

namespace {

const wchar_t* const kNames[] = {L"install.xml",     L"default.xml",          L"configpage.xml",
                                 L"installingpage.xml", L"finishpage.xml",    L"uninstallpage.xml",
                                 L"uninstallingpage.xml", L"uninstallfinishpage.xml"};

// Every name is in this source or fails: a fuzzed image name never reaches the file system.
class FuzzSource : public kit::DocumentSource {
 public:
  kit::ReadResult Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) override {
    for (const auto& doc : docs) {
      if (doc.first == name && !doc.second.empty() && doc.second.size() <= maxSize) {
        out = doc.second;
        return kit::ReadResult::kRead;
      }
    }
    error = "Could not find ziped file";
    return kit::ReadResult::kFailed;
  }
  std::vector<std::pair<std::wstring, std::string>> docs;
};

// Draws nothing; checks that every clip pushed is popped, and never more.
class CheckingCanvas : public kit::Canvas {
 public:
  ~CheckingCanvas() override {
    if (depth_ != 0) abort();
  }
  void FillRect(const kit::Rect&, uint32_t) override {}
  void DrawImage(const kit::DecodedImage&, const kit::Rect&, const kit::Rect&, const kit::Rect&, uint8_t,
                 const kit::Rect&) override {}
  void DrawText(const kit::Rect&, const std::wstring&, const kit::FontDesc&, uint32_t, unsigned) override {}
  void DrawBorder(const kit::Rect&, const kit::Rect&, uint32_t, int, int) override {}
  void PushClip(const kit::Rect&) override { ++depth_; }
  void PushRoundClip(const kit::Rect&, int, int) override { ++depth_; }
  void PopClip() override {
    if (--depth_ < 0) abort();
  }

 private:
  int depth_ = 0;
};

void CheckPlaced(kit::Control* control, int level) {
  if (level > kit::LayoutBuilder::kMaxTreeDepth) abort();
  const kit::Rect& r = control->Pos();
  for (int edge : {r.left, r.top, r.right, r.bottom}) {
    if (edge < -kit::kMaxPosition || edge > kit::kMaxPosition) abort();
  }
  if (r.right < r.left || r.bottom < r.top) abort();
  if (auto* box = dynamic_cast<kit::Container*>(control)) {
    for (int i = 0; i < box->Count(); ++i) CheckPlaced(box->ItemAt(i), level + 1);
  }
}

void LayOutAndUse(kit::ControlTree& tree, kit::Size client) {
  tree.SetClientSize(client);
  CheckPlaced(tree.Root(), 1);
  CheckingCanvas canvas;
  tree.Paint(canvas, kit::Rect{0, 0, client.cx, client.cy});
  for (int y = 0; y < client.cy; y += 1 + client.cy / 8) {
    for (int x = 0; x < client.cx; x += 1 + client.cx / 8) tree.ControlAt(kit::Point{x, y});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSource source;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const wchar_t* name : kNames) {
    size_t end = input.find('\0');
    source.docs.emplace_back(name, std::string(input.substr(0, end)));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }

  fakes::FakeHost host;
  fakes::FakeMetrics metrics;
  kit::ControlTree tree;
  tree.SetHost(&host);
  tree.SetTextMetrics(&metrics);
  tree.SetImageSource(&source);
  tree.SetClientSize(kit::Size{582, 362});
  kit::LayoutBuilder builder;
  kit::Control* root = builder.Create(kNames[0], source, nullptr, &tree);
  if (root == nullptr) return 0;
  tree.AttachRoot(root);
  LayOutAndUse(tree, kit::Size{582, 362});
  LayOutAndUse(tree, kit::Size{1, 1});
  LayOutAndUse(tree, kit::Size{32767, 200});
  // Showing and hiding lays the parent out again; clicking walks the input state machine.
  if (auto* box = dynamic_cast<kit::Container*>(root)) {
    for (int i = 0; i < box->Count() && i < 8; ++i) {
      kit::Control* child = box->ItemAt(i);
      bool visible = child->IsVisible();
      child->SetVisible(!visible);
      child->SetVisible(visible);
    }
  }
  tree.OnMouseMove(kit::Point{290, 260});
  tree.OnButtonDown(kit::Point{290, 260});
  tree.OnButtonUp(kit::Point{290, 260});
  tree.OnKeyDown(kit::kKeyReturn, false);
  CheckPlaced(tree.Root(), 1);
  return 0;
}
