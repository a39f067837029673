/*
 * Supplies the built-in scenario and reads others from JSON. LoadScenarioFile fetches the bytes,
 * ParseScenario parses them and ReadScenario walks the document, giving each object an
 * ObjectReader that knows its path. The readers check types and ranges, fill in defaults and
 * remember which keys were asked for, so unknown keys can be refused at the end. A problem found
 * on the way ends the reading with a SimScenarioError that names the source and, where there is
 * one, the place in it; a half-read scenario is never returned.
 */
#include "messaging/sim/SimScenario.h"

#include "messaging/sim/SimFaults.h"

#include "base/WholeFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

using nlohmann::json;

SimScenario SimScenario::BuiltIn()
{
    SimScenario scenario;
    scenario.user = "vantor.user";
    scenario.contacts =
    {
        { "anna.berg", "Anna Berg", "Anna Berg", 1 },
        { "bjorn_k", L"Björn", L"Björn Karlsson", 2 },
        { "chen.wei", "Chen Wei", "Chen Wei", 0 },
        { "dana-m", "Dana", "Dana Morales", 3 },
        { "eli.novak", "Eli Novak", "Elijah Novak", 4 },
        { "fatima.r", "Fatima", "Fatima Rahman", 1 },
        { "georg.h", "Georg H.", "Georg Hoffmann", 5 },
        { "hana.sato", "Hana Sato", "Hana Sato", 6 },
        { "ivan.petrov", "Ivan", "Ivan Petrov", 0 },
        { "julia.costa", "Julia Costa", "Julia Costa", 2 },
    };

    SimGatewaySetup frontDoor;
    frontDoor.contact = { "gateway.frontdoor", "Front door gateway", "Front door gateway", 1 };
    frontDoor.camerasOnline = 0x5;
    SimGatewaySetup garage;
    garage.contact = { "gateway.garage", "Garage gateway", "Garage gateway", 1 };
    garage.camerasOnline = 0x1;
    garage.sdCard = SimSdCard::FillsUp;
    scenario.gateways = { frontDoor, garage };
    return scenario;
}

namespace
{

// Reads one JSON object of the scenario, key by key, and rejects keys it does
// not know, so that a misspelt key is an error rather than a silent default.
class ObjectReader
{
public:
    // Keeps a reference to the value, so the JSON document must outlive the reader.
    ObjectReader(const json& value, const wxString& path)
        : m_value(value), m_path(path)
    {
        if ( !value.is_object() )
            Fail("expected an object");
    }

    // An optional text may be present and empty, and is then returned empty instead of the
    // fallback; only a required one must have content.
    wxString String(const char* key, const wxString& fallback, bool required = false)
    {
        const json* value = Find(key);
        if ( !value )
        {
            if ( required )
                Fail(wxString::Format("\"%s\" is missing", key));
            return fallback;
        }
        if ( !value->is_string() )
            Fail(key, "expected a text");
        const wxString text = wxString::FromUTF8(value->get<std::string>());
        if ( required && text.empty() )
            Fail(key, "must not be empty");
        return text;
    }

    int Integer(const char* key, int fallback, int min, int max)
    {
        const json* value = Find(key);
        if ( !value )
            return fallback;
        // The range is tested as long long before narrowing, so 4294967297 is refused rather than
        // wrapped to 1. A number written as 1.0 is refused too, since the library stores it as
        // floating point.
        if ( !value->is_number_integer() || value->get<long long>() < min
             || value->get<long long>() > max )
            Fail(key, wxString::Format("expected a whole number from %d to %d", min, max));
        return static_cast<int>(value->get<long long>());
    }

    template <typename T>
    T Choice(const char* key, T fallback, const std::map<std::string, T>& choices)
    {
        const json* value = Find(key);
        if ( !value )
            return fallback;
        if ( value->is_string() )
        {
            const auto found = choices.find(value->get<std::string>());
            if ( found != choices.end() )
                return found->second;
        }
        // Reached both by a value that is not a text and by an unknown name. The map is sorted, so
        // the names are listed in alphabetical order.
        wxString names;
        for ( const auto& choice : choices )
            names += (names.empty() ? "\"" : ", \"") + wxString::FromUTF8(choice.first) + "\"";
        Fail(key, "expected one of " + names);
        return fallback;
    }

    // The array under the key, or an empty one.
    const json& Array(const char* key)
    {
        // Static, because the method returns a reference that must stay valid after it ends.
        static const json empty = json::array();
        const json* value = Find(key);
        if ( !value )
            return empty;
        if ( !value->is_array() )
            Fail(key, "expected a list");
        return *value;
    }

