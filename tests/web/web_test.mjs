// The browser build's site played in headless Chromium through scripts/web-serve: the loading
// screen shows the downloads' progress and gives way to the game; the page boots to the title
// screen, play leads to the level map, the back key and the back gesture lead back, a setting
// written on the first visit is read back after a reload, the level map looks like its golden
// picture; a repeat visit moves almost nothing; with the network off the game starts again
// and plays to the level map; a new build on the server replaces the kept one; a failed
// download says so and its retry button brings the game; the console is quiet unless asked;
// the back key on the title screen ends the game with a message in its place. It prints the
// first frame's time and the bytes on the wire of each visit.
//
//   node web_test.mjs SITE_DIR GOLDEN_DIR BUILT_DIR
//
// BUILT_DIR holds the linker's output, which the test bundles again as a "new build".
// Exit status: 0 passed, 1 failed, 77 skipped (no Chromium).
// PUPPYDAY_UPDATE_GOLDEN=1 writes the golden picture instead of comparing with it;
// PUPPYDAY_WEB_SHOTS=DIR keeps screenshots of the loading screen, a failed download and the
// game after an offline reload there.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {findChromium, chromiumArgs} from './chromium.mjs';
import {execFileSync} from 'node:child_process';
import {startServer, startRelay} from './wire.mjs';
import {check, kWaitMs, state, tally, waitFor} from './checks.mjs';

const kSkip = 77;
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const [siteDir, goldenDir, builtDir] = process.argv.slice(2);
if (!siteDir || !goldenDir || !builtDir) {
  console.error('usage: node web_test.mjs SITE_DIR GOLDEN_DIR BUILT_DIR');
  process.exit(2);
}
const shotsDir = process.env.PUPPYDAY_WEB_SHOTS || '';

// Not 4:3, so the exact-fit stretch is visible in the picture and in the globals.
const kViewport = {width: 1000, height: 600};
const kGolden = 'web_level_map.png';
// A pixel differs when a channel is off by more than this; the picture may differ in this
// share of its pixels (the level map animates on real time, so no two frames are equal).
const kChannelTolerance = 32;
const kPixelShareTolerance = 0.01;

// The game's 16:9 picture letterboxed in a page of this shape: {x, y, width, height} in page
// pixels (the host rounds the same way).
function letterbox(page) {
  if (page.width * 9 > page.height * 16) {
    const width = Math.round(page.height * 16 / 9);
    return {x: Math.floor((page.width - width) / 2), y: 0, width, height: page.height};
  }
  const height = Math.round(page.width * 9 / 16);
  return {x: 0, y: Math.floor((page.height - height) / 2), width: page.width, height};
}

// Design units (origin bottom-left, 1024 x 768 stretched to the letterboxed picture) to page
// pixels.
function pagePoint(x, y) {
  const box = letterbox(kViewport);
  return {x: box.x + (x / 1024) * box.width, y: box.y + ((768 - y) / 768) * box.height};
}

async function tapDesign(page, x, y) {
  const p = pagePoint(x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.waitForTimeout(50);
  await page.mouse.up();
}

// Makes the page look hidden (or visible) to its scripts, as switching tabs does; headless
// Chromium never hides a page by itself.
async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The title screen's play button, seen through the root layer's 0.8 horizontal squeeze.
const kPlay = {x: 512 + (515 - 512) * 0.8, y: 165};

const kSoundToggle = {x: 512 + (775 - 512) * 0.8, y: 165};

// Taps play until the level map is on its way (the button grows into view after a moment).
async function playToLevelMap(page) {
  const until = Date.now() + kWaitMs;
  while (Date.now() < until) {
    const s = await state(page);
    if (s && (s.scene === 'LevelScreen' || (s.inTransition && s.stack.length > 0))) break;
    await tapDesign(page, kPlay.x, kPlay.y);
    await page.waitForTimeout(500);
  }
  return waitFor(page, 'the level map', (s) => s.scene === 'LevelScreen' && !s.inTransition);
}

// Compares two PNG pictures in the browser (which decodes them). Returns the share of
// pixels that differ and a picture of the differences.
async function comparePictures(context, actual, golden) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ({a, b, tolerance}) => {
      const decode = async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
        const canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return g.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const one = await decode(a);
      const two = await decode(b);
      if (one.width !== two.width || one.height !== two.height) {
        return {sizeMismatch: `${one.width}x${one.height} against ${two.width}x${two.height}`};
      }
      const canvas = document.createElement('canvas');
      canvas.width = one.width;
      canvas.height = one.height;
      const g = canvas.getContext('2d');
      const diff = g.createImageData(one.width, one.height);
      let differing = 0;
      for (let i = 0; i < one.data.length; i += 4) {
        const off = Math.max(Math.abs(one.data[i] - two.data[i]), Math.abs(one.data[i + 1] - two.data[i + 1]),
                             Math.abs(one.data[i + 2] - two.data[i + 2]));
        const bad = off > tolerance;
        if (bad) differing++;
        diff.data[i] = bad ? 255 : one.data[i] / 4;
        diff.data[i + 1] = bad ? 0 : one.data[i + 1] / 4;
        diff.data[i + 2] = bad ? 0 : one.data[i + 2] / 4;
        diff.data[i + 3] = 255;
      }
      g.putImageData(diff, 0, 0);
      return {share: differing / (one.width * one.height), diff: canvas.toDataURL('image/png').split(',')[1]};
    }, {a: actual.toString('base64'), b: golden.toString('base64'), tolerance: kChannelTolerance});
  } finally {
    await page.close();
  }
}

