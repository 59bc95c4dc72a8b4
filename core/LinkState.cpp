/*
 * Holds the link's shared state and decides, from the upgrade command being sent, what it means
 * when the open device is removed.
 */
#include "core/LinkState.h"

Flag8 USBOpenFlg{0};
Flag8 UpgradeModeFlg{0};
Flag32 UpgradeCurCmd{0};
QString CurUSBPath;
Flag32 LinkGeneration{0};
Flag8 LinkReadingFlg{0};

RemovalAction ClassifyRemoval()
{
    if (!UpgradeModeFlg) return RemovalAction::DropLink;
    switch (UpgradeCurCmd.load()) {
    case 54:
        return RemovalAction::LoaderRestart;
    case 255:
        return RemovalAction::Ignore;
    default:
        return RemovalAction::DropLink;
    }
}
