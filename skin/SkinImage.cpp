/*
 * Turns the bytes of a skin file into a wxImage whose transparent parts are a mask. Load reads the
 * file, has ImageProbe check the raw bytes before a decoder sees them, decodes, then masks by
 * alpha or by colour. Decoding relies on the handlers that RegisterHandlers adds, so that call
 * must come before the first Load.
 */
#include "skin/SkinImage.h"

#include "skin/ImageProbe.h"
#include "skin/SkinFile.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>

namespace SkinImage
{

namespace
{

void RegisterImageHandler(wxImageHandler* handler)
{
    // AddHandler hands ownership to wxImage, so a handler whose name is already registered has to
    // be deleted here.
    if ( wxImage::FindHandler(handler->GetName()) )
        delete handler;
    else
        wxImage::AddHandler(handler);
}

} // anonymous namespace

void AlphaToMask(wxImage& image)
{
    if ( image.HasAlpha() )
        image.ConvertAlphaToMask(AlphaThreshold);
}

wxImage WithAlphaAsMask(const wxImage& image)
{
    // IsOk comes first because the other two queries need a valid image. The image returned here
    // shares its pixels with the argument, as wxImage is reference counted.
    if ( !image.IsOk() || !image.HasAlpha() || image.HasMask() )
        return image;
    wxImage copy = image.Copy();
    AlphaToMask(copy);
    return copy;
}

void RegisterHandlers()
{
    static bool registered = false;
    if ( registered )
        return;
    registered = true;
    wxLogNull quiet;
    RegisterImageHandler(new wxPNGHandler);
    RegisterImageHandler(new wxJPEGHandler);
    RegisterImageHandler(new wxTIFFHandler);
    RegisterImageHandler(new wxGIFHandler);
    RegisterImageHandler(new wxPNMHandler);
    RegisterImageHandler(new wxPCXHandler);
    RegisterImageHandler(new wxICOHandler);
    RegisterImageHandler(new wxCURHandler);
    RegisterImageHandler(new wxANIHandler);
    RegisterImageHandler(new wxTGAHandler);
    RegisterImageHandler(new wxXPMHandler);
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

wxImage Load(const wxString& location, const wxColour& transparency)
{
    std::string bytes;
    if ( !SkinFile::Read(location, bytes) || !ImageProbe::IsDecodable(bytes) )
        return wxImage();

    // The stream reads straight from bytes without copying, so bytes must outlive it.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    if ( !image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk() )
        return wxImage();

    if ( image.HasAlpha() )
        AlphaToMask(image);
    else
        image.SetMaskColour(transparency.Red(), transparency.Green(), transparency.Blue());
    return image;
}

} // namespace SkinImage
