// Network benchmark, both parts in the same run:
//   - throughput: 256 MB over loopback from the library's client to the
//     library's server, pumped as a game would (each frame writes what it
//     has and reads what has come, unpaced), against a plain blocking
//     socket pair copying the same bytes with a writer and a reader thread;
//   - a server's frame: 1,000 connections to the library's server, each
//     with a 64-byte message waiting, which the frame reads and answers on
//     every connection (the time of that frame on the program's thread, not
//     of the peers' side); beside it the time from the frame's start until
//     every peer has its answer, and the CPU the whole process spent on the
//     frame (the program's thread and the library's sending thread, the
//     peers' reads left out), since the frame alone does not show the
//     sending thread's part; then the same answers sent by send() alone on
//     1,000 plain sockets: the system's part of the frame, as the kernel
//     delivers each answer on loopback within the send that makes it;
//   - round trip: a 64-byte message between two programs (this one and a
//     copy of it started as the echo), each pumping once per frame of its
//     own 60 Hz loop (dxlib_window_update, then the messages, then
//     dxlib_window_render, which paces).
// The round trip needs paced frames: run it with a window, or with
// SDL_VIDEODRIVER=dummy where there is no display; TOVRA_MEDIA_HEADLESS is
// cleared for it, since the headless driver does not pace.
//
//   tovra_bench_network [MEGABYTES] [ROUND_TRIPS] [CONNECTIONS]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tovra_media.h"

namespace {

constexpr std::size_t kChunk = 4 << 20;  // one frame's write
constexpr std::size_t kMessage = 64;     // the round trip's message
constexpr double kFrameMs = 1000.0 / 60;
// Runs of each transfer; the best of them speaks for a machine that is
// busy with other work too.
constexpr int kRuns = 7;

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double cpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// A TCP socket bound to 127.0.0.1 on a port the system picked, and its
// address.
int boundLoopbackSocket(sockaddr_in& address) {
    const int bound = socket(AF_INET, SOCK_STREAM, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(bound, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(bound, reinterpret_cast<sockaddr*>(&address), &size);
    return bound;
}

// A port on 127.0.0.1 that was free a moment ago.
int freePort() {
    sockaddr_in address;
    close(boundLoopbackSocket(address));
    return ntohs(address.sin_port);
}

int libraryServer() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int port = freePort();
        if (dxlib_tcp_server_listen_open(port) == 0) return port;
    }
    return -1;
}

// ---- Throughput ------------------------------------------------------------

// Milliseconds for the library to carry `total` bytes, or a negative number.
double libraryTransfer(std::size_t total, const std::vector<unsigned char>& chunk) {
    const int port = libraryServer();
    if (port < 0) return -1;
    const int client = dxlib_tcp_client_open(port, 127, 0, 0, 1);
    int server = -1;
    while ((server = dxlib_tcp_server_listen_accept()) == -1) {
    }
    while (dxlib_tcp_is_connect(client) == 0) {
    }
    std::vector<unsigned char> buffer(16 << 20);
    std::size_t written = 0, received = 0;
    const double start = nowMs();
    while (received < total) {
        // One frame: write while little is queued, then read all that came.
        if (written < total && dxlib_tcp_write_incomplete_size(client) < static_cast<int>(kChunk)) {
            const std::size_t piece = std::min(kChunk, total - written);
            if (dxlib_tcp_write(client, chunk.data(), static_cast<int>(piece)) != 0) return -1;
            written += piece;
        }
        const int waiting = dxlib_tcp_read_incomplete_size(server);
        if (waiting < 0) return -1;
        if (waiting > 0 && dxlib_tcp_read(server, buffer.data(), waiting) == 0) {
            received += static_cast<std::size_t>(waiting);
        }
    }
    const double elapsed = nowMs() - start;
    dxlib_tcp_kill(client);
    dxlib_tcp_kill(server);
    dxlib_tcp_server_listen_close();
    return elapsed;
}

double blockingTransfer(std::size_t total, const std::vector<unsigned char>& chunk) {
    sockaddr_in address;
    const int listener = boundLoopbackSocket(address);
    listen(listener, 1);
    const int writer = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    const int reader = accept(listener, nullptr, nullptr);
    close(listener);

    std::vector<unsigned char> buffer(16 << 20);
    const double start = nowMs();
    std::thread sending([&] {
        for (std::size_t written = 0; written < total;) {
            const ssize_t sent = send(writer, chunk.data(), std::min(kChunk, total - written), 0);
            if (sent <= 0) return;
            written += static_cast<std::size_t>(sent);
        }
    });
    std::size_t received = 0;
    while (received < total) {
        const ssize_t got = recv(reader, buffer.data(), buffer.size(), 0);
        if (got <= 0) break;
        received += static_cast<std::size_t>(got);
    }
    const double elapsed = nowMs() - start;
    sending.join();
    close(writer);
    close(reader);
    return received == total ? elapsed : -1;
}

void benchThroughput(std::size_t megabytes) {
    const std::size_t total = megabytes << 20;
    std::vector<unsigned char> chunk(kChunk);
    for (std::size_t i = 0; i < kChunk; ++i) chunk[i] = static_cast<unsigned char>(i * 31 + (i >> 12));
    std::printf("throughput: %zu MB over 127.0.0.1, best of %d runs each, taken in turn\n", megabytes, kRuns);
    double library = 1e300, blocking = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const double ours = libraryTransfer(total, chunk), plain = blockingTransfer(total, chunk);
        if (ours < 0 || plain < 0) {
            std::printf("  failed: the transfer did not complete\n");
            return;
        }
        library = std::min(library, ours);
        blocking = std::min(blocking, plain);
    }
    const auto rate = [&](double ms) { return static_cast<double>(total) / (1 << 20) / (ms / 1e3); };
    std::printf("  library  %8.1f ms  %8.1f MB/s  (one thread: dxlib_tcp_write / dxlib_tcp_read per frame)\n", library,
                rate(library));
    std::printf("  blocking %8.1f ms  %8.1f MB/s  (send in one thread, recv in another)\n", blocking, rate(blocking));
    std::printf("  library at %.0f%% of the blocking pair (goal: at least 80%%)\n", 100 * blocking / library);
}

