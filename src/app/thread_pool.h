#pragma once

// Qt's image conversion and scaling split large pictures among the threads of the global
// pool and wait for every piece; a piece handed to a thread the system would not start
// never runs, and the wait never ends. So the pool's threads are all made at start-up,
// kept for the whole run, and the pool is held to them: a piece then waits for a thread
// that exists. Made, this asks for them and returns at once, so the game gets on with its
// start meanwhile; nothing may use the pool until started() has said they all run.
class PoolThreads {
public:
    PoolThreads();
    // Lets every thread go on, on any way out.
    ~PoolThreads();
    PoolThreads(const PoolThreads&) = delete;
    PoolThreads& operator=(const PoolThreads&) = delete;
    // Waits for the threads; false when the system would not start them within ten seconds.
    bool started();

private:
    void letGo();

    int threads_ = 0;
    bool letGo_ = false;
};
