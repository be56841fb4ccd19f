// The largest model any engine size class takes. The program refuses a run
// beyond it, and the engine adapter (which links nothing of this library)
// computes no deck geometry beyond it.
#pragma once

// The most segments any engine size class takes.
inline constexpr int kLargestEngineSize = 11000;
