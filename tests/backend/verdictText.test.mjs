// The backend reads and checks the verdicts that the referee's own code writes and signs: the two builders of
// the signed line, one in C++ and one here, agree character for character.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { checkVerdict, readVerdict, verdictText } from '../../backend/referee.mjs';

const fixture = JSON.parse(execFileSync(process.env.BRIMSTALL_VERDICT_FIXTURE, { encoding: 'utf8' }));

test("the referee's verdicts read back to their fields, and its signature checks", () => {
  assert.equal(fixture.verdicts.length > 1, true);
  for (const { text, signature, ...fields } of fixture.verdicts) {
    assert.equal(verdictText(fields), text);
    assert.deepEqual(readVerdict(text), fields);
    // The seat's signature fails here, which comes after the referee's: that one passed.
    const checked = checkVerdict({ verdict: text, signature, seat: 1, seatSignature: '00'.repeat(64) }, { player: 'p', refereeKey: fixture.publicKey });
    assert.equal(checked.refused, 'the seat does not vouch for this player');
    const forged = checkVerdict({ verdict: text, signature: signature.replace(/^../, '00'), seat: 1 }, { player: 'p', refereeKey: fixture.publicKey });
    assert.equal(forged.refused, 'the verdict is not signed by the referee');
  }
});