// ---- A server's frame ----------------------------------------------------------

// The frame's answers sent by send() alone, each on a plain socket of its
// own with its 64-byte message read first.
void benchPlainSends(int connections, int frames) {
    sockaddr_in address;
    const int listener = boundLoopbackSocket(address);
    listen(listener, SOMAXCONN);
    std::vector<int> peers, accepted;
    for (int i = 0; i < connections; ++i) {
        const int peer = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(peer);
            break;
        }
        peers.push_back(peer);
        accepted.push_back(accept(listener, nullptr, nullptr));
    }
    close(listener);
    std::vector<double> times;
    unsigned char message[kMessage] = {};
    for (int frame = 0; frame < frames && accepted.size() == static_cast<std::size_t>(connections); ++frame) {
        for (const int peer : peers) send(peer, message, kMessage, 0);
        for (const int socket : accepted) recv(socket, message, kMessage, MSG_WAITALL);
        const double start = nowMs();
        for (const int socket : accepted) send(socket, message, kMessage, MSG_NOSIGNAL | MSG_DONTWAIT);
        times.push_back(nowMs() - start);
        for (const int peer : peers) recv(peer, message, kMessage, MSG_WAITALL);
    }
    if (times.empty()) {
        std::printf("  system   skipped: %zu of %d plain connections made\n", accepted.size(), connections);
    } else {
        std::printf("  system   median %.3f ms, 95%% %.3f, max %.3f for the same answers by send() alone\n",
                    percentile(times, 0.5), percentile(times, 0.95), percentile(times, 1.0));
    }
    for (const int socket : peers) close(socket);
    for (const int socket : accepted) close(socket);
}

void benchServerFrame(int connections) {
    constexpr int kFrames = 100;
    std::printf("server frame: %d connections, each with a %zu-byte message to read and answer, %d frames\n",
                connections, kMessage, kFrames);
    // Both ends of every connection are in this process.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // Both ends of the plain sockets too, which are made while the
    // library's are closing.
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4 * connections + 64));
    setrlimit(RLIMIT_NOFILE, &files);
    const int port = libraryServer();
    std::vector<int> peers, handles;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < connections && port > 0; ++i) {
        const int peer = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(peer);
            break;
        }
        peers.push_back(peer);
    }
    const double giveUp = nowMs() + 10000;
    while (handles.size() < peers.size() && nowMs() < giveUp) {
        for (int handle; (handle = dxlib_tcp_server_listen_accept()) != -1;) handles.push_back(handle);
    }
    if (peers.empty() || handles.size() < peers.size()) {
        std::printf("  skipped: %zu of %d connections made, %zu accepted\n", peers.size(), connections, handles.size());
    } else {
        std::vector<double> frames, answered, cpu;
        unsigned char message[kMessage] = {};
        for (int frame = 0; frame < kFrames; ++frame) {
            for (const int peer : peers) send(peer, message, kMessage, 0);
            // Until the messages have come, so that each frame has the same work.
            while (dxlib_tcp_read_incomplete_size(handles.back()) < static_cast<int>(kMessage)) {
            }
            const double start = nowMs(), processStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
            for (const int handle : handles) {
                if (dxlib_tcp_read(handle, message, kMessage) == 0) dxlib_tcp_write(handle, message, kMessage);
            }
            frames.push_back(nowMs() - start);
            // The peers look without blocking: a peer asleep in recv would
            // be woken by each answer, at a cost to the sending thread
            // that the plain sends below never pay and that a peer on
            // another machine never causes.
            const double peersStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            std::vector<std::size_t> got(peers.size(), 0);
            for (std::size_t left = peers.size(); left > 0;) {
                for (std::size_t i = 0; i < peers.size(); ++i) {
                    if (got[i] == kMessage) continue;
                    const ssize_t now = recv(peers[i], message, kMessage - got[i], MSG_DONTWAIT);
                    if (now > 0 && (got[i] += static_cast<std::size_t>(now)) == kMessage) --left;
                }
            }
            answered.push_back(nowMs() - start);
            // The peers' reads are this program's, not the server's.
            const double peersCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - peersStart;
            cpu.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart - peersCpu);
        }
        std::printf("  frame    median %.3f ms, 95%% %.3f, max %.3f for %zu connections (a frame is %.2f ms)\n",
                    percentile(frames, 0.5), percentile(frames, 0.95), percentile(frames, 1.0), handles.size(),
                    kFrameMs);
        std::printf(
            "  answered median %.3f ms, 95%% %.3f, max %.3f from the frame's start until every peer has its"
            " answer\n",
            percentile(answered, 0.5), percentile(answered, 0.95), percentile(answered, 1.0));
        std::printf(
            "  cpu      median %.3f ms, 95%% %.3f, max %.3f of the whole process for the frame (every thread"
            " of the library; the peers' reads left out)\n",
            percentile(cpu, 0.5), percentile(cpu, 0.95), percentile(cpu, 1.0));
    }
    for (const int peer : peers) close(peer);
    dxlib_window_exit();
    benchPlainSends(connections, kFrames);
}

