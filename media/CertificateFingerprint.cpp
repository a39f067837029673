#include "media/CertificateFingerprint.h"

#include "media/SessionDescription.h"

#include <glib.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

const std::string BeginMarker = "-----BEGIN CERTIFICATE-----";
const std::string EndMarker = "-----END CERTIFICATE-----";

// The DER bytes between the first pair of markers; empty when there are none
// or the text between them is not base64.
std::vector<guchar> FirstCertificate(const std::string& pem)
{
    const size_t begin = pem.find(BeginMarker);
    if ( begin == std::string::npos )
        return {};
    const size_t body = begin + BeginMarker.size();
    const size_t end = pem.find(EndMarker, body);
    if ( end == std::string::npos )
        return {};
    std::string base64;
    for ( size_t i = body; i < end; ++i )
    {
        const unsigned char c = static_cast<unsigned char>(pem[i]);
        if ( std::isspace(c) )
            continue;
        if ( !std::isalnum(c) && c != '+' && c != '/' && c != '=' )
            return {};
        base64 += static_cast<char>(c);
    }
    if ( base64.empty() )
        return {};
    gsize length = 0;
    const std::unique_ptr<guchar, decltype(&g_free)> der(g_base64_decode(base64.c_str(), &length),
                                                         g_free);
    return std::vector<guchar>(der.get(), der.get() + length);
}

std::optional<GChecksumType> ChecksumType(const std::string& hash)
{
    switch ( FingerprintLength(hash).value_or(0) )
    {
        case 32: return G_CHECKSUM_SHA256;
        case 48: return G_CHECKSUM_SHA384;
        case 64: return G_CHECKSUM_SHA512;
        default: return std::nullopt;
    }
}

} // anonymous namespace

std::optional<std::string> CertificateFingerprint(const std::string& pem, const std::string& hash)
{
    const std::optional<GChecksumType> type = ChecksumType(hash);
    const std::vector<guchar> der = FirstCertificate(pem);
    if ( !type || der.empty() )
        return std::nullopt;

    const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(*type),
                                                                         g_checksum_free);
    g_checksum_update(checksum.get(), der.data(), static_cast<gssize>(der.size()));
    std::vector<guint8> digest(static_cast<size_t>(g_checksum_type_get_length(*type)));
    gsize length = digest.size();
    g_checksum_get_digest(checksum.get(), digest.data(), &length);

    std::string fingerprint;
    for ( gsize i = 0; i < length; ++i )
    {
        char pair[4];
        std::snprintf(pair, sizeof(pair), i == 0 ? "%02X" : ":%02X", digest[i]);
        fingerprint += pair;
    }
    return fingerprint;
}
