#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qvl {

// A byte string of fixed capacity: a longer value keeps its first Capacity bytes,
// even when that cuts a double-byte character in two.
template <std::size_t Capacity> class ShortString {
public:
    ShortString() = default;
    ShortString(std::string_view v) { Assign(v); }
    ShortString& operator=(std::string_view v) { Assign(v); return *this; }

    void Assign(std::string_view v) { bytes_.assign(v.substr(0, Capacity)); }
    const std::string& Str() const { return bytes_; }
    bool Empty() const { return bytes_.empty(); }
    std::size_t Size() const { return bytes_.size(); }
    static constexpr std::size_t MaxSize() { return Capacity; }

    bool operator==(const ShortString&) const = default;
    bool operator==(std::string_view v) const { return bytes_ == v; }

private:
    std::string bytes_;
};

} // namespace qvl
