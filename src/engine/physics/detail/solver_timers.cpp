// The solver library times each step and each island by the wall clock for a profile of its own, which
// nothing here reads: at 400 monsters about 2,900 reads of the clock a fight frame. Its timer is given bodies
// that leave the clock alone; the library calls the timer through its symbol table, so these bodies stand in
// for its own in every program linked with the engine. No step reads a timer's figure, so the physics plays
// as it did.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0; }
