#include "UqvlMain.h"