// A browser without WebGL gets a plain message, not a blank page.
async function checkWithoutWebGl(executablePath, url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'puppyday-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: [...chromiumArgs(), '--disable-3d-apis'], viewport: kViewport,
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const crashes = [];
    page.on('pageerror', (e) => crashes.push(e.message));
    await page.goto(url + 'index.html');
    let message = '';
    const until = Date.now() + kWaitMs;
    while (!message && Date.now() < until) {
      message = await page.evaluate(() => {
        const box = document.getElementById('message');
        return box && getComputedStyle(box).display !== 'none' ? box.textContent : '';
      });
      if (!message) await page.waitForTimeout(100);
    }
    check(/WebGL/.test(message) && crashes.length === 0, 'without WebGL the page says so instead of staying blank',
          message || crashes.join('; '));
  } finally {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// The page's own view of its loading screen and its message.
async function pageLook(page) {
  return page.evaluate(() => {
    const shown = (id) => {
      const e = document.getElementById(id);
      return !!e && getComputedStyle(e).display !== 'none' && getComputedStyle(e).opacity !== '0';
    };
    return {
      loading: shown('loading'),
      title: document.querySelector('#loading h1') ? document.querySelector('#loading h1').textContent : '',
      status: document.getElementById('status') ? document.getElementById('status').textContent : '',
      retry: shown('retry'),
      message: shown('message') ? document.getElementById('message').textContent : '',
      progress: window.puppydayLoader ? window.puppydayLoader.progress() : null,
      version: window.puppydayBundle ? window.puppydayBundle.version : null,
    };
  });
}

async function waitForLook(page, what, predicate, timeoutMs = kWaitMs) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await pageLook(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(50);
  }
  console.log(`  timed out waiting for ${what}; last look: ${JSON.stringify(last)}`);
  return null;
}

// The service worker of the page, once the one of `version` is active and its cache is the
// only one: the cache names and what they hold.
async function workerState(page, version, timeoutMs = kWaitMs) {
  return page.evaluate(async ({version, ms}) => {
    if (!('serviceWorker' in navigator)) return null;
    const until = performance.now() + ms;
    let registration = await navigator.serviceWorker.getRegistration();
    while (performance.now() < until) {
      registration = await navigator.serviceWorker.getRegistration();
      const names = await caches.keys();
      if (registration && registration.active && registration.active.state === 'activated' &&
          !registration.installing && !registration.waiting && navigator.serviceWorker.controller &&
          names.length === 1 && names[0] === `puppyday-${version}`) break;
      await new Promise((r) => setTimeout(r, 50));
    }
    const caches_ = {};
    for (const name of await caches.keys()) {
      caches_[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.split('/').pop());
    }
    return {
      active: !!(registration && registration.active && registration.active.state === 'activated'),
      controlled: !!navigator.serviceWorker.controller,
      caches: caches_,
    };
  }, {version, ms: timeoutMs});
}

function bundleOf(dir) {
  return JSON.parse(fs.readFileSync(path.join(dir, 'bundle.json'), 'utf8'));
}

function kib(bytes) {
  return `${(bytes / 1024).toFixed(1)} KiB`;
}

// A new build of the same game: the linker's output with one more line in its script, bundled
// again, so its script has a new name and the site a new version.
function makeNewBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'puppyday-build-'));
  const built = path.join(dir, 'built');
  fs.mkdirSync(built);
  for (const file of ['puppyday.js', 'puppyday.wasm']) {
    fs.copyFileSync(path.join(builtDir, file), path.join(built, file));
  }
  fs.appendFileSync(path.join(built, 'puppyday.js'), '\n// the next build\n');
  execFileSync('python3', [path.join(root, 'platform/web/bundle/bundle.py'), '--built', built,
                           '--assets', path.join(root, 'assets'), '--sources', path.join(root, 'platform/web'), '--out', path.join(dir, 'site')],
               {stdio: 'ignore'});
  return {dir, site: path.join(dir, 'site')};
}

