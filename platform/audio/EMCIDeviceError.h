#pragma once
#include "Error.h"

namespace qvl {

// The player's device error; "No MCI device open" when no file is open.
class EMCIDeviceError : public Error {
public:
    using Error::Error;
};

} // namespace qvl
