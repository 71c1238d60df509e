// The replay file: a fixed header with its own checksum, then the frames, inputs and track
// compressed as one zstd frame (which carries a checksum of its content).
//
//   "WPREPLAY"  u32 version
//   u64 simulation  i32 level  i32 vehicle  u32 seed  i32 inputMode  u32 outcome
//   u32 frames  u32 steps  u32 trackPoses  u64 endHash  i64 recordedAt
//   u32 rawBytes  u32 packedBytes  u64 checksum (FNV-1a of everything before it)
//   packed: frames (f32 dt, u16 steps), inputs (4 x f32), track (7 x f32); little endian
#include "platform/replay.h"

#include <zstd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace wp::replay {
namespace {

// Turns a replay into the bytes of its file and back, and moves such bytes to and from disk.
// Encoding and decoding walk the same fields in the same order by hand, so a change to one needs
// the same change to the other, to the size constants and to the format version. Decoding treats
// its input as possibly damaged: it proves each length before reading that far and throws Refused
// at the first mismatch. Writing goes through a temporary file, and its failures come back as a
// false result with a message.
constexpr char magic[8] = {'W', 'P', 'R', 'E', 'P', 'L', 'A', 'Y'};
// 84 bytes in the order encode writes them; the last 8 are the checksum, which covers the 76
// before it.
constexpr std::size_t headerBytes = 8 + 4 + 8 + 4 * 5 + 4 * 3 + 8 + 8 + 4 * 2 + 8;
// Packed size, without the padding the struct has in memory. Two frames, three steps and three
// poses make 2*6 + 3*16 + 3*28 = 144 raw bytes.
constexpr std::size_t frameBytes = 4 + 2;
constexpr std::size_t inputBytes = std::size_t{4} * 4; // four 32-bit floats
constexpr std::size_t poseBytes = std::size_t{4} * 7;  // position and rotation, seven 32-bit floats
constexpr int compressionLevel = 9;
constexpr std::uint16_t mostStepsInAFrame = 64;

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i)
            out_.push_back(b[i]);
    }
    // Shifts the lowest byte out first, so the file is the same whatever the machine's byte order.
    // The unsigned cast keeps the bit pattern of negative values. T sets the width on disk, so
    // changing a field's type changes the format.
    template <class T>
    void number(T v) {
        using U = std::make_unsigned_t<T>;
        auto u = static_cast<U>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void f32(float v) { number(std::bit_cast<std::uint32_t>(v)); }

private:
    std::vector<std::uint8_t>& out_;
};

// Mirror of Writer. It does no bounds check: the caller must know that enough bytes remain before
// each read.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    template <class T>
    T number() {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        // Each byte is widened to U before the shift, since the upper bytes of a 64-bit value
        // would be shifted out of an int.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<U>(static_cast<U>(in_[at_ + i]) << (8 * i));
        at_ += sizeof(T);
        return static_cast<T>(u);
    }
    float f32() { return std::bit_cast<float>(number<std::uint32_t>()); }
    [[nodiscard]] std::size_t at() const { return at_; }

private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

[[noreturn]] void refuse(const std::string& name, const std::string& why) { throw Refused(name + ": " + why); }

// Both ends are included; NaN and infinities fail.
bool within(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

} // namespace

const char* outcomeName(Outcome outcome) {
    // A value outside the enum would also fall through to "left".
    switch (outcome) {
    case Outcome::won: return "won";
    case Outcome::failed: return "failed";
    case Outcome::timeUp: return "time up";
    case Outcome::left: break;
    }
    return "left";
}

double Replay::seconds() const {
    double s = 0;
    for (const Frame& f : frames)
        s += f.dt;
    return s;
}

// The result depends on byte order, and empty input returns the seed. Passing the hash of one
// block as the seed for the next gives the hash of both joined. Overflow wraps, as the algorithm
// intends.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

