#pragma once

#include <wx/event.h>

#include <memory>

namespace TestingSupport
{

// Counts the events of one type that reach a handler and lets each go on to
// the handler's own code. The count is shared with the binding, so the
// handler may outlive the counter.
class EventCounter
{
public:
    template <typename EventTag>
    EventCounter(wxEvtHandler& handler, const EventTag& type)
        : m_count(std::make_shared<int>(0))
    {
        std::shared_ptr<int> count = m_count;
        handler.Bind(type, [count](wxEvent& event)
        {
            ++*count;
            event.Skip();
        });
    }

    int Count() const { return *m_count; }

private:
    std::shared_ptr<int> m_count;
};

} // namespace TestingSupport
