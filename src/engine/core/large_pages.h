// The heap on large memory pages. A fight keeps thousands of entities, components and physics states spread
// over tens of megabytes, and each frame's walks over them visit far more small pages than the processor's
// page tables hold: on large pages a crowded fight's frame takes about a seventh less time.
#pragma once

namespace engine {

// Called first in main: starts the program again, once, with the allocator asked to take large pages, and
// returns only where that cannot be done or has been done. The arguments are main's own.
void UseLargeHeapPages(char** argv);

}  // namespace engine