std::vector<std::uint8_t> encode(const Replay& replay) {
    std::vector<std::uint8_t> raw;
    raw.reserve(replay.frames.size() * frameBytes + replay.inputs.size() * inputBytes +
                replay.track.size() * poseBytes);
    Writer body(raw);
    for (const Frame& f : replay.frames) {
        body.f32(f.dt);
        body.number(f.steps);
    }
    for (const StepInput& in : replay.inputs)
        for (float v : {in.throttle, in.steering, in.brake, in.handbrake})
            body.f32(v);
    for (const TrackPose& p : replay.track)
        for (float v :
             {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
            body.f32(v);

    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, compressionLevel);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    // The bound is zstd's worst case for this input, so one call has room to finish; the buffer is
    // cut to the real size afterwards.
    std::vector<std::uint8_t> packed(ZSTD_compressBound(raw.size()));
    const std::size_t packedSize = ZSTD_compress2(context, packed.data(), packed.size(), raw.data(), raw.size());
    ZSTD_freeCCtx(context);
    // The returned number is either a size or an error code, so it must be tested before it is
    // used as a length.
    if (ZSTD_isError(packedSize))
        throw std::runtime_error(std::string("replay compression failed: ") + ZSTD_getErrorName(packedSize));
    packed.resize(packedSize);

    const Header& h = replay.header;
    std::vector<std::uint8_t> out;
    out.reserve(headerBytes + packed.size());
    Writer w(out);
    w.bytes(magic, sizeof magic);
    w.number(h.version);
    w.number(h.simulation);
    w.number(h.level);
    w.number(h.vehicle);
    w.number(h.seed);
    w.number(h.inputMode);
    // The one-byte enum takes four bytes on disk; decode reads it back at that width.
    w.number(static_cast<std::uint32_t>(h.outcome));
    w.number(static_cast<std::uint32_t>(replay.frames.size()));
    w.number(static_cast<std::uint32_t>(replay.inputs.size()));
    w.number(static_cast<std::uint32_t>(replay.track.size()));
    w.number(h.endHash);
    w.number(h.recordedAt);
    w.number(static_cast<std::uint32_t>(raw.size()));
    w.number(static_cast<std::uint32_t>(packed.size()));
    // The hash is computed before its own bytes are appended, so it covers exactly what is in
    // `out` at this point. The packed data is left to zstd's checksum.
    w.number(fnv1a(out));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// The order of checks matters: magic, version, header length, checksum, then sizes and ranges.
// Version comes before the checksum so that a file of another format is reported as such and not
// as damaged.
Replay decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    const std::size_t versionEnd = sizeof magic + 4;
    if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        refuse(name, "not a wreckpark replay");
    if (bytes.size() < versionEnd)
        refuse(name, "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than a replay's header");
    // Reading the magic as one eight-byte number just moves the reader on to the version.
    Reader r(bytes);
    (void)r.number<std::uint64_t>(); // the magic
    Replay replay;
    Header& h = replay.header;
    h.version = r.number<std::uint32_t>();
    if (h.version != formatVersion)
        refuse(name, "replay format version " + std::to_string(h.version) + "; this game reads version " +
                         std::to_string(formatVersion));
    if (bytes.size() < headerBytes)
        refuse(name, "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than a replay's header");
    h.simulation = r.number<std::uint64_t>();
    h.level = r.number<std::int32_t>();
    h.vehicle = r.number<std::int32_t>();
    h.seed = r.number<std::uint32_t>();
    h.inputMode = r.number<std::int32_t>();
    const auto outcome = r.number<std::uint32_t>();
    const auto frames = r.number<std::uint32_t>();
    const auto steps = r.number<std::uint32_t>();
    const auto poses = r.number<std::uint32_t>();
    h.endHash = r.number<std::uint64_t>();
    h.recordedAt = r.number<std::int64_t>();
    const auto rawSize = r.number<std::uint32_t>();
    const auto packedSize = r.number<std::uint32_t>();
    // Taken before the stored checksum is read, so it marks the end of the bytes that checksum
    // covers.
    const std::size_t checked = r.at();
    if (r.number<std::uint64_t>() != fnv1a(bytes.first(checked)))
        refuse(name, "damaged: its header does not match its checksum");
    // Cannot wrap, as the header length was checked above. A 100-byte file leaves 16 bytes of
    // data; if the header promises 20, it is refused as truncated.
    const std::size_t data = bytes.size() - headerBytes;
    if (data < packedSize)
        refuse(name, "truncated: " + std::to_string(data) + " of its " + std::to_string(packedSize) + " bytes of data");
    if (data > packedSize)
        refuse(name, "damaged: " + std::to_string(data - packedSize) + " bytes after its end");
    // A track may be absent, but otherwise needs one pose per step. The outcome is checked while
    // still a plain number, before the cast to the enum.
    if (outcome > static_cast<std::uint32_t>(Outcome::timeUp) || h.level < 0 || h.level > 9999 || h.vehicle < 1 ||
        h.vehicle > 99 || h.inputMode < 0 || h.inputMode > 3 || (poses != 0 && poses != steps))
        refuse(name, "damaged: a field of its header is out of range");
    h.outcome = static_cast<Outcome>(outcome);
    // Computed in 64 bits: in 32 bits, huge counts could wrap round to a matching size. Agreement
    // here also bounds the resizes below by the payload limit.
    const std::uint64_t expectedRaw =
        std::uint64_t{frames} * frameBytes + std::uint64_t{steps} * inputBytes + std::uint64_t{poses} * poseBytes;
    if (expectedRaw != rawSize || rawSize > maxPayloadBytes)
        refuse(name, "damaged: its sizes do not agree");

    const std::uint8_t* packed = bytes.data() + headerBytes;
    // For an unknown size or a bad frame zstd returns values near the top of 64 bits, which can't
    // equal a 32-bit size, so one comparison covers those cases too.
    const unsigned long long declared = ZSTD_getFrameContentSize(packed, packedSize);
    if (declared != rawSize)
        refuse(name, "damaged: its compressed data is not what the header says");
    std::vector<std::uint8_t> raw(rawSize);
    const std::size_t got = ZSTD_decompress(raw.data(), raw.size(), packed, packedSize);
    if (ZSTD_isError(got))
        refuse(name, std::string("damaged: compressed data: ") + ZSTD_getErrorName(got));
    if (got != rawSize)
        refuse(name, "damaged: its compressed data is not what the header says");

    // The raw size now equals what the three counts need, so the reads below end exactly at its
    // end.
    Reader body(raw);
    replay.frames.resize(frames);
    std::uint64_t stepsInFrames = 0;
    for (Frame& f : replay.frames) {
        f.dt = body.f32();
        f.steps = body.number<std::uint16_t>();
        // A frame's time must be above 0 and at most 1 second; `within` accepts 0, hence the
        // separate test.
        if (!within(f.dt, 0, 1) || f.dt == 0 || f.steps > mostStepsInAFrame)
            refuse(name, "damaged: a frame out of range");
        stepsInFrames += f.steps;
    }
    // Frames of 1, 0 and 2 steps need exactly 3 inputs. Whoever plays the frames in turn can then
    // take inputs without running out or leaving some over.
    if (stepsInFrames != steps)
        refuse(name, "damaged: its frames do not add up to its steps");
    replay.inputs.resize(steps);
    // Values in a braced list are evaluated left to right, so the reads follow the file's order;
    // ordinary function arguments would not promise that.
    for (StepInput& in : replay.inputs) {
        in = {body.f32(), body.f32(), body.f32(), body.f32()};
        if (!within(in.throttle, -1, 1) || !within(in.steering, -1, 1) || !within(in.brake, 0, 1) ||
            !within(in.handbrake, 0, 1))
            refuse(name, "damaged: an input out of range");
    }
    replay.track.resize(poses);
    for (TrackPose& p : replay.track) {
        p.position = {body.f32(), body.f32(), body.f32()};
        p.rotation = {body.f32(), body.f32(), body.f32(), body.f32()};
        for (float v :
             {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
            if (!std::isfinite(v))
                refuse(name, "damaged: a pose out of range");
    }
    return replay;
}

Replay read(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux and fail only on reading, so it is caught
    // first. With `ec` a missing file doesn't throw here and is refused at the open below.
    if (std::filesystem::is_directory(file, ec))
        refuse(name, "a folder, not a replay");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        refuse(name, "cannot be read");
    std::vector<std::uint8_t> bytes;
    char chunk[64 * 1024];
    // The last, short chunk makes read() fail but still has a count. 100,000 bytes arrive as
    // 65,536, then 34,464, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > maxFileBytes)
            refuse(name, "larger than any replay (" + std::to_string(maxFileBytes) + " bytes)");
    }
    return decode(bytes, name);
}

void refuseOtherSimulation(const Header& header, std::uint64_t simulation, const std::string& name) {
    if (header.simulation == simulation)
        return;
    // The longest text is 88 characters and its terminator, so it fits.
    char text[96];
    std::snprintf(text, sizeof text, "recorded on another simulation version (%016llx; this game is %016llx)",
                  static_cast<unsigned long long>(header.simulation), static_cast<unsigned long long>(simulation));
    refuse(name, std::string(text) + ", so it cannot be played here");
}

bool writeWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
    // Kept in the same folder so that the rename stays within one filesystem, where it replaces
    // the old file in one step.
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // A write may take fewer bytes than asked, so the loop goes on from `done`. Empty input skips
    // it and yields an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes written sets no errno, so it is reported as a full disk instead of being
        // retried forever. The message is built before close and unlink, which may change errno.
        if (n <= 0) {
            error = "cannot write " + temporary.string() + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Data is flushed before the rename, so the final name isn't given to contents that have yet
    // to reach the disk.
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    // close stands first in the condition so that it runs even when the sync failed; it may
    // overwrite errno, hence the saved copy.
    if (::close(fd) != 0 || !synced) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(synced ? errno : syncError);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = "cannot rename " + temporary.string() + " to " + file.filename().string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace wp::replay
