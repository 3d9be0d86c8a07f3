#pragma once

namespace plat {

// Where pictures live in an OpenGL driver, their storage comes and goes as
// screens hide and bring back the run's sheets. glibc's sliding mmap threshold
// then moves those large blocks into the heap, whose holes it seldom hands back,
// and the game's resident memory climbs run after run. A fixed threshold keeps
// every large block in a mapping of its own, returned the moment it is freed.
// Not for the software renderer: SDL reads a little outside a picture there,
// which the heap tolerates and a mapping's edge does not.
void returnLargeBlocksAtOnce();

// Pictures decode on worker threads, and glibc gives each thread that mallocs
// a heap of its own: what a worker decoded and the main thread later frees
// goes back to the worker's heap, whose free pages stay resident beside the
// main heap's. One heap for every thread holds about 6 MB less at a session's
// peak; the workers malloc a few large buffers a picture, so they barely wait
// on its lock. Call before any thread is started.
void oneHeapForAllThreads();

} // namespace plat
