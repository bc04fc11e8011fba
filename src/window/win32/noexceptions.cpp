// SPDX-License-Identifier: MIT
// The program is built without exceptions: nothing in it throws or catches, and all the
// standard library could throw at it is running out of memory or a length no 99 cells reach,
// which would end it anyway, uncaught. libstdc++ still links its throwing helpers unless the
// program defines them, and with them the unwinder, the exception classes on a string of their
// own, the verbose terminate handler and its symbol demangler: more than 100 KB of the program
// file for failures that end the program all the same. These end it at once instead. (Mozilla
// does the same for Firefox's libstdc++ builds.)
#include <bits/functexcept.h> // declares the helpers defined here
#include <cstdlib>
#include <new>

namespace std {

void __throw_bad_alloc()
{
    std::abort();
}

void __throw_bad_array_new_length()
{
    std::abort();
}

void __throw_length_error(const char *)
{
    std::abort();
}

void __throw_logic_error(const char *)
{
    std::abort();
}

void __throw_out_of_range_fmt(const char *, ...)
{
    std::abort();
}

} // namespace std

// Replaceable: the library's own throws std::bad_alloc.
void *operator new(std::size_t size)
{
    // new never answers null, not even for 0 bytes.
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    std::abort();
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}
