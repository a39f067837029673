/*
 * Turns a skin.xml, from a folder or a ZIP archive, into maps of frame, widget and placement
 * descriptions keyed by name. LoadSkin() gets the bytes and sets the base location, then
 * ReadDocument() parses them and hands each child of the root to the reader for its element name,
 * passing over unknown ones. Loads add up until Clear() is called: a frame or widget name already
 * held is refused and logged, while a repeated placement replaces the earlier one. No image is
 * opened while loading; file names stay as written until Locate() puts the base location in front.
 */
#include "skin/SkinDescription.h"

#include "skin/SkinFile.h"
#include "skin/SkinImage.h"
#include "skin/SkinValues.h"
#include "skin/SkinXml.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>

#include <cstring>
#include <memory>

namespace
{

// A location the virtual file system opens whatever characters the path holds
// (a raw path with a blank or "#" does not open).
wxString LocationAsURL(const wxString& location)
{
    // A location that is a URL already must pass unchanged, since wxFileName would take the scheme
    // for part of a path.
    if ( location.StartsWith("file:") )
        return location;
    return wxFileSystem::FileNameToURL(wxFileName(location));
}

// The folder part of a location, with a trailing "/".
wxString FolderOf(const wxString& location)
{
    // For example, "file:/skins/blue/skin.xml" gives "file:/skins/blue/".
    if ( location.StartsWith("file:") )
        return location.BeforeLast('/') + "/";
    wxFileName file(location);
    // An absolute folder keeps the base location valid when the working directory changes between
    // loading the skin and opening its images.
    file.MakeAbsolute();
    wxString folder = wxFileSystem::FileNameToURL(wxFileName::DirName(file.GetPath(wxPATH_GET_VOLUME)));
    // Locate() joins the folder and the file name with nothing between them, so the separator has
    // to be here.
    if ( !folder.EndsWith("/") )
        folder += "/";
    return folder;
}

wxString Attr(const SkinXmlElement& node, const char* name, const wxString& fallback = wxString())
{
    return node.Attr(name, fallback);
}

// The attribute's raw text; an absent attribute reads as fallback.
std::string Raw(const SkinXmlElement& node, const char* name, const char* fallback = "")
{
    // The fallback stands in only for an absent attribute; one that is present but empty gives an
    // empty string.
    const std::string* value = node.Find(name);
    return value ? *value : std::string(fallback);
}

// Whether the attribute is exactly the given text; an absent attribute reads
// as its default.
bool AttrIs(const SkinXmlElement& node, const char* name, const char* text, const char* fallback)
{
    // The comparison is exact and case-sensitive. With text "true" and fallback "false", an absent
    // attribute gives false, and so does "True".
    const std::string* value = node.Find(name);
    return value ? *value == text : std::strcmp(fallback, text) == 0;
}

// Calls visit(child) for every element child, in document order.
template <typename Visit>
void ForEachElement(const SkinXmlElement& parent, Visit visit)
{
    for ( const SkinXmlElement& child : parent.children )
        visit(child);
}

wxSkinFontSpec ReadFont(const SkinXmlElement& node)
{
    wxSkinFontSpec font;
    // Marks that the skin has a title font element, even one without attributes; TitleFont() uses
    // the system font when this is not set.
    font.set = true;
    font.face = Attr(node, "name");
    font.size = SkinValues::ReadInt(Raw(node, "size"));
    font.weight = Attr(node, "weight");
    font.underline = AttrIs(node, "underline", "true", "false");
    font.italic = AttrIs(node, "italic", "true", "false");
    return font;
}

wxSkinBoxInfo ReadBox(const SkinXmlElement& node, bool withAnchor)
{
    wxSkinBoxInfo box;
    box.measure = SkinValues::ReadMeasure(Raw(node, "measure"));
    box.normal = Attr(node, "normal");
    box.over = Attr(node, "over");
    box.pressed = Attr(node, "pressed");
    // Only the close and minimize boxes of a "Frame" are read with an anchor, "absolute" if they
    // name none. Other boxes keep the anchor that wxSkinBoxInfo starts with.
    if ( withAnchor )
        box.anchor = SkinValues::ReadAnchor(Raw(node, "relate_to", "absolute"));
    return box;
}

// The attributes a "SimpleFrame" and a "Frame" share. False, with the clash
// logged, when a frame of the same kind has the name already.
template <typename Map, typename Info>
bool ReadFrameAttributes(const SkinXmlElement& element, const Map& frames, wxString& name,
                         Info& info)
{
    name = Attr(element, "name");
    // The check covers one map only, so a "SimpleFrame" and a "Frame" may share a name. A frame
    // without a name is held under the empty string, and a second one of its kind clashes with it.
    if ( frames.count(name) )
    {
        wxLogError("Frame named \"%s\" allready in use", name);
        return false;
    }
    // A frame is movable only when the skin says exactly "yes"; leaving the attribute out means
    // no.
    info.movable = AttrIs(element, "movable", "yes", "no");
    info.layout = Attr(element, "guibuilder");
    return true;
}

// The children a "SimpleFrame" and a "Frame" share; false when the child is
// not one of them.
template <typename Info>
bool ReadCommonFrameChild(const SkinXmlElement& child, Info& info)
{
    const std::string& name = child.name;
    if ( name == "titleposition" )
        info.titlePosition = SkinValues::ReadTitlePosition(Raw(child, "placement"));
    else if ( name == "titlefont" )
        info.titleFont = ReadFont(child);
    else if ( name == "maximizebox" )
        info.maximizeBox = ReadBox(child, false);
    else
        return false;
    // True tells the caller that the child is used up, so it skips its own element names.
    return true;
}

// The image attributes of each widget group: normal, state, over, disabled.
struct GroupImageNames
{
    const char* normal;
    const char* state;
    const char* over;
    const char* disabled;
};

// Maps the four image slots of wxSkinWidgetInfo to the attribute names each kind uses. A gauge,
// for instance, keeps its foreground in the normal slot and its background in the state slot. A
// null entry means the kind has no such image, and OptionalAttr() turns it into an empty file
// name.
GroupImageNames ImageNamesOf(int kind)
{
    switch ( kind )
    {
        case wxSKIN_KIND_CHECKBOX:
        case wxSKIN_KIND_RADIOBUTTON:
            return {"normal", "checked", "over", "disabled"};
        case wxSKIN_KIND_GAUGE:
            return {"foreground", "background", nullptr, "disabled"};
        case wxSKIN_KIND_SLIDER:
            return {"background", "slider", "over", "disabled"};
        case wxSKIN_KIND_PANEL:
            return {"background", nullptr, nullptr, "disabled"};
        default:
            return {"normal", "pressed", "over", "disabled"};
    }
}

wxString OptionalAttr(const SkinXmlElement& node, const char* name)
{
    return name ? Attr(node, name) : wxString();
}

// The widget groups of skin.xml and the kinds they describe.
int GroupKind(const std::string& elementName)
{
    static const std::pair<const char*, int> groups[] = {
        {"Buttons", wxSKIN_KIND_BUTTON},       {"Checkboxes", wxSKIN_KIND_CHECKBOX},
        {"Radiobuttons", wxSKIN_KIND_RADIOBUTTON}, {"Gauges", wxSKIN_KIND_GAUGE},
        {"Sliders", wxSKIN_KIND_SLIDER},       {"Panels", wxSKIN_KIND_PANEL},
    };
    // Names must match exactly, including case; -1 tells ReadDocument() that the element is not a
    // widget group.
    for ( const auto& group : groups )
        if ( elementName == group.first )
            return group.second;
    return -1;
}

} // anonymous namespace

