import { request } from 'node:https';

/**
 * A request over TLS, as a player's game makes it, to a server whose certificate `ca` signed: the status and the
 * answer, parsed where it is JSON (a balancer's own errors are pages). `options` are those of https.request.
 */
export function tlsRequest(options, body) {
  return new Promise((resolve, reject) => {
    const sent = request({ ...options, agent: false }, (answer) => {
      let text = '';
      answer.on('data', (chunk) => (text += chunk));
      const json = answer.headers['content-type']?.startsWith('application/json');
      answer.on('end', () => resolve({ status: answer.statusCode, body: json ? JSON.parse(text) : text }));
    });
    sent.on('error', reject);
    sent.setTimeout(10_000, () => sent.destroy(new Error(`no answer to ${options.method} ${options.path}`)));
    sent.end(body && JSON.stringify(body));
  });
}
