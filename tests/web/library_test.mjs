// The page side of the web host (platform/web/web_library.js) in headless Chromium. Its Web
// Audio voices, on the game's own MP3 files: a short sound finishes, pause keeps the position
// and resume goes on from it, a paused one-shot never reads finished, stop forgets the voice,
// voices started while their sound is still decoding wait for it (or stay paused), and a file
// the browser cannot decode reads as failed. Its asset packages: each file is written once its
// last byte is here (not before, not twice after a package starts over) and reads as arriving
// until then, and music asked for before its file came plays once it has. Its downloads: a
// shared picture arrives whole, under a name that cannot act as a path. Needs no web build.
//
//   node library_test.mjs ASSET_DIR
//
// Exit status: 0 passed, 1 failed, 77 skipped (no Chromium).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {findChromium, chromiumArgs} from './chromium.mjs';

const kSkip = 77;
const here = path.dirname(new URL(import.meta.url).pathname);
const [assetDir] = process.argv.slice(2);
if (!assetDir) {
  console.error('usage: node library_test.mjs ASSET_DIR');
  process.exit(2);
}

// Runs in the page: loads the library as the module would see it, with the module's helpers
// stood in for (strings are passed as they are; one heap holds the file being handed over).
async function runInPage({library, short, long, broken}) {
  const results = [];
  const check = (ok, what, detail) => results.push({ok: !!ok, what, detail: detail === undefined ? '' : String(detail)});
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const lib = {};
  window.LibraryManager = {library: lib};
  window.mergeInto = (target, items) => Object.assign(target, items);
  window.UTF8ToString = (s) => s;
  window.err = () => {};
  window.HEAPU8 = new Uint8Array(0);
  (0, eval)(library);
  window.PdAudio = lib.$PdAudio;
  const bytes = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const load = (name, base64) => {
    window.HEAPU8 = bytes(base64);
    lib.pd_audio_load(name, 0, window.HEAPU8.length);
  };
  const voice = (id) => PdAudio.voices[id];
  const until = async (what, predicate, ms = 5000) => {
    const end = performance.now() + ms;
    while (performance.now() < end) {
      if (predicate()) return true;
      await sleep(20);
    }
    return false;
  };

  check(lib.pd_audio_available() === 1, 'the page has Web Audio');
  await PdAudio.ctx.resume();
  check(PdAudio.ctx.state === 'running', 'the context runs', PdAudio.ctx.state);

  // A voice asked for while its sound decodes starts once it is decoded.
  load('short.mp3', short);
  check(lib.pd_audio_known('short.mp3') === 1 && lib.pd_audio_known('other.mp3') === 0, 'handed-over sounds are known');
  lib.pd_audio_start(1, 'short.mp3', 0, 1.0);
  check(lib.pd_audio_state(1) === 0, 'a voice waiting for its decoding is not finished');
  // Paused while waiting: it must not start when the decoding ends.
  lib.pd_audio_start(2, 'short.mp3', 0, 0.5);
  lib.pd_audio_pause(2);
  check(await until('decoding', () => PdAudio.sounds['short.mp3'].buffer), 'the browser decodes the MP3');
  const shortLength = PdAudio.sounds['short.mp3'].buffer.duration;
  check(voice(1).source !== null || voice(1).ended, 'the waiting voice started after the decoding');
  check(voice(2).source === null && lib.pd_audio_state(2) === 0, 'a voice paused while waiting stays silent and unfinished');
  check(await until('the end', () => lib.pd_audio_state(1) === 1, shortLength * 1000 + 2000),
        'a one-shot voice reads finished after its end', `${shortLength} s`);
  lib.pd_audio_resume(2);
  check(voice(2).source !== null, 'resuming the voice paused while waiting starts it');
  check(await until('the end', () => lib.pd_audio_state(2) === 1, shortLength * 1000 + 2000), 'and it finishes too');

  // Pause keeps the position; resume goes on from it.
  load('long.mp3', long);
  lib.pd_audio_start(3, 'long.mp3', 1, 1.0);
  await until('decoding', () => voice(3).source);
  await sleep(400);
  lib.pd_audio_pause(3);
  const pausedAt = voice(3).offset;
  check(pausedAt > 0.25 && pausedAt < 1.5 && voice(3).source === null, 'pause remembers the position and stops the voice',
        pausedAt);
  await sleep(300);
  check(voice(3).offset === pausedAt && lib.pd_audio_state(3) === 0, 'a paused voice stays where it was');
  lib.pd_audio_resume(3);
  const resumedAt = PdAudio.position(voice(3), voice(3).source.buffer.duration);
  check(voice(3).source !== null && Math.abs(resumedAt - pausedAt) < 0.1, 'resume goes on from the position',
        `${pausedAt} then ${resumedAt}`);
  lib.pd_audio_pause(3);
  lib.pd_audio_pause(3);  // a second pause must not lose the position
  check(Math.abs(voice(3).offset - pausedAt) < 0.2, 'pausing twice keeps the position', voice(3).offset);
  lib.pd_audio_resume(3);
  lib.pd_audio_stop(3);
  check(!voice(3) && lib.pd_audio_state(3) === 1, 'stop forgets the voice');
  check(lib.pd_audio_sounding() === 0, 'nothing sounds after stop');

  // A one-shot paused near its start never reads finished while paused.
  lib.pd_audio_start(4, 'short.mp3', 0, 1.0);
  lib.pd_audio_pause(4);
  await sleep(shortLength * 1000 + 300);
  check(lib.pd_audio_state(4) === 0, 'a paused one-shot is not finished, however long it waits');
  lib.pd_audio_stop(4);

  // A one-shot asked for before the first touch is dropped, not played late.
  await PdAudio.ctx.suspend();
  lib.pd_audio_start(5, 'short.mp3', 0, 1.0);
  lib.pd_audio_start(6, 'long.mp3', 1, 1.0);
  check(lib.pd_audio_state(5) === 1, 'a one-shot asked for while sound is off is dropped');
  check(lib.pd_audio_state(6) === 0 && voice(6).source !== null, 'music asked for while sound is off waits for it');
  await PdAudio.ctx.resume();
  lib.pd_audio_stop(6);

  // A file that is no MP3.
  load('broken.mp3', broken);
  lib.pd_audio_start(7, 'broken.mp3', 0, 1.0);
  check(await until('the failure', () => lib.pd_audio_state(7) === 2), 'a file the browser cannot decode reads failed');
  lib.pd_audio_start(8, 'broken.mp3', 1, 1.0);
  check(lib.pd_audio_state(8) === 2, 'later voices of that file fail at once');
  check(PdAudio.sounds['broken.mp3'].reason.length > 0, 'the failure has a reason', PdAudio.sounds['broken.mp3'].reason);

  // Asset packages streaming in: three files end to end, the bytes coming in uneven pieces.
  const written = {};
  window.FS = {writeFile: (path, data) => { written[path] = (written[path] || []).concat([Array.from(data).join(',')]); }};
  const PdAssets = window.PdAssets = lib.$PdAssets;
  const packed = new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8, 9]);
  const stream = {files: [['a.png', 2], ['b.json', 0], ['c.png', 7]], bytes: new Uint8Array(9), received: 0};
  const arrive = (upTo) => {
    stream.bytes.set(packed.subarray(stream.received, upTo), stream.received);
    stream.received = upTo;
    PdAssets.take(stream);
  };
  PdAssets.follow(stream);
  check(PdAssets.isArriving('a.png') && PdAssets.isArriving('c.png') && !PdAssets.isArriving('other.png') &&
        Object.keys(written).length === 0, 'a package\'s files read as arriving until their bytes come');
  arrive(1);
  check(!written['/a.png'] && PdAssets.isArriving('a.png'), 'a file is not written before its last byte');
  arrive(5);
  check(written['/a.png'] && written['/a.png'][0] === '1,2' && written['/b.json'] && written['/b.json'][0] === '' &&
        !PdAssets.isArriving('a.png') && !PdAssets.isArriving('b.json') && PdAssets.isArriving('c.png'),
        'each whole file is written as the bytes pass its end, an empty one too', JSON.stringify(written));
  stream.received = 0;  // the download failed and starts over
  arrive(4);
  arrive(9);
  check(written['/a.png'].length === 1 && written['/c.png'] && written['/c.png'][0] === '3,4,5,6,7,8,9' &&
        !PdAssets.isArriving('c.png') && stream.bytes === null,
        'a package that starts over writes only what was missing, then lets its bytes go', JSON.stringify(written));
  // Music asked for before its file came waits for it, and plays once it has.
  lib.pd_audio_expect('late.mp3');
  lib.pd_audio_start(9, 'late.mp3', 1, 1.0);
  check(lib.pd_audio_state(9) === 0 && voice(9).source === null, 'music on a file still arriving waits for it');
  const late = {files: [['late.mp3', bytes(long).length]], bytes: bytes(long), received: bytes(long).length};
  PdAssets.follow(late);
  check(await until('the late music', () => voice(9).source !== null), 'the music starts once its file has come');
  lib.pd_audio_stop(9);

  // Downloads: the test side catches them; here they are only started.
  window.Module = {};
  window.HEAPU8 = bytes(short);
  lib.pd_web_download('screenshot1.png', 0, window.HEAPU8.length);
  lib.pd_web_download('../../etc/<b>passwd', 0, 4);
  return results;
}

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('skipped: no Chromium on PATH (apt-get install chromium)');
    return kSkip;
  }
  const read = (name) => fs.readFileSync(path.join(assetDir, name)).toString('base64');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'puppyday-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: chromiumArgs(), acceptDownloads: true,
  });
  let failures = 0;
  let passes = 0;
  try {
    const page = context.pages()[0] || (await context.newPage());
    const downloads = [];
    page.on('download', (d) => downloads.push(d));
    const results = await page.evaluate(runInPage, {
      library: fs.readFileSync(path.join(here, '../../platform/web/web_library.js'), 'utf8'),
      short: read('Click1.mp3'),
      long: read('BGFSSound.mp3'),
      broken: Buffer.from('this is not an MP3 file, only some text standing in for one').toString('base64'),
    });
    const until = Date.now() + 10000;
    while (downloads.length < 2 && Date.now() < until) await page.waitForTimeout(50);
    const names = downloads.map((d) => d.suggestedFilename());
    results.push({ok: names[0] === 'screenshot1.png', what: 'a shared picture is offered under its own name',
                  detail: names[0]});
    const first = downloads[0] ? fs.readFileSync(await downloads[0].path()) : Buffer.alloc(0);
    results.push({ok: first.equals(fs.readFileSync(path.join(assetDir, 'Click1.mp3'))),
                  what: 'the download holds the bytes handed over', detail: `${first.length} bytes`});
    results.push({ok: names[1] !== undefined && /^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(names[1]),
                  what: 'a name with path or markup characters is narrowed to a plain file name', detail: names[1]});
    console.log(`  the narrowed name: ${names[1]}`);
    for (const r of results) {
      if (r.ok) passes++;
      else failures++;
      console.log(`${r.ok ? 'ok' : 'FAILED'}: ${r.what}${!r.ok && r.detail ? ` (${r.detail})` : ''}`);
    }
  } finally {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(`library: ${passes} passed, ${failures} failed`);
  return failures === 0 && passes > 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.log(`FAILED: ${e.stack || e}`);
  process.exit(1);
});
