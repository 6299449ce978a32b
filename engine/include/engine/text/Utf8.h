#pragma once
// UTF-8 to code points for the labels. Broken sequences (stray continuation bytes, overlong or
// truncated forms, surrogates) become U+FFFD one byte at a time, so any bytes decode.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace utf8 {

constexpr std::uint32_t kReplacement = 0xFFFD;

std::vector<std::uint32_t> decode(const std::string& text);

}  // namespace utf8
}  // namespace engine
