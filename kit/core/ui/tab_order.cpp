// The Tab order and the nearest stop for a focus that must move.
#include "kit/core/ui/tab_order.h"

#include "kit/core/ui/container.h"
#include "kit/core/ui/control.h"

namespace kit {

namespace {

bool TakesTab(const Control* control, const Rect& client) {
  return control->AcceptsFocus() && control->IsVisible() && control->IsEnabled() && control->Pos().Intersects(client);
}

// Every control in layout order, with the ones that take Tab marked.
void Walk(Control* control, const Rect& client, std::vector<std::pair<Control*, bool>>& out) {
  out.emplace_back(control, TakesTab(control, client));
  auto* container = dynamic_cast<Container*>(control);
  // A focusable container (the rich edit) is one stop; its inner parts are not. Hidden containers
  // are walked too (their controls take no Tab), so a control in one still has its place.
  if (container == nullptr || container->AcceptsFocus()) return;
  for (int i = 0; i < container->Count(); ++i) Walk(container->ItemAt(i), client, out);
}

}  // namespace

std::vector<Control*> TabOrder(Control* root, const Rect& client) {
  std::vector<Control*> order;
  if (root == nullptr) return order;
  std::vector<std::pair<Control*, bool>> all;
  Walk(root, client, all);
  for (const auto& [control, takes] : all) {
    if (takes) order.push_back(control);
  }
  return order;
}

Control* NextInTabOrder(Control* root, const Rect& client, Control* current, bool backward) {
  if (root == nullptr) return nullptr;
  std::vector<std::pair<Control*, bool>> all;
  Walk(root, client, all);
  const int n = static_cast<int>(all.size());
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (all[static_cast<size_t>(i)].first == current) at = i;
  }
  // Without a current place, Tab starts before the first control and Shift+Tab after the last.
  if (at < 0) at = backward ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    int i = backward ? (at - step + 2 * n) % n : (at + step) % n;
    if (all[static_cast<size_t>(i)].second) return all[static_cast<size_t>(i)].first;
  }
  return nullptr;
}

Control* NearestInTabOrder(Control* root, const Rect& client, Control* current) {
  if (root == nullptr) return nullptr;
  std::vector<std::pair<Control*, bool>> all;
  Walk(root, client, all);
  const int n = static_cast<int>(all.size());
  int at = 0;
  for (int i = 0; i < n; ++i) {
    if (all[static_cast<size_t>(i)].first == current) at = i;
  }
  for (int distance = 1; distance < n; ++distance) {
    for (int i : {at - distance, at + distance}) {
      if (i >= 0 && i < n && all[static_cast<size_t>(i)].second) return all[static_cast<size_t>(i)].first;
    }
  }
  return nullptr;
}

}  // namespace kit
