#pragma once

#include <cstddef>

// Fixed-size slots for layout items. A parse creates an item for every element
// and a builder drops them all at once; reusing slots from a free list makes
// both cheap. Slots are kept for reuse, never handed back to the system. Used
// on the GUI thread only, like the rest of the builder.
class wxGbItemPool
{
public:
    // The largest item rounded up to whole cache lines; the slots start on a
    // line, so that no item straddles more lines than it must.
    static const size_t CacheLine = 64;
    static const size_t SlotSize = 3 * CacheLine;

    // Sizes above SlotSize go to the global allocator.
    static void* Allocate(size_t size);
    static void Release(void* memory, size_t size);
};
