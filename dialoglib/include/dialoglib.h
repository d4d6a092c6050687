/* dialoglib.dll: the Tessaly installation wizard, update dialog and uninstall dialog for installer
 * hosts.
 *
 * Call ShowInstallDialog, ShowUpdateDialog or ShowUninstallDialog on a thread of your own: the call joins that thread
 * to a single-threaded COM apartment, runs the dialog and returns when its window is gone
 * (0), or at once with a negative HRESULT when no window could be shown. One dialog runs at a
 * time: a Show call while another dialog of the process runs (from any thread, also from inside
 * a callback) returns DIALOGLIB_E_BUSY at once and shows nothing. Callbacks run on that thread,
 * synchronously; any of them may be null, and they may pump messages. Report progress from any
 * thread, at any rate, with UpdateProgress. Usable from C and C++; the default x64 calling
 * convention throughout. */
#ifndef DIALOGLIB_H
#define DIALOGLIB_H

#include <stdint.h>
#include <wchar.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifdef DIALOGLIB_BUILD
#define DIALOGLIB_API __declspec(dllexport)
#else
#define DIALOGLIB_API __declspec(dllimport)
#endif

/* Result of a Show call while another dialog runs: HRESULT_FROM_WIN32(ERROR_BUSY). */
#define DIALOGLIB_E_BUSY ((int32_t)0x800700AAL)

/* InstallOptions bits. On input only 2 and 4 matter; the host always receives 1, 3, 5 or 7. */
#define DIALOGLIB_OPTION_ALWAYS 1
#define DIALOGLIB_OPTION_TASKBAR_SHORTCUT 2
#define DIALOGLIB_OPTION_START_BROWSER 4

#define DIALOGLIB_UNINSTALL_DELETE_USER_DATA 1

/* The user gave up on the configuration page (the uninstall dialog's confirm page); the window
 * closes afterwards. */
typedef void (*CancelInstallCallback)(void);
/* The user started the installation. installPath is the checked path without trailing blanks,
 * valid only during the call; options is 1, 3, 5 or 7. Return promptly and report progress. */
typedef void (*StartInstallCallback)(const wchar_t* installPath, int32_t options);
/* The user left the finish page: launch is true for the finish button or Enter (always false in
 * the uninstall dialog). */
typedef void (*FinishCallback)(bool launch);
/* Called once while the update dialog is created, before it shows; start the work elsewhere. */
typedef void (*StartUpdateCallback)(void);
/* The user confirmed the uninstallation; options is 0 or DIALOGLIB_UNINSTALL_DELETE_USER_DATA.
 * Return promptly and report progress with UpdateProgress. */
typedef void (*StartUninstallCallback)(int32_t options);

DIALOGLIB_API int32_t ShowInstallDialog(CancelInstallCallback onCancel, StartInstallCallback onStartInstall,
                                        FinishCallback onFinish, const wchar_t* installPath, int32_t options,
                                        bool showFinishPage, int64_t neededBytes);
DIALOGLIB_API int32_t ShowUpdateDialog(StartUpdateCallback onStartUpdate, FinishCallback onFinish,
                                       bool showFinishPage);
/* Confirm (with a box for deleting the browsing data), uninstalling, done at 100. */
DIALOGLIB_API int32_t ShowUninstallDialog(CancelInstallCallback onCancel, StartUninstallCallback onStartUninstall,
                                          FinishCallback onFinish);
/* Shows position now, then glides one unit per 200 ms toward target when target > position.
 * 100 or more ends the progress. The bar only rises; reports that come faster than the wizard
 * draws are taken together, the highest values counting. Nonzero when the report is taken; 0
 * when there is no dialog window, or when the wizard could not be woken (its thread's queue is
 * full): report again. */
DIALOGLIB_API int32_t UpdateProgress(int32_t position, int32_t target);

/* The same functions as pointer types, for hosts that use GetProcAddress. */
typedef int32_t (*ShowInstallDialogFunc)(CancelInstallCallback, StartInstallCallback, FinishCallback,
                                         const wchar_t*, int32_t, bool, int64_t);
typedef int32_t (*ShowUpdateDialogFunc)(StartUpdateCallback, FinishCallback, bool);
typedef int32_t (*ShowUninstallDialogFunc)(CancelInstallCallback, StartUninstallCallback, FinishCallback);
typedef int32_t (*UpdateProgressFunc)(int32_t, int32_t);

#ifdef __cplusplus
}
#endif

#endif /* DIALOGLIB_H */
