#pragma once
// The text measures a skin tool measures with: the system's real fonts on Windows; none where
// the tool is built without them.
#include <memory>

#include "kit/core/text_metrics.h"

namespace skin_tools {

// Null where there are no fonts to measure with (the native build).
std::unique_ptr<kit::TextMetrics> PlatformTextMetrics();

}  // namespace skin_tools
