/*
 * Builds the functions that create simulated clients, from a given scenario or from one named in
 * the environment. The fault set, log and clock are made once, outside the returned function, so
 * clients made by repeated calls share them.
 */
#include "skype/sim/SimFactory.h"

#include "skype/sim/SimSkype.h"

#include <wx/utils.h>

SkypeFactory MakeSimulatedSkypeFactory(const SimScenario& scenario, std::shared_ptr<SimLog> log,
                                       std::shared_ptr<SimClock> clock)
{
    const std::shared_ptr<SimFaults> faults = SimFaults::Make(scenario.faults);
    if ( !log )
        log = std::make_shared<SimLog>(wxString());
    if ( !clock )
        clock = MakeSteadySimClock();

    return [scenario, faults, log, clock]() -> std::shared_ptr<ISkype>
    {
        return SimSkype::Create(scenario, faults, log, clock);
    };
}

SkypeFactory MakeDefaultSkypeFactory(const std::function<void(const wxString&)>& tellUser)
{
    wxString logPath;
    wxGetEnv("VANTOR_SIMULATOR_LOG", &logPath);
    auto log = std::make_shared<SimLog>(logPath);

    wxString scenarioPath;
    // An unset variable and an empty one both select the built-in scenario.
    if ( !wxGetEnv("VANTOR_SIMULATOR", &scenarioPath) || scenarioPath.empty() )
        return MakeSimulatedSkypeFactory(SimScenario::BuiltIn(), log);

    try
    {
        return MakeSimulatedSkypeFactory(LoadScenarioFile(scenarioPath), log);
    }
    catch ( const SimScenarioError& error )
    {
        const wxString message = "The simulator scenario cannot be used: " + error.Message();
        if ( tellUser )
            tellUser(message);
        // The user is told at once, but the error is thrown only when the factory is called, so
        // the caller still gets a factory for a faulty file.
        return [message]() -> std::shared_ptr<ISkype> { throw SkypeUnusable(message); };
    }
}
