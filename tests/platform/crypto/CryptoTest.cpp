/*
 * Checks the MD5, AES-CBC and Base64 helpers against published answers, by round trips and with
 * malformed input. The binary vectors are written as hex, turned into bytes by Unhex and compared
 * as text through Hex, so a mismatch prints legibly. The tests that count log lines run on a
 * TestWorld fixture, since they need its captured log; the rest are plain tests.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

// Takes two digits at a time, so "2b" becomes the byte 43. A lone last digit is dropped, and
// std::stoi throws on a pair that does not start as hex.
std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // The bytes are read as unsigned because a negative char would give a negative index into kHex.
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// RFC 1321, appendix A.5.
TEST(CryptoTest, Md5KnownAnswers) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // UTF-8 bytes, as the sign of the ads configuration request hashes them.
      {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
  };
  for (auto& [in, md5] : cases) EXPECT_EQ(Crypto::Md5Hex(in), md5) << in;
}

// NIST SP 800-38A F.2.1 (CBC-AES128); with PKCS#7 a whole block of 0x10 bytes follows.
TEST(CryptoTest, AesCbcKnownAnswerWithPadding) {
  const std::string key = Unhex("2b7e151628aed2a6abf7158809cf4f3c");
  const std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = Unhex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string nist =
      "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
      "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

  const std::string cipher = Crypto::AesCbcEncrypt(key, iv, plain);
  ASSERT_EQ(cipher.size(), plain.size() + 16);
  // The published vector covers the 64 plain bytes; the padding block after it is checked through
  // the decryption below.
  EXPECT_EQ(Hex(cipher.substr(0, 64)), nist);
  EXPECT_EQ(Crypto::AesCbcDecrypt(key, iv, cipher), plain);
}

TEST(CryptoTest, AesCbcPaddingRoundTrip) {
  const std::string key = "1234567890abcdef", iv = "0102030405060708";
  for (size_t len : {0u, 1u, 15u, 16u, 17u, 100u}) {
    const std::string plain(len, 'p');
    const std::string cipher = Crypto::AesCbcEncrypt(key, iv, plain);
    // Padding is 1 to 16 bytes, so whole blocks grow too: 15 gives 16, 16 gives 32 and 100 gives
    // 112.
    EXPECT_EQ(cipher.size(), (len / 16 + 1) * 16) << len;
    EXPECT_EQ(Crypto::AesCbcDecrypt(key, iv, cipher), plain) << len;
  }
  // The same text encrypted with OpenSSL's command line tool:
  // printf '{"a":1}' | openssl enc -aes-128-cbc -K 31..66 -iv 30..38 | base64
  EXPECT_EQ(Crypto::Base64Encode(Crypto::AesCbcEncrypt(key, iv, R"({"a":1})")), "U99XP0VH+yQKYtZR1GP+tg==");
}

class CryptoLogTest : public test::TestWorld {};

TEST_F(CryptoLogTest, BadKeysAndCipherTextsAreRefused) {
  const std::string key = "1234567890abcdef", iv = "0102030405060708";
  const std::string cipher = Crypto::AesCbcEncrypt(key, iv, "coins");
  // A key or iv of the wrong length is a caller's mistake and logs one error; a bad cipher text
  // gives nullopt without one. The wrong key shows only through the padding it produces, and some
  // other keys would by chance end in valid padding, so keep this pair fixed.
  struct Case {
    const char* what;
    std::string key, iv, cipher;
    bool logs;
  } cases[] = {
      {"short key", "short", iv, cipher, true},
      {"long iv", key, iv + "x", cipher, true},
      {"empty cipher", key, iv, "", false},
      {"not whole blocks", key, iv, cipher.substr(0, 15), false},
      {"wrong key", "fedcba0987654321", iv, cipher, false},
  };
  for (auto& c : cases) {
    log().Clear();
    EXPECT_EQ(Crypto::AesCbcDecrypt(c.key, c.iv, c.cipher), std::nullopt) << c.what;
    EXPECT_EQ(log().Count(LogLevel::Error), c.logs ? 1 : 0) << c.what;
  }
  log().Clear();
  EXPECT_EQ(Crypto::AesCbcEncrypt("short", iv, "x"), "");
  EXPECT_EQ(log().Count(LogLevel::Error, "16-byte"), 1);
}

// RFC 4648, section 10.
TEST(CryptoTest, Base64KnownAnswers) {
  // The lengths cover two, one and no padding characters. The last case needs its explicit length
  // because the literal starts with a NUL; its bits split into 0, 15, 63 and 62, which reaches
  // both "/" and "+".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (auto& [plain, b64] : cases) {
    EXPECT_EQ(Crypto::Base64Encode(plain), b64);
    EXPECT_EQ(Crypto::Base64Decode(b64), plain) << b64;
  }
  // 100 bytes encode to 136 characters, long enough to show a line break from an encoder that
  // wraps.
  EXPECT_EQ(Crypto::Base64Encode(std::string(100, 'x')).find('\n'), std::string::npos);
}

TEST(CryptoTest, Base64RejectsMalformedText) {
  // Covers missing padding, white space, the URL-safe "-", and padding that is excessive, in the
  // middle or in front.
  for (const char* bad : {"Zg", "Zg=", "Zm9v\n", "Zm 9v", "Zm9-", "====", "Z===", "Zg==Zg==", "=Zm9"})
    EXPECT_EQ(Crypto::Base64Decode(bad), std::nullopt) << bad;
}

}  // namespace
