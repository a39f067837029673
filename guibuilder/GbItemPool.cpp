#include "guibuilder/GbItemPool.h"
#include "guibuilder/GbSizerItem.h"
#include "guibuilder/GbWindowItem.h"

#include <new>
#include <vector>

static_assert(sizeof(wxGbSizerItem) <= wxGbItemPool::SlotSize &&
              sizeof(wxGbWindowItem) <= wxGbItemPool::SlotSize,
              "layout items must fit a pool slot");

namespace
{

const size_t SlotsPerChunk = 256;

// Created once and never destroyed, so that items may still be dropped while
// the program ends; the chunks stay reachable from here.
struct Slots
{
    std::vector<char*> chunks;
    std::vector<void*> free;    // taken from the back
    size_t inUse = 0;
    size_t releasedSinceReorder = 0;
};

Slots& TheSlots()
{
    static Slots* slots = new Slots;
    return *slots;
}

// Lays the chunk's slots onto the free list so that they are taken in address
// order: a tree then lies in memory in the order it is built and walked.
void PushChunk(Slots& slots, char* chunk)
{
    for ( size_t i = SlotsPerChunk; i > 0; --i )
        slots.free.push_back(chunk + (i - 1) * wxGbItemPool::SlotSize);
}

void AddChunk(Slots& slots)
{
    char* chunk = static_cast<char*>(::operator new(wxGbItemPool::SlotSize * SlotsPerChunk,
                                                    std::align_val_t(wxGbItemPool::CacheLine)));
    slots.chunks.push_back(chunk);
    PushChunk(slots, chunk);
}

// Once every item is gone the free list is laid out afresh: freeing in tree
// order would otherwise scatter the next tree over memory, which costs far
// more than this pass over the slots. The pass runs only after a good share
// of the slots came back, so that it costs little for each item.
void ReorderFreeSlots(Slots& slots)
{
    if ( slots.releasedSinceReorder * 4 < slots.free.size() )
        return;
    slots.releasedSinceReorder = 0;
    slots.free.clear();
    for ( auto chunk = slots.chunks.rbegin(); chunk != slots.chunks.rend(); ++chunk )
        PushChunk(slots, *chunk);
}

// Under AddressSanitizer every item gets memory of its own, so that the
// sanitizer still sees each item's lifetime.
#ifdef __SANITIZE_ADDRESS__
const bool UseSlots = false;
#else
const bool UseSlots = true;
#endif

} // anonymous namespace

void* wxGbItemPool::Allocate(size_t size)
{
    if ( !UseSlots || size > SlotSize )
        return ::operator new(size);

    Slots& slots = TheSlots();
    if ( slots.free.empty() )
        AddChunk(slots);
    void* slot = slots.free.back();
    slots.free.pop_back();
    ++slots.inUse;
    return slot;
}

void wxGbItemPool::Release(void* memory, size_t size)
{
    if ( !UseSlots || size > SlotSize )
    {
        ::operator delete(memory);
        return;
    }
    if ( !memory )
        return;

    Slots& slots = TheSlots();
    slots.free.push_back(memory);
    ++slots.releasedSinceReorder;
    if ( --slots.inUse == 0 )
        ReorderFreeSlots(slots);
}
