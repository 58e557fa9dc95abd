#include "UqvlSet.h"
