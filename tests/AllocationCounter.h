// Counts heap allocations made on the current thread while an AllocationCounter is alive. The test
// binary replaces the global operator new (AllocationCounter.cpp); outside a counter's lifetime it
// behaves exactly like the default one.
#pragma once

#include <cstddef>

namespace nimbet_test
{

class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const noexcept;
    std::size_t bytes() const noexcept; // requested, not net of frees
};

} // namespace nimbet_test
