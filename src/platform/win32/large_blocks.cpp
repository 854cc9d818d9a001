// Windows: large pages need the "lock pages in memory" privilege, which ordinary
// users lack, so the program keeps the allocator's own operator new.
#include "platform/large_blocks.h"
