#pragma once
// A self-signed certificate for 127.0.0.1 (valid until 2126) and its key, made
// for the loopback server only: no client trusts it, which is the point.

namespace test {

inline constexpr const char* kTestCertificatePem = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUJawPpVAIkb7wkiJD/oAVjLU59T0wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI3MDEwMTIyMzIxMFoYDzIxMjYxMjA4
MjIzMjEwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQqh0cEYceV+BAw2zVXEmF/3hPay6Q42Y/1i0eszH4Bvf8M/9iYsItT
QpzCKgmVHSzNIqyvT7I/3QdK7YH3L5g2o2QwYjAdBgNVHQ4EFgQU7lo9N1p+yDrS
zi1jTYbEQ5lzfIgwHwYDVR0jBBgwFoAU7lo9N1p+yDrSzi1jTYbEQ5lzfIgwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IGomojcUcLT9CGQxwsC2ypvfFLZfD+57noE7CKWKRwZMAiEA4OVbrfs3Vpakmv+4
W4CeFQQx/eTxRVBzDqunNrxcjy0=
-----END CERTIFICATE-----
)";

inline constexpr const char* kTestPrivateKeyPem = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgT+zewVgzOGkXdNih
iqeJSeUUTx+M0AcumZarKuUPiXqhRANCAAQqh0cEYceV+BAw2zVXEmF/3hPay6Q4
2Y/1i0eszH4Bvf8M/9iYsItTQpzCKgmVHSzNIqyvT7I/3QdK7YH3L5g2
-----END PRIVATE KEY-----
)";

} // namespace test
