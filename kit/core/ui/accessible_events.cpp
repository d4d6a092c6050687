// The events between two element snapshots.
#include "kit/core/ui/accessible_events.h"

namespace kit {

namespace {

// Elements of from that are missing in other, outermost first: one whose parent element is
// missing as well goes with its parent.
void Missing(const AccessibleSnapshot& from, const AccessibleSnapshot& other, AccessibleEventType type,
             std::vector<AccessibleEvent>& events) {
  const auto& elements = from.Elements();
  for (size_t i = 1; i < elements.size(); ++i) {
    const AccessibleElement& e = elements[i];
    if (other.Find(e.id) != nullptr) continue;
    const AccessibleElement& parent = elements[static_cast<size_t>(e.parent)];
    if (e.parent > 0 && other.Find(parent.id) == nullptr) continue;
    events.push_back({type, e.id});
  }
}

// States that are announced as a state change; the focus has its own event.
constexpr unsigned kAnnouncedStates =
    kAccUnavailable | kAccChecked | kAccReadOnly | kAccFocusable | kAccDefault | kAccExpanded | kAccCollapsed;

}  // namespace

std::vector<AccessibleEvent> DiffAccessible(const AccessibleSnapshot& before, const AccessibleSnapshot& after,
                                            bool announceFocus) {
  std::vector<AccessibleEvent> events;
  Missing(before, after, AccessibleEventType::kHide, events);
  Missing(after, before, AccessibleEventType::kShow, events);
  for (const AccessibleElement& e : after.Elements()) {
    const AccessibleElement* old = before.Find(e.id);
    if (old == nullptr) continue;
    if (old->name != e.name) events.push_back({AccessibleEventType::kNameChange, e.id});
    if (old->value != e.value) events.push_back({AccessibleEventType::kValueChange, e.id});
    if (old->description != e.description) events.push_back({AccessibleEventType::kDescriptionChange, e.id});
    if ((old->state & kAnnouncedStates) != (e.state & kAnnouncedStates))
      events.push_back({AccessibleEventType::kStateChange, e.id});
  }
  if (after.FocusedId() >= 0 && (announceFocus || after.FocusedId() != before.FocusedId()))
    events.push_back({AccessibleEventType::kFocus, after.FocusedId()});
  return events;
}

}  // namespace kit