// The loading screen on a slow line: the page's own markup shows the name and the bar from
// the first paint, the bar follows the downloads and only grows, and the game replaces it.
async function checkLoadingScreen(browser, url) {
  const context = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    // About 8 Mbit/s with a little latency: the whole download takes about two seconds.
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 40, downloadThroughput: 1e6, uploadThroughput: 1e6});
    await page.goto(url + 'index.html', {waitUntil: 'commit'});
    // The page's look and its loader are files of their own (no inline style or script): the
    // screen is whole once they are here, long before the game.
    const first = await waitForLook(page, 'the loading screen', (l) => l.loading && l.title.length > 0 && l.progress !== null && !l.retry, 10000);
    check(first !== null && first.title === 'Puppy Day' && first.progress !== null && first.progress < 100,
          'the loading screen shows the name and a bar before the game has arrived', JSON.stringify(first));
    const seen = [];
    let shot = false;
    const until = Date.now() + kWaitMs;
    let look = first;
    while (Date.now() < until) {
      look = await pageLook(page);
      if (look.progress !== null) seen.push(look.progress);
      if (!shot && look.progress >= 30 && look.progress <= 80) {
        shot = true;
        if (shotsDir) await page.screenshot({path: path.join(shotsDir, 'loading.png')});
      }
      if (!look.loading) break;
      await page.waitForTimeout(40);
    }
    const grows = seen.every((v, i) => i === 0 || v >= seen[i - 1]);
    const midway = seen.filter((v) => v > 0 && v < 100);
    check(grows && midway.length >= 3 && seen[seen.length - 1] === 100,
          'the bar follows the downloads from 0 to 100 and never goes back', seen.join(' '));
    const s = await state(page);
    check(!look.loading && s !== null && s.frame > 0, 'the game replaces the loading screen at its first frame');
  } finally {
    await context.close();
  }
}

// A download that fails, each way a line fails: the page says so in words with a retry button
// (never a black page), and the button brings the game. Files that arrived are not fetched again.
const kFailures = [
  {what: 'the data file, the connection dropped', file: /\.data$/, fail: (route) => route.abort('internetdisconnected'), shot: 'failed.png'},
  {what: 'the module, the server busy', file: /\.wasm$/, fail: (route) => route.fulfill({status: 503, body: 'busy'})},
  {what: 'the script, cut short', file: /\.js$/, fail: async (route) => {
    const response = await route.fetch();
    const body = await response.body();
    await route.fulfill({response, body: body.subarray(0, body.length >> 1)});
  }},
];

async function checkFailedDownloads(browser, url) {
  for (const failure of kFailures) {
    const context = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
    try {
      let failing = true;
      const asked = {};
      await context.route('**/puppyday.*', (route) => {
        const name = new URL(route.request().url()).pathname.split('/').pop();
        // The script element runs the script the loader downloaded: from the browser's cache
        // in a visit, asked of the network again only because routing turns that cache off.
        if (route.request().resourceType() !== 'script') asked[name] = (asked[name] || 0) + 1;
        if (failing && failure.file.test(name)) return failure.fail(route);
        return route.continue();
      });
      const page = await context.newPage();
      await page.goto(url + 'index.html');
      const look = await waitForLook(page, 'the failure', (l) => l.retry, 20000);
      check(look !== null && look.loading && /could not be downloaded/.test(look.status) && !look.message,
            `a failed download of ${failure.what} says so with a retry button`, JSON.stringify(look));
      if (!look) continue;
      if (failure.shot && shotsDir) await page.screenshot({path: path.join(shotsDir, failure.shot)});
      failing = false;
      await page.click('#retry');
      const s = await waitFor(page, 'the game after the retry', (x) => x.frame > 0, 20000);
      const gone = await waitForLook(page, 'the loading screen to go', (l) => !l.loading, 5000);
      const again = Object.entries(asked).filter(([name, n]) => n > 1 && !failure.file.test(name)).map(([name]) => name);
      check(s !== null && gone !== null && again.length === 0,
            `after a failed download of ${failure.what} the retry button brings the game`,
            `asked again: ${again.join(', ') || 'none'}`);
    } finally {
      await context.close();
    }
  }
}

