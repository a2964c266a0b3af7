// A referee of the tests' own, whose public key the backend of the tests is given, and the seats of a match
// with their secrets, as the games hold them.

import { generateKeyPairSync, sign } from 'node:crypto';
import { seatText, verdictText } from '../../backend/referee.mjs';

const rawPublicKey = (publicKey) => publicKey.export({ format: 'der', type: 'spki' }).subarray(-32).toString('hex');

export function newKeys() {
  const { publicKey, privateKey } = generateKeyPairSync('ed25519');
  return { privateKey, lock: rawPublicKey(publicKey) };
}

export const signText = (privateKey, text) => sign(null, Buffer.from(text, 'utf8'), privateKey).toString('hex');

/** Must be made before the backend starts, which then trusts it. */
export function testReferee() {
  const referee = newKeys();
  process.env.BRIMSTALL_REFEREE_PUBLIC_KEY = referee.lock;
  let matches = 0;

  /** A match in a room of `type`, with its two seats. */
  function match(type, room = `room-${process.pid}-${type}`) {
    matches += 1;
    return { room, match: matches, type, seats: [newKeys(), newKeys()] };
  }

  /** The referee's verdict on `game`, signed by `by` (the referee itself unless said). */
  function verdict(game, outcome, { reason = outcome === 0 ? 4 : 1, by = referee.privateKey, type = game.type } = {}) {
    const text = verdictText({
      room: game.room,
      match: game.match,
      outcome,
      reason,
      type,
      seat1: game.seats[0].lock,
      seat2: game.seats[1].lock,
    });
    return { text, signature: signText(by, text) };
  }

  /** What the game of `player` in `seat` of `game` sends with its end; `secret` is the seat's own unless said. */
  function claim(game, signed, seat, player, { secret = game.seats[seat - 1].privateKey } = {}) {
    const key = secret;
    return { verdict: signed.text, signature: signed.signature, seat, seatSignature: signText(key, seatText(signed.signature, player.id)) };
  }

  return { match, verdict, claim, privateKey: referee.privateKey };
}
