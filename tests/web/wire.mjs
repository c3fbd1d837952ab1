// The browser tests' view of the network: scripts/web-serve as a person runs it, and a TCP relay
// in front of it that counts the bytes on the wire in each direction and can cut the line (the
// network is off: every connection is reset at once) or move it to another server (a new build
// is served). Loopback only.
import net from 'node:net';
import path from 'node:path';
import {spawn} from 'node:child_process';

/// Starts scripts/web-serve on a free port for `site` (with its switches `extra`, such as --csp).
/// Resolves to {port, stop()}.
export function startServer(root, site, extra = []) {
  const child = spawn(path.join(root, 'scripts/web-serve'), ['0', '--site', site, '--quiet', ...extra],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('scripts/web-serve printed no address')), 15000);
    child.once('exit', (code) => reject(new Error(`scripts/web-serve ended with ${code}`)));
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (!found) return;
      clearTimeout(timer);
      child.stdout.removeAllListeners('data');
      child.stdout.resume();
      resolve({
        port: Number(found[1]),
        stop: () => new Promise((done) => {
          if (child.exitCode !== null) return done();
          child.once('exit', () => done());
          child.kill('SIGTERM');
        }),
      });
    });
  });
}

/// A relay on a free loopback port to `upstreamPort`. Resolves to an object with `url`,
/// `down` and `up` (bytes to and from the browser since the last reset()), `setOffline(bool)`,
/// `setUpstream(port)` and `close()`.
export function startRelay(upstreamPort) {
  const sockets = new Set();
  const relay = {url: '', down: 0, up: 0, offline: false, upstream: upstreamPort};
  const cut = () => {
    for (const s of sockets) s.destroy();
    sockets.clear();
  };
  const server = net.createServer((client) => {
    if (relay.offline) {
      client.resetAndDestroy ? client.resetAndDestroy() : client.destroy();
      return;
    }
    const upstream = net.connect(relay.upstream, '127.0.0.1');
    sockets.add(client);
    sockets.add(upstream);
    const end = () => {
      client.destroy();
      upstream.destroy();
      sockets.delete(client);
      sockets.delete(upstream);
    };
    client.on('data', (chunk) => { relay.up += chunk.length; });
    upstream.on('data', (chunk) => { relay.down += chunk.length; });
    client.pipe(upstream);
    upstream.pipe(client);
    client.on('error', end).on('close', end);
    upstream.on('error', end).on('close', end);
  });
  relay.reset = () => { relay.down = 0; relay.up = 0; };
  relay.setOffline = (offline) => {
    relay.offline = offline;
    if (offline) cut();
  };
  relay.setUpstream = (port) => {
    relay.upstream = port;
    cut();
  };
  relay.close = () => new Promise((done) => {
    cut();
    server.close(() => done());
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      relay.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(relay);
    });
  });
}
