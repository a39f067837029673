#pragma once

#include <nlohmann/json.hpp>

#include <wx/string.h>

#include <map>

class wxGbSizerItem;
class wxSizer;
class wxWindow;

// The parsed item tree, field by field.
nlohmann::json ParsedTreeToJson(const wxGbSizerItem& top);

// What the toolkit holds after realisation; windows registered as stubs are
// shown by their stub name.
nlohmann::json RealizedSizerToJson(wxSizer& sizer, const std::map<wxWindow*, wxString>& stubs);