// The assets come as packages that the game takes as they stream in: every file of the pack in
// exactly one, the first with what the splash draws and none of the title's pages. With the later
// packages held back, the game starts on the first, the splash runs its own time and then a
// waiting screen stands in for the title (never an error) until the title's package comes (its
// first try cut off: the loader asks again by itself); the map waits the same way for its own.
async function checkStreamedPackages(browser, url, bundle) {
  const packed = bundle.packages.flatMap((p) => p.files);
  const pack = fs.readdirSync(path.join(root, 'assets')).filter((n) => fs.statSync(path.join(root, 'assets', n)).isFile());
  const first = bundle.packages[0];
  check(packed.length === new Set(packed).size && pack.every((n) => packed.includes(n)) && packed.length === pack.length &&
        first.stage === 'start' && first.name === bundle.files.data.name,
        'the packages hold every file of the asset pack once, the first one as the data file',
        `${packed.length} packed, ${pack.length} in the pack`);
  check(['Page_splash_0.png', 'PicturePages.txt'].every((n) => first.files.includes(n)) &&
        !first.files.some((n) => /^Page_(title|map|room)_/.test(n)) &&
        bundle.packages[1].stage === 'title' && bundle.packages[2].stage === 'map',
        'the first package holds the splash, the title\'s and the map\'s come next', first.files.join(' '));

  const context = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
  try {
    const held = {};
    const release = (stage) => { if (held[stage]) held[stage](); };
    const byName = Object.fromEntries(bundle.packages.map((p) => [p.name, p.stage]));
    const waits = {title: new Promise((r) => { held.title = r; })};
    waits.rest = new Promise((r) => { held.rest = r; });
    const asked = {};
    await context.route('**/puppyday.*.data', async (route) => {
      const stage = byName[new URL(route.request().url()).pathname.split('/').pop()];
      asked[stage] = (asked[stage] || 0) + 1;
      if (stage === 'title' && asked[stage] === 1) return route.abort('internetdisconnected');
      if (stage !== 'start') await (stage === 'title' ? waits.title : waits.rest);
      return route.continue();
    });
    const page = await context.newPage();
    const complaints = [];
    // (This context blocks service workers, which the page is told of as a warning.)
    page.on('console', (m) => {
      if ((m.type() === 'error' || m.type() === 'warning') && !/blocked by Playwright/.test(m.text())) complaints.push(m.text());
    });
    page.on('pageerror', (e) => complaints.push(String(e)));
    await page.goto(url + 'index.html');
    let s = await waitFor(page, 'the splash', (x) => x.frame > 0);
    check(s !== null && s.scene === 'lodingscreen_Landscape_Vellmoor', 'the game starts on the first package alone, with its splash',
          s && s.scene);
    s = await waitFor(page, 'the waiting screen', (x) => x.scene === 'WaitingScreen' && !x.inTransition);
    check(s !== null, 'after its splash a title still on its way is waited for on a waiting screen');
    if (shotsDir) await page.screenshot({path: path.join(shotsDir, 'waiting.png')});
    release('title');
    s = await waitFor(page, 'the title', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    check(s !== null && asked.title === 2, 'the title opens once its package has come, asked for again after it failed',
          JSON.stringify(asked));
    const until = Date.now() + kWaitMs;
    while (Date.now() < until && s && s.scene === 'HelloWorld') {
      await tapDesign(page, kPlay.x, kPlay.y);
      await page.waitForTimeout(500);
      s = await state(page);
    }
    s = await waitFor(page, 'the waiting screen for the map', (x) => x.scene === 'WaitingScreen' && !x.inTransition);
    check(s !== null, 'play before the map\'s package has come waits for it on the waiting screen');
    release('rest');
    s = await waitFor(page, 'the map', (x) => x.scene === 'LevelScreen' && !x.inTransition);
    // The cut-off try is the one thing said (by the loader and by the browser).
    const cutOff = (c) => c.includes(bundle.packages[1].name + ' did not download') || /ERR_INTERNET_DISCONNECTED/.test(c);
    const others = complaints.filter((c) => !cutOff(c));
    check(s !== null && complaints.some(cutOff) && others.length === 0,
          'the map opens once its package has come, and nothing was missing on the way', others.slice(0, 3).join(' | '));
  } finally {
    await context.close();
  }
}

// One request to the server as it is, no browser between: the status, the headers and the
// length of the body.
function ask(port, pathname, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request({host: '127.0.0.1', port, path: pathname, method, headers}, (response) => {
      let length = 0;
      response.on('data', (chunk) => { length += chunk.length; });
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, length}));
    });
    request.on('error', reject);
    request.end();
  });
}

// scripts/web-serve picks the copy the browser accepts, sends hashed files for good and the
// rest for revalidation, answers a revalidation with 304, and serves nothing outside the site.
async function checkServer(port, bundle) {
  const wasm = '/' + bundle.files.wasm.name;
  const sizes = bundle.files.wasm.encoded;
  const cases = [
    {what: 'brotli when the browser takes it', path: wasm, accept: 'gzip, deflate, br', encoding: 'br', length: sizes.br},
    {what: 'gzip when it takes only gzip', path: wasm, accept: 'gzip', encoding: 'gzip', length: sizes.gzip},
    {what: 'gzip when it refuses brotli', path: wasm, accept: 'br;q=0, gzip', encoding: 'gzip', length: sizes.gzip},
    {what: 'the file itself when it takes neither', path: wasm, accept: 'identity', encoding: undefined, length: bundle.files.wasm.size},
    {what: 'the file itself to a HEAD, with no body', path: wasm, accept: '', encoding: undefined, length: 0, method: 'HEAD'},
  ];
  for (const c of cases) {
    const r = await ask(port, c.path, {'accept-encoding': c.accept}, c.method || 'GET');
    check(r.status === 200 && r.headers['content-encoding'] === c.encoding && r.length === c.length &&
          r.headers['content-type'] === 'application/wasm' && /immutable/.test(r.headers['cache-control']) &&
          /Accept-Encoding/.test(r.headers.vary || ''),
          `web-serve sends ${c.what}`, JSON.stringify({status: r.status, length: r.length, headers: r.headers}));
  }
  const pageAnswer = await ask(port, '/');
  const again = await ask(port, '/', {'if-none-match': pageAnswer.headers.etag});
  const worker = await ask(port, '/sw.js');
  const since = await ask(port, '/sw.js', {'if-modified-since': worker.headers['last-modified'] || ''});
  check(pageAnswer.status === 200 && pageAnswer.headers['cache-control'] === 'no-cache' && again.status === 304 &&
        again.length === 0 && worker.headers['cache-control'] === 'no-cache' && since.status === 304,
        'web-serve has the page revalidated and answers an unchanged one with 304',
        `${pageAnswer.status} ${pageAnswer.headers['cache-control']}, then ${again.status} and ${since.status}`);
  const outside = [];
  for (const p of ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/..%2fCMakeCache.txt', '/no-such-file', '/%00']) {
    const r = await ask(port, p);
    if (r.status !== 404 && r.status !== 400) outside.push(`${p}: ${r.status}`);
  }
  check(outside.length === 0, 'web-serve serves nothing outside the site', outside.join(', '));
}

