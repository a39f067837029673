#pragma once

// A skin document is a skin description that also styles the windows
// registered with it under the names the skin uses for them. A skinned
// top-level frame holds the document it is styled by
// (wxSkinFrameBase::SetSkinDocument); the widgets inside it take their
// default images and transparency colour from that document.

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

    wxSkinDocument() = default;

    // The document of the skinned frame that window is in (or is); null when
    // that top-level window is not a skinned frame or has no document.
    static wxSkinDocument* Of(const wxWindow* window);
    // The transparency colour of the document of window, or the default one
    // when it has none.
    static wxColour TransparencyColourOf(const wxWindow* window);
    // What a widget gets from a skin without a default of its kind: a 1 x 1
    // black normal picture and no other.
    static void AssignBlankImages(wxSkinWindow* window);

    // Binds a window to a skin element name; false when the name is taken.
    // The document does not own the window, which must outlive every later
    // ApplySkins() of this document. Clear() keeps the registrations.
    bool RegisterWindow(const wxString& name, wxWindow* window);
    // Gives every registered window the images, geometry and flags of its description.
    void ApplySkins();
    // Gives a new skinned widget the images of the "default" element of its kind.
    void AssignDefaultImages(wxSkinWindow* window) const;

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
