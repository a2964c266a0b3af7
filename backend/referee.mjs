// The referee's word on how an online match ended, and the seat's word that it is this player's. The referee
// signs a line of text with its Ed25519 key; the seat signs that signature and the account with the secret
// whose lock the verdict names, so that a verdict seen on the line pays nobody else.

import { createPublicKey, verify } from 'node:crypto';

/** An Ed25519 public key of 32 bytes, as DER's SubjectPublicKeyInfo has it: this prefix, then the bytes. */
const ed25519Prefix = Buffer.from('302a300506032b6570032100', 'hex');

/** The values of a verdict's outcome and reason. */
export const calledOff = 0;
export const reasons = { rules: 1, quit: 2, claim: 3, nothingDecisive: 4 };

/** The line that the referee signs. The referee builds the same, character for character. */
export function verdictText({ room, match, outcome, reason, type, seat1, seat2 }) {
  return `brimstall-verdict/1 room=${room} match=${match} outcome=${outcome} reason=${reason} type=${type} seat1=${seat1} seat2=${seat2}`;
}

/** The line that a seat signs to claim a verdict for one account. */
export const seatText = (signature, player) => `brimstall-seat/1 ${signature} ${player}`;

const verdictPattern =
  /^brimstall-verdict\/1 room=(.+) match=(\d+) outcome=([012]) reason=([1-4]) type=(\d+) seat1=([0-9a-f]{64}) seat2=([0-9a-f]{64})$/;

/** The fields of a verdict's text, or nothing when it is not one as the referee writes it. */
export function readVerdict(text) {
  if (typeof text !== 'string') return null;
  const found = verdictPattern.exec(text);
  if (!found) return null;
  const [, room, match, outcome, reason, type, seat1, seat2] = found;
  const verdict = { room, match: Number(match), outcome: Number(outcome), reason: Number(reason), type: Number(type), seat1, seat2 };
  // One text to a verdict: no leading zeros, nothing that reads the same and signs differently.
  return verdictText(verdict) === text ? verdict : null;
}

/** A key from its 32 bytes in hex; nothing when it is not that. */
export function publicKeyOf(hex) {
  if (typeof hex !== 'string' || !/^[0-9a-fA-F]{64}$/.test(hex)) return null;
  return createPublicKey({ key: Buffer.concat([ed25519Prefix, Buffer.from(hex, 'hex')]), format: 'der', type: 'spki' });
}

const isSignature = (hex) => typeof hex === 'string' && /^[0-9a-fA-F]{128}$/.test(hex);

function signedBy(key, text, signature) {
  return isSignature(signature) && verify(null, Buffer.from(text, 'utf8'), key, Buffer.from(signature, 'hex'));
}

/**
 * Checks a verdict that `player` brings for their seat. Answers the verdict and the seat's lock, or the reason for
 * a refusal. `refereeKey` is the referee's public key in hex.
 */
export function checkVerdict({ verdict: text, signature, seat, seatSignature }, { player, refereeKey }) {
  const referee = publicKeyOf(refereeKey);
  if (!referee) return { refused: 'no referee is known to the backend' };
  const verdict = readVerdict(text);
  if (!verdict) return { refused: 'no verdict of the referee' };
  if (!signedBy(referee, text, signature)) return { refused: 'the verdict is not signed by the referee' };
  if (seat !== 1 && seat !== 2) return { refused: 'no such seat' };
  const lock = seat === 1 ? verdict.seat1 : verdict.seat2;
  if (!signedBy(publicKeyOf(lock), seatText(signature, player), seatSignature)) {
    return { refused: 'the seat does not vouch for this player' };
  }
  return { verdict, lock };
}
