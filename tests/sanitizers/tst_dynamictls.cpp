// SPDX-License-Identifier: MIT
// LeakSanitizer looking at a thread whose block of dynamic TLS begins 16 bytes past a page.
// GCC 12's runtime takes such a block for one with a header glibc no longer writes and makes up
// its range, on which LeakSanitizer's tracer crashes (google/sanitizers#1322); the sanitized
// build's tests turn that recording off (cmake/testing.cmake). Here the block is put
// there on purpose; the program must end cleanly, and what the thread keeps only in that block
// must not be taken for a leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;
// The size of the header the runtime looks for before the block.
constexpr std::uintptr_t kMisread = 16;
// Far more blocks of one size than a page holds.
constexpr std::size_t kMostTaken = 4096;

struct CloseLibrary
{
    void operator()(void *library) const { dlclose(library); }
};

std::uintptr_t address(const void *pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Heap blocks of the TLS block's size are taken, one after another, until the next one would
// begin 16 bytes past a page; the loader's malloc for the block then takes that one. Where the
// block came to lie, to be checked: an allocator that hands out blocks in another order leaves
// nothing tested.
std::uintptr_t placeBlock(void *(*hold)(), std::size_t size)
{
    std::vector<void *> taken;
    taken.reserve(kMostTaken);
    taken.push_back(std::malloc(size));
    while (taken.size() < kMostTaken) {
        taken.push_back(std::malloc(size));
        const std::uintptr_t last = address(taken.back());
        const std::uintptr_t step = last - address(taken[taken.size() - 2]);
        if ((last + step) % kPage == kMisread)
            break;
    }
    const std::uintptr_t block = address(hold());
    for (void *each : taken)
        std::free(each);
    return block;
}

} // namespace

int main()
{
    const std::unique_ptr<void, CloseLibrary> library(dlopen(CHESS_TLS_MODULE, RTLD_NOW));
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const auto size = reinterpret_cast<std::size_t (*)()>(dlsym(library.get(), "chess_tls_size"));
    const auto hold = reinterpret_cast<void *(*)()>(dlsym(library.get(), "chess_tls_hold"));
    if (!size || !hold) {
        std::fprintf(stderr, "the library lacks its functions\n");
        return 2;
    }

    // The thread still holds its block when LeakSanitizer looks, at the program's exit.
    std::promise<std::uintptr_t> placed;
    std::future<std::uintptr_t> block = placed.get_future();
    std::thread([placed = std::move(placed), hold, size]() mutable {
        placed.set_value(placeBlock(hold, size()));
        for (;;)
            pause();
    }).detach();
    const std::uintptr_t where = block.get();
    if (where % kPage != kMisread) {
        std::fprintf(stderr, "the block lies at %#lx, not 16 bytes past a page: nothing tested\n",
            static_cast<unsigned long>(where));
        return 2;
    }
    return 0;
}
