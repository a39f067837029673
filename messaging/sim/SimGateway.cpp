/*
 * Joins the device's behaviour to the simulated client. Greetings and commands go in to the device
 * with the signed-in user's name; its timers, messages and calls come back through the DeviceHost
 * methods and go to the client. Only the two ways in test for being online.
 */
#include "messaging/sim/SimGateway.h"

#include "messaging/sim/SimObjects.h"
#include "messaging/sim/SimClient.h"

SimGateway::SimGateway(SimClient& client, const SimGatewaySetup& setup, const wxString& user)
    : m_client(client),
      m_contact(setup.contact),
      m_user(user),
      m_device(*this, setup)
{
}

void SimGateway::Greet()
{
    if ( IsOnline() )
        m_device.Greet(m_user);
}

void SimGateway::OnCommand(const wxString& text)
{
    if ( IsOnline() )
        m_device.OnCommand(m_user, text);
}

void SimGateway::Reset()
{
    m_device.Reset();
    m_call.reset();
}

void SimGateway::After(int delayMs, Action action)
{
    m_client.Later(delayMs, std::move(action));
}

// The client has one user: every message and call is with the signed-in user.
void SimGateway::Say(const wxString&, const wxString& text)
{
    m_client.ReceiveMessage(Handle(), text);
}

void SimGateway::PlaceCall(const wxString&)
{
    m_call = m_client.PlaceCall(Handle());
}

void SimGateway::CallAnswered(const wxString&)
{
    m_client.ChangeCallStatus(m_call, CallInProgress);
}

void SimGateway::EndCall(const wxString&)
{
    // The status goes out first, while m_call still refers to the call that ended.
    m_client.ChangeCallStatus(m_call, CallFinished);
    m_call.reset();
}
