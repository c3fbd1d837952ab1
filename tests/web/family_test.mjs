// The web build as families meet it, in headless Chromium: two tabs of the game never lose each
// other's saves (one plays, the other shows so and hands over on a tap); a browser whose storage
// is missing, refuses, fails or never answers still plays, without saving, and shows so; a phone
// held upright gets the picture asking to turn it with the game paused under it, and touches
// outside the picture (the bars, a second finger) never reach the game; the site plays under the
// strict Content-Security-Policy and names a policy that blocks it; the canvas is named and the
// page may be zoomed; and a first visit on a slow line, whose bytes and times it prints.
//
//   node family_test.mjs SITE_DIR
//
// Exit status: 0 passed, 1 failed, 77 skipped (no Chromium).
// PUPPYDAY_WEB_SHOTS=DIR keeps screenshots of the other-tab picture, the upright and sideways
// phone and the no-saving picture there.
import fs from 'node:fs';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {findChromium, chromiumArgs} from './chromium.mjs';
import {startServer} from './wire.mjs';
import {check, kWaitMs, pollUntil, state, tally, waitFor} from './checks.mjs';
import {measureFirstVisit, describeFirstVisit} from './first_visit.mjs';

const kSkip = 77;
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node family_test.mjs SITE_DIR');
  process.exit(2);
}
const shotsDir = process.env.PUPPYDAY_WEB_SHOTS || '';
const kViewport = {width: 1000, height: 600};
// The policy the serving notes give (scripts/web-serve --csp sends it).
const kStrictPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

// PUPPYDAY_WEB_VERBOSE=1 echoes every page's console.
function listen(page, name) {
  if (process.env.PUPPYDAY_WEB_VERBOSE) page.on('console', (m) => console.log(`  [${name}] ${m.text()}`));
  return page;
}

const titleReady = (s) => s.scene === 'HelloWorld' && !s.inTransition;

// Which of the page's pictures over the game show.
async function pictures(page) {
  return page.evaluate(() => {
    const shown = (id) => {
      const e = document.getElementById(id);
      return !!e && !e.hidden && getComputedStyle(e).display !== 'none';
    };
    const box = document.getElementById('message');
    return {turn: shown('turn'), elsewhere: shown('elsewhere'), noSaving: shown('no-saving'),
            message: box && getComputedStyle(box).display !== 'none' ? box.textContent : ''};
  }).catch(() => null);
}

async function waitForPictures(page, what, predicate, timeoutMs = kWaitMs) {
  return pollUntil(page, what, pictures, predicate, timeoutMs);
}

async function shot(page, name) {
  if (shotsDir) await page.screenshot({path: path.join(shotsDir, name)});
}

// The page's saved files as IndexedDB holds them: {path: {bytes, layout}} where layout says the
// record has the time, mode and contents an earlier build's reader expects.
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('/persist');
    request.onsuccess = () => {
      const db = request.result;
      const found = {};
      const cursor = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          db.close();
          resolve(found);
          return;
        }
        const v = at.value;
        if (v.contents) {
          found[at.primaryKey] = {bytes: Array.from(v.contents),
                                  layout: v.timestamp instanceof Date && (v.mode & 0o170000) === 0o100000};
        }
        at.continue();
      };
    };
    request.onerror = () => resolve(null);
  }));
}

// A saved picture from an earlier visit, in the records' layout: no tab of this visit writes it.
const kKeptName = '/persist/Puppy_1.png';
const kKeptBytes = [137, 80, 78, 71, 13, 10, 26, 10, 1, 2, 3, 4, 5];

// Puts one file into the saved folder as an earlier build's file system stored it (`type` is
// the typed array its contents came as).
async function seedFile(page, name, bytes, type = 'Uint8Array') {
  await page.evaluate(({name, bytes, type}) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/persist', 21);
    request.onupgradeneeded = () => {
      request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onsuccess = () => {
      const db = request.result;
      const t = db.transaction(['FILE_DATA'], 'readwrite');
      t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 0o40777}, '/persist');
      t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 0o100666, contents: new window[type](bytes)}, name);
      t.oncomplete = () => { db.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
    request.onerror = () => reject(request.error);
  }), {name, bytes, type});
}