// ?autoplay: a child plays the game by itself (the page reports where it is); ?record: the
// session is offered as a download, a scenario that the headless runner replays to the same
// screen.
async function checkAutoplayAndRecording(browser, url) {
  const context = await browser.newContext({viewport: kViewport, deviceScaleFactor: 1, acceptDownloads: true});
  try {
    const page = await context.newPage();
    await page.goto(url + 'index.html?autoplay&seed=3');
    let s = await waitFor(page, 'the autoplay in the room', (x) => /^View1, stage 0: /.test(x.autoplay || ''), 60000);
    check(s !== null && s.globals.LevelNo === 2, '?autoplay plays through the title and the map into the room by itself',
          s && s.autoplay);
    if (s && shotsDir) await page.screenshot({path: path.join(shotsDir, 'web_autoplay_room.png')});
    await page.close();

    const recording = await context.newPage();
    await recording.goto(url + 'index.html?record&seed=5');
    s = await waitFor(recording, 'the title screen while recording', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    check(s !== null && s.recording === true, '?record records from the start');
    s = await playToLevelMap(recording);
    const downloaded = recording.waitForEvent('download', {timeout: 10000}).catch(() => null);
    await recording.click('#download-recording');
    const download = await downloaded;
    if (!check(download !== null, 'the recording is offered as a download')) return;
    const file = path.join(os.tmpdir(), `puppyday-web-session-${process.pid}.scenario`);
    await download.saveAs(file);
    const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.trim() !== '' && !l.startsWith('#'));
    check(lines[0] === 'seed 5' && /^surface \d+x\d+$/.test(lines[1]) && lines.some((l) => l.startsWith('press ')) &&
          lines[lines.length - 1] === 'expect scene LevelScreen',
          'the recording opens with the seed and the surface, holds the taps and ends on the level map',
          `${lines.slice(0, 2).join(' | ')} ... ${lines[lines.length - 1]}`);
    s = await state(recording);
    check(s !== null && s.recording === false, 'the download ends the recording');
    // The headless runner of this checkout's own build replays it to the same screen.
    const runner = path.join(process.env.PUPPYDAY_BUILD_DIR || path.join(root, 'build'), 'platform/headless/puppyday-headless');
    if (fs.existsSync(runner)) {
      let replayed = true;
      let output = '';
      try {
        output = execFileSync(runner, [file], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
      } catch (e) {
        replayed = false;
        output = `${e.stdout || ''}${e.stderr || ''}`;
      }
      check(replayed, 'the headless runner replays the page\'s recording to the same screen', output.trim());
    } else {
      console.log('note: no headless runner built here; the recording is not replayed');
    }
    fs.rmSync(file, {force: true});
  } finally {
    await context.close();
  }
}

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('skipped: no Chromium on PATH (apt-get install chromium)');
    return kSkip;
  }
  for (const file of ['index.html', 'sw.js', 'manifest.webmanifest', 'bundle.json']) {
    if (!fs.existsSync(path.join(siteDir, file))) {
      console.log(`FAILED: the web site has no ${file} (scripts/web-build)`);
      return 1;
    }
  }
  const bundle = bundleOf(siteDir);
  for (const [role, file] of Object.entries(bundle.files)) {
    const encoded = Object.entries(file.encoded).map(([enc, n]) => `${enc} ${n}`).join(', ');
    console.log(`figure: ${role} ${file.name} ${file.size} bytes (${encoded || 'no compressed copy'})`);
  }

  const server = await startServer(root, siteDir);
  await checkServer(server.port, bundle);
  const relay = await startRelay(server.port);
  const url = relay.url;
  let newBuild = null;
  let newServer = null;
  // A fresh profile each run (Chromium gets it as --user-data-dir).
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'puppyday-chromium-'));
  const args = chromiumArgs();
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath, headless: true, args, viewport: kViewport, deviceScaleFactor: 1, acceptDownloads: true,
    });
  } catch (e) {
    console.log(`FAILED: Chromium did not start: ${e.message.split('\n')[0]}`);
    await relay.close();
    await server.stop();
    return 1;
  }

  const errors = [];
  const chatter = [];
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console error: ${m.text()}`);
    else if (m.type() !== 'warning') chatter.push(m.text());
    if (process.env.PUPPYDAY_WEB_VERBOSE) console.log(`  [page] ${m.text()}`);
  });

  try {
    // First visit: the site as it is served, the response headers a static host should send.
    relay.reset();
    const answers = {};
    const onResponse = async (response) => {
      const name = new URL(response.url()).pathname.split('/').pop() || 'index.html';
      answers[name] = await response.allHeaders().catch(() => ({}));
    };
    page.on('response', onResponse);
    await page.goto(url + 'index.html');
    let s = await waitFor(page, 'the title screen', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    if (!check(s !== null, 'the page boots to the title screen "HelloWorld"')) return 1;
    page.off('response', onResponse);
    const timing = await page.evaluate(() => window.puppyday.timing());
    check(timing.firstFrame !== null, 'the first frame was drawn');
    console.log(`figure: first visit, first frame ${Math.round(timing.firstFrame)} ms after navigation start, ` +
                `${Math.round(timing.firstFrame - timing.scriptStart)} ms after the page's first script`);
    let look = await pageLook(page);
    check(!look.loading && !look.message, 'the loading screen is gone once the game draws', JSON.stringify(look));
    const wasm = answers[bundle.files.wasm.name] || {};
    const data = answers[bundle.files.data.name] || {};
    const page0 = answers['index.html'] || {};
    check(wasm['content-encoding'] === 'br' && wasm['content-type'] === 'application/wasm' &&
          /immutable/.test(wasm['cache-control'] || '') && data['content-encoding'] === 'br',
          'the hashed files come precompressed and cached for good', JSON.stringify({wasm, data}));
    check(/no-cache/.test(page0['cache-control'] || ''), 'the page is revalidated on each visit', JSON.stringify(page0));
    let worker = await workerState(page, bundle.version);
    const kept = worker && worker.caches[`puppyday-${bundle.version}`];
    const needed = ['index.html', ...['js', 'wasm', 'data'].map((role) => bundle.files[role].name)];
    check(worker && worker.active && worker.controlled && kept && needed.every((n) => kept.includes(n)),
          'after one visit the service worker keeps the whole build', JSON.stringify(worker));
    // What the browser needs to offer installing the game: the manifest, its icons and a
    // worker that answers requests.
    const cdp = await context.newCDPSession(page);
    const installable = await cdp.send('Page.getInstallabilityErrors').catch((e) => ({error: e.message}));
    const manifest = await cdp.send('Page.getAppManifest').catch(() => ({}));
    check(installable.installabilityErrors && installable.installabilityErrors.length === 0 &&
          (manifest.errors || []).length === 0,
          'the browser can install the game (manifest, icons and worker)',
          JSON.stringify(installable.installabilityErrors || installable.error) + ' ' + JSON.stringify(manifest.errors));
    await cdp.detach();
    const firstVisit = relay.down;
    console.log(`figure: first visit ${firstVisit} bytes on the wire (${kib(firstVisit)}; ${relay.up} bytes sent)`);
    check(chatter.length === 0, 'the console is quiet by default (warnings and errors only)', chatter.slice(0, 3).join(' | '));

    // The canvas fills the page; the game's surface is the 16:9 picture letterboxed in it,
    // and the whole design space is stretched to that.
    const box = letterbox(kViewport);
    check(s.canvas[0] === kViewport.width && s.canvas[1] === kViewport.height, 'the canvas fills the page',
          JSON.stringify(s.canvas));
    check(s.surface[0] === box.width && s.surface[1] === box.height &&
          s.letterbox[0] === box.x && s.letterbox[1] === box.y,
          'the game keeps 16:9, letterboxed in the page', JSON.stringify({surface: s.surface, letterbox: s.letterbox}));
    check(s.globals.Device_Resosultion_Height === box.height && s.globals.SCALE_RATIO_X === 1 &&
          s.globals.SCALE_RATIO_Y === 1 && s.globals.SCALE_RATIO === 1,
          'the launch saw the surface in pixels and kept the scale ratios at 1',
          JSON.stringify(s.globals));
    check(s.renderer !== 'none', 'the game draws with WebGL', s.renderer);
    // Hiding the page is the trip to the background: the frame loop stops and every sound
    // is paused; showing it again restarts the frames, and the music stays paused.
    s = await waitFor(page, 'the music', (x) => x.voicesSounding > 0 &&
                      x.sounds.some((m) => m.file === 'BGFSSound.mp3' && m.state === 'playing'));
    check(s !== null, 'the background music plays through Web Audio', JSON.stringify(s && s.sounds));
    await setPageHidden(page, true);
    const hidden = await state(page);
    await page.waitForTimeout(500);
    const stillHidden = await state(page);
    check(hidden.inBackground && !hidden.frameLoopRunning && stillHidden.frame === hidden.frame,
          'a hidden page runs no frames', `frames ${hidden.frame} then ${stillHidden.frame}`);
    check(hidden.sounds.length > 0 && hidden.sounds.every((m) => m.state === 'paused') && hidden.voicesSounding === 0,
          'a hidden page pauses every sound and silences its voices', JSON.stringify(hidden.sounds));
    await setPageHidden(page, false);
    s = await waitFor(page, 'frames after showing the page', (x) => x.frame > stillHidden.frame + 5);
    check(s !== null && s.frameLoopRunning && !s.inBackground, 'showing the page again restarts the frames');
    check(s !== null && s.sounds.every((m) => m.state === 'paused') && s.voicesSounding === 0,
          'the music stays paused after coming back', JSON.stringify(s && s.sounds));

    // The sound toggle stops every sound, and starts the music again from the top.
    await tapDesign(page, kSoundToggle.x, kSoundToggle.y);
    s = await waitFor(page, 'muting', (x) => x.globals.MUSIC === 0);
    check(s !== null && s.sounds.length === 0 && s.voicesSounding === 0, 'muting stops every sound',
          JSON.stringify(s && s.sounds));
    await page.waitForTimeout(400);  // the toggle's press pulse
    await tapDesign(page, kSoundToggle.x, kSoundToggle.y);
    s = await waitFor(page, 'the music after unmuting', (x) => x.globals.MUSIC === 1 && x.voicesSounding > 0 &&
                      x.sounds.some((m) => m.file === 'BGFSSound.mp3' && m.state === 'playing'));
    check(s !== null, 'unmuting plays the music again');

    // A setting written on the first visit, and saved to IndexedDB.
    s = await waitFor(page, 'the setting to be saved', (x) => x.settings.FirstTimeRateUs === 'true' && x.settingsSaved);
    check(s !== null, 'the first visit stores "FirstTimeRateUs" and saves it to the browser');
    check(s !== null && s.globals.RateUsManage === false, 'the first visit leaves RateUsManage false');

    // Play leads to the level map.
    s = await playToLevelMap(page);
    if (!check(s !== null, 'tapping play opens the level map "LevelScreen"')) return 1;

    // What a person sees there.
    await page.waitForTimeout(1500);
    const picture = await page.screenshot();
    if (process.env.PUPPYDAY_WEB_SHOTS) {
      fs.writeFileSync(path.join(process.env.PUPPYDAY_WEB_SHOTS, 'level_map.png'), picture);
    }
    const goldenFile = path.join(goldenDir, kGolden);
    if (process.env.PUPPYDAY_UPDATE_GOLDEN === '1') {
      fs.writeFileSync(goldenFile, picture);
      console.log(`wrote ${goldenFile}`);
    } else if (!fs.existsSync(goldenFile)) {
      fs.writeFileSync(goldenFile.replace(/\.png$/, '.actual.png'), picture);
      check(false, 'the level map matches its golden picture', `no ${kGolden}: look at the .actual.png and ` +
            'run with PUPPYDAY_UPDATE_GOLDEN=1 to take it');
    } else {
      const result = await comparePictures(context, picture, fs.readFileSync(goldenFile));
      const ok = !result.sizeMismatch && result.share <= kPixelShareTolerance;
      if (!ok) {
        fs.writeFileSync(goldenFile.replace(/\.png$/, '.actual.png'), picture);
        if (result.diff) fs.writeFileSync(goldenFile.replace(/\.png$/, '.diff.png'), Buffer.from(result.diff, 'base64'));
      }
      const detail = result.sizeMismatch || `${(result.share * 100).toFixed(2)}% of the pixels differ`;
      check(ok, `the level map matches its golden picture${ok ? ` (${detail})` : ''}`, detail);
    }

    // Escape is the back key: the level map goes back to the title screen.
    await page.keyboard.press('Escape');
    s = await waitFor(page, 'the title screen after Escape', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    check(s !== null, 'Escape on the level map goes back to the title screen');

    // The browser's back gesture is the back key too.
    s = await playToLevelMap(page);
    check(s !== null, 'play opens the level map again');
    await page.goBack();
    s = await waitFor(page, 'the title screen after going back', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    check(s !== null && page.url().endsWith('index.html'), 'the back gesture on the level map goes to the title screen and stays on the page');


    // Second visit: the setting came back from IndexedDB and the splash read it, and almost
    // nothing crossed the wire: the page was revalidated, the game came from the kept build.
    relay.reset();
    await page.reload();
    s = await waitFor(page, 'the title screen after the reload', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    check(s !== null && s.settings.FirstTimeRateUs === 'true', 'after a reload "FirstTimeRateUs" is still stored');
    check(s !== null && s.globals.RateUsManage === true, 'after a reload the splash read it (RateUsManage is true)');
    const repeat = await page.evaluate(() => window.puppyday.timing());
    await workerState(page, bundle.version);
    const repeatVisit = relay.down;
    console.log(`figure: repeat visit, first frame ${Math.round(repeat.firstFrame)} ms after navigation start`);
    console.log(`figure: repeat visit ${repeatVisit} bytes on the wire (${kib(repeatVisit)}; ${relay.up} bytes sent)`);
    check(repeatVisit * 20 < firstVisit, 'a repeat visit moves almost nothing (under a twentieth of the first)',
          `${repeatVisit} against ${firstVisit} bytes`);

    // A window that changes shape keeps the whole design space on it.
    await page.setViewportSize({width: 640, height: 800});
    s = await waitFor(page, 'the new surface', (x) => x.canvas[0] === 640 && x.canvas[1] === 800 &&
                      x.surface[0] === 640 && x.surface[1] === 360 && x.letterbox[1] === 220, 10000);
    check(s !== null, 'resizing the window resizes the canvas and keeps the 16:9 picture in its middle');
    await page.setViewportSize(kViewport);

    // The network off: the server cannot be reached at all. The game starts from the kept
    // build at the manifest's start address and plays to the level map; ?log=debug lets its
    // routine lines through.
    relay.reset();
    relay.setOffline(true);
    await context.setOffline(true);
    chatter.length = 0;
    await page.goto(url + '?log=debug');
    s = await waitFor(page, 'the title screen offline', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    check(s !== null, 'with the network off the page starts the game again');
    s = s && (await playToLevelMap(page));
    check(s !== null && relay.down === 0, 'with the network off the game plays to the level map', `${relay.down} bytes came`);
    if (shotsDir) await page.screenshot({path: path.join(shotsDir, 'offline.png')});
    check(chatter.some((line) => /^D\/host: /.test(line)), '?log=debug shows the routine host calls on the console',
          chatter.slice(0, 3).join(' | ') || 'nothing logged');

    // A new build on the server: the next visit that reaches it plays the new build, whose
    // worker replaces the kept one, so the visit after that starts it offline too.
    newBuild = makeNewBuild();
    const next = bundleOf(newBuild.site);
    newServer = await startServer(root, newBuild.site);
    relay.setUpstream(newServer.port);
    relay.setOffline(false);
    await context.setOffline(false);
    await page.goto(url + 'index.html');
    look = await waitForLook(page, 'the new build', (l) => l.version === next.version, 20000);
    s = await waitFor(page, 'the new build to start', (x) => x.frame > 0, 20000);
    check(look !== null && s !== null && next.version !== bundle.version,
          'a new build on the server is the one that starts next', `${bundle.version} then ${look && look.version}`);
    worker = await workerState(page, next.version);
    const names = worker ? Object.keys(worker.caches) : [];
    check(worker && worker.active && names.length === 1 && names[0] === `puppyday-${next.version}` &&
          worker.caches[names[0]].includes(next.files.js.name),
          'its service worker keeps the new build in place of the old', JSON.stringify(names));
    relay.setOffline(true);
    await context.setOffline(true);
    await page.reload();
    look = await waitForLook(page, 'the new build offline', (l) => l.version !== null, 20000);
    s = await waitFor(page, 'the title screen of the new build offline', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    check(look !== null && look.version === next.version && s !== null, 'the new build starts with the network off',
          look && look.version);

    // The back key on the title screen ends the game; the page says so instead of going blank.
    await page.keyboard.press('Escape');
    s = await waitFor(page, 'the game to end', (x) => x.ended, 10000);
    const message = await page.evaluate(() => {
      const box = document.getElementById('message');
      return box && getComputedStyle(box).display !== 'none' ? box.textContent : '';
    });
    check(s !== null && message.length > 0, 'the back key on the title screen ends the game with a message', message);

    for (const e of errors) console.log(`  ${e}`);
    check(errors.length === 0, 'the page logged no errors');
  } finally {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
    relay.setOffline(false);
    relay.setUpstream(server.port);
    if (newServer) await newServer.stop();
    if (newBuild) fs.rmSync(newBuild.dir, {recursive: true, force: true});
  }

  // Fresh browsers for what a first visit alone shows.
  const browser = await chromium.launch({executablePath, headless: true, args});
  try {
    await checkLoadingScreen(browser, url);
    await checkFailedDownloads(browser, url);
    await checkStreamedPackages(browser, url, bundle);
    await checkAutoplayAndRecording(browser, url);
  } finally {
    await browser.close();
  }
  try {
    await checkWithoutWebGl(executablePath, url);
  } finally {
    await relay.close();
    await server.stop();
  }
  console.log(`web: ${tally.passes} passed, ${tally.failures} failed`);
  return tally.failures === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.log(`FAILED: ${e.stack || e}`);
  process.exit(1);
});
