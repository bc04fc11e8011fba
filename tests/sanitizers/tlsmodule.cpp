// SPDX-License-Identifier: MIT
// A library with thread-local storage of its own: a program that opens it at run time gets that
// storage from the loader as a block of dynamic TLS, for each thread that touches it, which
// glibc allocates with malloc.
#include <cstddef>
#include <cstdlib>

namespace {

constexpr std::size_t kHeldSize = 100;

struct Kept
{
    void *held = nullptr;
    char room[40] = {};
};

// The library's whole TLS: a thread's block is this, and its size is this one's.
thread_local Kept kept;

} // namespace

extern "C" {

std::size_t chess_tls_size()
{
    return sizeof(Kept);
}

// Allocates memory that only the calling thread's block points to, and says where the block is.
void *chess_tls_hold()
{
    kept.held = std::malloc(kHeldSize);
    return &kept;
}
}
