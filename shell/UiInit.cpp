#include "shell/UiInit.h"

#include <QtGlobal>

void InitUiResources()
{
    // Names given to rcc in cmake/Resources.cmake.
    Q_INIT_RESOURCE(trv_theme);
    Q_INIT_RESOURCE(trv_language);
}
