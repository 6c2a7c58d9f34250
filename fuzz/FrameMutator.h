#pragma once
// Mutations for the storage fuzzers. Most are libFuzzer's own; one in eight
// works on the frames: it repeats a frame-shaped piece of the input many
// times (a whole change frame, numbered on and resealed, makes a longer log;
// a frame's first bytes make a tail full of frame headers, which may each
// claim the rest), or makes a frame claim every byte up to the end, as a
// torn write does. So inputs of
// megabytes are reached in minutes, where growing a few bytes at a time
// never gets there.
#include <cstddef>
#include <cstdint>

namespace storagefuzz {

size_t MutateFrames(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

}  // namespace storagefuzz
