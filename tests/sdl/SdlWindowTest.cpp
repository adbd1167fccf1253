// The SDL host on a real X server (scripts/xvfb-run-test starts a private Xvfb, with no window manager,
// so frames are zero and the client area is the whole outer size). Input comes from xdotool, the
// pixels are read back from a screenshot of the root window.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/drawing/Bitmap.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/PictureBox.h"
#include "platform/sdl_host/SdlHost.h"
#include "tests/sdl/XCierre.h"

using namespace platform;

namespace {

// Through a file, not a pipe: SDL shows a message box in a forked child, which would keep the write end of a
// pipe open at that moment, and the reader would wait for its end for as long as the box stays.
std::string Output(const std::string& command) {
    static std::atomic<int> calls = 0;
    const std::string path =
        ::testing::TempDir() + "/sdl-output-" + std::to_string(getpid()) + "-" + std::to_string(calls++);
    if (std::system(("{ " + command + "\n} >'" + path + "'").c_str()) < 0) return {};
    std::ifstream in(path);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return out;
}

// How long a test waits for what the X server, the window manager or another process should do: long
// enough for a loaded machine of two cores under a sanitizer, short enough that a window that never comes
// fails the test in seconds instead of at CTest's timeout.
constexpr int kWaitSeconds = 20;

// Asks again every 50 ms until the answer is not empty (or true); when the deadline passes the test fails
// there, naming what it waited for, and the last (empty) answer is returned.
template <class Ask> auto Await(const std::string& what, Ask ask, int seconds = kWaitSeconds) -> decltype(ask()) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        auto answer = ask();
        if (!(answer == decltype(answer){})) return answer;
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "waited " << seconds << " s for " << what;
            return answer;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

void FillRect(Bitmap& b, int x0, int y0, int w, int h, Xrgb c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) b.SetPixel(x, y, c);
}

struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Xrgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return (Xrgb{p[0]} << 16) | (Xrgb{p[1]} << 8) | p[2];
    }
};

Screenshot TakeScreenshot() {
    std::string path = ::testing::TempDir() + "/sdl-root-" + std::to_string(getpid()) + ".ppm";
    Screenshot shot;
    if (std::system(("/usr/bin/import -window root -depth 8 ppm:" + path).c_str()) != 0) return shot;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> shot.width >> shot.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255) return {};
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    std::remove(path.c_str());
    return shot;
}

// The X window of a caption, and where its client area lies on the root window.
struct XPlace {
    std::string id;
    int x = 0, y = 0;
};

