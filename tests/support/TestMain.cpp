// The shared main of every test executable: a real wxApp, so tests can create
// windows, queue events and let timers fire, with failed toolkit assertions
// turned into test failures instead of modal dialogs.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstring>

namespace
{

class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        // Tests read what is logged through recorders; keep stray messages on stderr.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        return true;
    }
};

void FailOnAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assertion failed in " << func.utf8_string() << ": "
        << cond.utf8_string() << " " << msg.utf8_string();
}

bool OnlyListsTests(int argc, char** argv)
{
    for ( int i = 1; i < argc; ++i )
        if ( std::strcmp(argv[i], "--gtest_list_tests") == 0 )
            return true;
    return false;
}

} // anonymous namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if ( OnlyListsTests(argc, argv) )
        return RUN_ALL_TESTS();

    if ( !wxEntryStart(argc, argv) )
    {
        std::fprintf(stderr, "cannot start the GUI toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    if ( !wxTheApp->CallOnInit() )
    {
        wxEntryCleanup();
        return 1;
    }

    const int result = RUN_ALL_TESTS();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
