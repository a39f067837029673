/*
 * Builds the password window on the stack, runs it modally and reads the controls before it goes
 * out of scope. The controls are children of the dialog, which deletes them, so the answer has to
 * carry copies.
 */
#include "app/SignInDialog.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

std::optional<SignInAnswer> AskUserToSignIn(const wxString& jid, bool keyringAvailable, const wxString& note)
{
    wxDialog dialog(nullptr, wxID_ANY, "Sign in", wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxDIALOG_NO_PARENT);
    auto* password = new wxTextCtrl(&dialog, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(240, -1), wxTE_PASSWORD);
    auto* remember = new wxCheckBox(&dialog, wxID_ANY, "Remember in the keyring");
    // A disabled box cannot be ticked, so without a keyring the answer's remember stays false.
    remember->Enable(keyringAvailable);

    auto* column = new wxBoxSizer(wxVERTICAL);
    if ( !note.empty() )
        column->Add(new wxStaticText(&dialog, wxID_ANY, note), wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 12));
    column->Add(new wxStaticText(&dialog, wxID_ANY, "Password of " + jid + ":"),
                wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 12));
    column->Add(password, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 12));
    column->Add(remember, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 12));
    column->Add(dialog.CreateSeparatedButtonSizer(wxOK | wxCANCEL),
                wxSizerFlags().Expand().Border(wxALL, 12));
    // Fitting comes after every row is added, and centring after fitting, since it depends on the
    // final size.
    dialog.SetSizerAndFit(column);
    dialog.CentreOnScreen();
    password->SetFocus();

    // OK with an empty password counts as cancelling.
    if ( dialog.ShowModal() != wxID_OK || password->GetValue().empty() )
        return std::nullopt;
    return SignInAnswer{ password->GetValue(), remember->IsChecked() };
}