// ----------------------------------------------------------------------------
// construction
// ----------------------------------------------------------------------------

wxSkinDescription::wxSkinDescription()
    : m_transparency(SkinImage::DefaultTransparency())
{
    SkinImage::RegisterHandlers();
}

void wxSkinDescription::Clear()
{
    m_simpleFrames.clear();
    m_frames.clear();
    m_widgets.clear();
    m_placements.clear();
    m_baseLocation.clear();
    m_properties = wxSkinProperties();
    // Without this reset, a skin with no "Transparency" element would inherit the colour of the
    // one loaded before it.
    m_transparency = SkinImage::DefaultTransparency();
}

wxString wxSkinDescription::KindWord(int kind)
{
    switch ( kind )
    {
        case wxSKIN_KIND_BUTTON: return "BUTTON";
        case wxSKIN_KIND_CHECKBOX: return "CHECKBOX";
        case wxSKIN_KIND_RADIOBUTTON: return "RADIOBUTTON";
        case wxSKIN_KIND_GAUGE: return "GAUGE";
        case wxSKIN_KIND_SLIDER: return "SLIDER";
        case wxSKIN_KIND_PANEL: return "PANEL";
        default: return wxString();
    }
}

// ----------------------------------------------------------------------------
// loading
// ----------------------------------------------------------------------------

