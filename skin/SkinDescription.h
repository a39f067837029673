#pragma once

// What one skin.xml describes, read from a skin folder or a ZIP archive, and
// the files it names. Reading needs no display and creates no window, so the
// skin checker and the fuzz targets read skins exactly as the program does.

#include "skin/SkinInfo.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <string>
#include <unordered_map>
#include <vector>

struct SkinXmlElement;

// One file that a description names.
struct wxSkinNamedFile
{
    wxString file;      // as the skin writes it; Locate() gives its location
    wxString user;      // the name of the description that names it
    bool isImage;       // false for a layout file
};

class wxSkinDescription
{
public:
    using SimpleFrameMap = std::unordered_map<wxString, wxSkinSimpleFrameInfo>;
    using FrameMap = std::unordered_map<wxString, wxSkinFrameInfo>;
    using WidgetMap = std::unordered_map<wxString, wxSkinWidgetInfo>;
    using PlacementMap = std::unordered_map<wxString, wxSkinPlacementInfo>;

    wxSkinDescription();
    wxSkinDescription(const wxSkinDescription&) = delete;
    wxSkinDescription& operator=(const wxSkinDescription&) = delete;

    // Reads a skin from a ZIP archive or from a skin.xml file, adding to what
    // is held already. False, with an error logged, when nothing could be read.
    bool LoadSkin(const wxString& location);
    // Forgets every description, the base location and the properties.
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

    // Every non-empty file name of the frame and widget descriptions (frame
    // images and layouts, box images, widget images), frames first.
    std::vector<wxSkinNamedFile> NamedFiles() const;

    // The file name a skin attribute names, as it is opened.
    wxString Locate(const wxString& fileName) const { return m_baseLocation + fileName; }
    // Opens and decodes one image; an empty image on any failure.
    wxImage LoadSkinImage(const wxString& location) const;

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

    SimpleFrameMap m_simpleFrames;
    FrameMap m_frames;
    WidgetMap m_widgets;
    PlacementMap m_placements;
    wxString m_baseLocation;
    wxColour m_transparency;
    wxSkinProperties m_properties;
};