XPlace Locate(const std::string& caption) {
    XPlace place;
    place.id = Await("a shown window titled " + caption, [&] {
        std::istringstream ids(Output("xdotool search --onlyvisible --name '^" + caption + "$' 2>/dev/null"));
        std::string id;
        ids >> id;
        return id;
    });
    if (place.id.empty()) return place;
    std::string info = Output("xwininfo -id " + place.id);
    auto field = [&](const std::string& name) {
        auto at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    place.x = field("Absolute upper-left X:");
    place.y = field("Absolute upper-left Y:");
    return place;
}

// What `xprop -id` says of one property of a window, the text after its name.
std::string Property(const std::string& id, const std::string& name) {
    std::string line = Output("xprop -id " + id + " " + name);
    if (auto at = line.find(name); at != std::string::npos) line.erase(0, at + name.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

// The modal window of this process, found by its transient hint naming another shown window of this
// process: it has no title to be found by.
XPlace LocateDialog() {
    XPlace place;
    place.id = Await("a shown window of this process transient for another one", [] {
        std::string found;
        std::istringstream list(
            Output("xdotool search --all --onlyvisible --pid " + std::to_string(getpid()) + " 2>/dev/null"));
        std::vector<unsigned long> ids;
        for (std::string id; list >> id;) ids.push_back(std::stoul(id));
        for (unsigned long id : ids) {
            const std::string hint = Property(std::to_string(id), "WM_TRANSIENT_FOR");
            const auto at = hint.find("window id # ");
            if (at == std::string::npos) continue;
            const unsigned long owner = std::stoul(hint.substr(at + 12), nullptr, 16);
            if (std::find(ids.begin(), ids.end(), owner) != ids.end()) found = std::to_string(id);
        }
        return found;
    });
    if (place.id.empty()) return place;
    std::string info = Output("xwininfo -id " + place.id);
    auto field = [&](const std::string& name) {
        auto at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    place.x = field("Absolute upper-left X:");
    place.y = field("Absolute upper-left Y:");
    return place;
}

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/xvfb-run-test)";
        host = CreateSdlHost();
    }

    WindowId Open(const std::string& caption, int width, int height, const Bitmap& content) {
        WindowSpec spec;
        spec.caption = caption;
        spec.outerWidth = width;
        spec.outerHeight = height;
        WindowId id = host->CreateWindow(spec);
        host->Present(id, content);
        host->ShowWindow(id, true);
        Settle();
        return id;
    }

    // Handles what the server sends after mapping (exposure, focus) so that the events of a test are its own.
    void Settle() {
        std::uint64_t until = host->NowMs() + 300;
        while (host->WaitEvent(until)) {}
    }

    // Input events until `count` events of `kind` have arrived, or five seconds passed.
    std::vector<HostEvent> Collect(HostEvent::Kind kind, int count) {
        std::vector<HostEvent> got;
        int seen = 0;
        std::uint64_t until = host->NowMs() + 5000;
        while (seen < count) {
            auto e = host->WaitEvent(until);
            if (!e) break;
            got.push_back(*e);
            if (e->kind == kind) ++seen;
        }
        return got;
    }

    std::unique_ptr<Host> host;
};

TEST_F(SdlWindow, ClicksArriveWithTheirButtonsAndPositionsAndTheFrameShowsThePixels) {
    std::string caption = "ascuera-prueba-clics-" + std::to_string(getpid());
    Bitmap content(400, 300, 0x000000);
    FillRect(content, 10, 10, 30, 30, 0xFF0000);
    FillRect(content, 200, 100, 40, 40, 0x00FF00);
    FillRect(content, 350, 250, 20, 20, 0x0000FF);
    WindowId id = Open(caption, 400, 300, content);
    EXPECT_EQ(host->ClientSize(id), (Size{400, 300}));
    XPlace place = Locate(caption);
    ASSERT_FALSE(place.id.empty());

    struct Click {
        int x, y, xButton;
        std::int16_t button;
    };
    const Click clicks[] = {{25, 25, 1, 1}, {220, 120, 2, 4}, {360, 260, 3, 2}, {0, 0, 1, 1}, {399, 299, 3, 2}};
    for (const Click& c : clicks) {
        Shell("xdotool mousemove --window " + place.id + " " + std::to_string(c.x) + " " + std::to_string(c.y) +
              " click " + std::to_string(c.xButton));
    }
    std::vector<HostEvent> events = Collect(HostEvent::Kind::MouseUp, std::size(clicks));
    std::vector<HostEvent> presses;
    for (const HostEvent& e : events) {
        if (e.kind == HostEvent::Kind::MouseDown || e.kind == HostEvent::Kind::MouseUp) presses.push_back(e);
    }
    ASSERT_EQ(presses.size(), 2 * std::size(clicks));
    for (std::size_t i = 0; i < std::size(clicks); ++i) {
        for (int half = 0; half < 2; ++half) {
            const HostEvent& e = presses[2 * i + half];
            SCOPED_TRACE("click " + std::to_string(i) + (half ? " up" : " down"));
            EXPECT_EQ(e.kind, half ? HostEvent::Kind::MouseUp : HostEvent::Kind::MouseDown);
            EXPECT_EQ(e.window, id);
            EXPECT_EQ(e.button, clicks[i].button);
            EXPECT_EQ(e.x, static_cast<float>(clicks[i].x));
            EXPECT_EQ(e.y, static_cast<float>(clicks[i].y));
        }
    }

    Screenshot shot = TakeScreenshot();
    ASSERT_GT(shot.width, 0) << "no screenshot";
    struct Probe {
        int x, y;
        Xrgb colour;
    };
    const Probe probes[] = {{10, 10, 0xFF0000},
                            {39, 39, 0xFF0000},
                            {40, 40, 0x000000},
                            {9, 9, 0x000000},
                            {200, 100, 0x00FF00},
                            {239, 139, 0x00FF00},
                            {220, 99, 0x000000},
                            {350, 250, 0x0000FF},
                            {369, 269, 0x0000FF},
                            {370, 270, 0x000000},
                            {0, 0, 0x000000},
                            {399, 299, 0x000000}};
    for (const Probe& p : probes) {
        EXPECT_EQ(shot.At(place.x + p.x, place.y + p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    }
}

// A window manager reads the icon when it frames the window, whenever that is: it finds the whole icon or none.
TEST_F(SdlWindow, TheIconIsWrittenWholeInOneChange) {
    std::string caption = "ascuera-prueba-icono-" + std::to_string(getpid());
    WindowSpec spec;
    spec.caption = caption;
    spec.outerWidth = 300;
    spec.outerHeight = 200;
    WindowId id = host->CreateWindow(spec);
    std::istringstream ids(Output("xdotool search --name '^" + caption + "$'"));
    unsigned long window = 0;
    ids >> window;
    ASSERT_NE(window, 0u) << "no X window named " << caption;
    Bitmap icon(256, 256, 0x00000000);
    FillRect(icon, 16, 16, 224, 224, 0xFF2E7D32);
    StartWatchingIcon(window);
    host->SetIcon(id, icon);
    IconChanges seen = StopWatchingIcon(2 + 256 * 256);
    EXPECT_EQ(seen.changes, 1);
    EXPECT_EQ(seen.items, 2 + 256 * 256);
}

TEST_F(SdlWindow, EveryChangePresentedShowsWhereItWasMade) {
    std::string caption = "ascuera-prueba-partes-" + std::to_string(getpid());
    Bitmap frame(400, 300, 0x000000);
    WindowId id = Open(caption, 400, 300, frame);
    XPlace place = Locate(caption);
    ASSERT_FALSE(place.id.empty());

    // Small changes travel otherwise than large ones (the second here): small, large, then small over both,
    // at the corners too. Every pixel of a change differs from its neighbours, so a misplaced copy shows.
    const Rect changes[] = {{10, 10, 84, 72},
                            {20, 30, 380, 290},
                            {0, 0, 1, 1},
                            {399, 299, 400, 300},
                            {60, 50, 110, 100},
                            {300, 0, 400, 40}};
    Xrgb tint = 0x102030;
    for (const Rect& r : changes) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                frame.SetPixel(x, y, (tint + static_cast<Xrgb>(x * 0x000301 + y * 0x020500)) & 0xFFFFFF);
        tint += 0x251A0F;
        host->Present(id, Frame{&frame, {}}, std::span<const Rect>(&r, 1));
    }
    Settle();

    Screenshot shot = TakeScreenshot();
    ASSERT_GT(shot.width, 0) << "no screenshot";
    int wrong = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (shot.At(place.x + x, place.y + y) != frame.Pixel(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << ") " << std::hex << shot.At(place.x + x, place.y + y)
                              << " instead of " << frame.Pixel(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SdlWindow, AReleaseOutsideTheWindowReachesTheWindowThatHoldsThePointer) {
    std::string caption = "ascuera-prueba-captura-" + std::to_string(getpid());
    WindowId id = Open(caption, 300, 200, Bitmap(300, 200, 0x808080));
    XPlace place = Locate(caption);
    ASSERT_FALSE(place.id.empty());
    int outsideX = place.x + 300 + 150, outsideY = place.y + 200 + 100; // below and right of the window

    Shell("xdotool mousemove --window " + place.id + " 50 60 mousedown 1");
    auto down = Collect(HostEvent::Kind::MouseDown, 1);
    ASSERT_FALSE(down.empty());
    ASSERT_EQ(down.back().kind, HostEvent::Kind::MouseDown);
    host->CaptureMouse(id, true);
    Shell("xdotool mousemove " + std::to_string(outsideX) + " " + std::to_string(outsideY) + " sleep 0.1 mouseup 1");
    auto after = Collect(HostEvent::Kind::MouseUp, 1);
    host->CaptureMouse(id, false);
    ASSERT_FALSE(after.empty());
    const HostEvent& up = after.back();
    ASSERT_EQ(up.kind, HostEvent::Kind::MouseUp);
    EXPECT_EQ(up.window, id);
    EXPECT_EQ(up.button, 1);
    EXPECT_EQ(up.x, 450.0f);
    EXPECT_EQ(up.y, 300.0f);
    bool movedOutHolding = false;
    for (const HostEvent& e : after) {
        if (e.kind == HostEvent::Kind::MouseMove && e.x == 450.0f && e.y == 300.0f) movedOutHolding = e.button == 1;
    }
    EXPECT_TRUE(movedOutHolding) << "the move outside should carry the held primary button";
}

TEST_F(SdlWindow, InputThatArrivesWhileTheThreadIsHeldIsHandledAfterwardsInItsOrder) {
    std::string caption = "ascuera-prueba-espera-" + std::to_string(getpid());
    WindowId id = Open(caption, 300, 200, Bitmap(300, 200, 0x404040));
    XPlace place = Locate(caption);
    ASSERT_FALSE(place.id.empty());
    std::string w = " --window " + place.id;
    Shell("(sleep 0.3; xdotool mousemove" + w + " 10 15 click 1 mousemove" + w + " 120 130 click 3 mousemove" + w +
          " 200 50 click 2) >/dev/null 2>&1 &");
    std::uint64_t start = host->NowMs();
    host->SleepUntil(start + 1500);
    EXPECT_GE(host->NowMs(), start + 1500);
    auto events = Collect(HostEvent::Kind::MouseUp, 3);
    struct Expected {
        HostEvent::Kind kind;
        std::int16_t button;
        float x, y;
    };
    const Expected expected[] = {{HostEvent::Kind::MouseDown, 1, 10, 15},
                                 {HostEvent::Kind::MouseUp, 1, 10, 15},
                                 {HostEvent::Kind::MouseDown, 2, 120, 130},
                                 {HostEvent::Kind::MouseUp, 2, 120, 130},
                                 {HostEvent::Kind::MouseDown, 4, 200, 50},
                                 {HostEvent::Kind::MouseUp, 4, 200, 50}};
    std::vector<HostEvent> presses;
    for (const HostEvent& e : events)
        if (e.kind == HostEvent::Kind::MouseDown || e.kind == HostEvent::Kind::MouseUp) presses.push_back(e);
    ASSERT_EQ(presses.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(presses[i].kind, expected[i].kind);
        EXPECT_EQ(presses[i].window, id);
        EXPECT_EQ(presses[i].button, expected[i].button);
        EXPECT_EQ(presses[i].x, expected[i].x);
        EXPECT_EQ(presses[i].y, expected[i].y);
    }
}

TEST_F(SdlWindow, KeysArriveWithTheirCodesAndModifiersAndKeysWithoutACodeDoNot) {
    std::string caption = "ascuera-prueba-teclas-" + std::to_string(getpid());
    WindowId id = Open(caption, 300, 200, Bitmap(300, 200, 0x404040));
    XPlace place = Locate(caption);
    ASSERT_FALSE(place.id.empty());
    struct Expected {
        const char* typed; // xdotool's name of the key
        std::int16_t key, shift;
    };
    const Expected expected[] = {
        {"Down", keys::Down, 0},
        {"Right", keys::Right, 0},
        {"Up", keys::Up, 0},
        {"Left", keys::Left, 0},
        {"Home", keys::Home, 0},
        {"End", keys::End, 0},
        {"Prior", keys::PageUp, 0},
        {"Next", keys::PageDown, 0},
        {"space", keys::Space, 0},
        {"Return", keys::Return, 0},
        {"KP_Enter", keys::Return, 0},
        {"Escape", keys::Escape, 0},
        {"ctrl+q", 'Q', 2},
        {"shift+a", 'A', 1},
        {"7", '7', 0},
    };
    // F1 has no code: nothing of it arrives between the keys around it.
    std::string typed = "F1";
    for (const Expected& e : expected) typed += std::string(" ") + e.typed;
    // Without a window manager the keyboard goes where the window system's focus is put.
    Shell("timeout " + std::to_string(kWaitSeconds) + " xdotool windowfocus --sync " + place.id + " >/dev/null 2>&1");
    Shell("xdotool key --delay 20 " + typed + " >/dev/null 2>&1");
    auto events = Collect(HostEvent::Kind::KeyUp, static_cast<int>(std::size(expected)));
    std::vector<HostEvent> downs, ups;
    for (const HostEvent& e : events) {
        if (e.kind == HostEvent::Kind::KeyDown) downs.push_back(e);
        if (e.kind == HostEvent::Kind::KeyUp) ups.push_back(e);
    }
    ASSERT_EQ(downs.size(), std::size(expected));
    ASSERT_EQ(ups.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].typed);
        EXPECT_EQ(downs[i].window, id);
        EXPECT_EQ(downs[i].key, expected[i].key);
        EXPECT_EQ(downs[i].shift, expected[i].shift);
        EXPECT_FALSE(downs[i].repeat);
        EXPECT_EQ(ups[i].key, expected[i].key);
    }
}

TEST_F(SdlWindow, TheWindowManagersCloseRequestIsReported) {
    std::string caption = "ascuera-prueba-cierre-" + std::to_string(getpid());
    WindowId id = Open(caption, 200, 100, Bitmap(200, 100, 0x000080));
    XPlace place = Locate(caption);
    ASSERT_FALSE(place.id.empty());

    ASSERT_TRUE(SendCloseRequest(std::stoul(place.id)));

    auto events = Collect(HostEvent::Kind::CloseRequest, 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, HostEvent::Kind::CloseRequest);
    EXPECT_EQ(events.back().window, id);
}

// The result window closes on the press of its button, before the release has been read. The release
// then belongs to a window that is gone; the press after it, in the main window, must still arrive.
TEST_F(SdlWindow, AWindowClosedByAPressDoesNotSwallowTheNextPress) {
    std::string mainCaption = "ascuera-prueba-principal-" + std::to_string(getpid());
    WindowId main = Open(mainCaption, 400, 300, Bitmap(400, 300, 0x404040));
    WindowSpec spec;
    spec.caption = "ascuera-prueba-cierre-" + std::to_string(getpid());
    spec.outerWidth = 200;
    spec.outerHeight = 100;
    spec.borderless = true;
    spec.owner = main;
    WindowId closing = host->CreateWindow(spec);
    host->Present(closing, Bitmap(200, 100, 0x00FF00));
    host->ShowWindow(closing, true);
    Settle();
    XPlace top = LocateDialog();
    XPlace below = Locate(mainCaption);
    ASSERT_FALSE(top.id.empty());
    ASSERT_FALSE(below.id.empty());

    Shell("xdotool mousemove --window " + top.id + " 100 50 mousedown 1 sleep 0.25 mouseup 1");
    auto down = Collect(HostEvent::Kind::MouseDown, 1);
    ASSERT_FALSE(down.empty());
    ASSERT_EQ(down.back().window, closing);
    host->CaptureMouse(closing, true);
    // The release reaches the server while the program is busy with the press, as a handler would be.
    host->SleepUntil(host->NowMs() + 600);
    host->CaptureMouse(closing, false);
    host->DestroyWindow(closing);
    Settle();

    Shell("xdotool mousemove --window " + below.id + " 20 20 click 1");
    auto next = Collect(HostEvent::Kind::MouseDown, 1);
    ASSERT_FALSE(next.empty()) << "the press in the main window was lost";
    EXPECT_EQ(next.back().kind, HostEvent::Kind::MouseDown);
    EXPECT_EQ(next.back().window, main);
    EXPECT_EQ(next.back().button, 1);
}

// SDL's own wait on X11 has a second connection send the newest window a wake-up message whenever an event
// arrives. When the click that woke the wait closes that window (the result window's close button), the
// message can reach the server after the window is gone, and the X error ends the program.
TEST_F(SdlWindow, WaitingForInputSendsNoWakeUpMessageToAnyWindow) {
    std::string mainCaption = "ascuera-prueba-despertar-" + std::to_string(getpid());
    Open(mainCaption, 300, 200, Bitmap(300, 200, 0x404040));
    WindowSpec spec;
    spec.caption = "ascuera-prueba-despertar-encima-" + std::to_string(getpid());
    spec.outerWidth = 100;
    spec.outerHeight = 80;
    spec.borderless = true;
    WindowId newest = host->CreateWindow(spec);
    host->ShowWindow(newest, true);
    Settle();
    XPlace place = Locate(mainCaption);
    ASSERT_FALSE(place.id.empty());

    StartCountingWakeups();
    // The clicks come while the host waits, as a player's do.
    Shell("(sleep 0.3; xdotool mousemove --window " + place.id + " 20 20 click 1 sleep 0.2 click 3) >/dev/null 2>&1 &");
    auto events = Collect(HostEvent::Kind::MouseUp, 2);
    Settle(); // a wake-up message sent meanwhile has come back by now
    int wakeups = StopCountingWakeups();
    int releases = 0;
    for (const HostEvent& e : events) releases += e.kind == HostEvent::Kind::MouseUp;
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(wakeups, 0);
}

// Whatever SDL still sends to a window that the host destroyed, the X error about it is ignored; any other X
// error keeps Xlib's behaviour, a report and exit status 1.
TEST_F(SdlWindow, AnXErrorAboutADestroyedWindowIsIgnoredAndAnyOtherEndsTheProgram) {
    std::string caption = "ascuera-prueba-error-x-" + std::to_string(getpid());
    WindowId id = Open(caption, 200, 100, Bitmap(200, 100, 0x800000));
    XPlace place = Locate(caption);
    ASSERT_FALSE(place.id.empty());
    host->DestroyWindow(id);
    Settle();
    SendMessageAndSync(std::stoul(place.id));
    SUCCEED() << "still running after a BadWindow about the destroyed window";

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SendMessageToAGoneWindowOfItsOwn(), ::testing::ExitedWithCode(1), "BadWindow");
}

TEST_F(SdlWindow, ABorderlessWindowOpensCentredWithItsWholeSizeAsClientArea) {
    WindowSpec main;
    main.caption = "ascuera-prueba-dueña-" + std::to_string(getpid());
    main.outerWidth = 400;
    main.outerHeight = 300;
    WindowId owner = host->CreateWindow(main);
    host->ShowWindow(owner, true);
    WindowSpec spec;
    spec.caption = "ascuera-prueba-modal-" + std::to_string(getpid());
    spec.outerWidth = 590;
    spec.outerHeight = 307;
    spec.borderless = true;
    spec.owner = owner;
    WindowId id = host->CreateWindow(spec);
    host->Present(id, Bitmap(590, 307, 0x00FFFF));
    host->ShowWindow(id, true);
    Settle();
    EXPECT_EQ(host->ClientSize(id), (Size{590, 307}));
    Size screen = host->ScreenSize();
    EXPECT_EQ(screen, (Size{1024, 768}));
    XPlace place = LocateDialog();
    ASSERT_FALSE(place.id.empty());
    EXPECT_EQ(place.x, (screen.width - 590) / 2);
    EXPECT_EQ(place.y, (screen.height - 307) / 2);
    Screenshot shot = TakeScreenshot();
    EXPECT_EQ(shot.At(place.x, place.y), 0x00FFFFu);
    EXPECT_EQ(shot.At(place.x + 589, place.y + 306), 0x00FFFFu);
}

} // namespace

namespace {

TEST_F(SdlWindow, PointerShapesAreTheSystemsOrThePicture) {
    WindowSpec spec;
    spec.caption = "ascuera-prueba-puntero-" + std::to_string(getpid());
    spec.outerWidth = 200;
    spec.outerHeight = 100;
    host->ShowWindow(host->CreateWindow(spec), true);
    SDL_Cursor* standard = SDL_GetDefaultCursor();
    host->SetPointer(PointerShape::Hourglass, nullptr);
    SDL_Cursor* hourglass = SDL_GetCursor();
    host->SetPointer(PointerShape::Custom, nullptr);
    SDL_Cursor* hand = SDL_GetCursor();
    Bitmap picture(32, 32, 0xFF00FF);
    host->SetPointer(PointerShape::Custom, &picture);
    SDL_Cursor* custom = SDL_GetCursor();
    host->SetPointer(PointerShape::Custom, &picture);
    EXPECT_EQ(SDL_GetCursor(), custom) << "the same picture makes no new pointer";
    host->SetPointer(PointerShape::Default, nullptr);
    EXPECT_EQ(SDL_GetCursor(), standard);
    const SDL_Cursor* shapes[] = {standard, hourglass, hand, custom};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(shapes[i], shapes[j]) << i << " and " << j;
}

TEST_F(SdlWindow, AMessageBoxOpensUnderItsCaptionAndReturnsWhenAnswered) {
    WindowSpec spec;
    spec.caption = "ascuera-prueba-dueña-caja-" + std::to_string(getpid());
    spec.outerWidth = 300;
    spec.outerHeight = 200;
    host->ShowWindow(host->CreateWindow(spec), true);
    Settle();
    std::string caption = "Ascuera caja " + std::to_string(getpid());
    // Answered from outside, as the user would: the program's thread is held by the box meanwhile.
    // (xdotool of Debian 12 does not read the box's UTF-8 title; xwininfo does.)
    // The box that never comes, or never goes, holds the test's thread: the answering thread ends the
    // process then, once the failure has said why.
    std::atomic<bool> returned = false;
    std::thread answer([&] {
        const std::string found = Await("a message box titled " + caption, [&] {
            std::string id;
            std::istringstream tree(Output("xwininfo -root -tree | grep '\"" + caption + "\"'"));
            tree >> id;
            return id;
        });
        if (!found.empty()) {
            if (std::system(("xdotool key --window " + found + " Return").c_str()) != 0)
                ADD_FAILURE() << "xdotool could not press Return in the box";
            if (Await("the message box titled " + caption + " to close on Return", [&] { return returned.load(); }))
                return;
        }
        std::fflush(nullptr);
        std::_Exit(1);
    });
    host->ShowMessageBox("¡Has ganado!", caption);
    returned = true;
    answer.join();
}

// A box that the window manager does not show at the first request is asked for again; one that it never
// shows is closed unanswered after a while, so that the program goes on, and the program says so.
TEST_F(SdlWindow, AMessageBoxThatIsNotShownIsAskedForAgainAndInTheEndClosedUnanswered) {
    if (Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) {
        GTEST_SKIP() << "the test is the window manager itself here";
    }
    struct Case {
        int mapAt;
        bool shown;
    };
    for (const Case c : {Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.shown ? "shown at the second request" : "never shown");
        TestWindowManager manager(c.mapAt);
        ASSERT_TRUE(manager.Running());
        const std::string caption =
            "Ascuera caja sin mostrar " + std::to_string(c.mapAt) + " " + std::to_string(getpid());
        std::atomic<bool> returned = false;
        std::thread answer([&] {
            // The box closed unanswered after 15 s, or answered here once it is shown.
            const std::string viewable = Await(
                c.shown ? "the message box titled " + caption + " to be shown" : "the message box to be closed",
                [&] {
                    if (returned) return std::string("closed");
                    std::istringstream tree(Output("xwininfo -root -tree | grep '\"" + caption + "\"'"));
                    std::string id;
                    tree >> id;
                    if (id.empty() || Output("xwininfo -id " + id).find("IsViewable") == std::string::npos)
                        return std::string();
                    return id;
                },
                c.shown ? kWaitSeconds : 15 + kWaitSeconds);
            if (viewable.empty()) {
                std::fflush(nullptr);
                std::_Exit(1);
            }
            if (viewable == "closed") return;
            if (std::system(("xdotool key --window " + viewable + " Return 2>/dev/null").c_str()) != 0)
                ADD_FAILURE() << "xdotool could not press Return in the box";
            if (Await("the message box titled " + caption + " to close on Return", [&] { return returned.load(); }))
                return;
            std::fflush(nullptr);
            std::_Exit(1);
        });
        ::testing::internal::CaptureStderr();
        host->ShowMessageBox("¡Has ganado!", caption);
        returned = true;
        answer.join();
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (c.shown) {
            EXPECT_EQ(said.find("ascuera:"), std::string::npos) << said;
        } else {
            EXPECT_NE(said.find("ascuera: la caja de mensaje \"" + caption +
                                "\" no se mostró en 15 s; se cierra sin respuesta"),
                      std::string::npos)
                << said;
        }
    }
}

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            std::size_t used = 0;
            out.push_back(std::stoi(text.substr(i), &used));
            i += used;
        } else {
            ++i;
        }
    }
    return out;
}

