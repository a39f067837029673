#include "media/LoopbackVideoCall.h"

LoopbackVideoCall::LoopbackVideoCall(VideoSenderSettings settings, LoopbackVideoHooks hooks, GstElement* sink)
{
    // Both ends on the loopback address: no network is needed, none is used.
    settings.ice.localAddresses = { "127.0.0.1" };
    // A simulated gateway has no microphone: its camera's tone stands for one.
    if ( settings.audioDevice.empty() )
        settings.audioDevice = "tone";

    VideoReceiverSettings receiving;
    receiving.ice = settings.ice;
    VideoReceiverHooks receiverHooks;
    receiverHooks.description = [this](const SessionDescription& answer) { m_sender->SetAnswer(answer); };
    receiverHooks.localCandidate = [this](const std::string& content, const MediaCandidate& candidate)
    {
        m_sender->AddRemoteCandidate(content, candidate);
    };
    receiverHooks.failed = hooks.failed;
    receiverHooks.firstFrame = hooks.firstFrame;
    m_receiver = std::make_unique<VideoReceiver>(receiving, receiverHooks, sink);

    VideoSenderHooks senderHooks;
    senderHooks.description = [this](const SessionDescription& offer) { m_receiver->SetOffer(offer); };
    senderHooks.localCandidate = [this](const std::string& content, const MediaCandidate& candidate)
    {
        m_receiver->AddRemoteCandidate(content, candidate);
    };
    senderHooks.failed = hooks.failed;
    m_sender = std::make_unique<VideoSender>(std::move(settings), senderHooks);
    m_sender->Start();
}

LoopbackVideoCall::~LoopbackVideoCall()
{
    m_sender.reset();
    m_receiver.reset();
}
