#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace Kelvora::Kitbase {

/// `value` held at the int range. Stored counters (money, levels, losses) may hold any int a save
/// file was edited to, so arithmetic on them is done wide and brought back through this instead of
/// overflowing.
constexpr int ClampToInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// a + b, held at the int range instead of overflowing.
constexpr int SaturatingAdd(int a, int b) { return ClampToInt(std::int64_t(a) + std::int64_t(b)); }

/// a − b, held at the int range instead of overflowing.
constexpr int SaturatingSub(int a, int b) { return ClampToInt(std::int64_t(a) - std::int64_t(b)); }

} // namespace Kelvora::Kitbase
