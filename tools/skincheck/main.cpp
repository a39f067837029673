// vantor-skincheck [--json] [--expect main|contacts|video] [--strict] LOCATION

#include "tools/skincheck/SkinCheck.h"

#include <wx/app.h>
#include <wx/init.h>

#include <iostream>

// Turns the command line into options for SkinCheck::Run, whose result becomes the exit status; a
// toolkit that does not start or a wrong command line ends the program earlier, with a message on
// std::cerr.
int main(int argc, char** argv)
{
    wxInitializer toolkit(argc, argv);
    if ( !toolkit.IsOk() )
    {
        std::cerr << "vantor-skincheck: cannot initialise the toolkit\n";
        return SkinCheck::FAILED;
    }

    std::vector<wxString> args;
    for ( int i = 1; i < argc; ++i )
        args.push_back(wxString(argv[i]));

    SkinCheck::Options options;
    wxString error;
    if ( !SkinCheck::ParseArguments(args, options, error) )
    {
        std::cerr << "vantor-skincheck: " << error.utf8_string() << '\n' << SkinCheck::Usage();
        return SkinCheck::WRONG_USAGE;
    }
    return SkinCheck::Run(options, std::cout, std::cerr);
}
