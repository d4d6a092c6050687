#pragma once
// Checks a skin against what the kit reads and what the wizard binds, by building it with the
// kit's own reader and builder (kit::LayoutBuilder with an observer) and looking at the result.
#include <string>
#include <vector>

#include "dialoglib/core/wizard_controls.h"
#include "contrast.h"
#include "kit/core/text_metrics.h"
#include "skin_files.h"

namespace skin_tools {

// kKnown: a finding the skin has on purpose; kNote: a check that could not be made.
enum class Severity { kError, kWarning, kKnown, kNote };

struct Finding {
  std::wstring entry;  // the layout file or image, as the package names it ("" for the skin)
  std::string file;    // how the message names it (SkinFiles::DisplayName)
  int line = 0;        // 0 when the finding is about the whole file
  int column = 0;
  Severity severity = Severity::kError;
  std::string kind;     // e.g. "unknown-attribute"
  std::string subject;  // what the finding is about: a name, a file
  std::string message;
};

// Findings a skin has on purpose: "kind subject" lines ("#" starts a comment). A finding whose
// kind and subject match one is reported as known, and counts as neither error nor warning.
struct KnownFindings {
  std::vector<std::pair<std::string, std::string>> entries;
  bool Parse(const std::string& text, std::string& error);
  bool Matches(const Finding& finding) const;
};

// A root layout a dialog opens: the controls the dialog binds in it, and how many pages of its
// page tab the dialog ever selects (the rest are not laid out for the checks; all when negative).
struct RootLayout {
  const wchar_t* file;
  const std::vector<dialoglib::WizardControlInfo>& (*boundControls)();
  const wchar_t* pageTab;
  int shownPages;
};
// The install wizard's window, which also holds the uninstall pages unselected (skins made for
// it may rely on them), and the uninstall window.
const std::vector<RootLayout>& RootLayouts();

// metrics: the fonts' measures, for whether texts fit (null: a note says they are not measured).
std::vector<Finding> CheckSkin(SkinFiles& skin, const KnownFindings& known, kit::TextMetrics* metrics);

// "FILE:LINE:COL: error: MESSAGE" (without LINE:COL for whole files).
std::string FormatFinding(const Finding& finding);
// "N errors, N warnings, N known".
std::string FormatSummary(const std::vector<Finding>& findings);
// {"findings":[{...}], "errors":N, "warnings":N, "known":N}
std::string FormatJson(const std::vector<Finding>& findings);
int CountOf(const std::vector<Finding>& findings, Severity severity);

// The candidate nearest to word by edit distance, when near enough to be a likely slip; "".
std::wstring NearestName(const std::wstring& word, const std::vector<std::wstring>& candidates);

}  // namespace skin_tools
