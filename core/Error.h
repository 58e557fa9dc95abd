#pragma once
#include <stdexcept>
#include <string>

namespace qvl {

// The one exception type of the program: its text is what the error box shows.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace qvl
