#pragma once
// Heap allocations through the global operator new, counted only while a
// counter is alive, so the rest of the test program runs as it always does.
#include <cstddef>
#include <string>

namespace test {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    // Allocations since this counter started.
    long count() const;
    // Where the first few were made, one call stack each, for a failure's message.
    std::string where() const;
};

} // namespace test