    // The value under the key (checked by the reader it is given to), or an
    // empty object.
    const json& Member(const char* key)
    {
        static const json empty = json::object();
        const json* value = Find(key);
        return value ? *value : empty;
    }

    // At the root the path is empty and gets no leading dot: "contacts" there,
    // "contacts[1].status" inside the second contact.
    wxString PathOf(const char* key) const { return m_path + (m_path.empty() ? "" : ".") + key; }

    // Call this after the last read: a key that has not been asked for yet counts as unknown.
    void RejectUnknownKeys() const
    {
        for ( const auto& item : m_value.items() )
            if ( !m_used.count(item.key()) )
                Fail(wxString::Format("unknown key \"%s\"", wxString::FromUTF8(item.key())));
    }

    [[noreturn]] void Fail(const char* key, const wxString& what) const
    {
        throw SimScenarioError(PathOf(key) + ": " + what);
    }

    [[noreturn]] void Fail(const wxString& what) const
    {
        throw SimScenarioError((m_path.empty() ? wxString("scenario") : m_path) + ": " + what);
    }

private:
    const json* Find(const char* key)
    {
        // Recorded even when the key is absent, so m_used is the set of keys the code understands.
        // A new setting read through these methods is therefore accepted without being listed
        // elsewhere.
        m_used.insert(key);
        const auto found = m_value.find(key);
        return found == m_value.end() ? nullptr : &*found;
    }

