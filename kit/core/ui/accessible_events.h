#pragma once
// Which events assistive technology hears when the element tree changes: the difference between
// the snapshot it last heard about and the one now.
#include <vector>

#include "kit/core/ui/accessibility.h"

namespace kit {

enum class AccessibleEventType { kHide, kShow, kNameChange, kValueChange, kDescriptionChange, kStateChange, kFocus };

struct AccessibleEvent {
  AccessibleEventType type;
  int id;  // element id; 0 is the window
  bool operator==(const AccessibleEvent& o) const { return type == o.type && id == o.id; }
};

// Hides and shows name only the outermost element that went or came (a page or panel, not each
// control in it); then name, value, description and state changes of elements present in both; the focus
// last, when it moved to another element. A value that comes back to what it was between two
// snapshots raises nothing, so a glide that does not change the shown value is silent.
// announceFocus raises the focus event also when the focus stayed (the window itself regained
// it, and listeners heard only the window).
std::vector<AccessibleEvent> DiffAccessible(const AccessibleSnapshot& before, const AccessibleSnapshot& after,
                                            bool announceFocus = false);

}  // namespace kit
