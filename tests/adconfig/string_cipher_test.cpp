// StringCipher: round trips, the document format checked against libmcrypt's rijndael-256 (an
// independent Rijndael), every malformed document, wrong passphrases and random input.
#include "adconfig/string_cipher.h"

#include "platform/crypto.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <numeric>
#include <random>
#include <stdexcept>

namespace wp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The wrong-passphrase test uses near misses of this text, such as another case or one space more,
// so the two must be changed together.
constexpr std::string_view passPhrase = "test passphrase 7";

// crypto::bytesOf() gives only a view of the text; the copy made here can outlive it.
Bytes bytesOf(std::string_view text) {
    const auto span = crypto::bytesOf(text);
    return {span.begin(), span.end()};
}

// The first argument is taken by value, so it can be extended without touching the caller's bytes.
Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Padding is always added, even to whole blocks: 31 bytes get one byte of value 1, while 0 or 32
// bytes get a full block of 32 bytes of value 32. The last byte therefore always states the
// padding length.
Bytes pkcs7(Bytes plain) {
    const std::size_t padding = 32 - plain.size() % 32;
    plain.resize(plain.size() + padding, static_cast<std::uint8_t>(padding));
    return plain;
}

// libmcrypt's rijndael-256 in CBC mode over whole blocks.
Bytes mcryptCbc(bool encrypt, Bytes key, Bytes iv, Bytes data) {
    // The C interface takes plain char pointers, hence the casts on the names.
    MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    if (module == MCRYPT_FAILED)
        throw std::runtime_error("libmcrypt has no rijndael-256");
    // Key, IV and data are by-value parameters because the library wants non-const pointers and
    // works on the data in place; the caller's copies stay as they were.
    if (mcrypt_generic_init(module, key.data(), static_cast<int>(key.size()), iv.data()) < 0)
        throw std::runtime_error("libmcrypt refused the key");
    // With no blocks there is nothing to process, and data() of an empty vector may be null.
    if (!data.empty()) {
        const int size = static_cast<int>(data.size());
        encrypt ? mcrypt_generic(module, data.data(), size) : mdecrypt_generic(module, data.data(), size);
    }
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
    return data;
}

// Must agree with StringCipher in hash, 1000 rounds and 32-byte key, or neither side could open
// the other's documents. The salt enters the key, so each new salt means a new key.
Bytes deriveKey(std::string_view pass, const Bytes& salt) {
    return crypto::pbkdf2HmacSha1(crypto::bytesOf(pass), salt, 1000, 32);
}

// A document written without StringCipher: the given blocks (padded or deliberately not)
// encrypted by libmcrypt.
std::string referenceDocument(std::string_view pass, const Bytes& salt, const Bytes& iv, const Bytes& blocks) {
    // The layout is 32 bytes of salt, 32 of IV, then the ciphertext, all in one Base64 text.
    // Nothing is padded here, which lets the malformed cases supply a bad last block.
    return crypto::base64Encode(join(join(salt, iv), mcryptCbc(true, deriveKey(pass, salt), iv, blocks)));
}

// A document read without StringCipher: libmcrypt decrypts, the padding is removed here.
std::string referenceDecrypt(std::string_view document, std::string_view pass) {
    // value() throws if the text is not Base64, which fails the test instead of going on with
    // nothing.
    const Bytes bytes = crypto::base64Decode(document).value();
    const Bytes salt(bytes.begin(), bytes.begin() + 32);
    const Bytes iv(bytes.begin() + 32, bytes.begin() + 64);
    const Bytes plain = mcryptCbc(false, deriveKey(pass, salt), iv, Bytes(bytes.begin() + 64, bytes.end()));
    // The last byte is the padding length: a 5-byte text was padded with 27 bytes of value 27, and
    // 32 - 27 leaves the 5. This needs at least one block and correct padding, since neither is
    // checked.
    return std::string(plain.begin(), plain.end() - plain.back());
}

Bytes randomBytes(std::mt19937& random, std::size_t size) {
    // Drawn as int because uniform_int_distribution is not defined for 8-bit types.
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(byte(random));
    return bytes;
}

// Valid UTF-8 of mixed widths: ASCII, Latin, Chinese and a 4-byte vehicle.
std::string randomText(std::mt19937& random, std::size_t pieces) {
    // Whole characters are picked, never single bytes, so any sequence of them is valid UTF-8.
    static const char* const parts[] = {"a", "Z", "<", "\n", "\xc3\xa9", "\xe6\xb5\x8b", "\xf0\x9f\x9a\x97", " "};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(parts) - 1);
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i)
        text += parts[pick(random)];
    return text;
}

