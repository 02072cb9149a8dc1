/*
 * Checks Base64 in both directions: the encoder replaces the content of the string it is given,
 * and the decoders turn text back into bytes or into a string. Small literals pin the padding and
 * line rules, and a round trip over all byte values ties the two directions together.
 */
#include "game/core/data/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, EncodesWithPaddingAndLineBreaksEvery64Characters)
{
    std::string text;
    kelvo::EncodeBase64(text, "Man");
    EXPECT_EQ(text, "TWFu");
    kelvo::EncodeBase64(text, "Ma");
    EXPECT_EQ(text, "TWE=");
    kelvo::EncodeBase64(text, "M");
    EXPECT_EQ(text, "TQ==");
    kelvo::EncodeBase64(text, "");
    EXPECT_EQ(text, "");

    // 48 bytes make exactly 64 characters: the break follows them too.
    kelvo::EncodeBase64(text, std::string(48, '\xFF'));
    EXPECT_EQ(text, std::string(64, '/') + "\r\n");
    kelvo::EncodeBase64(text, std::string(49, '\0'));
    // The first 48 zero bytes fill a line of 64 characters. The 49th stands alone after the break
    // and takes two characters plus two padding signs.
    EXPECT_EQ(text, std::string(64, 'A') + "\r\nAA==");
}

TEST(Base64Test, DecodingSkipsEverythingOutsideTheAlphabet)
{
    std::string encoded;
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    // 256 bytes give 344 characters, so the text holds line breaks that the decoder has to pass
    // over.
    kelvo::EncodeBase64(encoded, bytes);
    std::vector<uint8_t> decoded;
    EXPECT_TRUE(kelvo::DecodeBase64Buffer(encoded.data(), encoded.size(), decoded));
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), bytes);

    // One character carries 6 bits, too few for a byte: the call still succeeds and empties the
    // earlier result.
    EXPECT_TRUE(kelvo::DecodeBase64Buffer("T", 1, decoded));
    EXPECT_TRUE(decoded.empty());
    EXPECT_TRUE(kelvo::DecodeBase64Buffer("T\xC3W\r\nE=", 7, decoded));
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "Ma");

    std::string text;
    // The text encodes "Hi", a zero byte and "there". The string form ends at the zero byte.
    kelvo::DecodeBase64(text, "SGkAdGhlcmU=");
    EXPECT_EQ(text, "Hi");
}

}
