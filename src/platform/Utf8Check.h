#pragma once
// Whether bytes are valid UTF-8: no character written in more bytes than it needs, none
// above U+10FFFF, no UTF-16 surrogate, no sequence cut off.
#include <string_view>

bool IsValidUtf8(std::string_view text);
