#pragma once
// The slices in which a big text goes into the editable view, so that the
// window answers between them: each about as long as asked, ending at a
// character's end and never between the CR and LF of a break.
#include <chrono>
#include <cstdint>

namespace corvane {

// Where a slice of about `wanted` bytes from `at` ends in the component's
// bytes (manualjoin/editorencoding.h).
int64_t sliceEnd(const unsigned char *bytes, int64_t size, int64_t at, int64_t wanted);

// The size of the next slice after one of `last` bytes that took `took`:
// about `target` long, at most twice the last, 64 KiB to 256 MiB.
int64_t nextSlice(int64_t last, std::chrono::steady_clock::duration took, std::chrono::milliseconds target);

} // namespace corvane
