// ProcessMemory: this process's memory as the kernel reports it (/proc/self/status): the resident
// set now and its peak, in KiB. Read on request; nothing is kept between reads.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct ProcessMemory {
    int64_t residentKb = 0;      // VmRSS: pages resident now (KiB)
    int64_t peakResidentKb = 0;  // VmHWM: the most ever resident (KiB)

    /// The figures of this process now; zeros where the system has no /proc/self/status.
    static ProcessMemory Read();
    /// The figures in the text of a status file ("VmRSS:    31234 kB" lines); zeros for
    /// fields it lacks.
    static ProcessMemory Parse(std::string_view status);
};

}  // namespace engine
