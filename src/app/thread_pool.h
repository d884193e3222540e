#pragma once

// Qt's image conversion and scaling split large pictures among the threads of the global
// pool and wait for every piece; a piece handed to a thread the system would not start
// never runs, and the wait never ends. So the pool's threads are all made at start-up,
// kept for the whole run, and the pool is held to them: a piece then waits for a thread
// that exists. Gives false when the system would not start them within ten seconds.
bool prepareThreadPool();
