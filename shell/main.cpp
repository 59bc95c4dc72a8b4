#include "core/DataStruct.h"
#include "platform/HidapiTransport.h"
#include "shell/UiInit.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    InitUiResources();
    UseHidapiTransport();
    std::printf("trv-m42: tuning model ready (%d inputs, %d outputs); the main window is not built yet\n",
                InCHCount, OutCHCount);
    return 0;
}
