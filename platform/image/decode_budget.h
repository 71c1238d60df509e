// The memory a picture may take beside its pixels while it decodes, counted across the
// decoder's and zlib's allocations on the decoding thread. Internal to platform/image.
#pragma once

#include <cstddef>

namespace wp::image {

// Memory allowed beside the 4 x width x height bytes of the decoded pixels.
inline constexpr std::size_t workingMemory = std::size_t{1} << 20;

// While one lives, the allocation functions below count against `limit` bytes and fail past it.
// One at a time per thread.
class DecodeBudget {
public:
    explicit DecodeBudget(std::size_t limit);
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // True once an allocation was refused.
    [[nodiscard]] bool exceeded() const { return exceeded_; }

    static void* allocate(std::size_t size);
    static void* allocateZeroed(std::size_t count, std::size_t size);
    static void* reallocate(void* block, std::size_t size);
    static void release(void* block);

private:
    std::size_t limit_;
    std::size_t used_ = 0;
    bool exceeded_ = false;
    DecodeBudget* outer_;
};

} // namespace wp::image
