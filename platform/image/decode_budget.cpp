// Counting allocations against a decode's budget: each block carries its size in a header.
#include "platform/image/decode_budget.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace wp::image {
namespace {

// Hands out malloc-style blocks and charges them to the budget most recently constructed on the
// calling thread. Constructing a budget makes it current and destroying it restores the previous
// one, so nested budgets must end in reverse order. With no budget current, allocation fails.
// Release and reallocate read the size stored before each block, so they accept only pointers that
// came from here.
thread_local DecodeBudget* current = nullptr;

// Keeps the blocks handed out aligned as malloc's are.
constexpr std::size_t header = alignof(std::max_align_t);

std::size_t& sizeOf(void* block) { return *reinterpret_cast<std::size_t*>(static_cast<char*>(block) - header); }

} // namespace

DecodeBudget::DecodeBudget(std::size_t limit) : limit_(limit), outer_(current) { current = this; }
DecodeBudget::~DecodeBudget() { current = outer_; }

void* DecodeBudget::allocate(std::size_t size) {
    DecodeBudget* budget = current;
    // With a limit of 100 and 40 used, 60 more passes and 61 is refused. Subtracting avoids the
    // wrap that used_ + size could have; the header is not charged.
    if (!budget || size > budget->limit_ - budget->used_ || size > std::numeric_limits<std::size_t>::max() - header) {
        if (budget)
            budget->exceeded_ = true;
        return nullptr;
    }
    char* raw = static_cast<char*>(std::malloc(header + size));
    if (!raw)
        return nullptr;
    budget->used_ += size;
    *reinterpret_cast<std::size_t*>(raw) = size;
    return raw + header;
}

void* DecodeBudget::allocateZeroed(std::size_t count, std::size_t size) {
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size)
        return nullptr;
    void* block = allocate(count * size);
    if (block)
        std::memset(block, 0, count * size);
    return block;
}

void* DecodeBudget::reallocate(void* block, std::size_t size) {
    if (!block)
        return allocate(size);
    // The old block still counts here, so growing 300 bytes to 500 needs 500 left in the budget,
    // not 200. If refused, the old block stays valid, as with realloc.
    void* grown = allocate(size);
    if (!grown)
        return nullptr;
    const std::size_t old = sizeOf(block);
    std::memcpy(grown, block, old < size ? old : size);
    release(block);
    return grown;
}

void DecodeBudget::release(void* block) {
    if (!block)
        return;
    if (DecodeBudget* budget = current)
        budget->used_ -= sizeOf(block);
    std::free(static_cast<char*>(block) - header);
}

} // namespace wp::image