// Two tabs of one browser: the first plays; the second shows, in pictures, that the puppy plays
// elsewhere and starts nothing; its button takes the game over (the first pauses under the same
// picture) with the first one's saves; and the first takes it back the same way. A picture an
// earlier visit saved, which neither tab writes, is never lost.
async function checkTwoTabs(browser, url) {
  const context = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
  try {
    const seed = await context.newPage();
    await seed.goto(url + 'bundle.json');
    await seedFile(seed, kKeptName, kKeptBytes);
    await seed.close();

    const one = listen(await context.newPage(), 'one');
    await one.goto(url + 'index.html');
    let s = await waitFor(one, 'the first tab\'s title screen', titleReady);
    if (!check(s !== null && s.saving, 'the first tab plays and saves')) return;
    s = await waitFor(one, 'the first tab\'s setting saved', (x) => x.settings.FirstTimeRateUs === 'true' && x.settingsSaved);

    const two = listen(await context.newPage(), 'two');
    await two.goto(url + 'index.html');
    let look = await waitForPictures(two, 'the other-tab picture', (p) => p.elsewhere, 15000);
    s = await state(two);
    // A page in the background gets frames rarely (or none) in headless Chromium: look at the
    // first tab in front, as a person switching back to it would.
    await one.bringToFront();
    const playing = await state(one);
    await one.waitForTimeout(1000);
    const stillPlaying = await state(one);
    check(look !== null && s === null && stillPlaying.frame > playing.frame && !stillPlaying.covered,
          'a second tab shows the puppy plays in another tab and starts nothing; the first plays on',
          JSON.stringify({look, second: s && s.scene, frames: [playing.frame, stillPlaying.frame]}));
    await shot(two, 'other_tab.png');

    await two.bringToFront();
    await two.click('#play-here');
    s = await waitFor(two, 'the second tab\'s title screen', titleReady);
    look = await waitForPictures(one, 'the first tab to hand over', (p) => p.elsewhere, 10000);
    const handed = await state(one);
    await one.waitForTimeout(300);
    const paused = await state(one);
    check(s !== null && s.saving && s.settings.FirstTimeRateUs === 'true' && s.globals.RateUsManage === true,
          'its button starts the game there with the first tab\'s saves', JSON.stringify(s && s.settings));
    check(look !== null && handed.covered && handed.inBackground && paused.frame === handed.frame &&
          handed.sounds.every((m) => m.state === 'paused'),
          'the first tab hands over: it pauses under the same picture', JSON.stringify(look));

    // A person goes back to the first tab (a page behind another runs its frames rarely).
    await one.bringToFront();
    await one.click('#play-here');
    s = await waitFor(one, 'the first tab playing again', (x) => titleReady(x) && !x.covered);
    look = await waitForPictures(two, 'the second tab to hand back', (p) => p.elsewhere, 10000);
    check(s !== null && s.saving && s.settings.FirstTimeRateUs === 'true' && look !== null,
          'the first tab takes the game back the same way, from what was saved', JSON.stringify(look));
    // A playing tab that cannot answer (frozen) has the game taken from it after a moment; once
    // it runs again it stops saving and shows the picture, so the two never both write.
    const frozen = await context.newCDPSession(one);
    await frozen.send('Page.setWebLifecycleState', {state: 'frozen'});
    await two.bringToFront();
    await two.click('#play-here');
    s = await waitFor(two, 'the second tab taking a frozen tab\'s game', (x) => x.scene !== '' && !x.covered, 20000);
    await frozen.send('Page.setWebLifecycleState', {state: 'active'});
    look = await waitForPictures(one, 'the unfrozen tab to give up', (p) => p.elsewhere, 10000);
    const gaveUp = await state(one);
    check(s !== null && s.saving && look !== null && gaveUp && !gaveUp.saving && gaveUp.covered,
          'a frozen tab has the game taken after a moment, and stops saving once it runs again',
          JSON.stringify({second: s && s.scene, look, firstSaving: gaveUp && gaveUp.saving}));
    await frozen.detach();

    const stored = await storedFiles(two);
    const kept = stored && stored[kKeptName];
    const settings = stored && stored['/persist/settings.kv'];
    check(kept && kept.bytes.join(',') === kKeptBytes.join(',') && settings && settings.layout,
          'a picture saved before is still there after both tabs played, and the settings keep the saved layout',
          JSON.stringify(stored && Object.keys(stored)));
  } finally {
    await context.close();
  }
}

