/*
 * Wraps OpenSSL's digest, cipher and Base64 calls behind functions that take and return byte
 * strings. Both cipher directions check the key and IV sizes, then share one helper that differs
 * only in a direction flag. No state is kept between calls, so they may come in any order.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/log/Log.h"

namespace rw {

namespace {

constexpr size_t kAesBlock = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// OpenSSL takes the key and IV as bare pointers and reads 16 bytes from each, so a shorter view
// would be read past its end. Both callers must pass this check before they reach Aes.
bool CheckKeyAndIv(std::string_view key, std::string_view iv, const char* op) {
  if (key.size() == kAesBlock && iv.size() == kAesBlock) return true;
  Log::Error(std::string("Crypto.") + op + ": AES-128 needs a 16-byte key and IV, got " +
             std::to_string(key.size()) + " and " + std::to_string(iv.size()));
  return false;
}

// Runs one whole-buffer AES-128-CBC pass; nullopt when OpenSSL refuses (bad padding).
std::optional<std::string> Aes(bool encrypt, std::string_view key, std::string_view iv,
                               std::string_view in) {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Bytes(key), Bytes(iv),
                                encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // PKCS#7 adds 1 to 16 bytes, so one spare block is enough: 5 bytes encrypt to 16, and 16 bytes
  // encrypt to 32.
  std::string out(in.size() + kAesBlock, '\0');
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), Bytes(out), &n, Bytes(in), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), Bytes(out) + n, &tail) != 1)
    return std::nullopt;
  // The final call writes behind the first n bytes. Decrypting 32 bytes that hold 20 gives n = 16
  // and tail = 4.
  out.resize(static_cast<size_t>(n + tail));
  return out;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Crypto::Md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), digest, &len, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::string Crypto::AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
  if (!CheckKeyAndIv(key, iv, "AesCbcEncrypt")) return {};
  return Aes(true, key, iv, plain).value_or(std::string());
}

std::optional<std::string> Crypto::AesCbcDecrypt(std::string_view key, std::string_view iv,
                                                 std::string_view cipher) {
  if (!CheckKeyAndIv(key, iv, "AesCbcDecrypt")) return std::nullopt;
  // Padding makes even an empty plain text one block long, so a valid cipher text is a nonzero
  // multiple of 16.
  if (cipher.empty() || cipher.size() % kAesBlock != 0) return std::nullopt;
  return Aes(false, key, iv, cipher);
}

std::string Crypto::Base64Encode(std::string_view data) {
  // EVP_EncodeBlock also writes a closing NUL, hence the extra byte: 4 bytes of data need 8
  // characters plus 1.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(Bytes(out), Bytes(data), static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
  // EVP_DecodeBlock skips white space and ignores padding, so check the shape first.
  if (text.size() % 4 != 0) return std::nullopt;
  // At most two '=' count as padding. A third stays in the range checked below, where Base64Value
  // gives -1 and the text is refused.
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  for (size_t i = 0; i + pad < text.size(); ++i)
    if (Base64Value(text[i]) < 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(Bytes(out), Bytes(text), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives n = 3, and taking off pad = 2
  // leaves "A".
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

}  // namespace rw
