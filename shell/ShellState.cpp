/*
 * Defines the shell's two shared flags, both starting at zero.
 */
#include "shell/ShellState.h"

Flag8 LoadingFlg{0};
Flag8 GuideInStepFlg{0};
