#pragma once

// GStreamer calls its signal handlers, promise callbacks, pad probes and bus
// handlers on threads of its own. Nothing of ours runs there but this: the
// work is handed to the program's main loop, where it runs only if the object
// that asked is still alive. The object owns `alive`; dropping it, on the
// main thread, turns every piece of work still queued for it into nothing.

#include <glib-object.h>

#include <functional>
#include <memory>

class MainLoopPoster
{
public:
    explicit MainLoopPoster(std::weak_ptr<void> alive) : m_alive(std::move(alive)) {}

    // From any thread; `work` runs later on the main loop, or not at all.
    void Post(std::function<void()> work) const;

private:
    std::weak_ptr<void> m_alive;
};

// Calls an owner's hook with copies of it and of what it is given: the hook
// may destroy the object that holds both.
template<typename Hook, typename... Arguments>
void CallHook(const Hook& hook, Arguments... arguments)
{
    const Hook copy = hook;
    if ( copy )
        copy(arguments...);
}

// What a GStreamer callback gets as its user data: the object to hand the
// work to. Made on the heap for each callback; GStreamer frees it with
// Delete (a GDestroyNotify) or DeleteOfClosure (a GClosureNotify).
template<typename Owner>
struct LoopTarget
{
    Owner* owner;
    MainLoopPoster poster;

    static gpointer New(Owner* owner, std::weak_ptr<void> alive)
    {
        return new LoopTarget{ owner, MainLoopPoster(std::move(alive)) };
    }
    static void Delete(gpointer target) { delete static_cast<LoopTarget*>(target); }
    static void DeleteOfClosure(gpointer target, GClosure*) { Delete(target); }

    // From any thread: `work(owner)` on the main loop, while the owner lives.
    template<typename Work>
    static void Post(gpointer data, Work work)
    {
        const LoopTarget& target = *static_cast<LoopTarget*>(data);
        Owner* owner = target.owner;
        target.poster.Post([owner, work = std::move(work)]() mutable { work(*owner); });
    }
};
