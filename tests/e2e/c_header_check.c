/* Compiles the host header as C: the exports and callbacks must be usable from C hosts, with a
 * one-byte bool as the library expects. */
#include "dialoglib.h"

_Static_assert(sizeof(bool) == 1, "bool crosses the boundary as one byte");

static void OnFinishFromC(bool launch) { (void)launch; }

int dialoglib_header_from_c(void) {
  FinishCallback finish = OnFinishFromC;
  ShowUpdateDialogFunc show = 0;
  ShowUninstallDialogFunc uninstall = ShowUninstallDialog;
  UpdateProgressFunc update = UpdateProgress;
  return finish != 0 && show == 0 && uninstall != 0 && update != 0;
}
