// A peer's certificate, as GStreamer gives it (PEM), named as a session
// description names it. The expected fingerprints are openssl's
// (`openssl x509 -noout -fingerprint -sha256` ...).

#include "media/CertificateFingerprint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

const std::string Body =
    "MIIBczCCARmgAwIBAgIUWat6hSA0wnBzwcUmgRZNoZFxPRkwCgYIKoZIzj0EAwIw\n"
    "DzENMAsGA1UEAwwEcGVlcjAeFw0yNzAxMDQwNjE1MTJaFw0zNzAxMDEwNjE1MTJa\n"
    "MA8xDTALBgNVBAMMBHBlZXIwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAATaaQYQ\n"
    "kqtTB8UcJ6czI67JoCMNBWyEJuzFYeKKEvjg3NMGQQ4PCTMaMEpnl60dE12igluB\n"
    "1sbb7X1wkAk+c86yo1MwUTAdBgNVHQ4EFgQUIE95ybW6hafjG4kCay7Gg5M8E7Ew\n"
    "HwYDVR0jBBgwFoAUIE95ybW6hafjG4kCay7Gg5M8E7EwDwYDVR0TAQH/BAUwAwEB\n"
    "/zAKBggqhkjOPQQDAgNIADBFAiBFDG7dNBJ80vc5zW0EOxMOXqPMCUpnI/8jwD4G\n"
    "/HLCdQIhALGRqChXea0Sg0UYrz6k2hOgLwTSZG5I5IFm1cysZ52o\n";
const std::string Pem =
    "-----BEGIN CERTIFICATE-----\n" + Body + "-----END CERTIFICATE-----\n";

const char* const Sha256 =
    "EF:16:33:1C:DF:EF:75:0C:41:18:FF:47:4C:B1:9F:27:E7:97:7A:C1:CD:8B:EE:8D:89:49:BF:9E:88:3F:"
    "48:0E";
const char* const Sha384 =
    "AF:C6:FD:EA:CC:CF:3B:37:F9:D4:A3:5B:F6:B9:E4:2D:6B:B1:A2:46:67:54:53:F7:BF:50:D5:B0:EA:CE:"
    "CE:55:85:48:35:CD:7E:B3:05:AA:96:90:4F:32:DE:74:14:F9";
const char* const Sha512 =
    "00:30:2F:A0:DC:26:37:1A:1C:33:91:C5:0C:2A:5A:25:FB:83:A1:D1:CC:8B:18:04:CC:D5:1B:12:2C:6F:"
    "25:6C:A9:0D:92:6C:26:EA:67:22:68:E5:6D:26:10:1E:D2:9A:37:68:B3:50:16:34:F1:D4:52:AC:F7:E7:"
    "F6:FD:7F:58";

} // anonymous namespace

TEST(CertificateFingerprintTest, NamesTheFirstCertificateOfAPemText)
{
    struct Case
    {
        const char* what;
        std::string pem;
        const char* hash;
        std::optional<std::string> fingerprint;
    };
    const Case cases[] = {
        { "sha-256", Pem, "sha-256", Sha256 },
        { "sha-384", Pem, "sha-384", Sha384 },
        { "sha-512", Pem, "sha-512", Sha512 },
        { "the hash in capitals", Pem, "SHA-256", Sha256 },
        { "CRLF and text around it", "subject=peer\r\n" + Pem + "trailing", "sha-256", Sha256 },
        { "a second certificate after it", Pem + "-----BEGIN CERTIFICATE-----\nAAAA\n"
          "-----END CERTIFICATE-----\n", "sha-256", Sha256 },
        { "sha-1", Pem, "sha-1", std::nullopt },
        { "md5", Pem, "md5", std::nullopt },
        { "empty", "", "sha-256", std::nullopt },
        { "no end marker", "-----BEGIN CERTIFICATE-----\n" + Body, "sha-256", std::nullopt },
        { "nothing between the markers",
          "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n", "sha-256", std::nullopt },
        { "not base64 between the markers",
          "-----BEGIN CERTIFICATE-----\nMIIB*czCC\n-----END CERTIFICATE-----\n", "sha-256",
          std::nullopt },
        { "a private key", "-----BEGIN PRIVATE KEY-----\n" + Body + "-----END PRIVATE KEY-----\n",
          "sha-256", std::nullopt },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CertificateFingerprint(c.pem, c.hash), c.fingerprint);
    }
}
