#pragma once

// Stanzas waiting for a stream to take them, oldest first. It is bounded: a
// link that stays down cannot fill the memory; beyond the limit the oldest
// stanzas are dropped, which the log says once per overflow.

#include <wx/log.h>

#include <cstddef>
#include <deque>
#include <string>

class XmppOutbox
{
public:
    static const size_t DefaultLimit = 10000;

    explicit XmppOutbox(size_t limit = DefaultLimit) : m_limit(limit) {}

    void Push(std::string stanzaXml)
    {
        if ( m_limit > 0 && m_stanzas.size() >= m_limit )
        {
            if ( !m_overflowing )
                wxLogWarning("More than %zu stanzas wait for the server; the oldest are dropped.", m_limit);
            m_overflowing = true;
            m_stanzas.pop_front();
        }
        m_stanzas.push_back(std::move(stanzaXml));
    }
    bool IsEmpty() const { return m_stanzas.empty(); }
    const std::string& Front() const { return m_stanzas.front(); }
    void PopFront()
    {
        m_stanzas.pop_front();
        if ( m_stanzas.empty() )
            m_overflowing = false;
    }

private:
    size_t m_limit;
    std::deque<std::string> m_stanzas;
    bool m_overflowing = false;
};
