// How the browser tests find and start Chromium: the one on PATH (or $PUPPYDAY_CHROMIUM),
// headless, drawing WebGL in software, with nothing that reaches out to the network.
import fs from 'node:fs';
import {execFileSync} from 'node:child_process';

/// The Chromium to run, or null when there is none.
export function findChromium() {
  const named = process.env.PUPPYDAY_CHROMIUM;
  if (named) return fs.existsSync(named) ? named : null;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
      if (found) return found;
    } catch {
      // not on PATH
    }
  }
  return null;
}

/// Command-line switches for a test run (the profile comes as launchPersistentContext's
/// folder, which Chromium gets as --user-data-dir).
export function chromiumArgs() {
  const args = [
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to run as root inside its sandbox; only then is it switched off.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}
