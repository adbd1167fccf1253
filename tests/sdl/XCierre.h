#pragma once
// Kept apart from the tests: the X headers' macros clash with the platform's names.

// Sends a window what a window manager sends when its close button is pressed.
bool SendCloseRequest(unsigned long window);

// Waits until the root window has the property `name`, polling the server every millisecond for at most
// `timeoutMs`; whether it came.
bool WaitForRootProperty(const char* name, int timeoutMs);

// Removes what a window manager announces on the root window, which openbox leaves behind when it ends.
void ForgetWindowManager();
