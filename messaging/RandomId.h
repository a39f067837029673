#pragma once

// Identifiers that other devices must be able to tell apart from every other
// one, whoever made it and when: a call's id is seen by every sign-in of the
// contact and by the servers' archives, so a counter would repeat across
// runs and programs.

#include <wx/string.h>

// A random UUID (version 4, RFC 4122) in lower-case hex,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
wxString RandomUuid();
