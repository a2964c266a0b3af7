#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "relay/Clock.h"

// The network between one device and the relay: a UDP proxy on loopback that a test can cut or degrade.
// Neither end is told; each has to notice by itself.
class Cable {
public:
    // The server sees the device's datagrams come from `from`, an address of the loopback range.
    Cable(std::uint16_t serverPort, relay::Clock clock, const std::string& from = "127.0.0.1");
    Cable(const Cable&) = delete;
    Cable& operator=(const Cable&) = delete;
    ~Cable();

    // Where the device must connect.
    std::string address() const;

    void cut() { setLoss(1.0, 1.0); }
    void mend() { setLoss(0.0, 0.0); }
    // The share of datagrams lost in each direction, from 0 to 1.
    void setLoss(double towardsServer, double towardsDevice);
    void setDelay(relay::Milliseconds oneWay) { delay = oneWay; }
    // Each datagram's delay differs from the set one by up to this much, so that some overtake others.
    void setJitter(relay::Milliseconds most) { jitter = most; }
    // The share of datagrams that arrive twice, each copy with a delay of its own.
    void setDuplicates(double share) { duplicates = share; }
    void reseed(std::uint32_t seed) { random.seed(seed); }

    // Passes on what is due.
    void pump();

    // Every datagram that has crossed the cable in either direction, as anybody on the line could read it.
    const std::vector<std::vector<std::uint8_t>>& overheard() const { return seen; }
    // The datagrams that the server has sent towards the device, lost ones included.
    int fromServer = 0;

private:
    struct Datagram {
        int socket;
        std::uint16_t port;
        std::vector<std::uint8_t> bytes;
    };

    void carry(double loss, int socket, std::uint16_t port, std::vector<std::uint8_t> bytes);

    std::uint16_t serverPort;
    relay::Clock clock;
    std::uint32_t fromHost;
    int deviceSide;
    std::map<std::uint16_t, int> serverSides;  // one socket for each port that the device has used
    std::multimap<relay::Milliseconds, Datagram> inFlight;  // by the time it is due

    double lossTowardsServer = 0.0;
    double lossTowardsDevice = 0.0;
    relay::Milliseconds delay{0};
    relay::Milliseconds jitter{0};
    double duplicates = 0.0;
    std::mt19937 random;
    std::vector<std::vector<std::uint8_t>> seen;
};