// The literal is split before "c" and "de" because a hex escape takes in every hex digit that
// follows; joined up, "\xaf" and "c" would be read as one escape.
const std::string sampleXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<AdsConfig FB_InterId=\"1234567890_987654321\" Game_UR=\"https://example.com/global.txt\">\n"
    "  <Promo name=\"\xe6\xb5\x8b\xe8\xaf\x95\" note=\"\xc3\x9cn\xc3\xaf"
    "c\xc3\xb6"
    "de \xe2\x9c\x93 \xf0\x9f\x9a\x97\"/>\n"
    "</AdsConfig>\n";

TEST(Rijndael256Cbc, MatchesLibmcryptOnRandomKeysIvsAndLengths) {
    std::mt19937 random(11);
    // Lengths from 0 to 300 take in the empty input and whole blocks, where padding adds a full
    // block.
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int trial = 0; trial < 200; ++trial) {
        const Bytes key = randomBytes(random, 32);
        const Bytes iv = randomBytes(random, 32);
        const Bytes plain = randomBytes(random, length(random));
        const crypto::Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
        const std::span<const std::uint8_t, 32> ivSpan(iv.data(), 32);

        // The reference is padded by hand because libmcrypt gets whole blocks, while cbcEncrypt()
        // is given the plain bytes and has to pad them itself.
        const Bytes reference = mcryptCbc(true, key, iv, pkcs7(plain));
        ASSERT_EQ(crypto::cbcEncrypt(cipher, ivSpan, plain), reference) << "trial " << trial;
        // Decrypts libmcrypt's output, not the result of cbcEncrypt(), so an error made alike in
        // both directions could not cancel out.
        const crypto::CbcDecrypted back = crypto::cbcDecrypt(cipher, ivSpan, reference);
        ASSERT_EQ(back.status, crypto::CbcStatus::ok) << "trial " << trial;
        ASSERT_EQ(back.plain, plain) << "trial " << trial;
    }
}

TEST(StringCipher, MatchesLibmcryptOnRandomDocuments) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> pieces(0, 120);
    for (int trial = 0; trial < 25; ++trial) {
        // Trial 0 forces the empty passphrase; the others use up to 19 characters of mixed widths.
        const std::string pass = trial == 0 ? "" : randomText(random, trial % 20);
        const std::string text = randomText(random, pieces(random));

        const Bytes salt = randomBytes(random, 32);
        const Bytes iv = randomBytes(random, 32);
        // The two checks cross over: StringCipher reads what libmcrypt wrote, then libmcrypt reads
        // what StringCipher wrote. A format mistake shared by Encrypt and Decrypt would pass a
        // plain round trip but not these.
        EXPECT_EQ(StringCipher::Decrypt(referenceDocument(pass, salt, iv, pkcs7(bytesOf(text))), pass), text)
            << "trial " << trial;
        EXPECT_EQ(referenceDecrypt(StringCipher::Encrypt(text, pass), pass), text) << "trial " << trial;
    }
}

TEST(StringCipher, RoundTripsTexts) {
    // 31, 32 and 33 bytes lie around the block size, where the padding goes from one byte to a
    // full block and then to 31 bytes in a second block.
    const std::string texts[] = {
        "",
        "a",
        std::string(31, 'x'),
        std::string(32, 'x'),
        std::string(33, 'x'),
        sampleXml,
        "\xe6\x8f\x90\xe7\xa4\xba\xef\xbc\x9a\xe9\x87\x91\xe5\xb8\x81\xe4\xb8\x8d\xe8\xb6\xb3",
        [] {
            std::string big;
            while (big.size() < 20000)
                big += sampleXml;
            return big;
        }(),
    };
    for (const std::string& text : texts)
        EXPECT_EQ(StringCipher::Decrypt(StringCipher::Encrypt(text, passPhrase), passPhrase), text) << text.size();
}

TEST(StringCipher, EncryptWritesOneLineOfSaltIvAndPaddedCiphertext) {
    const std::string document = StringCipher::Encrypt(sampleXml, passPhrase);
    EXPECT_EQ(document.find_first_of(" \t\r\n"), std::string::npos);
    const Bytes bytes = crypto::base64Decode(document).value();
    // Dividing and adding one counts the padding block: 31 bytes give 64 + 32 = 96, and 32 bytes
    // give 64 + 64 = 128.
    EXPECT_EQ(bytes.size(), 64 + (sampleXml.size() / 32 + 1) * 32);
}

