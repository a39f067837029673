/*
 * Expat reports start and end tags to one ShallowParser, which builds a tree of elements and drops
 * those below the kept depth. The depth counter and the stack of open elements carry the position
 * from one callback to the next. A parse yields the whole kept tree or nothing: a syntax error in
 * a dropped level still fails the document.
 */
#include "skin/SkinXml.h"

#include <wx/strconv.h>

#include <expat.h>

#include <memory>

namespace
{

class ShallowParser
{
public:
    // The root has depth 1, so two levels below it keep depths 1 to 3.
    explicit ShallowParser(int levelsBelowRoot) : m_keptDepth(levelsBelowRoot + 1) {}

    std::optional<SkinXmlElement> Parse(const std::string& bytes)
    {
        std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>
            parser(XML_ParserCreate(nullptr), XML_ParserFree);
        if ( !parser )
            return std::nullopt;
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(parser.get(), OnStart, OnEnd);
        XML_SetUnknownEncodingHandler(parser.get(), OnUnknownEncoding, nullptr);

        // Feed in slices, as the length expat takes is an int.
        constexpr size_t slice = 1 << 20;
        size_t offset = 0;
        // The body runs once even for empty input, so that expat gets its final call and reports
        // the missing root.
        do
        {
            const size_t length = std::min(slice, bytes.size() - offset);
            const bool last = offset + length == bytes.size();
            if ( XML_Parse(parser.get(), bytes.data() + offset, int(length), last) != XML_STATUS_OK )
                return std::nullopt;
            offset += length;
        } while ( offset < bytes.size() );

        if ( m_open.size() != 0 || !m_root )
            return std::nullopt;
        return std::move(m_root);
    }

private:
    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<ShallowParser*>(data)->Start(name, attributes);
    }

    static void XMLCALL OnEnd(void* data, const XML_Char*)
    {
        static_cast<ShallowParser*>(data)->End();
    }

    void Start(const XML_Char* name, const XML_Char** attributes)
    {
        ++m_depth;
        if ( m_depth > m_keptDepth )
            return;

        SkinXmlElement element;
        element.name = name;
        for ( const XML_Char** a = attributes; a[0] && a[1]; a += 2 )
            element.attributes.emplace_back(a[0], a[1]);

        if ( m_open.empty() )
        {
            m_root = std::move(element);
            m_open.push_back(&*m_root);
        }
        else
        {
            // Growing this vector may move its elements, but those already in it are closed, so no
            // pointer in m_open is left dangling.
            auto& siblings = m_open.back()->children;
            siblings.push_back(std::move(element));
            m_open.push_back(&siblings.back());
        }
    }

    void End()
    {
        // Compares the depth of the closing element before stepping out: with three kept depths,
        // closing depth 4 pops nothing, closing depth 3 pops its entry.
        if ( m_depth-- <= m_keptDepth )
            m_open.pop_back();
    }

    // Single-byte encodings that expat does not know itself (windows-1252 and
    // the like) are decoded with the toolkit's converters.
    static int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
    {
        wxCSConv conv(wxString::FromUTF8(name));
        if ( !conv.IsOk() )
            return XML_STATUS_ERROR;
        for ( int byte = 0; byte < 256; ++byte )
        {
            const char in[2] = {char(byte), 0};
            wchar_t out[2] = {0, 0};
            // A byte that does not convert to exactly one character alone is marked -1, which
            // expat treats as malformed input.
            info->map[byte] = conv.MB2WC(out, in, 2) == 1 ? int(out[0]) : -1;
        }
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }

    const int m_keptDepth;
    int m_depth = 0;
    std::optional<SkinXmlElement> m_root;
    // The elements being read, outermost first; children are added to the last.
    std::vector<SkinXmlElement*> m_open;
};

} // anonymous namespace

const std::string* SkinXmlElement::Find(const char* attribute) const
{
    for ( const auto& [key, value] : attributes )
        if ( key == attribute )
            return &value;
    return nullptr;
}

// An attribute that is present but empty gives an empty string, not the fallback.
wxString SkinXmlElement::Attr(const char* attribute, const wxString& fallback) const
{
    const std::string* value = Find(attribute);
    return value ? wxString::FromUTF8(*value) : fallback;
}

std::optional<SkinXmlElement> ParseSkinXml(const std::string& bytes, int levelsBelowRoot)
{
    // Each call needs a new parser, as depth and root are never reset.
    return ShallowParser(levelsBelowRoot).Parse(bytes);
}
