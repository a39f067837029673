#pragma once

// GStreamer for the program's calls. The program makes one engine at start:
// it initialises GStreamer and, on a thread of its own, loads the plugins a
// call uses and makes the DTLS certificate, which GStreamer makes once per
// process on first use (100-300 ms here) and which would otherwise hold up
// the first call. Calls work without an engine, only slower to connect.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class MediaEngine
{
public:
    MediaEngine();
    // Waits for the warm-up, which is short.
    ~MediaEngine();

    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    // Whether the certificate is made (and the plugins loaded).
    bool IsWarm() const { return m_warm; }

    // Initialises GStreamer once per process; later calls do nothing.
    static void InitializeGStreamer();
    // The GStreamer elements that calls need and that are not installed.
    static std::vector<std::string> MissingElements();

private:
    std::atomic<bool> m_warm{ false };
    std::thread m_warmUp;
};