bool wxSkinDescription::ReadSkinFile(const wxString& location, std::string& bytes)
{
    // Trying the location as an archive may fail in the normal course of things, so toolkit
    // messages are held back until this function returns. LoadSkin() logs one error of its own if
    // nothing could be read.
    wxLogNull quiet;
    const wxString url = LocationAsURL(location);
    // An empty local path means the bytes cannot be checked for a ZIP ending beforehand, so such a
    // location goes straight to the archive attempt.
    const bool isLocal = !SkinFile::LocalPath(url).empty();
    std::string fileBytes;
    const bool readLocally = isLocal && SkinFile::Read(url, fileBytes);

    // Only a ZIP archive can hold skin.xml inside; sparing every folder skin
    // the archive attempt keeps start-up quick.
    if ( !isLocal || (readLocally && SkinFile::EndsLikeZip(fileBytes)) )
    {
        wxFileSystem fs;
        // OpenFile() hands over ownership of the returned file, hence the unique_ptr. If the
        // archive has no skin.xml, control falls through and the location itself is read as the
        // XML text.
        std::unique_ptr<wxFSFile> file(fs.OpenFile(url + "#zip:skin.xml", wxFS_READ));
        if ( file && file->GetStream() )
        {
            // With the base ending in "#zip:", Locate("ok.png") on "file:/skins/blue.zip" gives
            // "file:/skins/blue.zip#zip:ok.png", which opens the image inside the same archive.
            m_baseLocation = url + "#zip:";
            return SkinFile::ReadStream(*file->GetStream(), bytes);
        }
    }

    m_baseLocation = FolderOf(location);
    if ( !isLocal )
        return SkinFile::Read(url, bytes);
    // The local file was read in full for the ZIP check, so its bytes are moved out rather than
    // read again.
    bytes = std::move(fileBytes);
    return readLocally;
}

bool wxSkinDescription::LoadSkin(const wxString& location)
{
    std::string bytes;
    if ( !ReadSkinFile(location, bytes) )
    {
        wxLogError("Couldn't open the specified skin file.");
        return false;
    }
    return ReadDocument(bytes);
}

bool wxSkinDescription::ReadDocument(const std::string& bytes)
{
    // Parsing finishes before anything is stored, so text that does not parse leaves the maps and
    // properties as they were.
    std::optional<SkinXmlElement> root = ParseSkinXml(bytes);
    if ( !root )
    {
        wxLogError("Couldn't get XML root.");
        return false;
    }

    // Properties are replaced rather than merged: after a second load, an attribute missing from
    // the new root is empty.
    ReadRootProperties(*root);
    // Elements are handled in document order, which decides the winner among duplicates: the first
    // frame or widget, but the last placement or transparency colour.
    ForEachElement(*root, [this](const SkinXmlElement& element)
    {
        const std::string& name = element.name;
        const int groupKind = GroupKind(name);
        if ( name == "SimpleFrame" )
            ReadSimpleFrame(element);
        else if ( name == "Frame" )
            ReadFrame(element);
        else if ( groupKind >= 0 )
            ReadWidgetGroup(element, groupKind);
        else if ( name == "Widgets" )
            ReadPlacements(element);
        else if ( name == "Transparency" )
            ReadTransparency(element);
    });
    return true;
}

