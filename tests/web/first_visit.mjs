// A first visit on a slow mobile line (1.6 Mbit/s down, 150 ms of latency), as a family on a
// weak signal makes it: the bytes that crossed the wire before the game's first frame, when the
// page first painted, when the first frame came and when the title screen was ready to play.
// Used by the browser test, which prints the figures; also runs on its own against any site,
// so two builds can be measured side by side:
//
//   node first_visit.mjs SITE_DIR [SITE_DIR...]
import path from 'node:path';
import {chromium} from 'playwright-core';
import {findChromium, chromiumArgs} from './chromium.mjs';
import {startServer} from './wire.mjs';

// Bytes a second: 1.6 Mbit/s down, 0.75 Mbit/s up.
export const kSlowLine = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8};
const kTimeoutMs = 120000;
const kPollMs = 50;

/// Plays a first visit of `url` (a fresh context, no service worker) on the slow line. Resolves
/// to {bytesBeforeFirstFrame, bytesBeforeTitle, firstPaintMs, firstFrameMs, titleMs} (times in
/// milliseconds since navigation started; null for what never came).
export async function measureFirstVisit(browser, url, viewport = {width: 1000, height: 600}) {
  const context = await browser.newContext({viewport, serviceWorkers: 'block'});
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', kSlowLine);
    // What the browser's network layer received, headers and bodies as they came on the wire
    // (compressed), counted as it arrives through the throttle.
    let wire = 0;
    const seen = new Map();
    const count = (id, total) => {
      const before = seen.get(id) || 0;
      if (total > before) {
        wire += total - before;
        seen.set(id, total);
      }
    };
    cdp.on('Network.dataReceived', (e) => count(e.requestId, (seen.get(e.requestId) || 0) + e.encodedDataLength));
    cdp.on('Network.loadingFinished', (e) => count(e.requestId, e.encodedDataLength));
    const result = {bytesBeforeFirstFrame: null, bytesBeforeTitle: null, firstPaintMs: null, firstFrameMs: null, titleMs: null};
    await page.goto(url + 'index.html', {waitUntil: 'commit'});
    const until = Date.now() + kTimeoutMs;
    while (Date.now() < until) {
      const now = await page.evaluate(() => {
        const s = window.puppyday && window.puppyday.state ? window.puppyday.state() : null;
        const t = window.puppyday && window.puppyday.timing ? window.puppyday.timing() : null;
        return {at: performance.now(), firstFrame: t ? t.firstFrame : null,
                title: !!s && s.scene === 'HelloWorld' && !s.inTransition};
      }).catch(() => null);
      if (now) {
        if (result.firstFrameMs === null && now.firstFrame !== null) {
          result.firstFrameMs = Math.round(now.firstFrame);
          result.bytesBeforeFirstFrame = wire;
        }
        if (now.title) {
          result.titleMs = Math.round(now.at);
          result.bytesBeforeTitle = wire;
          break;
        }
      }
      await page.waitForTimeout(kPollMs);
    }
    result.firstPaintMs = await page.evaluate(() => {
      const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-paint');
      return paint ? Math.round(paint.startTime) : null;
    });
    return result;
  } finally {
    await context.close();
  }
}

/// One line of figures for a measured visit.
export function describeFirstVisit(r) {
  const mb = (n) => (n === null ? 'never' : `${(n / 1e6).toFixed(2)} MB`);
  const s = (ms) => (ms === null ? 'never' : `${(ms / 1000).toFixed(1)} s`);
  const sinceJump = r.titleMs !== null && r.firstPaintMs !== null ? s(r.titleMs - r.firstPaintMs) : 'never';
  return `${mb(r.bytesBeforeFirstFrame)} on the wire before the first frame, first paint ${s(r.firstPaintMs)}, ` +
         `first frame ${s(r.firstFrameMs)}, title playable ${s(r.titleMs)} (${sinceJump} after the first paint, ` +
         `${mb(r.bytesBeforeTitle)} by then)`;
}

async function main(sites) {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('skipped: no Chromium on PATH');
    return 77;
  }
  const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const browser = await chromium.launch({executablePath, headless: true, args: chromiumArgs()});
  try {
    for (const site of sites) {
      const server = await startServer(root, site);
      try {
        const r = await measureFirstVisit(browser, `http://127.0.0.1:${server.port}/`);
        console.log(`figure: ${site}: slow line first visit: ${describeFirstVisit(r)}`);
      } finally {
        await server.stop();
      }
    }
  } finally {
    await browser.close();
  }
  return 0;
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  if (process.argv.length < 3) {
    console.error('usage: node first_visit.mjs SITE_DIR [SITE_DIR...]');
    process.exit(2);
  }
  main(process.argv.slice(2)).then((code) => process.exit(code), (e) => {
    console.error(e.stack || e);
    process.exit(1);
  });
}
