/*
 * Fills the default data first, then picks the HID transport before the program starts.
 */
#include "core/Defaults.h"
#include "platform/HidapiTransport.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    InitDefaultData();
    QApplication app(argc, argv);
    UseHidapiTransport();
    StartProgram(app, StartOptions());
    return app.exec();
}