void wxSkinDescription::ReadRootProperties(const SkinXmlElement& root)
{
    m_properties.name = Attr(root, "name");
    m_properties.author = Attr(root, "author");
    m_properties.comment = SkinValues::ExpandNewlines(Attr(root, "comment"));
    m_properties.screenshot = Attr(root, "screenshot");
    m_properties.application = Attr(root, "application");
    m_properties.customInfo = Attr(root, "customInfo");
}

void wxSkinDescription::ReadSimpleFrame(const SkinXmlElement& element)
{
    wxString name;
    wxSkinSimpleFrameInfo info;
    // A name clash drops the whole element, children included, and the description already held
    // stays untouched.
    if ( !ReadFrameAttributes(element, m_simpleFrames, name, info) )
        return;
    info.skin = Attr(element, "skin");
    ForEachElement(element, [&info](const SkinXmlElement& child)
    {
        if ( ReadCommonFrameChild(child, info) )
            return;
        const std::string& childName = child.name;
        if ( childName == "closebox" )
            info.closeBox = ReadBox(child, false);
        else if ( childName == "minimizebox" )
            info.minimizeBox = ReadBox(child, false);
        else if ( childName == "titlebar" )
            info.titleBar = SkinValues::ReadMeasure(Raw(child, "measure"));
        else if ( childName == "client_area" )
            info.clientArea = SkinValues::ReadMeasure(Raw(child, "measure"));
    });
    m_simpleFrames[name] = info;
}

void wxSkinDescription::ReadFrame(const SkinXmlElement& element)
{
    wxString name;
    wxSkinFrameInfo info;
    if ( !ReadFrameAttributes(element, m_frames, name, info) )
        return;
    ForEachElement(element, [&](const SkinXmlElement& child)
    {
        if ( ReadCommonFrameChild(child, info) )
            return;
        const std::string& childName = child.name;
        if ( childName == "closebox" )
            info.closeBox = ReadBox(child, true);
        else if ( childName == "minimizebox" )
            info.minimizeBox = ReadBox(child, true);
        else if ( childName == "titlebar" )
            info.titleBarHeight = SkinValues::ReadInt(Raw(child, "height", "10"));
        // The table pairs each element name with a pointer to the wxSkinFrameInfo member that
        // holds its image, so one loop serves all the pieces. NamedFiles() walks the same table,
        // so a piece added there is both read and listed.
        for ( const wxSkinFramePiece& piece : wxSKIN_FRAME_PIECES )
            if ( childName == piece.element )
                info.*piece.image = Attr(child, "skin");
    });
    m_frames[name] = info;
}

void wxSkinDescription::ReadWidgetGroup(const SkinXmlElement& group, int kind)
{
    const GroupImageNames images = ImageNamesOf(kind);
    ForEachElement(group, [&](const SkinXmlElement& child)
    {
        // The element's own tag is the widget name, not an attribute; RegisterWindow() must be
        // given the same text.
        wxString key = wxString::FromUTF8(child.name);
        // All groups share one map, so the kind's word keeps their defaults apart: "default"
        // inside "Buttons" becomes "defaultBUTTON". AssignDefaultImages() builds the same key.
        if ( child.name == "default" )
            key += KindWord(kind);
        // Names must be unique across all groups: an "ok" under "Checkboxes" is refused if
        // "Buttons" already has one.
        if ( m_widgets.count(key) )
        {
            wxLogError("Group %s: Label \"%s\" allready in use", wxString::FromUTF8(group.name), key);
            return;
        }

        wxSkinWidgetInfo info;
        info.kind = kind;
        // Only the exact text "false" hides a widget; "False" or "no" leaves it shown.
        // ReadPlacements() works the other way round.
        info.shown = !AttrIs(child, "shown", "false", "true");
        // Default entries supply images to many widgets, so they carry no geometry. The test is on
        // the prefix, so a widget called "defaultOk" has its "pos" and "size" ignored too.
        if ( !key.StartsWith("default") )
        {
            std::tie(info.x, info.y) = SkinValues::ReadPair(Raw(child, "pos"));
            std::tie(info.w, info.h) = SkinValues::ReadPair(Raw(child, "size"));
        }
        info.normal = OptionalAttr(child, images.normal);
        info.state = OptionalAttr(child, images.state);
        info.over = OptionalAttr(child, images.over);
        info.disabled = OptionalAttr(child, images.disabled);
        m_widgets[key] = info;
    });
}

