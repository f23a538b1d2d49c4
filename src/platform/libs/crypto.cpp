// OpenSSL's libcrypto (password hashes, the e-invoice QR code's cipher), opened by the first use.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/libs/libs.h"

// Defines the libcrypto functions the program calls as forwarders sharing one soname: the first to
// run opens the library, the others look themselves up in the handle already open.
#define F(ret, name, params, args) HD_LIB_FUNCTION(HD_SONAME_CRYPTO, ret, name, params, args)

// The second list must name the parameters in the order of the first: two of a like type swapped
// there would still compile, and the real function would get them swapped.
F(int, CRYPTO_memcmp, (const void* a, const void* b, size_t n), (a, b, n))
F(void, OPENSSL_cleanse, (void* p, size_t n), (p, n))
F(int, PKCS5_PBKDF2_HMAC,
  (const char* p, int pl, const unsigned char* s, int sl, int it, const EVP_MD* d, int kl, unsigned char* o),
  (p, pl, s, sl, it, d, kl, o))
F(const EVP_MD*, EVP_sha256, (void), ())
F(int, RAND_bytes, (unsigned char* b, int n), (b, n))
F(const EVP_CIPHER*, EVP_aes_128_cbc, (void), ())
F(EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (void), ())
F(void, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * c), (c))
F(int, EVP_EncryptInit_ex,
  (EVP_CIPHER_CTX * c, const EVP_CIPHER* t, ENGINE* e, const unsigned char* k, const unsigned char* iv),
  (c, t, e, k, iv))
F(int, EVP_EncryptUpdate, (EVP_CIPHER_CTX * c, unsigned char* o, int* ol, const unsigned char* i, int il),
  (c, o, ol, i, il))
F(int, EVP_EncryptFinal_ex, (EVP_CIPHER_CTX * c, unsigned char* o, int* ol), (c, o, ol))
