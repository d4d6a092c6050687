#pragma once
// The product's words for what the kit shows on the wizard's behalf: the default actions a
// screen reader announces and the text of the box shown when the skin cannot be loaded.
#include <string>

#include "kit/core/ui/accessible_annotator.h"

namespace dialoglib {

extern const wchar_t kSkinLoadFailedText[];

// The wizard's words for a default action: "按下", "跳转", "选中", "取消选中".
std::wstring DefaultActionWords(kit::AccessibleAction action);

}  // namespace dialoglib
