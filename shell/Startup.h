// The program's start sequence, shared by the program and the test program
// that runs the real main window against a simulated processor.
#pragma once

class QApplication;
class QIcon;

struct StartOptions
{
    bool splash = true;      // the 3 s splash picture
    bool autoConnect = true; // the silent connection attempt 700 ms after start
};

// The program's icon at every size it is drawn; the window icon of every window.
QIcon ProgramIcon();

// Everything after the application object exists, up to (not including) the
// event loop: identity, theme, settings, language, splash, the main window.
void StartProgram(QApplication &app, const StartOptions &options);
