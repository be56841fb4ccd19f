// Whether this test program runs under AddressSanitizer, which some memory
// bounds of the tests cannot survive: it reserves terabytes of address
// space for its shadow memory before main (a bound on the address space
// must start from what the process has, as BoundAddressSpace does, not be
// a fixed size), counts the shadow of the memory a program touches and
// keeps freed blocks in a quarantine of up to 256 MB (so a program's peak
// resident memory is mostly the sanitizer's), and ends the program on an
// allocation that fails instead of throwing std::bad_alloc. Those tests
// check such a bound only without it.
#pragma once

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace testsupport
