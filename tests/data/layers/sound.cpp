#include <vector>
#include "port/File.h"
#include "platform/Paths.h"
