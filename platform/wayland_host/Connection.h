#pragma once
// The connection to the compositor: the globals a window needs, bound once at start, and the outputs
// with their sizes and scales. Requests go out at once; answers are read only in Pump.

#include <wayland-client.h>

#include <cstdint>
#include <vector>

#include "platform/drawing/Geometry.h"
#include "xdg-decoration.h"
#include "xdg-shell.h"

namespace platform {

// Ends the program with one line: the compositor has gone.
[[noreturn]] void CompositorLost();

class Connection {
public:
    Connection(); // throws NoDisplayError
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Waits for the answers to what was asked since; throws NoDisplayError where none comes.
    void Roundtrip();
    // After a failed start: every object of the connection has gone with it.
    bool Lost() const { return display_ == nullptr; }
    void Flush();
    // Reads and dispatches what the compositor sent, waiting up to timeoutMs for it (-1: no limit).
    void Pump(int timeoutMs);

    int Scale() const;
    Size ScreenSize() const;

    wl_registry* Registry() const { return registry_; }
    wl_compositor* Compositor() const { return compositor_; }
    wl_subcompositor* Subcompositor() const { return subcompositor_; }
    wl_shm* Shm() const { return shm_; }
    xdg_wm_base* WmBase() const { return wmBase_; }
    zxdg_decoration_manager_v1* DecorationManager() const { return decorationManager_; }
    // The first seat announced (name 0: none), bound by its user.
    std::uint32_t SeatName() const { return seatName_; }
    std::uint32_t SeatVersion() const { return seatVersion_; }

private:
    struct Output {
        wl_output* output = nullptr;
        std::int32_t width = 0, height = 0, scale = 1;
    };

    [[noreturn]] void Fail(const char* why);
    Output* OutputOf(wl_output* output);

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
    static void Ping(void*, xdg_wm_base* base, std::uint32_t serial);
    static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               const char*, const char*, std::int32_t) {}
    static void OutputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
                           std::int32_t);
    static void OutputDone(void*, wl_output*) {}
    static void OutputScale(void* data, wl_output* output, std::int32_t factor);
    static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};
    static constexpr xdg_wm_base_listener kWmBase{Ping};
    static constexpr wl_output_listener kOutput{OutputGeometry, OutputMode, OutputDone, OutputScale, nullptr, nullptr};

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zxdg_decoration_manager_v1* decorationManager_ = nullptr;
    std::uint32_t seatName_ = 0, seatVersion_ = 0;
    std::vector<Output> outputs_;
};

} // namespace platform
