// The memory of this process as the kernel counts it.
#pragma once

#include <fstream>
#include <string>

namespace hanoi::bench {

// A field of /proc/self/status in bytes: "VmRSS:" (resident now) or
// "VmHWM:" (the peak so far). 0 where the field is missing.
inline long ResidentBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            long kb = 0;
            status >> kb;
            return kb * 1024;
        }
        std::getline(status, key);
    }
    return 0;
}

} // namespace hanoi::bench