// ---- Round trip --------------------------------------------------------------

bool initPacedWindow() {
    unsetenv("TOVRA_MEDIA_HEADLESS");
    return dxlib_window_init(320, 240, "bench", -1, 1, 0, 0, 0) == 0;
}

// The echo: connects to the port and sends every message back in the frame
// it came, until the connection goes.
int runEcho(int port) {
    if (!initPacedWindow()) return 1;
    const int connection = dxlib_tcp_client_open(port, 127, 0, 0, 1);
    unsigned char message[kMessage];
    while (connection >= 0 && dxlib_window_update() == 0 && dxlib_tcp_is_connect(connection) >= 0) {
        while (dxlib_tcp_read(connection, message, kMessage) == 0) dxlib_tcp_write(connection, message, kMessage);
        dxlib_window_render();
    }
    dxlib_window_exit();
    return 0;
}

void benchRoundTrip(int roundTrips) {
    std::printf("round trip: %d messages of %zu bytes to an echo program, both pumping once per 60 Hz frame\n",
                roundTrips, kMessage);
    const int port = libraryServer();
    if (port < 0 || !initPacedWindow()) {
        std::printf("  skipped: no server port or no paced window (try SDL_VIDEODRIVER=dummy)\n");
        return;
    }
    const pid_t echo = fork();
    if (echo == 0) {
        const std::string portText = std::to_string(port);
        execl("/proc/self/exe", "tovra_bench_network", "--echo", portText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int connection = -1;
    const double giveUp = nowMs() + 10000;
    while ((connection = dxlib_tcp_server_listen_accept()) == -1 && nowMs() < giveUp) {
        dxlib_window_update();
        dxlib_window_render();
    }
    std::vector<double> milliseconds, frames;
    unsigned char message[kMessage] = {};
    int frame = 0, sentFrame = 0;
    double sentAt = 0;
    bool inFlight = false;
    while (connection >= 0 && static_cast<int>(milliseconds.size()) < roundTrips && nowMs() < giveUp + 60000) {
        dxlib_window_update();
        ++frame;
        if (inFlight && dxlib_tcp_read(connection, message, kMessage) == 0) {
            milliseconds.push_back(nowMs() - sentAt);
            frames.push_back(frame - sentFrame);
            inFlight = false;
        }
        if (!inFlight) {
            std::memcpy(message, &frame, sizeof frame);
            sentAt = nowMs();
            sentFrame = frame;
            inFlight = dxlib_tcp_write(connection, message, kMessage) == 0;
        }
        dxlib_window_render();
    }
    dxlib_tcp_kill(connection);
    dxlib_window_exit();
    int status = 0;
    waitpid(echo, &status, 0);
    if (milliseconds.empty()) {
        std::printf("  failed: no message came back\n");
        return;
    }
    const auto within = std::count_if(frames.begin(), frames.end(), [](double count) { return count <= 1; });
    std::printf("  frames   %zu of %zu replies read in the frame after the send (goal: within one frame); most %.0f\n",
                static_cast<std::size_t>(within), frames.size(), percentile(frames, 1.0));
    std::printf("  time     median %.2f ms, 95%% %.2f, max %.2f from the write to the read (a frame is %.2f ms)\n",
                percentile(milliseconds, 0.5), percentile(milliseconds, 0.95), percentile(milliseconds, 1.0), kFrameMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--echo") == 0) return runEcho(std::atoi(argv[2]));
    const std::size_t megabytes = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 256;
    const int roundTrips = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    const int connections = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 1024) : 1000;
    benchThroughput(megabytes);
    dxlib_window_exit();
    benchServerFrame(connections);
    benchRoundTrip(roundTrips);
    return 0;
}
