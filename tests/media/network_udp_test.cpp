// The UDP exports through the real library on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loopback.h"
#include "tovra_media.h"
#include "window_fixture.h"

namespace {

using tovra::test::pattern;
using tovra::test::waitFor;

// An IPv4 packet holds at most 65535 bytes, and 20 of them go to the IP header and 8 to the UDP
// header, which leaves 65507 for the payload.
constexpr int kLargestDatagram = 65507;

// What dxlib_udp_read reported, address and port with it.
struct Received {
    // Zero or more is the datagram's length. The tests expect -1 for a bad handle or argument, -2
    // for a buffer too small and -3 when nothing is waiting.
    int result = 0;
    std::vector<int> address;
    int port = -1;
    std::vector<unsigned char> bytes;
};

// Offers the library exactly bufferSize bytes, then trims the bytes to what was read, so a test
// can compare them with what was sent. A size of 0 is allowed, though data() may then be null.
Received readDatagram(int handle, int bufferSize) {
    Received got;
    unsigned char address[4] = {0, 0, 0, 0};
    got.bytes.assign(static_cast<std::size_t>(bufferSize), 0);
    got.result = dxlib_udp_read(handle, &address[0], &address[1], &address[2], &address[3], &got.port, got.bytes.data(),
                                bufferSize);
    got.address.assign(address, address + 4);
    // Negative codes become 0 first; cast straight to size_t, -3 would ask for an enormous vector.
    got.bytes.resize(static_cast<std::size_t>(std::max(got.result, 0)));
    return got;
}

class UdpTest : public tovra::test::WindowTest {
protected:
    // A library socket on a port that was free, and that port.
    struct Bound {
        int handle = -1;
        int port = -1;
    };
    // Another process can take the port between freePort finding it and the library binding it, so
    // a failed open tries again with a new port. After 20 failures both members are -1, which the
    // tests catch by asserting on the handle.
    static Bound openOnFreePort() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int port = tovra::test::freePort(SOCK_DGRAM);
            const int handle = port > 0 ? dxlib_udp_open(port) : -1;
            if (handle >= 0) return {handle, port};
        }
        return {};
    }
    // Waits for any nonzero answer, so that an error of -1 ends the wait at once; the second check
    // then accepts only 1, a waiting datagram.
    static bool arrives(int handle) {
        return waitFor([&] { return dxlib_udp_read_check(handle) != 0; }) && dxlib_udp_read_check(handle) == 1;
    }
    static int sendTo(int handle, int port, const std::vector<unsigned char>& bytes) {
        return dxlib_udp_write(handle, 127, 0, 0, 1, port, bytes.data(), static_cast<int>(bytes.size()));
    }
};

TEST_F(UdpTest, RoundTripReportsTheSendersAddressAndPort) {
    const Bound a = openOnFreePort(), b = openOnFreePort();
    ASSERT_GE(a.handle, 0);
    ASSERT_GE(b.handle, 0);
    const std::vector<unsigned char> ping = pattern(300), pong = pattern(1200, 300);

    // Checked before anything is sent, so that the arrival below can only be the ping.
    EXPECT_EQ(dxlib_udp_read_check(b.handle), 0);
    EXPECT_EQ(sendTo(a.handle, b.port, ping), 300);
    ASSERT_TRUE(arrives(b.handle));
    const Received atB = readDatagram(b.handle, 2000);
    EXPECT_EQ(atB.result, 300);
    EXPECT_EQ(atB.bytes, ping);
    EXPECT_EQ(atB.address, (std::vector<int>{127, 0, 0, 1}));
    EXPECT_EQ(atB.port, a.port);
    // The read took the datagram off the queue.
    EXPECT_EQ(dxlib_udp_read_check(b.handle), 0);

    // The reply goes to the port the datagram came from.
    EXPECT_EQ(sendTo(b.handle, atB.port, pong), 1200);
    ASSERT_TRUE(arrives(a.handle));
    const Received atA = readDatagram(a.handle, 2000);
    EXPECT_EQ(atA.bytes, pong);
    EXPECT_EQ(atA.port, b.port);
}

