#pragma once
// Kept apart from the tests: the X headers' macros clash with the platform's names.

// Sends a window what a window manager sends when its close button is pressed.
bool SendCloseRequest(unsigned long window);

// Waits until the root window has the property `name`, polling the server every millisecond for at most
// `timeoutMs`; whether it came.
bool WaitForRootProperty(const char* name, int timeoutMs);

// Removes what a window manager announces on the root window, which openbox leaves behind when it ends.
void ForgetWindowManager();

// Sends a window a client message from a connection of its own and waits for the server's answer, so that an
// X error about the window (one that no longer exists) reaches the process's error handler before it returns.
void SendMessageAndSync(unsigned long window);

// The same to a window that this connection made and destroyed, which no one else knew.
void SendMessageToAGoneWindowOfItsOwn();

// Counts the wake-up messages that SDL's wait sends to its own windows, seen among the X events that SDL reads,
// from Start until Stop.
void StartCountingWakeups();
int StopCountingWakeups();

// Watches a window's _NET_WM_ICON from a connection of its own: each change is a state that a window
// manager may read. Start before the icon is set; Stop waits (5 s at most) until the property holds
// wholeItems 32-bit items, then gives the number of changes seen and the number of items it holds.
struct IconChanges {
    int changes = 0;
    long items = 0;
};
void StartWatchingIcon(unsigned long window);
IconChanges StopWatchingIcon(long wholeItems);

// A window manager of the test's own, on a connection and a thread of its own while it lives: it frames
// nothing and maps a window only at the `mapAt`-th request to map it (never with 0), as one that is still
// starting, or one that has hung, does. Running() is false when another window manager has the screen.
class TestWindowManager {
public:
    explicit TestWindowManager(int mapAt);
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;
    bool Running() const { return running_; }

private:
    void* display_ = nullptr;
    int mapAt_;
    int stop_[2] = {-1, -1};
    bool running_ = false;
    struct Thread;
    Thread* thread_ = nullptr;
};
