#include "skin/SkinDocument.h"

#include "guibuilder/GbLayoutText.h"
#include "guibuilder/GuiBuilder.h"
#include "skin/SkinFile.h"
#include "skin/SkinFrame.h"
#include "skin/SkinImage.h"
#include "skin/SkinSimpleFrame.h"
#include "skin/SkinValues.h"
#include "skin/SkinWindow.h"
#include "skin/SkinXml.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{

int g_currentSlot = 0;
std::array<std::unique_ptr<wxSkinDocument>, wxSkinDocument::SLOT_COUNT> g_documents;

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < wxSkinDocument::SLOT_COUNT;
}

// A location the virtual file system opens whatever characters the path holds
// (a raw path with a blank or "#" does not open).
wxString LocationAsURL(const wxString& location)
{
    if ( location.StartsWith("file:") )
        return location;
    return wxFileSystem::FileNameToURL(wxFileName(location));
}

// The folder part of a location, with a trailing "/".
wxString FolderOf(const wxString& location)
{
    if ( location.StartsWith("file:") )
        return location.BeforeLast('/') + "/";
    wxFileName file(location);
    file.MakeAbsolute();
    wxString folder = wxFileSystem::FileNameToURL(wxFileName::DirName(file.GetPath(wxPATH_GET_VOLUME)));
    if ( !folder.EndsWith("/") )
        folder += "/";
    return folder;
}

wxString Attr(const SkinXmlElement& node, const char* name, const wxString& fallback = wxString())
{
    return node.Attr(name, fallback);
}

// Whether the attribute is exactly the given text; an absent attribute reads
// as its default.
// The attribute's raw text; an absent attribute reads as fallback.
std::string Raw(const SkinXmlElement& node, const char* name, const char* fallback = "")
{
    const std::string* value = node.Find(name);
    return value ? *value : std::string(fallback);
}

bool AttrIs(const SkinXmlElement& node, const char* name, const char* text, const char* fallback)
{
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
    if ( withAnchor )
        box.anchor = SkinValues::ReadAnchor(Raw(node, "relate_to", "absolute"));
    return box;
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
    for ( const auto& group : groups )
        if ( elementName == group.first )
            return group.second;
    return -1;
}

void MoveAndSize(wxWindow& window, int x, int y, int w, int h)
{
    window.SetSize(x, y, w, h, wxSIZE_AUTO);
}

// A frame's title font: the toolkit's default font with the skin's
// properties, or the system font when the skin gives none.
wxFont TitleFont(const wxSkinFontSpec& spec)
{
    if ( !spec.set )
        return wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT);
    wxFont font(*wxNORMAL_FONT);
    // A face or size the skin leaves out keeps the default one (fonts of
    // size 0 do not exist here).
    if ( !spec.face.empty() )
        font.SetFaceName(spec.face);
    if ( spec.size > 0 )
        font.SetPointSize(spec.size);
    font.SetUnderlined(spec.underline);
    font.SetStyle(spec.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    if ( spec.weight == "bold" )
        font.SetWeight(wxFONTWEIGHT_BOLD);
    else if ( spec.weight == "light" )
        font.SetWeight(wxFONTWEIGHT_LIGHT);
    return font;
}

wxRect ToRect(const wxSkinRect& rect)
{
    return wxRect(rect.x, rect.y, rect.w, rect.h);
}

wxPoint BoxPosition(const wxSkinBoxInfo& box)
{
    return wxPoint(box.measure.x, box.measure.y);
}

} // anonymous namespace

// ----------------------------------------------------------------------------
// slots
// ----------------------------------------------------------------------------

void wxSkinDocument::SelectSlot(int slot)
{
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
    if ( IsValidSlot(g_currentSlot) )
        g_documents[g_currentSlot].reset();
}

wxColour wxSkinDocument::CurrentTransparencyColour()
{
    const wxSkinDocument* document = Get();
    return document ? document->GetTransparencyColour() : SkinImage::DefaultTransparency();
}

wxString wxSkinDocument::KindWord(int kind)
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
// construction
// ----------------------------------------------------------------------------

wxSkinDocument::wxSkinDocument()
    : m_transparency(SkinImage::DefaultTransparency())
{
    SkinImage::RegisterHandlers();
}

wxSkinDocument::~wxSkinDocument() = default;