TEST_F(UdpTest, DatagramsKeepTheirBoundariesAndOrder) {
    const Bound a = openOnFreePort(), b = openOnFreePort();
    ASSERT_GE(b.handle, 0);
    // The empty datagram sits between others to show that it counts as one of its own: reading it
    // gives 0, not the -3 of an empty queue.
    const std::vector<int> sizes = {1, 0, 7, kLargestDatagram, 512};
    // All five are sent before the first read, so the receiving socket has to hold 1 + 0 + 7 +
    // 65507 + 512 = 66027 bytes at once.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(sendTo(a.handle, b.port, pattern(static_cast<std::size_t>(sizes[i]), i)), sizes[i]);
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        ASSERT_TRUE(arrives(b.handle));
        const Received got = readDatagram(b.handle, kLargestDatagram);
        EXPECT_EQ(got.result, sizes[i]);
        EXPECT_EQ(got.bytes, pattern(static_cast<std::size_t>(sizes[i]), i));
    }
    EXPECT_EQ(readDatagram(b.handle, 100).result, -3);
}

TEST_F(UdpTest, NothingWaitingIsMinusThree) {
    const Bound a = openOnFreePort();
    ASSERT_GE(a.handle, 0);
    const Received got = readDatagram(a.handle, 100);
    EXPECT_EQ(got.result, -3);
    // Port and address are expected to hold the values readDatagram started them with.
    EXPECT_EQ(got.port, -1);
    EXPECT_EQ(got.address, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(dxlib_udp_read_check(a.handle), 0);
}

TEST_F(UdpTest, ADatagramOverTheIpv4LimitIsMinusTwoAndNothingIsSent) {
    const Bound a = openOnFreePort(), b = openOnFreePort();
    ASSERT_GE(b.handle, 0);
    EXPECT_EQ(sendTo(a.handle, b.port, pattern(kLargestDatagram + 1)), -2);
    // A small datagram follows the refused one. If any part of the large one had gone out, it
    // would be first in the queue and the read below would not give 1.
    EXPECT_EQ(sendTo(a.handle, b.port, pattern(1)), 1);
    ASSERT_TRUE(arrives(b.handle));
    // The buffer has room for the refused size too, so a result of 1 is not owed to a short
    // buffer.
    EXPECT_EQ(readDatagram(b.handle, kLargestDatagram + 1).result, 1);
}

TEST_F(UdpTest, ABufferTooSmallIsMinusTwoAndTheDatagramStaysForALargerOne) {
    const Bound a = openOnFreePort(), b = openOnFreePort();
    ASSERT_GE(b.handle, 0);
    const std::vector<unsigned char> sent = pattern(100);
    EXPECT_EQ(sendTo(a.handle, b.port, sent), 100);
    ASSERT_TRUE(arrives(b.handle));
    // 99 is one byte short of the datagram's 100, the closest size that must still fail.
    for (const int size : {0, 1, 99}) {
        SCOPED_TRACE(size);
        const Received got = readDatagram(b.handle, size);
        EXPECT_EQ(got.result, -2);
        EXPECT_EQ(got.port, -1);
        // The failed read must leave the datagram queued. A plain socket receive would cut it to
        // the buffer and drop the rest.
        EXPECT_EQ(dxlib_udp_read_check(b.handle), 1);
    }
    // An exact fit is enough.
    const Received got = readDatagram(b.handle, 100);
    EXPECT_EQ(got.result, 100);
    EXPECT_EQ(got.bytes, sent);
    EXPECT_EQ(dxlib_udp_read_check(b.handle), 0);
}

TEST_F(UdpTest, PortZeroOrMinusOneBindsAPortTheSystemPicks) {
    const Bound b = openOnFreePort();
    ASSERT_GE(b.handle, 0);
    for (const int port : {0, -1}) {
        SCOPED_TRACE(port);
        const int handle = dxlib_udp_open(port);
        ASSERT_GE(handle, 0);
        // The test learns the picked port from the receiver's side: it sends to b and looks at the
        // sender port that b reports.
        EXPECT_EQ(sendTo(handle, b.port, pattern(10)), 10);
        ASSERT_TRUE(arrives(b.handle));
        const Received got = readDatagram(b.handle, 10);
        EXPECT_EQ(got.result, 10);
        EXPECT_GT(got.port, 0);
        // b still holds its own port, so the system cannot have picked the same one.
        EXPECT_NE(got.port, b.port);
        EXPECT_EQ(dxlib_udp_close(handle), 0);
    }
}

TEST_F(UdpTest, PortsInUseOrOutOfRangeAreRefused) {
    const Bound a = openOnFreePort();
    ASSERT_GE(a.handle, 0);
    // a is still open, so its port is taken. As -1 asks for a picked port, -2 is the first bad
    // value below the range, and 65536 is the first above it.
    for (const int port : {a.port, -2, 65536}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(dxlib_udp_open(port), -1);
    }
    const std::vector<unsigned char> bytes = pattern(4);
    // Unlike opening, writing gives -1 no special meaning: a destination has to be a real port.
    for (const int port : {-1, 65536}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(dxlib_udp_write(a.handle, 127, 0, 0, 1, port, bytes.data(), 4), -1);
    }
}

TEST_F(UdpTest, BadHandlesAndBuffersAreMinusOne) {
    const Bound a = openOnFreePort();
    ASSERT_GE(a.handle, 0);
    // This handle was valid once, so the loop also covers use after closing.
    const int released = dxlib_udp_open(0);
    ASSERT_EQ(dxlib_udp_close(released), 0);
    const tovra::test::Listener listener;
    // A live handle of another kind: the UDP calls must look at what a handle refers to, not just
    // whether it exists.
    const int tcp = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
    ASSERT_GE(tcp, 0);
    unsigned char byte = 0;
    for (const int handle : {-1, 0, 12345, released, tcp}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(dxlib_udp_write(handle, 127, 0, 0, 1, a.port, &byte, 1), -1);
        EXPECT_EQ(readDatagram(handle, 10).result, -1);
        EXPECT_EQ(dxlib_udp_read_check(handle), -1);
    }
    // From here the handle is good, so the null buffer or the negative length must be what is
    // refused.
    EXPECT_EQ(dxlib_udp_write(a.handle, 127, 0, 0, 1, a.port, nullptr, 1), -1);
    EXPECT_EQ(dxlib_udp_write(a.handle, 127, 0, 0, 1, a.port, &byte, -1), -1);
    // Nothing is waiting on this socket, so -1 rather than -3 shows that the arguments are checked
    // before the queue. The null sender pointers alone would be accepted.
    EXPECT_EQ(dxlib_udp_read(a.handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1), -1);
    // The shared release frees a TCP connection as well, and only once.
    EXPECT_EQ(dxlib_udp_close(tcp), 0);
    EXPECT_EQ(dxlib_tcp_is_connect(tcp), -1);
    EXPECT_EQ(dxlib_udp_close(tcp), -1);
    // The image release frees a UDP socket too, after which closing the same handle fails.
    EXPECT_EQ(dxlib_image_free(a.handle), 0);
    EXPECT_EQ(dxlib_udp_close(a.handle), -1);
}

TEST_F(UdpTest, ReadSkipsNullSenderPointers) {
    const Bound a = openOnFreePort(), b = openOnFreePort();
    ASSERT_GE(b.handle, 0);
    EXPECT_EQ(sendTo(a.handle, b.port, pattern(5)), 5);
    ASSERT_TRUE(arrives(b.handle));
    unsigned char bytes[5] = {};
    // All four address parts and the port may be null at once; the payload is still delivered in
    // full.
    EXPECT_EQ(dxlib_udp_read(b.handle, nullptr, nullptr, nullptr, nullptr, nullptr, bytes, 5), 5);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 5), pattern(5));
}

}  // namespace
