#pragma once
// UTF-8 validity of text read from files.
#include <cstddef>
#include <string_view>

namespace wm {

// The byte offset of the first byte that does not begin a valid UTF-8 sequence (a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate, a code point past
// U+10FFFF), or npos when `text` is valid throughout.
size_t FirstInvalidUtf8(std::string_view text);

}  // namespace wm
