#pragma once

// Stanzas waiting for a stream to take them, oldest first. It is bounded: a
// link that stays down cannot fill the memory; beyond the limit the oldest
// stanzas are dropped.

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
            m_stanzas.pop_front();
        m_stanzas.push_back(std::move(stanzaXml));
    }
    bool IsEmpty() const { return m_stanzas.empty(); }
    const std::string& Front() const { return m_stanzas.front(); }
    void PopFront() { m_stanzas.pop_front(); }

private:
    size_t m_limit;
    std::deque<std::string> m_stanzas;
};
