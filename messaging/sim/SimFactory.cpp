/*
 * Makes the functions that create simulated clients. The default one takes its log path and
 * scenario from the environment and passes them to the general one, whose lambda creates a client
 * at each call.
 */
#include "messaging/sim/SimFactory.h"

#include "messaging/sim/SimClient.h"

#include <wx/utils.h>

ClientFactory MakeSimulatedClientFactory(const SimScenario& scenario, std::shared_ptr<SimLog> log,
                                       std::shared_ptr<SimClock> clock, VideoOpener openVideo)
{
    // Made here and not inside the lambda, so that a client created later meets the same fault
    // rules, log and clock as the one before it.
    const std::shared_ptr<SimFaults> faults = SimFaults::Make(scenario.faults);
    if ( !log )
        log = std::make_shared<SimLog>(wxString());
    if ( !clock )
        clock = MakeSteadySimClock();

    return [scenario, faults, log, clock, openVideo]() -> std::shared_ptr<IMessagingClient>
    {
        const std::shared_ptr<SimClient> client = SimClient::Create(scenario, faults, log, clock);
        client->SetVideoOpener(openVideo);
        return client;
    };
}

ClientFactory MakeDefaultClientFactory(const std::function<void(const wxString&)>& tellUser,
                                       VideoOpener openVideo)
{
    wxString logPath;
    wxGetEnv("VANTOR_SIMULATOR_LOG", &logPath);
    auto log = std::make_shared<SimLog>(logPath);

    wxString scenarioPath;
    if ( !wxGetEnv("VANTOR_SIMULATOR", &scenarioPath) || scenarioPath.empty() )
        return MakeSimulatedClientFactory(SimScenario::BuiltIn(), log, nullptr, std::move(openVideo));

    try
    {
        return MakeSimulatedClientFactory(LoadScenarioFile(scenarioPath), log, nullptr, std::move(openVideo));
    }
    catch ( const SimScenarioError& error )
    {
        const wxString message = "The simulator scenario cannot be used: " + error.Message();
        if ( tellUser )
            tellUser(message);
        // The text is captured by value because the caught error is gone by the time the factory
        // is called.
        return [message]() -> std::shared_ptr<IMessagingClient> { throw ClientUnusable(message); };
    }
}