// Run by CTest a second time with a window manager: then the outer size of 800 by 600 is frame and client.
TEST_F(SdlWindow, UnderAWindowManagerTheOuterSizeIsTheClientAreaAndTheFrame) {
    if (Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
        GTEST_SKIP() << "no window manager runs (the framed run is xvfb-run-test --wm)";
    }
    WindowSpec spec;
    spec.caption = "ascuera-prueba-marco-" + std::to_string(getpid());
    spec.outerWidth = 800;
    spec.outerHeight = 600;
    WindowId id = host->CreateWindow(spec);
    Size client = host->ClientSize(id); // known before the window is shown, as the forms layer reads it then
    EXPECT_LT(client.width, 800);
    EXPECT_LT(client.height, 600);
    host->Present(id, Bitmap(client.width, client.height, 0x00FF00));
    host->ShowWindow(id, true);
    Settle();
    EXPECT_EQ(host->ClientSize(id), client);
    XPlace place = Locate(spec.caption);
    ASSERT_FALSE(place.id.empty());
    std::vector<int> frame = Numbers(Output("xprop -id " + place.id + " _NET_FRAME_EXTENTS | sed 's/.*=//'"));
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(client.width + frame[0] + frame[1], 800);
    EXPECT_EQ(client.height + frame[2] + frame[3], 600);
    std::string info = Output("xwininfo -id " + place.id);
    EXPECT_NE(info.find("Width: " + std::to_string(client.width) + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: " + std::to_string(client.height) + "\n"), std::string::npos) << info;

    // Positions are client pixels whatever the frame.
    Shell("xdotool mousemove --window " + place.id + " 50 50 click 1");
    auto events = Collect(HostEvent::Kind::MouseUp, 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, HostEvent::Kind::MouseUp);
    EXPECT_EQ(events.back().x, 50.0f);
    EXPECT_EQ(events.back().y, 50.0f);
    Screenshot shot = TakeScreenshot();
    EXPECT_EQ(shot.At(place.x, place.y), 0x00FF00u);
    EXPECT_EQ(shot.At(place.x + client.width - 1, place.y + client.height - 1), 0x00FF00u);
}

// A window manager announces itself before it has read its theme, and while it starts it drops a request
// for the frame of a window not yet mapped. A window made in that moment still knows its frame before it
// is shown: a session that starts the game beside its window manager, or a machine with cold caches.
TEST_F(SdlWindow, AWindowMadeWhileTheWindowManagerStartsKnowsItsFrameBeforeItIsShown) {
    if (Output("command -v openbox").empty())
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps installs it)";
    if (Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) {
        GTEST_SKIP() << "a window manager runs already";
    }
    std::string home = ::testing::TempDir() + "/ascuera-gestor-" + std::to_string(getpid());
    Shell("mkdir -p " + home);
    pid_t wm = fork();
    ASSERT_GE(wm, 0);
    if (wm == 0) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            setenv(name, home.c_str(), 1);
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, 2);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    bool announced = WaitForRootProperty("_NET_SUPPORTING_WM_CHECK", 5000);
    WindowSpec spec;
    spec.caption = "ascuera-prueba-arranque-" + std::to_string(getpid());
    spec.outerWidth = 800;
    spec.outerHeight = 600;
    std::optional<WindowId> id;
    if (announced) id = host->CreateWindow(spec);
    Size client = id ? host->ClientSize(*id) : Size{};
    std::vector<int> frame;
    if (id) {
        host->ShowWindow(*id, true);
        Settle();
        XPlace place = Locate(spec.caption);
        frame = Numbers(Output("xprop -id " + place.id + " _NET_FRAME_EXTENTS | sed 's/.*=//'"));
        host->DestroyWindow(*id);
    }
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
    ForgetWindowManager(); // the tests after this one run with no window manager again
    Shell("rm -rf " + home);

    ASSERT_TRUE(announced) << "openbox did not start";
    EXPECT_LT(client.width, 800);
    EXPECT_LT(client.height, 600);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(client.width + frame[0] + frame[1], 800);
    EXPECT_EQ(client.height + frame[2] + frame[3], 600);
}

