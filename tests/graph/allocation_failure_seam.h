#pragma once
// Replaced global operators new that fail on request, for the out-of-memory paths: the sample
// list allocates its nodes with the nothrow new, a refill its point list with the throwing one.
// A program that wants them lists allocation_failure_seam.cpp among its own sources.

namespace volt::test {

// Every nothrow new returns nullptr while set.
void FailNothrowNew(bool fail) noexcept;

// Every throwing new on a thread other than the one that set it throws std::bad_alloc while set.
void FailThrowingNewOnOtherThreads(bool fail) noexcept;

}  // namespace volt::test
