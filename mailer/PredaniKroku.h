#pragma once

#include <functional>
#include <memory>

namespace mailer {

// Hands the steps of a worker thread over to the user-interface thread, one at a time, and
// lets the user-interface thread end the hand-over between two steps without waiting on the
// worker: a worker whose step is still queued goes on at once, and the queued step never runs,
// also when it comes up after the hand-over and its worker are gone.
class TPredaniKroku {
public:
    TPredaniKroku();
    ~TPredaniKroku();
    TPredaniKroku(const TPredaniKroku&) = delete;
    TPredaniKroku& operator=(const TPredaniKroku&) = delete;

    // Worker side: queues the step for the user-interface thread's event loop and waits until
    // it has run; an exception that the step throws is raised again here. False, with the
    // step not run, once Ukonci has been called (before or while the step waits for its turn)
    // and when no application exists.
    bool Proved(std::function<void()> Krok);

    // User-interface thread, outside a step: no step runs from now on, and a worker waiting in
    // Proved returns false at once.
    void Ukonci();

private:
    struct TStav;
    std::shared_ptr<TStav> FStav;
};

} // namespace mailer
