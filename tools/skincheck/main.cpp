// vantor-skincheck [--json] [--expect main|contacts] [--strict] LOCATION

#include "tools/skincheck/SkinCheck.h"

#include <wx/app.h>
#include <wx/init.h>

#include <iostream>

int main(int argc, char** argv)
{
    wxInitializer toolkit(argc, argv);
    if ( !toolkit.IsOk() )
    {
        std::cerr << "vantor-skincheck: cannot initialise the toolkit\n";
        return skincheck::FAILED;
    }

    std::vector<wxString> args;
    for ( int i = 1; i < argc; ++i )
        args.push_back(wxString(argv[i]));

    skincheck::Options options;
    wxString error;
    if ( !skincheck::ParseArguments(args, options, error) )
    {
        std::cerr << "vantor-skincheck: " << error.utf8_string() << '\n' << skincheck::Usage();
        return skincheck::WRONG_USAGE;
    }
    return skincheck::Run(options, std::cout, std::cerr);
}
