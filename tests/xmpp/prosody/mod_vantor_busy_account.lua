-- For the tests: every sign-in of the account "busy" is turned away for now,
-- as a server under load may do it (a SASL failure with
-- temporary-auth-failure, not not-authorized).
local st = require "util.stanza";
local base64 = require "util.encodings".base64;

local function names_busy(initial_response)
	return initial_response:find("n=busy,", 1, true) ~= nil
		or initial_response:find("\0busy\0", 1, true) ~= nil;
end

module:hook("stanza/urn:ietf:params:xml:ns:xmpp-sasl:auth", function(event)
	local initial_response = base64.decode(event.stanza:get_text() or "") or "";
	if not names_busy(initial_response) then
		return nil;
	end
	event.origin.send(st.stanza("failure", { xmlns = "urn:ietf:params:xml:ns:xmpp-sasl" })
		:tag("temporary-auth-failure"));
	return true;
end, 1000);
