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
    std::vector<void*> free;
};

Slots& TheSlots()
{
    static Slots* slots = new Slots;
    return *slots;
}

void AddChunk(Slots& slots)
{
    char* chunk = static_cast<char*>(::operator new(wxGbItemPool::SlotSize * SlotsPerChunk));
    slots.chunks.push_back(chunk);
    for ( size_t i = 0; i < SlotsPerChunk; ++i )
        slots.free.push_back(chunk + i * wxGbItemPool::SlotSize);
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
    return slot;
}

void wxGbItemPool::Release(void* memory, size_t size)
{
    if ( !UseSlots || size > SlotSize )
        ::operator delete(memory);
    else if ( memory )
        TheSlots().free.push_back(memory);
}
