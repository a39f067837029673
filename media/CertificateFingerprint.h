#pragma once

// What a peer's DTLS certificate is called in a session description: its
// fingerprint, the hash of its DER bytes. GLib only.

#include <optional>
#include <string>

// The fingerprint of the first certificate in a PEM text, as SDP writes it
// ("AB:CD:..."), made with the named hash (sha-256, sha-384 or sha-512, in
// any case); nothing when the text holds no certificate or the hash is
// another.
std::optional<std::string> CertificateFingerprint(const std::string& pem, const std::string& hash);
