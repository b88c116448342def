// Where the found-file screens run their walks: the application's shared pool of background threads, or, in
// tests, wherever the test chooses. Results come back to the main thread through onMainThread().
#pragma once

#include <functional>

namespace quarrow {

using BackgroundRunner = std::function<void(std::function<void()> job)>;

// Runs each job on the shared pool of background threads.
BackgroundRunner sharedPoolRunner();

// Queues `done` for the main thread's event loop; callable from any thread. A job whose receiver may be gone by
// then checks a QPointer inside `done`, on the main thread.
void onMainThread(std::function<void()> done);

} // namespace quarrow
