#include "avatar/Position.h"
