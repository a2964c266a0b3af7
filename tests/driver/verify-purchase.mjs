// Prints what the backend makes of a receipt, for the tests: the purchase that it names as JSON, or the code of
// its refusal.
// Usage: verify-purchase.mjs SANDBOX_URL RECEIPT

import { useSandbox, verifyPurchase } from '../../backend/sandbox.mjs';

const [url, receipt] = process.argv.slice(2);
useSandbox(url);
console.log(await verifyPurchase(receipt).then(JSON.stringify, (error) => error.code));
