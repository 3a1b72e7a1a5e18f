/*
 * Replaces the global operator new and delete with versions built on malloc, aligned_alloc and
 * free, and counts requests on a thread while its flag is armed. Constructing a counter zeroes the
 * thread's totals and arms the flag; destroying it disarms the flag. The totals belong to the
 * thread and not to the object, so counters on one thread must not overlap, and allocations by
 * other threads do not show up.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingArmed = false;
thread_local std::size_t countedAllocations = 0;
thread_local std::size_t countedBytes = 0;

void* allocate(std::size_t size)
{
    if (countingArmed)
    {
        ++countedAllocations;
        countedBytes += size;
    }
    // malloc(0) may return null, which would be taken for a failure below; the byte count above
    // keeps the requested 0.
    if (size == 0)
        size = 1;
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (countingArmed)
    {
        ++countedAllocations;
        countedBytes += size;
    }
    const auto a = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    // A size of 0 stays 0 and is raised to one full alignment unit below.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace nimbet_test
{
AllocationCounter::AllocationCounter() noexcept
{
    countedAllocations = 0;
    countedBytes = 0;
    countingArmed = true;
}

AllocationCounter::~AllocationCounter()
{
    countingArmed = false;
}

std::size_t AllocationCounter::count() const noexcept
{
    return countedAllocations;
}

std::size_t AllocationCounter::bytes() const noexcept
{
    return countedBytes;
}
} // namespace nimbet_test

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // This form must report failure as null, so the bad_alloc from allocate may not leave the
    // noexcept function.
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// free releases memory from aligned_alloc as well as from malloc, so the aligned forms need no
// other path.
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
