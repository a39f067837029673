/*
 * Draws sixteen random bytes, overwrites the bits that mark a version 4 UUID, and prints the
 * result as hex.
 */
#include "messaging/RandomId.h"

#include <openssl/rand.h>

#include <array>
#include <random>

namespace
{

std::array<unsigned char, 16> RandomBytes()
{
    std::array<unsigned char, 16> bytes{};
    if ( RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1 )
    {
        // The library could not seed itself; the system's source still serves.
        std::random_device device;
        for ( unsigned char& byte : bytes )
            byte = static_cast<unsigned char>(device());
    }
    return bytes;
}

} // anonymous namespace

wxString RandomUuid()
{
    std::array<unsigned char, 16> bytes = RandomBytes();
    // The low four bits stay random: 0xAB becomes 0x4B, so the third group starts with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // the RFC's variant
    wxString uuid;
    for ( size_t i = 0; i < bytes.size(); ++i )
    {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if ( i == 4 || i == 6 || i == 8 || i == 10 )
            uuid += '-';
        uuid += wxString::Format("%02x", bytes[i]);
    }
    return uuid;
}
