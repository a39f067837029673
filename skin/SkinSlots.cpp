// The three skin documents, one per slot, and the slot that is current.

#include "skin/SkinDocument.h"

#include "skin/SkinImage.h"

#include <array>
#include <memory>

namespace
{

int g_currentSlot = 0;
// Owns the documents; each entry stays null until Get first needs it.
std::array<std::unique_ptr<wxSkinDocument>, wxSkinDocument::SlotCount> g_documents;

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < wxSkinDocument::SlotCount;
}

} // anonymous namespace

void wxSkinDocument::SelectSlot(int slot)
{
    // Stored unchecked: for a slot out of range Get returns null and DestroyCurrent does nothing.
    g_currentSlot = slot;
}

wxSkinDocument* wxSkinDocument::Get()
{
    if ( !IsValidSlot(g_currentSlot) )
        return nullptr;
    auto& document = g_documents[g_currentSlot];
    if ( !document )
        document = std::make_unique<wxSkinDocument>();
    return document.get();
}

void wxSkinDocument::DestroyCurrent()
{
    // Pointers obtained from Get for this slot dangle afterwards; the next Get makes a fresh
    // document.
    if ( IsValidSlot(g_currentSlot) )
        g_documents[g_currentSlot].reset();
}

wxColour wxSkinDocument::CurrentTransparencyColour()
{
    // Get creates the document if the slot is valid but still empty.
    const wxSkinDocument* document = Get();
    return document ? document->GetTransparencyColour() : SkinImage::DefaultTransparency();
}