void wxSkinDocument::Clear()
{
    m_simpleFrames.clear();
    m_frames.clear();
    m_widgets.clear();
    m_placements.clear();
    m_baseLocation.clear();
    m_properties = wxSkinProperties();
    m_transparency = SkinImage::DefaultTransparency();
}

// ----------------------------------------------------------------------------
// loading
// ----------------------------------------------------------------------------

bool wxSkinDocument::ReadSkinFile(const wxString& location, std::string& bytes)
{
    wxLogNull quiet;
    const wxString url = LocationAsURL(location);
    const bool isLocal = !SkinFile::LocalPath(url).empty();
    std::string fileBytes;
    const bool readLocally = isLocal && SkinFile::Read(url, fileBytes);

    // Only a ZIP archive can hold skin.xml inside; sparing every folder skin
    // the archive attempt keeps start-up quick.
    if ( !isLocal || (readLocally && SkinFile::EndsLikeZip(fileBytes)) )
    {
        wxFileSystem fs;
        std::unique_ptr<wxFSFile> file(fs.OpenFile(url + "#zip:skin.xml", wxFS_READ));
        if ( file && file->GetStream() )
        {
            m_baseLocation = url + "#zip:";
            return SkinFile::ReadStream(*file->GetStream(), bytes);
        }
    }

    m_baseLocation = FolderOf(location);
    if ( !isLocal )
        return SkinFile::Read(url, bytes);
    bytes = std::move(fileBytes);
    return readLocally;
}

bool wxSkinDocument::LoadSkin(const wxString& location)
{
    std::string bytes;
    if ( !ReadSkinFile(location, bytes) )
    {
        wxLogError("Couldn't open the specified skin file.");
        return false;
    }
    return ReadDocument(bytes);
}

bool wxSkinDocument::ReadDocument(const std::string& bytes)
{
    std::optional<SkinXmlElement> root = ParseSkinXml(bytes);
    if ( !root )
    {
        wxLogError("Couldn't get XML root.");
        return false;
    }

    ReadRootProperties(*root);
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

void wxSkinDocument::ReadRootProperties(const SkinXmlElement& root)
{
    m_properties.name = Attr(root, "name");
    m_properties.author = Attr(root, "author");
    m_properties.comment = SkinValues::ExpandNewlines(Attr(root, "comment"));
    m_properties.screenshot = Attr(root, "screenshot");
    m_properties.application = Attr(root, "application");
    m_properties.customInfo = Attr(root, "customInfo");
}

void wxSkinDocument::ReadSimpleFrame(const SkinXmlElement& element)
{
    const wxString name = Attr(element, "name");
    if ( m_simpleFrames.count(name) )
    {
        wxLogError("Frame named \"%s\" allready in use", name);
        return;
    }

    wxSkinSimpleFrameInfo info;
    info.movable = AttrIs(element, "movable", "yes", "no");
    info.skin = Attr(element, "skin");
    info.layout = Attr(element, "guibuilder");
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

void wxSkinDocument::ReadFrame(const SkinXmlElement& element)
{
    const wxString name = Attr(element, "name");
    if ( m_frames.count(name) )
    {
        wxLogError("Frame named \"%s\" allready in use", name);
        return;
    }

    wxSkinFrameInfo info;
    info.movable = AttrIs(element, "movable", "yes", "no");
    info.layout = Attr(element, "guibuilder");
    const std::pair<const char*, wxString wxSkinFrameInfo::*> pieces[] = {
        {"top", &wxSkinFrameInfo::top},
        {"top_left", &wxSkinFrameInfo::topLeft},
        {"top_right", &wxSkinFrameInfo::topRight},
        {"bottom", &wxSkinFrameInfo::bottom},
        {"bottom_left", &wxSkinFrameInfo::bottomLeft},
        {"bottom_right", &wxSkinFrameInfo::bottomRight},
        {"left", &wxSkinFrameInfo::left},
        {"right", &wxSkinFrameInfo::right},
        {"body", &wxSkinFrameInfo::body},
    };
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
        for ( const auto& piece : pieces )
            if ( childName == piece.first )
                info.*piece.second = Attr(child, "skin");
    });
    m_frames[name] = info;
}

