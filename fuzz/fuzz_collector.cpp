// Feeds arbitrary bytes to the reply collector as a stream of 64-byte report
// payloads. The collector must never read or write outside its buffer, and a
// reply it accepts must be a whole, self-consistent frame.
#include "core/BufDataProce.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ReplyCollector collector;
    uint8_t payload[HidReportSize - 1];
    for (size_t at = 0; at < size; at += sizeof payload) {
        const size_t n = size - at < sizeof payload ? size - at : sizeof payload;
        std::memset(payload, 0, sizeof payload);
        std::memcpy(payload, data + at, n);
        if (!collector.Feed(payload)) continue;
        const int len = collector.Length();
        if (len < 0 || len > ReplyCollector::MaxDataLength) std::abort();
        // Touch every data byte the reply claims to have.
        volatile uint8_t sum = 0;
        for (int i = 0; i < len; ++i) sum ^= collector.Data()[i];
        (void)sum;
    }
    return 0;
}
