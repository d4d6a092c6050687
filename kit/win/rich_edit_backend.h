#pragma once
// RichEdit's editing engine on Windows: the system's windowless rich-edit text services
// (riched20.dll from the system folder), drawn into the window's canvas.
#include <windows.h>

#include <memory>

#include "kit/core/edit_backend.h"
#include "kit/win/rich_edit_text_host.h"

namespace kit {

// An editor living in a rectangle of the host window. Null when the text services cannot be
// loaded or created. The client must outlive the backend.
std::unique_ptr<EditBackend> CreateRichEditBackend(HWND host, EditBackendClient* client);

}  // namespace kit
