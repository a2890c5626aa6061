// Crypto: MD5 digests, AES-128-CBC with PKCS#7 padding, and Base64, over OpenSSL.
// Depends on: log, OpenSSL (libcrypto).
// Does not: keep or make keys (callers pass them), or authenticate what it decrypts.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// Digests and ciphers over OpenSSL. Texts are byte strings.
class Crypto {
 public:
  // 32 lowercase hexadecimal digits.
  static std::string Md5Hex(std::string_view data);

  // AES-128-CBC with PKCS#7 padding. Key and IV must be 16 bytes each; otherwise the
  // call logs an error and returns an empty text (a real ciphertext is never empty).
  static std::string AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
  // Empty when the key or IV has the wrong size, or the cipher text or its padding is
  // invalid (for example a wrong key).
  static std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv,
                                                  std::string_view cipher);

  // Standard alphabet with '=' padding, no line breaks.
  static std::string Base64Encode(std::string_view data);
  // Empty for text that is not padded Base64 of the standard alphabet (white space included).
  static std::optional<std::string> Base64Decode(std::string_view text);
};

}  // namespace rw
