// The wizard's words for the skin error box and the default actions of its controls.
#include "dialoglib/core/window_words.h"

namespace dialoglib {

const wchar_t kSkinLoadFailedText[] = L"加载资源文件失败";

std::wstring DefaultActionWords(kit::AccessibleAction action) {
  switch (action) {
    case kit::AccessibleAction::kPress:
      return L"按下";
    case kit::AccessibleAction::kJump:
      return L"跳转";
    case kit::AccessibleAction::kCheck:
      return L"选中";
    case kit::AccessibleAction::kUncheck:
      return L"取消选中";
  }
  return std::wstring();
}

}  // namespace dialoglib
