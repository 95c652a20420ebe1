// One value for each position of a draw, indexed by the position as the
// program counts them: 1..6 the regular numbers, 7 the special number. The
// positions are the program's own numbering everywhere (the boxes, the
// columns "L1".."L7", the chosen positions of a search), so a value is
// looked up by its position and never by a shifted index.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace qudrim {

inline constexpr int kPositionCount = 7;
inline constexpr int kSpecialPosition = 7;

// The positions 1..7 in order: `for (int p : kPositions)`.
inline constexpr std::array<int, kPositionCount> kPositions = {1, 2, 3, 4, 5, 6, 7};

constexpr bool isPosition(int position) { return position >= 1 && position <= kPositionCount; }

template <typename T> class ByPosition {
public:
    using value_type = T;
    using iterator = typename std::array<T, kPositionCount>::iterator;
    using const_iterator = typename std::array<T, kPositionCount>::const_iterator;

    // Every position holds T{}.
    constexpr ByPosition() = default;
    // The values of positions 1..7, in that order.
    constexpr ByPosition(const std::array<T, kPositionCount>& values) : values_(values) {}

    // A position outside 1..7 is the caller's fault; debug builds stop there.
    constexpr T& operator[](int position)
    {
        assert(isPosition(position));
        return values_[index(position)];
    }
    constexpr const T& operator[](int position) const
    {
        assert(isPosition(position));
        return values_[index(position)];
    }

    // The values of positions 1..7, in order.
    constexpr auto begin() { return values_.begin(); }
    constexpr auto end() { return values_.end(); }
    constexpr auto begin() const { return values_.begin(); }
    constexpr auto end() const { return values_.end(); }

    // The values of positions 1..7 as a plain array, in order.
    constexpr const std::array<T, kPositionCount>& values() const { return values_; }

    constexpr bool operator==(const ByPosition&) const = default;

private:
    static constexpr size_t index(int position) { return static_cast<size_t>(position - 1); }

    std::array<T, kPositionCount> values_{};
};

}  // namespace qudrim