TEST(StringCipher, EveryEncryptionHasFreshSaltAndIv) {
    const Bytes first = crypto::base64Decode(StringCipher::Encrypt(sampleXml, passPhrase)).value();
    const Bytes second = crypto::base64Decode(StringCipher::Encrypt(sampleXml, passPhrase)).value();
    // Asserted first because the std::equal calls below take no end for the second range and would
    // read past it if it were shorter.
    ASSERT_EQ(first.size(), second.size());
    // Salt, IV and ciphertext are compared separately, since a fresh salt alone would already make
    // the whole documents differ.
    EXPECT_FALSE(std::equal(first.begin(), first.begin() + 32, second.begin())) << "same salt";
    EXPECT_FALSE(std::equal(first.begin() + 32, first.begin() + 64, second.begin() + 32)) << "same IV";
    EXPECT_FALSE(std::equal(first.begin() + 64, first.end(), second.begin() + 64)) << "same ciphertext";
}

TEST(StringCipher, DecryptSkipsWhiteSpaceInTheBase64Text) {
    const std::string document = StringCipher::Encrypt(sampleXml, passPhrase);
    std::string wrapped = "  \n";
    for (std::size_t at = 0; at < document.size(); at += 76)
        wrapped += document.substr(at, 76) + "\r\n";
    // Three characters of white space stand in front, so position 10 is after the seventh Base64
    // character, inside a group of four. Skipping white space only at line ends would not be
    // enough.
    wrapped.insert(10, " \t ");
    EXPECT_EQ(StringCipher::Decrypt(wrapped, passPhrase), sampleXml);
}

TEST(StringCipher, AcceptsEveryWidthOfUtf8UpToItsLimits) {
    // U+007F, U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFF, U+10000, U+10FFFF
    const std::string text = "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf"
                             "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf";
    const Bytes salt(32, 1);
    const Bytes iv(32, 2);
    // The reference builds the document, so this tests the check in Decrypt without going through
    // Encrypt. U+D7FF and U+E000 are the neighbours of the surrogate range, which has to be
    // refused without them.
    EXPECT_EQ(StringCipher::Decrypt(referenceDocument(passPhrase, salt, iv, pkcs7(bytesOf(text))), passPhrase), text);
}

// The builders reach successive stages of reading: rawDocument() fails on the layout,
// withDecryptedBlocks() has a sound layout but bad padding, and withPlainBytes() has correct
// padding around bytes that are not UTF-8. Each fault can therefore be seen without an earlier one
// hiding it.
class MalformedDocument : public ::testing::Test {
protected:
    // Base64 of the raw bytes of a document, without encryption: for layout errors.
    static std::string rawDocument(std::size_t size) {
        Bytes bytes(size);
        // The values hardly matter, because these sizes are refused before anything is decrypted.
        std::iota(bytes.begin(), bytes.end(), 0);
        return crypto::base64Encode(bytes);
    }

    // A document whose decrypted bytes, padding included, are exactly lastBlock after one
    // block of 'p'.
    std::string withDecryptedBlocks(const Bytes& lastBlock) const {
        // The good block in front makes the fault sit in the second block, so the padding must be
        // read from the end of the whole text.
        Bytes blocks(32, 'p');
        blocks.insert(blocks.end(), lastBlock.begin(), lastBlock.end());
        return referenceDocument(passPhrase, salt_, iv_, blocks);
    }

    // A padded document whose text is the given bytes (for UTF-8 checks).
    std::string withPlainBytes(std::string_view plain) const {
        return referenceDocument(passPhrase, salt_, iv_, pkcs7(bytesOf(plain)));
    }

    // Fills a block with one value, then overwrites single positions: block('a', {{31, 0}}) is 31
    // letters and a final byte of 0.
    static Bytes block(std::uint8_t fill, std::initializer_list<std::pair<std::size_t, std::uint8_t>> set) {
        Bytes b(32, fill);
        for (const auto& [at, value] : set)
            b[at] = value;
        return b;
    }

    // Fixed salt and IV keep these documents the same in every run.
    Bytes salt_ = Bytes(32, 0x5a);
    Bytes iv_ = Bytes(32, 0xc3);
};

