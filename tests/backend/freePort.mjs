import { once } from 'node:events';
import { createServer } from 'node:net';

/** A TCP port of the loopback address that nothing listens on at the moment. */
export async function freePort() {
  const server = createServer().listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}
