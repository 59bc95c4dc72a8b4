#include "shell/UiInit.h"

void InitUiResources() {}
