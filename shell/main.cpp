#include "core/Defaults.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    InitDefaultData();
    QApplication app(argc, argv);
    StartProgram(app, StartOptions());
    return app.exec();
}