void wxSkinDocument::ReadWidgetGroup(const SkinXmlElement& group, int kind)
{
    const GroupImageNames images = ImageNamesOf(kind);
    ForEachElement(group, [&](const SkinXmlElement& child)
    {
        wxString key = wxString::FromUTF8(child.name);
        if ( child.name == "default" )
            key += KindWord(kind);
        if ( m_widgets.count(key) )
        {
            wxLogError("Group %s: Label \"%s\" allready in use", wxString::FromUTF8(group.name), key);
            return;
        }

        wxSkinWidgetInfo info;
        info.kind = kind;
        info.shown = !AttrIs(child, "shown", "false", "true");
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

void wxSkinDocument::ReadPlacements(const SkinXmlElement& element)
{
    ForEachElement(element, [this](const SkinXmlElement& child)
    {
        wxSkinPlacementInfo info;
        info.shown = Attr(child, "shown", "true").Lower() == "true";
        std::tie(info.x, info.y) = SkinValues::ReadPair(Raw(child, "pos"));
        std::tie(info.w, info.h) = SkinValues::ReadPair(Raw(child, "size"));
        m_placements[wxString::FromUTF8(child.name)] = info;
    });
}

void wxSkinDocument::ReadTransparency(const SkinXmlElement& element)
{
    // Only the low 8 bits of each component count.
    auto component = [&element](const char* name)
    {
        return static_cast<unsigned char>(SkinValues::ReadUnsigned(Raw(element, name)) & 0xFF);
    };
    m_transparency = wxColour(component("red"), component("green"), component("blue"));
}

// ----------------------------------------------------------------------------
// images
// ----------------------------------------------------------------------------

wxImage wxSkinDocument::LoadSkinImage(const wxString& location) const
{
    return SkinImage::Load(location, m_transparency);
}

void wxSkinDocument::AssignDefaultImages(wxSkinWindow* window)
{
    const wxString word = KindWord(window->GetKind());
    const auto found = m_widgets.find("default" + word);
    if ( found == m_widgets.end() )
    {
        window->SetNormalImage(wxImage(1, 1));
        window->SetStateImage(wxImage());
        window->SetOverImage(wxImage());
        window->SetDisabledImage(wxImage());
        return;
    }

    wxLogNull quiet;
    const wxSkinWidgetInfo& info = found->second;
    window->SetNormalImage(Image(info.normal));
    window->SetStateImage(Image(info.state));
    window->SetOverImage(Image(info.over));
    window->SetDisabledImage(Image(info.disabled));
}

// ----------------------------------------------------------------------------
// registering and applying
// ----------------------------------------------------------------------------

bool wxSkinDocument::RegisterWindow(const wxString& name, wxWindow* window)
{
    return m_windows.emplace(name, window).second;
}

void wxSkinDocument::ApplySkins()
{
    for ( const auto& [name, window] : m_windows )
    {
        // The first description that holds the name decides, even when the
        // window is of another class and so gets nothing. (The language's
        // checked cast: the toolkit's macro converts before it checks.)
        const auto simpleFrame = m_simpleFrames.find(name);
        if ( simpleFrame != m_simpleFrames.end() )
        {
            if ( auto* frame = dynamic_cast<wxSkinSimpleFrame*>(window) )
                ApplySimpleFrame(simpleFrame->second, *frame);
            continue;
        }

        const auto nineFrame = m_frames.find(name);
        if ( nineFrame != m_frames.end() )
        {
            if ( auto* frame = dynamic_cast<wxSkinFrame*>(window) )
                ApplyFrame(nineFrame->second, *frame);
            continue;
        }

        const auto widget = m_widgets.find(name);
        if ( widget != m_widgets.end() )
        {
            if ( auto* skinWindow = dynamic_cast<wxSkinWindow*>(window) )
                ApplyWidget(widget->second, *skinWindow);
            continue;
        }

        const auto placement = m_placements.find(name);
        if ( placement != m_placements.end() )
            ApplyPlacement(placement->second, *window);
    }
}

template <typename Info>
void wxSkinDocument::ApplyBoxes(const Info& info, wxSkinFrameBase& frame)
{
    frame.SetCloseBox(BoxPosition(info.closeBox), Image(info.closeBox.normal));
    frame.SetCloseBoxOver(Image(info.closeBox.over));
    frame.SetCloseBoxPressed(Image(info.closeBox.pressed));
    frame.SetMinimizeBox(BoxPosition(info.minimizeBox), Image(info.minimizeBox.normal));
    frame.SetMinimizeBoxOver(Image(info.minimizeBox.over));
    frame.SetMinimizeBoxPressed(Image(info.minimizeBox.pressed));
    frame.SetMaximizeBox(BoxPosition(info.maximizeBox), Image(info.maximizeBox.normal));
    frame.SetMaximizeBoxOver(Image(info.maximizeBox.over));
    frame.SetMaximizeBoxPressed(Image(info.maximizeBox.pressed));
}

void wxSkinDocument::ApplySimpleFrame(const wxSkinSimpleFrameInfo& info, wxSkinSimpleFrame& frame)
{
    const bool shown = frame.IsShown();
    if ( shown )
        frame.Hide();
    frame.SetSkin(Image(info.skin));
    frame.SetMovable(info.movable);
    frame.SetClientArea(ToRect(info.clientArea));
    ApplyBoxes(info, frame);
    frame.SetTitleBar(ToRect(info.titleBar));
    frame.SetTitleAlignment(info.titlePosition);
    frame.SetFont(TitleFont(info.titleFont));
    frame.UpdateClientSizer();
    if ( !info.layout.empty() )
        BuildLayout(info.layout, frame);
    if ( shown )
        frame.Show();
    if ( frame.IsMaximized() || frame.IsIconized() )
        frame.Restore();
}

void wxSkinDocument::ApplyFrame(const wxSkinFrameInfo& info, wxSkinFrame& frame)
{
    const bool shown = frame.IsShown();
    if ( shown )
        frame.Hide();

    const wxImage top = Image(info.top);
    const wxImage topLeft = Image(info.topLeft);
    const wxImage topRight = Image(info.topRight);
    const wxImage bottom = Image(info.bottom);
    frame.SetTopImage(top);
    frame.SetTopLeftImage(topLeft);
    frame.SetTopRightImage(topRight);
    frame.SetBottomImage(bottom);
    frame.SetBottomLeftImage(Image(info.bottomLeft));
    frame.SetBottomRightImage(Image(info.bottomRight));
    const wxImage left = Image(info.left);
    frame.SetLeftImage(left);
    frame.SetRightImage(Image(info.right));
    frame.SetBodyImage(Image(info.body));
    // The first size: the top row's width and the left column's height.
    auto width = [](const wxImage& image) { return image.IsOk() ? image.GetWidth() : 0; };
    auto height = [](const wxImage& image) { return image.IsOk() ? image.GetHeight() : 0; };
    const wxSize size(width(top) + width(topLeft) + width(topRight),
                      height(topLeft) + height(bottom) + height(left));

    frame.SetMovable(info.movable);
    ApplyBoxes(info, frame);
    frame.SetCloseBoxAnchor(info.closeBox.anchor);
    frame.SetMinimizeBoxAnchor(info.minimizeBox.anchor);
    frame.SetTitleBar(wxRect(0, 0, 0, info.titleBarHeight));
    frame.SetTitleAlignment(info.titlePosition);
    frame.SetFont(TitleFont(info.titleFont));
    frame.SetSize(size);
    frame.UpdateClientSizer();
    if ( !info.layout.empty() )
        BuildLayout(info.layout, frame);
    if ( shown )
        frame.Show();
}

template <typename Frame>
void wxSkinDocument::BuildLayout(const wxString& fileName, Frame& frame)
{
    std::string bytes;
    if ( !SkinFile::Read(Locate(fileName), bytes) )
        return;

    wxGuiBuilder builder(wxGbLayoutTextFromUtf16LE(bytes.data(), bytes.size()));
    builder.Parse(&frame, -1, true);
    for ( const auto& [name, window] : m_windows )
        if ( window && builder.HasLabel(name) )
            builder.RegisterStub(wxGbWindowStub(name, window));
    if ( !builder.Realize(&frame, -1, false) )
        return;
    // The frame takes the sizer; one it cannot place would be lost.
    wxSizer* sizer = builder.GetTopSizer();
    if ( !frame.SetClientSizer(sizer) )
        delete sizer;
}

void wxSkinDocument::ApplyWidget(const wxSkinWidgetInfo& info, wxSkinWindow& window)
{
    wxLogNull quiet;
    window.SetNormalImage(Image(info.normal));
    window.SetStateImage(Image(info.state));
    window.SetOverImage(Image(info.over));
    window.SetDisabledImage(Image(info.disabled));
    MoveAndSize(window, info.x, info.y, info.w, info.h);
    window.Show(info.shown);
}

void wxSkinDocument::ApplyPlacement(const wxSkinPlacementInfo& info, wxWindow& window)
{
    MoveAndSize(window, info.x, info.y, info.w, info.h);
    window.Show(info.shown);
}
