// Kept in a file of its own so the compiler never sees a replaced new inlined with its delete.

#include "allocation_failure_seam.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {
// Read by the replaced nothrow new; while true it returns nullptr instead of calling malloc.
std::atomic<bool> g_failNothrowNew{false};
std::atomic<bool> g_failOtherThreads{false};
// The thread that last called FailThrowingNewOnOtherThreads; it keeps allocating while the others
// fail.
std::atomic<std::thread::id> g_failingExempt{};

bool ThrowingNewFails() noexcept {
    return g_failOtherThreads.load() && std::this_thread::get_id() != g_failingExempt.load();
}
}  // namespace

namespace volt::test {

void FailNothrowNew(bool fail) noexcept {
    g_failNothrowNew = fail;
}

void FailThrowingNewOnOtherThreads(bool fail) noexcept {
    // The exempt thread is stored before the flag is raised, so a new on this thread made after
    // the flag turns on already sees itself exempt.
    g_failingExempt = std::this_thread::get_id();
    g_failOtherThreads = fail;
}

}  // namespace volt::test

void* operator new(std::size_t size) {
    if (!ThrowingNewFails()) {
        // A zero-byte request asks malloc for one byte, since malloc(0) may return null and that
        // would be taken as a failure and thrown.
        if (void* p = std::malloc(size == 0 ? 1 : size)) {
            return p;
        }
    }
    // A requested failure and a failed malloc both end here.
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failNothrowNew.load()) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}
// Each replaced delete frees with std::free, to match the malloc in both news.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
