// SPDX-License-Identifier: MIT
// The core's tests, in plain standard C++ with doctest, so that every compiler the program is
// built with also runs them.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>
