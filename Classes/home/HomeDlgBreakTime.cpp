#include "home/HomeDlgBreakTime.h"
