#pragma once

// Registers the resources compiled into the user-interface library. A static
// library's resources are only linked in when something references them, so
// the program and the widget tests call this once before using a theme.
void InitUiResources();
