// A sound server that never answers: it listens on a Unix socket, accepts every connection, reads what
// it is sent and writes nothing. It ends by itself after the seconds it is given, or at SIGTERM.
//   servidor-mudo SOCKET SECONDS

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOCKET SECONDS\n", argv[0]);
        return 2;
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (listener < 0 || std::strlen(argv[1]) >= sizeof address.sun_path) return 1;
    std::strcpy(address.sun_path, argv[1]);
    ::unlink(argv[1]);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0) {
        std::perror("servidor-mudo");
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    while (std::chrono::steady_clock::now() < end) {
        if (::poll(fds.data(), fds.size(), 100) <= 0) continue;
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (fds[i].fd == listener) {
                if (const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); client >= 0)
                    fds.push_back({client, POLLIN, 0});
                continue;
            }
            char buffer[4096];
            if (::read(fds[i].fd, buffer, sizeof buffer) <= 0) {
                ::close(fds[i].fd);
                fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    ::unlink(argv[1]);
    return 0;
}
