// ProcessMemory reads the kernel's figures for this process from its status text.
#include "engine/platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProcessMemoryTest, ReadsTheResidentSetAndItsPeakFromTheStatusText) {
    struct Case {
        const char* status;
        int64_t resident, peak;
    };
    const std::vector<Case> cases = {
        {"Name:\tblobroad\nVmHWM:\t   41200 kB\nVmRSS:\t   40972 kB\nRssAnon:\t 30000 kB\n", 40972,
         41200},
        {"VmRSS:\t12 kB\n", 12, 0},            // no peak line
        {"Name:\tx\nNotVmRSS: 5 kB\n", 0, 0},  // a field must start its line
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const engine::ProcessMemory m = engine::ProcessMemory::Parse(c.status);
        EXPECT_EQ(m.residentKb, c.resident);
        EXPECT_EQ(m.peakResidentKb, c.peak);
    }
}

TEST(ProcessMemoryTest, ThisProcessIsResident) {
    const engine::ProcessMemory m = engine::ProcessMemory::Read();
    EXPECT_GT(m.residentKb, 0);
    EXPECT_GE(m.peakResidentKb, m.residentKb);
}

}  // namespace