    const json& m_value;
    wxString m_path;
    std::set<std::string> m_used;
};

const int MaxDelayMs = DeviceSettingNames::MaxDelayMs;

// The index counts from 0, so the first contact is "contacts[0]" in messages.
wxString ItemPath(ObjectReader& reader, const char* key, size_t index)
{
    return reader.PathOf(key) + wxString::Format("[%zu]", index);
}

// The order matters, as each name falls back on the one before: with only the handle "a.b" given,
// all three become "a.b" and the status 1. Unknown keys are left to the caller, because a gateway
// has further keys in the same object.
SimContact ReadContact(ObjectReader& reader)
{
    SimContact contact;
    contact.handle = reader.String("handle", wxString(), true);
    contact.displayName = reader.String("display_name", contact.handle);
    contact.fullName = reader.String("full_name", contact.displayName);
    contact.onlineStatus = reader.Integer("status", 1, 0, 6);
    return contact;
}

SimGatewaySetup ReadGateway(ObjectReader& reader)
{
    SimGatewaySetup gateway;
    // The contact's keys stand beside the device's own in one object, so the same reader serves
    // both.
    gateway.contact = ReadContact(reader);
    gateway.camerasOnline = reader.Integer(DeviceSettingNames::CamerasOnline, gateway.camerasOnline, 0, 15);
    gateway.sdCard = reader.Choice(DeviceSettingNames::SdCard, gateway.sdCard, DeviceSettingNames::SdCardChoices());
    gateway.pairingAnswers = reader.Choice(DeviceSettingNames::Pairing, gateway.pairingAnswers,
                                           DeviceSettingNames::PairingChoices());
    // Each table entry pairs a key with a pointer to the field it sets, and the field's present
    // value is the fallback. A delay added to the table is read here without further code.
    for ( const DeviceSettingNames::Delay& delay : DeviceSettingNames::Delays )
        gateway.*delay.field = reader.Integer(delay.name, gateway.*delay.field, 0, MaxDelayMs);
    return gateway;
}

SimFault ReadFault(ObjectReader& reader)
{
    SimFault fault;
    fault.operation = reader.String("operation", wxString(), true);
    // Refused here, where the path can be reported; SimFaults::Fail would only assert and drop the
    // rule.
    if ( !SimFaults::IsKnownOperation(fault.operation) )
        reader.Fail("operation", "unknown operation \"" + fault.operation + "\"");
    fault.after = reader.Integer("after", 0, 0, 1000000);
    fault.times = reader.Integer("times", -1, -1, 1000000);
    return fault;
}

void ReadAttach(ObjectReader& reader, SimScenario& scenario)
{
    scenario.attachOutcome = reader.Choice<SimAttachOutcome>("result", scenario.attachOutcome,
        { { "success", SimAttachOutcome::Success }, { "pending", SimAttachOutcome::Pending },
          { "refused", SimAttachOutcome::Refused } });
    scenario.attachDelayMs = reader.Integer("delay_ms", scenario.attachDelayMs, 0, MaxDelayMs);
    scenario.loseAfterMs = reader.Integer("lose_after_ms", 0, 0, MaxDelayMs);
    scenario.regainAfterMs = reader.Integer("regain_after_ms", 0, 0, MaxDelayMs);
    // Done here because this object does not pass through ForEachObject, which does it for list
    // elements.
    reader.RejectUnknownKeys();
}

// Reads each element of a list with its own reader.
template <typename Read>
void ForEachObject(ObjectReader& parent, const char* key, Read read)
{
    const json& list = parent.Array(key);
    for ( size_t i = 0; i < list.size(); ++i )
    {
        ObjectReader reader(list[i], ItemPath(parent, key, i));
        read(reader);
        // Must follow read, which is what marks the element's keys as known.
        reader.RejectUnknownKeys();
    }
}

void CheckHandlesUnique(const SimScenario& scenario)
{
    // One set for both lists, so a gateway may not share a handle with an ordinary contact either.
    std::set<wxString> handles;
    auto check = [&handles](const SimContact& contact)
    {
        if ( !handles.insert(contact.handle).second )
            throw SimScenarioError("the handle \"" + contact.handle + "\" is used twice");
    };
    for ( const SimContact& contact : scenario.contacts )
        check(contact);
    for ( const SimGatewaySetup& gateway : scenario.gateways )
        check(gateway.contact);
}

SimScenario ReadScenario(const json& document)
{
    SimScenario scenario;
    ObjectReader root(document, wxString());
    scenario.user = root.String("user", scenario.user);
    // String lets an empty optional text through, so the user is tested here, whether it came from
    // the document or from the default.
    if ( scenario.user.empty() )
        root.Fail("user", "must not be empty");

    // Without an "attach" key, Member gives an empty object and the defaults stay in place.
    ObjectReader attach(root.Member("attach"), root.PathOf("attach"));
    ReadAttach(attach, scenario);

    ForEachObject(root, "contacts",
                  [&](ObjectReader& r) { scenario.contacts.push_back(ReadContact(r)); });
    ForEachObject(root, "gateways",
                  [&](ObjectReader& r) { scenario.gateways.push_back(ReadGateway(r)); });
    ForEachObject(root, "faults",
                  [&](ObjectReader& r) { scenario.faults.push_back(ReadFault(r)); });
    // Comes after the last root read, or a valid key such as "faults" would be refused.
    root.RejectUnknownKeys();
    CheckHandlesUnique(scenario);
    return scenario;
}

// The parser quotes what it read, which may be broken UTF-8 itself.
wxString MessageText(const std::string& bytes)
{
    // FromUTF8 gives an empty string for broken input. Empty output from non-empty bytes therefore
    // means a failed conversion, and each byte from 0x80 up is replaced by a question mark so the
    // rest stays readable.
    const wxString text = wxString::FromUTF8(bytes);
    if ( !text.empty() || bytes.empty() )
        return text;
    std::string ascii = bytes;
    for ( char& c : ascii )
        if ( static_cast<unsigned char>(c) >= 0x80 )
            c = '?';
    return wxString::FromAscii(ascii.c_str());
}

} // anonymous namespace

SimScenario ParseScenario(const std::string& jsonText, const wxString& sourceName)
{
    try
    {
        // The parsed document is a temporary that lives until ReadScenario returns, which is as
        // long as the readers refer to it. Empty text is a syntax error and ends in the first
        // handler.
        return ReadScenario(json::parse(jsonText));
    }
    catch ( const json::exception& error )
    {
        // Syntax errors and numbers out of range alike ("1e999").
        // what() starts with the library's own tag in brackets.
        wxString what = MessageText(error.what());
        // Trim(false) strips the left end, here the blank that follows the bracket.
        what = what.AfterFirst(']').Trim(false);
        throw SimScenarioError(sourceName + ": " + what);
    }
    catch ( const SimScenarioError& error )
    {
        // Puts the source before the path, as in "demo.json: contacts[1].status: expected a whole
        // number from 0 to 6".
        throw SimScenarioError(sourceName + ": " + error.Message());
    }
}

SimScenario LoadScenarioFile(const wxString& path)
{
    std::string text;
    // A file that cannot be read raises the same error type as a bad one, so callers need a single
    // handler.
    if ( !ReadWholeFile(path, text) )
        throw SimScenarioError(path + ": the file cannot be read");
    return ParseScenario(text, path);
}
