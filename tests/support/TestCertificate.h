#pragma once

namespace TestingSupport
{

// A self-signed certificate authority in PEM, of no use but being one: for
// settings that must name a file of trusted certificates.
inline const char* const TestCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBoTCCAUegAwIBAgIUWTYlWGAu4u/TsCAAXOUnN4tXkBgwCgYIKoZIzj0EAwIw\n"
    "JTEjMCEGA1UEAwwaVmFudG9yVmlkZW8gdGVzdCBhdXRob3JpdHkwIBcNMjYxMjE2\n"
    "MTAxNDAyWhgPMjEyNjExMjIxMDE0MDJaMCUxIzAhBgNVBAMMGlZhbnRvclZpZGVv\n"
    "IHRlc3QgYXV0aG9yaXR5MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEAVv/AKJl\n"
    "XpKpG80IMBN49B/xsIWJD78FUvUt3zsIorZEJF/pzHJztxyfVhjzD2Pzg2UC+kcQ\n"
    "e3DD1U+SqSUedKNTMFEwHQYDVR0OBBYEFKrqwgndCgbPKIyWvDsRchnKKlZ3MB8G\n"
    "A1UdIwQYMBaAFKrqwgndCgbPKIyWvDsRchnKKlZ3MA8GA1UdEwEB/wQFMAMBAf8w\n"
    "CgYIKoZIzj0EAwIDSAAwRQIhANGUCp2vXIhyB6WX3ApF0hYvUxbadOuLbR9QUiMc\n"
    "LHZ2AiBtA0Q5zNAciGz6QWfNCFRQRMljqGgiw8xBtRN0PI21wQ==\n"
    "-----END CERTIFICATE-----\n";

} // namespace TestingSupport
