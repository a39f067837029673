#include "media/OfferedContents.h"

#include <algorithm>
#include <cctype>

namespace
{

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y)
        {
            return std::tolower(x) == std::tolower(y);
        });
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // anonymous namespace

SessionDescription OfferedContents::Choose(const SessionDescription& offer, const Serves& serves)
{
    SessionDescription chosen;
    m_transportOf.clear();
    bool video = false;
    bool audio = false;
    for ( const MediaContent& content : offer.contents )
    {
        bool& taken = content.media == "video" ? video : audio;
        if ( (content.media != "video" && content.media != "audio") || taken
             || content.direction == "inactive" || !serves(content) )
            continue;
        taken = true;
        chosen.contents.push_back(content);
        m_transportOf[content.name] = content.name;
        if ( Contains(offer.bundle, content.name) )
            chosen.bundle.push_back(content.name);
    }
    if ( chosen.bundle.empty() )
        return chosen;
    const std::string& carrier = chosen.bundle.front();
    MediaContent& carried = *std::find_if(chosen.contents.begin(), chosen.contents.end(),
        [&carrier](const MediaContent& content) { return content.name == carrier; });
    for ( const MediaContent& content : offer.contents )
    {
        if ( m_transportOf.count(content.name) || !Contains(offer.bundle, content.name) )
            continue;
        m_transportOf[content.name] = carrier;
        carried.candidates.insert(carried.candidates.end(), content.candidates.begin(),
                                  content.candidates.end());
    }
    return chosen;
}

std::string OfferedContents::TransportOf(const std::string& offered) const
{
    const auto found = m_transportOf.find(offered);
    return found == m_transportOf.end() ? std::string() : found->second;
}

const MediaCodec* OfferedContents::FindCodec(const MediaContent& content, const std::string& name)
{
    for ( const MediaCodec& codec : content.codecs )
        if ( SameName(codec.name, name) )
            return &codec;
    return nullptr;
}

SessionDescription OfferedContents::AnswerToEvery(const SessionDescription& offer,
                                                  const SessionDescription& answer)
{
    SessionDescription whole;
    for ( const MediaContent& offered : offer.contents )
    {
        // webrtcbin carries its bundle on the transport of its offer's first
        // content in it, whatever the answer's order.
        if ( Contains(answer.bundle, offered.name) )
            whole.bundle.push_back(offered.name);
        const auto found = std::find_if(answer.contents.begin(), answer.contents.end(),
            [&offered](const MediaContent& content) { return content.name == offered.name; });
        if ( found != answer.contents.end() )
        {
            whole.contents.push_back(*found);
            continue;
        }
        // webrtcbin checks a turned-down content's transport as any other's.
        MediaContent declined = answer.contents.empty() ? MediaContent() : answer.contents.front();
        declined.codecs.clear(); // port 0
        declined.candidates.clear();
        declined.ssrcs.clear();
        declined.name = offered.name;
        declined.media = offered.media;
        declined.direction = "inactive";
        whole.contents.push_back(declined);
    }
    return whole;
}
