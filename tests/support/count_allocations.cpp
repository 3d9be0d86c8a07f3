/*
 * Replaces global operator new and delete so that allocations can be counted, and some of their
 * call stacks kept, while a CountAllocations object is alive. The allocating operators report to
 * note(), which does nothing until the constructor arms it, and then take memory from the C
 * allocator. The counters and the stack table belong to the whole process: starting a counter
 * resets them and ending one stops the counting, so two must not overlap.
 */
#include "tests/support/count_allocations.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

constexpr int kStacks = 8;  // distinct places kept
constexpr int kDepth = 14;

std::atomic<bool> armed{false};
std::atomic<long> counted{0};
struct Stack {
    // Size of the first allocation seen at this place. Later ones with the same callers only raise
    // times, even if their size differs.
    std::size_t bytes = 0;
    long times = 0;
    int depth = 0;
    std::array<void*, kDepth> frames{};
};
std::array<Stack, kStacks> stacks;
int kept = 0;
thread_local bool inside = false;  // backtrace() may allocate the first time

// Runs inside operator new, so it works on fixed arrays and must not allocate through new itself.
// An allocation that backtrace() makes on this thread returns at the first line, neither counted
// nor recursing.
void note(std::size_t n) {
    if (!armed.load(std::memory_order_relaxed) || inside) return;
    counted.fetch_add(1, std::memory_order_relaxed);
    inside = true;
    Stack s;
    s.bytes = n;
    s.depth = backtrace(s.frames.data(), kDepth);
    inside = false;
    // The same place again (the same callers) only counts.
    for (int i = 0; i < kept; ++i)
        if (stacks[static_cast<size_t>(i)].depth == s.depth && stacks[static_cast<size_t>(i)].frames == s.frames) {
            ++stacks[static_cast<size_t>(i)].times;
            return;
        }
    // Once eight places are kept, a ninth still raises the total but leaves no stack.
    if (kept < kStacks) {
        s.times = 1;
        stacks[static_cast<size_t>(kept++)] = s;
    }
}

void* take(std::size_t n) {
    note(n);
    // malloc(0) may return null, while new must give a real pointer even for size 0, so one byte
    // is requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* takeAligned(std::size_t n, std::align_val_t al) {
    note(n);
    const auto a = static_cast<std::size_t>(al);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 64 become 163 / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace test {

CountAllocations::CountAllocations() {
    void* warm[1];
    backtrace(warm, 1);  // loads what backtrace() needs before counting starts
    counted = 0;
    kept = 0;
    // Armed last, so that nothing from the warm-up or the reset is counted.
    armed = true;
}
CountAllocations::~CountAllocations() { armed = false; }
long CountAllocations::count() const { return counted.load(); }

std::string CountAllocations::where() const {
    // Building the text allocates, which would add to the count and change the table during the
    // walk, so counting pauses here and the earlier state returns at the end.
    const bool was = armed.exchange(false);
    std::string out;
    for (int k = 0; k < kept; ++k) {
        const auto& s = stacks[static_cast<size_t>(k)];
        out += std::to_string(s.times) + " x " + std::to_string(s.bytes) + " bytes from:\n";
        // backtrace_symbols() returns a single malloc block, so one free() releases all the names.
        // It may be null, which the loop condition checks.
        std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(s.frames.data(), s.depth), &std::free);
        // With the offset in its file, for `addr2line -i -f -C -e FILE OFFSET` through inlined calls.
        for (int i = 1; names && i < s.depth; ++i) {
            Dl_info info{};
            char offset[32] = "";
            // A return address points just past its call, so one is taken off to land inside the
            // call: base 0x1000 and address 0x1250 print @0x24f.
            if (dladdr(s.frames[static_cast<size_t>(i)], &info) && info.dli_fbase)
                std::snprintf(offset, sizeof offset, " @0x%zx",
                              static_cast<size_t>(static_cast<char*>(s.frames[static_cast<size_t>(i)]) -
                                                  static_cast<char*>(info.dli_fbase)) - 1);
            out += std::string("  ") + names.get()[i] + offset + "\n";
        }
    }
    armed = was;
    return out;
}

} // namespace test

// Both halves are replaced here; g++ cannot see that the pair matches once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) { return take(n); }
void* operator new[](std::size_t n) { return take(n); }
// The nothrow forms bypass take(), because they must answer failure with null instead of an
// exception.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    note(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    note(n);
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t al) { return takeAligned(n, al); }
void* operator new[](std::size_t n, std::align_val_t al) { return takeAligned(n, al); }
// Memory from malloc and from aligned_alloc is released by free() alike, so size and alignment are
// ignored in the forms below.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
