// Which files of a folder are temporary files of ours, by their names and
// their first bytes, on every system.
#pragma once

#include <cstddef>
#include <string>

// The letters that make a temporary file's name unique (mkostemp's XXXXXX).
constexpr size_t kUniqueLetters = 6;

// `prefix` and six more letters.
bool IsTemporaryOf(const std::string& name, const std::string& prefix);
// ".NAME.png." and six more letters.
bool IsPictureTemporary(const std::string& name);
// Empty, or a PNG file begun: what a render that died leaves (`head` the
// first `got` bytes, at most eight).
bool BeginsAsPicture(const unsigned char* head, size_t got);
