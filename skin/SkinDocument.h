#pragma once

// A skin document holds what one skin.xml describes and styles the windows
// registered with it. There are three documents, one per slot; the program
// keeps its main window's skin in slot 0 and the contact window's in slot 1.

#include "skin/SkinInfo.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <unordered_map>

class wxWindow;
struct SkinXmlElement;
class wxSkinWindow;
class wxSkinFrame;
class wxSkinFrameBase;
class wxSkinSimpleFrame;

class wxSkinDocument
{
public:
    using SimpleFrameMap = std::unordered_map<wxString, wxSkinSimpleFrameInfo>;
    using FrameMap = std::unordered_map<wxString, wxSkinFrameInfo>;
    using WidgetMap = std::unordered_map<wxString, wxSkinWidgetInfo>;
    using PlacementMap = std::unordered_map<wxString, wxSkinPlacementInfo>;
    using WindowMap = std::unordered_map<wxString, wxWindow*>;

    static constexpr int SLOT_COUNT = 3;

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

    wxSkinDocument();
    ~wxSkinDocument();
    wxSkinDocument(const wxSkinDocument&) = delete;
    wxSkinDocument& operator=(const wxSkinDocument&) = delete;

    // Reads a skin from a ZIP archive or from a skin.xml file, adding to what
    // the document already holds. False, with an error logged, when nothing
    // could be read.
    bool LoadSkin(const wxString& location);
    // Forgets every description, the base location and the properties; the
    // registered windows stay.
    void Clear();

    wxString GetSkinName() const { return m_properties.name; }
    const wxSkinProperties& GetProperties() const { return m_properties; }
    const wxColour& GetTransparencyColour() const { return m_transparency; }
    // Prefix put before every file name the skin gives.
    const wxString& GetBaseLocation() const { return m_baseLocation; }

    const SimpleFrameMap& GetSimpleFrames() const { return m_simpleFrames; }
    const FrameMap& GetFrames() const { return m_frames; }
    const WidgetMap& GetWidgets() const { return m_widgets; }
    const PlacementMap& GetPlacements() const { return m_placements; }

    // Binds a window to a skin element name; false when the name is taken.
    // The document does not own the window, which must outlive every later
    // ApplySkins() of this document.
    bool RegisterWindow(const wxString& name, wxWindow* window);
    // Gives every registered window the images, geometry and flags of its description.
    void ApplySkins();
    // Gives a new skinned widget the images of the "default" element of its kind.
    void AssignDefaultImages(wxSkinWindow* window);
    // Opens and decodes one image; an empty image on any failure.
    wxImage LoadSkinImage(const wxString& location) const;

    // The file name a skin attribute names, as the document opens it.
    wxString Locate(const wxString& fileName) const { return m_baseLocation + fileName; }

    // The word that completes a kind's "default" key, e.g. "BUTTON"; empty for unknown kinds.
    static wxString KindWord(int kind);

private:
    // Reads skin.xml from an archive or a file and sets the base location.
    bool ReadSkinFile(const wxString& location, std::string& bytes);
    bool ReadDocument(const std::string& bytes);
    void ReadRootProperties(const SkinXmlElement& root);
    void ReadSimpleFrame(const SkinXmlElement& element);
    void ReadFrame(const SkinXmlElement& element);
    void ReadWidgetGroup(const SkinXmlElement& group, int kind);
    void ReadPlacements(const SkinXmlElement& element);
    void ReadTransparency(const SkinXmlElement& element);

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

    SimpleFrameMap m_simpleFrames;
    FrameMap m_frames;
    WidgetMap m_widgets;
    PlacementMap m_placements;
    WindowMap m_windows;
    wxString m_baseLocation;
    wxColour m_transparency;
    wxSkinProperties m_properties;
};