TEST_F(MalformedDocument, EachFaultIsACipherErrorSayingWhy) {
    const std::string valid = StringCipher::Encrypt(sampleXml, passPhrase);
    std::string badCharacter = valid;
    // Position 40 is within the encoded salt, so only the character itself is wrong; length and
    // layout stay intact.
    badCharacter[40] = '*';

    struct Case {
        const char* name;
        std::string document;
        const char* message;
    };
    // The message shows which check refused the document. "-_-_" has a full group of four, so only
    // its alphabet is wrong. In "padding bytes disagree" the last byte claims 3 but byte 30 holds
    // 4, so reading the last byte alone is not enough. In the full-block case only byte 0 is
    // wrong, so all 32 bytes must be compared.
    const Case cases[] = {
        {"plain words", "this is not base64!", "not valid Base64"},
        {"a character outside the alphabet", badCharacter, "not valid Base64"},
        {"Base64 cut inside a group", valid.substr(0, valid.size() - 1), "not valid Base64"},
        {"URL-safe Base64", "-_-_", "not valid Base64"},
        {"empty text", "", "too short"},
        {"white space only", " \r\n", "too short"},
        {"shorter than the salt", rawDocument(31), "too short"},
        {"one byte short of salt and IV", rawDocument(63), "too short"},
        {"salt and IV only", rawDocument(64), "no ciphertext"},
        {"one byte of ciphertext", rawDocument(65), "whole number of 32-byte blocks"},
        {"one byte short of a block", rawDocument(64 + 31), "whole number of 32-byte blocks"},
        {"a block and a byte", rawDocument(64 + 33), "whole number of 32-byte blocks"},
        {"padding length zero", withDecryptedBlocks(block('a', {{31, 0}})), "bad padding"},
        {"padding longer than a block", withDecryptedBlocks(block(33, {})), "bad padding"},
        {"padding bytes disagree", withDecryptedBlocks(block('a', {{29, 3}, {30, 4}, {31, 3}})), "bad padding"},
        {"first of a full padding block wrong", withDecryptedBlocks(block(32, {{0, 'a'}})), "bad padding"},
        {"byte 0xFF", withPlainBytes("ok \xff"), "not valid UTF-8"},
        {"lone continuation byte", withPlainBytes("\x80"), "not valid UTF-8"},
        {"overlong two-byte slash", withPlainBytes("\xc0\xaf"), "not valid UTF-8"},
        {"overlong three-byte form", withPlainBytes("\xe0\x80\xaf"), "not valid UTF-8"},
        {"overlong four-byte form", withPlainBytes("\xf0\x8f\xbf\xbf"), "not valid UTF-8"},
        {"surrogate half", withPlainBytes("\xed\xa0\x80"), "not valid UTF-8"},
        {"above U+10FFFF", withPlainBytes("\xf4\x90\x80\x80"), "not valid UTF-8"},
        {"sequence cut at the end", withPlainBytes("abc\xe2\x82"), "not valid UTF-8"},
        {"sequence broken by ASCII",
         withPlainBytes("\xe2\x82"
                        "a"),
         "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        // Written out because EXPECT_THROW cannot look at the message. An exception of another
        // type is not caught here and fails the test.
        try {
            (void)StringCipher::Decrypt(c.document, passPhrase);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CipherError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST(StringCipher, WrongPassphraseIsAnError) {
    const std::string document = StringCipher::Encrypt(sampleXml, passPhrase);
    // Read with the right one first: what is kept from it must not open the document for another.
    EXPECT_EQ(StringCipher::Decrypt(document, passPhrase), sampleXml);
    // Nothing in the format states that a passphrase is wrong. The wrong key gives noise, whose
    // last byte passes as padding of length 1 about once in 256 times; the UTF-8 check then has to
    // refuse the rest, which for a text this long it practically always does.
    for (const std::string_view wrong : {"Test passphrase 7", "test passphrase 7 ", "test passphrase ", "", "x"})
        EXPECT_THROW((void)StringCipher::Decrypt(document, wrong), CipherError) << '"' << wrong << '"';
}

// Documents read one after another each give their own text: the same one again, one changed in
// a single character (same salt: refused, or garbled where the change falls), and one with
// another salt (neither the text nor the key kept from the last may serve them).
TEST(StringCipher, DocumentsReadInTurnGiveTheirOwnText) {
    const std::string document = StringCipher::Encrypt(sampleXml, passPhrase);
    EXPECT_EQ(StringCipher::Decrypt(document, passPhrase), sampleXml);
    // The repeated read must give the full text again, whether it is worked out anew or kept from
    // the first.
    EXPECT_EQ(StringCipher::Decrypt(document, passPhrase), sampleXml);
    std::string changed = document;
    // Picks A or B depending on what is there, so the character really changes. The middle of this
    // document lies in the ciphertext, past the 64 bytes of salt and IV.
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
    try {
        // Both outcomes are accepted, a CipherError or a garbled text; what must not come back is
        // the text kept from the intact document.
        EXPECT_NE(StringCipher::Decrypt(changed, passPhrase), sampleXml);
    } catch (const CipherError&) {
    }
    const std::string other = StringCipher::Encrypt("other", passPhrase);
    EXPECT_EQ(StringCipher::Decrypt(other, passPhrase), "other");
    // Two documents written elsewhere under the same passphrase, each with a salt of its own: a
    // key kept for the passphrase alone would read the second with the first one's key.
    std::mt19937 random(11);
    const std::string first =
        referenceDocument(passPhrase, randomBytes(random, 32), randomBytes(random, 32), pkcs7(bytesOf("first")));
    const std::string second =
        referenceDocument(passPhrase, randomBytes(random, 32), randomBytes(random, 32), pkcs7(bytesOf("second")));
    // The second round goes back to the first document after the second one was read, so the key
    // has to follow the salt in both directions.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(StringCipher::Decrypt(first, passPhrase), "first");
        EXPECT_EQ(StringCipher::Decrypt(second, passPhrase), "second");
    }
}

TEST(StringCipher, EncryptRefusesTextThatIsNotUtf8) {
    // An invalid byte, a sequence cut off at the end and a surrogate half: text that Decrypt would
    // refuse must not be written in the first place.
    for (const char* text : {"\xff", "abc\xc3", "\xed\xa0\x80"})
        EXPECT_THROW((void)StringCipher::Encrypt(text, passPhrase), CipherError);
}

// Bounded random input: every outcome is a text or a CipherError, never anything else (and,
// under the sanitizers, never a read past a buffer).
TEST(StringCipherRandomInput, EndsInTextOrCipherError) {
    // The fixed seed makes a failure repeat with the same inputs.
    std::mt19937 random(2024);
    int texts = 0;
    auto decrypt = [&](const std::string& input) {
        try {
            const std::string plain = StringCipher::Decrypt(input, passPhrase);
            // Encrypt() refuses text that is not UTF-8, so it serves here as the check on what
            // Decrypt() returned.
            EXPECT_NO_THROW((void)StringCipher::Encrypt(plain, "")) << "returned text is not UTF-8";
            ++texts;
        } catch (const CipherError&) {
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unexpected " << error.what();
        }
    };

    static constexpr char characters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= \r\n*-\x80\xff";
    // sizeof counts the terminating zero, so the last usable index is sizeof - 2. The bounds are
    // inclusive, and with - 1 the zero byte would be drawn too.
    std::uniform_int_distribution<std::size_t> character(0, sizeof characters - 2);
    std::uniform_int_distribution<std::size_t> shortLength(0, 200);
    for (int i = 0; i < 2000; ++i) {
        std::string text(shortLength(random), ' ');
        for (char& c : text)
            c = characters[character(random)];
        decrypt(text);
    }

    // Decodable documents of any length, half of them whole blocks so they reach the padding.
    std::uniform_int_distribution<std::size_t> blocks(0, 4);
    for (int i = 0; i < 200; ++i) {
        // Odd passes take any size from 0 to 200. Even passes take 64 bytes plus 0 to 4 blocks, so
        // 64 to 192; with 0 blocks the document has no ciphertext.
        const std::size_t size = i % 2 ? shortLength(random) : 64 + 32 * blocks(random);
        decrypt(crypto::base64Encode(randomBytes(random, size)));
    }

    // Damaged copies of a real document (fixed salt and IV, so the outcomes repeat).
    const std::string valid =
        referenceDocument(passPhrase, Bytes(32, 0x11), Bytes(32, 0x22), pkcs7(bytesOf(sampleXml)));
    std::uniform_int_distribution<std::size_t> position(0, valid.size() - 1);
    for (int i = 0; i < 200; ++i) {
        std::string damaged = valid;
        // Cutting, replacing, removing and inserting reach different checks. Up to four characters
        // are removed and exactly four inserted, so the text usually still divides into Base64
        // groups and gets past the decoder with its bytes shifted.
        switch (i % 4) {
        case 0: damaged.resize(position(random)); break;
        case 1: damaged[position(random)] = characters[character(random)]; break;
        case 2: damaged.erase(position(random), 4); break;
        default: damaged.insert(position(random), "QUJD"); break;
        }
        decrypt(damaged);
    }
    // A changed IV character alters only the first block's text, which may stay UTF-8.
    for (std::size_t at = 44; at < 84; ++at) {
        std::string damaged = valid;
        damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
        decrypt(damaged);
    }
    // Also shows that the lambda's success branch, with its UTF-8 check, was really reached.
    EXPECT_GT(texts, 0) << "damage in the IV can still decrypt to text";
}

} // namespace
} // namespace wp
