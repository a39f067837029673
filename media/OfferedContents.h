#pragma once

// Which contents of a peer's offer the answering end of a call takes up:
// one video and one audio content at most, each only when we can serve it.
// The others are left out of what webrtcbin gets, which turns them down in
// our answer. Candidates that the peer gives a left-out content of its
// bundle belong to the bundle's one transport: they go to the first taken
// content in it.

#include "media/SessionDescription.h"

#include <functional>
#include <map>
#include <string>

class OfferedContents
{
public:
    // Whether we can serve that content (its media and codecs).
    using Serves = std::function<bool(const MediaContent& content)>;

    // The offer as webrtcbin is to answer it.
    SessionDescription Choose(const SessionDescription& offer, const Serves& serves);
    // The taken content whose transport the candidates given for the
    // offered one belong to; empty when none does.
    std::string TransportOf(const std::string& offered) const;

    // The peer's answer to our offer as webrtcbin needs it: a content of
    // the offer that the answer leaves out is turned down (as Jingle turns
    // it down), written as such in its place.
    static SessionDescription AnswerToEvery(const SessionDescription& offer,
                                            const SessionDescription& answer);
    // The first codec of that name (case aside) in the content; null when none.
    static const MediaCodec* FindCodec(const MediaContent& content, const std::string& name);

private:
    std::map<std::string, std::string> m_transportOf;
};
