#pragma once

#include <functional>

class TFontsPrinterForm;

// The window program's start: the application, the fontconfig and CUPS services, the main
// window shown, then the event loop. `shown`, when given, runs once the window is shown and
// before the loop (typeshelf-check's way into the window's surfaces).
int runWindowProgram(int argc, char *argv[], const std::function<void(TFontsPrinterForm &)> &shown = {});