// A modal window is a dialog of its owner that no list of the desktop shows by its caption: of the dialog
// type, transient for the owner, off task bars and pagers, and, having no title bar, with no title at all.
// Through the forms layer, as the result window is shown: loaded first, made modal when shown.
TEST_F(SdlWindow, UnderAWindowManagerAModalWindowIsADialogThatNoListShowsByItsCaption) {
    const bool managed = Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    Application app(*host);
    Form owner;
    owner.SetCaption("ascuera-prueba-principal-" + std::to_string(getpid()));
    owner.SetOuterSize(400, 300);
    owner.Show();
    Form dialog;
    const std::string caption = "ascuera-prueba-Form1-" + std::to_string(getpid());
    dialog.SetCaption(caption);
    dialog.SetBorderless(true);
    dialog.SetOuterSize(200, 100);
    dialog.Load();
    const std::string ownerId = Locate(owner.Caption()).id;
    ASSERT_FALSE(ownerId.empty());

    std::string listed, type, state, transient, title, dialogId;
    Subscription look = dialog.Paint.Subscribe([&] {
        if (!dialogId.empty()) return;
        Settle();
        dialogId = LocateDialog().id;
        if (dialogId.empty()) return;
        type = Property(dialogId, "_NET_WM_WINDOW_TYPE");
        state = Property(dialogId, "_NET_WM_STATE");
        transient = Property(dialogId, "WM_TRANSIENT_FOR");
        title = Property(dialogId, "_NET_WM_NAME") + Property(dialogId, "WM_NAME");
        // Every title of the window manager's list of windows.
        if (managed) {
            std::istringstream ids(Output("xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,/ /g'"));
            for (std::string id; ids >> id;) listed += Property(id, "_NET_WM_NAME") + Property(id, "WM_NAME") + "\n";
        }
        dialog.Unload();
    });
    dialog.ShowModal(owner);
    ASSERT_FALSE(dialogId.empty()) << "the modal window was not found";
    EXPECT_NE(type.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << type;
    for (const char* s : {"_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        EXPECT_NE(state.find(s), std::string::npos) << state;
    }
    EXPECT_NE(transient.find("window id # "), std::string::npos) << transient;
    EXPECT_EQ(std::stoul(transient.substr(transient.find('#') + 1), nullptr, 16), std::stoul(ownerId)) << transient;
    EXPECT_EQ(title.find(caption), std::string::npos) << title;
    EXPECT_EQ(dialog.Caption(), caption); // the form keeps its caption; the desktop does not show it
    if (managed) {
        EXPECT_NE(listed.find(owner.Caption()), std::string::npos) << listed;
        EXPECT_EQ(listed.find(caption), std::string::npos) << listed;
    }
}

// Run by CTest under a window manager on its usual screen and on one of 640 by 480, smaller than the game's
// window. A framed window that fits the work area opens centred; one that does not has its frame's top-left
// corner at the work area's, so that its title bar and its own top-left corner stay on the screen.
TEST_F(SdlWindow, UnderAWindowManagerAWindowAsLargeAsTheScreenOrLargerKeepsItsFrameOnIt) {
    if (Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
        GTEST_SKIP() << "no window manager runs (the framed runs are xvfb-run-test --wm)";
    }
    // The window manager names its work area a moment after it announces itself (longer on a machine that
    // reads its theme for the first time).
    const std::vector<int> area = Await("the window manager's work area (_NET_WORKAREA)", [] {
        std::vector<int> numbers = Numbers(Output("xprop -root _NET_WORKAREA | sed 's/.*=//'"));
        return numbers.size() >= 4 ? numbers : std::vector<int>{};
    });
    ASSERT_GE(area.size(), 4u);
    WindowSpec spec;
    spec.caption = "ascuera-prueba-pantalla-" + std::to_string(getpid());
    spec.outerWidth = 800;
    spec.outerHeight = 600;
    WindowId id = host->CreateWindow(spec);
    Size client = host->ClientSize(id);
    host->Present(id, Bitmap(client.width, client.height, 0x0000FF));
    host->ShowWindow(id, true);
    Settle();
    XPlace place = Locate(spec.caption);
    ASSERT_FALSE(place.id.empty());
    std::vector<int> frame = Numbers(Output("xprop -id " + place.id + " _NET_FRAME_EXTENTS | sed 's/.*=//'"));
    ASSERT_EQ(frame.size(), 4u);
    const int frameX = place.x - frame[0], frameY = place.y - frame[2];
    Size screen = host->ScreenSize();
    // The whole frame lies on the work area, title bar and bottom rows alike, or where it cannot, its
    // top-left corner does.
    EXPECT_GE(frameX, area[0]);
    EXPECT_GE(frameY, area[1]);
    if (800 <= area[2] && 600 <= area[3]) {
        EXPECT_LE(place.x + client.width + frame[1], area[0] + area[2]);
        EXPECT_LE(place.y + client.height + frame[3], area[1] + area[3]);
    }
    if (800 >= area[2] || 600 >= area[3]) {
        EXPECT_EQ(frameX, area[0]);
        EXPECT_EQ(frameY, area[1]);
        // The corner of the client area, where the game has its exit button, can be clicked.
        Shell("xdotool mousemove " + std::to_string(place.x + 20) + " " + std::to_string(place.y + 20) + " click 1");
        auto events = Collect(HostEvent::Kind::MouseUp, 1);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, HostEvent::Kind::MouseUp);
        EXPECT_EQ(events.back().x, 20.0f);
        EXPECT_EQ(events.back().y, 20.0f);
    } else {
        EXPECT_EQ(frameX, (screen.width - client.width) / 2);
        EXPECT_EQ(frameY, (screen.height - client.height) / 2);
    }
}

// The same gesture through the forms layer: the surface that took the press gets the release, in its own
// coordinates, although the pointer left the window.
TEST_F(SdlWindow, ASurfaceThatTookThePressGetsTheReleaseOutsideTheWindow) {
    Application app(*host);
    Form form;
    std::string caption = "ascuera-prueba-superficie-" + std::to_string(getpid());
    form.SetCaption(caption);
    form.SetOuterSize(300, 200);
    PictureBox surface(form);
    surface.Move(50, 40, 100, 80);
    struct Seen {
        std::int16_t button;
        float x, y;
    };
    std::vector<Seen> downs, ups, formUps;
    auto s1 = surface.MouseDown.Subscribe([&](std::int16_t b, std::int16_t, float x, float y) {
        downs.push_back({b, x, y});
    });
    auto s2 = surface.MouseUp.Subscribe([&](std::int16_t b, std::int16_t, float x, float y) {
        ups.push_back({b, x, y});
    });
    auto s3 = form.MouseUp.Subscribe([&](std::int16_t b, std::int16_t, float x, float y) {
        formUps.push_back({b, x, y});
    });
    form.Show();
    app.RunUntil(host->NowMs() + 300, nullptr);
    XPlace place = Locate(caption);
    ASSERT_FALSE(place.id.empty());

    Shell("xdotool mousemove --window " + place.id + " 80 70 mousedown 3");
    app.RunUntil(host->NowMs() + 5000, [&] { return !downs.empty(); });
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].button, 2);
    EXPECT_EQ(downs[0].x, 30.0f);
    EXPECT_EQ(downs[0].y, 30.0f);
    Shell("xdotool mousemove " + std::to_string(place.x + 400) + " " + std::to_string(place.y + 250) +
          " sleep 0.1 mouseup 3");
    app.RunUntil(host->NowMs() + 5000, [&] { return !ups.empty() || !formUps.empty(); });
    ASSERT_EQ(ups.size(), 1u) << "the release went to the window instead of the surface";
    EXPECT_TRUE(formUps.empty());
    EXPECT_EQ(ups[0].button, 2);
    EXPECT_EQ(ups[0].x, 350.0f);
    EXPECT_EQ(ups[0].y, 210.0f);
    form.Unload();
}

} // namespace

