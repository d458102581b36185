#pragma once

#include <QString>

#include <functional>

class TFontsPrinterForm;

// For scripts/wayland-check.sh only: once the first sheet is built, the window opens one of
// its own surfaces by itself, as the user would, so a compositor with no keyboard or pointer
// (Weston's headless backend) can be shown it. Only the check program typeshelf-check
// (app/check_main.cpp, never installed) calls this, with what its --open names:
//   window     nothing more
//   setup      "Print Fonts": the report set-up dialog
//   preview    the set-up dialog, accepted (the preview is its default destination): the preview
//   about      "About": the About window
//   menu       the window menu, as the context menu of the top strip
//   menu-key   the window menu, through the Alt+Space key's own command
// Each surface, once the compositor shows it, is announced by its name ("window", "report
// set-up", "preview", "About window", "window menu (its commands)"): by default on standard
// error as "typeshelf-check: NAME shown", so the script knows when to take its screenshot.
// Whether openForCheck knows the surface name.
bool isCheckSurface(const QString &what);

void openForCheck(TFontsPrinterForm &window, const QString &what,
                  std::function<void(const QString &)> announce = {});
