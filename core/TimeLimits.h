// Every time limit of the device link, the firmware transfer and the loading
// overlay, in milliseconds, in one table. ProductionLimits holds the values
// the program runs with; tests hand the worker and the overlay a scaled copy
// so that "ends at its limit, not before" is checked in milliseconds.
#pragma once

#include "core/BufDataProce.h"

struct TimeLimits
{
    // Normal link.
    int StepMs = 5000;  // from the first report written to the reply
    int ReadMs = 3000;  // one report read
    int WriteMs = 1000; // one report written
    int StepPauseMs = 3;
    // A stop lets the frame being written end (a few reports) so long at most.
    int FrameEndMs = 500;
    // Closing waits so long at most for the last edits to reach the processor.
    int CloseWaitMs = 3000;

    // Firmware transfer: the reply limit of each loader command.
    int EnterLoaderMs = 5000; // 54
    int StartMs = 10000;      // 55
    int McuChunkMs = 2000;    // 56
    int EndMs = 2000;         // 57
    int EraseMs = 40000;      // 58
    int DspChunkMs = 10000;   // 59
    int UpgradeReadSliceMs = 1000;
    int LoaderRestartMs = 5000; // the processor restarts into its loader
    int ReopenWaitMs = 10000;   // for the GUI thread to re-open it
    int ConnectPatternMs = 1000;
    int ConnectReportMs = 20; // one connect-pattern report

    // Loading overlay.
    int OverlayWatchdogMs = 5000; // hides it after so long without a step
    int OverlayFadeOutMs = 200;
    int OverlayLockedCloseMs = 300; // the wait before closing under the data lock

    // The reply limit of a loader command (others: that of a chunk).
    constexpr int UpgradeLimitMs(int cmd) const
    {
        switch (cmd) {
        case FwEnterLoader:
            return EnterLoaderMs;
        case FwStart:
            return StartMs;
        case FwMcuChunk:
            return McuChunkMs;
        case FwEnd:
            return EndMs;
        case FwErase:
            return EraseMs;
        case FwDspChunk:
            return DspChunkMs;
        default:
            return McuChunkMs;
        }
    }

    // Every limit times f (at least 1 ms). The step pause is pacing, not a
    // limit: it stays.
    constexpr TimeLimits Scaled(double f) const
    {
        TimeLimits t = *this;
        int *fields[] = {&t.StepMs,
                         &t.ReadMs,
                         &t.WriteMs,
                         &t.FrameEndMs,
                         &t.EnterLoaderMs,
                         &t.StartMs,
                         &t.McuChunkMs,
                         &t.EndMs,
                         &t.EraseMs,
                         &t.DspChunkMs,
                         &t.UpgradeReadSliceMs,
                         &t.LoaderRestartMs,
                         &t.ReopenWaitMs,
                         &t.ConnectPatternMs,
                         &t.ConnectReportMs,
                         &t.OverlayWatchdogMs,
                         &t.OverlayFadeOutMs,
                         &t.OverlayLockedCloseMs,
                         &t.CloseWaitMs};
        for (int *v : fields) {
            const int scaled = int(*v * f + 0.5);
            *v = scaled < 1 ? 1 : scaled;
        }
        return t;
    }
};

inline constexpr TimeLimits ProductionLimits{};

// Counts, not times (they do not scale). A packet refused, or answered short
// or out of range, this often more is given up and ends the link (or the
// upgrade) as a fault.
inline constexpr int MaxResends = 3;
// Not-taken answers to one packet beyond which it is given up the same way.
inline constexpr int MaxNotTaken = 8;
