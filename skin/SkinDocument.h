#pragma once

// A skin document is a skin description that also styles the windows
// registered with it under the names the skin uses for them. There are three
// documents, one per slot; the program keeps its main window's skin in slot 0
// and the contact window's in slot 1.

#include "skin/SkinDescription.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <unordered_map>

class wxWindow;
class wxSkinWindow;
class wxSkinFrame;
class wxSkinFrameBase;
class wxSkinSimpleFrame;

class wxSkinDocument : public wxSkinDescription
{
public:
    using WindowMap = std::unordered_map<wxString, wxWindow*>;

    // Slots (SkinSlots.cpp).
    static constexpr int SlotCount = 3;
    // Makes slot 0, 1 or 2 current; any other value leaves no document reachable.
    static void SelectSlot(int slot);
    // The current slot's document, created empty on first use; null when the
    // selected slot is not valid.
    static wxSkinDocument* Get();
    // Deletes the current slot's document, if any.
    static void DestroyCurrent();
    // The current document's transparency colour, or the default one when
    // no document is reachable.
    static wxColour CurrentTransparencyColour();

    wxSkinDocument() = default;

    // Binds a window to a skin element name; false when the name is taken.
    // The document does not own the window, which must outlive every later
    // ApplySkins() of this document. Clear() keeps the registrations.
    bool RegisterWindow(const wxString& name, wxWindow* window);
    // Gives every registered window the images, geometry and flags of its description.
    void ApplySkins();
    // Gives a new skinned widget the images of the "default" element of its kind.
    void AssignDefaultImages(wxSkinWindow* window);

private:
    void ApplySimpleFrame(const wxSkinSimpleFrameInfo& info, wxSkinSimpleFrame& frame);
    void ApplyFrame(const wxSkinFrameInfo& info, wxSkinFrame& frame);
    // The close, minimize and maximize boxes, each at its own measure.
    template <typename Info>
    void ApplyBoxes(const Info& info, wxSkinFrameBase& frame);
    // Builds the frame's client layout from a layout file of the skin,
    // placing the registered windows that the layout names.
    template <typename Frame>
    void BuildLayout(const wxString& fileName, Frame& frame);
    void ApplyWidget(const wxSkinWidgetInfo& info, wxSkinWindow& window);
    void ApplyPlacement(const wxSkinPlacementInfo& info, wxWindow& window);
    wxImage Image(const wxString& fileName) const { return LoadSkinImage(Locate(fileName)); }

    WindowMap m_windows;
};
