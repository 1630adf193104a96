#pragma once
// Counters of the replaced global operator new in count_allocations.cpp. A program that wants
// them lists that file among its own sources; the support library does not carry it, so no other
// program has its operator new replaced.

// Allocations through operator new since the program started.
long AllocationCount() noexcept;

// Bytes requested through operator new and not yet deleted.
long LiveAllocatedBytes() noexcept;
