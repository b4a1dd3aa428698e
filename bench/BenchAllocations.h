#pragma once

// The benchmark program's count of heap allocations (its operator new is in
// bench_process_block.cpp): counted on the calling thread while counting is on.
namespace BenchAllocations
{
    extern thread_local bool counting;
    extern thread_local long count;
}