// A browser without Web Locks plays in every tab (each file is still saved on its own).
async function checkTabsWithoutLocks(browser, url) {
  const context = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
  try {
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'locks', {get: () => undefined, configurable: true});
    });
    const one = await context.newPage();
    await one.goto(url + 'index.html');
    const first = await waitFor(one, 'the first tab', titleReady);
    const two = await context.newPage();
    await two.goto(url + 'index.html');
    const second = await waitFor(two, 'the second tab', titleReady);
    check(first !== null && second !== null && first.saving && second.saving && !(await pictures(two)).elsewhere,
          'without Web Locks both tabs play and save');
  } finally {
    await context.close();
  }
}

// Saves an earlier build left (its file system wrote some files as Int8Array) are read: the
// settings of one visit, put back in that form in a fresh browser, are what the splash sees.
async function checkEarlierSaves(browser, url) {
  let settings = null;
  const first = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
  try {
    const page = await first.newPage();
    await page.goto(url + 'index.html');
    await waitFor(page, 'the first visit\'s setting saved', (x) => x.settings.FirstTimeRateUs === 'true' && x.settingsSaved);
    const stored = await storedFiles(page);
    settings = stored && stored['/persist/settings.kv'];
  } finally {
    await first.close();
  }
  if (!check(settings !== null, 'a visit saves its settings')) return;
  const later = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
  try {
    const seed = await later.newPage();
    await seed.goto(url + 'bundle.json');
    await seedFile(seed, '/persist/settings.kv', settings.bytes, 'Int8Array');
    await seed.close();
    const page = await later.newPage();
    await page.goto(url + 'index.html');
    const s = await waitFor(page, 'the title screen', titleReady);
    check(s !== null && s.globals.RateUsManage === true, 'settings saved by an earlier build are read',
          JSON.stringify(s && s.settings));
  } finally {
    await later.close();
  }
}

// The browser's storage in each way it lets a family down, set up before the page's scripts run.
const kStorageCases = [
  {name: 'no IndexedDB', script: () => {
    Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
  }},
  {name: 'refused at once', script: () => {
    IDBFactory.prototype.open = function() { throw new DOMException('The user denied permission', 'SecurityError'); };
  }},
  {name: 'failing after a while', script: () => {
    IDBFactory.prototype.open = function() {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException('Internal error opening backing store', 'UnknownError');
        if (request.onerror) request.onerror({target: request, preventDefault() {}});
      }, 300);
      return request;
    };
  }},
  {name: 'never answering', script: () => {
    IDBFactory.prototype.open = function() { return {}; };
  }},
  {name: 'refusing every save', script: () => {
    IDBObjectStore.prototype.put = function() { throw new DOMException('The quota has been exceeded', 'QuotaExceededError'); };
  }},
];

async function checkStorage(browser, url) {
  for (const c of kStorageCases) {
    const context = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
    try {
      await context.addInitScript(c.script);
      const page = await context.newPage();
      const crashes = [];
      page.on('pageerror', (e) => crashes.push(e.message));
      await page.goto(url + 'index.html');
      const s = await waitFor(page, `the title screen with storage ${c.name}`, titleReady);
      const look = await waitForPictures(page, 'the no-saving picture', (p) => p.noSaving, 10000);
      const waited = await page.evaluate(() => window.puppyday.timing());
      check(s !== null && !s.saving && look !== null && !look.message && crashes.length === 0,
            `with storage ${c.name} the game plays without saving and shows so`,
            JSON.stringify({saving: s && s.saving, look, crashes}));
      if (c.name === 'never answering') {
        console.log(`figure: storage never answering: first frame ${Math.round(waited.firstFrame - waited.scriptStart)} ms ` +
                    'after the page\'s first script');
        await shot(page, 'no_saving.png');
      }
    } finally {
      await context.close();
    }
  }
}

// Taps the page with a finger at page pixels (x, y); `second` adds a second finger that comes
// down while the first is held, and both move, as a pinch does.
async function touch(cdp, x, y, second = null) {
  const point = (px, py, id) => ({x: px, y: py, id, radiusX: 4, radiusY: 4, force: 1});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point(x, y, 1)]});
  if (second) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point(x, y, 1), point(second.x, second.y, 2)]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [point(x - 30, y, 1), point(second.x + 30, second.y, 2)]});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// A phone (touch, a finger for a pointer). Upright: the picture asking to turn it covers the page,