void wxSkinDescription::ReadPlacements(const SkinXmlElement& element)
{
    ForEachElement(element, [this](const SkinXmlElement& child)
    {
        wxSkinPlacementInfo info;
        // Only "true", in any case, shows the window; any other text hides it, and an absent
        // attribute shows it.
        info.shown = Attr(child, "shown", "true").Lower() == "true";
        std::tie(info.x, info.y) = SkinValues::ReadPair(Raw(child, "pos"));
        std::tie(info.w, info.h) = SkinValues::ReadPair(Raw(child, "size"));
        // Plain assignment, so a repeated name silently replaces the earlier placement.
        m_placements[wxString::FromUTF8(child.name)] = info;
    });
}

void wxSkinDescription::ReadTransparency(const SkinXmlElement& element)
{
    // Only the low 8 bits of each component count.
    auto component = [&element](const char* name)
    {
        // Larger values wrap rather than clamp: 256 becomes 0 and 300 becomes 44.
        return static_cast<unsigned char>(SkinValues::ReadUnsigned(Raw(element, name)) & 0xFF);
    };
    m_transparency = wxColour(component("red"), component("green"), component("blue"));
}

// ----------------------------------------------------------------------------
// the files the descriptions name
// ----------------------------------------------------------------------------

std::vector<wxSkinNamedFile> wxSkinDescription::NamedFiles() const
{
    // The maps are unordered, so the order within each kind of description is unspecified. A file
    // named by several descriptions is listed once for each use.
    std::vector<wxSkinNamedFile> files;
    auto add = [&files](const wxString& file, const wxString& user, bool isImage)
    {
        if ( !file.empty() )
            files.push_back({file, user, isImage});
    };
    auto addBoxes = [&add](const auto& frame, const wxString& user)
    {
        // The lists hold pointers into the map entry, so no box or string is copied just to be
        // looked at. The parameter is generic because the two frame types are separate structs
        // with the same box members.
        for ( const wxSkinBoxInfo* box : {&frame.closeBox, &frame.minimizeBox, &frame.maximizeBox} )
            for ( const wxString* image : {&box->normal, &box->over, &box->pressed} )
                add(*image, user, true);
    };

    for ( const auto& [name, frame] : m_simpleFrames )
    {
        add(frame.skin, name, true);
        add(frame.layout, name, false);
        addBoxes(frame, name);
    }
    for ( const auto& [name, frame] : m_frames )
    {
        for ( const wxSkinFramePiece& piece : wxSKIN_FRAME_PIECES )
            add(frame.*piece.image, name, true);
        add(frame.layout, name, false);
        addBoxes(frame, name);
    }
    // The user given for a default widget is its completed key, such as "defaultBUTTON".
    for ( const auto& [name, widget] : m_widgets )
        for ( const wxString* image : {&widget.normal, &widget.state, &widget.over, &widget.disabled} )
            add(*image, name, true);
    return files;
}

wxImage wxSkinDescription::LoadSkinImage(const wxString& location) const
{
    // The colour is taken at the time of the call, so images are best loaded after the whole
    // document has been read, as "Transparency" may be its last element.
    return SkinImage::Load(location, m_transparency);
}
