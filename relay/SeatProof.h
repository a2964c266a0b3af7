#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace relay {

// The line is not encrypted, so what shows that a seat is ours never crosses it. A client makes a secret for
// each connection and sends only the lock that the secret opens (an Ed25519 public key); the seats that it
// takes over that connection are held by that lock. To take a seat back, or to ask after it, from another
// connection, it signs that connection's challenge, which the server chose at random, with the secret. A
// signature seen on the line answers no other connection's challenge, and the lock opens nothing by itself.
using SeatKey = std::array<std::uint8_t, 16>;    // the secret; only its holder knows it
using SeatLock = std::array<std::uint8_t, 32>;   // what the server keeps of it
using SeatProof = std::array<std::uint8_t, 64>;  // a signature of the challenge, the room and the seat
using Challenge = std::array<std::uint8_t, 16>;  // one for each connection

// From the system's source of key material.
SeatKey newSeatKey();
Challenge newChallenge();

SeatLock lockOf(const SeatKey& key);
SeatProof prove(const SeatKey& key, const Challenge& challenge, const std::string& room, int playerNr);
bool opens(const SeatLock& lock, const SeatProof& proof, const Challenge& challenge, const std::string& room,
           int playerNr);

// The seat's own signature of a text that names what it is for, such as the line with which a player hands
// the referee's verdict on a match to the backend. Whoever holds the seat's lock can check it as a plain
// Ed25519 signature of `text`.
SeatProof signAsSeat(const SeatKey& key, const std::string& text);

}  // namespace relay
