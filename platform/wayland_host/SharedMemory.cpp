/*
 * Makes an anonymous memory file, sizes it and maps it shared; on success the caller must close fd
 * and unmap the memory, on failure fd is -1.
 */
#include "platform/wayland_host/SharedMemory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

void* MapShared(std::size_t size, int& fd) {
    fd = memfd_create("ascuera", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        fd = -1;
        return nullptr;
    }
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        fd = -1;
        return nullptr;
    }
    return map;
}

} // namespace platform