// the game waits under it and a tap on it reaches nothing; the first tap asks for the whole
// screen and the landscape lock. Sideways: the game plays, touches in the bars beside its
// picture and pinches never reach it, a tap on the picture does.
async function checkPhone(browser, url) {
  const upright = {width: 390, height: 844};
  const context = await browser.newContext({viewport: upright, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                                            serviceWorkers: 'block'});
  try {
    await context.addInitScript(() => {
      window.puppydayAsked = [];
      const note = (what) => window.puppydayAsked.push(what);
      Element.prototype.requestFullscreen = function() { note('fullscreen'); return Promise.resolve(); };
      if (screen.orientation) screen.orientation.lock = function(o) { note(`lock ${o}`); return Promise.resolve(); };
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(url + 'index.html');
    // Covered from its start, the game has not run a frame yet: its splash waits for the child.
    let s = await waitFor(page, 'the game under the picture', (x) => x.covered);
    let look = await pictures(page);
    await page.waitForTimeout(300);
    const later = await state(page);
    check(s !== null && look.turn && s.inBackground && later.frame === s.frame,
          'a phone held upright shows the turn-it picture with the game paused under it', JSON.stringify(look));
    await shot(page, 'phone_upright.png');
    await touch(cdp, 195, 500);
    await page.waitForTimeout(200);
    s = await state(page);
    const asked = await page.evaluate(() => window.puppydayAsked);
    check(s.touchesDelivered === 0, 'a tap on the picture never reaches the game', `${s.touchesDelivered} touches`);
    check(asked.join(', ') === 'fullscreen, lock landscape', 'the first tap asks for the whole screen, then landscape',
          asked.join(', '));

    await page.setViewportSize({width: upright.height, height: upright.width});
    s = await waitFor(page, 'the game turned sideways', (x) => !x.covered && !x.inBackground, 10000);
    look = await pictures(page);
    const going = s && (await waitFor(page, 'frames sideways', (x) => x.frame > s.frame + 5, 10000));
    check(s !== null && !look.turn && going !== null, 'turned sideways the picture goes and the game plays on',
          JSON.stringify(look));
    await page.waitForTimeout(1500);  // the title's buttons grow into view
    await shot(page, 'phone_sideways.png');
    // 844 x 390 leaves bars of 75 pixels either side of the 16:9 picture.
    const before = (await state(page)).touchesDelivered;
    const cases = [
      {what: 'a tap in the left bar', at: [30, 200], delivered: 0},
      {what: 'a tap in the right bar', at: [820, 100], delivered: 0},
      {what: 'a pinch on the picture (the first finger is called off)', at: [300, 120], second: {x: 500, y: 300}, delivered: 2},
      {what: 'a tap on the picture', at: [700, 40], delivered: 2},
    ];
    let count = before;
    for (const c of cases) {
      await touch(cdp, c.at[0], c.at[1], c.second);
      await page.waitForTimeout(150);
      const now = (await state(page)).touchesDelivered;
      check(now - count === c.delivered, `sideways, ${c.what} gives the game ${c.delivered} touch phases`,
            `${now - count} given`);
      count = now;
    }
  } finally {
    await context.close();
  }
}

// The site under the strict policy: it plays, and nothing is refused. Under a policy that does
// not allow compiling WebAssembly, the page says the policy blocks it, not the connection.
async function checkPolicy(browser) {
  const listen = () => {
    window.puppydayRefused = [];
    document.addEventListener('securitypolicyviolation', (e) => window.puppydayRefused.push(`${e.violatedDirective} ${e.blockedURI}`));
  };
  const strict = await startServer(root, siteDir, ['--csp']);
  try {
    const context = await browser.newContext({viewport: kViewport});
    try {
      await context.addInitScript(listen);
      const page = await context.newPage();
      const answer = await page.goto(`http://127.0.0.1:${strict.port}/index.html`);
      const header = (await answer.allHeaders())['content-security-policy'];
      const s = await waitFor(page, 'the title screen under the strict policy', titleReady);
      const refused = await page.evaluate(() => window.puppydayRefused);
      const worker = await page.evaluate(async () => {
        if (!('serviceWorker' in navigator)) return 'none';
        const r = await navigator.serviceWorker.ready;
        return r.active ? r.active.state : 'none';
      });
      check(header === kStrictPolicy && s !== null && refused.length === 0 && worker === 'activated',
            'under the strict policy the game plays, its worker runs and nothing is refused',
            JSON.stringify({header, refused, worker}));
    } finally {
      await context.close();
    }
  } finally {
    await strict.stop();
  }
  const blocking = await startServer(root, siteDir, ["--csp=default-src 'self'"]);
  try {
    const context = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
    try {
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${blocking.port}/index.html`);
      const look = await waitForPictures(page, 'the message', (p) => p.message.length > 0, 20000);
      check(look !== null && /Content-Security-Policy/.test(look.message) && !/connection/i.test(look.message),
            'a policy that blocks the game is named as the policy, not the connection', look && look.message);
    } finally {
      await context.close();
    }
  } finally {
    await blocking.stop();
  }
}

// What a page reader and a zooming hand meet: the canvas has a role and a name, the viewport
// does not forbid zooming, and the canvas is as tall as the visible page.
async function checkPageLook(browser, url) {
  const context = await browser.newContext({viewport: kViewport, serviceWorkers: 'block'});
  try {
    const page = await context.newPage();
    await page.goto(url + 'index.html');
    await waitFor(page, 'the game', (x) => x.frame > 0);
    const look = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return {role: canvas.getAttribute('role'), name: canvas.getAttribute('aria-label') || '',
              viewport: document.querySelector('meta[name=viewport]').content,
              height: canvas.getBoundingClientRect().height, page: window.innerHeight};
    });
    check(look.role === 'img' && look.name.length > 0, 'the canvas has a role and a name', JSON.stringify(look));
    check(!/user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\D|$)/.test(look.viewport) && look.height === look.page,
          'zooming is not forbidden and the canvas is the visible page\'s height', JSON.stringify(look));
  } finally {
    await context.close();
  }
}

// The manifest names an id, a maskable icon and two wide screenshots whose pictures are there
// at the sizes it says; the worker and the manifest are served compressed.
async function checkManifest(url) {
  const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  const pngSize = (file) => {
    const bytes = fs.readFileSync(path.join(siteDir, file));
    return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
  };
  const maskable = manifest.icons.filter((i) => i.purpose === 'maskable');
  const shots = manifest.screenshots || [];
  check(typeof manifest.id === 'string' && maskable.length === 1 && pngSize(maskable[0].src) === maskable[0].sizes &&
        shots.length === 2 && shots.every((x) => pngSize(x.src) === x.sizes && x.label),
        'the manifest has an id, a maskable icon and two screenshots',
        JSON.stringify({id: manifest.id, maskable, shots}));
  for (const file of ['sw.js', 'manifest.webmanifest']) {
    const response = await fetch(url + file, {headers: {'accept-encoding': 'br, gzip'}});
    await response.arrayBuffer();
    check(response.headers.get('content-encoding') === 'br', `${file} is served compressed`,
          String(response.headers.get('content-encoding')));
  }
}

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('skipped: no Chromium on PATH (apt-get install chromium)');
    return kSkip;
  }
  if (!fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.log('FAILED: no web site (scripts/web-build)');
    return 1;
  }
  const server = await startServer(root, siteDir);
  const url = `http://127.0.0.1:${server.port}/`;
  const browser = await chromium.launch({executablePath, headless: true, args: chromiumArgs()});
  try {
    await checkManifest(url);
    await checkPageLook(browser, url);
    await checkTwoTabs(browser, url);
    await checkTabsWithoutLocks(browser, url);
    await checkEarlierSaves(browser, url);
    await checkStorage(browser, url);
    await checkPhone(browser, url);
    await checkPolicy(browser);
    const visit = await measureFirstVisit(browser, url);
    console.log(`figure: slow line (1.6 Mbit/s, 150 ms) first visit: ${describeFirstVisit(visit)}`);
    check(visit.titleMs !== null, 'a first visit on the slow line reaches the title screen');
  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(`family: ${tally.passes} passed, ${tally.failures} failed`);
  return tally.failures === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.log(`FAILED: ${e.stack || e}`);
  process.exit(1);
});
