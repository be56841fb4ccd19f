// Whether this test program runs under AddressSanitizer, which the memory
// bounds of some tests cannot survive: it reserves terabytes of address
// space for its shadow memory before main (so no address-space limit below
// that can hold), keeps freed blocks in a quarantine of up to 256 MB, and
// ends the program on an allocation that fails instead of throwing
// std::bad_alloc. Those tests check their bound only without it.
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