namespace {

// The demo as a user meets it: its test card in an 800 by 600 client area (no window manager here), a
// mark where it is clicked, and the end of the program when the window is closed.
TEST(SdlDemo, ShowsItsTestCardMarksAClickAndEndsWhenClosed) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/xvfb-run-test)";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(ASCUERA_DEMO, ASCUERA_DEMO, static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string id = Await("the demo's window", [] {
        std::string found;
        std::istringstream tree(Output("xwininfo -root -tree | grep '\"Ascuera - carta de ajuste\"'"));
        tree >> found;
        return found;
    });
    if (id.empty()) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return;
    }
    usleep(300'000);
    std::string info = Output("xwininfo -id " + id);
    auto field = [&](const std::string& name) { return std::atoi(info.c_str() + info.find(name) + name.size()); };
    int x = field("Absolute upper-left X:"), y = field("Absolute upper-left Y:");
    EXPECT_EQ(field("Width:"), 800);
    EXPECT_EQ(field("Height:"), 600);

    Shell("xdotool mousemove --window " + id + " 400 100 click 1");
    usleep(300'000);
    Screenshot shot = TakeScreenshot();
    struct Probe {
        int x, y;
        Xrgb colour;
    };
    const Probe probes[] = {{0, 0, 0xFFFFFF},
                            {10, 10, 0xFF0000},
                            {789, 10, 0x00FF00},
                            {10, 589, 0x0000FF},
                            {789, 589, 0xFFFF00},
                            {799, 599, 0xFFFFFF},
                            {400, 100, 0xFF8000},
                            {410, 110, 0x202020}};
    for (const Probe& p : probes) {
        EXPECT_EQ(shot.At(x + p.x, y + p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    }

    EXPECT_TRUE(SendCloseRequest(std::stoul(id, nullptr, 16)));
    int status = 0;
    const pid_t done =
        Await("the demo to end when its window was closed", [&] { return waitpid(child, &status, WNOHANG); });
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

} // namespace
