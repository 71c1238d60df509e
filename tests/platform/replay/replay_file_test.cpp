// Replay files: what is written reads back bit for bit, and anything else is refused with one
// line that says why: cut short, another format version, random bytes, a foreign file, a damaged
// byte anywhere, another simulation.
#include "platform/replay.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <random>

namespace wp::replay {
namespace {

// Encodes made-up replays, then decodes them whole, cut, damaged or with impossible values, and
// checks that the outcome is either the same data or a Refused. sample() is the common source: the
// same frame count gives the same replay, so a test can spoil one thing and know the rest is
// sound. Its steps, inputs and track poses keep in line, one input and one pose for each step, a
// rule the tests of bad values break on purpose. The last tests take the same bytes through real
// files with writeWhole() and read().
Replay sample(int frames = 90) {
    Replay r;
    r.header.simulation = 0x1234abcd5678ef00ull;
    r.header.level = 13;
    r.header.vehicle = 2;
    r.header.seed = 987654321;
    r.header.inputMode = 3;
    r.header.outcome = Outcome::won;
    r.header.endHash = 0xfeedfacecafebeefull;
    r.header.recordedAt = 1766720000;
    for (int i = 0; i < frames; ++i) {
        // Mixes frames of two, no and one step: frame 3 has 2, frame 5 has 0, and frame 38, which
        // fits both patterns, has 2. The default 90 frames make 90 + 13 - 7 = 96 steps.
        const std::uint16_t steps = i % 7 == 3 ? 2 : i % 11 == 5 ? 0 : 1;
        r.frames.push_back({1.0f / 60 + static_cast<float>(i % 3) * 1e-4f, steps});
        for (int s = 0; s < steps; ++s) {
            // The number of the step over the whole replay, since one input is pushed for each
            // step.
            const float t = static_cast<float>(r.inputs.size());
            r.inputs.push_back({std::sin(t), std::cos(t) * 0.5f, i % 5 == 0 ? 1.0f : 0.0f, 0.25f});
            // A turn about y only; sine and cosine of the same half angle keep the quaternion at
            // unit length.
            r.track.push_back({{t * 0.1f, 0.5f, -t}, Quat{0, std::sin(t / 2), 0, std::cos(t / 2)}});
        }
    }
    return r;
}

// Bit-for-bit comparison of floats (NaN never gets this far: the reader refuses it).
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST(ReplayFile, ReadsBackWhatWasWrittenToTheBit) {
    const Replay original = sample();
    const Replay back = decode(encode(original), "sample");
    EXPECT_EQ(back.header.simulation, original.header.simulation);
    EXPECT_EQ(back.header.level, 13);
    EXPECT_EQ(back.header.vehicle, 2);
    EXPECT_EQ(back.header.seed, 987654321u);
    EXPECT_EQ(back.header.inputMode, 3);
    EXPECT_EQ(back.header.outcome, Outcome::won);
    EXPECT_EQ(back.header.endHash, original.header.endHash);
    EXPECT_EQ(back.header.recordedAt, original.header.recordedAt);
    ASSERT_EQ(back.frames, original.frames);
    ASSERT_EQ(back.inputs, original.inputs);
    // Checked before the loop, which indexes both tracks by the same i.
    ASSERT_EQ(back.track.size(), original.track.size());
    for (std::size_t i = 0; i < back.track.size(); ++i) {
        const TrackPose& a = back.track[i];
        const TrackPose& b = original.track[i];
        // Bits rather than ==, which takes -0 for 0: the first pose has z = -t with t = 0, a
        // negative zero whose sign must survive.
        ASSERT_TRUE(same(a.position.x, b.position.x) && same(a.position.z, b.position.z) &&
                    same(a.rotation.y, b.rotation.y) && same(a.rotation.w, b.rotation.w))
            << "pose " << i;
    }
    EXPECT_EQ(back.steps(), original.steps());
}

TEST(ReplayFile, CompressesTheRunOfAKeyboardPlayer) {
    Replay r = sample(3600); // a minute
    // A held key gives the same input at every step, the repetition the compression should profit
    // from.
    for (StepInput& in : r.inputs)
        in = {1, 0, 0, 0};
    // Unpacked sizes: a frame is a 4-byte float and a 2-byte step count, an input four floats, a
    // pose three floats of position and four of rotation.
    const std::size_t raw = r.frames.size() * 6 + r.inputs.size() * 16 + r.track.size() * 28;
    EXPECT_LT(encode(r).size(), raw / 2);
}

// Overwrites four bytes, lowest first: 2 at offset 8 becomes 02 00 00 00 in bytes 8 to 11. The
// vector is taken by value, so the caller's stays as it was; at + 4 must not pass its end.
std::vector<std::uint8_t> withUint32(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    return bytes;
}

TEST(ReplayFile, RefusesWhatIsNotAWholeReplayOfThisVersion) {
    const std::vector<std::uint8_t> good = encode(sample());
    // A fixed seed, so the noise is the same on every run.
    std::mt19937 random(5);
    std::vector<std::uint8_t> noise(4096);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> flippedData = good;
    flippedData.at(good.size() - 40) ^= 0x10;
    std::vector<std::uint8_t> flippedHeader = good;
    // Level 13 becomes 12, as believable as the first, so only the checksum can tell.
    flippedHeader[20] ^= 0x01; // the level
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    // The length is given because a string made from the bare literal would end at its first zero.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); // a picture's first bytes, its zeros included
    const std::string text = "frame 60\nprint scene\n";

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // A part of the message to look for. Cut to 5 bytes, the file cannot be recognised at all;
        // cut to 30, it is known as a replay and must be called truncated.
        const char* says;
    } cases[] = {
        {"empty", {}, "not a wreckpark replay"},
        {"cut inside the magic", {good.begin(), good.begin() + 5}, "not a wreckpark replay"},
        {"cut inside the header", {good.begin(), good.begin() + 30}, "truncated"},
        {"cut inside the data", {good.begin(), good.end() - 9}, "truncated"},
        {"only the header", {good.begin(), good.begin() + 96}, "truncated"},
        {"another format version", withUint32(good, 8, 2), "replay format version 2; this game reads version 1"},
        {"random bytes", noise, "not a wreckpark replay"},
        {"a picture", {png.begin(), png.end()}, "not a wreckpark replay"},
        {"a script", {text.begin(), text.end()}, "not a wreckpark replay"},
        {"a damaged byte in the data", flippedData, "damaged"},
        {"a damaged byte in the header", flippedHeader, "damaged: its header does not match its checksum"},
        {"a byte after its end", longer, "damaged: 1 bytes after its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)decode(c.bytes, "run.wpreplay");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const Refused& e) {
            const std::string line = e.what();
            // rfind from position 0 can match only at the start, so the line must begin with the
            // name given to decode().
            EXPECT_EQ(line.rfind("run.wpreplay: ", 0), 0u) << line;
            EXPECT_NE(line.find(c.says), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}

TEST(ReplayFile, RefusesValuesNoRecordingMakes) {
    // Written by a faulty writer, with a correct checksum: the reader judges the values too.
    struct Case {
        const char* what;
        // Applied before encoding, so the checksum covers the bad value. One more step in frame 0,
        // for example, makes the frames ask for 97 steps while there are 96 inputs and poses.
        void (*spoil)(Replay&);
    } cases[] = {
        {"a NaN input", [](Replay& r) { r.inputs[3].steering = std::nanf(""); }},
        {"a throttle past full", [](Replay& r) { r.inputs[0].throttle = 1.5f; }},
        {"a frame of no time", [](Replay& r) { r.frames[2].dt = 0; }},
        {"a frame of infinite time", [](Replay& r) { r.frames[2].dt = INFINITY; }},
        {"frames that miss a step", [](Replay& r) { r.frames[0].steps += 1; }},
        {"a pose at infinity", [](Replay& r) { r.track[1].position.y = INFINITY; }},
        {"vehicle 0", [](Replay& r) { r.header.vehicle = 0; }},
        {"a negative level", [](Replay& r) { r.header.level = -1; }},
        {"input mode 9", [](Replay& r) { r.header.inputMode = 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sample for each case, so that only one thing is wrong at a time.
        Replay r = sample();
        c.spoil(r);
        EXPECT_THROW((void)decode(encode(r), "spoilt"), Refused);
    }
}

TEST(ReplayFile, NoMutationCrashesTheReader) {
    // Every byte of a small replay changed in turn, then random runs of bytes: each either reads
    // or is refused (the sanitizer build catches a bad read).
    const std::vector<std::uint8_t> good = encode(sample(12));
    std::mt19937 random(11);
    int refused = 0;
    for (std::size_t i = 0; i < good.size(); ++i)
        for (std::uint8_t flip : {0x01, 0x80, 0xff}) {
            std::vector<std::uint8_t> bad = good;
            // No flip is zero, so the byte is sure to change: its lowest bit, its highest, or all
            // eight.
            bad[i] ^= flip;
            try {
                (void)decode(bad, "mutant");
            } catch (const Refused&) {
                // Only Refused is caught; any other exception ends the test as a failure.
                ++refused;
            }
        }
    for (int n = 0; n < 2000; ++n) {
        std::vector<std::uint8_t> bad = good;
        const std::size_t at = random() % bad.size();
        // From 1 to 16 bytes; the loop below stops at the end of the file when the run would pass
        // it.
        const std::size_t length = 1 + random() % 16;
        for (std::size_t i = at; i < std::min(bad.size(), at + length); ++i)
            bad[i] = static_cast<std::uint8_t>(random());
        // About one mutant in four is also cut short, possibly down to nothing.
        if (random() % 4 == 0)
            bad.resize(random() % bad.size());
        try {
            (void)decode(bad, "mutant");
        } catch (const Refused&) {
            ++refused;
        }
    }
    // A lower bound, since a mutant may still read: a replay of 600 bytes would need more than
    // 1760 refusals.
    EXPECT_GT(refused, static_cast<int>(good.size()) * 3 - 40); // a changed byte is almost always noticed
}

TEST(ReplayFile, SaysWhenAReplayIsOfAnotherSimulation) {
    const Header h = sample(1).header;
    EXPECT_NO_THROW(refuseOtherSimulation(h, h.simulation, "a"));
    try {
        refuseOtherSimulation(h, h.simulation + 1, "old.wpreplay");
        FAIL();
    } catch (const Refused& e) {
        // The whole text is compared: first the recording's simulation in hex, then the one passed
        // in, which is one higher.
        EXPECT_STREQ(e.what(), "old.wpreplay: recorded on another simulation version (1234abcd5678ef00; this game is "
                               "1234abcd5678ef01), so it cannot be played here");
    }
}

TEST(ReplayFile, WritesWholeOrLeavesTheOldFile) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "best.wpreplay";
    const std::vector<std::uint8_t> first = encode(sample(10));
    std::string error;
    ASSERT_TRUE(writeWhole(file, first, error)) << error;
    EXPECT_EQ(read(file).frames.size(), 10u);
    // The bytes go to a neighbour with .tmp added to the name, which must be gone after a good
    // write.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    // The temporary file cannot be made (a folder stands in its way): the old file stays.
    std::filesystem::create_directory(file.string() + ".tmp");
    // Twenty frames against the ten on disk, so the count read back below tells which replay the
    // file holds.
    EXPECT_FALSE(writeWhole(file, encode(sample(20)), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(read(file).frames.size(), 10u);
}

TEST(ReplayFile, ReadRefusesFoldersAndMissingFiles) {
    test::TempDir dir;
    // Trouble with the path itself must arrive as Refused too, so that a caller has one exception
    // to catch for every unreadable replay.
    EXPECT_THROW((void)read(dir.path()), Refused);
    EXPECT_THROW((void)read(dir / "missing.wpreplay"), Refused);
}

} // namespace
} // namespace wp::replay
