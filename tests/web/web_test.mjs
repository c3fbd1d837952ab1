// The browser build played in headless Chromium: the page boots to the title screen, play
// leads to the level map, the back key and the back gesture lead back, a setting written on
// the first visit is read back after a reload, the level map looks like its golden picture,
// and the back key on the title screen ends the game with a message in its place.
//
//   node web_test.mjs SITE_DIR GOLDEN_DIR
//
// Exit status: 0 passed, 1 failed, 77 skipped (no Chromium).
// PUPPYDAY_UPDATE_GOLDEN=1 writes the golden picture instead of comparing with it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {findChromium, chromiumArgs} from './chromium.mjs';
import {serveSite} from './site_server.mjs';

const kSkip = 77;
const [siteDir, goldenDir] = process.argv.slice(2);
if (!siteDir || !goldenDir) {
  console.error('usage: node web_test.mjs SITE_DIR GOLDEN_DIR');
  process.exit(2);
}

// Not 4:3, so the exact-fit stretch is visible in the picture and in the globals.
const kViewport = {width: 1000, height: 600};
const kWaitMs = 45000;
const kGolden = 'web_level_map.png';
// A pixel differs when a channel is off by more than this; the picture may differ in this
// share of its pixels (the level map animates on real time, so no two frames are equal).
const kChannelTolerance = 32;
const kPixelShareTolerance = 0.01;

let failures = 0;
let passes = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passes++;
    console.log(`ok: ${what}`);
  } else {
    failures++;
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
  return ok;
}

async function state(page) {
  return page.evaluate(() => (window.puppyday ? window.puppyday.state() : null));
}

// Polls the game until `predicate(state)` holds; returns the last state (null on time-out).
async function waitFor(page, what, predicate, timeoutMs = kWaitMs) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await state(page);
    if (last && predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  console.log(`  timed out waiting for ${what}; last state: ${JSON.stringify(last && {scene: last.scene, stack: last.stack, frame: last.frame})}`);
  return null;
}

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

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('skipped: no Chromium on PATH (apt-get install chromium)');
    return kSkip;
  }
  for (const file of ['index.html', 'puppyday.js', 'puppyday.wasm', 'puppyday.data']) {
    if (!fs.existsSync(path.join(siteDir, file))) {
      console.log(`FAILED: the web build has no ${file} (scripts/web-build)`);
      return 1;
    }
  }

  const server = await serveSite(siteDir);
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
    server.close();
    return 1;
  }

  const errors = [];
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console error: ${m.text()}`);
    if (process.env.PUPPYDAY_WEB_VERBOSE) console.log(`  [page] ${m.text()}`);
  });

  try {
    // First visit: boot to the title screen.
    await page.goto(server.url + 'index.html');
    let s = await waitFor(page, 'the title screen', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    if (!check(s !== null, 'the page boots to the title screen "HelloWorld"')) return 1;
    const timing = await page.evaluate(() => window.puppyday.timing());
    check(timing.firstFrame !== null, 'the first frame was drawn');
    console.log(`figure: first frame ${Math.round(timing.firstFrame)} ms after navigation start, ` +
                `${Math.round(timing.firstFrame - timing.scriptStart)} ms after the page's first script`);
    for (const file of ['puppyday.wasm', 'puppyday.js', 'puppyday.data']) {
      console.log(`figure: ${file} ${fs.statSync(path.join(siteDir, file)).size} bytes`);
    }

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

    // Second visit: the setting came back from IndexedDB and the splash read it.
    await page.reload();
    s = await waitFor(page, 'the title screen after the reload', (x) => x.scene === 'HelloWorld' && !x.inTransition);
    check(s !== null && s.settings.FirstTimeRateUs === 'true', 'after a reload "FirstTimeRateUs" is still stored');
    check(s !== null && s.globals.RateUsManage === true, 'after a reload the splash read it (RateUsManage is true)');

    // A window that changes shape keeps the whole design space on it.
    await page.setViewportSize({width: 640, height: 800});
    s = await waitFor(page, 'the new surface', (x) => x.canvas[0] === 640 && x.canvas[1] === 800 &&
                      x.surface[0] === 640 && x.surface[1] === 360 && x.letterbox[1] === 220, 10000);
    check(s !== null, 'resizing the window resizes the canvas and keeps the 16:9 picture in its middle');
    await page.setViewportSize(kViewport);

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
  }
  try {
    await checkWithoutWebGl(executablePath, server.url);
  } finally {
    await server.close();
  }
  console.log(`web: ${passes} passed, ${failures} failed`);
  return failures === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.log(`FAILED: ${e.stack || e}`);
  process.exit(1);
});
